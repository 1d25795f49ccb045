#pragma once

// What the import wizards share: their page texts' widgets, the file page's text and file
// choice, and the message for an empty file name.

#include "platform/ui/Malform.h"

#include <QString>

class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace Veiviser {

// A read-only, frameless page text named `navn`.
QPlainTextEdit* Memo(const char* navn);
// A page's bold title named `navn`.
QLabel* Tittel(const char* navn);
// The page "Start": its title lblSideStartTittel over its text memSideStart.
struct Startside {
    QWidget* side;
    QLabel* tittel;
    QPlainTextEdit* memo;
};
Startside LagStartside();

// The page "FinnFil": title, text memSideFinnFil, and the row "Fil:" F_ImportFil K_FinnFil.
struct Filside {
    QWidget* side;
    QPlainTextEdit* memo;
    QLineEdit* fil;
    QPushButton* finn;
};
Filside LagFilside();

// The buttons B_Avbryt, B_Forrige and B_Neste, children of `eier`.
struct Knapper {
    QPushButton* avbryt;
    QPushButton* forrige;
    QPushButton* neste;
};
Knapper LagKnapper(QWidget* eier);
// A rule and, below it, the buttons' row at the right.
QLayout* Knapperad(const Knapper& k);

// The file page's instructions.
QString FinnFilTekst(Malform m);
// "Du må gi inn navn på filen som skal importeres!" in the written form.
QString TomtFilnavnTekst(Malform m);
// The open dialog "OpenDialog1" (every file, from the current folder, an existing file); the
// chosen file goes into `felt`.
void VelgFil(QWidget* eier, QLineEdit* felt);

} // namespace Veiviser
