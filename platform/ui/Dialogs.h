#pragma once

// Every modal box and dialog of the program opens through this layer, so that tests can answer
// them: with an answerer installed nothing is shown; the answerer records the question and
// returns the button (the platform's modal results: OK 1, Cancel 2, Abort 3, Retry 4,
// Ignore 5, Yes 6, No 7).

#include <QString>

#include <functional>

class QDialog;

namespace Dialogs {

struct Question {
    QString kind;    // "melding", "meldingsboks", "dialog", ...
    QString caption; // window caption
    QString text;    // the message, or the dialog's objectName for "dialog"
    int buttons = 0; // button set or style value, as the caller gave it
};

using Answerer = std::function<int(const Question&)>;

// Installs (or, with an empty function, removes) the answerer.
void setAnswerer(Answerer answerer);
bool hasAnswerer();
// Asks the answerer; only to be called when hasAnswerer().
int answer(const Question& question);

// Shows `dialog` modally, or asks the answerer (kind "dialog", text = objectName) and returns
// its value without showing the dialog.
int execModal(QDialog& dialog);

} // namespace Dialogs
