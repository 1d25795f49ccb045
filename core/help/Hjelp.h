#pragma once

// The program's own help: F1 from every form, the local help window at a topic, the web pages
// of the help menu and the documentation printout.
//
// A control's help topic (a row of table Hjelp) is its dynamic property "helpContext"; a
// control without one takes the topic of its nearest parent that has one, and the main
// window's topic when none has.

#include <QKeyEvent>
#include <QUrl>

#include <functional>

class QWidget;
class TFRM_Hjelp;

namespace Hjelp {

inline constexpr const char* kHjelpEmne = "helpContext";
// The main window's topic, also the topic of every control without one.
inline constexpr int kHovedEmne = 6;

// The topic F1 opens for `kontroll`.
int HjelpEmneFor(const QWidget* kontroll);

// The F1 step of a form's key handler: for F1 the key is cleared (set to 0) and the help opens
// at the topic of the form's focused control; without a focused control nothing opens.
void HjelpTast(QWidget* skjema, int& tast, Qt::KeyboardModifiers shift);
// The same for a key event; true (and the event accepted) when it was F1.
bool HjelpTast(QWidget* skjema, QKeyEvent* hendelse);

// Opens the local help window at a topic; 0 keeps the topic shown last (the first topic when
// the window is new). The window is created on first use and kept; it shows beside the work.
void VisHjelpEmne(int emne);
// The main window's step one second after it is shown: opens the help when the current
// school has "Vise hjelp ved oppstart" ticked.
void VisHjelpVedOppstart();
// The help window when it has been created, else nullptr.
TFRM_Hjelp* Hjelpevindu();
// Frees the help window. It reads through the data module, so it also goes by itself when the
// data module is destroyed.
void FrigiHjelpevinduer();

// Prints every listed help topic as the documentation report.
void SkrivUtDokumentasjon();

// Opens a web address in the user's browser; only http and https are opened (a help text or
// a setting must not make the program open files or start programs). False when refused or
// when the browser could not be started.
bool AapneNettadresse(const QUrl& adresse);
// Replaces the browser (tests); an empty function puts the user's browser back.
void SettNettleser(std::function<bool(const QUrl&)> nettleser);

// A web address from the settings file OrvSkole.ini in the program folder; `standard` when the
// key is missing or holds no absolute address.
QUrl InnstiltAdresse(const QString& seksjon, const QString& nokkel, const QString& standard);

} // namespace Hjelp
