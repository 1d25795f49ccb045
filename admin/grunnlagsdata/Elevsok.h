#pragma once

// The statement of the pupil search: one row per enrolment found, with the pupil, the class,
// the school, the place, both guardians and the contact teacher. Widget-free, so the search can
// be read and tested without the page.

#include <QString>
#include <QVariantList>

class SqlDialect;

namespace Elevsok {

// What a search word is looked for in, in the order of the page's chooser.
enum class Soketype {
    Navn,
    Etternavn,
    Fornavn,
    Adresse,
    Postnr,
    Poststed,
    Foresatte,
    Fodselsnummer
};
// Which enrolments: those not left, all, or only those left.
enum class Status { Aktive, Alle, Sluttet };

struct Sok {
    int skoleId = 0; // 0: every school
    QString skoleAr; // empty: every year
    QString trinn;   // empty: every level
    Status status = Status::Aktive;
    Soketype type = Soketype::Navn;
    QString tekst; // every blank-separated word must be contained; "*": any
};

// The statement of `sok` in `dialekt`; `verdier` gets the bound values.
QString sokSql(const Sok& sok, const SqlDialect& dialekt, QVariantList& verdier);

} // namespace Elevsok
