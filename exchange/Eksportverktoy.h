#pragma once

// The toolbar the export dialog and the statistics dialog share: copy the current grid to the
// clipboard, write it as a text, spreadsheet or HTML file, and the grid tools (column chooser,
// group-by box, column filter). The dialog tells which grid is current; every action acts on it.

#include "platform/grid/GridView.h"
#include "platform/ui/Malform.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QFileDialog;
class QToolBar;
class QToolButton;
class QWidget;

class Eksportverktoy : public QObject {
    Q_OBJECT
public:
    // Builds the buttons into `bar`; `medOrvSkole` adds "Lagre til Orv Skole" and the hidden
    // XML button of the export dialog. `navn` gives the proposed file name (without extension)
    // of a grid.
    Eksportverktoy(QToolBar* bar, bool medOrvSkole, std::function<QString(const GridView&)> navn);

    // The buttons' captions in the dialog's written form.
    void SettSprak(Malform malform);
    // Hides a button of the bar. A widget in a tool bar is shown by its action, so hiding the
    // button itself would leave an empty square.
    void Skjul(QToolButton* knapp);

    void SettGrid(GridView* grid) { m_grid = grid; }
    GridView* Grid() const { return m_grid; }

    // The save dialog with the extension and the proposed name; the chosen file with the
    // extension, or empty when cancelled.
    QString VelgFil(const QString& filter, const QString& endelse);

    void KopierTilClipboard();
    void KopierTilTekstfil();
    void KopierTilExcel();
    void KopierTilHtml();
    // Column filtering on (pressed) or off on the current grid.
    void Filtrer(bool paa);

    QToolButton* tbtnKopiTilClipboard = nullptr;
    QToolButton* tbtnKopiTilOrvSkole = nullptr; // only with medOrvSkole
    QToolButton* tbtnKopiTilTekstfil = nullptr;
    QToolButton* tbtnKopiTilExcel = nullptr;
    QToolButton* tbtnKopiTilWord = nullptr; // hidden, no action
    QToolButton* tbtnKopiTilHtml = nullptr;
    QToolButton* tbtnXML = nullptr; // only with medOrvSkole; hidden, no action
    QToolButton* tbtnTilpasse = nullptr;
    QToolButton* tbtnGruppering = nullptr;
    QToolButton* btnSkrivUt = nullptr;  // "Skriv ut": no action, as on the main window
    QToolButton* tbtnFiltrer = nullptr; // a check button
    QFileDialog* dlgLagre = nullptr;    // made by the first VelgFil

private:
    QToolButton* knapp(QToolBar* bar, const char* navn, const QString& hint);
    void skriv(const QString& filter, const QString& endelse,
               bool (*skriver)(const GridView&, const QString&, QString*));

    QToolBar* m_bar;
    bool m_medOrvSkole;
    QPointer<GridView> m_grid;
    std::function<QString(const GridView&)> m_navn;
};
