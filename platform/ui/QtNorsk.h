#pragma once

// Qt's own texts (the file dialog, the standard buttons, the context menus of text fields) in
// Norwegian.

class QCoreApplication;
class QMessageBox;

// Installs Qt's Norwegian translation from Qt's translations folder on `app`: Bokmål, or
// Nynorsk where the distribution ships no Bokmål file (the standard button texts the program
// uses, "Ja", "Nei", "Avbryt", are the same in both). Returns false, and leaves Qt's English,
// when neither is installed.
bool LastQtNorsk(QCoreApplication& app);

// Gives every standard button of `boks` its Norwegian text ("Ja", "Nei", "Avbryt", "OK",
// "Prøv på nytt", "Ignorer", ...), whether a translation is installed or not. Every message
// box the programs build goes through it.
void NorskeKnapper(QMessageBox& boks);
