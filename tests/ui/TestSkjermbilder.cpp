/*
 * Holds the program's windows up to the screen check in both written forms. One table of small
 * made-up windows proves first that the check finds what it should and lets the rest be. Two tests
 * then log on, send the window tour through the main window and gather its findings, with a hook
 * that looks at each window while it is open. The last test runs the real logon and compares text
 * snapshots of each docked form before and after the written form and the read-only switch are
 * applied again. initTestCase registers the forms and sets up the caption pairs that these tests
 * build on.
 */
#include "TestSkjermbilder.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "app/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Heartbeat.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtNorsk.h"
#include "platform/ui/Skjermsjekk.h"
#include "tools/gendb/MunicipalDb.h"
#include "tools/tour/Omvisning.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

SKOLE_TEST(TestSkjermbilder);

using Skjermsjekk::Slag;

namespace {

// A caption table of the kind every form holds, so the other-form check has both forms to go by.
const CaptionTable kProve{
    {"lblForesatte", "Elevenes foresatte", "Elevane sine føresette"},
    {"lblAdresse", "Skolens adresse", "Skulen si adresse"},
};

// Shows the window and lets Qt handle the waiting events first, so that the controls have their
// real sizes when the check measures them. The kinds come back as int to compare directly with the
// QList<int> column of the data table. Order and number count in that comparison, so one finding
// too many fails the row as surely as one too few.
QList<int> slagIVindu(QWidget& vindu, Malform malform) {
    vindu.show();
    QCoreApplication::processEvents();
    QList<int> ut;
    for (const Skjermsjekk::Funn& f : Skjermsjekk::sjekk(vindu, malform))
        ut << int(f.slag);
    return ut;
}

// What keeps the open drop-down of `liste` from showing its widest entry whole, within the
// screen; empty when nothing does.
QString listeMangel(QComboBox& liste) {
    // The drop-down has its real width and place only while it is open, so it is opened, measured
    // and closed again before the result is returned.
    liste.showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* visning = liste.view();
    const QWidget* flate = visning->window();
    const QRect skjerm = flate->screen()->availableGeometry();
    // The width the widest entry asks for, in the column the box shows, against the width left for
    // entries inside frame and scroll bar.
    const int trenger = visning->sizeHintForColumn(liste.modelColumn());
    const int har = visning->viewport()->width();
    QString mangel;
    // Running off the screen sideways is reported first. Too narrow counts only while the
    // drop-down could still grow: 180 px needed and 150 px there is a fault on a wide screen, but
    // a list already as wide as the screen has nothing more to give.
    if (flate->geometry().left() < skjerm.left() || flate->geometry().right() > skjerm.right())
        mangel = QStringLiteral("listen går utenfor skjermen");
    else if (har < trenger && flate->width() < skjerm.width())
        mangel = QStringLiteral("listen trenger %1 px, har %2").arg(trenger).arg(har);
    liste.hidePopup();
    QCoreApplication::processEvents();
    return mangel;
}

} // namespace

void TestSkjermbilder::initTestCase() {
    // As the program: the window manager writes its name after every window's title.
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgNavn));
    RegistrerAlleSkjemaer();
    LastQtNorsk(*qApp);
    CaptionTable::learnPairsAsShown();
}

// Each row gives a kind of control, its text, its width in pixels, the written form in force and
// the exact findings expected; an empty list means the check must stay silent. Faults stand beside
// near misses, so that a check grown too strict fails here too. The texts on addresses and
// guardians are the two sides of the pairs in kProve, and change in one place must follow in the
// other.
void TestSkjermbilder::sjekkenFinner_data() {
    QTest::addColumn<QString>("kontroll");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("bredde");
    QTest::addColumn<int>("malform");
    QTest::addColumn<QList<int>>("funn");
    const int bm = int(Malform::Bokmal);
    const int nn = int(Malform::Nynorsk);
    const QString etikett = QStringLiteral("etikett");
    const QString avkrysning = QStringLiteral("avkrysning");
    QTest::newRow("plass nok") << etikett << "Elever" << 200 << bm << QList<int>{};
    QTest::newRow("klippet etikett")
        << etikett << "Fødselsnummer og adresse" << 40 << bm << QList<int>{int(Slag::Klippet)};
    QTest::newRow("klippet avkrysning")
        << avkrysning << "Vis de som har sluttet" << 60 << bm << QList<int>{int(Slag::Klippet)};
    QTest::newRow("engelsk") << etikett << "Date Modified" << 300 << bm
                             << QList<int>{int(Slag::Engelsk)};
    QTest::newRow("engelsk ord i setning")
        << etikett << "Trykk Cancel" << 300 << bm << QList<int>{int(Slag::Engelsk)};
    QTest::newRow("norsk ord som ligner")
        << etikett << "Filnavn og Typer" << 300 << bm << QList<int>{};
    QTest::newRow("nynorsk under bokmål")
        << etikett << "Elevane sine føresette" << 300 << bm << QList<int>{int(Slag::Malform)};
    // The text carries the & of a shortcut key, which the pair in kProve does not have; the
    // caption must be recognised all the same.
    QTest::newRow("bokmål under nynorsk")
        << avkrysning << "&Skolens adresse" << 300 << nn << QList<int>{int(Slag::Malform)};
    QTest::newRow("nynorsk under nynorsk")
        << etikett << "Skulen si adresse" << 300 << nn << QList<int>{};
    // sjekkenFinner has no branch of its own for this name, so it becomes a bare tool button with
    // neither text nor picture.
    QTest::newRow("knapp uten tekst og bilde") << "verktøyknapp"
                                               << "" << 60 << bm << QList<int>{int(Slag::Tom)};
    // Has a text, but its style sets the text beside an icon, and the icon is not there; that
    // counts as empty too.
    QTest::newRow("tittelknapp uten bilde") << "tittelknapp"
                                            << "EKSAMEN" << 200 << bm << QList<int>{int(Slag::Tom)};
    QTest::newRow("avkrysning uten tekst") << avkrysning << "" << 60 << bm << QList<int>{};
    // An arrow button draws its arrow without text or icon, so it is not empty.
    QTest::newRow("pil") << "pil"
                         << "" << 60 << bm << QList<int>{};
    // A table's column 60 px wide.
    const QString tabell = QStringLiteral("tabell");
    // The column is 60 px in a table of 300 px, so it could have been wider and the cut is a
    // finding. In the next row the table itself is 60 px; there the same cut value is accepted.
    QTest::newRow("kuttet verdi, tabellen har plass")
        << tabell << "Kristoffersen-Haugeland, Anne-Marthe" << 300 << bm
        << QList<int>{int(Slag::Klippet)};
    QTest::newRow("kuttet verdi, tabellen har ikke plass")
        << tabell << "Kristoffersen-Haugeland, Anne-Marthe" << 60 << bm << QList<int>{};
    QTest::newRow("hel verdi") << tabell << "Li, Bo" << 300 << bm << QList<int>{};
}

void TestSkjermbilder::sjekkenFinner() {
    QFETCH(QString, kontroll);
    QFETCH(QString, tekst);
    QFETCH(int, bredde);
    QFETCH(int, malform);
    QFETCH(QList<int>, funn);
    QWidget vindu;
    vindu.resize(400, 100);
    QWidget* w = nullptr;
    // Names other than these three make a tool button, and the settings further down tell the
    // button kinds apart.
    if (kontroll == u"etikett") {
        w = new QLabel(tekst, &vindu);
    } else if (kontroll == u"avkrysning") {
        w = new QCheckBox(tekst, &vindu);
    } else if (kontroll == u"tabell") {
        auto* t = new QTableWidget(1, 1, &vindu);
        // The row numbers would take width from the single column and upset the sums on room in
        // the table rows.
        t->verticalHeader()->hide();
        t->setItem(0, 0, new QTableWidgetItem(tekst));
        t->setColumnWidth(0, 60);
        w = t;
    } else {
        auto* knapp = new QToolButton(&vindu);
        knapp->setText(tekst);
        if (kontroll == u"tittelknapp")
            knapp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (kontroll == u"pil")
            knapp->setArrowType(Qt::DownArrow);
        w = knapp;
    }
    // No layout is involved, so the control gets exactly the width of the row. The widest, 300 px
    // from x = 10, ends well inside the 400 px window.
    w->setGeometry(10, 10, bredde, 30);
    QCOMPARE(slagIVindu(vindu, Malform(malform)), funn);
}

void TestSkjermbilder::alleVinduer_data() {
    QTest::addColumn<int>("malform");
    QTest::newRow("bokmål") << int(Malform::Bokmal);
    QTest::newRow("nynorsk") << int(Malform::Nynorsk);
}

// Every form, page and dialog the main window reaches, on the template database.
void TestSkjermbilder::alleVinduer() {
    QFETCH(int, malform);
    // Every caption row of every window names a control that exists.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Tekst uten kontroll")));
    TestInnlogging::Innlogget innlogget(ServerKind::Local);
    // Written before loggPaa, so that the logon meets a database already in the wanted form. There
    // is no WHERE: whichever school the user belongs to has it.
    innlogget.db().exec(QStringLiteral("UPDATE Skole SET Malform = ?"),
                        {malformKode(Malform(malform))});
    innlogget.db().exec(QStringLiteral("UPDATE Lerer SET Eksamen = TRUE WHERE Id = 1"));
    innlogget.loggPaa();
    TFRM_Hoved& hoved = innlogget.hovedvindu();
    Omvisning::Valg valg;
    valg.malform = Malform(malform);
    QStringList lister;
    int antallLister = 0;
    // Every hint the tips panel can show for a control of a window, and where: the hint of a
    // control that takes the focus, or of a grid (whose cells do).
    QMap<int, QString> tips;
    // Runs while the tour has the window at hand, and fills lister, antallLister and tips by
    // reference; these must live until kjor has returned.
    valg.ved = [&](const QString& navn, QWidget& vindu) {
        // findChildren leaves out the window itself, which can carry a hint of its own.
        QList<QWidget*> kontroller = vindu.findChildren<QWidget*>();
        kontroller << &vindu;
        for (const QWidget* w : std::as_const(kontroller)) {
            // A control without the property gives 0 here and is passed over. The first window
            // that shows a hint keeps its place in the message.
            const int id = w->property(kTipsEgenskap).toInt();
            if (id > 0 && !tips.contains(id) &&
                (w->focusPolicy() != Qt::NoFocus || qobject_cast<const GridView*>(w)))
                tips.insert(id, navn + QStringLiteral(": ") + w->objectName());
        }
        // Lists that are hidden, disabled or empty cannot be opened by the user to any purpose, so
        // they are neither measured nor counted.
        for (QComboBox* liste : vindu.findChildren<QComboBox*>())
            if (liste->isVisible() && liste->isEnabled() && liste->count() > 0) {
                ++antallLister;
                const QString mangel = listeMangel(*liste);
                if (!mangel.isEmpty())
                    lister << navn + QStringLiteral(": ") + liste->objectName() + u' ' + mangel;
            }
    };
    const QList<Omvisning::Vindu> vinduer = Omvisning::kjor(hoved, valg);
    // A tour that reached next to nothing would have nothing to report and pass. The lower bounds
    // on windows, lists and hints make such a run fail instead.
    QVERIFY2(vinduer.size() > 30, qPrintable(QString::number(vinduer.size())));
    const QStringList funn = Omvisning::rapport(vinduer);
    QVERIFY2(funn.isEmpty(), qPrintable(u'\n' + funn.join(u'\n')));
    QVERIFY2(antallLister > 20, qPrintable(QString::number(antallLister)));
    lister.removeDuplicates();
    QVERIFY2(lister.isEmpty(), qPrintable(u'\n' + lister.join(u'\n')));
    // Every hint a control of a window or a report of the list can show has its text in both
    // written forms.
    QVERIFY2(tips.size() > 20, qPrintable(QString::number(tips.size())));
    for (const QString& id : TestDb::rowTexts(
             innlogget.db(),
             QStringLiteral("SELECT DISTINCT TipsId FROM Rapporter WHERE TipsId <> 0")))
        if (!tips.contains(int(id.toDouble())))
            tips.insert(int(id.toDouble()), QStringLiteral("Rapporter.TipsId"));
    QStringList utenTekst;
    // Exactly one row must come back for each id. A hint that is missing, or has an empty or NULL
    // text in either form, gives none and is listed with the place it was met.
    for (auto t = tips.cbegin(); t != tips.cend(); ++t)
        if (TestDb::rowTexts(innlogget.db(),
                             QStringLiteral("SELECT Id FROM Tips WHERE Id = ? AND TekstBM <> '' "
                                            "AND TekstNN <> ''"),
                             {t.key()})
                .size() != 1)
            utenTekst << QStringLiteral("%1 (%2)").arg(t.key()).arg(t.value());
    QVERIFY2(utenTekst.isEmpty(), qPrintable(u'\n' + utenTekst.join(u'\n')));
}

// Every form, page and dialog the main window reaches, on a small generated municipality, as
// a user with every right sees them: no value a list shows is cut where the list has room.
void TestSkjermbilder::listeverdierHele() {
    TestInnlogging::Innlogget innlogget(ServerKind::Local);
    // Must come while the database has no pupils, since generate refuses one that has. It also
    // sets the written form of both schools to BM, so no update of Malform is needed here.
    Gendb::generate(innlogget.db(), Gendb::Options::small());
    innlogget.db().exec(
        QStringLiteral("UPDATE Lerer SET SkoleId = 0, Utskrifter = TRUE, Karakter = TRUE, "
                       "Grunnlagsdata = TRUE, Oppsett = TRUE, System = TRUE, Eksamen = TRUE, "
                       "Personale = TRUE, GrunnlagsdataRediger = TRUE WHERE Id = 1"));
    innlogget.loggPaa();
    TFRM_Hoved& hoved = innlogget.hovedvindu();
    QStringList kuttet;
    int tabeller = 0;
    Omvisning::Valg valg;
    // Counts the visible tables that hold rows, as proof that there were values to cut; empty
    // tables would pass whatever their widths.
    valg.ved = [&](const QString&, QWidget& vindu) {
        for (const QTableView* t : vindu.findChildren<QTableView*>())
            if (t->isVisible() && t->model() && t->model()->rowCount() > 0)
                ++tabeller;
    };
    // Keeps just the cut texts whose detail speaks of a column. Other findings on these windows
    // are left out of this test's verdict.
    for (const Omvisning::Vindu& v : Omvisning::kjor(hoved, valg))
        for (const Skjermsjekk::Funn& f : v.funn)
            if (f.slag == Slag::Klippet && f.detalj.startsWith(QStringLiteral("kolonnen")))
                kuttet << v.navn + QStringLiteral(": ") + Skjermsjekk::beskriv(f);
    QVERIFY2(tabeller > 20, qPrintable(QString::number(tabeller)));
    kuttet.removeDuplicates();
    QVERIFY2(kuttet.isEmpty(), qPrintable(u'\n' + kuttet.join(u'\n')));
}

namespace {

// What the written form and the read-only switch decide of every named control in `skjema`:
// its caption, column and tab titles, and whether it takes input.
QStringList bildeAv(QWidget& skjema) {
    // Gives one line for each named control, its parts joined by |. An enabled, read-only line
    // edit txtNavn becomes "txtNavn|på|les", and a tab widget adds the title of each page.
    // isEnabled also follows the parents, so a control in a disabled frame reads "av". The lines
    // come in the order of the widget tree, which lets two snapshots be compared line by line.
    QStringList ut;
    for (QWidget* w : skjema.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty())
            continue;
        QStringList d{w->objectName(),
                      w->isEnabled() ? QStringLiteral("på") : QStringLiteral("av")};
        if (auto* l = qobject_cast<QLabel*>(w))
            d << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            d << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            d << g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            d << (e->isReadOnly() ? QStringLiteral("les") : QStringLiteral("skriv"));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                d << t->tabText(i);
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int k = 0; k < v->model()->columnCount(); ++k)
                d << v->model()->headerData(k, Qt::Horizontal).toString();
        ut << d.join(u'|');
    }
    return ut;
}

} // namespace

// The test always sets Nynorsk first, so the second row checks a change back to Bokmål before the
// first show, not merely a start in it.
void TestSkjermbilder::sprakOgLesemodusFoerForsteVisning_data() {
    QTest::addColumn<int>("malform");
    QTest::newRow("nynorsk") << int(Malform::Nynorsk);
    QTest::newRow("bokmål etter nynorsk") << int(Malform::Bokmal);
}

// The logon creates the long-lived forms; some build their pages only when first shown. The
// written form and the read-only switch set before that show must reach those pages as they
// reach a form built whole: applying both again after the show changes nothing, in every form
// the main window docks.
void TestSkjermbilder::sprakOgLesemodusFoerForsteVisning() {
    QFETCH(int, malform);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Tekst uten kontroll")));
    // The real logon, which creates every long-lived form before any is shown.
    TestDb::Scratch db(ServerKind::Local, TestDb::Scratch::Content::Template);
    db.db().exec(QStringLiteral("UPDATE Skole SET StartHjelp = FALSE"));
    db.db().exec(QStringLiteral("UPDATE Lerer SET Eksamen = TRUE WHERE Id = 1"));
    QTemporaryDir prog;
    // The program's ini file points the logon at the scratch database's folder.
    QVERIFY(TestFiles::write(
        prog.filePath(QStringLiteral("OrvSkole.ini")),
        QStringLiteral("[Data]\nMappe=%1\n[Server]\nType=LOCAL\n").arg(db.folder()).toUtf8()));
    // The settings handed to the logon live in the temporary folder and vanish with it.
    QSettings nokkel(prog.filePath(QStringLiteral("nokkel.ini")), QSettings::IniFormat);
    // Answers questions with 1 for as long as it lives, so that no dialog waits for a user.
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question&) { return 1; });
    // A failed QVERIFY leaves the function at once, so the clean-up hangs on a guard made before
    // the logon. It goes off before the answerer and the scratch database are destroyed, since
    // those were made earlier.
    const auto rydd = qScopeGuard([] {
        FrigiSkjemaer();
        delete DM_Skjema;
        KlientHjerteslag().stop();
        NullstillGlobaleData();
    });
    {
        // The block ends the logon window's life before the main window is put to use.
        TskjLogon logon(prog.filePath(QStringLiteral("Skole")), &nokkel);
        logon.StartSteg();
        logon.findChild<QLineEdit*>(QStringLiteral("txtBrukernavn"))
            ->setText(QStringLiteral("Admin"));
        logon.findChild<QLineEdit*>(QStringLiteral("txtPassord"))->setText(QStringLiteral("Qøv"));
        logon.Logg_Inn();
        QVERIFY(StartOK);
    }
    auto* hoved = qobject_cast<TFRM_Hoved*>(Skjema(QStringLiteral("FRM_Hoved")));
    QVERIFY(hoved);
    // Sets the global written form and then tells each created form, apart from the main window.
    // Names without a form behind them are skipped.
    const auto settSprak = [&](Malform m) {
        AktivMalform = malformKode(m);
        for (const QString& navn : OpprettedeSkjemaer())
            if (TSkjema* s = SkjemaKontrakt(navn); s && navn != u"FRM_Hoved")
                s->SettSprak(m);
    };
    // The two calls and the read-only switch come before the loop shows its first form; that order
    // is the very thing under test.
    settSprak(Malform::Nynorsk);
    settSprak(Malform(malform));
    hoved->findChild<QToolButton*>(QStringLiteral("btnRediger"))->setChecked(true);
    SettSkrivebeskyttet(true);
    QStringList dokket;
    for (const QString& navn : OpprettedeSkjemaer()) {
        QWidget* skjema = Skjema(navn);
        // A form without a Tag property gives 0 and is not one the main window docks.
        const int tag = skjema->property("Tag").toInt();
        if (tag <= 0 || navn == u"FRM_Hoved")
            continue;
        hoved->VisSkjemaTag(tag);
        if (hoved->AktivtSkjema() != skjema)
            continue; // not offered to this user
        dokket << navn;
        // Snapshot, apply the same settings again, snapshot. A page built at its first show that
        // missed the earlier settings changes now, and its lines differ.
        const QStringList vist = bildeAv(*skjema);
        settSprak(Malform(malform));
        SettSkrivebeskyttet(true);
        const QStringList igjen = bildeAv(*skjema);
        QStringList ulikt;
        // Stops at the shorter list so that neither is read past its end. The sizes are compared
        // on their own below, so a control that came or went fails the form as well.
        for (qsizetype i = 0; i < qMin(vist.size(), igjen.size()); ++i)
            if (vist[i] != igjen[i])
                ulikt << vist[i] + QStringLiteral("  ->  ") + igjen[i];
        QVERIFY2(ulikt.isEmpty() && vist.size() == igjen.size(),
                 qPrintable(navn + u'\n' + ulikt.join(u'\n')));
    }
    // The administrator's forms, the settings dialog (pages built at its show) among them.
    QVERIFY2(dokket.size() >= 3 && dokket.contains(QStringLiteral("FRM_Oppsett")),
             qPrintable(dokket.join(u' ')));
}
