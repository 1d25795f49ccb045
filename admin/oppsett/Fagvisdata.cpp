#include "admin/oppsett/Fagvisdata.h"

#include "admin/grunnlagsdata/Faggrupper.h"
#include "platform/data/Dataset.h"

#include <QVariant>

using Grunnlagsdata::AvPedagogikken;
using Grunnlagsdata::GyldigIAret;

namespace {

// Up to this year the list keeps to the subjects of the school's own type.
const QString kSisteArMedSkoletype = QStringLiteral("2007-2008");
// From this year on a subject code of another pedagogy does not count.
const QString kForsteArMedPedagogikk = QStringLiteral("2014-2015");
constexpr int kSisteTrinn = 10;

// The national codes of level 10 of the subjects' final-assessment fields valid in `ar`, each
// with the number of level-10 codes its field has.
QString fagkodeSql(bool medPedagogikk) {
    const QString ped = medPedagogikk ? QStringLiteral(" AND ") + AvPedagogikken("t") : QString();
    const QString pedKode =
        medPedagogikk ? QStringLiteral(" AND ") + AvPedagogikken("fk") : QString();
    // A field whose level-10 code is shared says nothing about the one subject: the list keeps
    // the codes of fields with one (in the statement, as the lookup reads every row).
    return QStringLiteral("SELECT * FROM (SELECT fk.Fagkode AS FagKode, k.FagId, (SELECT COUNT(*) "
                          "FROM FagKoder t "
                          "WHERE t.KarakterId = fk.KarakterId AND t.Årstrinn = ? AND ") +
           GyldigIAret("t") + ped +
           QStringLiteral(") AS AntallFag FROM FagKoder fk JOIN "
                          "FagKarakter k ON k.Id = fk.KarakterId WHERE "
                          "k.KarType = 'st' AND ") +
           GyldigIAret("k") + QStringLiteral(" AND ") + GyldigIAret("fk") + pedKode +
           QStringLiteral(" AND fk.Årstrinn = ?) koder WHERE AntallFag < 2 ORDER BY FagKode");
}

QVariantList fagkodeParametre(const QString& ar, const QString& pedagogikk, bool medPedagogikk) {
    QVariantList p{kSisteTrinn, ar, ar};
    if (medPedagogikk)
        p << pedagogikk;
    p << ar << ar << ar << ar;
    if (medPedagogikk)
        p << pedagogikk;
    p << kSisteTrinn;
    return p;
}

// The school's rows of the subjects valid in `ar`; up to 2007-2008 only of the school's type.
QString fagVisSql(bool medSkoletype) {
    return QStringLiteral(
               "SELECT FagVis.Id, FagVis.FagId, FagVis.Vis, FagVis.SkoleId, Fag.TekstBM, "
               "Fag.TekstNN, Fag.Sortering, Fag.SkoleAr, Fag.SkoleType, Fag.TilSkoleAr, "
               "Fag.Læreplan FROM FagVis JOIN Fag ON Fag.Id = FagVis.FagId WHERE "
               "FagVis.SkoleId = ? AND (Fag.SkoleAr <= ? OR Fag.SkoleAr = '-') AND "
               "(Fag.TilSkoleAr >= ? OR Fag.TilSkoleAr = '-')") +
           (medSkoletype ? QStringLiteral(" AND Fag.SkoleType = ?") : QString()) +
           QStringLiteral(" ORDER BY FagVis.Id");
}

} // namespace

void VelgFagkoder(Dataset& ds, const QString& ar, const QString& pedagogikk) {
    const bool medPedagogikk = ar >= kForsteArMedPedagogikk;
    ds.setSql(fagkodeSql(medPedagogikk), fagkodeParametre(ar, pedagogikk, medPedagogikk));
}

void VelgFagVis(Dataset& ds, int skoleId, const QString& ar, const QString& skoleType) {
    const bool medSkoletype = ar <= kSisteArMedSkoletype;
    QVariantList p{skoleId, ar, ar};
    if (medSkoletype)
        p << skoleType;
    ds.setSql(fagVisSql(medSkoletype), p);
    ds.setBaseTable(QStringLiteral("FagVis"));
}
