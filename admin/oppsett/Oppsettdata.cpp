/*
 * Holds the SQL behind several settings pages, in two kinds of functions. The Velg functions only
 * give a dataset its statement and, where the page edits the rows, the table to write to; the
 * caller opens the dataset. The others run at once on the database and return plain values. The
 * protocol locks go through both halves of a read-then-write pair: what LesProtokollas returned
 * must be handed back to LagreProtokollas, which uses it to detect a change made in between.
 */
#include "admin/oppsett/Oppsettdata.h"

#include "core/shared/Kommaliste.h"
#include "platform/data/Dataset.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// %1 is replaced as SQL text, not bound as a value, so it must be a column name or expression that
// is valid in a select from Lerer.
const char* const kTilgang =
    "SELECT Id, Etternavn, Fornavn, Initialer, Brukernavn, Sluttet, Passord, PassordHash, %1, "
    "Oppsett, Utskrifter, Karakter, Eksamen, Grunnlagsdata, System, FagEgenRediger, FagAlleVis, "
    "FagAlleRediger, KlasseEgenRediger, KlasseAlleVis, KlasseAlleRediger, GrunnlagsdataRediger, "
    "FronterVis, Personale, Skrivebeskytt, RapportGruppeId FROM Lerer WHERE SkoleId = ? "
    "ORDER BY Etternavn, Fornavn";

const char* const kFrifelttabeller[] = {"Elev", "Lerer", "Klasse"};

// The title columns of the school row, "<table>FriTekst<n>Tittel" and "<table>FriJaNei<n>Tittel".
QStringList tittelkolonner() {
    QStringList ut{QStringLiteral("Id")};
    for (const char* tabell : kFrifelttabeller) {
        const QString t = QString::fromUtf8(tabell);
        const bool klasse = t == u"Klasse";
        // Classes have two text titles and no yes/no titles; pupils and staff have three of each.
        // With Id that makes 1 + 6 + 6 + 2 = 15 columns.
        for (int i = 1; i <= (klasse ? 2 : 3); ++i)
            ut << t + QStringLiteral("FriTekst%1Tittel").arg(i);
        for (int i = 1; !klasse && i <= 3; ++i)
            ut << t + QStringLiteral("FriJaNei%1Tittel").arg(i);
    }
    return ut;
}

} // namespace

void VelgTilgang(Dataset& ds, int skoleId, const QString& passordkolonne) {
    ds.setSql(QString::fromUtf8(kTilgang).arg(passordkolonne), {skoleId});
    ds.setBaseTable(QStringLiteral("Lerer"));
}

QList<Rapportgruppe> LesRapportgrupper(Database& db, int skoleId) {
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Id, Navn FROM RapportGruppe WHERE SkoleId = ?"), {skoleId});
    QList<Rapportgruppe> grupper;
    while (q.next())
        grupper.append({q.value(0), q.value(1).toString()});
    return grupper;
}

std::optional<Protokollas> LesProtokollas(Database& db, int skoleId, const QString& skoleAr) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, GodkjentTerm1, GodkjentTerm2 FROM SkoleAr "
                                         "WHERE SkoleId = ? AND SkoleAr = ?"),
                          {skoleId, skoleAr});
    if (!q.next())
        return std::nullopt;
    return Protokollas{q.value(0), q.value(1), q.value(2)};
}

bool LagreProtokollas(Database& db, const Protokollas& lest, bool term1, bool term2) {
    QVector<ColumnChange> endret;
    // Compares as booleans, so a stored NULL counts as open and is not rewritten when the lock
    // stays open. The old value is passed on as it was read, NULL included, since the update
    // checks the row against it. With both locks read as open and only `term1` now set,
    // GodkjentTerm1 is the only change.
    const auto endring = [&endret](const char* kolonne, const QVariant& forrige, bool laast) {
        if (laast != forrige.toBool())
            endret << ColumnChange{QString::fromUtf8(kolonne), forrige, laast};
    };
    endring("GodkjentTerm1", lest.term1, term1);
    endring("GodkjentTerm2", lest.term2, term2);
    return updateIfUnchanged(db, QStringLiteral("SkoleAr"), QStringLiteral("Id"), lest.id, endret);
}

void VelgLumolerere(Dataset& ds, int skoleId) {
    // A NULL in Sluttet counts as still working. Id as the last sort key gives people with the
    // same name a fixed order.
    ds.setSql(QStringLiteral("SELECT Id, %1 AS Navn FROM Lerer WHERE SkoleId = ? AND "
                             "COALESCE(Sluttet, FALSE) = FALSE ORDER BY Etternavn, Fornavn, Id")
                  .arg(EtternavnFornavnSql()),
              {skoleId});
}

QString SkolensOrgNr(Database& db, int skoleId) {
    return db.scalar(QStringLiteral("SELECT OrgNr FROM Skole WHERE Id = ?"), {skoleId}).toString();
}

bool LeggTilSkoleAr(Database& db, int skoleId, const QString& ar) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE SkoleId = ? AND SkoleAr = ?"),
                  {skoleId, ar})
            .toInt() > 0)
        return false;
    db.exec(QStringLiteral("INSERT INTO SkoleAr (SkoleAr, GodkjentTerm1, GodkjentTerm2, SkoleId) "
                           "VALUES (?, ?, ?, ?)"),
            {ar, false, false, skoleId});
    return true;
}

void VelgEtikettoppsett(Dataset& ds, int skoleId) {
    ds.setSql(QStringLiteral("SELECT * FROM OppsettEtikett WHERE SkoleId = ?"), {skoleId});
    ds.setBaseTable(QStringLiteral("OppsettEtikett"));
    ds.setKeyField(QStringLiteral("SkoleId"));
}

void VelgFrifelttitler(Dataset& ds, int skoleId) {
    // Column names cannot be bound as parameters, so they are joined into the text; they are built
    // from kFrifelttabeller alone.
    ds.setSql(QStringLiteral("SELECT ") + tittelkolonner().join(u',') +
                  QStringLiteral(" FROM Skole WHERE Id = ?"),
              {skoleId});
    ds.setBaseTable(QStringLiteral("Skole"));
}
