#include "platform/ui/Dialogs.h"

#include "platform/ui/Fildialog.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

namespace Dialogs {

namespace {

Answerer& installed() {
    static Answerer current;
    return current;
}

bool gEnding = false;

bool isOrdinaryWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop;
}

bool staysOnTop(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A modal box blocks every other window of ours: a window that stays on top must not hide it,
// whichever window the box was opened over.
bool anyWindowStaysOnTop(const QWidget& besides) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &besides && isOrdinaryWindow(w) && staysOnTop(w))
            return true;
    return false;
}

} // namespace

QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* only = nullptr;
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isOrdinaryWindow(w))
            continue;
        if (staysOnTop(w))
            return w;
        only = w;
        ++visible;
    }
    return visible == 1 ? only : nullptr;
}

void showInFront(QWidget& box, QWidget* parent) {
    // Changing the flags of a shown window would hide it.
    if (!box.isVisible() && ((parent && staysOnTop(parent->window())) || anyWindowStaysOnTop(box)))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Queued before the box's own event loop starts, so it runs once the box is shown.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
}

void setEnding(bool ending) {
    gEnding = ending;
}

bool ending() {
    return gEnding;
}

void stopIfEnding(const QString& unshown) {
    if (gEnding)
        throw ProgramEnds{unshown};
}

void serveEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    stopIfEnding();
}

void setAnswerer(Answerer answerer) {
    installed() = std::move(answerer);
}

static std::function<void(const Question&)>& watcher() {
    static std::function<void(const Question&)> w;
    return w;
}

void setWatcher(std::function<void(const Question&)> w) {
    watcher() = std::move(w);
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
    stopIfEnding(question.text);
    if (watcher())
        watcher()(question);
    int result = 0;
    if (!hasAnswerer()) {
        result = show();
    } else {
        Question asked = question;
        if (!asked.parent)
            asked.parent = ownerWindow();
        result = answer(asked);
    }
    // The end may have come while the question waited (and closed it): the step goes no
    // further with an answer nobody gave.
    stopIfEnding();
    return result;
}

int execModal(QDialog& dialog) {
    if (auto* fildialog = qobject_cast<QFileDialog*>(&dialog))
        tilpassFildialog(*fildialog);
    Question question;
    question.kind = QStringLiteral("dialog");
    question.caption = dialog.windowTitle();
    question.text = dialog.objectName();
    question.dialog = &dialog;
    question.parent = dialog.parentWidget() ? dialog.parentWidget()->window() : ownerWindow();
    const int result = ask(question, [&dialog, &question] {
        showInFront(dialog, question.parent);
        return dialog.exec();
    });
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
