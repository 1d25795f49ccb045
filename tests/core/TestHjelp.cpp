#include "TestHjelp.h"

#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "core/help/FRMHjelp.h"
#include "core/help/FRMOm.h"
#include "core/help/FRMVeiviser.h"
#include "core/help/Hjelp.h"
#include "core/help/Webhjelp.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

SKOLE_TEST(TestHjelp);

namespace {

// The help topics of a test: "Nr|Stikkord" each, ids from 101 in this order, the title "T"
// followed by the number.
void settEmner(Database& db, const QStringList& emner) {
    db.exec(QStringLiteral("DELETE FROM Hjelp"));
    int id = 101;
    for (const QString& e : emner) {
        const QStringList del = e.split(u'|');
        db.exec(QStringLiteral("INSERT INTO Hjelp (Id, Nr, Tittel, TittelSok, Stikkord, Tekst, "
                               "Innhold, Skjule) VALUES (?, ?, ?, ?, ?, ?, TRUE, FALSE)"),
                {id++, del[0], QStringLiteral("T") + del[0], QStringLiteral("T") + del[0],
                 del.value(1), QStringLiteral("<p>Tekst %1</p>").arg(del[0])});
    }
}

TFRM_Hjelp& vindu() {
    TFRM_Hjelp* v = Hjelp::Hjelpevindu();
    if (!v)
        qFatal("the help window was not opened");
    return *v;
}

QString vistTittel() {
    return vindu().sqlInnhold.text(QStringLiteral("Tittel")).trimmed();
}

} // namespace

void TestHjelp::cleanup() {
    Hjelp::SettNettleser({});
}

void TestHjelp::topicOfControl_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("kontroll");
    QTest::addColumn<int>("emne");
    QTest::newRow("panelets emne") << 40 << 0 << 40;
    QTest::newRow("eget emne først") << 40 << 12 << 12;
    QTest::newRow("ingen emne") << 0 << 0 << Hjelp::kHovedEmne;
    QTest::newRow("emne under 1") << -3 << 0 << Hjelp::kHovedEmne;
}

void TestHjelp::topicOfControl() {
    QFETCH(int, panel);
    QFETCH(int, kontroll);
    QFETCH(int, emne);
    QWidget skjema;
    auto* p = new QWidget(&skjema);
    auto* k = new QLineEdit(p);
    p->setProperty(Hjelp::kHjelpEmne, panel);
    k->setProperty(Hjelp::kHjelpEmne, kontroll);
    QCOMPARE(Hjelp::HjelpEmneFor(k), emne);
}

void TestHjelp::f1OpensTopicOfFocusedControl() {
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    settEmner(inn.db(), {"1", "2"});
    QWidget tom; // no control that can take the focus: the key is used, nothing opens
    tom.show();
    int tast = Qt::Key_F1;
    Hjelp::HjelpTast(&tom, tast, Qt::NoModifier);
    QCOMPARE(tast, 0);
    QVERIFY(!Hjelp::Hjelpevindu());

    QWidget skjema;
    auto* panel = new QWidget(&skjema);
    panel->setProperty(Hjelp::kHjelpEmne, 102);
    auto* felt = new QLineEdit(panel);
    skjema.show();
    felt->setFocus();
    tast = Qt::Key_F2;
    Hjelp::HjelpTast(&skjema, tast, Qt::NoModifier);
    QCOMPARE(tast, int(Qt::Key_F2));
    QVERIFY(!Hjelp::Hjelpevindu());

    tast = Qt::Key_F1;
    Hjelp::HjelpTast(&skjema, tast, Qt::NoModifier);
    QCOMPARE(tast, 0);
    QVERIFY(vindu().isVisible());
    QCOMPARE(vindu().VistEmne(), 102);
    QCOMPARE(vindu().findChild<QTreeWidget*>(QStringLiteral("treeInnhold"))->currentItem()->text(0),
             QStringLiteral("T2"));
}

void TestHjelp::contentsTree_data() {
    QTest::addColumn<QStringList>("nummer");
    QTest::addColumn<QStringList>("forelder"); // "number<parent", "" for the top level
    QTest::newRow("3.1.2 under 3.1")
        << QStringList{"3", "3.1", "3.1.2"} << QStringList{"3<", "3.1<3", "3.1.2<3.1"};
    QTest::newRow("søsken etter undertre")
        << QStringList{"01", "01.01", "01.01.1", "01.02", "02"}
        << QStringList{"01<", "01.01<01", "01.01.1<01.01", "01.02<01", "02<"};
    // A number that skips a level goes under its nearest ancestor, never under the last
    // topic of another branch.
    QTest::newRow("hoppet over et nivå")
        << QStringList{"1", "1.1", "2", "2.1.1"} << QStringList{"1<", "1.1<1", "2<", "2.1.1<2"};
}

void TestHjelp::contentsTree() {
    QFETCH(QStringList, nummer);
    QFETCH(QStringList, forelder);
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    settEmner(inn.db(), nummer);
    Hjelp::VisHjelpEmne(0);
    QStringList faktisk;
    for (QTreeWidgetItemIterator it(vindu().findChild<QTreeWidget*>(QStringLiteral("treeInnhold")));
         *it; ++it) {
        const QTreeWidgetItem* f = (*it)->parent();
        faktisk << (*it)->text(0).mid(1) + u'<' + (f ? f->text(0).mid(1) : QString());
    }
    QCOMPARE(faktisk, forelder);
}

void TestHjelp::menuKeepsLastTopic() {
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    settEmner(inn.db(), {"2", "1", "1.1"});
    Hjelp::VisHjelpEmne(0); // a new window starts at the first topic
    QCOMPARE(vistTittel(), QStringLiteral("T1"));
    Hjelp::VisHjelpEmne(101);
    Hjelp::VisHjelpEmne(0);
    QCOMPARE(vistTittel(), QStringLiteral("T2"));
    Hjelp::VisHjelpEmne(999); // no such topic
    QCOMPARE(vistTittel(), QStringLiteral("T2"));
    vindu().hide();
    Hjelp::VisHjelpEmne(102);
    QVERIFY(vindu().isVisible());
    QCOMPARE(vistTittel(), QStringLiteral("T1"));
}

void TestHjelp::search_data() {
    QTest::addColumn<QString>("sok");
    QTest::addColumn<QStringList>("treff");
    QTest::newRow("apostrof") << "o'n" << QStringList{"T2"};
    QTest::newRow("store bokstaver, æøå") << "ÅRS" << QStringList{"T3"};
    QTest::newRow("blanke rundt") << "  elev " << QStringList{"T2", "T3"};
    QTest::newRow("bare blanke") << "   " << QStringList{"T1", "T2", "T3"};
    QTest::newRow("ingen treff") << "zzz" << QStringList{};
}

void TestHjelp::search() {
    QFETCH(QString, sok);
    QFETCH(QStringList, treff);
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    settEmner(inn.db(), {"1|logge på", "2|elevens navn o'neill", "3|elev skoleårs slutt"});
    Hjelp::VisHjelpEmne(103);
    auto* sider = vindu().findChild<QTabWidget*>(QStringLiteral("Sider"));
    sider->setCurrentWidget(vindu().findChild<QWidget*>(QStringLiteral("SiderSok")));
    vindu().findChild<QLineEdit*>(QStringLiteral("txtSok"))->setText(sok);
    auto* liste = vindu().findChild<QTableView*>(QStringLiteral("DBG_Sok"));
    QStringList faktisk;
    for (int r = 0; r < liste->model()->rowCount(); ++r)
        faktisk << liste->model()->index(r, 0).data().toString();
    QCOMPARE(faktisk, treff);
    // The hit of the shown topic is the current one when it is among the hits.
    if (treff.contains(QStringLiteral("T3")))
        QCOMPARE(vindu().sqlSok.asInt(QStringLiteral("Id")), 103);
    if (treff.isEmpty())
        return;
    // Clicking a hit shows that topic; back on the contents page the tree follows.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualRect(liste->model()->index(0, 0)).center());
    QCOMPARE(vistTittel(), treff.first());
    sider->setCurrentIndex(0);
    QCOMPARE(vindu().findChild<QTreeWidget*>(QStringLiteral("treeInnhold"))->currentItem()->text(0),
             treff.first());
}

void TestHjelp::startHelpWrittenWhileReadOnly_data() {
    TestDb::addEngineRows();
}

void TestHjelp::startHelpWrittenWhileReadOnly() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    DM_Skjema->TSkole.setReadOnly(true);
    Hjelp::VisHjelpVedOppstart(); // not ticked: nothing opens
    QVERIFY(!Hjelp::Hjelpevindu());

    Hjelp::VisHjelpEmne(0);
    auto* valg = vindu().findChild<QCheckBox*>(QStringLiteral("CB_VisHjelpVedStart"));
    QVERIFY(!valg->isChecked());
    valg->click();
    QVERIFY(inn.db().scalar(QStringLiteral("SELECT StartHjelp FROM Skole WHERE Id = 1")).toBool());
    QVERIFY(DM_Skjema->TSkole.isReadOnly());

    // The next start: the main window's step opens the help.
    Hjelp::FrigiHjelpevinduer();
    DM_Skjema->TSkole.refresh();
    Hjelp::VisHjelpVedOppstart();
    QVERIFY(Hjelp::Hjelpevindu() && vindu().isVisible());
    QVERIFY(vindu().findChild<QCheckBox*>(QStringLiteral("CB_VisHjelpVedStart"))->isChecked());
}

// The topics the template ships: topic 6 is there, and every numbered topic's parent number
// is there too, so the contents tree has no stray branches.
void TestHjelp::shippedTopicsFormOneTree() {
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    QStringList nummer;
    QSqlQuery q = inn.db().exec(QStringLiteral("SELECT Nr FROM Hjelp"));
    while (q.next())
        nummer << q.value(0).toString().trimmed();
    QVERIFY(nummer.size() > 1);
    for (const QString& nr : nummer) {
        const qsizetype punkt = nr.lastIndexOf(u'.');
        QVERIFY2(punkt < 0 || nummer.contains(nr.left(punkt)), qPrintable(nr));
    }
    Hjelp::VisHjelpEmne(Hjelp::kHovedEmne);
    QCOMPARE(vindu().VistEmne(), Hjelp::kHovedEmne);
}

void TestHjelp::webAddresses_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("aapnet");
    QTest::newRow("https") << "https://www.orvskole.no/hjelp/" << true;
    QTest::newRow("http") << "http://example.no/side" << true;
    QTest::newRow("fil") << "file:///etc/passwd" << false;
    QTest::newRow("skript") << "javascript:alert(1)" << false;
    QTest::newRow("e-post") << "mailto:post@example.no" << false;
    QTest::newRow("relativ") << "hjelp/side.html" << false;
}

void TestHjelp::webAddresses() {
    QFETCH(QString, adresse);
    QFETCH(bool, aapnet);
    QList<QUrl> apnet;
    Hjelp::SettNettleser([&](const QUrl& u) {
        apnet << u;
        return true;
    });
    QCOMPARE(Hjelp::AapneNettadresse(QUrl(adresse)), aapnet);
    QCOMPARE(apnet.size(), aapnet ? 1 : 0);
}

void TestHjelp::addressSettings() {
    TestInnlogging::Innlogget inn(ServerKind::Local);
    TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"),
                     "[Hjelp]\nWebhjelp=https://hjelp.example.no/orv/\nFjernhjelp=fjern.html\n");
    QList<QUrl> apnet;
    Hjelp::SettNettleser([&](const QUrl& u) {
        apnet << u;
        return true;
    });
    Hjelp::AapneWebhjelp();
    QCOMPARE(apnet, QList<QUrl>{QUrl(QStringLiteral("https://hjelp.example.no/orv/"))});
    // Not an address of its own: the built-in one.
    QCOMPARE(Hjelp::FjernhjelpAdresse().scheme(), QStringLiteral("https"));

    QStringList spurt;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        spurt << q.text;
        return int(QDialog::Accepted);
    });
    QWidget eier;
    Hjelp::VisFjernhjelpVeiviser(&eier);
    QCOMPARE(spurt, QStringList{QStringLiteral("FRM_Veiviser")});
    auto* veiviser = eier.findChild<TFRM_Veiviser*>();
    QCOMPARE(veiviser->windowTitle(), QStringLiteral("Fjernhjelp for Orv Skole"));
    QCOMPARE(veiviser->Adresse(), Hjelp::FjernhjelpAdresse());
    veiviser->findChild<QPushButton*>(QStringLiteral("btnAapne"))->click();
    QCOMPARE(apnet.last(), Hjelp::FjernhjelpAdresse());
}

void TestHjelp::aboutWindow_data() {
    QTest::addColumn<ServerKind>("type");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("lokal") << ServerKind::Local << "SQLite";
    QTest::newRow("server") << ServerKind::Remote << "PostgreSQL";
    QTest::newRow("ukjent") << ServerKind::Unsettled << "<Ukjent>";
}

void TestHjelp::aboutWindow() {
    QFETCH(ServerKind, type);
    QFETCH(QString, tekst);
    NullstillGlobaleData();
    ProgNavn = QStringLiteral("Orv Skole");
    ProgVersjon = QStringLiteral("2025.1");
    ProgDato = QStringLiteral("24.02.2025");
    ExeMappe = QStringLiteral("/opt/orv/");
    ExeFil = QStringLiteral("Skole");
    DataMappeSti = QStringLiteral("/srv/orv/skoler/Sentrum barne- og ungdomsskole/Data");
    ServerType = type;
    TFRM_Om om;
    om.show();
    auto felt = [&](const char* navn) {
        return om.findChild<QLineEdit*>(QString::fromUtf8(navn))->text();
    };
    QCOMPARE(om.windowTitle(), QStringLiteral("Om Orv Skole"));
    QCOMPARE(om.findChild<QLabel*>(QStringLiteral("lblVersjon"))->text(), QStringLiteral("2025.1"));
    QCOMPARE(om.findChild<QLabel*>(QStringLiteral("lblDatert"))->text(),
             QStringLiteral("24.02.2025"));
    QCOMPARE(felt("txtProgram"), QStringLiteral("/opt/orv/Skole"));
    QCOMPARE(felt("txtDatabase"), DataMappeSti);
    QCOMPARE(felt("txtServerType"), tekst);
    // The whole folder path is in view, not cut off at the window's design width.
    const auto* mappe = om.findChild<QLineEdit*>(QStringLiteral("txtDatabase"));
    QVERIFY(mappe->width() > mappe->fontMetrics().horizontalAdvance(DataMappeSti));
    NullstillGlobaleData();
}
