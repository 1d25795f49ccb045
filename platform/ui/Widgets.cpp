#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

QPushButton* lagKnapp(QWidget* eier, const char* navn) {
    return navngi(new QPushButton(eier), navn);
}

QLabel* lagEtikett(QWidget* eier, const char* navn) {
    return navngi(new QLabel(eier), navn);
}

QLabel* lagTittel(QWidget* eier, const char* navn) {
    auto* etikett = lagEtikett(eier, navn);
    QFont skrift = etikett->font();
    skrift.setBold(true);
    etikett->setFont(skrift);
    return etikett;
}

QPlainTextEdit* lagLesememo(QWidget* eier, const char* navn) {
    auto* memo = navngi(new QPlainTextEdit(eier), navn);
    memo->setReadOnly(true);
    return memo;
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

bool blaSider(QTabWidget* sider, int tast) {
    const int steg = tast == 33 ? -1 : tast == 34 ? 1 : 0;
    const int antall = sider->count();
    if (steg == 0 || antall == 0)
        return false;
    const int fra = sider->currentIndex();
    for (int i = 1; i <= antall; ++i) {
        const int side = ((fra + steg * i) % antall + antall) % antall;
        if (sider->isTabVisible(side)) {
            const QSignalBlocker stille(sider);
            sider->setCurrentIndex(side);
            return true;
        }
    }
    return false;
}

void kolonnerEtterTitler(QTableView* tabell) {
    QHeaderView* h = tabell->horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        if (h->sectionSize(i) < h->sectionSizeHint(i))
            h->resizeSection(i, h->sectionSizeHint(i));
}
