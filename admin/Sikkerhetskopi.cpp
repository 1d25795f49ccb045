#include "admin/Sikkerhetskopi.h"
#include "platform/sys/Systemtekst.h"

#include "admin/Tabellpakking.h"
#include "core/shared/Skjema.h"
#include "core/startup/Arbeidsmapper.h"
#include "core/startup/Databasesjekk.h"
#include "core/upgrade/OppgraderVersjon.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/db/Database.h"
#include "platform/db/EngineFailureText.h"
#include "platform/db/Snapshot.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/BackgroundWork.h"
#include "schema/Catalogue.h"
#include "schema/Maldatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kKomprimering = 9;

QString databasefil() {
    return QString::fromUtf8(ConnectionParams::kSqliteFile);
}

// The entry keeps the data folder's path (without the root, so that it stays relative).
QString entrynavn(const QString& dataMappe) {
    QString sti = QDir::cleanPath(QFileInfo(dataMappe).absoluteFilePath());
    while (sti.startsWith(u'/'))
        sti.remove(0, 1);
    return sti.isEmpty() ? databasefil() : sti + u'/' + databasefil();
}

// The file name alone: readers of the archive ignore the stored folders.
QString filnavnAlene(QString entry) {
    entry.replace(u'\\', u'/');
    return entry.mid(entry.lastIndexOf(u'/') + 1);
}

void settFeil(QString* feil, const QString& tekst) {
    if (feil)
        *feil = tekst;
}

// Reads the whole archive through and refuses entries that would climb out of their folder.
bool testArkiv(ZipReader& leser, const QString& arkiv) {
    if (!leser.open(arkiv, true) || !leser.verify())
        return false;
    const QStringList navn = leser.entries();
    return std::all_of(navn.cbegin(), navn.cend(), isSafeZipEntryName);
}

// Zips the snapshot `kopi` as `entry` into `arkiv` and reads the archive back. Shares of
// `framdrift`: the zip from 30 to 90 %, the test after it.
bool pakkOgTest(const QString& kopi, const QString& entry, const QString& arkiv, QString* feil,
                WorkProgress* framdrift) {
    ZipWriter skriver(arkiv);
    skriver.setCompressionLevel(kKomprimering);
    const auto fram = [framdrift](double andel) {
        if (framdrift)
            framdrift->set(30 + qint64(andel * 60), 100);
    };
    const auto avbrutt = [framdrift] { return framdrift && framdrift->cancelled(); };
    if (!skriver.addFile(entry, kopi) || !skriver.close(fram, avbrutt)) {
        settFeil(feil, avbrutt() ? QStringLiteral("Avbrutt")
                                 : fileWriteFailure(arkiv, skriver.errorString()));
        return false;
    }
    ZipReader leser;
    if (!testArkiv(leser, arkiv) || !leser.entries().contains(entry)) {
        Systemtekst::logg(arkiv, leser.errorString());
        settFeil(feil, QDir::toNativeSeparators(arkiv) +
                           (dbMessagesNynorsk()
                                ? QStringLiteral(": arkivet stod ikkje testen (sjå loggen).")
                                : QStringLiteral(": arkivet besto ikke testen (se loggen).")));
        leser.close();
        // An archive that can't be read back is no backup; it must not be taken for one.
        QFile::remove(arkiv);
        return false;
    }
    if (framdrift)
        framdrift->set(100, 100);
    return true;
}

// The snapshot could not be written in the temporary folder: told of the backup the user chose,
// with where it is made first, not of a copy the user never named.
QString kopiFeil(const QString& arkiv, DbError::Kind art, const QString& systemtekst) {
    const QString hvor =
        dbMessagesNynorsk() ? QStringLiteral("Backupen blir laga først i den mellombelse mappa %1.")
                            : QStringLiteral("Backupen lages først i den midlertidige mappen %1.");
    return fileFailureText(arkiv, art, systemtekst) + u' ' +
           hvor.arg(QDir::toNativeSeparators(QDir::tempPath()));
}

template <typename Kopier>
bool lagBackup(const QString& dataMappe, const QString& arkiv, QString* feil,
               WorkProgress* framdrift, Kopier kopier) {
    const QTemporaryDir arbeid;
    if (!arbeid.isValid()) {
        // The snapshot's folder could not be made in the temporary folder.
        const QString sted = QDir(QDir::tempPath()).filePath(databasefil());
        settFeil(feil, kopiFeil(arkiv, fileFailureKind(sted, arbeid.errorString()),
                                arbeid.errorString()));
        return false;
    }
    const QString kopi = arbeid.filePath(databasefil());
    try {
        // One snapshot of the database, however many clients write meanwhile.
        kopier(kopi);
    } catch (const DbError& e) {
        const bool kopiensDisk =
            e.kind() == DbError::Kind::DiskFull || e.kind() == DbError::Kind::ReadOnly;
        settFeil(feil, kopiensDisk ? kopiFeil(arkiv, e.kind(), e.detail()) : e.message());
        return false;
    }
    if (framdrift && framdrift->cancelled()) {
        settFeil(feil, QStringLiteral("Avbrutt"));
        return false;
    }
    return pakkOgTest(kopi, entrynavn(dataMappe), arkiv, feil, framdrift);
}

// ---- Checks of a restored copy -----------------------------------------------------------

// Tables the program makes itself beside the catalogue's: the upgrade's dated copies of the
// grades and of the project rows.
bool egenTabell(const QString& navn) {
    static const QRegularExpression kopi(
        QStringLiteral("^(ElevKarakter|ElevProsjekt)_\\d{8}_\\d{4}$"),
        QRegularExpression::CaseInsensitiveOption);
    return kopi.match(navn).hasMatch();
}

Innhentingsfeil sammenlignMedKatalog(Database& db) {
    const Schema::Catalogue& katalog = Schema::Catalogue::instance();
    QStringList finnes;
    for (const QString& t : db.tables()) {
        if (!katalog.table(t) && !egenTabell(t))
            return {Avvisning::UkjentTabell, t};
        finnes << t.toLower();
    }
    for (const TableDef& t : katalog.tables())
        if (t.kind == TableKind::User && !finnes.contains(t.name.toLower()))
            return {Avvisning::ManglerTabell, t.name};
    const SqlDialect& d = db.dialect();
    if (const QStringList triggere = d.triggerNames(db); !triggere.isEmpty())
        return {Avvisning::Trigger, triggere.first()};
    if (const QStringList visninger = d.viewNames(db); !visninger.isEmpty())
        return {Avvisning::Visning, visninger.first()};
    return {};
}

// The copy in `mappe` as the program will meet it: the engine's check, the logon's checks, the
// version, and the tables against the catalogue.
Innhentingsfeil kontrollerDatabase(const QString& mappe) {
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = mappe;
    Database db;
    try {
        db.open(p);
        if (!db.dialect().integrityProblem(db).isEmpty())
            return {Avvisning::Skadet, {}};
        const Databasesjekk sjekk = SjekkSkoledatabase(db);
        if (!sjekk.ok())
            return {Avvisning::Kontroll, sjekk.problem};
        if (ErNyereVersjon(sjekk.versjon, QString::fromUtf8(Schema::kCurrentVersion)))
            return {Avvisning::Versjon, sjekk.versjon};
        return sammenlignMedKatalog(db);
    } catch (const DbError&) {
        return {Avvisning::Skadet, {}};
    }
}

Avvisning avvisningFor(ZipRefusal r) {
    switch (r) {
    case ZipRefusal::Ok:
        return Avvisning::Ingen;
    case ZipRefusal::UnsafeName:
        return Avvisning::Arkiv;
    case ZipRefusal::NoSpace:
        return Avvisning::Plass;
    case ZipRefusal::Ratio:
        return Avvisning::Komprimering;
    }
    return Avvisning::Arkiv;
}

// The entries that hold the database (the file name alone, in any case).
QVector<ZipEntryInfo> databaseEntries(const QVector<ZipEntryInfo>& info) {
    QVector<ZipEntryInfo> ut;
    for (const ZipEntryInfo& e : info)
        if (filnavnAlene(e.name).compare(databasefil(), Qt::CaseInsensitive) == 0)
            ut << e;
    return ut;
}

// Why the unpacked file `fil` could not be written: a read-only or missing folder with the
// file-failure text; anything else (a full disk, a file larger than the system lets it grow)
// as the room it lacked, as the space check says it.
Innhentingsfeil skrivefeil(const QString& fil, const QString& systemtekst) {
    const DbError::Kind art = fileFailureKind(fil, systemtekst);
    if (art == DbError::Kind::ReadOnly || art == DbError::Kind::NoSuchDatabase)
        return {Avvisning::Fil, fileWriteFailure(fil, systemtekst)};
    return {Avvisning::Plass, {}};
}

// A target folder that is missing or can't be written, told before its room is reckoned.
std::optional<Innhentingsfeil> mappefeil(const QString& mappe) {
    if (QFileInfo(mappe).isDir() && mayWrite(mappe))
        return std::nullopt;
    return skrivefeil(QDir(mappe).filePath(databasefil()), {});
}

} // namespace

QString BackupForslag(const QDate& dato) {
    return QStringLiteral("Backup Orv Skole ") + dato.toString(QStringLiteral("yyyy.MM.dd")) +
           QStringLiteral(".zip");
}

QString BackupFilnavn(const QString& valgt) {
    if (valgt.toLower().contains(QStringLiteral("zip")))
        return valgt;
    return valgt + QStringLiteral(".zip");
}

bool LagBackup(Database& db, const QString& arkiv, QString* feil) {
    if (db.kind() != ServerKind::Local) {
        settFeil(feil, QStringLiteral("Databasen ligger på en server"));
        return false;
    }
    return lagBackup(db.params().dataFolder, arkiv, feil, nullptr,
                     [&db](const QString& kopi) { writeSnapshot(db, kopi); });
}

bool LagBackup(const QString& dataMappe, const QString& arkiv, QString* feil,
               WorkProgress* framdrift) {
    return lagBackup(dataMappe, arkiv, feil, framdrift,
                     [&dataMappe](const QString& kopi) { writeSnapshot(dataMappe, kopi); });
}

bool ExtractZipfile(const QString& mappe, const QString& filnavn, Innhentingsfeil* feil) {
    const auto avvis = [feil](const Innhentingsfeil& f) {
        if (feil)
            *feil = f;
        return false;
    };
    ZipReader leser;
    if (!leser.open(filnavn, true))
        return avvis({Avvisning::Arkiv, {}});
    const QVector<ZipEntryInfo> info = leser.entryInfos();
    const QVector<ZipEntryInfo> databaser = databaseEntries(info);
    if (std::any_of(info.cbegin(), info.cend(),
                    [](const ZipEntryInfo& e) { return !isSafeZipEntryName(e.name); }))
        return avvis({Avvisning::Arkiv, {}});
    if (databaser.size() != 1)
        return avvis({Avvisning::AntallDatabaser, {}});
    if (const auto f = mappefeil(mappe))
        return avvis(*f);
    const QString fil = QDir(mappe).filePath(databasefil());
    if (const ZipRefusal r = checkZipEntries(databaser, mappe); r != ZipRefusal::Ok)
        return avvis({avvisningFor(r), {}});
    // A read-only file is replaced as well (a file written by rename refuses otherwise).
    const QFileInfo gammel(fil);
    if (gammel.exists() && !gammel.isWritable())
        QFile::setPermissions(fil, gammel.permissions() | QFileDevice::WriteOwner);
    // The entry's checksum is checked as it is read: a damaged one leaves nothing behind.
    if (!leser.extractEntry(databaser.first().name, fil))
        return avvis(leser.writeFailed() ? skrivefeil(fil, leser.errorString())
                                         : Innhentingsfeil{Avvisning::Arkiv, {}});
    return true;
}

bool PakkUtBackup(const QString& mappe, const QString& filnavn, QString* hvorfor) {
    Innhentingsfeil feil;
    if (ExtractZipfile(mappe, filnavn, &feil))
        return true;
    if (hvorfor && feil.grunn != Avvisning::AntallDatabaser)
        *hvorfor = AvvisningTekst(feil, GjeldendeMalform());
    return false;
}

QString AvvisningTekst(const Innhentingsfeil& feil, Malform m) {
    const QString& x = feil.detalj;
    switch (feil.grunn) {
    case Avvisning::Ingen:
    case Avvisning::Arkiv:
        return {};
    case Avvisning::AntallDatabaser:
        return iMalform(m, "Arkivet må inneholde nøyaktig én Skole.db.",
                        "Arkivet må innehalde nøyaktig éin Skole.db.");
    case Avvisning::Plass:
        return iMalform(m, "Det er ikke nok ledig plass i datamappen til å pakke ut backupen.",
                        "Det er ikkje nok ledig plass i datamappa til å pakke ut backupen.");
    case Avvisning::Komprimering:
        return iMalform(m, "Filen i arkivet er urimelig sterkt komprimert.",
                        "Fila i arkivet er urimeleg sterkt komprimert.");
    case Avvisning::Skadet:
        return iMalform(m, "Databasen i backupen er skadet.", "Databasen i backupen er skadd.");
    case Avvisning::Kontroll:
        return iMalform(m, "Databasen i backupen består ikke kontrollen: %1.",
                        "Databasen i backupen består ikkje kontrollen: %1.")
            .arg(x);
    case Avvisning::Versjon:
        return iMalform(m,
                        "Databasen i backupen er fra en nyere programversjon (%1) enn denne (%2).",
                        "Databasen i backupen er frå ein nyare programversjon (%1) enn denne (%2).")
            .arg(x, QString::fromUtf8(Schema::kCurrentVersion));
    case Avvisning::ManglerTabell:
        return iMalform(m, "Databasen i backupen mangler tabellen %1.",
                        "Databasen i backupen manglar tabellen %1.")
            .arg(x);
    case Avvisning::UkjentTabell:
        return iMalform(m, "Databasen i backupen har en ukjent tabell: %1.",
                        "Databasen i backupen har ein ukjend tabell: %1.")
            .arg(x);
    case Avvisning::Trigger:
        return iMalform(m, "Databasen i backupen har en trigger (%1), som programmet ikke bruker.",
                        "Databasen i backupen har ein trigger (%1), som programmet ikkje brukar.")
            .arg(x);
    case Avvisning::Visning:
        return iMalform(m, "Databasen i backupen har en visning (%1), som programmet ikke bruker.",
                        "Databasen i backupen har ei visning (%1), som programmet ikkje brukar.")
            .arg(x);
    case Avvisning::Referanse:
        return iMalform(m, "Referansetabellene fra installasjonen kunne ikke legges inn.",
                        "Referansetabellane frå installasjonen kunne ikkje leggjast inn.");
    case Avvisning::ManglerMal:
        return iMalform(m,
                        "Backup kan ikke hentes inn: malen med referansetabellene mangler i "
                        "programmappen (%1). Installer programmet på nytt og prøv igjen.",
                        "Backup kan ikkje hentast inn: malen med referansetabellane manglar i "
                        "programmappa (%1). Installer programmet på nytt og prøv igjen.")
            .arg(x);
    case Avvisning::Avbrutt:
        return iMalform(m, "Innhentingen ble avbrutt.", "Innhentinga vart avbroten.");
    case Avvisning::Fil:
        return x;
    }
    return {};
}

// ---- Restore ------------------------------------------------------------------------------------

struct Innhenting::Data {
    std::unique_ptr<Arbeidsmappe> arbeid;
    QString dataMappe;
    Innhentingsfeil feil;
    std::unique_ptr<Database> las; // holds the live database's exclusive lock
    bool klar = false;

    bool avvis(Avvisning grunn, const QString& detalj = {}) {
        feil = {grunn, detalj};
        arbeid.reset();
        return false;
    }
    bool pakkUt(ZipReader& leser, const QString& entry, WorkProgress* framdrift);
};

bool Innhenting::Data::pakkUt(ZipReader& leser, const QString& entry, WorkProgress* framdrift) {
    const QVector<ZipEntryInfo> info = leser.entryInfos();
    qint64 storrelse = 1;
    for (const ZipEntryInfo& e : info)
        if (e.name == entry)
            storrelse = std::max<qint64>(e.size, 1);
    const QString maal = QDir(arbeid->path()).filePath(databasefil());
    return leser.extractEntry(entry, maal, [framdrift, storrelse](qint64 skrevet) {
        if (!framdrift)
            return true;
        framdrift->set(skrevet * 60 / storrelse, 100);
        return !framdrift->cancelled();
    });
}

Innhenting::Innhenting() : d(std::make_unique<Data>()) {}

Innhenting::~Innhenting() = default;

const Innhentingsfeil& Innhenting::feil() const {
    return d->feil;
}

bool Innhenting::Forbered(const QString& arkiv, const QString& dataMappe, const QString& malFil,
                          WorkProgress* framdrift) {
    d->klar = false;
    d->feil = {};
    d->dataMappe = dataMappe;
    RyddArbeidsmapper(dataMappe);
    // Without the template a restored database would keep the backup's reference rows.
    if (!malFil.isEmpty() && !QFileInfo(malFil).isFile())
        return d->avvis(Avvisning::ManglerMal, QDir::toNativeSeparators(malFil));

    // The archive's directory first: nothing is unpacked from an archive that fails it.
    ZipReader leser;
    if (!leser.open(arkiv, true))
        return d->avvis(Avvisning::Arkiv);
    const QVector<ZipEntryInfo> info = leser.entryInfos();
    const QVector<ZipEntryInfo> databaser = databaseEntries(info);
    if (const auto f = mappefeil(dataMappe))
        return d->avvis(f->grunn, f->detalj);
    if (const ZipRefusal r = checkZipEntries(info, dataMappe); r != ZipRefusal::Ok)
        return d->avvis(avvisningFor(r));
    if (databaser.size() != 1)
        return d->avvis(Avvisning::AntallDatabaser);

    // In the data folder, so that the checked file is put in place by a rename.
    d->arbeid = std::make_unique<Arbeidsmappe>(dataMappe);
    const QString utpakket = QDir(dataMappe).filePath(databasefil());
    if (!d->arbeid->isValid()) {
        const Innhentingsfeil f = skrivefeil(utpakket, d->arbeid->errorString());
        return d->avvis(f.grunn, f.detalj);
    }
    if (!d->pakkUt(leser, databaser.first().name, framdrift)) {
        if (framdrift && framdrift->cancelled())
            return d->avvis(Avvisning::Avbrutt);
        // Where the free space could not be read beforehand, a full disk shows here.
        const Innhentingsfeil f = leser.writeFailed() ? skrivefeil(utpakket, leser.errorString())
                                                      : Innhentingsfeil{Avvisning::Arkiv, {}};
        return d->avvis(f.grunn, f.detalj);
    }
    leser.close();

    if (const Innhentingsfeil f = kontrollerDatabase(d->arbeid->path());
        f.grunn != Avvisning::Ingen)
        return d->avvis(f.grunn, f.detalj);
    if (framdrift)
        framdrift->set(80, 100);
    // Reference rows come from the installation, never from the backup.
    if (!malFil.isEmpty())
        if (const QString f = ErstattReferansetabeller(d->arbeid->path(), malFil); !f.isEmpty())
            return d->avvis(Avvisning::Referanse, f);
    if (framdrift)
        framdrift->set(100, 100);
    d->klar = true;
    return true;
}

bool Innhenting::LasEksklusivt() {
    d->las.reset();
    if (!AndreKlienter(d->dataMappe).isEmpty())
        return false;
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = d->dataMappe;
    auto las = std::make_unique<Database>();
    try {
        las->open(p);
        las->dialect().lockExclusively(*las);
    } catch (const DbError&) {
        return false;
    }
    d->las = std::move(las);
    return true;
}

bool Innhenting::Erstatt(QString* feil) {
    if (!d->klar || !d->las) {
        settFeil(feil, QStringLiteral("Ingen kontrollert database å hente inn"));
        return false;
    }
    const QString ny = QDir(d->arbeid->path()).filePath(databasefil());
    const QString gjeldende = QDir(d->dataMappe).filePath(databasefil());
    // Unpacked files are private to their writer; the database keeps the access it had.
    if (QFileInfo::exists(gjeldende))
        QFile::setPermissions(ny, QFileInfo(gjeldende).permissions());
    // The lock left no log; shared memory of the old database must not be taken for the new
    // one's either. Both go while no other client can open the database.
    QFile::remove(gjeldende + QStringLiteral("-shm"));
    // rename() replaces the current file in one step: either the old or the new one is there.
    const bool flyttet = std::rename(QFile::encodeName(ny).constData(),
                                     QFile::encodeName(gjeldende).constData()) == 0;
    const int feilkode = errno;
    d->las.reset(); // the lock on the old file goes with it
    if (!flyttet) {
        settFeil(feil, fileWriteFailure(gjeldende, QString::fromLocal8Bit(strerror(feilkode))));
        return false;
    }
    d->klar = false;
    return true;
}
