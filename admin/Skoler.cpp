#include "admin/Skoler.h"

#include "core/shared/Brukervern.h"
#include "core/startup/Arbeidsmapper.h"
#include "platform/db/Database.h"
#include "platform/sys/PasswordHash.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {

const char* const kEtikettFelt =
    "AntKolonner, MargTopp, MargVenstre, AvstandHorisontalt, AvstandVertikalt, LappBredde, "
    "LappHøyde, MargIndreVenstre, MargIndreTopp, MargIndreHøyre, Melding, VisRamme, "
    "FontStørrelse, FontFet, MargIndreBunn";
const char* const kFlyttemeldingSideFelt =
    "Navn, Adressat, ToppVenstre, ToppHoyre, Innledning, Bunn, Sortering";
const char* const kFlyttemeldingFelt = "BrukAdressat, BrukPersonNr, BrukMerknad, Underskrift";
const char* const kRapportFelt = "Tittel, Oppsett";

// Copies `felt` of the reference table's rows into the school's own settings table, with the
// new school's id. With `forsteEtter` only the first row in that order: a row without an order
// is any row on a server database.
void kopierOppsett(Database& db, const char* til, const char* fra, const char* felt, int skoleId,
                   const char* forsteEtter = nullptr) {
    const QString f = QString::fromUtf8(felt);
    const QString forste =
        forsteEtter ? QStringLiteral(" ORDER BY %1 LIMIT 1").arg(QString::fromUtf8(forsteEtter))
                    : QString();
    db.exec(QStringLiteral("INSERT INTO %1 (%2, SkoleId) SELECT %2, ? FROM %3%4")
                .arg(QString::fromUtf8(til), f, QString::fromUtf8(fra), forste),
            {skoleId});
}

// Tables whose rows carry the school's id, deleted in this order after the school row.
const char* const kSkoletabeller[] = {"Elev",
                                      "Foresatt",
                                      "ElevAr",
                                      "Gruppe",
                                      "Klasse",
                                      "Lerer",
                                      "LererAr",
                                      "Rom",
                                      "ElevFlyttemelding",
                                      "ElevGruppe",
                                      "ElevKarakter",
                                      "ElevMerknad",
                                      "ElevProsjekt",
                                      "KontaktLerer",
                                      "FagVis",
                                      "OppsettEtikett",
                                      "OppsettFlyttemelding",
                                      "OppsettFlyttemeldingSide",
                                      "OppsettRapport",
                                      "RapportGruppeRad",
                                      "RapportGruppe",
                                      "ForesattGruppe",
                                      "LererGruppe"};

} // namespace

LagetSkole LagNySkole(Database& db, const NySkole& s) {
    Transaction t(db);
    const int id = int(db.insertReturningId(
        QStringLiteral("INSERT INTO Skole (SkoleNavn, SkoleNavnNytt, SkoleAr, Termin, SkoleType, "
                       "Malform, StartHjelp, SkoleLov, NorskSortering, SystemLasKarakter, "
                       "ProgramVersjon) VALUES (?, ?, ?, ?, 'GR', 'BM', TRUE, 'O', TRUE, FALSE, ?) "
                       "RETURNING Id"),
        {s.navn, s.navn, s.skolear, s.termin, s.versjon}));
    db.exec(QStringLiteral("INSERT INTO SkoleAr (SkoleAr, GodkjentTerm1, GodkjentTerm2, SkoleId) "
                           "VALUES (?, FALSE, FALSE, ?)"),
            {s.skolear, id});
    // The administrator's password is kept as its hash only, as for every staff row.
    const QString admin = Brukervern::ledigBrukernavn(db, id, QStringLiteral("Admin"));
    db.exec(QStringLiteral(
                "INSERT INTO Lerer (Etternavn, Fornavn, Sluttet, Brukernavn, PassordHash, "
                "Utskrifter, Karakter, Grunnlagsdata, System, Oppsett, FagEgenRediger, FagAlleVis, "
                "FagAlleRediger, KlasseEgenRediger, KlasseAlleVis, KlasseAlleRediger, "
                "GrunnlagsdataRediger, SkoleId) VALUES ('Administrator', '', FALSE, ?, ?, TRUE, "
                "TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, ?)"),
            {admin, PasswordHash::hash(s.adminPassord), id});
    // Every subject the model school lists is shown at the new school.
    db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) SELECT FagId, TRUE, ? FROM "
                           "FagVis WHERE SkoleId = ?"),
            {id, s.malSkoleId});
    // The label table has no key: its own values order it.
    kopierOppsett(db, "OppsettEtikett", "Grunnlag_Etikett", kEtikettFelt, id, kEtikettFelt);
    kopierOppsett(db, "OppsettFlyttemeldingSide", "Grunnlag_FlyttemeldingSide",
                  kFlyttemeldingSideFelt, id);
    kopierOppsett(db, "OppsettFlyttemelding", "Grunnlag_Flyttemelding", kFlyttemeldingFelt, id,
                  "Id");
    kopierOppsett(db, "OppsettRapport", "Grunnlag_OppsettRapport", kRapportFelt, id);
    t.commit();
    return {id, admin};
}

void SlettSkoleData(Database& db, int skoleId) {
    Transaction t(db);
    const QVariantList id{skoleId};
    // unchecked: removes the whole school the user confirmed, in one transaction
    db.exec(QStringLiteral("DELETE FROM Skole WHERE Id = ?"), id);
    // unchecked: removes the whole school the user confirmed, in one transaction
    for (const char* tabell : kSkoletabeller)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE SkoleId = ?").arg(QString::fromUtf8(tabell)),
                id);
    // Members of the school's tests and exams, found through their test or exam.
    // unchecked: removes the whole school the user confirmed, in one transaction
    db.exec(QStringLiteral("DELETE FROM ProveLerer WHERE ProveId IN (SELECT Id FROM Prove WHERE "
                           "SkoleId = ?)"),
            id);
    // unchecked: removes the whole school the user confirmed, in one transaction
    for (const char* tabell : {"EksamenElev", "EksamenLerer", "EksamenSensor"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE EksamenId IN (SELECT Id FROM Eksamen WHERE "
                               "SkoleId = ?)")
                    .arg(QString::fromUtf8(tabell)),
                id);
    // unchecked: removes the whole school the user confirmed, in one transaction
    for (const char* tabell : {"Prove", "ProveElev", "Eksamen", "SkoleAr"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE SkoleId = ?").arg(QString::fromUtf8(tabell)),
                id);
    t.commit();
}

QString ImportLasMappe(const QString& dataMappe) {
    QString mappe = dataMappe;
    if (!mappe.endsWith(u'/'))
        mappe += u'/';
    return mappe + QStringLiteral("Temp_OrvSkole_Import");
}

namespace {

// "under ett minutt", "1 minutt", "5 minutter", "3 timer", "2 dager": minutes below an hour,
// hours below two days.
QString varighet(qint64 sekunder, Malform m) {
    const auto antall = [&](qint64 n, const char* en, const char* flere, const char* flereNn) {
        return QString::number(n) + u' ' +
               QString::fromUtf8(n == 1                  ? en
                                 : m == Malform::Nynorsk ? flereNn
                                                         : flere);
    };
    if (sekunder < 60)
        return iMalform(m, "under ett minutt", "under eitt minutt");
    if (sekunder < 3600)
        return antall(sekunder / 60, "minutt", "minutter", "minutt");
    if (sekunder < 2 * 86400)
        return antall(sekunder / 3600, "time", "timer", "timar");
    return antall(sekunder / 86400, "dag", "dager", "dagar");
}

} // namespace

QString ImportOpptattTekst(const Lasmappeeier& eier, const QDateTime& naa, Malform malform) {
    const QString hvor = eier.maskin.isEmpty()
                             ? iMalform(malform, "en annen maskin", "ei anna maskin")
                             : iMalform(malform, "maskinen «%1»", "maskina «%1»").arg(eier.maskin);
    const qint64 sekunder = eier.siden.isValid() ? std::max<qint64>(0, eier.siden.secsTo(naa)) : 0;
    return iMalform(malform, "Import kjøres på %1 (startet for %2 siden). Operasjonen avbrytes..",
                    "Import blir køyrd på %1 (starta for %2 sidan). Operasjonen blir avbroten..")
        .arg(hvor, varighet(sekunder, malform));
}
