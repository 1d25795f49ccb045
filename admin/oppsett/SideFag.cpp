#include "admin/oppsett/SideFag.h"

#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Lister.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// Up to this year the list keeps to the subjects of the school's own type.
const QString kSisteArMedSkoletype = QStringLiteral("2007-2008");
// From this year on a subject code of another pedagogy does not count.
const QString kForsteArMedPedagogikk = QStringLiteral("2014-2015");
constexpr int kSisteTrinn = 10;

const CaptionTable kTekster{
    {"DBG_FaglisteView.Læreplan", "Læreplan", "Læreplan"},
    {"DBG_FaglisteView.LkFagKode", "Fagkode", "Fagkode"},
    {"DBG_FaglisteView.TekstBM", "Fag", "Fag"},
    {"DBG_FaglisteView.TekstNN", "Fag", "Fag"},
    {"DBG_FaglisteView.Vis", "Vis", "Vis"},
};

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

QVariantList fagkodeParametre(const QString& ar, bool medPedagogikk) {
    QVariantList p{kSisteTrinn, ar, ar};
    if (medPedagogikk)
        p << AktivPedagogikk;
    p << ar << ar << ar << ar;
    if (medPedagogikk)
        p << AktivPedagogikk;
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

TSideFag::TSideFag(QWidget* eier) : TOppsettSide(eier, "SideFag", "pnlTittelFag") {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlFagVis.setDatabase(db);
    sqlFagkoder.setDatabase(db);
    sqlFagVis.addLookupField(QStringLiteral("LkFagKode"), QStringLiteral("FagId"), &sqlFagkoder,
                             QStringLiteral("FagId"), QStringLiteral("FagKode"));
    GridColumn vis = kolonne("Vis");
    vis.editor = GridEditor::Check;
    GridColumn nn = lesbarKolonne("TekstNN");
    nn.visible = false;
    DBG_FaglisteView = lagTabell(this, "DBG_FaglisteView", &sqlFagVis,
                                 {skjultKolonne("Id"), lesbarKolonne("Læreplan"),
                                  lesbarKolonne("LkFagKode"), lesbarKolonne("TekstBM"), nn, vis},
                                 0);
    SettNorskSortering(DBG_FaglisteView);
    innhold()->addWidget(DBG_FaglisteView, 1);
    RegistrerKarakterKobling(this);
}

TSideFag::~TSideFag() {
    FjernKarakterKobling(this);
}

void TSideFag::Vis() {
    DBG_FaglisteView->setFocus();
}

void TSideFag::SjekkLagring() {
    if (sqlFagVis.isEditing())
        sqlFagVis.post();
}

void TSideFag::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    DBG_FaglisteView->setColumnVisible(QStringLiteral("TekstBM"), malform != Malform::Nynorsk);
    DBG_FaglisteView->setColumnVisible(QStringLiteral("TekstNN"), malform == Malform::Nynorsk);
}

void TSideFag::SettFag() {
    if (!sqlFagVis.database())
        return;
    SjekkLagring();
    const QString ar = AktivtSkoleAr;
    const QVariant id = sqlFagVis.isOpen() ? gjeldendeId(sqlFagVis) : QVariant();

    const bool medPedagogikk = ar >= kForsteArMedPedagogikk;
    sqlFagkoder.close();
    sqlFagkoder.setSql(fagkodeSql(medPedagogikk), fagkodeParametre(ar, medPedagogikk));
    sqlFagkoder.open();

    const bool medSkoletype = ar <= kSisteArMedSkoletype;
    QVariantList p{BrukerTilgang.SkoleId, ar, ar};
    if (medSkoletype)
        p << AktivSkoleType;
    sqlFagVis.close();
    sqlFagVis.setSql(fagVisSql(medSkoletype), p);
    sqlFagVis.setBaseTable(QStringLiteral("FagVis"));
    gjenapne(sqlFagVis, id);
    SettSprak(GjeldendeMalform());
}
