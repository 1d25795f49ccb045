#include "TestStartOppsett.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "core/shared/UDataDef.h"
#include "core/startup/StartOppsett.h"
#include "platform/db/Database.h"

#include "TestMain.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestStartOppsett);

#include <unistd.h>


namespace {

constexpr auto kNoFile = "<ingen fil>";

struct Fixture {
    QTemporaryDir dir;
    QString exeMappe() const { return dir.filePath(QStringLiteral("prog")); }
    QString programFil() const { return exeMappe() + QStringLiteral("/Skole"); }
    QString nokkelFil() const { return dir.filePath(QStringLiteral("nokkel.ini")); }
    QString expand(QString s) const {
        return s.replace(QStringLiteral("<exe>"), exeMappe())
            .replace(QStringLiteral("<tmp>"), dir.path());
    }
};

} // namespace

void TestStartOppsett::settings_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("nokkelData");
    QTest::addColumn<QString>("dataMappe");
    QTest::addColumn<ServerKind>("server");
    QTest::addColumn<int>("niva");
    QTest::addColumn<bool>("pause");

    const auto L = ServerKind::Local, R = ServerKind::Remote, U = ServerKind::Unsettled;
    QTest::newRow("relative Mappe") << "[Data]\nMappe=Data\n"
                                    << ""
                                    << "<exe>/Data" << U << 1 << false;
    QTest::newRow("absolute Mappe") << "[Data]\nMappe=<tmp>/skoledata\n"
                                    << ""
                                    << "<tmp>/skoledata" << U << 1 << false;
    QTest::newRow("trailing separator dropped") << "[Data]\nMappe=<tmp>/skoledata/\n"
                                                << ""
                                                << "<tmp>/skoledata" << U << 1 << false;
    QTest::newRow("no Mappe key: program folder") << "[Logg]\nNiva=3\n"
                                                  << "<tmp>/fra-nokkel"
                                                  << "<exe>" << U << 3 << false;
    QTest::newRow("no settings file: key") << kNoFile << "<tmp>/fra-nokkel"
                                           << "<tmp>/fra-nokkel" << U << 0 << false;
    QTest::newRow("no settings file, no key: default") << kNoFile << ""
                                                       << "<exe>/Data" << U << 0 << false;
    QTest::newRow("remote in lower case") << "[Server]\nType=remote\n"
                                          << ""
                                          << "<exe>" << R << 1 << false;
    QTest::newRow("LOCAL") << "[Server]\nType=LOCAL\n"
                           << ""
                           << "<exe>" << L << 1 << false;
    QTest::newRow("misspelt type left to detection") << "[Server]\nType=LOKAL\n"
                                                     << ""
                                                     << "<exe>" << U << 1 << false;
    QTest::newRow("Niva not a number") << "[Logg]\nNiva=mye\n"
                                       << ""
                                       << "<exe>" << U << 1 << false;
    QTest::newRow("Niva 0") << "[Logg]\nNiva=0\n"
                            << ""
                            << "<exe>" << U << 0 << false;
    QTest::newRow("Deaktivert TRUE") << "[MadExcept]\nDeaktivert=TRUE\n"
                                     << ""
                                     << "<exe>" << U << 1 << true;
    QTest::newRow("Deaktivert true") << "[MadExcept]\nDeaktivert=true\n"
                                     << ""
                                     << "<exe>" << U << 1 << true;
    QTest::newRow("Deaktivert 1") << "[MadExcept]\nDeaktivert=1\n"
                                  << ""
                                  << "<exe>" << U << 1 << true;
    QTest::newRow("Deaktivert Ja") << "[MadExcept]\nDeaktivert=Ja\n"
                                   << ""
                                   << "<exe>" << U << 1 << false;
    QTest::newRow("Deaktivert 0") << "[MadExcept]\nDeaktivert=0\n"
                                  << ""
                                  << "<exe>" << U << 1 << false;
    QTest::newRow("malformed file") << "\x01\x02[[[\n=\n[Data\nMappe"
                                    << "<tmp>/fra-nokkel"
                                    << "<exe>" << U << 1 << false;
}

void TestStartOppsett::settings() {
    QFETCH(QString, ini);
    QFETCH(QString, nokkelData);
    QFETCH(QString, dataMappe);
    QFETCH(ServerKind, server);
    QFETCH(int, niva);
    QFETCH(bool, pause);

    Fixture f;
    QVERIFY(f.dir.isValid());
    if (ini != QString::fromUtf8(kNoFile))
        QVERIFY(TestFiles::write(f.exeMappe() + QStringLiteral("/OrvSkole.ini"),
                                 f.expand(ini).toUtf8()));
    else
        QVERIFY(QDir().mkpath(f.exeMappe()));
    QSettings nokkel(f.nokkelFil(), QSettings::IniFormat);
    if (!nokkelData.isEmpty())
        nokkel.setValue(QStringLiteral("DataMappe"), f.expand(nokkelData));

    const StartInnstillinger inn = LesStartInnstillinger(f.programFil(), nokkel);
    QCOMPARE(inn.exeMappe, f.exeMappe() + u'/');
    QCOMPARE(inn.exeFil, QStringLiteral("Skole"));
    QCOMPARE(inn.dataMappeSti, f.expand(dataMappe));
    QCOMPARE(inn.serverType, server);
    QCOMPARE(inn.loggNiva, niva);
    QCOMPARE(inn.krasjrapportPause, pause);
}

void TestStartOppsett::writesFoldersBack() {
    Fixture f;
    QVERIFY(TestFiles::write(f.exeMappe() + QStringLiteral("/OrvSkole.ini"),
                             f.expand(QStringLiteral("[Data]\nMappe=<tmp>/d/\n")).toUtf8()));
    {
        QSettings nokkel(f.nokkelFil(), QSettings::IniFormat);
        LesStartInnstillinger(f.programFil(), nokkel);
    }
    QSettings lest(f.nokkelFil(), QSettings::IniFormat);
    QCOMPARE(lest.value(QStringLiteral("DataMappe")).toString(),
             f.dir.path() + QStringLiteral("/d"));
    QCOMPARE(lest.value(QStringLiteral("Mappe")).toString(), f.exeMappe() + u'/');
}

void TestStartOppsett::rememberedSchool_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << QVariant() << 0;
    QTest::newRow("number") << QVariant(QStringLiteral("7")) << 7;
    QTest::newRow("not a number") << QVariant(QStringLiteral("sju")) << 0;
}

void TestStartOppsett::rememberedSchool() {
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    Fixture f;
    QVERIFY(QDir().mkpath(f.exeMappe()));
    QSettings nokkel(f.nokkelFil(), QSettings::IniFormat);
    if (stored.isValid())
        nokkel.setValue(QStringLiteral("SkoleId"), stored);
    QCOMPARE(LesStartInnstillinger(f.programFil(), nokkel).huskSkoleId, expected);
}

void TestStartOppsett::unreadableFileCountsAsEmpty_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("data"); // below the program folder
    QTest::addColumn<int>("niva");
    // A file that exists but can't be read is an empty settings file. Root reads a file
    // without read permission, so that case runs only for other users; no one reads a folder
    // in the file's place, which counts as no settings file at all.
    QTest::newRow("no read permission") << false << QString() << 1;
    QTest::newRow("a folder in its place") << true << "/Data" << 0;
}

void TestStartOppsett::unreadableFileCountsAsEmpty() {
    QFETCH(bool, folder);
    QFETCH(QString, data);
    QFETCH(int, niva);
    if (!folder && geteuid() == 0)
        QSKIP("root reads every file");
    Fixture f;
    const QString ini = f.exeMappe() + QStringLiteral("/OrvSkole.ini");
    if (folder) {
        QVERIFY(QDir().mkpath(ini));
    } else {
        QVERIFY(TestFiles::write(ini, "[Data]\nMappe=/annet\n[Logg]\nNiva=4\n"));
        QFile::setPermissions(ini, QFileDevice::Permissions());
    }
    QSettings nokkel(f.nokkelFil(), QSettings::IniFormat);
    const StartInnstillinger inn = LesStartInnstillinger(f.programFil(), nokkel);
    QCOMPARE(inn.dataMappeSti, f.exeMappe() + data);
    QCOMPARE(inn.loggNiva, niva);
}

void TestStartOppsett::builtInDefaultsAreSettings() {
    Fixture f;
    QVERIFY(QDir().mkpath(f.exeMappe()));
    ExeMappe = f.exeMappe() + u'/';
    QCOMPARE(DatabasePassord(), QStringLiteral("k7TmQ4xv"));
    QCOMPARE(StandardPassord(), QStringLiteral("Qøv"));
    QVERIFY(TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"),
                             "[Server]\nPassord=annet\n[Bruker]\nStandardPassord=Hemmelig1\n"));
    QCOMPARE(DatabasePassord(), QStringLiteral("annet"));
    QCOMPARE(StandardPassord(), QStringLiteral("Hemmelig1"));
    NullstillGlobaleData();
}

namespace {

const QString kVanligFil = QStringLiteral(
    "; skrevet for hånd\n[Data]\nMappe=<tmp>/Skoleår\nVentetid=45\n[Server]\nType=remote\n"
    "[Logg]\nNiva=3\n[MadExcept]\nDeaktivert=True\n");

QByteArray utf16(const QString& tekst, bool littleEndian) {
    QByteArray ut = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    for (const QChar c : tekst) {
        const char hoy = char(c.unicode() >> 8), lav = char(c.unicode() & 0xff);
        ut.append(littleEndian ? lav : hoy).append(littleEndian ? hoy : lav);
    }
    return ut;
}

StartInnstillinger lesMed(const Fixture& f, const QByteArray& innhold) {
    const QString sti = f.exeMappe() + QStringLiteral("/OrvSkole.ini");
    if (!TestFiles::write(sti, innhold))
        return {};
    QSettings nokkel(f.nokkelFil(), QSettings::IniFormat);
    return LesStartInnstillinger(f.programFil(), nokkel);
}

} // namespace

// Windows editors save the file as UTF-16 or with other line ends; the start reads the same.
void TestStartOppsett::sameValuesWhateverTheFileForm_data() {
    QTest::addColumn<QString>("form");
    for (const char* form :
         {"UTF-16 LE", "UTF-16 BE", "UTF-16 LE, CR LF", "CR alone", "UTF-8 BOM, CR alone", "CR LF"})
        QTest::newRow(form) << QString::fromUtf8(form);
}

void TestStartOppsett::sameValuesWhateverTheFileForm() {
    QFETCH(QString, form);
    Fixture f;
    QString tekst = f.expand(kVanligFil);
    const StartInnstillinger vanlig = lesMed(f, tekst.toUtf8());
    QCOMPARE(vanlig.dataMappeSti, f.dir.path() + QStringLiteral("/Skoleår"));
    QCOMPARE(vanlig.lagreVentetid, 45);
    if (form.contains(QStringLiteral("CR LF")))
        tekst.replace(u'\n', QStringLiteral("\r\n"));
    else if (form.contains(QStringLiteral("CR alone")))
        tekst.replace(u'\n', u'\r');
    QByteArray innhold = tekst.toUtf8();
    if (form.startsWith(QStringLiteral("UTF-16")))
        innhold = utf16(tekst, form.contains(QStringLiteral("LE")));
    else if (form.startsWith(QStringLiteral("UTF-8 BOM")))
        innhold.prepend("\xef\xbb\xbf");
    const StartInnstillinger lest = lesMed(f, innhold);
    QCOMPARE(lest.dataMappeSti, vanlig.dataMappeSti);
    QCOMPARE(lest.serverType, ServerKind::Remote);
    QCOMPARE(lest.loggNiva, 3);
    QCOMPARE(lest.krasjrapportPause, true);
    QCOMPARE(lest.lagreVentetid, 45);
}

void TestStartOppsett::nulNeverReachesAPath() {
    Fixture f;
    const QByteArray sti = f.dir.path().toUtf8() + "/skole";
    const StartInnstillinger inn =
        lesMed(f, "[Data]\nMappe=" + sti + QByteArray("\0/../../etc\n", 12) + "[Logg]\nNiva=2\n");
    QCOMPARE(inn.dataMappeSti, QString::fromUtf8(sti));
    QCOMPARE(inn.loggNiva, 2);
    QSettings lest(f.nokkelFil(), QSettings::IniFormat);
    QVERIFY(!lest.value(QStringLiteral("DataMappe")).toString().contains(QChar(0)));
}

void TestStartOppsett::oversizedFileRefused() {
    Fixture f;
    QByteArray innhold = "[Logg]\nNiva=4\n";
    innhold += QByteArray(IniFile::kMaxSize, ';');
    const StartInnstillinger inn = lesMed(f, innhold);
    QVERIFY(inn.innstillingsfilFeil.contains(QStringLiteral("større enn 1 MB")));
    QCOMPARE(inn.loggNiva, 1); // a file that is there but not read: the defaults
    QCOMPARE(inn.lagreVentetid, 30);
}

void TestStartOppsett::readOncePerStart() {
    Fixture f;
    StartInnstillinger inn =
        lesMed(f, "[Server]\nPassord=fra-start\n[Bruker]\nStandardPassord=Start1\n");
    ExeMappe = inn.exeMappe;
    HuskInnstillingsfil(inn);
    QVERIFY(
        TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"), "[Server]\nPassord=senere\n"));
    QCOMPARE(DatabasePassord(), QStringLiteral("fra-start"));
    QCOMPARE(StandardPassord(), QStringLiteral("Start1"));
    HuskInnstillingsfil({});
    QCOMPARE(DatabasePassord(), QStringLiteral("senere"));
    NullstillGlobaleData();
}

void TestStartOppsett::waitHeldToItsRange_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("ventetid");
    QTest::addColumn<int>("sekunder");
    const int maks = Database::kMaxInteractiveWaitSeconds;
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("30") << "30" << 30;
        rad("a day") << "86400" << maks;
        rad("ms overflow an int") << "2147484" << maks;
        rad("2000000000") << "2000000000" << maks;
        rad("more digits than a long") << "99999999999999999999999" << maks;
        rad("negative") << "-7" << 30;
        rad("no number") << "abc" << 30;
    });
}

// [Data] Ventetid is held to 1 .. an hour when read, so the milliseconds the engines are given
// never overflow: an interactive save then waits and stores as it should on both engines.
void TestStartOppsett::waitHeldToItsRange() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, ventetid);
    QFETCH(int, sekunder);
    Fixture f;
    const StartInnstillinger inn =
        lesMed(f, QStringLiteral("[Data]\nVentetid=%1\n").arg(ventetid).toUtf8());
    QCOMPARE(inn.lagreVentetid, sekunder);
    const int for_ = Database::interactiveWaitSeconds();
    Database::setInteractiveWaitSeconds(inn.lagreVentetid);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    {
        InteractiveWait vent(db);
        db.exec(QStringLiteral("UPDATE Lerer SET Fornavn = 'Ventet' WHERE Id = 1"));
    }
    Database::setInteractiveWaitSeconds(for_);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Fornavn FROM Lerer WHERE Id = 1")).toString(),
             QStringLiteral("Ventet"));
}
