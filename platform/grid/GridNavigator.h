#pragma once

// The bar of buttons under a grid that walks its dataset's rows and appends, saves and drops a
// row, as a record navigator does: first, previous, next and last row, a new row at the end,
// save, undo the edit, read the rows again. Each button is enabled only where it can act (an
// empty or closed set moves nowhere; a read-only set takes no new row). A failure of the data
// layer is told through DataWidgets::reportError and the row stays as it was.

#include <QWidget>

class Dataset;
class GridView;
class QToolButton;

class GridNavigator : public QWidget {
    Q_OBJECT
public:
    // The bar for `grid`'s dataset (the grid's dataset when the bar is made).
    explicit GridNavigator(GridView* grid, QWidget* parent = nullptr);

private:
    QToolButton* knapp(const char* navn, const QString& tekst, const QString& hint,
                       void (GridNavigator::*handling)());
    void forste();
    void forrige();
    void neste();
    void siste();
    void nyRad();
    void lagre();
    void angre();
    void lesPaNytt();
    void oppdater();

    GridView* m_grid;
    Dataset* m_data;
    QToolButton* m_forste = nullptr;
    QToolButton* m_forrige = nullptr;
    QToolButton* m_neste = nullptr;
    QToolButton* m_siste = nullptr;
    QToolButton* m_ny = nullptr;
    QToolButton* m_lagre = nullptr;
    QToolButton* m_angre = nullptr;
    QToolButton* m_lesPaNytt = nullptr;
};
