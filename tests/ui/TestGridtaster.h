#pragma once

#include <QObject>

// Tab and Enter in every grid a user types into, in every form and page the main window
// reaches: a value and the key move exactly one cell on inside the same grid, and the value is
// kept, on a filled and on an empty cell; a value the grid refuses keeps the user in the cell.
// A whole row typed by keys alone is stored where it was typed, and nothing else changes; a
// key typed into a cell that takes none is refused with a sign. A text longer than its field
// or column is stopped at the field, told once, naming the label the user sees. Keys typed at
// once after a click on a cell land whole in the clicked cell. A value a field's own check
// refuses is never stored, and is told once; while a page holds one, its form stays on it.
class TestGridtaster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void verdiOgTastFlytterEnCelle_data();
    void verdiOgTastFlytterEnCelle();
    void radenLagresSomSkrevet_data();
    void radenLagresSomSkrevet();
    void nyRadLagresSomSkrevet_data();
    void nyRadLagresSomSkrevet();
    void hengendeOppslagVisesTomt_data();
    void hengendeOppslagVisesTomt();
    void forLangTekstStoppesIFeltet_data();
    void forLangTekstStoppesIFeltet();
    void klikkOgSkrivLandeHelt_data();
    void klikkOgSkrivLandeHelt();
    void feltetsSjekkForLagring_data();
    void feltetsSjekkForLagring();
    void avvistVerdiHolderSiden_data();
    void avvistVerdiHolderSiden();
};
