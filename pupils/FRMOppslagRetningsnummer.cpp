#include "pupils/FRMOppslagRetningsnummer.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "platform/grid/GridView.h"
#include "platform/text/NorwegianText.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/Oppslagsliste.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFRM_OppslagRetningsnummer> FRM_OppslagRetningsnummer;

namespace {

constexpr int kTips = 1049;

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_OppslagRetningsnummer", "Oppslag Retningsnummer", "Oppslag Retningsnummer"},
    {"lblSok", "Søk:", "Søk:"},
    {"btnSok", "Søk", "Søk"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

TFRM_OppslagRetningsnummer::TFRM_OppslagRetningsnummer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppslagRetningsnummer"));
    sql.setDatabase(&DM_Skjema->dbData);
    sql.setSql(QStringLiteral("SELECT * FROM Retningsnummer"));
    byggSkjema();
    SettSprak(Malform::Bokmal);
    SettNorskSortering(dbgListe);
    SettTips(this, kTips);
    sql.open();
    // Enter in the search edit searches; elsewhere it chooses.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* gammel, QWidget* ny) {
        if (gammel == txtSok || ny == txtSok)
            btnOK->setDefault(ny != txtSok);
    });
}

void TFRM_OppslagRetningsnummer::byggSkjema() {
    lblSok = lagEtikett(this, "lblSok");
    txtSok = new QLineEdit(this);
    txtSok->setObjectName(QStringLiteral("txtSok"));
    lblSok->setBuddy(txtSok);
    btnSok = lagKnapp(this, "btnSok");
    btnSok->setAutoDefault(false);
    byggListe();
    btnOK = lagKnapp(this, "btnOK");
    btnOK->setDefault(true);
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    SokVedEnter(txtSok, [this] { btnSokClick(); });
    connect(btnSok, &QPushButton::clicked, this,
            vakt(this, &TFRM_OppslagRetningsnummer::btnSokClick));
    connect(btnOK, &QPushButton::clicked, this, &TFRM_OppslagRetningsnummer::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_OppslagRetningsnummer::btnAvbrytClick);

    auto* sok = new QHBoxLayout;
    sok->addWidget(lblSok);
    sok->addWidget(txtSok, 1);
    sok->addWidget(btnSok);
    auto* knapper = knapperTilHoyre({btnOK, btnAvbryt});
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addLayout(sok);
    oppsett->addWidget(dbgListe);
    oppsett->addLayout(knapper);
    resize(420, 460);
}

void TFRM_OppslagRetningsnummer::byggListe() {
    dbgListe = new GridView(this);
    dbgListe->setObjectName(QStringLiteral("dbgListe"));
    dbgListe->setDataset(&sql);
    // The country column takes the room of the dialog, so names such as "Antigua og Barbuda"
    // show whole.
    dbgListe->setColumns({{QStringLiteral("Land"), QStringLiteral("Land"), 260},
                          {QStringLiteral("Kode"), QStringLiteral("Kode")}});
    SettOppslagsliste(dbgListe);
    connect(dbgListe, &GridView::cellDoubleClicked, this, &TFRM_OppslagRetningsnummer::btnOKClick);
}

void TFRM_OppslagRetningsnummer::Vis() {
    TFRM_OppslagRetningsnummer skjema(OppslagEier());
    FRM_OppslagRetningsnummer = &skjema;
    skjema.FormShow();
    Dialogs::execModal(skjema);
}

std::optional<QString> TFRM_OppslagRetningsnummer::Velg() {
    Vis();
    return ValgtRetningsnummer.isEmpty() ? std::nullopt
                                         : std::optional<QString>(ValgtRetningsnummer);
}

void TFRM_OppslagRetningsnummer::FormShow() {
    if (!sql.isOpen())
        sql.open();
    txtSok->setFocus();
}

void TFRM_OppslagRetningsnummer::btnSokClick() {
    QString utsagn = QStringLiteral("SELECT * FROM Retningsnummer");
    QVariantList verdier;
    if (!txtSok->text().isEmpty()) {
        utsagn += QStringLiteral(" WHERE Land LIKE ? ESCAPE '\\'");
        verdier << NorwegianText::escapeLike(txtSok->text()) + u'%';
    }
    sql.close();
    sql.setSql(utsagn + QStringLiteral(" ORDER BY Land"), verdier);
    sql.open();
    if (!sql.isEmpty())
        btnOK->setFocus();
}

void TFRM_OppslagRetningsnummer::lukk(const QString& kode, int resultat) {
    ValgtRetningsnummer = kode;
    sql.close();
    done(resultat);
}

void TFRM_OppslagRetningsnummer::btnOKClick() {
    lukk(sql.isEmpty() ? QString() : sql.text(QStringLiteral("Kode")), mrOk);
}

void TFRM_OppslagRetningsnummer::btnAvbrytClick() {
    lukk(QString(), mrCancel);
}

void TFRM_OppslagRetningsnummer::reject() {
    btnAvbrytClick();
}

void TFRM_OppslagRetningsnummer::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}
