#include "core/help/FRMOm.h"

#include "core/mainwindow/Hovedbilder.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kSolv(192, 192, 192);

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

    lblVersjon = new QLabel(this);
    lblVersjon->setObjectName(QStringLiteral("lblVersjon"));
    lblDatert = new QLabel(this);
    lblDatert->setObjectName(QStringLiteral("lblDatert"));
    auto* skjema = new QFormLayout;
    skjema->addRow(QStringLiteral("Versjon:"), lblVersjon);
    skjema->addRow(QStringLiteral("Datert:"), lblDatert);
    skjema->addRow(QStringLiteral("Program fil:"), txtProgram = feltLinje("txtProgram"));
    skjema->addRow(QStringLiteral("Data mappe:"), txtDatabase = feltLinje("txtDatabase"));
    skjema->addRow(QStringLiteral("Server type:"), txtServerType = feltLinje("txtServerType"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(topp);
    lay->addLayout(skjema);
    lay->addWidget(ok, 0, Qt::AlignHCenter);
}

QLineEdit* TFRM_Om::feltLinje(const char* navn) {
    auto* felt = new QLineEdit(this);
    felt->setObjectName(QString::fromUtf8(navn));
    felt->setReadOnly(true);
    return felt;
}

void TFRM_Om::FormShow() {
    setWindowTitle(QStringLiteral("Om ") + ProgNavn);
    lblProgNavn->setText(ProgNavn);
    lblVersjon->setText(ProgVersjon);
    lblDatert->setText(ProgDato);
    txtProgram->setText(ExeMappe + ExeFil);
    txtDatabase->setText(DataMappeSti);
    txtServerType->setText(ServerTypeTekst(ServerType));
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
