#include "TestSikkerhetskopi.h"

#include "Fiendtlig.h"
#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "admin/FRMSystem.h"
#include "admin/Registrering.h"
#include "admin/Sikkerhetskopi.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/GridValg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Arbeidsmapper.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/db/Snapshot.h"
#include "platform/sys/Heartbeat.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <sys/time.h>

SKOLE_TEST(TestSikkerhetskopi);

using TestInnlogging::Innlogget;

namespace {

const QString kHentetInn = QStringLiteral("Backup er hentet inn!\nProgrammet må startes på nytt.");
const QString kOdelagt =
    QStringLiteral("Det er noe galt med den valgte filen!\nFilen er ødelagt, eller det er ikke en "
                   "backup fil for Orv Skole!\nProgrammet må startes på nytt.");
// The broken-file message with the line that names the reason.
QString avvist(const QString& grunn) {
    return grunn.isEmpty() ? kOdelagt
                           : QStringLiteral("Det er noe galt med den valgte filen!\nFilen er "
                                            "ødelagt, eller det er ikke en backup fil for Orv "
                                            "Skole!\n") +
                                 grunn + QStringLiteral("\nProgrammet må startes på nytt.");
}

const QString kAndreJobber =
    QStringLiteral("Det er andre som jobber med Orv Skole,\nog backup kan derfor ikke hentes "
                   "inn.\nProgrammet må startes på nytt.");

QStringList romNavn(Database& db) {
    QStringList navn;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Navn FROM Rom ORDER BY Navn"));
    while (q.next())
        navn << q.value(0).toString();
    return navn;
}

void leggTilRom(Database& db, const QString& navn) {
    db.exec(QStringLiteral("INSERT INTO Rom (Kode, Navn, SkoleId) VALUES (?, ?, 1)"),
            {navn.left(10), navn});
}

// A logged-on administrator with the main window and the system dialog on its backup page; the
// questions and messages are answered and gathered.
class Backup {
public:
    explicit Backup(ServerKind kind = ServerKind::Local) : inn(kind) {
        // The program folder holds the template, as an installed one does.
        QDir().mkpath(ExeMappe + QStringLiteral("Tabellmal"));
        QFile::copy(TestDb::templateFile(), mal());
        inn.loggPaa();
        hoved = &inn.hovedvindu();
        hoved->VisSkjemaTag(7);
        skjema = qobject_cast<TFRM_System*>(Skjema(QStringLiteral("FRM_System")));
        Q_ASSERT(skjema);
        skjema->lbSystemClick(TFRM_System::kSideBackup);
    }
    QString database() const { return inn.mappe() + QStringLiteral("/Skole.db"); }
    static QString mal() { return ExeMappe + QStringLiteral("Tabellmal/Skole.db"); }

    // Runs `handling` answering the questions with Yes (No to those captioned `neiTil`) and
    // the file dialogs with `fil` (cancelled when empty).
    void kjor(const std::function<void()>& handling, const QString& fil,
              const QString& neiTil = {}) {
        sporsmal.clear();
        meldinger.clear();
        Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
            if (q.kind == u"dialog") {
                if (fil.isEmpty())
                    return int(QDialog::Rejected);
                auto* dialog = skjema->findChild<QFileDialog*>(q.text);
                dialog->selectFile(fil);
                return int(QDialog::Accepted);
            }
            if ((q.buttons & 0x0F) == 4) { // Yes and No
                sporsmal << q.caption + u'|' + q.text;
                return int(q.caption == neiTil ? mrNo : mrYes);
            }
            meldinger << q.text;
            return int(mrOk);
        });
        handling();
    }
    void lag(const QString& fil, const QString& neiTil = {}) {
        kjor([this] { skjema->K_LagBackupClick(); }, fil, neiTil);
    }
    void hent(const QString& fil, const QString& neiTil = {}) {
        kjor([this] { skjema->K_HentBackupClick(); }, fil, neiTil);
    }
    // A backup named `navn` in `ut`, then a room added after it, which a restore takes away.
    QString lagOgEndre(const QTemporaryDir& ut, const char* navn = "kopi.zip") {
        const QString arkiv = ut.filePath(QString::fromUtf8(navn));
        lag(arkiv);
        leggTilRom(inn.db(), QStringLiteral("Etter backup"));
        return arkiv;
    }

    Innlogget inn;
    TFRM_Hoved* hoved = nullptr;
    TFRM_System* skjema = nullptr;
    QStringList sporsmal;
    QStringList meldinger;
};

// An archive with the given entries.
QString lagArkiv(const QString& fil, const QList<std::pair<QString, QByteArray>>& entries) {
    ZipWriter skriver(fil);
    for (const auto& [navn, data] : entries)
        skriver.addData(navn, data);
    return skriver.close() ? fil : QString();
}

QByteArray lesFil(const QString& fil) {
    QFile f(fil);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void skrivFil(const QString& fil, const QByteArray& data) {
    QFile f(fil);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The live database's files as they lie on disk: a refused restore must leave them as they are.
QByteArray fingeravtrykk(const QString& mappe) {
    QByteArray alt;
    for (const char* fil : {"/Skole.db", "/Skole.db-wal"})
        alt += lesFil(mappe + QString::fromUtf8(fil)) + '|';
    return alt;
}

// An archive of a copy of `db` that `endre` has changed, as its only entry "Skole.db".
QString arkivAvKopi(Database& db, const QString& ut, const std::function<void(Database&)>& endre) {
    const QString mappe = ut + QStringLiteral("/kopi");
    QDir(mappe).removeRecursively();
    QDir().mkpath(mappe);
    writeSnapshot(db, mappe + QStringLiteral("/Skole.db"));
    {
        ConnectionParams p;
        p.dataFolder = mappe;
        Database kopi;
        kopi.open(p);
        endre(kopi);
    }
    const QString arkiv = ut + QStringLiteral("/kopi.zip");
    ZipWriter skriver(arkiv);
    skriver.addFile(QStringLiteral("Skole.db"), mappe + QStringLiteral("/Skole.db"));
    return skriver.close() ? arkiv : QString();
}

// The lock file of a restore whose process has died.
QByteArray dodLas() {
    return "999999\nSkole\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

QStringList arbeidsmapper(const QString& mappe) {
    return QDir(mappe).entryList({QStringLiteral("Temp_Backup_*")}, QDir::Dirs);
}

} // namespace

void TestSikkerhetskopi::initTestCase() {
    RegistrerAdministrasjon();
}

void TestSikkerhetskopi::filnavn_data() {
    QTest::addColumn<QString>("valgt");
    QTest::addColumn<QString>("arkiv");
    QTest::newRow("uten endelse") << "/m/Sikkerhet"
                                  << "/m/Sikkerhet.zip";
    QTest::newRow("zip i navnet") << "/m/MinZipKopi"
                                  << "/m/MinZipKopi";
    QTest::newRow("store bokstaver") << "/m/KOPI.ZIP"
                                     << "/m/KOPI.ZIP";
    QTest::newRow("annen endelse") << "/m/kopi.bak"
                                   << "/m/kopi.bak.zip";
}

void TestSikkerhetskopi::filnavn() {
    QFETCH(QString, valgt);
    QFETCH(QString, arkiv);
    QCOMPARE(BackupFilnavn(valgt), arkiv);
}

void TestSikkerhetskopi::forslag() {
    QCOMPARE(BackupForslag(QDate(2025, 2, 24)), QStringLiteral("Backup Orv Skole 2025.02.24.zip"));
    // Both dialogs start in the documents folder and offer backup files first; the save dialog
    // proposes today's name.
    Backup b;
    QStringList mapper, filtre;
    QString navn;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        auto* dialog = qobject_cast<QFileDialog*>(q.dialog);
        if (!dialog)
            return int(mrYes);
        mapper << dialog->directory().absolutePath();
        filtre << dialog->nameFilters().value(0);
        navn = dialog->selectedFiles().value(0);
        return int(QDialog::Rejected);
    });
    b.skjema->K_LagBackupClick();
    QCOMPARE(QFileInfo(navn).fileName(), BackupForslag(QDate::currentDate()));
    b.skjema->K_HentBackupClick();
    const QString dokumenter = QDir(Dokumentmappe()).absolutePath();
    QCOMPARE(mapper, QStringList({dokumenter, dokumenter}));
    QCOMPARE(filtre, QStringList({"Backupfiler (*.zip)", "Backupfiler (*.zip)"}));
}

void TestSikkerhetskopi::backupMensDatabasenErIBruk() {
    Backup b;
    leggTilRom(b.inn.db(), QStringLiteral("Gymsal"));
    leggTilRom(b.inn.db(), QStringLiteral("Ærfuglrom"));
    const QStringList lagret = romNavn(b.inn.db());
    // Another connection is writing meanwhile: its row is not committed and not in the backup.
    Transaction skriver(b.inn.db());
    leggTilRom(b.inn.db(), QStringLiteral("Uferdig"));

    QTemporaryDir ut;
    b.lag(ut.filePath(QStringLiteral("Sikkerhet")));
    const QString arkiv = ut.filePath(QStringLiteral("Sikkerhet.zip"));
    QCOMPARE(b.sporsmal,
             QStringList{QStringLiteral("Backup av Orv Skole|Vil du lage backup av Orv Skole?")});
    QCOMPARE(b.meldinger, QStringList{QStringLiteral("Backup er lagret som:\n") + arkiv});

    ZipReader leser;
    QVERIFY(leser.open(arkiv));
    // The entry keeps the data folder's path; the reader takes the file name alone.
    const QString mappe = QDir::cleanPath(b.inn.mappe()).mid(1);
    QCOMPARE(leser.entries(), QStringList{mappe + QStringLiteral("/Skole.db")});
    leser.close();

    QTemporaryDir inn;
    QVERIFY(ExtractZipfile(inn.path(), arkiv));
    ConnectionParams p;
    p.dataFolder = inn.path();
    Database kopi;
    kopi.open(p);
    QCOMPARE(romNavn(kopi), lagret);
    QVERIFY(DM_Skjema->dbData.isOpen());
}

void TestSikkerhetskopi::eksisterendeFil_data() {
    QTest::addColumn<bool>("ja");
    QTest::newRow("ja erstatter") << true;
    QTest::newRow("nei skriver ingenting") << false;
}

void TestSikkerhetskopi::eksisterendeFil() {
    QFETCH(bool, ja);
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = ut.filePath(QStringLiteral("kopi.zip"));
    skrivFil(arkiv, "gammel");
    b.lag(arkiv, ja ? QString() : QStringLiteral("Ta backup av data i Orv Skole"));
    QCOMPARE(b.sporsmal.value(1),
             QStringLiteral("Ta backup av data i Orv Skole|Filen du valgte finnes fra før!\nVil du "
                            "erstatte (skrive over) denne filen med ny backup?"));
    QCOMPARE(lesFil(arkiv) == "gammel", !ja);
    QCOMPARE(b.meldinger.size(), ja ? 1 : 0);
}

void TestSikkerhetskopi::innhentingGirGamleRader() {
    Backup b;
    leggTilRom(b.inn.db(), QStringLiteral("Gymsal"));
    const QStringList forBackup = romNavn(b.inn.db());
    QTemporaryDir ut;
    const QString arkiv = ut.filePath(QStringLiteral("kopi.zip"));
    b.lag(arkiv);
    b.inn.db().exec(QStringLiteral("DELETE FROM Rom"));
    leggTilRom(b.inn.db(), QStringLiteral("Nytt rom"));

    // Answering No to the warning changes nothing.
    b.hent(arkiv, QStringLiteral("Backup av Orv Skole"));
    QVERIFY(b.meldinger.isEmpty());
    QCOMPARE(b.inn.avsluttet(), 0);

    b.inn.db().close(); // the test's own connection would count as another client
    b.hent(arkiv);
    QCOMPARE(b.sporsmal.size(), 1);
    QVERIFY(b.sporsmal.first().startsWith(
        QStringLiteral("Backup av Orv Skole|Innhenting av backup vil gjøre at gjeldende data i "
                       "Orv Skole fjernes fullstendig!\n")));
    QCOMPARE(b.meldinger, QStringList{kHentetInn});
    QVERIFY(!DM_Skjema->dbData.isOpen());
    QCOMPARE(b.inn.avsluttet(), 1);
    b.inn.db().reconnect();
    QCOMPARE(romNavn(b.inn.db()), forBackup);
    // The work folder is gone.
    QCOMPARE(QDir(b.inn.mappe()).entryList({QStringLiteral("Temp_Backup_*")}, QDir::Dirs),
             QStringList());
}

void TestSikkerhetskopi::ugyldigArkivAvvises_data() {
    QTest::addColumn<QString>("hva");
    QTest::addColumn<QString>("grunn");
    const QString ikkeEn = QStringLiteral("Arkivet må inneholde nøyaktig én Skole.db.");
    QTest::newRow("ikke zip") << "ikke zip" << QString();
    QTest::newRow("skadet") << "skadet" << QString();
    QTest::newRow("utrygg sti") << "utrygg sti" << QString();
    QTest::newRow("uten database") << "uten database" << ikkeEn;
    QTest::newRow("to databaser") << "to databaser" << ikkeEn;
    QTest::newRow("ikke en database")
        << "ikke en database" << QStringLiteral("Databasen i backupen er skadet.");
    QTest::newRow("bombe") << "bombe"
                           << QStringLiteral("Filen i arkivet er urimelig sterkt komprimert.");
}

void TestSikkerhetskopi::ugyldigArkivAvvises() {
    QFETCH(QString, hva);
    QFETCH(QString, grunn);
    Backup b;
    QTemporaryDir ut;
    const QString gyldig = ut.filePath(QStringLiteral("gyldig.zip"));
    b.lag(gyldig);
    QString arkiv = ut.filePath(QStringLiteral("valgt.zip"));
    if (hva == u"ikke zip") {
        skrivFil(arkiv, "Dette er ingen zip-fil");
    } else if (hva == u"skadet") {
        QByteArray data = lesFil(gyldig);
        data[data.size() / 2] = char(data[data.size() / 2] ^ 0x5a);
        skrivFil(arkiv, data);
    } else if (hva == u"utrygg sti") {
        // Same length as "../Skole.db": the name is changed in both headers after writing.
        QByteArray data =
            lesFil(lagArkiv(arkiv, {{QStringLiteral("ab/Skole.db"), lesFil(b.database())}}));
        data.replace("ab/Skole.db", "../Skole.db");
        skrivFil(arkiv, data);
    } else if (hva == u"uten database") {
        lagArkiv(arkiv, {{QStringLiteral("Annet.txt"), "tekst"}});
    } else if (hva == u"to databaser") {
        const QByteArray db = lesFil(b.database());
        lagArkiv(arkiv, {{QStringLiteral("a/Skole.db"), db}, {QStringLiteral("b/Skole.db"), db}});
    } else if (hva == u"bombe") {
        // 8 MB of nothing packs into a few kilobytes.
        lagArkiv(arkiv, {{QStringLiteral("Skole.db"), QByteArray(8 << 20, '\0')}});
    } else {
        lagArkiv(arkiv, {{QStringLiteral("Skole.db"), QByteArray(4096, 'x')}});
    }
    leggTilRom(b.inn.db(), QStringLiteral("Etter backup"));
    const QStringList rader = romNavn(b.inn.db());
    const QByteArray foer = fingeravtrykk(b.inn.mappe());

    b.hent(arkiv);
    QCOMPARE(b.meldinger, QStringList{avvist(grunn)});
    QCOMPARE(fingeravtrykk(b.inn.mappe()), foer);
    // Nothing else happened: the connection is open and the program goes on.
    QVERIFY(DM_Skjema->dbData.isOpen());
    QCOMPARE(b.inn.avsluttet(), 0);
    QCOMPARE(romNavn(b.inn.db()), rader);
    QCOMPARE(QDir(b.inn.mappe()).entryList({QStringLiteral("Temp_Backup_*")}, QDir::Dirs),
             QStringList());
}

// Whatever file is chosen instead of a backup, the restore refuses it with a message and
// leaves the data folder and every row as they were.
void TestSikkerhetskopi::fiendtligeFiler() {
    Backup b;
    QTemporaryDir ut;
    const QString gyldig = b.lagOgEndre(ut, "gyldig.zip");
    const QStringList rader = romNavn(b.inn.db());
    for (const Fiendtlig::Fil& f : Fiendtlig::filer(lesFil(gyldig), lesFil(b.database()))) {
        const QString arkiv = ut.filePath(QStringLiteral("valgt.zip"));
        skrivFil(arkiv, f.innhold);
        const QByteArray foer = fingeravtrykk(b.inn.mappe());
        b.hent(arkiv);
        QVERIFY2(b.meldinger.size() == 1 && b.meldinger.front().startsWith(kOdelagt.left(30)),
                 qPrintable(f.navn + u'\n' + b.meldinger.join(u'\n')));
        QVERIFY2(fingeravtrykk(b.inn.mappe()) == foer, qPrintable(f.navn));
        QCOMPARE(romNavn(b.inn.db()), rader);
        QCOMPARE(b.inn.avsluttet(), 0);
    }
}

void TestSikkerhetskopi::andreKlienterHindrerInnhenting() {
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = b.lagOgEndre(ut);
    b.inn.db().close();

    QDir(b.inn.mappe()).mkpath(QStringLiteral("Klienter"));
    skrivFil(b.inn.mappe() + QStringLiteral("/Klienter/annen_4711"), "x");

    b.hent(arkiv);
    QCOMPARE(b.meldinger, QStringList{kAndreJobber});
    QCOMPARE(b.inn.avsluttet(), 1);
    b.inn.db().reconnect();
    QVERIFY(romNavn(b.inn.db()).contains(QStringLiteral("Etter backup")));
}

void TestSikkerhetskopi::ledigPlass_data() {
    QTest::addColumn<qint64>("ledig");   // what the disk is said to have free; -1: unknown
    QTest::addColumn<bool>("avBehovet"); // `ledig` is added to what the backup needs
    QTest::addColumn<bool>("diskenFull");
    QTest::addColumn<QString>("melding");
    const QString forLite =
        QStringLiteral("Det er ikke nok ledig plass i datamappen til å pakke ut backupen.");
    QTest::newRow("kjent og for lite") << qint64(1) << false << false << avvist(forLite);
    QTest::newRow("ukjent") << qint64(-1) << false << false << kHentetInn;
    QTest::newRow("ukjent, disken blir full") << qint64(-1) << false << true << avvist(forLite);
    // The room asked for is in proportion to the backup: a small one needs no fixed 64 MB.
    QTest::newRow("det backupen trenger") << qint64(0) << true << false << kHentetInn;
    QTest::newRow("en byte mindre") << qint64(-1) << true << false << avvist(forLite);
}

// Where the free space is known and too small, nothing is unpacked; where it can't be read
// (a chroot), the restore goes on, and a disk that fills up while unpacking leaves the live
// database as it was.
void TestSikkerhetskopi::ledigPlass() {
    QFETCH(qint64, ledig);
    QFETCH(bool, avBehovet);
    QFETCH(bool, diskenFull);
    QFETCH(QString, melding);
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = b.lagOgEndre(ut);
    if (avBehovet) {
        ZipReader leser;
        QVERIFY(leser.open(arkiv, true));
        qint64 utpakket = 0;
        for (const ZipEntryInfo& e : leser.entryInfos())
            utpakket += e.size;
        QCOMPARE_LT(zipSpaceNeeded(utpakket), utpakket + (64 << 20)); // a fixed margin refused
        ledig += zipSpaceNeeded(utpakket);
    }
    const QByteArray foer = fingeravtrykk(b.inn.mappe());
    b.inn.db().close(); // the test's own connection would count as another client

    setFreeBytesProbe([ledig](const QString&) { return ledig; });
    rlimit grense{};
    getrlimit(RLIMIT_FSIZE, &grense);
    if (diskenFull) {
        // Writes past this size fail as on a full disk (the signal would end the test).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit liten = grense;
        liten.rlim_cur = rlim_t(QFileInfo(b.database()).size() / 2);
        setrlimit(RLIMIT_FSIZE, &liten);
    }
    b.hent(arkiv);
    setrlimit(RLIMIT_FSIZE, &grense);
    std::signal(SIGXFSZ, SIG_DFL);
    setFreeBytesProbe({});

    QCOMPARE(b.meldinger, QStringList{melding});
    if (melding != kHentetInn)
        QCOMPARE(fingeravtrykk(b.inn.mappe()), foer);
    QCOMPARE(QDir(b.inn.mappe()).entryList({QStringLiteral("Temp_Backup_*")}, QDir::Dirs),
             QStringList());
}

void TestSikkerhetskopi::nynorsk() {
    Backup b;
    AktivMalform = QStringLiteral("NN");
    QTemporaryDir ut;
    const QString arkiv = ut.filePath(QStringLiteral("kopi.zip"));
    b.lag(arkiv);
    QCOMPARE(b.meldinger, QStringList{QStringLiteral("Backup er lagra som:\n") + arkiv});
    b.lag(arkiv, QStringLiteral("Ta backup av data i Orv Skole"));
    QCOMPARE(b.sporsmal.value(1),
             QStringLiteral("Ta backup av data i Orv Skole|Fila du valde finst "
                            "frå før!\nVil du erstatte (skrive over) denne "
                            "fila med ny backup?"));
    const QString ikkeZip = ut.filePath(QStringLiteral("tekst.zip"));
    skrivFil(ikkeZip, "tekst");
    b.hent(ikkeZip);
    QCOMPARE(b.sporsmal,
             QStringList{QStringLiteral(
                 "Backup av Orv Skole|Innhenting av backup vil gjere at gjeldande data i Orv "
                 "Skole vert fjerna fullstendig!\nORV råder alle skolane til å lage ny backup før "
                 "ein gammal backup vert henta inn!\nEr du heilt sikker på at du vil hente inn "
                 "backup av Orv Skole no?")});
    QCOMPARE(b.meldinger, QStringList{QStringLiteral(
                              "Det er noko gale med den valde fila!\nFila er øydelagd, eller det "
                              "er ikkje ei backup fil for Orv Skole!\nProgrammet må startast på "
                              "nytt.")});
    b.inn.db().close();
    b.hent(arkiv);
    QCOMPARE(b.meldinger,
             QStringList{QStringLiteral("Backup er henta inn!\nProgrammet må startast på nytt.")});
}

void TestSikkerhetskopi::extractZipfile() {
    // Bytes that don't compress: deflate stores them as they are, so the test can find them.
    QByteArray innhold(256, Qt::Uninitialized);
    QRandomGenerator tilfeldig(4711);
    for (char& c : innhold)
        c = char(tilfeldig.bounded(256));
    QTemporaryDir ut;
    // Only the database is unpacked, however many other entries the archive holds.
    QList<std::pair<QString, QByteArray>> oppforinger{{QStringLiteral("c/data/Skole.db"), innhold}};
    for (int i = 0; i < 500; ++i)
        oppforinger.append({QStringLiteral("c/data/annet%1.txt").arg(i), "annet"});
    const QString arkiv = lagArkiv(ut.filePath(QStringLiteral("a.zip")), oppforinger);
    const QString mappe = ut.filePath(QStringLiteral("maal"));
    QDir().mkpath(mappe);
    // An existing read-only file is replaced; stored folders are not made.
    const QString skole = mappe + QStringLiteral("/Skole.db");
    skrivFil(skole, "gammel");
    QFile::setPermissions(skole, QFileDevice::ReadOwner);
    QVERIFY(ExtractZipfile(mappe, arkiv));
    QCOMPARE(QDir(mappe).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Skole.db")});
    QCOMPARE(lesFil(skole), innhold);

    // No database, or two: refused as no backup, nothing written.
    const QString tom = ut.filePath(QStringLiteral("tom"));
    QDir().mkpath(tom);
    using Oppforinger = QList<std::pair<QString, QByteArray>>;
    const std::pair<const char*, Oppforinger> utenEn[] = {
        {"uten.zip", {{QStringLiteral("Elev.adt"), "elev"}}},
        {"to.zip", {{QStringLiteral("a/Skole.db"), "1"}, {QStringLiteral("b/skole.DB"), "2"}}}};
    for (const auto& [navn, oppf] : utenEn) {
        Innhentingsfeil feil;
        QVERIFY(!ExtractZipfile(tom, lagArkiv(ut.filePath(QString::fromUtf8(navn)), oppf), &feil));
        QCOMPARE(feil.grunn, Avvisning::AntallDatabaser);
        QVERIFY(QDir(tom).isEmpty());
    }

    // A damaged archive writes nothing.
    QByteArray data = lesFil(arkiv);
    const qsizetype i = data.indexOf(innhold);
    QVERIFY(i > 0);
    data[i + 2] = char(data[i + 2] ^ 0x5a); // still unpacks, but the checksum no longer fits
    const QString skadet = ut.filePath(QStringLiteral("skadet.zip"));
    skrivFil(skadet, data);
    Innhentingsfeil feil;
    QVERIFY(!ExtractZipfile(tom, skadet, &feil));
    QCOMPARE(feil.grunn, Avvisning::Arkiv);
    QVERIFY(QDir(tom).isEmpty());
}

void TestSikkerhetskopi::databaseserver() {
    REQUIRE_ENGINE(ServerKind::Remote);
    Backup b(ServerKind::Remote);
    QTemporaryDir ut;
    const QString arkiv = ut.filePath(QStringLiteral("kopi.zip"));
    const QStringList melding{QStringLiteral(
        "Databasen ligger på en databaseserver. Backup og innhenting av backup må gjøres med "
        "serverens egne verktøy.")};
    b.lag(arkiv);
    QCOMPARE(b.meldinger, melding);
    QVERIFY(b.sporsmal.isEmpty());
    QVERIFY(!QFile::exists(arkiv));
    b.hent(arkiv);
    QCOMPARE(b.meldinger, melding);
    QVERIFY(b.sporsmal.isEmpty());
    QVERIFY(DM_Skjema->dbData.isOpen());
    QCOMPARE(b.inn.avsluttet(), 0);
}

void TestSikkerhetskopi::databaseAvvises_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("grunn");
    QTest::newRow("bare skoletabell")
        << ""
        << "Databasen i backupen består ikke kontrollen: Ingen tilgang til sjekktabell.";
    QTest::newRow("nyere versjon")
        << "UPDATE System SET ProgramVersjon = '2099.9'"
        << "Databasen i backupen er fra en nyere programversjon (2099.9) enn denne (2025.2).";
    QTest::newRow("feil systembase") << "UPDATE Verifiser SET Kode = 'Annet'"
                                     << "Databasen i backupen består ikke kontrollen: Feil "
                                        "systembase.";
    QTest::newRow("fremmed trigger")
        << "CREATE TRIGGER t_slett AFTER INSERT ON Rom BEGIN DELETE FROM Elev; END"
        << "Databasen i backupen har en trigger (t_slett), som programmet ikke bruker.";
    QTest::newRow("visning") << "CREATE VIEW v_rom AS SELECT * FROM Rom"
                             << "Databasen i backupen har en visning (v_rom), som programmet "
                                "ikke bruker.";
    QTest::newRow("ukjent tabell") << "CREATE TABLE Fremmed (x INTEGER)"
                                   << "Databasen i backupen har en ukjent tabell: Fremmed.";
    QTest::newRow("mangler brukertabell") << "DROP TABLE Rom"
                                          << "Databasen i backupen mangler tabellen Rom.";
}

// Databases the program could not use are refused before anything is replaced, with the
// reason named; the live database stays byte for byte as it was.
void TestSikkerhetskopi::databaseAvvises() {
    QFETCH(QString, sql);
    QFETCH(QString, grunn);
    Backup b;
    QTemporaryDir ut;
    QString arkiv;
    if (sql.isEmpty()) {
        // A database holding nothing but a table called Skole.
        QDir().mkpath(ut.filePath(QStringLiteral("tom")));
        {
            ConnectionParams p;
            p.dataFolder = ut.filePath(QStringLiteral("tom"));
            p.createIfMissing = true;
            Database tom;
            tom.open(p);
            tom.exec(QStringLiteral("CREATE TABLE Skole (x INTEGER)"));
        }
        arkiv = lagArkiv(ut.filePath(QStringLiteral("tom.zip")),
                         {{QStringLiteral("Skole.db"), lesFil(ut.filePath("tom/Skole.db"))}});
    } else {
        arkiv = arkivAvKopi(b.inn.db(), ut.path(), [&](Database& kopi) { kopi.exec(sql); });
    }
    QVERIFY(!arkiv.isEmpty());
    const QByteArray foer = fingeravtrykk(b.inn.mappe());
    b.hent(arkiv);
    QCOMPARE(b.meldinger, QStringList{avvist(grunn)});
    QVERIFY(DM_Skjema->dbData.isOpen());
    QCOMPARE(b.inn.avsluttet(), 0);
    QCOMPARE(fingeravtrykk(b.inn.mappe()), foer);
    QCOMPARE(arbeidsmapper(b.inn.mappe()), QStringList());
}

// A backup older than the last update brings its own data back, never its reference rows: the
// installed template's reference tables go into the restored copy. An older schema version is
// accepted (the next logon upgrades it).
void TestSikkerhetskopi::referansetabellerFraMalen() {
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = arkivAvKopi(b.inn.db(), ut.path(), [](Database& kopi) {
        kopi.exec(QStringLiteral("UPDATE Fag SET TekstBM = 'Gammel tekst'"));
        kopi.exec(QStringLiteral("DELETE FROM Rapporter"));
        kopi.exec(QStringLiteral("UPDATE System SET ProgramVersjon = '2022.4'"));
        leggTilRom(kopi, QStringLiteral("Fra backupen"));
    });
    QVERIFY(QFile::exists(Backup::mal()));
    const int rapporter =
        b.inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Rapporter")).toInt();
    QVERIFY(rapporter > 0);
    b.inn.db().close();
    b.hent(arkiv);
    QCOMPARE(b.meldinger, QStringList{kHentetInn});
    b.inn.db().reconnect();
    Database& db = b.inn.db();
    QVERIFY(romNavn(db).contains(QStringLiteral("Fra backupen")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Fag WHERE TekstBM = 'Gammel tekst'"))
                 .toInt(),
             0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Rapporter")).toInt(), rapporter);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ProgramVersjon FROM System")).toString(),
             QStringLiteral("2022.4"));
}

// A program folder without the template cannot refresh the reference tables: the restore says
// so and stops before the live database is touched, and the program goes on.
void TestSikkerhetskopi::innhentingUtenMal() {
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = b.lagOgEndre(ut);
    QVERIFY(QFile::remove(Backup::mal()));
    const QByteArray foer = fingeravtrykk(b.inn.mappe());
    b.hent(arkiv);
    QCOMPARE(b.meldinger,
             QStringList{QStringLiteral("Backup kan ikke hentes inn: malen med referansetabellene "
                                        "mangler i programmappen (%1). Installer programmet på "
                                        "nytt og prøv igjen.")
                             .arg(Backup::mal())});
    QVERIFY(DM_Skjema->dbData.isOpen());
    QCOMPARE(b.inn.avsluttet(), 0);
    QCOMPARE(fingeravtrykk(b.inn.mappe()), foer);
    QVERIFY(romNavn(b.inn.db()).contains(QStringLiteral("Etter backup")));
    QCOMPARE(arbeidsmapper(b.inn.mappe()), QStringList());
}

// What a killed restore left is removed; a folder a running restore holds, a folder of
// another name and anything outside the data folder are not.
void TestSikkerhetskopi::arbeidsmapperRyddes() {
    QTemporaryDir rot;
    const QString data = rot.filePath(QStringLiteral("data"));
    const QDir d(data);
    for (const char* mappe :
         {"Temp_Backup_dod123", "Temp_Backup_lever", "Temp_Backup_gammel/x", "Temp_Backup_uten/x",
          "Annet_Temp_Backup_abc123", "Temp_Backup_annen1", "Temp_Backup_annen2", "Klienter"})
        QVERIFY(d.mkpath(QString::fromUtf8(mappe)));
    // Restores of another workstation sharing the folder: one whose program no longer beats,
    // and one whose program does.
    skrivFil(data + QStringLiteral("/Temp_Backup_annen1/.las"), "4711\nSkole\nkontor2\n");
    skrivFil(data + QStringLiteral("/Temp_Backup_annen2/.las"), "4712\nSkole\nkontor2\n");
    skrivFil(data + QStringLiteral("/Klienter/kontor2_4712"), "nå");
    QVERIFY(QDir(rot.path()).mkpath(QStringLiteral("Temp_Backup_utenfor")));
    // Killed restores: a lock file whose process is gone, and an old folder without one.
    skrivFil(data + QStringLiteral("/Temp_Backup_dod123/.las"), dodLas());
    skrivFil(data + QStringLiteral("/Temp_Backup_dod123/Skole.db"), "elevdata");
    const QByteArray gammel = QFile::encodeName(data + QStringLiteral("/Temp_Backup_gammel"));
    const timeval toTimerSiden[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    QCOMPARE(utimes(gammel.constData(), toTimerSiden), 0);
    // A running restore.
    Arbeidsmappe levende(data);
    QVERIFY(levende.isValid());
    const QString levendeNavn = QFileInfo(levende.path()).fileName();

    QCOMPARE(RyddArbeidsmapper(data), 3);
    QVERIFY(!d.exists(QStringLiteral("Temp_Backup_dod123")));
    QVERIFY(!d.exists(QStringLiteral("Temp_Backup_gammel")));
    QVERIFY(!d.exists(QStringLiteral("Temp_Backup_annen1")));
    QVERIFY(d.exists(QStringLiteral("Temp_Backup_annen2")));
    // Not of the program's naming: "Temp_Backup_" takes six letters or digits.
    QVERIFY(d.exists(QStringLiteral("Temp_Backup_lever")));
    QVERIFY(d.exists(QStringLiteral("Temp_Backup_uten")));
    QVERIFY(d.exists(levendeNavn));
    QVERIFY(d.exists(QStringLiteral("Annet_Temp_Backup_abc123")));
    QVERIFY(QDir(rot.path()).exists(QStringLiteral("Temp_Backup_utenfor")));

    // A restore that begins removes what was left before it.
    Backup b;
    QVERIFY(QDir(b.inn.mappe()).mkpath(QStringLiteral("Temp_Backup_dod456")));
    skrivFil(b.inn.mappe() + QStringLiteral("/Temp_Backup_dod456/.las"), dodLas());
    QTemporaryDir ut;
    const QString ikkeZip = ut.filePath(QStringLiteral("x.zip"));
    skrivFil(ikkeZip, "tekst");
    b.hent(ikkeZip);
    QCOMPARE(arbeidsmapper(b.inn.mappe()), QStringList());
}

// From the check of exclusive use until the rename, no other connection can open the live
// database (it could replay an old log onto the restored file).
void TestSikkerhetskopi::eksklusivLasTilErstatt() {
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = b.lagOgEndre(ut);
    Innhenting innhenting;
    QVERIFY(innhenting.Forbered(arkiv, b.inn.mappe()));
    // Another connection still has the database: not exclusive.
    DM_Skjema->dbData.close();
    QVERIFY(!innhenting.LasEksklusivt());
    b.inn.db().close();
    QVERIFY(innhenting.LasEksklusivt());
    QVERIFY(!QFile::exists(b.database() + QStringLiteral("-wal")));
    ConnectionParams p;
    p.dataFolder = b.inn.mappe();
    Database annen;
    QVERIFY_THROWS_EXCEPTION(DbError, annen.open(p));
    QString feil;
    QVERIFY2(innhenting.Erstatt(&feil), qPrintable(feil));
    annen.open(p);
    QVERIFY(!romNavn(annen).contains(QStringLiteral("Etter backup")));
}

// The backup runs off the window's thread; "Avbryt" stops it and leaves the old archive of
// that name as it was.
void TestSikkerhetskopi::avbruttBackupEtterlaterIngenting() {
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = ut.filePath(QStringLiteral("kopi.zip"));
    skrivFil(arkiv, "gammel");
    WorkProgress framdrift;
    framdrift.cancel();
    QString feil;
    QVERIFY(!LagBackup(b.inn.mappe(), arkiv, &feil, &framdrift));
    QCOMPARE(lesFil(arkiv), QByteArray("gammel"));
    // Run to the end, the same function reports its progress up to the whole.
    WorkProgress hel;
    QVERIFY2(LagBackup(b.inn.mappe(), arkiv, &feil, &hel), qPrintable(feil));
    QCOMPARE(hel.perMille(), 1000);
    ZipReader leser;
    QVERIFY(leser.open(arkiv));
    QVERIFY(leser.verify());
}
