#pragma once

// The wizard that loads a population-register file into the staging table ImportFreg
// ("Importere elevdata"): a start page, a page where the file is named, and a page that loads it
// with a progress bar and closes when done. Made by the main window's menu for one use, shown
// modally and freed.

#include "platform/ui/Malform.h"

#include <QDialog>

class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class TFRM_ImportFolkeregister : public QDialog {
    Q_OBJECT
public:
    enum Side { kSideStart = 0, kSideFinnFil, kSideVisFil };

    explicit TFRM_ImportFolkeregister(QWidget* parent = nullptr);

    void B_NesteClick();
    void B_ForrigeClick();
    void B_AvbrytClick();
    void K_FinnFilClick();
    // Loads the file named in F_ImportFil; tells the user how it went and closes on success.
    void StartImport();
    void SettSprak(Malform malform);

    QStackedWidget* Notebook1 = nullptr;
    QLineEdit* F_ImportFil = nullptr;
    QPushButton* K_FinnFil = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QProgressBar* progress_Import = nullptr;
    QPushButton* B_Neste = nullptr;
    QPushButton* B_Forrige = nullptr;
    QPushButton* B_Avbryt = nullptr;
    QPlainTextEdit* memSideStart = nullptr;
    QPlainTextEdit* memSideFinnFil = nullptr;
    QPlainTextEdit* memSideVisFil = nullptr;

protected:
    void showEvent(QShowEvent* hendelse) override;
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    void byggSkjema();
    QWidget* byggStart();
    QWidget* byggFinnFil();
    QWidget* byggVisFil();
    void visSide(int side);
    bool filErGodtatt();
};

// Makes the menu's dialog class open this wizard.
void RegistrerImportFolkeregister();
