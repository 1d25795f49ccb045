#include "core/shared/Brukervern.h"

#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <algorithm>

namespace {

const QString kSystem = QStringLiteral("System");
const QString kSluttet = QStringLiteral("Sluttet");

bool endret(const Dataset& ds, const QString& felt) {
    return ds.hasField(felt) && ds.value(felt).toString() != ds.oldValue(felt).toString();
}

bool harSystem(const Dataset& ds) {
    return ds.hasField(kSystem) && (ds.oldValue(kSystem).toBool() || ds.asBool(kSystem));
}

// Puts `felt` back to what the row held before the edit and refuses the post.
[[noreturn]] void avvis(Dataset& ds, const QStringList& felt, const char* bokmal,
                        const char* nynorsk) {
    for (const QString& f : felt)
        if (ds.hasField(f))
            ds.setValue(f, ds.oldValue(f));
    throw DbError(iMalform(GjeldendeMalform(), bokmal, nynorsk), DbError::Kind::Validation);
}

void sjekkSystemrett(Dataset& ds) {
    if (BrukerTilgang.System || !endret(ds, kSystem))
        return;
    avvis(ds, {kSystem}, "Bare brukere med System-tilgang kan endre System-tilgangen.",
          "Berre brukarar med System-tilgang kan endre System-tilgangen.");
}

void sjekkPalogging(Dataset& ds) {
    // The shown password column follows the hash: it is put back with it.
    const QStringList felt{QStringLiteral("Brukernavn"), QStringLiteral("Passord"),
                           QStringLiteral("PassordHash"), QStringLiteral("PassordVist")};
    if (Brukervern::kanEndrePalogging(ds) ||
        std::none_of(felt.cbegin(), felt.cend(), [&](const QString& f) { return endret(ds, f); }))
        return;
    avvis(ds, felt,
          "Bare brukere med System-tilgang kan endre brukernavn og passord for brukere med "
          "System-tilgang.",
          "Berre brukarar med System-tilgang kan endre brukarnamn og passord for brukarar med "
          "System-tilgang.");
}

// Whether another holder of the System right who has not left can log on to the school of
// the current row.
bool annenSystembruker(const Dataset& ds) {
    if (!ds.database())
        return true;
    return ds.database()
               ->scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE System = TRUE AND "
                                       "COALESCE(Sluttet, FALSE) = FALSE AND Id <> ? AND "
                                       "SkoleId IN (?, 0)"),
                        {ds.value(QStringLiteral("Id")), ds.value(QStringLiteral("SkoleId"))})
               .toInt() > 0;
}

void sjekkSluttet(Dataset& ds) {
    if (!ds.hasField(kSluttet) || !ds.asBool(kSluttet) || ds.oldValue(kSluttet).toBool())
        return;
    if (ds.value(QStringLiteral("Id")).toInt() == BrukerTilgang.BrukerId)
        avvis(ds, {kSluttet}, "Du kan ikke markere deg selv som sluttet!",
              "Du kan ikkje markere deg sjølv som slutta!");
    if (harSystem(ds) && !annenSystembruker(ds))
        avvis(ds, {kSluttet},
              "Brukeren er den siste med System-tilgang ved skolen og kan ikke markeres som "
              "sluttet.",
              "Brukaren er den siste med System-tilgang ved skulen og kan ikkje markerast som "
              "slutta.");
}

} // namespace

namespace Brukervern {

void sjekkLagring(Dataset& personale) {
    sjekkSystemrett(personale);
    sjekkPalogging(personale);
    sjekkSluttet(personale);
}

bool kanEndrePalogging(const Dataset& personale) {
    return BrukerTilgang.System || !harSystem(personale);
}

} // namespace Brukervern
