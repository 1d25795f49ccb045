#include "TestSikkerhetskopi.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "admin/FRMSystem.h"
#include "admin/Sikkerhetskopi.h"
#include "core/shared/DMSkjema.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/FRMMelding.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/sys/Heartbeat.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

SKOLE_TEST(TestSikkerhetskopi);

using TestInnlogging::Innlogget;

namespace {

const QString kHentetInn = QStringLiteral("Backup er hentet inn!\nProgrammet må startes på nytt.");
const QString kOdelagt =
    QStringLiteral("Det er noe galt med den valgte filen!\nFilen er ødelagt, eller det er ikke en "
                   "backup fil for Orv Skole!\nProgrammet må startes på nytt.");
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
        inn.loggPaa();
        hoved = &inn.hovedvindu();
        hoved->VisSkjemaTag(7);
        skjema = qobject_cast<TFRM_System*>(Skjema(QStringLiteral("FRM_System")));
        Q_ASSERT(skjema);
        skjema->lbSystemClick(TFRM_System::kSideBackup);
    }
    QString database() const { return inn.mappe() + QStringLiteral("/Skole.db"); }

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

} // namespace

void TestSikkerhetskopi::initTestCase() {
    RegistrerSystem();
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
    // The save dialog proposes today's name in the program folder.
    Backup b;
    QString mappe, navn;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        if (q.kind == u"dialog") {
            mappe = b.skjema->dlgLagreBackup->directory().absolutePath();
            navn = b.skjema->dlgLagreBackup->selectedFiles().value(0);
            return int(QDialog::Rejected);
        }
        return int(mrYes);
    });
    b.skjema->K_LagBackupClick();
    QCOMPARE(mappe + u'/', ExeMappe);
    QCOMPARE(QFileInfo(navn).fileName(), BackupForslag(QDate::currentDate()));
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
    QTest::newRow("ikke zip") << "ikke zip";
    QTest::newRow("skadet") << "skadet";
    QTest::newRow("utrygg sti") << "utrygg sti";
    QTest::newRow("uten database") << "uten database";
    QTest::newRow("ikke en database") << "ikke en database";
}

void TestSikkerhetskopi::ugyldigArkivAvvises() {
    QFETCH(QString, hva);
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
    } else {
        lagArkiv(arkiv, {{QStringLiteral("Skole.db"), QByteArray(4096, 'x')}});
    }
    leggTilRom(b.inn.db(), QStringLiteral("Etter backup"));
    const QStringList rader = romNavn(b.inn.db());

    b.hent(arkiv);
    QCOMPARE(b.meldinger, QStringList{kOdelagt});
    // Nothing else happened: the connection is open and the program goes on.
    QVERIFY(DM_Skjema->dbData.isOpen());
    QCOMPARE(b.inn.avsluttet(), 0);
    QCOMPARE(romNavn(b.inn.db()), rader);
    QCOMPARE(QDir(b.inn.mappe()).entryList({QStringLiteral("Temp_Backup_*")}, QDir::Dirs),
             QStringList());
}

void TestSikkerhetskopi::andreKlienterHindrerInnhenting() {
    Backup b;
    QTemporaryDir ut;
    const QString arkiv = ut.filePath(QStringLiteral("kopi.zip"));
    b.lag(arkiv);
    leggTilRom(b.inn.db(), QStringLiteral("Etter backup"));
    b.inn.db().close();

    QDir(b.inn.mappe()).mkpath(QStringLiteral("Klienter"));
    skrivFil(b.inn.mappe() + QStringLiteral("/Klienter/annen_4711"), "x");

    b.hent(arkiv);
    QCOMPARE(b.meldinger, QStringList{kAndreJobber});
    QCOMPARE(b.inn.avsluttet(), 1);
    b.inn.db().reconnect();
    QVERIFY(romNavn(b.inn.db()).contains(QStringLiteral("Etter backup")));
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
    const QString arkiv = lagArkiv(ut.filePath(QStringLiteral("a.zip")),
                                   {{QStringLiteral("c/data/Elev.adt"), "elev"},
                                    {QStringLiteral("c/data/Skole.adt"), innhold}});
    const QString mappe = ut.filePath(QStringLiteral("maal"));
    QDir().mkpath(mappe);
    // An existing read-only file is replaced; stored folders are not made.
    const QString skole = mappe + QStringLiteral("/Skole.adt");
    skrivFil(skole, "gammel");
    QFile::setPermissions(skole, QFileDevice::ReadOwner);
    QVERIFY(ExtractZipfile(mappe, arkiv));
    QCOMPARE(QDir(mappe).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("Elev.adt"), QStringLiteral("Skole.adt")}));
    QCOMPARE(lesFil(skole), innhold);

    // A damaged archive writes nothing.
    QByteArray data = lesFil(arkiv);
    const qsizetype i = data.indexOf(innhold);
    QVERIFY(i > 0);
    data[i + 2] = char(data[i + 2] ^ 0x5a); // still unpacks, but the checksum no longer fits
    const QString skadet = ut.filePath(QStringLiteral("skadet.zip"));
    skrivFil(skadet, data);
    const QString tom = ut.filePath(QStringLiteral("tom"));
    QDir().mkpath(tom);
    QVERIFY(!ExtractZipfile(tom, skadet));
    QVERIFY(QDir(tom).isEmpty());
}

void TestSikkerhetskopi::databaseserver() {
    if (!TestDb::postgresConfigured())
        QSKIP("Ingen PostgreSQL-server for testene (SKOLE_TEST_PG)");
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
