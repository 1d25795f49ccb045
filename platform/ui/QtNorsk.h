#pragma once

// Qt's own texts (the file and print dialogs, the standard buttons, the context menus of text
// fields) in the user's written form.

#include "platform/ui/Malform.h"

class QCoreApplication;
class QMessageBox;

// Installs Qt's texts in Bokmål, the written form before anyone has logged on (the installer
// stays in it). The Bokmål translation is built into the program; returns false only when it
// could not be installed.
bool LastQtNorsk(QCoreApplication& app);

// Replaces the installed Qt translation with the one for `malform`: Bokmål from the program's
// own translation, Nynorsk from Qt's (with the few texts it lacks from the program). Where Qt's
// Nynorsk is not installed, Bokmål stays. Does nothing when `malform` is already installed.
// Returns the written form Qt's texts are now in.
Malform VelgQtMalform(Malform malform);

// Gives every standard button of `boks` its Norwegian text ("Ja", "Nei", "Avbryt", "OK",
// "Prøv på nytt", "Ignorer", ...), whether a translation is installed or not. Every message
// box the programs build goes through it.
void NorskeKnapper(QMessageBox& boks);
