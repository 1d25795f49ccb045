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
#include "platform/ui/Malform.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TFRM_Import : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Import(QWidget* parent = nullptr, bool utvidet = false);

    // Starts afresh from the user context: field table, class list, first page, written form.
    void FormShow();
    void SettSprak(Malform malform);

    void B_NesteClick();
    void B_ForrigeClick();
    void B_AvbrytClick();
    void K_FinnFilClick();
    void Notebook1PageChanged();
    // Shows or hides preview column n (the click of box n).
    void VisKolonne(int n, bool vis);
    // "Opprett tabell" of the update variant.
    void Button1Click();

    // The source last read, for tests.
    const Elevimport::Forhandsvisning& Kilde() const { return m_kilde; }

    QTabWidget* Notebook1 = nullptr;
    QLabel* lblSideStartTittel = nullptr;
    QPlainTextEdit* memSideStart = nullptr;
    QPlainTextEdit* memSideFinnFil = nullptr;
    QLineEdit* F_ImportFil = nullptr;
    QPushButton* K_FinnFil = nullptr;
    QPlainTextEdit* memSideVisFil = nullptr;
    QTableWidget* ImportGrid = nullptr;
    // The box of entry n, nullptr for the entries that go with another's box.
    std::array<QCheckBox*, Elevimport::kAntallFelt + 1> CB{};
    QPushButton* B_Avbryt = nullptr;
    QPushButton* B_Forrige = nullptr;
    QPushButton* B_Neste = nullptr;
    QPushButton* Button1 = nullptr; // the update variant only

protected:
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    void byggSkjema();
    QWidget* byggSideStart();
    QWidget* byggSideFinnFil();
    QWidget* byggSideVisFil();
    QWidget* byggBokser();
    void settSide(int side);
    // Reads the file named on the file page; false (after saying why) keeps the page.
    bool lesKilde();
    // Lays the source into the grid and sets the boxes from it.
    void visKilde(bool klasseliste);
    void settBokser();
    void OverforData();
    Elevimport::Valg valg() const;
    // The entries the variant takes.
    int antallFelt() const;
    Elevimport::Felttabell felttabell() const;

    const bool m_utvidet;
    Malform m_malform = Malform::Bokmal;
    Elevimport::Forhandsvisning m_kilde;
};

// Registers the dialog with the main window's "Importer .." entry and its update variant with
// "Import - utvidet" (an entry the main window keeps hidden). Called once at start.
void RegistrerImport();
