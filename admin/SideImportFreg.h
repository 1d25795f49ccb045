#pragma once

// The system dialog's page "Import folkereg": staged population-register children narrowed by
// school district and birth year, picked in a grid and made pupils of a class of the current
// school year. Its texts are Bokmål only. The dialog calls InitFregImport each time the page
// is shown.

#include "platform/data/Dataset.h"

#include <QWidget>

class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TSideImportFreg : public QWidget {
    Q_OBJECT
public:
    explicit TSideImportFreg(QWidget* parent = nullptr);

    // Fills the three choices and the list for the current school and school year.
    void InitFregImport();
    // Narrows the list to the chosen district and birth year.
    void cbImportFregFodtArClick();
    void cbTilKlasseClick();
    void dbgFregImportViewSelectionChanged();
    void chkVisAlleClick();
    void btnVelgAlleClick();
    void btnVisKolonnerClick();
    // Makes the selected children pupils of the chosen class.
    void btnFregImporterClick();

    Dataset sqlFreg{QStringLiteral("sqlFreg")};

    QComboBox* cbImportFregKrets = nullptr;
    QComboBox* cbImportFregFodtAr = nullptr;
    QComboBox* cbTilKlasse = nullptr;
    GridView* dbgFregImportView = nullptr;
    QPushButton* btnFregImporter = nullptr;
    QPushButton* btnVelgAlle = nullptr;
    QPushButton* btnVisKolonner = nullptr;
    QCheckBox* chkVisAlle = nullptr;
    QWidget* pnlImportFregBunn = nullptr;
    QLabel* pnlFregMelding = nullptr;

private:
    void byggSkjema();
    QWidget* byggDetaljer();
    void byggKolonner();
    void fyllKlasser();
    void oppdaterKnapp();
};
