#include "admin/oppsett/Verditabell.h"

#include "admin/grunnlagsdata/Felles.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* lagVerditabell(QWidget* eier, const char* navn, const QStringList& titler) {
    auto* t = lag<QTableWidget>(eier, navn);
    t->setColumnCount(int(titler.size()));
    t->setHorizontalHeaderLabels(titler);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->hide();
    return t;
}

void settVerdi(QTableWidget* t, int rad, int kolonne, const QString& tekst, const QColor& farge) {
    auto* c = new QTableWidgetItem(tekst);
    c->setBackground(farge);
    t->setItem(rad, kolonne, c);
}
