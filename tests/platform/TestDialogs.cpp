#include "TestDialogs.h"

#include "platform/ui/BackgroundWork.h"
#include "platform/ui/Dialogs.h"

#include "TestMain.h"
#include "Ventetak.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

SKOLE_TEST(TestDialogs);

using Dialogs::Question;

void TestDialogs::scopedAnswererRestoresPrevious() {
    QVERIFY(!Dialogs::hasAnswerer());
    {
        Dialogs::ScopedAnswerer outer([](const Question&) { return 1; });
        {
            Dialogs::ScopedAnswerer inner([](const Question&) { return 2; });
            QCOMPARE(Dialogs::answer({}), 2);
        }
        QVERIFY(Dialogs::hasAnswerer());
        QCOMPARE(Dialogs::answer({}), 1);
    }
    QVERIFY(!Dialogs::hasAnswerer());
    QCOMPARE(Dialogs::answer({}), 0);
}

void TestDialogs::execModal_data() {
    QTest::addColumn<bool>("answerer");
    QTest::newRow("answerer: nothing shown") << true;
    QTest::newRow("no answerer: shown modally") << false;
}

void TestDialogs::execModal() {
    QFETCH(bool, answerer);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgProve"));
    dialog.setWindowTitle(QStringLiteral("Prøve"));

    QList<Question> asked;
    std::optional<Dialogs::ScopedAnswerer> scoped;
    if (answerer)
        scoped.emplace([&asked](const Question& q) {
            asked << q;
            return 6;
        });
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        dialog.done(6);
    });

    QCOMPARE(Dialogs::execModal(dialog), 6);
    QCOMPARE(dialog.result(), 6);
    QCOMPARE(shown, !answerer);
    QCOMPARE(asked.size(), answerer ? 1 : 0);
    if (answerer) {
        QCOMPARE(asked[0].kind, QStringLiteral("dialog"));
        QCOMPARE(asked[0].text, QStringLiteral("dlgProve"));
        QCOMPARE(asked[0].caption, QStringLiteral("Prøve"));
    }
}

// A question asked while a window is up belongs to it: the window that stays on top wins over
// an ordinary one, and a parent the caller names is kept.
void TestDialogs::questionBelongsToTheWindowThatIsUp() {
    QWidget vanlig;
    QWidget overst(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    QWidget* eier = nullptr;
    Dialogs::ScopedAnswerer svar([&eier](const Question& q) {
        eier = q.parent;
        return 1;
    });
    const auto spor = [](QWidget* parent) {
        Question q;
        q.parent = parent;
        Dialogs::ask(q, [] { return 0; });
    };
    vanlig.show();
    overst.show();
    // No events have run, so no window is active yet and the fallback rules decide.
    QVERIFY(!QApplication::activeWindow());
    spor(nullptr);
    QCOMPARE(eier, &overst);
    overst.hide();
    spor(nullptr);
    QCOMPARE(eier, &vanlig);
    spor(&overst);
    QCOMPARE(eier, &overst);
}

void TestDialogs::boxInFrontOfWindowOnTop_data() {
    QTest::addColumn<bool>("overParent");
    QTest::addColumn<bool>("otherOnTop");
    QTest::addColumn<bool>("staysOnTop");
    QTest::newRow("over a window on top") << true << false << true;
    QTest::newRow("over an ordinary window, another on top") << false << true << true;
    QTest::newRow("over an ordinary window, none on top") << false << false << false;
}

// A modal box shown while a window of ours stays on top stays on top too, whichever window it
// belongs to: else that window would cover the box that blocks it. Without such a window it is
// an ordinary window.
void TestDialogs::boxInFrontOfWindowOnTop() {
    QFETCH(bool, overParent);
    QFETCH(bool, otherOnTop);
    QFETCH(bool, staysOnTop);
    QWidget vanlig;
    QWidget overst(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    vanlig.show();
    if (overParent || otherOnTop)
        overst.show();
    QDialog boks(overParent ? &overst : &vanlig);
    bool iFront = false;
    QTimer::singleShot(0, &boks, [&] {
        iFront = boks.isVisible() && QApplication::activeModalWidget() == &boks &&
                 boks.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == staysOnTop;
        boks.done(1);
    });
    QCOMPARE(Dialogs::execModal(boks), 1);
    QVERIFY(iFront);
}

namespace {

// How a step waits: a box through the gate, a dialog, long work on its own thread.
enum class Wait { Box, Dialog, Work };

// Waits as `wait` says; the program's end comes while it waits (as the end does it: the flag
// set, the window ended), or has come before when `endedBefore`. True when the step went on.
bool waitAndGoOn(Wait wait, bool endedBefore, bool* shown) {
    const auto end = [] {
        Dialogs::setEnding(true);
        if (QWidget* modal = QApplication::activeModalWidget())
            static_cast<QDialog*>(modal)->done(QDialog::Rejected);
    };
    if (endedBefore)
        Dialogs::setEnding(true);
    QDialog dialog;
    switch (wait) {
    case Wait::Box:
        Dialogs::ask({}, [&] {
            *shown = true;
            QTimer::singleShot(0, &dialog, end);
            return dialog.exec();
        });
        break;
    case Wait::Dialog:
        QTimer::singleShot(0, &dialog, [&] {
            *shown = dialog.isVisible();
            end();
        });
        Dialogs::execModal(dialog);
        break;
    case Wait::Work:
        QTimer::singleShot(300, &dialog, [&] {
            *shown = QApplication::activeModalWidget() != nullptr;
            end();
        });
        // Runs until it is asked to stop (within the ceiling of a wait, or the test fails).
        runInBackground(nullptr, QStringLiteral("Arbeid"), QStringLiteral("Arbeider .."),
                        [](WorkProgress& p) {
                            const QDeadlineTimer tak(Ventetak::kMs);
                            while (!p.cancelled() && !tak.hasExpired())
                                QThread::msleep(10);
                            return p.cancelled();
                        });
        break;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Wait)

void TestDialogs::theEndStopsTheStepThatWaits_data() {
    QTest::addColumn<Wait>("wait");
    QTest::addColumn<bool>("endedBefore");
    for (const auto& [name, wait] : {std::pair{"box", Wait::Box}, std::pair{"dialog", Wait::Dialog},
                                     std::pair{"work", Wait::Work}}) {
        QTest::addRow("%s: the end comes while it waits", name) << wait << false;
        QTest::addRow("%s: asked while the program ends", name) << wait << true;
    }
}

// The program's end ends every wait, and the step that waited goes no further: the gate
// throws ProgramEnds where the wait returns (long work first asked to stop and waited for).
// A wait begun while the program ends is not shown at all.
void TestDialogs::theEndStopsTheStepThatWaits() {
    QFETCH(Wait, wait);
    QFETCH(bool, endedBefore);
    const auto reset = qScopeGuard([] { Dialogs::setEnding(false); });
    bool shown = false;
    bool wentOn = false;
    bool stopped = false;
    try {
        wentOn = waitAndGoOn(wait, endedBefore, &shown);
    } catch (const Dialogs::ProgramEnds&) {
        stopped = true;
    }
    QVERIFY(stopped);
    QVERIFY(!wentOn);
    QCOMPARE(shown, !endedBefore);
    QVERIFY(!QApplication::activeModalWidget());
}

// Long work shows its progress dialog at once, also when it ends before the dialog's first
// update: the user sees what ran, whether it took a moment or a minute.
void TestDialogs::shortWorkShowsItsProgress() {
    struct Visninger : QObject {
        int antall = 0;
        bool eventFilter(QObject* objekt, QEvent* hendelse) override {
            if (hendelse->type() == QEvent::Show && objekt->objectName() == u"dlgFramdrift")
                ++antall;
            return false;
        }
    } visninger;
    qApp->installEventFilter(&visninger);
    const bool resultat =
        runInBackground(nullptr, QStringLiteral("Arbeid"), QStringLiteral("Arbeider .."),
                        [](WorkProgress&) { return true; });
    qApp->removeEventFilter(&visninger);
    QVERIFY(resultat);
    QCOMPARE(visninger.antall, 1);
}
