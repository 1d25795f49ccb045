#include "platform/ui/BackgroundWork.h"

#include "platform/ui/Dialogs.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

int WorkProgress::perMille() const {
    const qint64 total = m_total;
    const qint64 done = m_done;
    return total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
}

bool runInBackground(QWidget* parent, const QString& title, const QString& text,
                     const std::function<bool(WorkProgress&)>& work) {
    Dialogs::stopIfEnding(text);
    WorkProgress progress;
    bool result = false;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = work(progress); }));

    QProgressDialog dialog(text, QStringLiteral("Avbryt"), 0, 1000, parent);
    dialog.setObjectName(QStringLiteral("dlgFramdrift"));
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&progress, &dialog] {
        progress.cancel();
        dialog.setLabelText(QStringLiteral("Avbryter .."));
    });

    // Ended from outside (the program's end closes every dialog): the work is asked to stop.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&progress] { progress.cancel(); });

    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog,
                     [&progress, &dialog] { dialog.setValue(progress.perMille()); });
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    tick.start(100);
    // Shown at once, as its zero minimum duration asks, and not only once a tick finds the work
    // still running: a short work shows it as a long one does.
    dialog.show();
    thread->start();
    loop.exec();
    // The loop ends with the work, or with the program's end (which ends every loop): then the
    // work is asked to stop, and once it has, nothing after it runs.
    progress.cancel();
    thread->wait();
    Dialogs::stopIfEnding();
    return result;
}
