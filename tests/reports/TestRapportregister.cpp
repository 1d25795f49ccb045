#include "TestRapportregister.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"

namespace Rapportregister {

void skriv(Database& db, const QVector<Rad>& rader) {
    db.exec(QStringLiteral("DELETE FROM RapportGruppeRad"));
    db.exec(QStringLiteral("DELETE FROM Rapporter"));
    for (const Rad& r : rader) {
        db.exec(QStringLiteral("INSERT INTO Rapporter (Id, SkoleAr, TilSkoleAr, SkoleType, "
                               "Malform, BeskrivelseBM, BeskrivelseNN, Utvalg, Sortering, TaMed, "
                               "TipsId, Utskrift) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {r.id, r.fra, r.til, r.skoleType, r.malform, QStringLiteral("R%1").arg(r.id),
                 QStringLiteral("N%1").arg(r.id), r.utvalg, r.sortering, r.taMed, 0, r.utskrift});
        db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                               "VALUES (?, ?, 1)"),
                {r.gruppe, r.id});
    }
}

QVector<int> ider() {
    QVector<int> ut;
    const Dataset& liste = DM_Skjema->sqlRapporter;
    for (int rad = 0; rad < liste.rowCount(); ++rad)
        ut << liste.valueAt(rad, QStringLiteral("Id")).toInt();
    return ut;
}

void settKontekst(const QString& skoleType, const QString& malform, const QString& skoleAr,
                  bool eksamen, int gruppe) {
    AktivSkoleType = skoleType;
    AktivMalform = malform;
    AktivtSkoleAr = skoleAr;
    BrukerTilgang.Eksamen = eksamen;
    BrukerTilgang.RapportGruppe = gruppe;
}

} // namespace Rapportregister
