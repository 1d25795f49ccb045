#include "pupils/FRMOppslagFregForesatte.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFRM_OppslagFregForesatte::TFRM_OppslagFregForesatte(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FRM_OppslagFregForesatte"));
    setWindowTitle(QStringLiteral("Koble foresatt ..."));
    byggSkjema();
}

void TFRM_OppslagFregForesatte::byggSkjema() {
    lFregForesatte = new QListWidget(this);
    lFregForesatte->setObjectName(QStringLiteral("lFregForesatte"));
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btmAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btmAvbryt->setObjectName(QStringLiteral("btmAvbryt"));
    connect(btnOk, &QPushButton::clicked, this, &TFRM_OppslagFregForesatte::btnOkClick);
    connect(btmAvbryt, &QPushButton::clicked, this, &TFRM_OppslagFregForesatte::btmAvbrytClick);

    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(btnOk);
    knapper->addWidget(btmAvbryt);
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(lFregForesatte);
    oppsett->addLayout(knapper);
    resize(360, 200);
}

void TFRM_OppslagFregForesatte::LeggTil(const QString& tekst, int nummer) {
    auto* post = new QListWidgetItem(tekst, lFregForesatte);
    post->setData(Qt::UserRole, nummer);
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
