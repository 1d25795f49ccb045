#include "admin/oppsett/EndreSeksjon.h"

#include "admin/grunnlagsdata/Felles.h"

#include "core/help/FRMPassord.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString kEndre = QStringLiteral("Endre");
const QString kLagre = QStringLiteral("Lagre");

TEndreSeksjon::TEndreSeksjon(QWidget* eier, const char* navn, const char* knappNavn)
    : QWidget(eier) {
    setObjectName(QString::fromUtf8(navn));
    auto* bar = new QWidget(this);
    // The title bar is named after the section: "pnlSortering" gives "pnlSorteringTittel".
    const QByteArray tittelNavn = QByteArray(navn) + "Tittel";
    m_tittel = lagOverskrift(bar, tittelNavn.constData());
    m_knapp = new QPushButton(kEndre, bar);
    m_knapp->setObjectName(QString::fromUtf8(knappNavn));
    auto* lb = new QHBoxLayout(bar);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(m_tittel, 1);
    lb->addWidget(m_knapp);
    m_innhold = new QWidget(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(bar);
    l->addWidget(m_innhold);
    connect(m_knapp, &QPushButton::clicked, this, [this] { trygt([this] { Klikk(); }); });
}

void TEndreSeksjon::leggTil(QWidget* kontroll) {
    m_kontroller.append(kontroll);
    settLast(!Redigeres());
}

bool TEndreSeksjon::Redigeres() const {
    return m_knapp->text() != kEndre;
}

void TEndreSeksjon::Klikk() {
    if (!Redigeres()) {
        laasOpp();
        return;
    }
    if (m_lagre)
        m_lagre(); // a refusal throws and leaves the section in edit
    Las();
}

void TEndreSeksjon::Las() {
    settLast(true);
    m_knapp->setText(kEndre);
}

void TEndreSeksjon::laasOpp() {
    if (!m_passordMelding.isEmpty()) {
        QWidget* prompt = OpprettSkjema(QStringLiteral("FRM_Passord"));
        if (auto* tekst = prompt ? prompt->findChild<QLabel*>(QStringLiteral("lblTekst")) : nullptr)
            tekst->setText(m_passordMelding);
        if (!BekreftPassord())
            return; // a wrong password leaves the section locked, without a further message
    }
    settLast(false);
    m_knapp->setText(kLagre);
    if (!m_kontroller.isEmpty())
        m_kontroller.first()->setFocus();
}

// Line edits and lists are locked read-only and painted; boxes and buttons are disabled.
void TEndreSeksjon::settLast(bool last) {
    for (QWidget* k : m_kontroller) {
        if (auto* felt = qobject_cast<QLineEdit*>(k))
            felt->setReadOnly(last);
        else if (auto* tall = qobject_cast<QAbstractSpinBox*>(k))
            tall->setReadOnly(last);
        else
            k->setEnabled(!last);
        if (qobject_cast<QLineEdit*>(k) || qobject_cast<QComboBox*>(k) ||
            qobject_cast<QAbstractSpinBox*>(k)) {
            QPalette p = k->palette();
            p.setColor(QPalette::Base, last ? FargeSkrivebeskyttet : FargeNormal);
            k->setPalette(p);
        }
    }
}
