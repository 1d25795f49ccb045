#include "platform/ui/Programskrift.h"

#include <QApplication>

QFont Programskrift() {
    QFont skrift(QStringLiteral("DejaVu Sans"), 9);
    // Where the font is missing, another sans-serif stands in rather than any font at all.
    skrift.setStyleHint(QFont::SansSerif);
    return skrift;
}

void BrukProgramskrift() {
    QApplication::setFont(Programskrift());
}
