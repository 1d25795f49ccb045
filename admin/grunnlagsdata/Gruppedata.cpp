#include "admin/grunnlagsdata/Gruppedata.h"

#include "platform/db/Database.h"

#include <QStringList>

namespace Gruppedata {

namespace {

// The grade field of the elective subjects' codes and of the language and optional subjects'.
constexpr int kValgfag = 156;
constexpr int kSprakTilvalg = 107;

// Groups with a pupil member of the chosen class or level in the year (the class filter).
const char* const kGrupperMedElev =
    "Id IN (SELECT eg.GruppeId FROM ElevGruppe eg JOIN ElevAr ea ON ea.Id = eg.ElevArId "
    "JOIN Klasse k ON k.Id = ea.KlasseId WHERE ea.SkoleId = ? AND k.SkoleAr = ? AND %1)";

} // namespace

QString gruppeSql(const Gruppefilter& f, QVariantList& verdier) {
    QStringList vilkar{QStringLiteral("SkoleAr = ?"), QStringLiteral("SkoleId = ?")};
    verdier = {f.skoleAr, f.skoleId};
    if (f.klasse.isValid() || f.trinn.isValid()) {
        vilkar << QString::fromUtf8(kGrupperMedElev)
                      .arg(f.klasse.isValid() ? QStringLiteral("k.Id = ?")
                                              : QStringLiteral("k.KlasseTrinn = ?"));
        verdier << f.skoleId << f.skoleAr << (f.klasse.isValid() ? f.klasse : f.trinn);
    }
    const Visning v = f.visning;
    if (v == IkkeFaggrupper)
        vilkar << QStringLiteral("COALESCE(Fagkode, '') = ''");
    if (v == KunValgfag || v == KunSprakTilvalg)
        vilkar << QStringLiteral("COALESCE(TilLMS, FALSE) = TRUE");
    if (v >= AlleFaggrupper && !f.fag.isEmpty()) {
        vilkar << QStringLiteral("Fagkode = ?");
        verdier << f.fag;
    } else if (v == AlleFaggrupper) {
        vilkar << QStringLiteral("COALESCE(Fagkode, '') <> ''");
    } else if (v == KunValgfag || v == KunSprakTilvalg) {
        vilkar << QStringLiteral("Fagkode IN (SELECT Fagkode FROM FagKoder WHERE KarakterId = ?)");
        verdier << (v == KunValgfag ? kValgfag : kSprakTilvalg);
    }
    return QStringLiteral("SELECT * FROM Gruppe WHERE %1 ORDER BY COALESCE(Navn, '') COLLATE "
                          "norsk, Id")
        .arg(vilkar.join(QStringLiteral(" AND ")));
}

QString klasserSql(bool medTrinn) {
    return QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND SkoleAr = ? "
                          "%1 ORDER BY COALESCE(KlasseTrinn, 0), "
                          "COALESCE(KlasseNavn, '') COLLATE norsk")
        .arg(medTrinn ? QStringLiteral("AND KlasseTrinn = ?") : QString());
}

bool slettTomGruppe(Database& db, const QVariant& id) {
    Transaction t(db);
    const int medlemmer =
        db.scalar(
              QStringLiteral("SELECT (SELECT COUNT(*) FROM ElevGruppe eg JOIN ElevAr ea ON ea.Id = "
                             "eg.ElevArId WHERE eg.GruppeId = ? AND COALESCE(ea.Sluttet, FALSE) = "
                             "FALSE) + (SELECT COUNT(*) FROM ForesattGruppe fg JOIN Foresatt f ON "
                             "f.Id = fg.ForesattId WHERE fg.GruppeId = ?) + (SELECT COUNT(*) FROM "
                             "LererGruppe WHERE GruppeId = ?)"),
              {id, id, id})
            .toInt();
    if (medlemmer != 0)
        return false;
    // unchecked: deletes the group only after finding it empty in the same transaction
    for (const char* tabell : {"ElevGruppe", "ForesattGruppe", "LererGruppe"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE GruppeId = ?").arg(QString::fromUtf8(tabell)),
                {id});
    // unchecked: deletes the group only after finding it empty in the same transaction
    db.exec(QStringLiteral("DELETE FROM Gruppe WHERE Id = ?"), {id});
    t.commit();
    return true;
}

} // namespace Gruppedata
