/*
 * Checks what the user is told, in both forms of Norwegian, when a file cannot be written, and
 * that nothing is left behind. skrivefeil_data crosses the writers with the failures; skrivefeil
 * prepares a folder that is full, read-only or missing, and skriv sends the chosen writer at it,
 * turning the different interfaces into one result and one text. The writers read their language
 * from global state, which cleanup puts back after each row.
 */
#include "TestFilfeil.h"
#include "LitenDisk.h"
#include "TestDb.h"
#include "TestMain.h"
#include "admin/Sikkerhetskopi.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Stoppfil.h"
#include "exchange/Eksportdata.h"
#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

SKOLE_TEST(TestFilfeil);

namespace {

// The order counts: skrivefeil takes everything from Innhenting on as an unpacker. A new writer
// belongs before Innhenting, a new unpacker after it.
enum class Skriver {
    Eksport,
    Pdf,
    Utskrift,
    Backup,
    LitenFil,
    Stoppfil,
    Kopi,        // the backup's snapshot, in the temporary folder
    Innhenting,  // the restore's unpacking into the data folder
    Skoleimport, // the school import's unpacking into its work folder
};
// The first two need a small mounted file system; MappeMangler is just a path that was never
// created, so those rows run without root.
enum class Feil { Full, Skrivebeskyttet, MappeMangler };

std::unique_ptr<Report> rapport() {
    auto r = std::make_unique<Report>();
    r->band(BandKind::Title, 10)->addText("x", {0, 0, 50, 5}, "Karakterutskrift");
    return r;
}

// Writes the file `fil` with the chosen writer: false and the user's text in `grunn` on failure.
QString malDatabase(const QTemporaryDir& data) {
    const QString db = QDir(data.path()).filePath("Skole.db");
    // QFile::copy does not overwrite, so `data` must be a folder without a Skole.db. Without the
    // template no row could mean anything, hence qFatal, which ends the whole run.
    if (!QFile::copy(TestDb::templateFile(), db))
        qFatal("Finner ikke maldatabasen");
    return data.path();
}

// A backup of the template, made once.
QString backupAvMalen() {
    // Must come before `arkiv`, whose initialiser writes into this folder. Being static, both last
    // until the program ends, so later calls get the same archive.
    static QTemporaryDir ut;
    static const QString arkiv = [] {
        QTemporaryDir data;
        const QString fil = ut.filePath(QStringLiteral("backup.zip"));
        if (!LagBackup(malDatabase(data), fil))
            qFatal("Backup av malen feilet");
        return fil;
    }();
    return arkiv;
}

// Returns true when the writing succeeded. Most writers fill `grunn` themselves; the stop file and
// the restore report in other ways and are translated here.
bool skriv(Skriver skriver, const QString& fil, QString* grunn) {
    const QString mappe = QFileInfo(fil).absolutePath();
    switch (skriver) {
    case Skriver::Eksport: {
        QStringList linjer;
        // Each line is about 30 characters, so the file comes to some 60 000 characters.
        for (int i = 0; i < 2000; ++i) // larger than any room a filled disk has left
            linjer << QStringLiteral("Elev;%1;Ås;Ødegård;01.01.2012").arg(i);
        return Eksport::LagOrvSkoleFil(fil, linjer, grunn, nullptr);
    }
    case Skriver::Pdf:
        return ReportOutput::writePdf(ReportEngine::generate(*rapport()), fil, "Orv Skole", "T",
                                      grunn);
    case Skriver::Utskrift: { // a PDF file chosen in the print dialog
        QPrinter utskrift(QPrinter::HighResolution);
        utskrift.setOutputFormat(QPrinter::PdfFormat);
        utskrift.setOutputFileName(fil);
        return ReportOutput::print(ReportEngine::generate(*rapport()), utskrift, grunn);
    }
    case Skriver::Backup: {
        QTemporaryDir data;
        return LagBackup(malDatabase(data), fil, grunn);
    }
    // Here the write itself can succeed and the error first show when the buffer is emptied, so
    // this covers a failure reported at closing.
    case Skriver::LitenFil: // small enough to wait in the write buffer until the file is closed
        return writeWholeFile(fil, QByteArrayLiteral("Elev;8A\r\n"), grunn);
    // Takes the folder and chooses the file name itself, so the name in `fil` is not used. It
    // returns the error text, which is empty on success.
    case Skriver::Stoppfil:
        *grunn = LagreStoppfil(mappe, StoppfilLinjer(QDateTime::currentDateTime(), "10",
                                                     "Ola Nordmann", "Oppdatering"));
        return grunn->isEmpty();
    case Skriver::Kopi: { // the archive goes where there is room; the snapshot to `mappe`
        QTemporaryDir data, ut;
        malDatabase(data);
        // The two temporary folders above are created before TMPDIR is changed, so they land in
        // the ordinary place and just the snapshot goes to `mappe`. The variable applies to the
        // whole process and must be put back before returning, or later temporary folders would
        // end up in the failing one.
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(mappe));
        const bool lagret = LagBackup(data.path(), ut.filePath(QStringLiteral("b.zip")), grunn);
        qputenv("TMPDIR", tmp);
        return lagret;
    }
    case Skriver::Innhenting: {
        const QString arkiv = backupAvMalen();
        Innhenting innhenting;
        if (innhenting.Forbered(arkiv, mappe))
            return true;
        *grunn = AvvisningTekst(innhenting.feil(), GjeldendeMalform());
        return false;
    }
    case Skriver::Skoleimport:
        return PakkUtBackup(mappe, backupAvMalen(), grunn);
    }
    return false;
}

} // namespace

// Done here and not at the end of skrivefeil, because a failed check or a QSKIP returns from the
// test early and would leave nynorsk switched on for the next row.
void TestFilfeil::cleanup() {
    setDbMessagesNynorsk({});
    AktivMalform = QStringLiteral("BM");
}

void TestFilfeil::skrivefeil_data() {
    QTest::addColumn<int>("skriver");
    QTest::addColumn<int>("feil");
    QTest::addColumn<bool>("nynorsk");
    QTest::addColumn<QString>("grunn");
    const struct {
        const char* navn;
        Feil feil;
        const char* bokmal;
        const char* nynorsk;
    } feil[] = {
        // An unpacker tells a full disk as the room it lacks.
        {"full disk", Feil::Full,
         "Det er ikke nok ledig plass i datamappen til å pakke ut backupen.",
         "Det er ikkje nok ledig plass i datamappa til å pakke ut backupen."},
        {"full disk", Feil::Full, "Det er ikke mer plass på disken. Frigjør plass og prøv igjen.",
         "Det er ikkje meir plass på disken. Frigjer plass og prøv igjen."},
        {"read-only folder", Feil::Skrivebeskyttet, "Filen eller mappen er skrivebeskyttet.",
         "Fila eller mappa er skrivebeskytta."},
        {"missing folder", Feil::MappeMangler, "Mappen finnes ikke.", "Mappa finst ikkje."},
    };
    const std::pair<const char*, Skriver> skrivere[] = {
        {"export", Skriver::Eksport},           {"pdf", Skriver::Pdf},
        {"printed to pdf", Skriver::Utskrift},  {"backup", Skriver::Backup},
        {"small file", Skriver::LitenFil},      {"stop file", Skriver::Stoppfil},
        {"backup snapshot", Skriver::Kopi},     {"restore", Skriver::Innhenting},
        {"school import", Skriver::Skoleimport}};
    // Eight writers get three failures and the snapshot two, 26 in all; in two languages that
    // makes 52 rows. `f` has to be a reference, since the first table entry is recognised by its
    // address.
    for (const auto& [skriverNavn, skriver] : skrivere)
        for (const auto& f : feil)
            for (const bool nynorsk : {false, true}) {
                const bool pakkerUt =
                    skriver == Skriver::Innhenting || skriver == Skriver::Skoleimport;
                // The first row is the unpackers' full disk; the second the writers'.
                if (&f == &feil[0] ? !pakkerUt : (pakkerUt && f.feil == Feil::Full))
                    continue;
                // The system names its temporary folder only when it is there.
                if (skriver == Skriver::Kopi && f.feil == Feil::MappeMangler)
                    continue;
                // Two table entries are called "full disk", but a writer meets just one of them,
                // so the row names stay distinct.
                QTest::addRow("%s, %s, %s", skriverNavn, f.navn, nynorsk ? "nynorsk" : "bokmål")
                    << int(skriver) << int(f.feil) << nynorsk
                    << QString::fromUtf8(nynorsk ? f.nynorsk : f.bokmal);
            }
}

void TestFilfeil::skrivefeil() {
    QFETCH(int, skriver);
    QFETCH(int, feil);
    QFETCH(bool, nynorsk);
    QFETCH(QString, grunn);
    QTemporaryDir tmp;
    std::unique_ptr<LitenDisk> disk;
    // Inside `tmp` but not created; used as it stands for the missing folder and replaced by the
    // disk's folder otherwise.
    QString mappe = tmp.filePath(QStringLiteral("finnes-ikke"));
    if (Feil(feil) != Feil::MappeMangler) {
        disk = std::make_unique<LitenDisk>(
            Feil(feil) == Feil::Full ? LitenDisk::Slag::Full : LitenDisk::Slag::Skrivebeskyttet);
        if (!disk->finnes())
            QSKIP("mounting a small file system needs root");
        mappe = disk->mappe();
    }
    // Two separate settings choose the language, the callback and AktivMalform, and both must
    // agree for the message to come out in one language.
    setDbMessagesNynorsk([nynorsk] { return nynorsk; });
    AktivMalform = nynorsk ? QStringLiteral("NN") : QStringLiteral("BM");
    const QString fil = QDir(mappe).filePath(QStringLiteral("ut.fil"));
    QString melding;
    QVERIFY(!skriv(Skriver(skriver), fil, &melding));
    // The %1 is filled in for most writers. For the snapshot the text is split around it, "Filen "
    // and " kunne ikke lagres. ", because the archive lies in a temporary folder with an
    // unpredictable name and has to be matched by a pattern.
    const QString start = nynorsk ? QStringLiteral("Fila %1 kunne ikkje lagrast. ")
                                  : QStringLiteral("Filen %1 kunne ikke lagres. ");
    // The file the message should name: the stop file has a fixed name and the unpackers fail on
    // Skole.db, while the rest name the file they were given.
    const QString navngitt = [&] {
        switch (Skriver(skriver)) {
        case Skriver::Stoppfil:
            return QDir(mappe).filePath(QString::fromUtf8(kStoppfil));
        case Skriver::Kopi: // in a folder of its own, when that could be made
        case Skriver::Innhenting:
        case Skriver::Skoleimport:
            return QDir(mappe).filePath(QStringLiteral("Skole.db"));
        default:
            return fil;
        }
    }();
    // An unpacker on a full disk gives the reason alone, without naming a file; its other failures
    // get the usual opening sentence.
    if (Feil(feil) == Feil::Full && Skriver(skriver) >= Skriver::Innhenting)
        QCOMPARE(melding, grunn);
    else if (Skriver(skriver) == Skriver::Kopi)
        // Told of the backup the user chose, with where it is made first: not of the copy in
        // the temporary folder, a file the user never named.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^") + QRegularExpression::escape(start.section(u'%', 0, 0)) +
                     QStringLiteral("[^ ]+/b\\.zip") +
                     QRegularExpression::escape(
                         start.section(QStringLiteral("%1"), 1) + grunn + u' ' +
                         (nynorsk ? QStringLiteral("Backupen blir laga først i den mellombelse "
                                                   "mappa %1.")
                                  : QStringLiteral("Backupen lages først i den midlertidige "
                                                   "mappen %1."))
                             .arg(QDir::toNativeSeparators(mappe))) +
                     u'$')
                     .match(melding)
                     .hasMatch(),
                 qPrintable(melding));
    else
        QCOMPARE(melding, start.arg(QDir::toNativeSeparators(navngitt)) + grunn);
    // A failed writer must also clear away its half-written file, so the disk has to be empty
    // again.
    if (disk)
        QCOMPARE(disk->filer(), QStringList());
    // For the missing folder this shows that the writer did not create it on its own.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}
