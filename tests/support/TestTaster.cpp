#include "TestTaster.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QTest>

namespace TestTaster {

void tast(const QString& keys, int end) {
    // Through the window that has the focus, as the window system delivers keys.
    QWidget* ingen = nullptr;
    for (const QChar c : keys) {
        // Qt has a key code of its own only for Latin-1 characters; others go as text alone.
        const int kode = c.unicode() < 0x100 ? c.toUpper().unicode() : 0;
        QTest::sendKeyEvent(QTest::Click, ingen, Qt::Key(kode), QString(c), Qt::NoModifier);
    }
    if (end) {
        const char tegn = QTest::keyToAscii(Qt::Key(end));
        QTest::sendKeyEvent(QTest::Click, ingen, Qt::Key(end),
                            tegn ? QString(QChar(tegn)) : QString(), Qt::NoModifier);
    }
}

void skrivICelle(GridView& grid, int row, const QString& field, const QString& keys, int end) {
    GridModel& m = *grid.model();
    const QModelIndex celle = m.index(m.viewRow(row), grid.columnIndex(field));
    GridTable* tabell = grid.table();
    tabell->setFocus();
    tabell->selectionModel()->setCurrentIndex(celle, QItemSelectionModel::ClearAndSelect);
    tast(keys, end);
}

QStringList tabGjennom(GridView& grid, int row, const QString& field, int times,
                       const QString& keys) {
    skrivICelle(grid, row, field, {}, 0);
    QStringList ut;
    for (int i = 0; i < times; ++i) {
        tast(keys, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* fokus = QApplication::focusWidget();
        const bool iGriden = fokus && (fokus == &grid || grid.isAncestorOf(fokus));
        ut << (iGriden ? grid.currentField() : QString());
    }
    return ut;
}

} // namespace TestTaster
