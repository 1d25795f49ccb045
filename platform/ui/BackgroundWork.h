#pragma once

// Long work (a backup, a restore) on a thread of its own while the window stays live: a
// progress dialog shows how far the work has come, and its cancel button asks the work to stop.
// The work must not touch widgets or connections of the window's thread; it opens its own.

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

class WorkProgress {
public:
    // The share done so far, as `done` of `total` (any unit).
    void set(qint64 done, qint64 total) {
        m_done = done;
        m_total = total;
    }
    // Asked by the work between its steps; set by the dialog's cancel button.
    bool cancelled() const { return m_cancelled; }
    void cancel() { m_cancelled = true; }
    // Per mille done, for the dialog.
    int perMille() const;

private:
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_cancelled{false};
};

// Runs `work` and returns its result when it has ended; meanwhile the dialog (`title`,
// `text`, a bar and "Avbryt") is shown modal to `parent`'s window and events are served. When
// the program's end comes meanwhile, the work is asked to stop and, once it has, the gate's
// Dialogs::ProgramEnds is thrown instead of a result.
bool runInBackground(QWidget* parent, const QString& title, const QString& text,
                     const std::function<bool(WorkProgress&)>& work);
