#pragma once

#include <QObject>

// Tab and Enter in every grid a user types into, in every form and page the main window
// reaches: a value and the key move exactly one cell on inside the same grid, and the value is
// kept, on a filled and on an empty cell; a value the grid refuses keeps the user in the cell.
class TestGridtaster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void verdiOgTastFlytterEnCelle_data();
    void verdiOgTastFlytterEnCelle();
};
