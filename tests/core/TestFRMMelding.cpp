/*
 * Checks the program's two ways of asking the user something: the TFRM_Melding dialog with its
 * countdown, and the QMessageBox set up from numeric style values. Data tables list button set,
 * default and result, and the test functions either drive a dialog object directly or make the
 * blocking call while a helper watches from inside its event loop. Questions can also be diverted
 * to a callback, so that no window needs an answer. The tick length is a static setting shared by
 * all TFRM_Melding dialogs, so cleanup puts it back after each test.
 */
#include "TestFRMMelding.h"

#include "core/shared/FRMMelding.h"
#include "platform/ui/Dialogs.h"

#include "TestMain.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

SKOLE_TEST(TestFRMMelding);

// Both enums are column types in messageBox_data, and QTest carries its data through the meta-type
// system, which has to know them.
Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// The order gives the button index used in the tables: entry 0 of a button list describes btnFirst
// and entry 2 describes btnThird.
const char* const kKnappNavn[] = {"btnFirst", "btnSecond", "btnThird"};

// Gives null when no child has that name, which buttonSets checks before using the button. The
// index must be 0 to 2.
QPushButton* knapp(const QDialog& dialog, int i) {
    return dialog.findChild<QPushButton*>(QString::fromUtf8(kKnappNavn[i]));
}

QTimer* timer(const QDialog& dialog) {
    return dialog.findChild<QTimer*>(QStringLiteral("timAutoResp"));
}

// Runs `svar` on the modal dialog that the code under test opens, from inside its event loop;
// a dialog that never answers is closed after five seconds so that the test fails instead of
// hanging.
class ModalSvar {
public:
    // Must be constructed before the blocking call, since nothing after that call runs until the
    // dialog has closed. The timers are members, so both stop when the object goes out of scope.
    explicit ModalSvar(std::function<void(QWidget*)> svar) : m_svar(std::move(svar)) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopping before the callback makes it run at most once, even if the callback
                // itself processes events.
                m_poll.stop();
                m_svar(modal);
            }
        });
        m_poll.start(10);
        // Keeps firing every five seconds while the object lives, independent of the polling
        // timer. The qualified call goes straight to QDialog's own done, past any override, and -1
        // matches none of the results the tests expect.
        QObject::connect(&m_vakt, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->QDialog::done(-1);
        });
        m_vakt.start(5000);
    }

private:
    std::function<void(QWidget*)> m_svar;
    QTimer m_poll;
    QTimer m_vakt;
};

} // namespace

void TestFRMMelding::cleanup() {
    // QTest calls this after each data row too. Without it the 5 ms or 1 ms tick set by some tests
    // would leak into countdown, which expects an interval of 1000.
    TFRM_Melding::SettTikkLengde(1000);
}

void TestFRMMelding::buttonSets_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("standardId");
    QTest::addColumn<QStringList>("knapper"); // "caption=result" per button, "" = hidden
    QTest::addColumn<int>("standard");

    // Sets with fewer than three buttons fill the slots from the right, so a lone Ok sits in the
    // third button and the first is hidden.
    const QStringList ok{"", "", "Ok=1"};
    const QStringList okAvbryt{"", "Ok=1", "Avbryt=2"};
    const QStringList avbrytProvIgnorer{"Avbryt=3", "Prøv på nytt=4", "Ignorer=5"};
    const QStringList jaNeiAvbryt{"Ja=6", "Nei=7", "Avbryt=2"};
    const QStringList jaNei{"", "Ja=6", "Nei=7"};
    const QStringList provAvbryt{"", "Prøv på nytt=4", "Avbryt=2"};

    QTest::newRow("0 Ok") << 0 << "IDCancel" << ok << 2;
    QTest::newRow("1 IDOk") << 1 << "IDOk" << okAvbryt << 1;
    // An id that the set does not treat specially selects the first visible button. Here that is
    // index 1, because index 0 is hidden; in set 2 it is index 0.
    QTest::newRow("1 other id") << 1 << "IDNo" << okAvbryt << 1;
    QTest::newRow("1 IDCancel") << 1 << "IDCancel" << okAvbryt << 2;
    QTest::newRow("2 IDIgnore") << 2 << "IDIgnore" << avbrytProvIgnorer << 2;
    QTest::newRow("2 IDRetry") << 2 << "IDRetry" << avbrytProvIgnorer << 1;
    QTest::newRow("2 other id") << 2 << "" << avbrytProvIgnorer << 0;
    QTest::newRow("3 IDNo") << 3 << "IDNo" << jaNeiAvbryt << 1;
    QTest::newRow("3 IDCancel") << 3 << "IDCancel" << jaNeiAvbryt << 2;
    QTest::newRow("3 other id") << 3 << "IDYes" << jaNeiAvbryt << 0;
    QTest::newRow("4 IDNo") << 4 << "IDNo" << jaNei << 2;
    QTest::newRow("4 other id") << 4 << "IDCancel" << jaNei << 1;
    QTest::newRow("5 IDCancel") << 5 << "IDCancel" << provAvbryt << 2;
    QTest::newRow("5 other id") << 5 << "IDRetry" << provAvbryt << 1;
    // Numbers outside 0 to 5 give the plain Ok set, and the requested id then makes no difference.
    QTest::newRow("unknown set 6") << 6 << "IDNo" << ok << 2;
    QTest::newRow("negative set") << -1 << "IDNo" << ok << 2;
}

void TestFRMMelding::buttonSets() {
    QFETCH(int, type);
    QFETCH(QString, standardId);
    QFETCH(QStringList, knapper);
    QFETCH(int, standard);

    TFRM_Melding dialog;
    dialog.Forbered(0, QStringLiteral("Tittel"), QStringLiteral("Tekst"), type, standardId);
    dialog.show();
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = knapp(dialog, i);
        QVERIFY(b);
        // Asks whether the button would show along with the dialog, so it reflects the button's
        // own hidden state.
        QCOMPARE(b->isVisibleTo(&dialog), !knapper[i].isEmpty());
        QCOMPARE(b->isDefault(), i == standard);
        QCOMPARE(b->width(), 95);
        if (!knapper[i].isEmpty())
            QCOMPARE(b->text(), knapper[i].section('=', 0, 0));
    }

    // Enter answers with the default button, in every set.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // In the row "3 IDNo", for example, the default is index 1, whose entry "Nei=7" gives the
    // expected result 7.
    QCOMPARE(dialog.result(), knapper[standard].section('=', 1).toInt());

    // The dialog is already closed here, but a click still sets its result, so one dialog can be
    // used to check the code of each visible button in turn.
    for (int i = 0; i < 3; ++i) {
        if (knapper[i].isEmpty())
            continue;
        knapp(dialog, i)->click();
        QCOMPARE(dialog.result(), knapper[i].section('=', 1).toInt());
    }
}

void TestFRMMelding::countdown_data() {
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("standardId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("afterFirstTick");
    QTest::addColumn<int>("result");

    // The caption has no number until the first tick, which then shows the time left: 16 becomes
    // "Ja (15)". The cast matters because the streamed type must match the int column.
    QTest::newRow("16 s, Ja") << 16 << 4 << "IDYes"
                              << "Ja"
                              << "Ja (15)" << int(mrYes);
    QTest::newRow("3 s, Prøv på nytt") << 3 << 2 << "IDRetry"
                                       << "Prøv på nytt"
                                       << "Prøv på nytt (2)" << int(mrRetry);
    // With one second the first tick both writes "(0)" and closes the dialog, so the loop in
    // countdown makes no further ticks.
    QTest::newRow("1 s, Avbryt") << 1 << 1 << "IDCancel"
                                 << "Avbryt"
                                 << "Avbryt (0)" << int(mrCancel);
}

void TestFRMMelding::countdown() {
    QFETCH(int, timeout);
    QFETCH(int, type);
    QFETCH(QString, standardId);
    QFETCH(QString, caption);
    QFETCH(QString, afterFirstTick);
    QFETCH(int, result);

    TFRM_Melding dialog;
    dialog.Forbered(timeout, QStringLiteral("Tittel"), QStringLiteral("Tekst"), type, standardId);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QPushButton* standard = dialog.Standardknapp();
    QVERIFY(timer(dialog)->isActive());
    QCOMPARE(timer(dialog)->interval(), 1000);
    QCOMPARE(standard->text(), caption);

    // Ticks are made by hand, so the test does not wait for real seconds. No event loop runs here,
    // so the dialog's own timer adds none.
    dialog.Tikk();
    QCOMPARE(standard->text(), afterFirstTick);
    // Starts at 2 because one tick is already made. With a timeout of 3, the dialog must still be
    // open before ticks 2 and 3, and finish exactly once after the third.
    for (int tikk = 2; tikk <= timeout; ++tikk) {
        QCOMPARE(finished.count(), 0);
        dialog.Tikk();
    }
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].toInt(), result);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!timer(dialog)->isActive());
}

void TestFRMMelding::countdownAnswersModalCall() {
    // Three ticks of 5 ms last about 15 ms, which must stay longer than the 10 ms polling interval
    // for the helper to see the dialog.
    TFRM_Melding::SettTikkLengde(5);
    QString vist;
    // Only records the title and presses nothing, so mrRetry can come only from the countdown
    // choosing the default button.
    ModalSvar svar([&vist](QWidget* modal) { vist = modal->windowTitle(); });
    QCOMPARE(VisMelding(3, QStringLiteral("Tittel"), QStringLiteral("Tekst"), 2,
                        QStringLiteral("IDRetry")),
             int(mrRetry));
    QCOMPARE(vist, QStringLiteral("Tittel"));
}

void TestFRMMelding::withoutCountdown_data() {
    QTest::addColumn<int>("timeout");
    QTest::newRow("0") << 0;
    QTest::newRow("below 0") << -5;
}

void TestFRMMelding::withoutCountdown() {
    QFETCH(int, timeout);
    // With a 1 ms tick, the 30 ms wait below is ample for a countdown started by mistake to change
    // the caption or close the dialog.
    TFRM_Melding::SettTikkLengde(1);
    TFRM_Melding dialog;
    dialog.Forbered(timeout, QStringLiteral("Orv Skole"), QStringLiteral("Linje 1\nLinje 2"), 4,
                    QStringLiteral("IDYes"));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Orv Skole"));
    auto* memMelding = dialog.findChild<QTextEdit*>(QStringLiteral("memMelding"));
    QVERIFY(memMelding);
    QCOMPARE(memMelding->toPlainText(), QStringLiteral("Linje 1\nLinje 2"));

    QTest::qWait(30);
    QVERIFY(!timer(dialog)->isActive());
    QCOMPARE(dialog.Standardknapp()->text(), QStringLiteral("Ja"));
    // Only the buttons answer: Escape leaves the dialog waiting.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void TestFRMMelding::answererRecordsQuestion() {
    QList<Dialogs::Question> spurt;
    // While this object is in scope, the callback receives the questions and its return value
    // becomes the answer. Answering differently by kind shows that each call gets its own reply.
    Dialogs::ScopedAnswerer svarer([&spurt](const Dialogs::Question& q) {
        spurt << q;
        return q.kind == QString::fromUtf8("melding") ? int(mrNo) : int(mrYes);
    });

    QCOMPARE(VisMelding(5, QStringLiteral("Avslutt"), QStringLiteral("Avslutte nå?"), 4,
                        QStringLiteral("IDNo")),
             int(mrNo));
    // The argument order differs from VisMelding: here the text comes before the caption, as the
    // checks on spurt[1] confirm.
    QCOMPARE(
        VisMeldingBoks(QStringLiteral("Slette eleven?"), QStringLiteral("Orv Skole"), 256, 4, 32),
        int(mrYes));

    QCOMPARE(spurt.size(), 2);
    QCOMPARE(spurt[0].kind, QStringLiteral("melding"));
    QCOMPARE(spurt[0].caption, QStringLiteral("Avslutt"));
    QCOMPARE(spurt[0].text, QStringLiteral("Avslutte nå?"));
    QCOMPARE(spurt[0].buttons, 4);
    QCOMPARE(spurt[0].defaultButton, QStringLiteral("IDNo"));
    QCOMPARE(spurt[0].timeout, 5);
    QCOMPARE(spurt[1].kind, QStringLiteral("meldingsboks"));
    QCOMPARE(spurt[1].caption, QStringLiteral("Orv Skole"));
    QCOMPARE(spurt[1].text, QStringLiteral("Slette eleven?"));
    // The three style values arrive added together: 256 + 4 + 32 = 292.
    QCOMPARE(spurt[1].buttons, 292);
}

void TestFRMMelding::messageBox_data() {
    QTest::addColumn<int>("stil1");
    QTest::addColumn<int>("stil2");
    QTest::addColumn<int>("stil3");
    QTest::addColumn<QMessageBox::Icon>("ikon");
    QTest::addColumn<int>("knapper"); // QMessageBox::StandardButtons
    QTest::addColumn<QMessageBox::StandardButton>("standard");
    QTest::addColumn<QMessageBox::StandardButton>("trykk"); // NoButton: press Enter
    // The numeric codes match those of the other dialog: 1 Ok, 2 Cancel, 3 Abort, 4 Retry, 5
    // Ignore, 6 Yes, 7 No.
    QTest::addColumn<int>("resultat");

    using B = QMessageBox;
    const int okAvbryt = B::Ok | B::Cancel;
    const int avbrytProvIgnorer = B::Abort | B::Retry | B::Ignore;
    const int jaNeiAvbryt = B::Yes | B::No | B::Cancel;
    const int jaNei = B::Yes | B::No;

    QTest::newRow("OK, information")
        << 64 << 0 << 0 << B::Information << int(B::Ok) << B::Ok << B::NoButton << 1;
    QTest::newRow("OK/Cancel, 2nd default")
        << 32 << 1 << 256 << B::Question << okAvbryt << B::Cancel << B::NoButton << 2;
    QTest::newRow("OK/Cancel, press OK")
        << 32 << 1 << 256 << B::Question << okAvbryt << B::Cancel << B::Ok << 1;
    QTest::newRow("Abort/Retry/Ignore, 3rd default")
        << 48 << 2 << 512 << B::Warning << avbrytProvIgnorer << B::Ignore << B::NoButton << 5;
    QTest::newRow("Abort/Retry/Ignore, press Abort")
        << 48 << 2 << 0 << B::Warning << avbrytProvIgnorer << B::Abort << B::Abort << 3;
    QTest::newRow("Abort/Retry/Ignore, press Retry")
        << 48 << 2 << 0 << B::Warning << avbrytProvIgnorer << B::Abort << B::Retry << 4;
    QTest::newRow("Yes/No/Cancel, stop")
        << 16 << 3 << 0 << B::Critical << jaNeiAvbryt << B::Yes << B::NoButton << 6;
    QTest::newRow("Yes/No/Cancel, press Cancel")
        << 16 << 3 << 0 << B::Critical << jaNeiAvbryt << B::Yes << B::Cancel << 2;
    // The values are summed, so their order has no effect. 32 gives the question icon, 4 gives Yes
    // and No, and 256 makes the second button the default, hence No and 7.
    QTest::newRow("Yes/No, values in any order")
        << 256 << 4 << 32 << B::Question << jaNei << B::No << B::NoButton << 7;
    QTest::newRow("Retry/Cancel, no icon")
        << 0 << 5 << 0 << B::NoIcon << int(B::Retry | B::Cancel) << B::Retry << B::NoButton << 4;
    // 512 asks for the third button, but this set has two, so the default falls back to the first,
    // Yes, with result 6.
    QTest::newRow("default past the last button")
        << 64 << 4 << 512 << B::Information << jaNei << B::Yes << B::NoButton << 6;
    QTest::newRow("unknown button set: OK")
        << 0 << 9 << 0 << B::NoIcon << int(B::Ok) << B::Ok << B::NoButton << 1;
}

void TestFRMMelding::messageBox() {
    QFETCH(int, stil1);
    QFETCH(int, stil2);
    QFETCH(int, stil3);
    QFETCH(QMessageBox::Icon, ikon);
    QFETCH(int, knapper);
    QFETCH(QMessageBox::StandardButton, standard);
    QFETCH(QMessageBox::StandardButton, trykk);
    QFETCH(int, resultat);

    // The box exists only during the blocking call, so the callback copies what it shows into
    // these locals, and the comparisons wait until the call has returned.
    QMessageBox::Icon vistIkon = QMessageBox::NoIcon;
    int visteKnapper = 0;
    QMessageBox::StandardButton vistStandard = QMessageBox::NoButton;
    QString tekst, tittel;
    ModalSvar svar([&](QWidget* modal) {
        // If some other modal window appears, it is left unanswered and the helper's five-second
        // guard closes it if it is a dialog.
        auto* boks = qobject_cast<QMessageBox*>(modal);
        if (!boks)
            return;
        vistIkon = boks->icon();
        visteKnapper = int(boks->standardButtons());
        vistStandard = boks->standardButton(boks->defaultButton());
        tekst = boks->text();
        tittel = boks->windowTitle();
        // Return tests that the default button really answers; a named button is clicked directly,
        // whichever one is the default.
        if (trykk == QMessageBox::NoButton)
            QTest::keyClick(boks, Qt::Key_Return);
        else
            boks->button(trykk)->click();
    });

    QCOMPARE(VisMeldingBoks(QStringLiteral("Spørsmål"), QStringLiteral("Orv Skole"), stil1, stil2,
                            stil3),
             resultat);
    QCOMPARE(tekst, QStringLiteral("Spørsmål"));
    QCOMPARE(tittel, QStringLiteral("Orv Skole"));
    QCOMPARE(vistIkon, ikon);
    QCOMPARE(visteKnapper, knapper);
    QCOMPARE(vistStandard, standard);
}

// The box the program builds says "Ja", "Nei" and "Avbryt", whatever Qt's own language.
void TestFRMMelding::messageBoxButtonsInNorwegian() {
    QMessageBox boks;
    // Configures a box without opening it, so the captions can be read without a modal loop. 32 +
    // 3 is the question icon with Yes, No and Cancel, and the first button as default.
    SettOppMeldingsboks(boks, 32 + 3);
    QCOMPARE(boks.button(QMessageBox::Yes)->text(), QStringLiteral("Ja"));
    QCOMPARE(boks.button(QMessageBox::No)->text(), QStringLiteral("Nei"));
    QCOMPARE(boks.button(QMessageBox::Cancel)->text(), QStringLiteral("Avbryt"));
    QCOMPARE(boks.defaultButton(), boks.button(QMessageBox::Yes));
}

// A one-word message still leaves the window manager room for the whole title.
void TestFRMMelding::messageBoxKeepsTitleWhole() {
    for (const char* tittel : {"Orv Skole", "Lagring av karakterer i klassen"}) {
        QMessageBox boks;
        boks.setWindowTitle(QString::fromUtf8(tittel));
        boks.setText(QStringLiteral("Ugyldig dato!"));
        SettOppMeldingsboks(boks, 16);
        boks.show();
        // Measures the title in the box's own font made bold, and requires more than 100 pixels
        // beyond that.
        QFont fet = boks.font();
        fet.setBold(true);
        // Passing the title as the message tells which of the two failed.
        QVERIFY2(boks.width() > QFontMetrics(fet).horizontalAdvance(boks.windowTitle()) + 100,
                 tittel);
    }
}
