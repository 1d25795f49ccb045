#pragma once

// Every modal box and dialog of the program opens through this layer, so that tests can answer
// them: with an answerer installed nothing is shown; the answerer records the question and
// returns the button (the platform's modal results: OK 1, Cancel 2, Abort 3, Retry 4,
// Ignore 5, Yes 6, No 7).
//
// The gate is also where the program's end meets the step that waits: once the end is asked
// for, nothing more is shown, and a step whose box, dialog or progress window the end has
// closed goes no further (`ProgramEnds`). What the step held is let go only after every wait
// has returned, by the program's main block.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Dialogs {

struct Question {
    QString kind;              // "melding", "meldingsboks", "dialog", ...
    QString caption;           // window caption
    QString text;              // the message, or the dialog's objectName for "dialog"
    int buttons = 0;           // button set or style value, as the caller gave it
    QString defaultButton;     // id of the default button, where the caller names one
    int timeout = 0;           // seconds until the default button answers itself; 0 = never
    QWidget* parent = nullptr; // the window it is shown over; the gate fills in ownerWindow()
    QDialog* dialog = nullptr; // for "dialog": the dialog itself, built but not shown
};

using Answerer = std::function<int(const Question&)>;

// The form that is up, which a box shown now belongs to: the active modal window, else the
// active window, else a visible window that stays on top (it would hide the box), else the one
// visible window. Null when none of these is there.
QWidget* ownerWindow();
// Makes the modal `box` come to the front over `parent` when it is shown: it stays on top when
// its parent does or any other window of ours does (that window would hide it otherwise), and
// it is raised and activated once shown.
void showInFront(QWidget& box, QWidget* parent);

// Thrown by the gate while the program ends: a question asked then is not shown, and a step
// resuming after a wait the end has ended stops there, touching neither a form nor the
// database. The guard lets it pass quietly. Deliberately no std::exception, so that no handler
// that reports failures takes it for one.
struct ProgramEnds {
    QString unshown; // the text of the question that was not shown, if any
};

// Set once the program's end is asked for (and cleared by a test that starts a new run).
void setEnding(bool ending);
bool ending();
// Throws ProgramEnds when the program is ending; `unshown` names what is then not shown.
void stopIfEnding(const QString& unshown = {});
// Serves what came while long work ran (repaints, timers, the program's end), never the user's
// input; a work the program's end reached meanwhile goes no further (ProgramEnds).
void serveEvents();

// Installs (or, with an empty function, removes) the answerer.
void setAnswerer(Answerer answerer);
bool hasAnswerer();
// Told of every question the gate passes, shown or answered (the tests check each message's
// words); an empty function removes it.
void setWatcher(std::function<void(const Question&)> watcher);
// Asks the answerer; only to be called when hasAnswerer() (returns 0 otherwise).
int answer(const Question& question);

// The one gate every modal question passes: asks the answerer when one is installed (with
// `parent` filled in when the caller left it empty), else runs `show`, which opens the real box
// or dialog modally and returns its result.
int ask(const Question& question, const std::function<int()>& show);

// Shows `dialog` modally, or asks the answerer (kind "dialog", text = objectName) and returns
// its value without showing the dialog; either way the value is also the dialog's result().
int execModal(QDialog& dialog);

// Installs an answerer for the lifetime of the object and restores the previous one after.
class ScopedAnswerer {
public:
    explicit ScopedAnswerer(Answerer answerer);
    ~ScopedAnswerer();
    ScopedAnswerer(const ScopedAnswerer&) = delete;
    ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

private:
    Answerer m_previous;
};

} // namespace Dialogs
