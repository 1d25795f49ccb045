#include "TestFilfeil.h"
#include "LitenDisk.h"
#include "TestDb.h"
#include "TestMain.h"
#include "admin/Sikkerhetskopi.h"
#include "exchange/Eksportdata.h"
#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

SKOLE_TEST(TestFilfeil);

namespace {

enum class Skriver { Eksport, Pdf, Utskrift, Backup, LitenFil };
enum class Feil { Full, Skrivebeskyttet, MappeMangler };

std::unique_ptr<Report> rapport() {
    auto r = std::make_unique<Report>();
    r->band(BandKind::Title, 10)->addText("x", {0, 0, 50, 5}, "Karakterutskrift");
    return r;
}

// Writes the file `fil` with the chosen writer: false and the user's text in `grunn` on failure.
bool skriv(Skriver skriver, const QString& fil, QString* grunn) {
    switch (skriver) {
    case Skriver::Eksport: {
        QStringList linjer;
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
        if (!QFile::copy(TestDb::templateFile(), QDir(data.path()).filePath("Skole.db")))
            qFatal("Finner ikke maldatabasen");
        return LagBackup(data.path(), fil, grunn);
    }
    case Skriver::LitenFil: // small enough to wait in the write buffer until the file is closed
        return writeWholeFile(fil, QByteArrayLiteral("Elev;8A\r\n"), grunn);
    }
    return false;
}

} // namespace

void TestFilfeil::cleanup() {
    setDbMessagesNynorsk({});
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
        {"full disk", Feil::Full, "Det er ikke mer plass på disken. Frigjør plass og prøv igjen.",
         "Det er ikkje meir plass på disken. Frigjer plass og prøv igjen."},
        {"read-only folder", Feil::Skrivebeskyttet, "Filen eller mappen er skrivebeskyttet.",
         "Fila eller mappa er skrivebeskytta."},
        {"missing folder", Feil::MappeMangler, "Mappen finnes ikke.", "Mappa finst ikkje."},
    };
    const std::pair<const char*, Skriver> skrivere[] = {{"export", Skriver::Eksport},
                                                        {"pdf", Skriver::Pdf},
                                                        {"printed to pdf", Skriver::Utskrift},
                                                        {"backup", Skriver::Backup},
                                                        {"small file", Skriver::LitenFil}};
    for (const auto& [skriverNavn, skriver] : skrivere)
        for (const auto& f : feil)
            for (const bool nynorsk : {false, true})
                QTest::addRow("%s, %s, %s", skriverNavn, f.navn, nynorsk ? "nynorsk" : "bokmål")
                    << int(skriver) << int(f.feil) << nynorsk
                    << QString::fromUtf8(nynorsk ? f.nynorsk : f.bokmal);
}

void TestFilfeil::skrivefeil() {
    QFETCH(int, skriver);
    QFETCH(int, feil);
    QFETCH(bool, nynorsk);
    QFETCH(QString, grunn);
    QTemporaryDir tmp;
    std::unique_ptr<LitenDisk> disk;
    QString mappe = tmp.filePath(QStringLiteral("finnes-ikke"));
    if (Feil(feil) != Feil::MappeMangler) {
        disk = std::make_unique<LitenDisk>(
            Feil(feil) == Feil::Full ? LitenDisk::Slag::Full : LitenDisk::Slag::Skrivebeskyttet);
        if (!disk->finnes())
            QSKIP("mounting a small file system needs root");
        mappe = disk->mappe();
    }
    setDbMessagesNynorsk([nynorsk] { return nynorsk; });
    const QString fil = QDir(mappe).filePath(QStringLiteral("ut.fil"));
    QString melding;
    QVERIFY(!skriv(Skriver(skriver), fil, &melding));
    const QString start = nynorsk ? QStringLiteral("Fila %1 kunne ikkje lagrast. ")
                                  : QStringLiteral("Filen %1 kunne ikke lagres. ");
    QCOMPARE(melding, start.arg(QDir::toNativeSeparators(fil)) + grunn);
    if (disk)
        QCOMPARE(disk->filer(), QStringList());
    QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}
