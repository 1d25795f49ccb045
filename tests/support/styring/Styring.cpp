// Drives the real program from inside, for the tests that start it as a process of its own.
// Loaded with LD_PRELOAD, so that the program itself carries nothing for its tests: when the
// environment variable SKOLE_STYRING holds steps, they are run one after the other on widgets
// found by object name, as a person would press and type. A step waits until its widget is
// there (visible and enabled). Steps are separated by ";", words by spaces:
//   skriv <navn> <tekst…>   focus, select all, type the text
//   trykk <navn>            click a button or trigger an action
//   knapp <tekst…>          click the button with that text (a message box's "OK", "Ja")
//   tast <navn> <tast>      one key (QKeySequence text: "Return", "F2", "Ctrl+S")
//   celle <navn> <rad> <kol> click that cell of a table or tree; <kol> a number or the heading
//                            of the first shown column that has it
//   timer <navn> <ms>       restart a timer with another interval
//   lukk <navn>             close the window, as the window manager's close button does
//   vent <navn>             wait until the widget is visible
//   klar                    write "KLAR" on standard output
//   skynd                   hurry on the timers the end waits for, from now on (as below)
//   vis                     write the visible named widgets on standard error
// Each step is written on standard output as "STEG <i> <step>" as it is begun, so that a test
// can tell where a run stood. A step whose widget doesn't come within the ceiling of a wait
// (tests/support/Ventetak.h) is written as "STÅR FAST <step>" on standard output, the named
// widgets on standard error, and the rest is left.
//
// When SKOLE_SLUTT holds "<n> <how> <data folder>", the program is told to end at the n-th
// wait of the run: the n-th message box, question, dialog or file dialog shown modally,
// progress window, or the logon's page of a database it can't use. Every wait is written on
// standard output as "VENT <i> <window> <1 when the main window is up>"; at the n-th the steps
// stop (nobody answers it) and, from the wait's own loop, the end comes as <how> says:
//   stoppfil     the stop file is written (the checks are hurried on, the countdown ticks
//                without waiting between its ticks)
//   signal       SIGTERM
//   inaktivitet  the school's inactivity close (its check and unanswered question hurried on)
//   lukk         the main window's close, as the window manager sends it
// and "SLUTT <n> <steps begun>" is written; an end that can't come that way then (no main
// window yet, or a modal window blocking its close) says "IKKE <how>" and ends by SIGTERM.

#include "Ventetak.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <QDir>
#include <QFile>
#include <QWindow>

#include <csignal>
#include <cstdio>

namespace {

QList<QObject*> medNavn(const QString& navn) {
    QList<QObject*> funnet;
    for (QWidget* topp : QApplication::topLevelWidgets()) {
        if (topp->objectName() == navn)
            funnet << topp;
        funnet << topp->findChildren<QObject*>(navn);
    }
    return funnet;
}

QWidget* synlig(const QString& navn) {
    for (QObject* o : medNavn(navn))
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// A visible, enabled button with the text `tekst` ("&" left out), in the modal window when one
// is up.
QAbstractButton* knappMedTekst(const QString& tekst) {
    QWidgetList steder{QApplication::activeModalWidget()};
    if (!steder.first())
        steder = QApplication::topLevelWidgets();
    for (QWidget* sted : steder)
        for (QAbstractButton* b : sted->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text().remove(u'&') == tekst)
                return b;
    return nullptr;
}

void visNavn() {
    for (QWidget* topp : QApplication::topLevelWidgets()) {
        if (!topp->isVisible())
            continue;
        std::fprintf(stderr, "STYRING vindu %s (%s)\n", qPrintable(topp->objectName()),
                     topp->metaObject()->className());
        for (QObject* o : topp->findChildren<QObject*>()) {
            auto* w = qobject_cast<QWidget*>(o);
            auto* a = qobject_cast<QAction*>(o);
            if (o->objectName().isEmpty() || (w && !w->isVisible()) || (!w && !a))
                continue;
            QString tekst;
            if (auto* b = qobject_cast<QAbstractButton*>(o))
                tekst = b->text();
            else if (w)
                tekst = w->property("text").toString();
            std::fprintf(stderr, "STYRING   %s (%s) %s\n", qPrintable(o->objectName()),
                         o->metaObject()->className(), qPrintable(tekst.left(60)));
        }
    }
}

// The cell of a "celle" step: its column a number, or the heading of the first shown column
// that has it.
QModelIndex celle(QAbstractItemView* visning, const QStringList& s) {
    if (!visning || !visning->model())
        return {};
    const QAbstractItemModel* modell = visning->model();
    bool tall = false;
    int kolonne = s.value(3).toInt(&tall);
    if (!tall) {
        const auto* tabell = qobject_cast<QTableView*>(visning);
        const QString overskrift = s.mid(3).join(u' ');
        kolonne = -1;
        for (int k = 0; k < modell->columnCount() && kolonne < 0; ++k)
            if (modell->headerData(k, Qt::Horizontal).toString() == overskrift &&
                !(tabell && tabell->isColumnHidden(k)))
                kolonne = k;
    }
    return modell->index(s.value(2).toInt(), kolonne);
}

// Set once the run has reached the wait it is to end at: nobody answers it.
bool gStegStoppet = false;
int gStegBegynt = 0; // a step that opens a modal window ends only when it closes

// Restarts the active timers named `navn` with `intervall` when theirs is longer.
void korterTimer(const char* navn, int intervall) {
    for (QObject* o : medNavn(QString::fromUtf8(navn)))
        if (auto* t = qobject_cast<QTimer*>(o); t && t->isActive() && t->interval() > intervall)
            t->start(intervall);
}

// The timers the end waits for, hurried on: the checks for the stop file and for inactivity
// come every 20 ms; the countdowns (the stop file's, the unanswered inactivity question's)
// tick without waiting between ticks, so that each still counts all its ticks and ends as it
// would, but the run does not sit out ten seconds of a clock.
void skyndPaa() {
    for (const char* sjekk : {"TimerStoppfil", "timerStoppfil", "timInaktiv"})
        korterTimer(sjekk, 20);
    for (const char* nedtelling : {"timNedtelling", "timAutoResp"})
        korterTimer(nedtelling, 0);
}

// Hurries the end's timers on from now until the program ends.
void startSkyndPaa(QObject* eier) {
    auto* pa = new QTimer(eier);
    QObject::connect(pa, &QTimer::timeout, pa, skyndPaa);
    pa->start(10);
}

QWidget* hovedvindu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"FRM_Hoved" && w->isVisible())
            return w;
    return nullptr;
}

class Sluttkrok : public QObject {
public:
    Sluttkrok(int ved, const QString& hvordan, const QString& dataMappe)
        : QObject(qApp), m_ved(ved), m_hvordan(hvordan), m_dataMappe(dataMappe) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override {
        if (hendelse->type() == QEvent::Show && objekt->isWidgetType() &&
            erVent(*static_cast<QWidget*>(objekt)))
            vent(*static_cast<QWidget*>(objekt));
        return false;
    }

private:
    // A window the run waits in: shown modally (a box, a question, a dialog, a file dialog), or
    // a progress window; and the logon's page of a database it can't use, which waits for the
    // OK that ends the program. Not the logon form itself, and nothing the end brings.
    static bool erVent(const QWidget& w) {
        if (w.objectName() == u"tabsDatabase")
            return true;
        if (!w.isWindow() || w.objectName() == u"skjLogon")
            return false;
        return w.isModal() || w.objectName() == u"FRM_Progress";
    }

    void vent(const QWidget& w) {
        if (m_naadd)
            return;
        ++m_antall;
        const QString navn = w.objectName().isEmpty()
                                 ? QString::fromUtf8(w.metaObject()->className())
                                 : w.objectName();
        std::fprintf(stdout, "VENT %d %s %d\n", m_antall, qPrintable(navn), hovedvindu() ? 1 : 0);
        std::fflush(stdout);
        if (m_antall < m_ved)
            return;
        m_naadd = true;
        gStegStoppet = true;
        QTimer::singleShot(0, this, [this] { avslutt(); });
    }

    void avslutt() {
        std::fprintf(stdout, "SLUTT %d %d\n", m_antall, gStegBegynt);
        QWidget* hoved = hovedvindu();
        const bool blokkert = QApplication::activeModalWidget() != nullptr;
        if ((m_hvordan == u"inaktivitet" && !hoved) ||
            (m_hvordan == u"lukk" && (!hoved || blokkert))) {
            std::fprintf(stdout, "IKKE %s\n", qPrintable(m_hvordan));
            m_hvordan = QStringLiteral("signal");
        }
        std::fflush(stdout);
        if (m_hvordan == u"stoppfil") {
            QFile fil(QDir(m_dataMappe).filePath(QStringLiteral("Stoppfil.txt")));
            if (fil.open(QIODevice::WriteOnly))
                fil.write("[Info]\r\nBruker=Kari\r\n[Melding]\r\nOppdatering\r\n[EOF]\r\n");
        } else if (m_hvordan == u"signal") {
            std::raise(SIGTERM);
        } else if (m_hvordan == u"lukk") {
            hoved->windowHandle()->close();
        }
        startSkyndPaa(this);
    }

    int m_ved;
    QString m_hvordan;
    QString m_dataMappe;
    int m_antall = 0;
    bool m_naadd = false;
};

class Styring : public QObject {
public:
    explicit Styring(const QString& steg) : QObject(qApp) {
        for (const QString& s : steg.split(u';', Qt::SkipEmptyParts))
            m_steg << s.trimmed().split(u' ');
        connect(&m_timer, &QTimer::timeout, this, &Styring::tikk);
        m_timer.start(100);
    }

private:
    // A step is taken off the list before it is done: one that opens a modal dialog returns
    // only when the dialog ends, and the steps after it run from inside that dialog's loop.
    void tikk() {
        if (m_neste >= m_steg.size() || gStegStoppet) {
            m_timer.stop();
            return;
        }
        if (!m_ventet.isValid())
            m_ventet.start();
        const QStringList steg = m_steg[m_neste];
        QObject* mal = finn(steg);
        if (!mal) {
            if (m_ventet.elapsed() > Ventetak::kMs) {
                std::fprintf(stdout, "STÅR FAST %s\n", qPrintable(steg.join(u' ')));
                std::fflush(stdout);
                visNavn();
                m_timer.stop();
            }
            return;
        }
        ++m_neste;
        m_ventet.invalidate();
        // Done from an event of its own: a timer does not fire again while its own slot runs,
        // and the step may open a modal loop that the next steps must reach.
        QMetaObject::invokeMethod(
            this,
            [steg, mal = QPointer<QObject>(mal)] {
                if (mal && !gStegStoppet) {
                    ++gStegBegynt;
                    std::fprintf(stdout, "STEG %d %s\n", gStegBegynt, qPrintable(steg.join(u' ')));
                    std::fflush(stdout);
                    utfor(steg, mal);
                }
            },
            Qt::QueuedConnection);
    }

    // What the step acts on, once it is there.
    static QObject* finn(const QStringList& s) {
        if (s.size() < 2)
            return qApp;
        if (s[0] == u"knapp")
            return knappMedTekst(s.mid(1).join(u' '));
        if (s[0] == u"trykk" || s[0] == u"timer")
            for (QObject* o : medNavn(s[1])) {
                if (auto* a = qobject_cast<QAction*>(o); a && a->isEnabled())
                    return a;
                if (auto* t = qobject_cast<QTimer*>(o); t && t->isActive())
                    return t;
            }
        QWidget* w = synlig(s[1]);
        if (s[0] == u"celle" && !celle(qobject_cast<QAbstractItemView*>(w), s).isValid())
            return nullptr;
        return w;
    }

    static void utfor(const QStringList& s, QObject* mal) {
        const QString& verb = s[0];
        auto* w = qobject_cast<QWidget*>(mal);
        if (verb == u"klar") {
            std::fprintf(stdout, "KLAR\n");
            std::fflush(stdout);
        } else if (verb == u"skynd") {
            startSkyndPaa(qApp);
        } else if (verb == u"vis") {
            visNavn();
        } else if (auto* a = qobject_cast<QAction*>(mal)) {
            a->trigger();
        } else if (auto* t = qobject_cast<QTimer*>(mal)) {
            t->start(s.value(2).toInt());
        } else if (verb == u"trykk" || verb == u"knapp") {
            if (auto* knapp = qobject_cast<QAbstractButton*>(w))
                knapp->click();
            else
                QTest::mouseClick(w, Qt::LeftButton);
        } else if (verb == u"lukk") {
            w->window()->windowHandle()->close();
        } else if (verb == u"skriv") {
            w->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w, s.mid(2).join(u' '));
        } else if (verb == u"tast") {
            const QKeyCombination tast = QKeySequence(s.value(2))[0];
            QTest::keyClick(w, tast.key(), tast.keyboardModifiers());
        } else if (verb == u"celle") {
            auto* visning = qobject_cast<QAbstractItemView*>(w);
            const QModelIndex index = celle(visning, s);
            visning->scrollTo(index);
            visning->activateWindow();
            visning->setFocus(Qt::OtherFocusReason);
            QTest::mouseClick(visning->viewport(), Qt::LeftButton, {},
                              visning->visualRect(index).center());
        }
    }

    QList<QStringList> m_steg;
    int m_neste = 0;
    QElapsedTimer m_ventet;
    QTimer m_timer;
};

void startStyring() {
    const QString steg = qEnvironmentVariable("SKOLE_STYRING");
    if (!steg.isEmpty())
        new Styring(steg);
    const QStringList slutt = qEnvironmentVariable("SKOLE_SLUTT").split(u' ');
    if (slutt.size() == 3)
        new Sluttkrok(slutt[0].toInt(), slutt[1], slutt[2]);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startStyring)
