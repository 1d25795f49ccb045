#pragma once

// The import wizard "Importere elevdata": start page, file page, preview page. Leaving the file
// page reads the chosen source into the preview; "Fullfør" writes the previewed rows into the
// current school in one transaction and closes the dialog. Created for one use by the main
// window's menu, shown modally and freed.
//
// The update variant ("FRM_ImportUtvidet") reads the same files over the entries 1 … 43 only and
// updates the pupils already registered (exchange/Oppdateringsimport) instead of adding pupils;
// its extra button creates the population-register staging table.

#include "exchange/Elevimport.h"
#include "exchange/Veiviser.h"
#include "platform/ui/Malform.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TextTableModel;

class TFRM_Import : public TVeiviser {
    Q_OBJECT
public:
    explicit TFRM_Import(QWidget* parent = nullptr, bool utvidet = false);

    // Starts afresh from the user context: field table, class list, first page, written form.
    void FormShow();
    void SettSprak(Malform malform);

    void B_NesteClick() override;
    void StegVist() override;
    // Shows or hides preview column n (the click of box n).
    void VisKolonne(int n, bool vis);
    // "Opprett tabell" of the update variant.
    void btnOpprettTabellClick();

    // The source last read, for tests.
    const Elevimport::Forhandsvisning& Kilde() const { return m_kilde; }

    QPlainTextEdit* memSideVisFil = nullptr;
    QTableView* ImportGrid = nullptr;
    // The box of entry n, nullptr for the entries that go with another's box.
    std::array<QCheckBox*, Elevimport::kAntallFelt + 1> CB{};
    QPushButton* btnOpprettTabell = nullptr; // the update variant only

private:
    void byggSkjema();
    QWidget* byggSideVisFil();
    QWidget* byggBokser();
    // Reads the file named on the file page; false (after saying why) keeps the page.
    bool lesKilde();
    // Lays the source into the grid and sets the boxes from it.
    void visKilde(bool klasseliste);
    void visHoppetOver();
    void settBokser();
    void OverforData();
    Elevimport::Valg valg() const;
    // The entries the variant takes.
    int antallFelt() const;
    Elevimport::Felttabell felttabell() const;

    const bool m_utvidet;
    Malform m_malform = Malform::Bokmal;
    Elevimport::Forhandsvisning m_kilde;
    TextTableModel* m_forhandsvisning = nullptr; // the preview of m_kilde's rows
};

// Registers the dialog with the main window's "Importer .." entry and its update variant with
// "Import - utvidet" (an entry the main window keeps hidden). Called once at start.
void RegistrerImport();
