#include "pupils/FRMOppslagFregForesatte.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_OppslagFregForesatte", "Koble foresatt ...", "Koble foresatt ..."},
    {"btnOk", "Ok", "Ok"},
    {"btmAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

TFRM_OppslagFregForesatte::TFRM_OppslagFregForesatte(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FRM_OppslagFregForesatte"));
    byggSkjema();
    SettSprak(Malform::Bokmal);
}

void TFRM_OppslagFregForesatte::byggSkjema() {
    lFregForesatte = new QListWidget(this);
    lFregForesatte->setObjectName(QStringLiteral("lFregForesatte"));
    btnOk = lagKnapp(this, "btnOk");
    btnOk->setDefault(true);
    btmAvbryt = lagKnapp(this, "btmAvbryt");
    connect(btnOk, &QPushButton::clicked, this, &TFRM_OppslagFregForesatte::btnOkClick);
    connect(btmAvbryt, &QPushButton::clicked, this, &TFRM_OppslagFregForesatte::btmAvbrytClick);

    auto* knapper = knapperTilHoyre({btnOk, btmAvbryt});
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(lFregForesatte);
    oppsett->addLayout(knapper);
    resize(360, 200);
}

void TFRM_OppslagFregForesatte::LeggTil(const QString& tekst, int nummer) {
    auto* post = new QListWidgetItem(tekst, lFregForesatte);
    post->setData(Qt::UserRole, nummer);
}

std::optional<int> TFRM_OppslagFregForesatte::Valgt() const {
    const int nummer = ValgtNummer();
    return nummer > 0 ? std::optional<int>(nummer) : std::nullopt;
}

int TFRM_OppslagFregForesatte::ValgtNummer() const {
    const QList<QListWidgetItem*> valgt = lFregForesatte->selectedItems();
    return valgt.isEmpty() ? -1 : valgt.front()->data(Qt::UserRole).toInt();
}

void TFRM_OppslagFregForesatte::btnOkClick() {
    done(ValgtNummer());
}

void TFRM_OppslagFregForesatte::btmAvbrytClick() {
    lFregForesatte->clearSelection();
    lFregForesatte->setCurrentItem(nullptr);
    done(-1);
}

void TFRM_OppslagFregForesatte::reject() {
    btmAvbrytClick();
}

void TFRM_OppslagFregForesatte::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}
