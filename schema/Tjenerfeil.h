#pragma once

// What went wrong when a tool (mkdb --server, say) opened a PostgreSQL database and wrote the
// template into it, in Norwegian for whoever sets up the server, with the server's own text
// beside it. The server's and libpq's texts are English (or in the server's language); they are
// read only to pick the sentence, and any text not recognised gets the general one.

#include "platform/db/Database.h"

#include <QString>

namespace Schema {

struct Tjenerfeil {
    QString hva;            // one or two Norwegian sentences: what failed and what to look at
    QString tjenerensTekst; // the server's or libpq's own text, without the Qt driver's; may be ""
};

// When the failure came: while connecting (Database::open) or while writing.
enum class Tjenerfase { Tilkobling, Skriving };

Tjenerfeil beskrivTjenerfeil(const DbError& feil, const ConnectionParams& p, Tjenerfase fase);

} // namespace Schema
