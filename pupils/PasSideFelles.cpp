/*
 * Helpers for building pages and showing status text: LagPasStatusboks makes the box,
 * LagPasEksportside places it under the choices and buttons, and VisPasStatus later replaces its
 * contents.
 */
#include "pupils/PasSideFelles.h"

#include "platform/ui/Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPlainTextEdit* LagPasStatusboks(QWidget* eier, const char* navn) {
    auto* boks = navngi(new QPlainTextEdit(eier), navn);
    boks->setReadOnly(true);
    return boks;
}

void VisPasStatus(QPlainTextEdit* boks, const QStringList& linjer) {
    // Each call replaces the whole text. CR LF inside an entry becomes a plain line feed, so the
    // entries "a\r\nb" and "c" show as three lines.
    boks->setPlainText(linjer.join(u'\n').replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QVBoxLayout* LagPasEksportside(QWidget* side, QLabel* tittel,
                               const QList<QPair<QLabel*, QWidget*>>& valg, QPushButton* start,
                               QPushButton* status, QPlainTextEdit* statusboks) {
    auto* lay = new QVBoxLayout(side);
    lay->addWidget(tittel);
    auto* valgLay = new QFormLayout;
    for (const auto& [etikett, felt] : valg)
        valgLay->addRow(etikett, felt);
    lay->addLayout(valgLay);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(start);
    knapper->addWidget(status);
    knapper->addStretch();
    lay->addLayout(knapper);
    // The stretch of 1 gives the status box the spare height.
    lay->addWidget(statusboks, 1);
    return lay;
}
