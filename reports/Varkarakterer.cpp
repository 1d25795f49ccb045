#include "reports/Varkarakterer.h"

#include "platform/db/Database.h"
#include "reports/Utvalg.h"

#include <QSet>
#include <QVariant>

namespace {

// The controls of the two diploma pages: the class, the "one pupil" box and the pupil.
struct Diplomside {
    const char* klasse;
    const char* enElev;
    const char* elev;
};

Diplomside sideFor(const QString& side) {
    if (side.compare(QStringLiteral("Vitnemal_LK06"), Qt::CaseInsensitive) == 0)
        return {"VelgKlasse9", "chkEnkeltElev4", "VelgElev4"};
    return {"VelgKlasse", "chkEnkeltElev", "VelgElev"};
}

QString tekstFor(Malform malform, const QString& skoleAr, bool enElev) {
    if (enElev)
        return iMalform(malform,
                        "Eleven har ingen karakterer for vårterminen i skoleåret %1, så "
                        "vitnemålet får ingen fagrader.",
                        "Eleven har ingen karakterar for vårterminen i skuleåret %1, så "
                        "vitnemålet får ingen fagrader.")
            .arg(skoleAr);
    return iMalform(malform,
                    "Klassen har ingen karakterer for vårterminen i skoleåret %1, så "
                    "vitnemålene får ingen fagrader.",
                    "Klassen har ingen karakterar for vårterminen i skuleåret %1, så "
                    "vitnemåla får ingen fagrader.")
        .arg(skoleAr);
}

} // namespace

bool ErVitnemal(int rapportId) {
    // The old diplomas, those of 2002-2003 to 2006-2007 (also the Sami one) and those of the
    // 2006 curriculum (also the English and the Sami one). Not the exemption diploma (5): it
    // never has subject grades.
    static const QSet<int> ider{3, 38, 50, 74, 76, 87};
    return ider.contains(rapportId);
}

QString ManglendeVarkarakterer(Database& db, int skoleId, const Utvalg& utvalg) {
    const Diplomside side = sideFor(utvalg.side());
    const QVariant klasse = utvalg.nokkel(QString::fromUtf8(side.klasse));
    if (klasse.isNull() || klasse.toInt() <= 0)
        return {};
    const QVariant elev =
        utvalg.nokkel(QString::fromUtf8(side.elev), QString::fromUtf8(side.enElev));
    const bool enElev = !elev.isNull() && elev.toInt() > 0;
    // The term is compared as an expression, so that the class's grades are found by their
    // pupil years (half of all grades share the term).
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM ElevKarakter k JOIN ElevAr ea ON ea.Id = k.ElevArId "
        "WHERE ea.KlasseId = ? AND ea.SkoleAr = ? AND ea.SkoleId = ? AND k.Termin || '' = 'V' "
        "AND COALESCE(TRIM(k.Karakter), '') <> '' ");
    QVariantList verdier{klasse.toInt(), utvalg.skoleAr(), skoleId};
    if (enElev) {
        sql += QStringLiteral("AND ea.Id = ?");
        verdier << elev.toInt();
    } else {
        sql += QStringLiteral("AND COALESCE(ea.Sluttet, FALSE) = FALSE");
    }
    if (db.scalar(sql, verdier).toInt() > 0)
        return {};
    return tekstFor(utvalg.malform(), utvalg.skoleAr(), enElev);
}
