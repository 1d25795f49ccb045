#pragma once

// The stop program "Stopp": a client started while the stop file lies in the data folder ends
// at once and starts this program, which tells the user why, with the stop file's date, time,
// user and message in the same countdown window the main window shows, and ends when the
// countdown has run out.

#include <memory>

class QApplication;
class QString;
class TFRM_Stoppfil;

// The countdown window showing the stop file of `dataMappe` (empty text when it can't be read).
std::unique_ptr<TFRM_Stoppfil> VisStoppmelding(const QString& dataMappe);

// The program: finds the data folder as the main program does (settings file beside it) and
// shows the window until its countdown ends.
int KjorStoppProgram(QApplication& app);
