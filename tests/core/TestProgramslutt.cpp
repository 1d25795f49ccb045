#include "TestProgramslutt.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestKlient.h"
#include "TestMain.h"
#include "Ventetak.h"
#include "platform/sys/PasswordHash.h"
#include "tools/gendb/MunicipalDb.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST_EACH_FUNCTION(TestProgramslutt);

namespace {

// How the program is told to end.
enum class Utlosning {
    Stoppfil,     // another client writes the stop file
    VedPalogging, // the stop file, written while the logon page waits for a user
    Inaktivitet,  // the school closes idle clients (the steps shorten the check)
    Signal,       // SIGTERM, as a desktop logout or a service stop sends it
    Steg,         // the steps themselves end it (a restore)
};

// Whether the SQLite file can be had alone: no log left beside it, an exclusive lock granted.
QString sqliteHoldes(const QString& fil) {
    if (QFile::exists(fil + QStringLiteral("-wal")))
        return QStringLiteral("-wal ligger igjen");
    QString hvorfor;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("eksklusiv"));
        db.setDatabaseName(fil);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QSqlQuery q(db);
        const bool ledig = db.open() && q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
                           q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next() &&
                           q.value(0).toString().toLower() == u"delete" &&
                           q.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
                           q.exec(QStringLiteral("COMMIT"));
        if (!ledig)
            hvorfor = QStringLiteral("ikke eksklusiv: ") + q.lastError().text();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("eksklusiv"));
    return hvorfor;
}

} // namespace

Q_DECLARE_METATYPE(Utlosning)

namespace {

void kolonner() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("steg"); // after the logon, before the end is asked for
    QTest::addColumn<Utlosning>("utlosning");
}

// A small municipality in `db`, ready for the program; `inaktiv`: the school closes idle
// clients at once (the steps shorten its check).
void lagKommune(TestDb::Scratch& db, bool inaktiv) {
    Gendb::generate(db.db(), Gendb::Options::small());
    db.db().exec(
        QStringLiteral("UPDATE Skole SET StartHjelp = FALSE, Inaktiv = ?, InaktivMinutt = 0"),
        {inaktiv});
    db.db().close();
}

// The end state of a run that has ended or is ending (`hva`: how, named when it hangs): the
// process gone with 0 and no crash in its log, its heartbeat removed, the database free. Then
// the database of `db` is open.
void sjekkSlutt(ServerKind engine, TestDb::Scratch& db, TestKlient& klient,
                const QString& hjerteslag, const QString& logg, const QString& hva) {
    QVERIFY2(klient.ventPaaSlutt(hva), qPrintable(klient.grunn()));
    QCOMPARE(klient.prosess().exitStatus(), QProcess::NormalExit);
    QCOMPARE(klient.prosess().exitCode(), 0);
    QVERIFY(!QFile::exists(hjerteslag));
    QFile loggfil(logg);
    if (loggfil.open(QIODevice::ReadOnly))
        QVERIFY2(!loggfil.readAll().contains("Programfeil"), qPrintable(logg));

    if (engine == ServerKind::Local)
        QCOMPARE(sqliteHoldes(db.params().sqliteFile()), QString());
    db.db().open(db.params());
    // The server's backend of a client that has ended leaves a moment after the client's socket
    // closed: asked at once, the view may still list it.
    if (engine == ServerKind::Remote)
        QTRY_COMPARE_WITH_TIMEOUT(
            db.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname "
                                       "= current_database() AND pid <> pg_backend_pid()"))
                .toInt(),
            0, Ventetak::kMs);
}

// The row's end: starts the program on a small municipality, takes the row's steps, has it end
// as the row says and checks the end state: the process gone with 0, its heartbeat removed, the
// database free. What the steps typed is then read with `lagret`, which must give `forventet`.
void endeTabell(const QString& lagret = {}, const QString& forventet = {}) {
    QFETCH_ENGINE(engine);
    QFETCH(QString, steg);
    QFETCH(Utlosning, utlosning);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    lagKommune(db, steg.contains(QStringLiteral("timInaktiv")));
    QTemporaryDir dir;
    const QString program =
        TestKlient::installer(dir.filePath(QStringLiteral("prog")), db.folder(), db.params());
    if (program.isEmpty())
        QSKIP("SKOLE_PROGRAM is not set");

    TestKlient klient(program, dir.filePath(QStringLiteral("config")));
    const bool paaLogget = utlosning != Utlosning::VedPalogging;
    steg.replace(QStringLiteral("%1"), dir.path());
    // Once the steps are done, the checks for the end and its countdowns are hurried on: the
    // countdown still counts every tick, but the run does not sit out its clock.
    if (utlosning == Utlosning::Stoppfil || utlosning == Utlosning::VedPalogging ||
        utlosning == Utlosning::Inaktivitet)
        steg += QStringLiteral(";klar;skynd");
    QVERIFY2(klient.start(steg, {QStringLiteral("1")}, paaLogget), qPrintable(klient.grunn()));
    const QString hjerteslag = klient.hjerteslag(db.folder());
    QVERIFY(QFile::exists(hjerteslag));
    if (utlosning == Utlosning::Stoppfil || utlosning == Utlosning::VedPalogging)
        TestFiles::write(db.folder() + QStringLiteral("/Stoppfil.txt"),
                         "[Info]\r\nBruker=Kari\r\n[Melding]\r\nOppdatering\r\n[EOF]\r\n");
    else if (utlosning == Utlosning::Signal)
        klient.prosess().terminate();
    sjekkSlutt(engine, db, klient, hjerteslag, dir.filePath(QStringLiteral("prog/Skole.log")),
               QString::fromUtf8(QTest::currentDataTag()));
    if (QTest::currentTestFailed())
        return;
    if (!lagret.isEmpty())
        QCOMPARE(db.db().scalar(lagret).toString(), forventet);
}

} // namespace

// Told to end by another client or the desktop: at the logon, or logged on with no form open.
void TestProgramslutt::programmetEnder_data() {
    kolonner();
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("ingen skjema") << QString() << Utlosning::Stoppfil;
        rad("SIGTERM") << QString() << Utlosning::Signal;
        rad("pålogging") << QStringLiteral("vent txtBrukernavn") << Utlosning::VedPalogging;
    });
}

void TestProgramslutt::programmetEnder() {
    endeTabell();
}

// Told to end by the stop file over a window of its own, a modal pick list or a message box
// that waits for its answer.
void TestProgramslutt::overApneVinduer_data() {
    kolonner();
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("hjelp") << QStringLiteral("trykk mnuHjelpHjelp;vent FRM_Hjelp") << Utlosning::Stoppfil;
        rad("forhåndsvisning") << QStringLiteral(
                                      "trykk mnuVisUtskrift;tast PCUtvalg Ctrl+Tab;vent ppViewer")
                               << Utlosning::Stoppfil;
        rad("velgeliste") << QStringLiteral("trykk mnuVisSkolen;trykk K_Vis_Elev;"
                                            "trykk btnTelefonKode;vent FRM_OppslagRetningsnummer")
                          << Utlosning::Stoppfil;
        // The backup's question on a database file, the note that the server keeps the
        // backups on a server.
        rad("meldingsboks") << QStringLiteral(
                                   "trykk mnuVisSystem;trykk K_LagBackup;vent qt_msgbox_label")
                            << Utlosning::Stoppfil;
    });
}

void TestProgramslutt::overApneVinduer() {
    endeTabell();
}

// What is being typed is stored as the program ends: a grade in its cell's editor, a field of
// the pupil card not yet left.
void TestProgramslutt::detSomSkrivesLagres_data() {
    kolonner();
    QTest::addColumn<QString>("lagret");    // a query for what the steps typed, and
    QTest::addColumn<QString>("forventet"); // what it gives after the end
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("karakter i redigering")
            << QStringLiteral("trykk mnuVisKarakter;celle gridTabell 0 Termin;tast gridTabell 4")
            << Utlosning::Stoppfil
            << QStringLiteral("SELECT COUNT(*) FROM ElevKarakter WHERE ElevArId = 81 AND "
                              "Karakter = '4'")
            << QStringLiteral("1");
        // The main window's close (as the window manager's close button sends it) asks the
        // docked form, and ends at once with the grade stored.
        rad("karakter i redigering, hovedvinduet lukkes")
            << QStringLiteral("trykk mnuVisKarakter;celle gridTabell 0 Termin;tast gridTabell 4;"
                              "klar;lukk FRM_Hoved")
            << Utlosning::Steg
            << QStringLiteral("SELECT COUNT(*) FROM ElevKarakter WHERE ElevArId = 81 AND "
                              "Karakter = '4'")
            << QStringLiteral("1");
        rad("elevkort med endret felt")
            << QStringLiteral("trykk mnuVisSkolen;trykk K_Vis_Elev;skriv dtxtMobil 99887766")
            << Utlosning::Stoppfil
            << QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Mobil = '99887766'")
            << QStringLiteral("1");
    });
}

void TestProgramslutt::detSomSkrivesLagres() {
    QFETCH(QString, lagret);
    QFETCH(QString, forventet);
    endeTabell(lagret, forventet);
}

// The program ends itself without asking: the school's inactivity close, answered or not, and
// a restored backup. A backup is restored only into a database file; on a server the server
// keeps the backups.
void TestProgramslutt::programmetEnderSelv_data() {
    kolonner();
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("inaktivitet uten svar")
            << QStringLiteral("timer timInaktiv 300") << Utlosning::Inaktivitet;
        rad("inaktivitet, Ja") << QStringLiteral("timer timInaktiv 300;klar;knapp Ja")
                               << Utlosning::Steg;
    });
    // The backup made and brought in again through the system form; %1 is a folder of the test.
    QTest::newRow("sqlite: backup hentet inn")
        << ServerKind::Local
        << QStringLiteral("trykk mnuVisSystem;trykk K_LagBackup;knapp Ja;"
                          "skriv fileNameEdit %1/kopi.zip;tast fileNameEdit Return;knapp OK;"
                          "trykk K_HentBackup;knapp Ja;skriv fileNameEdit %1/kopi.zip;"
                          "tast fileNameEdit Return;klar;knapp OK")
        << Utlosning::Steg;
}

void TestProgramslutt::programmetEnderSelv() {
    endeTabell();
}

namespace {

// A wait of the run, as the steps' module writes it: "VENT <i> <window> <main window up>".
struct Vent {
    QString vindu;
    bool hovedOppe = false;
};

QList<Vent> venter(const QByteArray& utskrift) {
    QList<Vent> funnet;
    for (const QByteArray& linje : utskrift.split('\n'))
        if (const QList<QByteArray> ord = linje.trimmed().split(' ');
            ord.size() == 4 && ord[0] == "VENT")
            funnet.append({QString::fromUtf8(ord[2]), ord[3] == "1"});
    return funnet;
}

// How many steps had begun when the end came ("SLUTT <i> <begun>"); -1 without an end.
int stegVedSlutt(const QByteArray& utskrift) {
    for (const QByteArray& linje : utskrift.split('\n'))
        if (const QList<QByteArray> ord = linje.trimmed().split(' ');
            ord.size() == 3 && ord[0] == "SLUTT")
            return ord[2].toInt();
    return -1;
}

// What a run types, and the step that types it.
struct Skrevet {
    QString steg;
    QString lagret; // counts 1 once it is stored
    QString angre;  // makes it unstored again
};

// A long write of a run: the rows it writes are either all there or none, never a part; none
// before its step has begun.
struct Helt {
    QString steg;
    QString antall;    // counts the rows the work writes
    QStringList angre; // makes them unwritten again
};

// A run of the program whose waits are enumerated: what is made in the database before it, the
// files it reads (by name in the folder of the test), the steps a person takes (%1 in a step is
// that folder), what they type, the long writes, and how many waits it meets at least (a run
// that stops short is seen).
struct Gjennomlop {
    std::function<void(Database&, ServerKind)> forbered;
    QMap<QString, QByteArray> filer;
    std::function<QStringList(ServerKind)> steg;
    QList<Skrevet> skrevet;
    QList<Helt> helt;
    int minstVent = 1;
};

// The logon with the warnings of the standard password and of a class on L97, the grade book
// (it draws behind a progress window) with a grade typed into a cell, the pupil card with a
// field typed and a pick list open, and a backup from the system form: on a database file its
// question, the file dialog, the work's progress window and its report; on a server the note
// that the server keeps the backups.
Gjennomlop skjemaene() {
    Gjennomlop g;
    g.forbered = [](Database& db, ServerKind) {
        db.exec(QStringLiteral(
            "UPDATE Klasse SET Læreplan = 'L97' WHERE Id = (SELECT MAX(Id) FROM Klasse WHERE "
            "SkoleId = 1 AND SkoleAr >= '2008-2009' AND KlasseTrinn >= 8)"));
    };
    g.steg = [](ServerKind engine) {
        QStringList steg{QStringLiteral("skriv txtBrukernavn Admin"),
                         QStringLiteral("skriv txtPassord Qøv"),
                         QStringLiteral("trykk btnBrukerOK"),
                         QStringLiteral("knapp OK"),
                         QStringLiteral("knapp OK"),
                         QStringLiteral("vent FRM_Hoved"),
                         QStringLiteral("trykk mnuVisKarakter"),
                         QStringLiteral("celle gridTabell 0 Termin"),
                         QStringLiteral("tast gridTabell 4"),
                         QStringLiteral("trykk mnuVisSkolen"),
                         QStringLiteral("trykk K_Vis_Elev"),
                         QStringLiteral("skriv dtxtMobil 99887766"),
                         QStringLiteral("trykk btnTelefonKode"),
                         QStringLiteral("tast FRM_OppslagRetningsnummer Escape"),
                         QStringLiteral("trykk mnuVisSystem"),
                         QStringLiteral("trykk K_LagBackup")};
        if (engine == ServerKind::Local)
            steg << QStringLiteral("knapp Ja") << QStringLiteral("skriv fileNameEdit %1/kopi.zip")
                 << QStringLiteral("tast fileNameEdit Return");
        steg << QStringLiteral("knapp OK");
        return steg;
    };
    g.skrevet = {
        {QStringLiteral("tast gridTabell 4"),
         QStringLiteral("SELECT COUNT(*) FROM ElevKarakter WHERE ElevArId = 81 AND Karakter = '4'"),
         QStringLiteral("DELETE FROM ElevKarakter WHERE ElevArId = 81 AND Karakter = '4'")},
        {QStringLiteral("skriv dtxtMobil 99887766"),
         QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Mobil = '99887766'"),
         QStringLiteral("UPDATE Elev SET Mobil = NULL WHERE Mobil = '99887766'")},
    };
    g.minstVent = 5;
    return g;
}

// The logon with each of its warnings, on a database older than the program: the standard
// password, a class of this year still on L97, grades of adult education from spring 2008 that
// were never converted. The logon first brings the database up to date (the column of the
// check's stamp and a column of the rooms are missing), which shows nothing when it succeeds.
// Logged on, the user changes the password: the dialog, and its message once the new one is
// stored.
Gjennomlop paaloggingen() {
    Gjennomlop g;
    g.forbered = [](Database& db, ServerKind) {
        db.exec(QStringLiteral("ALTER TABLE System DROP COLUMN Kontrollstempel"));
        db.exec(QStringLiteral("ALTER TABLE Rom DROP COLUMN Merknad"));
        db.exec(QStringLiteral(
            "UPDATE Klasse SET Læreplan = 'L97' WHERE Id = (SELECT MIN(Id) FROM Klasse WHERE "
            "SkoleId = 1 AND SkoleAr >= '2008-2009' AND KlasseTrinn >= 8)"));
        const QVariant elevAr = db.scalar(
            QStringLiteral("SELECT MIN(k.ElevArId) FROM ElevKarakter k JOIN ElevAr a ON a.Id = "
                           "k.ElevArId WHERE a.SkoleId = 1"));
        db.exec(QStringLiteral("UPDATE ElevAr SET SkoleAr = '2008-2009' WHERE Id = ?"), {elevAr});
        db.exec(QStringLiteral("UPDATE ElevKarakter SET KarakterId = 53 WHERE Id = (SELECT "
                               "MIN(Id) FROM ElevKarakter WHERE ElevArId = ?)"),
                {elevAr});
        db.exec(QStringLiteral("UPDATE Skole SET SkoleType = 'VO' WHERE Id = 1"));
    };
    g.steg = [](ServerKind) {
        return QStringList{QStringLiteral("skriv txtBrukernavn Admin"),
                           QStringLiteral("skriv txtPassord Qøv"),
                           QStringLiteral("trykk btnBrukerOK"),
                           QStringLiteral("knapp OK"),
                           QStringLiteral("knapp OK"),
                           QStringLiteral("knapp OK"),
                           QStringLiteral("vent FRM_Hoved"),
                           QStringLiteral("trykk mnuProgramEndrePassord"),
                           QStringLiteral("skriv txtPassord Qøv"),
                           QStringLiteral("skriv txtNyttPassord1 Nytt4321"),
                           QStringLiteral("skriv txtNyttPassord2 Nytt4321"),
                           QStringLiteral("trykk BtnOK"),
                           QStringLiteral("knapp OK")};
    };
    // The standard password is stored with a hash the logon keeps (the template's own is made
    // again at the first logon): any other hash is the new password.
    static const QString standard = PasswordHash::hash(QStringLiteral("Qøv"));
    g.skrevet = {{QStringLiteral("trykk BtnOK"),
                  QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE SkoleId = 1 AND Brukernavn = "
                                 "'Admin' AND PassordHash <> '%1'")
                      .arg(standard),
                  QStringLiteral("UPDATE Lerer SET PassordHash = '%1', Passord = NULL WHERE "
                                 "SkoleId = 1 AND Brukernavn = 'Admin'")
                      .arg(standard)}};
    g.minstVent = 5;
    return g;
}

// A database the logon can't bring up to date: a table it must add a column to is a view.
// The upgrade tells the table it has no access to, and the logon then waits on its page of the
// database's problem for the OK that ends the program.
Gjennomlop oppgraderingSomFeiler() {
    Gjennomlop g;
    g.forbered = [](Database& db, ServerKind) {
        db.exec(QStringLiteral("UPDATE System SET Kontrollstempel = NULL"));
        db.exec(QStringLiteral("ALTER TABLE Rom RENAME TO RomLagret"));
        db.exec(QStringLiteral("CREATE VIEW Rom AS SELECT Id, Kode, Navn, IkkeBruk, SkoleId, "
                               "GmlId FROM RomLagret"));
    };
    g.steg = [](ServerKind) {
        return QStringList{QStringLiteral("knapp OK"), QStringLiteral("vent tabsDatabase")};
    };
    g.minstVent = 2;
    return g;
}

// The logon as Admin with the standard password, its warning answered, up to the main window.
QStringList palogging() {
    return {QStringLiteral("skriv txtBrukernavn Admin"), QStringLiteral("skriv txtPassord Qøv"),
            QStringLiteral("trykk btnBrukerOK"), QStringLiteral("knapp OK"),
            QStringLiteral("vent FRM_Hoved")};
}

// The pupil import of a small file through its wizard, the file chosen in its file dialog, with
// its report; the export dialog's list saved to a text file through its save dialog; the
// population register's file read in by its wizard, with its report.
Gjennomlop importOgEksport() {
    Gjennomlop g;
    // The population register's import is for a user of all schools.
    g.forbered = [](Database& db, ServerKind) {
        db.exec(QStringLiteral("UPDATE Lerer SET SkoleId = 0 WHERE Brukernavn = 'Admin'"));
    };
    QByteArray freg("Etternavn;Fornavn\r\n");
    for (int i = 0; i < 2000; ++i)
        freg += "Sluttprøve" + QByteArray::number(i) + ";Elev\r\n";
    g.filer[QStringLiteral("freg.txt")] = freg;
    g.filer[QStringLiteral("elever.txt")] =
        QStringLiteral("Klassenavn;Etternavn;Fornavn;Fødselsdato;Personnr\r\n"
                       "8Ø;Sluttprøve;Åse;17052010;12345\r\n"
                       "8Ø;Sluttprøve;Ola;01022010;22344\r\n"
                       "8Ø;Sluttprøve;Kari;03042010;33345\r\n")
            .toUtf8();
    g.steg = [](ServerKind) {
        return palogging() +
               QStringList{QStringLiteral("trykk mnuProgramImporter"),
                           QStringLiteral("trykk B_Neste"),
                           QStringLiteral("trykk K_FinnFil"),
                           QStringLiteral("skriv fileNameEdit %1/elever.txt"),
                           QStringLiteral("tast fileNameEdit Return"),
                           QStringLiteral("trykk B_Neste"),
                           QStringLiteral("knapp Fullfør"),
                           QStringLiteral("knapp OK"),
                           QStringLiteral("trykk mnuProgramEksporter"),
                           QStringLiteral("trykk tbtnKopiTilTekstfil"),
                           QStringLiteral("skriv fileNameEdit %1/eksport.txt"),
                           QStringLiteral("tast fileNameEdit Return"),
                           QStringLiteral("tast FRM_Eksport Escape"),
                           QStringLiteral("trykk mnuProgramImporterFolkeregisterdata"),
                           QStringLiteral("trykk B_Neste"),
                           QStringLiteral("skriv F_ImportFil %1/freg.txt"),
                           QStringLiteral("knapp Neste >"),
                           QStringLiteral("knapp OK")};
    };
    const QString elever = QStringLiteral("FROM Elev WHERE Etternavn = 'Sluttprøve'");
    g.helt = {{QStringLiteral("knapp Fullfør"),
               QStringLiteral("SELECT (SELECT COUNT(*) ") + elever +
                   QStringLiteral(") + (SELECT COUNT(*) FROM ElevAr WHERE ElevId IN (SELECT Id ") +
                   elever +
                   QStringLiteral(")) + (SELECT COUNT(*) FROM Klasse WHERE KlasseNavn = '8Ø')"),
               {QStringLiteral("DELETE FROM ElevAr WHERE ElevId IN (SELECT Id ") + elever + u')',
                QStringLiteral("DELETE ") + elever,
                QStringLiteral("DELETE FROM Klasse WHERE KlasseNavn = '8Ø'")}},
              {QStringLiteral("knapp Neste >"),
               QStringLiteral("SELECT COUNT(*) FROM ImportFreg"),
               {QStringLiteral("DELETE FROM ImportFreg")}}};
    g.minstVent = 7;
    return g;
}

// The year rollover of every class into a new school year made for it, its question answered
// and its report read.
Gjennomlop arsskifte() {
    Gjennomlop g;
    g.forbered = [](Database& db, ServerKind) {
        const int start =
            db.scalar(QStringLiteral("SELECT MAX(SkoleAr) FROM SkoleAr WHERE SkoleId = 1"))
                .toString()
                .left(4)
                .toInt() +
            1;
        db.exec(QStringLiteral("INSERT INTO SkoleAr (SkoleAr, GodkjentTerm1, GodkjentTerm2, "
                               "SkoleId) VALUES (?, FALSE, FALSE, 1)"),
                {QStringLiteral("%1-%2").arg(start).arg(start + 1)});
    };
    g.steg = [](ServerKind) {
        return palogging() + QStringList{QStringLiteral("trykk mnuProgramOverforElever"),
                                         QStringLiteral("tast cboTilSkolear Down"),
                                         QStringLiteral("trykk btnOverfor"),
                                         QStringLiteral("knapp Ja"), QStringLiteral("knapp OK")};
    };
    const QString nyttAr =
        QStringLiteral(" WHERE SkoleAr = (SELECT MAX(SkoleAr) FROM SkoleAr WHERE SkoleId = 1)");
    const QStringList tabeller{QStringLiteral("Klasse"), QStringLiteral("ElevAr"),
                               QStringLiteral("KontaktLerer"), QStringLiteral("LererAr")};
    Helt skrevet{QStringLiteral("knapp Ja"),
                 QStringLiteral("SELECT 0"),
                 {QStringLiteral("DELETE FROM ElevKarakter WHERE ElevArId IN (SELECT Id FROM "
                                 "ElevAr") +
                  nyttAr + u')'}};
    for (const QString& tabell : tabeller) {
        skrevet.antall += QStringLiteral(" + (SELECT COUNT(*) FROM ") + tabell + nyttAr + u')';
        skrevet.angre.append(QStringLiteral("DELETE FROM ") + tabell + nyttAr);
    }
    g.helt = {skrevet};
    g.minstVent = 4;
    return g;
}

// The packing of the tables from the system form: its question, its progress window table by
// table and its report; the packing ends the program itself.
Gjennomlop systemskjemaet() {
    Gjennomlop g;
    g.steg = [](ServerKind) {
        return palogging() + QStringList{QStringLiteral("trykk mnuVisSystem"),
                                         QStringLiteral("celle lbSystem 2 0"),
                                         QStringLiteral("trykk btnRyddeDB"),
                                         QStringLiteral("knapp OK"), QStringLiteral("knapp OK")};
    };
    g.minstVent = 5; // the progress window among them
    return g;
}

// A diploma of the school's first class saved as PDF from the printouts: its save dialog and the
// message that says where it was stored (the diploma is put first in the list of printouts).
Gjennomlop vitnemalTilPdf() {
    Gjennomlop g;
    g.forbered = [](Database& db, ServerKind) {
        db.exec(QStringLiteral("UPDATE Rapporter SET Sortering = -1 WHERE Id = 74"));
    };
    g.steg = [](ServerKind) {
        return palogging() +
               QStringList{QStringLiteral("trykk mnuVisUtskrift"), QStringLiteral("trykk sbtnPDF"),
                           QStringLiteral("skriv fileNameEdit %1/vitnemal.pdf"),
                           QStringLiteral("tast fileNameEdit Return"), QStringLiteral("knapp OK")};
    };
    g.minstVent = 3;
    return g;
}

// Whether the end can come `hvordan` while the run waits in `vent`: the inactivity close and
// the main window's close need the main window, and the window manager's close of a window
// a modal one blocks is not delivered at all (Qt drops it), so that one is tried at the
// progress window.
bool kanKomme(const QString& hvordan, const Vent& vent) {
    if (hvordan == u"inaktivitet")
        return vent.hovedOppe;
    if (hvordan == u"lukk")
        return vent.hovedOppe && vent.vindu == u"FRM_Progress";
    return true;
}

// The ways an end comes, one row each on every engine.
void hverUtlosning() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("hvordan");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        for (const char* hvordan : {"stoppfil", "signal", "inaktivitet", "lukk"})
            rad(hvordan) << QString::fromUtf8(hvordan);
    });
}

// Takes the run once whole to learn its waits, then once for every wait, with the end coming
// as the row says while the run waits there. Each run must end cleanly, with what it typed
// before the end stored.
void vedHverVent(const Gjennomlop& lop) {
    QFETCH_ENGINE(engine);
    QFETCH(QString, hvordan);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    lagKommune(db, hvordan == u"inaktivitet");
    db.db().open(db.params());
    if (lop.forbered)
        lop.forbered(db.db(), engine);
    db.db().close();
    QTemporaryDir dir;
    const QString program =
        TestKlient::installer(dir.filePath(QStringLiteral("prog")), db.folder(), db.params());
    if (program.isEmpty())
        QSKIP("SKOLE_PROGRAM is not set");
    QStringList steg = lop.steg(engine);
    for (QString& s : steg)
        s.replace(QStringLiteral("%1"), dir.path());
    const QString logg = dir.filePath(QStringLiteral("prog/Skole.log"));
    for (auto fil = lop.filer.cbegin(); fil != lop.filer.cend(); ++fil)
        TestFiles::write(dir.filePath(fil.key()), fil.value());

    QList<Vent> alle;
    QList<int> alleRader; // what each long write wrote in the whole run
    for (int n = 0; n <= alle.size(); ++n) {
        if (n > 0 && !kanKomme(hvordan, alle[n - 1]))
            continue;
        QFile::remove(db.folder() + QStringLiteral("/Stoppfil.txt"));
        QFile::remove(dir.filePath(QStringLiteral("kopi.zip")));
        QFile::remove(logg);
        db.db().open(db.params());
        for (const Skrevet& s : lop.skrevet)
            db.db().exec(s.angre);
        for (const Helt& h : lop.helt)
            for (const QString& angre : h.angre)
                db.db().exec(angre);
        db.db().close();

        TestKlient klient(program, dir.filePath(QStringLiteral("config")));
        // The first run ends nowhere: it tells the waits, and is then ended by SIGTERM.
        klient.settMiljo(
            QStringLiteral("SKOLE_SLUTT"),
            QStringLiteral("%1 %2 %3").arg(n == 0 ? 1000 : n).arg(hvordan, db.folder()));
        const bool helt = klient.start(steg.join(u';'), {QStringLiteral("1")}, false);
        const QString hjerteslag = klient.hjerteslag(db.folder());
        const QByteArray ut = klient.utskrift();
        if (n == 0) {
            QVERIFY2(helt, qPrintable(klient.grunn()));
            alle = venter(ut);
            QVERIFY2(alle.size() >= lop.minstVent, ut.constData());
            klient.prosess().terminate();
        } else {
            QVERIFY2(!helt, qPrintable(QStringLiteral("ingen vent nr. %1: ").arg(n) + ut));
            QVERIFY2(!klient.hengte(),
                     qPrintable(QStringLiteral("vent %1 (%2): ").arg(n).arg(alle[n - 1].vindu) +
                                klient.grunn()));
        }
        sjekkSlutt(
            engine, db, klient, hjerteslag, logg,
            n == 0
                ? QStringLiteral("SIGTERM etter hele kjøringen")
                : QStringLiteral("%1 ved vent %2 (%3)").arg(hvordan).arg(n).arg(alle[n - 1].vindu));
        if (QTest::currentTestFailed()) {
            qWarning("vent %d (%s): %s", n, n > 0 ? qPrintable(alle[n - 1].vindu) : "ingen",
                     klient.utskrift().constData());
            return;
        }
        const int begynt = n == 0 ? int(steg.size()) + 1 : stegVedSlutt(klient.utskrift());
        QVERIFY2(begynt >= 0, klient.utskrift().constData());
        for (const Skrevet& s : lop.skrevet) {
            const bool skrevet = begynt > steg.indexOf(s.steg);
            QVERIFY2(db.db().scalar(s.lagret).toInt() == int(skrevet),
                     qPrintable(QStringLiteral("vent %1 (%2): %3 %4")
                                    .arg(n)
                                    .arg(n > 0 ? alle[n - 1].vindu : QString(), s.steg,
                                         skrevet ? QStringLiteral("ikke lagret")
                                                 : QStringLiteral("lagret uten å være skrevet"))));
        }
        for (int i = 0; i < lop.helt.size(); ++i) {
            const Helt& h = lop.helt[i];
            const int rader = db.db().scalar(h.antall).toInt();
            if (n == 0) {
                QVERIFY2(rader > 0, qPrintable(h.steg));
                alleRader << rader;
                continue;
            }
            const bool stegBegynt = begynt > steg.indexOf(h.steg);
            QVERIFY2(rader == 0 || (stegBegynt && rader == alleRader[i]),
                     qPrintable(QStringLiteral("vent %1 (%2): %3 skrev %4 av %5 rader")
                                    .arg(n)
                                    .arg(alle[n - 1].vindu, h.steg)
                                    .arg(rader)
                                    .arg(alleRader[i])));
        }
        db.db().close();
    }
    QStringList vinduer;
    for (const Vent& v : std::as_const(alle))
        vinduer << v.vindu;
    qInfo("%lld venter: %s", qlonglong(alle.size()), qPrintable(vinduer.join(u' ')));
}

} // namespace

void TestProgramslutt::vedHverVentISkjemaene_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentISkjemaene() {
    vedHverVent(skjemaene());
}

void TestProgramslutt::vedHverVentIPaloggingen_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentIPaloggingen() {
    vedHverVent(paaloggingen());
}

void TestProgramslutt::vedHverVentIOppgraderingSomFeiler_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentIOppgraderingSomFeiler() {
    vedHverVent(oppgraderingSomFeiler());
}

void TestProgramslutt::vedHverVentIImportOgEksport_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentIImportOgEksport() {
    vedHverVent(importOgEksport());
}

void TestProgramslutt::vedHverVentIArsskiftet_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentIArsskiftet() {
    vedHverVent(arsskifte());
}

void TestProgramslutt::vedHverVentISystemskjemaet_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentISystemskjemaet() {
    vedHverVent(systemskjemaet());
}

void TestProgramslutt::vedHverVentIUtskriftTilPdf_data() {
    hverUtlosning();
}

void TestProgramslutt::vedHverVentIUtskriftTilPdf() {
    vedHverVent(vitnemalTilPdf());
}
