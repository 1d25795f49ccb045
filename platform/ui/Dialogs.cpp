#include "platform/ui/Dialogs.h"

#include <QDialog>

namespace Dialogs {

namespace {

Answerer& installed() {
    static Answerer current;
    return current;
}

} // namespace

void setAnswerer(Answerer answerer) {
    installed() = std::move(answerer);
}

bool hasAnswerer() {
    return static_cast<bool>(installed());
}

int answer(const Question& question) {
    // A copy, so that an answerer may replace itself while it answers.
    const Answerer current = installed();
    return current ? current(question) : 0;
}

int ask(const Question& question, const std::function<int()>& show) {
    return hasAnswerer() ? answer(question) : show();
}

int execModal(QDialog& dialog) {
    Question question;
    question.kind = QStringLiteral("dialog");
    question.caption = dialog.windowTitle();
    question.text = dialog.objectName();
    const int result = ask(question, [&dialog] { return dialog.exec(); });
    // Callers may read the outcome from the dialog as well as from the return value.
    dialog.setResult(result);
    return result;
}

ScopedAnswerer::ScopedAnswerer(Answerer answerer) : m_previous(std::move(installed())) {
    setAnswerer(std::move(answerer));
}

ScopedAnswerer::~ScopedAnswerer() {
    setAnswerer(std::move(m_previous));
}

} // namespace Dialogs
