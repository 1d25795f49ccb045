#pragma once

// The wizard that loads a population-register file into the staging table ImportFreg
// ("Importere elevdata"): a start page, a page where the file is named, and a page that loads it
// with a progress bar and closes when done. Made by the main window's menu for one use, shown
// modally and freed.

#include "exchange/Veiviser.h"
#include "platform/ui/Malform.h"

class QPlainTextEdit;
class QProgressBar;

class TFRM_ImportFolkeregister : public TVeiviser {
    Q_OBJECT
public:
    enum Side { kSideStart = 0, kSideFinnFil, kSideVisFil };

    explicit TFRM_ImportFolkeregister(QWidget* parent = nullptr);

    void B_NesteClick() override;
    void StegVist() override;
    // Loads the file named in F_ImportFil; tells the user how it went and closes on success.
    void StartImport();
    void SettSprak(Malform malform);

    QProgressBar* progress_Import = nullptr;
    QPlainTextEdit* memSideVisFil = nullptr;

protected:
    void showEvent(QShowEvent* hendelse) override;

private:
    QWidget* byggVisFil();
    bool filErGodtatt();
};

// Makes the menu's dialog class open this wizard.
void RegistrerImportFolkeregister();
