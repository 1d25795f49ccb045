#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPushButton* lagKnapp(QWidget* eier, const char* navn) {
    return navngi(new QPushButton(eier), navn);
}

QLabel* lagEtikett(QWidget* eier, const char* navn) {
    return navngi(new QLabel(eier), navn);
}

QLineEdit* lagVisningsfelt(QWidget* eier, const char* navn) {
    auto* felt = navngi(new QLineEdit(eier), navn);
    felt->setReadOnly(true);
    return felt;
}

QHBoxLayout* knapperTilHoyre(std::initializer_list<QWidget*> knapper) {
    auto* rad = new QHBoxLayout;
    rad->addStretch(1);
    for (QWidget* k : knapper)
        rad->addWidget(k);
    return rad;
}
