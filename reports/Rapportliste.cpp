#include "reports/Rapportliste.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/text/NorwegianText.h"

namespace {

// The exam printouts: digital-exam pin lists.
constexpr int kEksamenRapporter[] = {59, 60};
// The diploma that is not offered at upper-secondary schools in its first school year.
constexpr int kVitnemal74 = 74;

QString tittel(const QString& malform, bool barnehage) {
    const QString vanlig = QStringLiteral("r.Beskrivelse") + malform;
    if (!barnehage)
        return vanlig;
    return QStringLiteral("COALESCE(r.BhBeskrivelse%1, %2)").arg(malform, vanlig);
}

} // namespace

int Rapportgruppe() {
    if (BrukerTilgang.RapportGruppe >= 1)
        return BrukerTilgang.RapportGruppe;
    return DM_Skjema ? DM_Skjema->TSkole.asInt(QStringLiteral("StdRapportGruppeId")) : 0;
}

RapportlisteUtvalg RapportlisteUtvalgFraBruker() {
    return {Rapportgruppe(), AktivSkoleType, AktivMalform, AktivtSkoleAr, BrukerTilgang.Eksamen};
}

bool BarnehageTitler(const QString& skoleType) {
    return skoleType == QString::fromUtf8("BA") || skoleType == QString::fromUtf8("SF");
}

QString RapportlisteSql(const RapportlisteUtvalg& u, QVariantList* p) {
    const bool bh = BarnehageTitler(u.skoleType);
    // EXISTS rather than a join: a report that a group lists twice is still one row.
    QString sql = QStringLiteral("SELECT r.*, %1 AS TittelBM, %2 AS TittelNN FROM Rapporter r "
                                 "WHERE r.TaMed = TRUE "
                                 "AND EXISTS (SELECT 1 FROM RapportGruppeRad g WHERE "
                                 "g.RapportId = r.Id AND g.RapportGruppeId = ?) "
                                 "AND (r.SkoleType = '-' OR r.SkoleType LIKE ? ESCAPE '\\') "
                                 "AND (r.Malform = '-' OR r.Malform = ?) "
                                 "AND (r.SkoleAr = '-' OR r.SkoleAr <= ?) "
                                 "AND (r.TilSkoleAr = '-' OR r.TilSkoleAr >= ?)")
                      .arg(tittel(QStringLiteral("BM"), bh), tittel(QStringLiteral("NN"), bh));
    *p = {u.gruppe, u'%' + NorwegianText::escapeLike(u.skoleType) + u'%', u.malform, u.skoleAr,
          u.skoleAr};
    if (!u.eksamen) {
        for (int id : kEksamenRapporter) {
            sql += QStringLiteral(" AND r.Id <> ?");
            *p << id;
        }
    }
    if (u.skoleAr == QString::fromUtf8("2007-2008") && u.skoleType == QString::fromUtf8("VO")) {
        sql += QStringLiteral(" AND r.Id <> ?");
        *p << kVitnemal74;
    }
    sql += QStringLiteral(" ORDER BY r.Sortering, r.Id");
    return sql;
}
