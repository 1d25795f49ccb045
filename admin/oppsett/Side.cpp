#include "admin/oppsett/Side.h"

#include "admin/grunnlagsdata/Felles.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

TOppsettSide::TOppsettSide(QWidget* eier, const char* navn, const char* tittelNavn,
                           const QString& tittel)
    : QWidget(eier) {
    setObjectName(QString::fromUtf8(navn));
    setFocusPolicy(Qt::StrongFocus);
    m_tittel = overskrift(this, tittelNavn, tittel);
    m_innhold = lodrett(this);
    m_innhold->addWidget(m_tittel);
}

TIkkeFerdigSide::TIkkeFerdigSide(QWidget* eier, const char* navn, const char* tittelNavn,
                                 const QString& tittel)
    : TOppsettSide(eier, navn, tittelNavn, tittel) {
    auto* tekst = etikett(this, "lblIkkeFerdig", QStringLiteral("ikke ferdig"));
    tekst->setAlignment(Qt::AlignCenter);
    innhold()->addWidget(tekst, 1);
}
