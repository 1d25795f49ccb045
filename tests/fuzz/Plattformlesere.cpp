// The readers of the platform layer; they need no library above it, so their fuzz programs
// build quickly.

#include "Lesere.h"

#include "platform/archive/ZipReader.h"
#include "platform/sheet/XlsReader.h"
#include "platform/sys/IniFile.h"
#include "platform/text/Csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Fuzz {

qsizetype beror(const QStringList& tekster) {
    qsizetype n = 0;
    for (const QString& t : tekster)
        n += t.size();
    return n;
}

namespace {

// One file per process, written anew for every input: libzip reads archives from files.
QString zipfil() {
    // The process id keeps fuzz programs running side by side from overwriting each other's
    // archive.
    static const QString sti = QDir::temp().filePath(
        QStringLiteral("skole-fuzz-%1.zip").arg(QCoreApplication::applicationPid()));
    return sti;
}

} // namespace

void xls(const QByteArray& bytes) {
    QVector<QStringList> celler;
    QString feil;
    if (readXlsFirstSheet(bytes, celler, &feil))
        for (const QStringList& rad : celler)
            beror(rad);
}

void zip(const QByteArray& bytes) {
    QFile f(zipfil());
    // A short write would leave an archive that isn't the input, so that input is dropped.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return;
    // Closing writes out Qt's buffer before the archive is opened again by its path.
    f.close();
    ZipReader z;
    if (!z.open(zipfil()))
        return;
    const QVector<ZipEntryInfo> oppforinger = z.entryInfos();
    // The limit is 2^40 bytes; the cast comes first because shifting a 32-bit int by 40 is
    // undefined.
    if (checkZipEntries(oppforinger, qint64(1) << 40) != ZipRefusal::Ok)
        return;
    z.verify();
    // Only entries whose listed size fits in one chunk are read whole, which bounds the memory
    // spent on each of them.
    for (const ZipEntryInfo& e : oppforinger)
        if (e.size <= ZipReader::kChunk)
            z.read(e.name);
}

void csv(const QByteArray& bytes) {
    // The same bytes are parsed once per separator, each time into fresh data.
    for (const QChar skille : {QChar(u','), QChar(u';')}) {
        CsvData data;
        QString feil;
        if (parseCsv(bytes, data, &feil, skille))
            beror(data.header);
    }
}

void ini(const QByteArray& bytes) {
    const IniFile f = IniFile::parse(bytes);
    for (const char* nokkel : {"Mappe", "Passord", "Adresse", "Deaktivert"})
        f.value(QStringLiteral("Data"), QString::fromUtf8(nokkel));
}

} // namespace Fuzz
