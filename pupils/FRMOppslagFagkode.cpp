#include "pupils/FRMOppslagFagkode.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "platform/grid/GridView.h"
#include "platform/text/NorwegianText.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/Oppslagsliste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFRM_OppslagFagkode> FRM_OppslagFagkode;

namespace {

constexpr int kTips = 6;
constexpr int kMaksFagkode = 10;
// The grade fields of elective subjects and of languages and optional subjects.
constexpr int kValgfag = 156;
constexpr int kTilvalg = 107;

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_OppslagFagkode", "Oppslag fagkode", "Oppslag fagkode"},
    {"lblKlassetrinn", "Klassetrinn:", "Klassetrinn:"},
    {"lblSok", "Søk:", "Søk:"},
    {"btnSok", "Søk", "Søk"},
    {"dbgListe.Fagkode", "Fagkode", "Fagkode"},
    {"dbgListe.Årstrinn", "Årstrinn", "Årstrinn"},
    {"dbgListe.KortformBM", "KortformBM", "KortformBM"},
    {"dbgListe.KortformNN", "KortformNN", "KortformNN"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

// The codes valid this school year of subjects valid this year that the school shows, for
// the school's pedagogy or for every one; one line per code, level and short forms.
const char* const kSok =
    "SELECT FagKoder.Fagkode, FagKoder.Årstrinn, FagKoder.KortformBM, FagKoder.KortformNN "
    "FROM FagKoder JOIN FagKarakter ON FagKarakter.Id = FagKoder.KarakterId "
    "JOIN Fag ON Fag.Id = FagKarakter.FagId JOIN FagVis ON FagVis.FagId = Fag.Id "
    "WHERE (FagKoder.Skoleår = '-' OR FagKoder.Skoleår <= ?) "
    "AND (FagKoder.TilSkoleår = '-' OR FagKoder.TilSkoleår >= ?) "
    "AND (Fag.SkoleAr = '-' OR Fag.SkoleAr <= ?) AND (Fag.TilSkoleAr = '-' OR Fag.TilSkoleAr >= ?) "
    "AND FagVis.SkoleId = ? AND FagVis.Vis = TRUE "
    "AND (FagKoder.Pedagogikk IS NULL OR FagKoder.Pedagogikk = '' OR FagKoder.Pedagogikk = ?)";

} // namespace

TFRM_OppslagFagkode::TFRM_OppslagFagkode(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppslagFagkode"));
    sql.setDatabase(&DM_Skjema->dbData);
    byggSkjema();
    SettSprak(Malform::Bokmal);
    SettNorskSortering(dbgListe);
    SettTips(this, kTips);
}

void TFRM_OppslagFagkode::byggSkjema() {
    auto* lblKlassetrinn = lagEtikett(this, "lblKlassetrinn");
    cbKlassetrinn = navngi(new QComboBox(this), "cbKlassetrinn");
    cbKlassetrinn->addItem(QStringLiteral("<alle>"), 0);
    for (int trinn = 1; trinn <= 10; ++trinn)
        cbKlassetrinn->addItem(QString::number(trinn), trinn);
    lblKlassetrinn->setBuddy(cbKlassetrinn);
    auto* lblSok = lagEtikett(this, "lblSok");
    txtSok = navngi(new QLineEdit(this), "txtSok");
    lblSok->setBuddy(txtSok);
    SokVedEnter(txtSok, [this] { btnSokClick(); });
    btnSok = lagKnapp(this, "btnSok");
    btnSok->setAutoDefault(false);
    dbgListe = navngi(new GridView(this), "dbgListe");
    dbgListe->setDataset(&sql);
    GridColumn nynorsk = kolonne("KortformNN");
    nynorsk.visible = false;
    dbgListe->setColumns({{QStringLiteral("Fagkode"), {}, 90},
                          {QStringLiteral("Årstrinn"), {}, 60},
                          {QStringLiteral("KortformBM"), {}, 300},
                          nynorsk});
    SettOppslagsliste(dbgListe);
    btnOK = lagKnapp(this, "btnOK");
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    btnAvbryt->setAutoDefault(false);
    chkFilterValgfag = navngi(new QCheckBox(this), "chkFilterValgfag");
    chkFilterTilvalg = navngi(new QCheckBox(this), "chkFilterTilvalg");
    chkFilterValgfag->hide();
    chkFilterTilvalg->hide();
    connect(btnSok, &QPushButton::clicked, this, vakt(this, &TFRM_OppslagFagkode::btnSokClick));
    connect(btnOK, &QPushButton::clicked, this, &TFRM_OppslagFagkode::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_OppslagFagkode::btnAvbrytClick);
    connect(dbgListe, &GridView::cellDoubleClicked, this, &TFRM_OppslagFagkode::btnOKClick);

    auto* sok = new QHBoxLayout;
    sok->addWidget(lblKlassetrinn);
    sok->addWidget(cbKlassetrinn);
    sok->addWidget(lblSok);
    sok->addWidget(txtSok, 1);
    sok->addWidget(btnSok);
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addLayout(sok);
    oppsett->addWidget(dbgListe, 1);
    oppsett->addLayout(knapperTilHoyre({btnOK, btnAvbryt}));
    resize(560, 460);
}

void TFRM_OppslagFagkode::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

std::optional<TFagkodeInfo> TFRM_OppslagFagkode::Velg(bool kunValgfag, bool kunTilvalg, int trinn) {
    TFRM_OppslagFagkode skjema(OppslagEier());
    FRM_OppslagFagkode = &skjema;
    skjema.chkFilterValgfag->setChecked(kunValgfag);
    skjema.chkFilterTilvalg->setChecked(kunTilvalg);
    const int indeks = skjema.cbKlassetrinn->findData(trinn);
    skjema.cbKlassetrinn->setCurrentIndex(indeks >= 0 ? indeks : 0);
    skjema.FormShow();
    Dialogs::execModal(skjema);
    return FagkodeInfo.OK ? std::optional<TFagkodeInfo>(FagkodeInfo) : std::nullopt;
}

void TFRM_OppslagFagkode::FormShow() {
    FagkodeInfo.OK = false;
    btnSokClick();
    txtSok->setFocus();
}

void TFRM_OppslagFagkode::btnSokClick() {
    QString utsagn = QString::fromUtf8(kSok);
    QVariantList verdier{AktivtSkoleAr, AktivtSkoleAr,         AktivtSkoleAr,
                         AktivtSkoleAr, BrukerTilgang.SkoleId, AktivPedagogikk};
    const int trinn = cbKlassetrinn->currentData().toInt();
    if (trinn > 0) {
        utsagn += QStringLiteral(" AND FagKoder.Årstrinn = ?");
        verdier << trinn;
    }
    // Text columns compare without regard to case; the typed text matches only itself.
    const QString tekst = txtSok->text();
    if (!tekst.isEmpty()) {
        utsagn += QStringLiteral(" AND (FagKoder.KortformBM LIKE ? ESCAPE '\\' "
                                 "OR FagKoder.Fagkode LIKE ? ESCAPE '\\')");
        const QString monster = u'%' + NorwegianText::escapeLike(tekst) + u'%';
        verdier << monster << monster;
    }
    if (chkFilterTilvalg->isChecked()) {
        utsagn += QStringLiteral(" AND FagKoder.KarakterId = ?");
        verdier << kTilvalg;
    }
    if (chkFilterValgfag->isChecked()) {
        utsagn += QStringLiteral(" AND FagKoder.KarakterId = ?");
        verdier << kValgfag;
    }
    utsagn += QStringLiteral(" GROUP BY FagKoder.Fagkode, FagKoder.Årstrinn, "
                             "FagKoder.KortformBM, FagKoder.KortformNN ORDER BY FagKoder.Fagkode");
    sql.close();
    sql.setSql(utsagn, verdier);
    sql.open();
    sql.first();
}

void TFRM_OppslagFagkode::btnOKClick() {
    if (sql.isOpen() && !sql.isEmpty()) {
        FagkodeInfo.Fagkode = sql.text(QStringLiteral("Fagkode")).trimmed().left(kMaksFagkode);
        FagkodeInfo.Fagnavn = sql.text(QStringLiteral("KortformBM"));
        FagkodeInfo.Trinn = sql.asInt(QStringLiteral("Årstrinn"));
        FagkodeInfo.OK = true;
    }
    done(FagkodeInfo.OK ? mrOk : mrCancel);
}

void TFRM_OppslagFagkode::btnAvbrytClick() {
    FagkodeInfo.OK = false;
    done(mrCancel);
}

void TFRM_OppslagFagkode::reject() {
    btnAvbrytClick();
}
