#include "core/help/FRMOm.h"

#include "core/mainwindow/Hovedbilder.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kSolv(192, 192, 192);

// Bokmål only; the window title names the product of the school type (FormShow).
const CaptionTable kTekster{
    {"lblVersjonTekst", "Versjon:", "Versjon:"},
    {"lblDatertTekst", "Datert:", "Datert:"},
    {"lblProgramTekst", "Program fil:", "Program fil:"},
    {"lblDatabaseTekst", "Data mappe:", "Data mappe:"},
    {"lblServerTypeTekst", "Server type:", "Server type:"},
    {"btnOK", "OK", "OK"},
};

// The widest a path field grows to before it scrolls.
constexpr int kMaksFeltbredde = 720;

// Wide enough for the whole path, up to a limit; the start of the path stays in view.
void visHele(QLineEdit* felt, const QString& tekst) {
    felt->setText(tekst);
    felt->setToolTip(tekst);
    felt->setCursorPosition(0);
    const int bredde = felt->fontMetrics().horizontalAdvance(tekst) +
                       2 * felt->fontMetrics().averageCharWidth() + 8;
    felt->setMinimumWidth(qMin(bredde, kMaksFeltbredde));
}

} // namespace

QString ServerTypeTekst(ServerKind type) {
    switch (type) {
    case ServerKind::Local:
        return QStringLiteral("SQLite");
    case ServerKind::Remote:
        return QStringLiteral("PostgreSQL");
    case ServerKind::Unsettled:
        break;
    }
    return QStringLiteral("<Ukjent>");
}

TFRM_Om::TFRM_Om(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_Om"));
    resize(281, 215);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kSolv);
    setPalette(pal);

    auto* bilde = new QLabel(this);
    bilde->setPixmap(LagMenyBilder(FargeBits > 0 && FargeBits <= 8, 48).value(2));
    lblProgNavn = new QLabel(this);
    lblProgNavn->setObjectName(QStringLiteral("lblProgNavn"));
    QFont fet = lblProgNavn->font();
    fet.setBold(true);
    fet.setPointSizeF(fet.pointSizeF() * 1.4);
    lblProgNavn->setFont(fet);
    auto* topp = new QHBoxLayout;
    topp->addWidget(bilde);
    topp->addWidget(lblProgNavn, 1);

    lblVersjon = lagEtikett(this, "lblVersjon");
    lblDatert = lagEtikett(this, "lblDatert");
    txtProgram = lagVisningsfelt(this, "txtProgram");
    txtDatabase = lagVisningsfelt(this, "txtDatabase");
    txtServerType = lagVisningsfelt(this, "txtServerType");
    auto* skjema = new QFormLayout;
    skjema->addRow(lagEtikett(this, "lblVersjonTekst"), lblVersjon);
    skjema->addRow(lagEtikett(this, "lblDatertTekst"), lblDatert);
    skjema->addRow(lagEtikett(this, "lblProgramTekst"), txtProgram);
    skjema->addRow(lagEtikett(this, "lblDatabaseTekst"), txtDatabase);
    skjema->addRow(lagEtikett(this, "lblServerTypeTekst"), txtServerType);

    auto* ok = lagKnapp(this, "btnOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(topp);
    lay->addLayout(skjema);
    lay->addWidget(ok, 0, Qt::AlignHCenter);
    lay->setSizeConstraint(QLayout::SetMinimumSize);
    SettSprak(Malform::Bokmal);
}

void TFRM_Om::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}

void TFRM_Om::FormShow() {
    setWindowTitle(QStringLiteral("Om ") + ProgNavn);
    lblProgNavn->setText(ProgNavn);
    lblVersjon->setText(ProgVersjon);
    lblDatert->setText(ProgDato);
    visHele(txtProgram, ExeMappe + ExeFil);
    visHele(txtDatabase, DataMappeSti);
    txtServerType->setText(ServerTypeTekst(ServerType));
    adjustSize();
}

void TFRM_Om::showEvent(QShowEvent* hendelse) {
    FormShow();
    QDialog::showEvent(hendelse);
}

namespace Hjelp {

void VisOmOrvSkole(QWidget* eier) {
    TFRM_Om om(eier);
    om.FormShow();
    Dialogs::execModal(om);
}

} // namespace Hjelp
