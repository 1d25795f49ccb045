/*
 * Drives the system dialog through its own widgets, found by object name, and checks the result in
 * the widgets, the database, the log and the main window. Each test builds its own System fixture,
 * if needed with a function that prepares the database, and then changes pages, types or clicks. A
 * Svar object must exist before the step that asks something, since it both answers the questions
 * and records them. Tjener plays the download server for the update test. Slots ending in _data
 * supply the rows that the test of the same name fetches.
 */
#include "TestFRMSystem.h"

#include "SystemFixtur.h"
#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "admin/FRMGrunnlagsdata.h"
#include "admin/FRMSystem.h"
#include "admin/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <functional>

SKOLE_TEST(TestFRMSystem);

namespace {

// The system dialog with the page showing and the program's settings file at hand.
class System : public Systemdialog {
public:
    using Systemdialog::Systemdialog;
    // Read from the page stack and not from the list, so a test can catch the two drifting apart.
    int side() const { return finn<QStackedWidget>("Sider")->currentIndex(); }
    // Adds lines to the program's settings file.
    void innstilling(const QString& linjer) const {
        // The folder and the file name are joined without a separator, so ExeMappe has to end in
        // one.
        QFile ini(ExeMappe + QStringLiteral("OrvSkole.ini"));
        // Append keeps the settings already in the file and creates the file if there is none.
        // Each caller therefore passes its own section heading along with the key.
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(linjer.toUtf8());
    }
};

// Records every question; answers with `svar` (OK when empty).
class Svar {
public:
    // The callback handed to m_aktiv captures this, so the object has to stay at the address where
    // it was built.
    explicit Svar(std::function<int(const Dialogs::Question&)> svar = {})
        : m_svar(std::move(svar)), m_aktiv([this](const Dialogs::Question& q) {
              // The question is recorded before it is answered, so it counts even when the answer
              // turns it down.
              spurt << q;
              return m_svar ? m_svar(q) : int(mrOk);
          }) {}
    // Picks out the message boxes only. Other kinds, such as the code dialog in orvys(), stay in
    // spurt but not in this list, which is why that test can expect it to be empty.
    QStringList meldinger() const {
        QStringList t;
        for (const Dialogs::Question& q : spurt)
            if (q.kind == u"meldingsboks")
                t << q.text;
        return t;
    }
    QList<Dialogs::Question> spurt;

private:
    // Declared before m_aktiv, as spurt is: members are built in this order and destroyed in
    // reverse, so the callback has both for as long as m_aktiv lives.
    std::function<int(const Dialogs::Question&)> m_svar;
    Dialogs::ScopedAnswerer m_aktiv;
};

// A web server on this machine that serves fixed files by path.
class Tjener {
public:
    Tjener() {
        // No port is given, so the system picks a free one; adresse() reads it back, and test runs
        // side by side do not collide.
        m_tjener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_tjener, &QTcpServer::newConnection, [this] {
            // The socket is a child of the server and is deleted with it at the latest.
            QTcpSocket* s = m_tjener.nextPendingConnection();
            // With the socket as context object, the connection ends when the socket does.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { svar(s); });
        });
    }
    // The path must start with a slash, because it is compared with the path in the request line
    // and is put straight after the port in adresse().
    void legg(const QString& sti, const QByteArray& innhold) { m_filer.insert(sti, innhold); }
    QString adresse(const QString& sti) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_tjener.serverPort()).arg(sti);
    }

private:
    void svar(QTcpSocket* s) {
        // A request may arrive in pieces. Until the first line is complete nothing is consumed,
        // and the next readyRead tries again.
        if (!s->canReadLine())
            return;
        // "GET /oppsett.sh HTTP/1.1" split at the spaces gives "/oppsett.sh" as part 1. A line
        // without spaces gives an empty path, which ends as a 404 unless that path was added.
        const QString sti = QString::fromUtf8(s->readLine().split(' ').value(1));
        // The request headers play no part in the answer and are thrown away.
        s->readAll();
        const bool finnes = m_filer.contains(sti);
        // An unknown path gives an empty body, so the 404 goes out with Content-Length 0.
        const QByteArray innhold = m_filer.value(sti);
        s->write(QByteArray("HTTP/1.1 ") + (finnes ? "200 OK" : "404 Not Found") +
                 "\r\nContent-Length: " + QByteArray::number(innhold.size()) +
                 "\r\nConnection: close\r\n\r\n" + innhold);
        // Closes only after the written bytes have been sent, so a large file is not cut short.
        s->disconnectFromHost();
    }
    QTcpServer m_tjener;
    QHash<QString, QByteArray> m_filer;
};

} // namespace

// QtTest calls this once before the first test, so the registration is in place for every test and
// data row.
void TestFRMSystem::initTestCase() {
    RegistrerAdministrasjon();
}

void TestFRMSystem::sider() {
    System s(ServerKind::Local);
    // This list and the next belong together by index: row 2, "Rydd", must lead to page 2,
    // "SideRydd". A page put into one of them only shifts all that follow.
    const QStringList tekster{"Backup",         "Nedlasting",      "Rydd",
                              "Skoler",         "Brukere",         "Avslutt",
                              "Eksportoppsett", "Import folkereg", "ORVys"};
    const QStringList sider{"SideBackup",  "SideNedlasting", "SideRydd",
                            "SideSkoler",  "SideBrukere",    "SideAvslutt",
                            "SideEksport", "SideImportFreg", "SideORVys"};
    auto* liste = s.finn<QListWidget>("lbSystem");
    auto* stabel = s.finn<QStackedWidget>("Sider");
    // The counts are compared first, because item(i) and widget(i) return null past the end and
    // the loop uses them unchecked.
    QCOMPARE(liste->count(), tekster.size());
    QCOMPARE(stabel->count(), sider.size());
    for (int i = 0; i < tekster.size(); ++i) {
        QCOMPARE(liste->item(i)->text(), tekster[i]);
        QCOMPARE(stabel->widget(i)->objectName(), sider[i]);
    }
    QCOMPARE(liste->currentRow(), 0);
    QCOMPARE(s.side(), 0);
    QCOMPARE(s.finn<QToolButton>("B_popSystemSkjema")->text(), QStringLiteral("System"));
    // A missing icon is accepted only when no form pictures are loaded at all.
    QVERIFY(!s.finn<QToolButton>("B_popSystemSkjema")->icon().isNull() || SkjemaBilder.isEmpty());
    QCOMPARE(s.finn<QPushButton>("btnOppdaterProgram")->text(), QStringLiteral("Oppdater"));
    QCOMPARE(s.finn<QPushButton>("btnRyddeDB")->text(), QStringLiteral("Utfør"));
    QVERIFY(s.finn<QPlainTextEdit>("memoStatus")->isReadOnly());
    QVERIFY(s.finn<QProgressBar>("progressOppdatering"));

    // Clicking the list changes page; the chosen page stays over a new show.
    liste->setCurrentRow(TFRM_System::kSideRydd);
    QCOMPARE(s.side(), int(TFRM_System::kSideRydd));
    // Stands in for showing the dialog a second time; neither the page nor the list row may jump
    // back to 0.
    s.skjema->FormShow();
    QCOMPARE(s.side(), int(TFRM_System::kSideRydd));
    QCOMPARE(liste->currentRow(), int(TFRM_System::kSideRydd));
}

void TestFRMSystem::sprak_data() {
    QTest::addColumn<QString>("malform");
    // Read by position in sprak(). After the six texts named here come entry 6, the caption of the
    // first band in the users grid, and entry 7, the caption of its GrunnlagsdataRediger column.
    QTest::addColumn<QStringList>("tekster"); // title, school name, name, message, guardians,
                                              // file name
    QTest::addColumn<QString>("skoletype");
    // Has to be a whole line of memRydd, since the test splits the memo at line breaks and looks
    // for an equal entry.
    QTest::addColumn<QString>("ryddLinje");
    QTest::newRow("bokmål") << "BM"
                            << QStringList{" Administrere skoler i databasen",
                                           "Skolenavn:",
                                           "Navn:",
                                           "Melding til brukeren:",
                                           "Ta med foresatte",
                                           "Filnavn",
                                           "Bruker",
                                           "Skolen"}
                            << "Ordinær grunnskole"
                            << "Ingen andre kan ha programmet oppe når du kjører denne "
                               "funksjonen.";
    QTest::newRow("nynorsk") << "NN"
                             << QStringList{" Administrere skolar i databasen",
                                            "Skolenamn:",
                                            "Namn:",
                                            "Melding til brukaren:",
                                            "Ta med føresette",
                                            "Filnamn",
                                            "Brukar",
                                            "Skolen"}
                             << "Ordinær grunnskule"
                             << "Ingen andre kan ha programmet oppe når du køyrer denne "
                                "funksjonen.";
}

void TestFRMSystem::sprak() {
    QFETCH(QString, malform);
    QFETCH(QStringList, tekster);
    QFETCH(QString, skoletype);
    QFETCH(QString, ryddLinje);
    System s(ServerKind::Local, [](Database& db) {
        // Gives school type GR a nynorsk name that differs from the bokmål one, so the type shown
        // tells which of the two was read.
        db.exec(QStringLiteral("UPDATE SkoleType SET NavnNN = ? WHERE Kode = 'GR'"),
                {QStringLiteral("Ordinær grunnskule")});
    });
    // The language changes after the fixture is built, so it is the following FormShow that has to
    // bring the texts in the new language.
    AktivMalform = malform;
    s.skjema->FormShow();
    QCOMPARE(s.finn<QLabel>("pnlSkolerTittel")->text(), tekster[0]);
    QCOMPARE(s.finn<QLabel>("lblSkolenavn")->text(), tekster[1]);
    QCOMPARE(s.finn<QLabel>("lblKommuneNavn")->text(), tekster[2]);
    QCOMPARE(s.finn<QLabel>("lblMelding")->text(), tekster[3]);
    QCOMPARE(s.finn<QCheckBox>("chkItsLearningForesatte")->text(), tekster[4]);
    QCOMPARE(s.finn<QCheckBox>("chkFronterForesatte")->text(), tekster[4]);
    QCOMPARE(s.finn<QLabel>("lblFronterFilnavn")->text(), tekster[5]);
    QCOMPARE(s.finn<QLabel>("lblItslearningFilnavn")->text(), tekster[5]);
    // The users grid: its first band and a column of the rights band.
    auto* brukere = s.finn<GridView>("DBG_Brukere");
    // value() gives an empty band when there is none, so a grid without bands fails the comparison
    // instead of crashing.
    QCOMPARE(brukere->bands().value(0).caption, tekster[6]);
    QCOMPARE(brukere->columns()
                 .value(brukere->columnIndex(QStringLiteral("GrunnlagsdataRediger")))
                 .caption,
             tekster[7]);
    // The current school is of type GR.
    QCOMPARE(s.finn<QComboBox>("CB_Skoletype")->currentText(), skoletype);
    QVERIFY(s.finn<QPlainTextEdit>("memRydd")->toPlainText().split(u'\n').contains(ryddLinje));
    QVERIFY(!s.finn<QPlainTextEdit>("memNedlastingInfo")->toPlainText().isEmpty());
}

void TestFRMSystem::orvys_data() {
    QTest::addColumn<QString>("innstilling");
    // What the code dialog returns: Accepted as if OK was pressed, Rejected as if it was
    // cancelled.
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<bool>("apnes");
    const int ok = QDialog::Accepted;
    // The setting holds the code's hash; the code itself is never stored.
    const QString hash = PasswordHash::hash(QStringLiteral("Hemmel1"));
    QTest::newRow("riktig kode") << hash << ok << "Hemmel1" << true;
    // The right code has seven characters; with one more after it the code must be refused, so it
    // may not be cut to length before the check.
    QTest::newRow("mer enn sju tegn") << hash << ok << "Hemmel1x" << false;
    QTest::newRow("feil kode") << hash << ok << "Hemmel2" << false;
    QTest::newRow("store og små bokstaver") << hash << ok << "hemmel1" << false;
    QTest::newRow("tom kode") << hash << ok << "" << false;
    // The right code is typed but the dialog is cancelled, so the result of the dialog counts
    // before the text in it.
    QTest::newRow("avbrutt") << hash << int(QDialog::Rejected) << "Hemmel1" << false;
    // With an empty setting the test writes no section at all. An empty code must not pass as
    // equal to a missing one.
    QTest::newRow("ingen kode innstilt") << "" << ok << "" << false;
    // Typed text and setting are equal here, yet access is refused: the setting only counts as a
    // hash.
    QTest::newRow("klartekst i innstillingen") << "Hemmel1" << ok << "Hemmel1" << false;
}

void TestFRMSystem::orvys() {
    QFETCH(QString, innstilling);
    QFETCH(int, svar);
    QFETCH(QString, kode);
    QFETCH(bool, apnes);
    System s(ServerKind::Local);
    if (!innstilling.isEmpty())
        s.innstilling(QStringLiteral("[ORVys]\nTilgangskode=%1\n").arg(innstilling));
    // Starts from a page other than the first, so a refusal can be seen to return to the page the
    // user came from and not just to page 0.
    s.skjema->lbSystemClick(TFRM_System::kSideSkoler);
    bool maskert = false;
    // Runs while the code dialog is being asked for, which is the one moment its field can be
    // inspected and filled in.
    Svar svarer([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return int(mrOk);
        // For questions of kind "dialog" the text is the object name of the dialog, which is
        // looked up among the children of the form.
        auto* dialog = s.skjema->findChild<QDialog*>(q.text);
        auto* felt = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("txtKode")) : nullptr;
        // If the dialog or its field is not found, maskert stays false and the check after the
        // page change fails.
        if (!felt)
            return int(QDialog::Rejected);
        maskert = felt->echoMode() == QLineEdit::Password &&
                  dialog->windowTitle() == u"ORVys - Systemtilgang for ORV";
        felt->setText(kode);
        return svar;
    });
    // Goes through the list as a user would. The dialog is asked for and answered before this call
    // returns.
    s.finn<QListWidget>("lbSystem")->setCurrentRow(TFRM_System::kSideORVys);
    QVERIFY(maskert);
    const int vist = apnes ? TFRM_System::kSideORVys : TFRM_System::kSideSkoler;
    QCOMPARE(s.side(), vist);
    // After a refusal the selected list row has to go back together with the page.
    QCOMPARE(s.finn<QListWidget>("lbSystem")->currentRow(), vist);
    // A refusal is silent: the code dialog is the only question, and no message box follows it.
    QCOMPARE(svarer.meldinger(), QStringList());
    // Each attempt leaves a line in the log, never the code that was typed.
    QFile logg(LoggFil());
    // A log that cannot be opened reads as empty, which fails the next check when the dialog was
    // accepted and is allowed when it was cancelled.
    const QString linjer =
        logg.open(QIODevice::ReadOnly) ? QString::fromUtf8(logg.readAll()) : QString();
    if (svar == QDialog::Accepted)
        QVERIFY(linjer.contains(QStringLiteral("Systemtilgang")));
    // Every text contains the empty string, so the rows with an empty code have to be left out
    // here.
    if (!kode.isEmpty())
        QVERIFY(!linjer.contains(kode));
}

// The duration goes back to 30 in two ways: when the page is entered again and when the dialog is
// shown again. What was typed earlier must not survive either of them.
void TestFRMSystem::varighetNullstilles() {
    System s(ServerKind::Local);
    auto* varighet = s.finn<QLineEdit>("txtVarighet");
    QVERIFY(!varighet->isEnabled());
    // isHidden() tells whether the field itself is hidden. isVisible() would be false for every
    // field here, since the test never shows the form.
    QVERIFY(varighet->isHidden());
    s.skjema->lbSystemClick(TFRM_System::kSideAvslutt);
    QCOMPARE(varighet->text(), QStringLiteral("30"));
    // Moves the value away from 30, so that finding 30 again proves a reset.
    varighet->setText(QStringLiteral("45"));
    s.skjema->lbSystemClick(TFRM_System::kSideBackup);
    s.skjema->lbSystemClick(TFRM_System::kSideAvslutt);
    QCOMPARE(varighet->text(), QStringLiteral("30"));
    varighet->setText(QStringLiteral("45"));
    s.skjema->FormShow();
    QCOMPARE(varighet->text(), QStringLiteral("30"));
}

void TestFRMSystem::vigoId_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("godtatt");
    // Empty when the text is accepted; otherwise the one message expected.
    QTest::addColumn<QString>("melding");
    const QString sifre = QStringLiteral("VIGO-id skal bestå av 5 siffer!");
    QTest::newRow("4 tegn") << "1234" << false << sifre;
    // Longer than the field holds: refused by the field itself, naming its label, and only so.
    QTest::newRow("6 tegn") << "123456" << false
                            << "Teksten i feltet VIGO-Id er for lang: høyst 5 tegn.";
    QTest::newRow("5 tegn") << "12345" << true << QString();
    // The number of characters decides: "ab-cd" has five and is accepted, while "1234" has four
    // and is refused.
    QTest::newRow("5 tegn, ikke sifre") << "ab-cd" << true << QString();
    // An empty field is accepted too, so an id can be removed again.
    QTest::newRow("tom") << "" << true << QString();
}

void TestFRMSystem::vigoId() {
    QFETCH(QString, tekst);
    QFETCH(bool, godtatt);
    QFETCH(QString, melding);
    const QString sifre = QStringLiteral("VIGO-id skal bestå av 5 siffer!");
    System s(ServerKind::Local);
    s.skjema->show();
    // Focus and the Tab key work only in an active window, and this test depends on both.
    QVERIFY(QTest::qWaitForWindowActive(s.skjema));
    s.skjema->lbSystemClick(TFRM_System::kSideSkoler);
    const QVariant skole = s.skjema->sqlSkoler.value(QStringLiteral("Id"));
    // Asks the database and not the dataset, because the dataset could hold an edit that was never
    // stored.
    const auto iDatabasen = [&] {
        return s.db()
            .scalar(QStringLiteral("SELECT VigoId FROM Skole WHERE Id = ?"), {skole})
            .toString();
    };
    // Has to be read before anything is typed; a refused text must leave exactly this value in the
    // row.
    const QString lagret = iDatabasen();
    Svar svar;
    // The field's own refusals are told where the main window tells them.
    QStringList feltet;
    DataWidgets::setErrorHandler([&feltet](const QString& m) { feltet << m; });
    // The handler is shared by the whole program and points at the local list above. QCOMPARE
    // returns early on failure, so the guard removes the handler on every way out, before the list
    // is gone.
    const auto ingenHandler = qScopeGuard([] { DataWidgets::setErrorHandler({}); });
    auto* felt = s.finn<QLineEdit>("F_VigoId");
    // Put in as a person does: pasted over what the field held (a longer text than typing
    // takes), then Tab.
    felt->setFocus();
    QGuiApplication::clipboard()->setText(tekst);
    QTest::keyClick(felt, Qt::Key_A, Qt::ControlModifier);
    // Pasting an empty clipboard would leave the old text standing, so the empty case deletes the
    // selection instead.
    if (tekst.isEmpty())
        QTest::keyClick(felt, Qt::Key_Delete);
    else
        QTest::keyClick(felt, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(felt, Qt::Key_Tab);
    // Lets work queued by leaving the field run before the messages and the stored row are looked
    // at.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A refusal comes either as a message box or through the field's handler. Joining both lists
    // checks that it is told once in all: "123456" gives the message about length and not also the
    // one about digits.
    QCOMPARE(svar.meldinger() + feltet, godtatt ? QStringList() : QStringList{melding});
    // What is refused never reaches the school row; what is taken is stored.
    QCOMPARE(iDatabasen(), godtatt ? tekst : lagret);
    // What was typed stays for mending, selected, with the keyboard in it.
    QCOMPARE(felt->text(), tekst);
    // Accepted text lets Tab move on, so focus and selection are checked only for refused text.
    if (!godtatt) {
        QCOMPARE(QApplication::focusWidget(), felt);
        QCOMPARE(felt->selectedText(), tekst);
        // Left again unchanged: not told again, still not stored.
        QTest::keyClick(felt, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(svar.meldinger() + feltet, QStringList{melding});
    }
}

void TestFRMSystem::kortnavnEtterEndre() {
    System s(ServerKind::Local);
    Svar svar;
    auto* kortnavn = s.finn<QLineEdit>("txtSkoleKortNavn");
    QVERIFY(kortnavn->isReadOnly());
    // The default Svar answers the warning with OK, and that answer is what opens the field.
    s.finn<QPushButton>("K_EndreSkoleKortNavn")->click();
    QCOMPARE(svar.meldinger(),
             QStringList{"Skolens kortnavn brukes i forbindelse med eksport. Så om det er brukt "
                         "i eksport, så vil endring bryte eksporten"});
    QVERIFY(!kortnavn->isReadOnly());
    // Only the short name is opened; the place name stays locked.
    QCOMPARE(s.finn<QLineEdit>("F_Poststed")->isReadOnly(), true);
}

void TestFRMSystem::tastaturFlytterFokus() {
    System s(ServerKind::Local);
    s.skjema->show();
    s.skjema->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.skjema));
    s.skjema->lbSystemClick(TFRM_System::kSideSkoler);
    auto* navn = s.finn<QLineEdit>("F_SkoleNavn");
    // The focus may arrive a little after the page change, so the check is repeated until it holds
    // or time runs out.
    QTRY_COMPARE(QApplication::focusWidget(), navn);
    // Enter goes to the next field and Up to the one before, so the pair ends where it began.
    QTest::keyClick(navn, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.finn<QWidget>("txtSkoleKortNavn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), navn);
    // No wrapping: Up at the first field and Enter at the last one leave the focus there.
    auto* skjema = qobject_cast<QFormLayout*>(s.finn<QWidget>("pnlSkolefelt")->layout());
    QWidget* forste = skjema->itemAt(0, QFormLayout::FieldRole)->widget();
    QWidget* siste = nullptr;
    // Searches from the bottom for the last field where Enter should move the focus. Memos keep
    // Enter for themselves and a disabled field cannot take the focus, so both are passed over.
    for (int r = skjema->rowCount() - 1; r >= 0 && !siste; --r)
        if (QWidget* w = skjema->itemAt(r, QFormLayout::FieldRole)->widget();
            !qobject_cast<QPlainTextEdit*>(w) && w->isEnabled())
            siste = w;
    for (const auto& [felt, tast] :
         {std::pair{forste, Qt::Key_Up}, std::pair{siste, Qt::Key_Return}}) {
        felt->setFocus();
        QTest::keyClick(felt, tast);
        QCOMPARE(QApplication::focusWidget(), felt);
    }
    auto* type = s.finn<QWidget>("CB_Skoletype");
    type->setFocus();
    // In a combo box Down usually changes the choice; here it has to move to the next field.
    QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), s.finn<QWidget>("CB_Lovverk"));
    // The address memo keeps Enter for a new line.
    auto* adresse = s.finn<QPlainTextEdit>("F_Adresse");
    adresse->setFocus();
    QTest::keyClicks(adresse, QStringLiteral("Veien 1"));
    QTest::keyClick(adresse, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), adresse);
    QVERIFY(adresse->toPlainText().contains(u'\n'));
    // The text is set directly and not typed, which shows that the limit cuts longer text as well:
    // 120 characters become 100.
    adresse->setPlainText(QString(120, u'x'));
    QCOMPARE(adresse->toPlainText().size(), 100);
}

void TestFRMSystem::skolelisten_data() {
    TestDb::addEngineRows();
}

void TestFRMSystem::skolelisten() {
    QFETCH_ENGINE(engine);
    QString postnr;
    QString poststed;
    // Prepares a second school with a post number known to exist, and keeps the place name that
    // belongs to it for the checks below.
    System s(engine, [&](Database& db) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Postnr, Poststed FROM Poststed ORDER BY "
                                             "Postnr LIMIT 1"));
        QVERIFY(q.next());
        postnr = q.value(0).toString();
        poststed = q.value(1).toString();
        // Only the post number is stored with the school, so the place name the dataset shows must
        // come from the Poststed table. LmsURL is filled in although the dataset is expected to
        // leave that column out.
        db.exec(QStringLiteral("INSERT INTO Skole (SkoleNavn, SkoleNavnNytt, PostNr, LmsURL) "
                               "VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Annen skole"), QStringLiteral("Annen skole"), postnr,
                 QStringLiteral("https://lms.example.no")});
    });
    Dataset& skoler = s.skjema->sqlSkoler;
    // The school the fixture brings and the one added above.
    QCOMPARE(skoler.rowCount(), 2);
    QVERIFY(skoler.hasField(QStringLiteral("KommOrgNr")));
    QVERIFY(!skoler.hasField(QStringLiteral("LmsURL")));
    // Also moves to the added school, which makes it the row that is edited and stored further
    // down.
    QVERIFY(skoler.locate(QStringLiteral("SkoleNavnNytt"), QStringLiteral("Annen skole")));
    QCOMPARE(skoler.text(QStringLiteral("Poststed")), poststed);
    QCOMPARE(s.finn<QLineEdit>("F_Poststed")->text(), poststed);
    auto* grid = s.finn<GridView>("DBG_Skoler");
    QCOMPARE(grid->columns().size(), 1);
    QCOMPARE(grid->columns().front().caption, QStringLiteral("Skolenavn"));
    QVERIFY(s.skjema->sqlBrukere.isOpen());

    // Leaving the page writes the school being edited.
    s.skjema->lbSystemClick(TFRM_System::kSideSkoler);
    skoler.edit();
    skoler.setValue(QStringLiteral("Telefon"), QStringLiteral("22334455"));
    s.skjema->lbSystemClick(TFRM_System::kSideBrukere);
    QVERIFY(!skoler.isEditing());
    // Read from the database, since the dataset would show the new number even if it had not been
    // written.
    QCOMPARE(s.inn.db()
                 .scalar(QStringLiteral("SELECT Telefon FROM Skole WHERE SkoleNavnNytt = ?"),
                         {QStringLiteral("Annen skole")})
                 .toString(),
             QStringLiteral("22334455"));
}

void TestFRMSystem::ulagretEndringSkrivesVedAvslutning_data() {
    TestDb::addEngineRows();
}

void TestFRMSystem::ulagretEndringSkrivesVedAvslutning() {
    QFETCH_ENGINE(engine);
    System s(engine);
    TFRM_Hoved& hoved = s.inn.hovedvindu();
    hoved.VisSkjemaTag(7);
    // The main window must have this form as its active one, as closing the window is what has to
    // save its data.
    QCOMPARE(hoved.AktivtSkjema(), s.skjema);
    s.skjema->lbSystemClick(TFRM_System::kSideSkoler);
    // A row in edit, and a field typed in but not yet left.
    s.skjema->sqlSkoler.edit();
    // The two changes wait in different places, this one in the dataset and the next only in the
    // text of the widget. Closing has to collect the widget text before it stores the row.
    s.skjema->sqlSkoler.setValue(QStringLiteral("SkoleNavnNytt"), QStringLiteral("Nytt navn"));
    s.finn<QLineEdit>("F_Telefon")->setText(QStringLiteral("12345678"));
    hoved.close();
    // Shows that closing went through, once. In avvistRadHolderSkjemaetApent() the same counter
    // stays at 0.
    QCOMPARE(s.inn.avsluttet(), 1);
    QSqlQuery q =
        s.inn.db().exec(QStringLiteral("SELECT SkoleNavnNytt, Telefon FROM Skole WHERE Id = 1"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Nytt navn"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("12345678"));
}

void TestFRMSystem::avvistRadHolderSkjemaetApent_data() {
    TestDb::addEngineRows();
}

// A user row the save refuses keeps the form open on it, when the user leaves the form and when
// he closes the program: told once each time, nothing written, what he typed still there.
void TestFRMSystem::avvistRadHolderSkjemaetApent() {
    QFETCH_ENGINE(engine);
    System s(engine);
    TFRM_Hoved& hoved = s.inn.hovedvindu();
    hoved.VisSkjemaTag(7);
    s.skjema->lbSystemClick(TFRM_System::kSideBrukere);
    Dataset& brukere = s.skjema->sqlBrukere;
    const auto lerere = [&] {
        return s.inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer")).toInt();
    };
    // The count before the new row; it must hold through both refusals and grow by one when the
    // row is accepted.
    const int for_ = lerere();
    QTest::mouseClick(s.finn<QToolButton>("K_Ny_Bruker"), Qt::LeftButton);
    GridView& grid = *s.finn<GridView>("DBG_Brukere");
    QVERIFY(QTest::qWaitForWindowActive(grid.window()));
    // Asks for the current row on every call and does not keep a number, so it follows the new
    // user if the row gets another place in the list.
    const auto skriv = [&](const char* felt, const char* tekst) {
        TestTaster::skrivICelle(grid, brukere.currentRow(), QString::fromUtf8(felt),
                                QString::fromUtf8(tekst), Qt::Key_Return);
    };
    skriv("Etternavn", "Felles");
    skriv("Brukernavn", "ADMIN");
    // Created after the typing, so its list begins with the first attempt to leave the form.
    const Meldingssvar svar;
    const QString iBruk =
        QStringLiteral("Brukernavnet \"ADMIN\" er allerede i bruk. Velg et annet brukernavn.");

    // Showing the main window itself is how the user leaves the form. The taken user name stops
    // it, so the system form stays active with the row in edit.
    hoved.VisSkjema(&hoved);
    QCOMPARE(svar.meldinger(), QStringList{iBruk});
    QCOMPARE(hoved.AktivtSkjema(), s.skjema);
    QVERIFY(brukere.isEditing());
    QCOMPARE(brukere.text(QStringLiteral("Etternavn")), QStringLiteral("Felles"));

    brukere.setValue(QStringLiteral("Brukernavn"), QStringLiteral("ADMIN"));
    hoved.close();
    QCOMPARE(s.inn.avsluttet(), 0);
    // One message from leaving the form and one from closing the program, and no third.
    QCOMPARE(svar.meldinger(), (QStringList{iBruk, iBruk}));
    QCOMPARE(lerere(), for_);

    // Put right, the row is stored on the way out, still a user of all schools, and the list
    // shows it when it is read again.
    skriv("Brukernavn", "Felles");
    hoved.VisSkjema(&hoved);
    QCOMPARE(hoved.AktivtSkjema(), &hoved);
    QCOMPARE(lerere(), for_ + 1);
    QCOMPARE(s.inn.db()
                 .scalar(QStringLiteral("SELECT SkoleId FROM Lerer WHERE Brukernavn = 'Felles'"))
                 .toString(),
             QStringLiteral("0"));
    s.skjema->InitSql();
    QVERIFY(brukere.locate(QStringLiteral("Brukernavn"), QStringLiteral("Felles")));
}

void TestFRMSystem::omdoptSkoleVisesIHovedvinduet() {
    System s(ServerKind::Local);
    TFRM_Hoved& hoved = s.inn.hovedvindu();
    Dataset& skoler = s.skjema->sqlSkoler;
    // The name is to change in the main window only for the school that is in use, so the dataset
    // must stand on that one.
    QVERIFY(skoler.locate(QStringLiteral("Id"), BrukerTilgang.SkoleId));
    skoler.edit();
    skoler.setValue(QStringLiteral("SkoleNavn"), QStringLiteral("Åsen skole"));
    // The two name columns get different texts, so the checks can tell which of them the main
    // window reads.
    skoler.setValue(QStringLiteral("SkoleNavnNytt"), QStringLiteral("Åsen skole og SFO"));
    // Nothing is reloaded after this; storing the row must itself renew the chooser and the global
    // school name.
    skoler.post();
    // The chooser lists the name the logon lists and the page edits.
    QCOMPARE(hoved.findChild<QComboBox*>(QStringLiteral("CB_Skole"))->currentText(),
             QStringLiteral("Åsen skole og SFO"));
    QCOMPARE(AktivtSkolenavn, QStringLiteral("Åsen skole og SFO"));
}

namespace {

// Clicks the field and replaces its text by typing; a line is left with Tab (a memo keeps it,
// so the next click leaves it).
void tastInn(QWidget* felt, const QString& tekst) {
    QTest::mouseClick(felt, Qt::LeftButton);
    // Selects the old text, so that the first key typed replaces it.
    QTest::keyClick(felt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(felt, tekst);
    if (qobject_cast<QLineEdit*>(felt))
        QTest::keyClick(felt, Qt::Key_Tab);
}

void klikkSide(const System& s, int side) {
    auto* liste = s.finn<QListWidget>("lbSystem");
    // Item views receive the mouse on their viewport, and visualItemRect() gives its position in
    // the same coordinates.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualItemRect(liste->item(side)).center());
    QCOMPARE(s.side(), side);
}

} // namespace

void TestFRMSystem::skolesidenViserLagretSkole_data() {
    TestDb::addEngineRows();
}

// The schools page shows what the school page of the base data stored a moment ago, and a
// school renamed there is named so in the main window's school chooser at once: an office
// worker types on both pages with the keyboard.
void TestFRMSystem::skolesidenViserLagretSkole() {
    QFETCH_ENGINE(engine);
    System s(engine);
    TFRM_Hoved& hoved = s.inn.hovedvindu();
    hoved.show();
    QVERIFY(QTest::qWaitForWindowActive(&hoved));
    hoved.VisSkjemaTag(5);
    TFRM_Grunnlagsdata* grunnlag = FRM_Grunnlagsdata();
    grunnlag->Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    // Object names with the text to type. The fields are named alike on both forms, so the same
    // table is used for typing on one and checking on the other.
    const QList<std::pair<const char*, QString>> verdier{{"F_PostNr", "0150"},
                                                         {"F_Telefon", "22334455"},
                                                         {"F_Epost", "post@asen.no"},
                                                         {"F_OrgNr", "987654321"},
                                                         {"F_KommuneNr", "0301"}};
    // The address comes first because a memo is not left by Tab; the click in F_PostNr that
    // follows is what leaves it.
    tastInn(grunnlag->findChild<QPlainTextEdit*>(QStringLiteral("F_Adresse")),
            QStringLiteral("Åsveien 1"));
    for (const auto& [navn, verdi] : verdier)
        tastInn(grunnlag->findChild<QLineEdit*>(QString::fromUtf8(navn)), verdi);

    hoved.VisSkjemaTag(7);
    QCOMPARE(hoved.AktivtSkjema(), s.skjema);
    klikkSide(s, TFRM_System::kSideSkoler);
    // The page must open on the school in use, otherwise the comparisons below would look at
    // another row.
    QCOMPARE(s.skjema->sqlSkoler.asInt(QStringLiteral("Id")), BrukerTilgang.SkoleId);
    for (const auto& [navn, verdi] : verdier)
        QCOMPARE(s.finn<QLineEdit>(navn)->text(), verdi);
    QCOMPARE(s.finn<QPlainTextEdit>("F_Adresse")->toPlainText(), QStringLiteral("Åsveien 1"));
    // Was never typed: it follows from post number 0150.
    QCOMPARE(s.finn<QLineEdit>("F_Poststed")->text(), QStringLiteral("OSLO"));

    tastInn(s.finn<QLineEdit>("F_SkoleNavn"), QStringLiteral("Åsen skole og SFO"));
    // Leaving the page is what stores the school, and the chooser has to show the new name
    // straight afterwards.
    klikkSide(s, TFRM_System::kSideBrukere);
    auto* velger = hoved.findChild<QComboBox*>(QStringLiteral("CB_Skole"));
    QCOMPARE(velger->currentText(), QStringLiteral("Åsen skole og SFO"));
    // The field named F_SkoleNavn is stored in the column SkoleNavnNytt, and only the one school
    // may have got the name.
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole WHERE SkoleNavnNytt = ?"),
                    {QStringLiteral("Åsen skole og SFO")}),
             1);
}

void TestFRMSystem::rettigheter_data() {
    QTest::addColumn<bool>("system");
    QTest::newRow("med System") << true;
    QTest::newRow("uten System") << false;
}

void TestFRMSystem::rettigheter() {
    QFETCH(bool, system);
    System s(ServerKind::Local, [system](Database& db) {
        // Sets the right in the database before the main window is looked at; the menu item must
        // then follow this column.
        db.exec(QStringLiteral("UPDATE Lerer SET System = ? WHERE Id = 1"), {system});
    });
    TFRM_Hoved& hoved = s.inn.hovedvindu();
    auto* vis = hoved.findChild<QAction*>(QStringLiteral("mnuVisSystem"));
    QVERIFY(vis);
    QCOMPARE(vis->isEnabled(), system);
    // A disabled action ignores trigger(), so without the right there is nothing more to try.
    if (system) {
        vis->trigger();
        QCOMPARE(hoved.AktivtSkjema(), s.skjema);
        QVERIFY(s.skjema->isVisible());
    }
}

void TestFRMSystem::oppdatering_data() {
    QTest::addColumn<QString>("versjon");
    QTest::addColumn<bool>("riktigSum");
    QTest::addColumn<bool>("tjenerFinnes");
    // Empty when the last line is not checked, as in the row without a server.
    QTest::addColumn<QString>("sisteLinje"); // of memoStatus
    QTest::addColumn<bool>("feilmelding");
    // Offers the version that is already running, so the program finds nothing new; the question
    // about it is answered with No in the test.
    QTest::newRow("ingen ny versjon, nei") << QString::fromUtf8(kProgVersjon) << true << true
                                           << "Ingen ny versjon er lastet ned." << false;
    // The version is newer, so the file is downloaded, but its checksum is that of other content.
    QTest::newRow("feil kontrollsum")
        << "2099.1" << false << true
        << "Den nedlastede filen stemmer ikke med oppdateringsbeskrivelsen (feil kontrollsum). "
           "Filen er slettet og ble ikke startet."
        << true;
    QTest::newRow("ingen tjener") << "2099.1" << true << false << "" << true;
}

void TestFRMSystem::oppdatering() {
    QFETCH(QString, versjon);
    QFETCH(bool, riktigSum);
    QFETCH(bool, tjenerFinnes);
    QFETCH(QString, sisteLinje);
    QFETCH(bool, feilmelding);
    // The size matters as well as the content: the progress bar is expected to end at 20000 of
    // 20000.
    const QByteArray installer(20000, 'x');
    Tjener tjener;
    tjener.legg(QStringLiteral("/oppsett.sh"), installer);
    // The wrong sum is a real SHA-256 of another text, so it has the right form and fails only
    // when compared with the file.
    const QByteArray sum =
        QCryptographicHash::hash(riktigSum ? installer : "annet", QCryptographicHash::Sha256)
            .toHex();
    // The description gives the installer by file name alone, and the server has it in the same
    // folder as the description.
    tjener.legg(QStringLiteral("/OrvSkoleNy.inf"),
                QStringLiteral("[Oppdatering]\nVersjon=%1\nFil=oppsett.sh\nSHA256=%2\n")
                    .arg(versjon, QString::fromUtf8(sum))
                    .toUtf8());
    System s(ServerKind::Local);
    // Must be written before the button is pressed. In the row without a server the address points
    // to a port where no server is expected, so the connection fails.
    s.innstilling(QStringLiteral("[Oppdatering]\nAdresse=%1\n")
                      .arg(tjenerFinnes ? tjener.adresse(QStringLiteral("/OrvSkoleNy.inf"))
                                        : QStringLiteral("http://127.0.0.1:1/OrvSkoleNy.inf")));
    s.skjema->lbSystemClick(TFRM_System::kSideNedlasting);
    auto* memo = s.finn<QPlainTextEdit>("memoStatus");
    auto* stolpe = s.finn<QProgressBar>("progressOppdatering");
    // Text left from an earlier run; it must be gone afterwards, so each run starts with an empty
    // status.
    memo->setPlainText(QStringLiteral("fra forrige gang"));
    // No to the question about no new version ends that row there; every other question gets OK.
    Svar svar([](const Dialogs::Question& q) {
        return q.caption == u"Ingen ny versjon" ? int(mrNo) : int(mrOk);
    });
    // The click returns only when the attempt is over, which is why the results can be read at
    // once.
    s.finn<QPushButton>("btnOppdaterProgram")->click();
    const QStringList linjer = memo->toPlainText().split(u'\n');
    QVERIFY(!linjer.contains(QStringLiteral("fra forrige gang")));
    if (!sisteLinje.isEmpty())
        QCOMPARE(linjer.last(), sisteLinje);
    // A wrong checksum and a missing server both end in this message; having no new version does
    // not count as an error.
    QCOMPARE(svar.meldinger().contains(
                 QStringLiteral("Automatisk opppdatering er ikke tilgjengelig på denne maskinen!")),
             feilmelding);
    // Only the checksum row gets here: the whole file is fetched before it is refused, so the bar
    // stands at its maximum.
    if (!riktigSum) {
        QCOMPARE(stolpe->maximum(), int(installer.size()));
        QCOMPARE(stolpe->value(), int(installer.size()));
    }
    // Whatever the outcome, the button must be ready for another attempt.
    QVERIFY(s.finn<QPushButton>("btnOppdaterProgram")->isEnabled());
}
