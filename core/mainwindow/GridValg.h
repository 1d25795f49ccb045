#pragma once

// The main window's actions on the grid that had the focus last (AktivtGrid, AktivtGridView):
// the menu popGridValg behind the button btnGridValg ("Valg for aktiv tabell"), and the focus
// tracking that picks the grid, keeps the menu's ticks in step with it and enables the button
// exactly while a grid has the focus (an in-place editor of a grid counts as the grid).
//
// The main window creates one GridValg for its button when it is built and stops it when it
// closes; it connects VisTips to its tips panel (and shows the hint only once it is ready).

#include "platform/ui/VedForsteBruk.h"

#include <QObject>
#include <QPointer>

class GridView;
class QAction;
class QFileDialog;
class QMenu;
class QToolButton;
class QWidget;

class GridValg : public QObject {
    Q_OBJECT
public:
    // Builds the menu on `btnGridValg` and follows the focus from now on.
    explicit GridValg(QToolButton* btnGridValg, QObject* parent = nullptr);
    ~GridValg() override;

    // The focus moved to `ny` (QApplication::focusChanged is connected here until Stopp).
    void FokusEndret(QWidget* gammel, QWidget* ny);
    // Ends the focus tracking; the active grid becomes empty.
    void Stopp();

    QMenu* popGridValg = nullptr;
    QAction* actGridRediger = nullptr;       // "Redigere" (F2): multi-select off/on
    QAction* actGridKopierAlt = nullptr;     // "Kopiere alt"
    QAction* actGridSkrivUt = nullptr;       // "Skriv ut": no action
    QAction* actGridEksportExcel = nullptr;  // "Eksport til Excel"
    QAction* actGridEksportWord = nullptr;   // "Eksport til Word": hidden, no action
    QAction* actGridEksportHtml = nullptr;   // "Eksport til HTML"
    QAction* actGridEksportTekst = nullptr;  // "Eksport til tekst"
    QAction* actGridGrupper = nullptr;       // "Gruppere": the group-by box
    QAction* actGridEndreKolonner = nullptr; // "Endre innhold": the column chooser
    QAction* actGridFilter = nullptr;        // "Filter": column filtering
    // The save dialog of the exports (opened through the dialog gate, so tests answer it),
    // made when first used.
    VedForsteBruk<QFileDialog> dlgLagre{[this] { return lagLagreDialog(); }};

signals:
    // The hint for the newly focused control: the grid's Tag when the focus is in a grid,
    // else the control's own "Tag". Not sent when the tips panel (DBRT_Tips) takes the focus.
    void VisTips(int tipsId);

private:
    struct Eksport;

    QAction* lagValg(const char* navn, const QString& tekst, const QString& hint);
    QFileDialog* lagLagreDialog();
    void byggMeny();
    void OppdaterHaker();
    void SettAktivt(GridView* grid);
    void GlemGrid();
    void Rediger();
    void KopierAlt();
    void Grupper();
    void EndreKolonner();
    void Filter();
    void EksporterTil(const Eksport& eksport);

    QPointer<QToolButton> m_knapp;
};

// The grid a widget belongs to (the widget itself or a parent); null when none.
GridView* GridRundt(QWidget* widget);

// Where the export dialogs start: the user's documents folder (the home folder when there is
// none).
QString Dokumentmappe();
// The file name an export proposes: the grid's name with the export's extension ("Tabell"
// for a grid without a name).
QString ForeslattFilnavn(const QString& gridnavn, const QString& endelse);

// Makes the data module's grid styles (dbgStiler) the named styles of every grid.
void KobleGridStiler();
