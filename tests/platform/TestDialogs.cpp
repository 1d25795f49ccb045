#include "TestDialogs.h"

#include "platform/ui/Dialogs.h"

#include "TestMain.h"
#include <QApplication>
#include <QDialog>
#include <QTest>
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
