#include "core/shared/UProgKode1.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/text/NorDate.h"
#include "schema/Catalogue.h"

#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

// --- Names and short texts ---

QString SnuNavn(const QString& navn) {
    const qsizetype komma = navn.indexOf(u',');
    if (komma < 0)
        return navn;
    // Callers write "Etternavn, Fornavn"; a comma without the blank must not cost a letter.
    qsizetype fornavn = komma + 1;
    if (fornavn < navn.size() && navn.at(fornavn) == u' ')
        ++fornavn;
    return navn.mid(fornavn) + u' ' + navn.left(komma);
}

QString HentFornavn(const QString& navn) {
    const qsizetype komma = navn.indexOf(u',');
    if (komma >= 0)
        return navn.mid(komma + 1).trimmed();
    const QString trimmet = navn.trimmed();
    const qsizetype blank = trimmet.lastIndexOf(u' ');
    return blank < 0 ? QString() : trimmet.left(blank).trimmed();
}

QString HentEtternavn(const QString& navn) {
    const qsizetype komma = navn.indexOf(u',');
    if (komma >= 0)
        return navn.left(komma).trimmed();
    const QString trimmet = navn.trimmed();
    return trimmet.mid(trimmet.lastIndexOf(u' ') + 1);
}

QString TekstForKolon(const QString& tekst) {
    const qsizetype kolon = tekst.indexOf(u':');
    return kolon < 0 ? tekst : tekst.left(kolon);
}

namespace {

bool erAsciiSiffer(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool erAsciiBokstav(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The capital A to Z that a letter of a name stands for, or nothing.
std::optional<QChar> normalBokstav(QChar c) {
    if (erAsciiBokstav(c))
        return c.toUpper();
    switch (c.unicode()) {
    case u'æ':
    case u'Æ':
        return QChar(u'E');
    case u'ø':
    case u'Ø':
        return QChar(u'O');
    case u'å':
    case u'Å':
        return QChar(u'A');
    default:
        return std::nullopt;
    }
}

} // namespace

QString NormaliserNavn(const QString& tekst) {
    QString resultat;
    for (const QChar c : tekst) {
        if (const auto bokstav = normalBokstav(c))
            resultat += *bokstav;
    }
    return resultat;
}

QString FyllVenstre(QChar tegn, const QString& tekst, int lengde) {
    return tekst.rightJustified(lengde, tegn);
}

bool BareSiffer(const QString& tekst) {
    return std::all_of(tekst.begin(), tekst.end(), erAsciiSiffer);
}

int AntallFelt(const QString& linje, const QString& skille) {
    int felt = 1;
    if (skille.isEmpty())
        return felt;
    for (qsizetype pos = linje.indexOf(skille); pos >= 0;
         pos = linje.indexOf(skille, pos + skille.size()))
        ++felt;
    return felt;
}

QString TilfeldigeBokstaver(int antall) {
    static const QString bokstaver =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString resultat;
    for (int i = 0; i < antall; ++i)
        resultat += bokstaver.at(QRandomGenerator::system()->bounded(int(bokstaver.size())));
    return resultat;
}

QString Md5Hex(const QString& tekst) {
    QByteArray ascii;
    ascii.reserve(tekst.size());
    for (const QChar c : tekst)
        ascii += c.unicode() > 127 ? '?' : char(c.unicode());
    return QString::fromUtf8(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex())
        .toUpper();
}

// --- Dates and times ---

namespace {

// Typed shorthands become "d.m" or "d.m.y" before the date is read.
QString utvidDatoTekst(QString tekst, const QDate& idag) {
    tekst = tekst.trimmed();
    for (const QChar skille : {u',', u'-', u'/'})
        tekst.replace(skille, u'.');
    if (tekst.contains(u'.'))
        return tekst;
    switch (tekst.size()) {
    case 0:
    case 1:
    case 2:
        return tekst + u'.' + QString::number(idag.month());
    case 4:
        return tekst.insert(2, u'.');
    case 6:
    case 8:
        return tekst.insert(4, u'.').insert(2, u'.');
    default:
        return tekst;
    }
}

QDate lesDato(const QString& datoTekst, const QDate& idag) {
    const QDate dato = parseNorwegianDate(datoTekst, idag);
    if (!dato.isValid())
        throw KonverteringsFeil(QStringLiteral("'%1' er ikke en gyldig dato").arg(datoTekst));
    return dato;
}

QString toSifret(int tall) {
    return QStringLiteral("%1").arg(tall, 2, 10, QLatin1Char('0'));
}

} // namespace

QDate TolkDato(const QString& tekst, bool& ok, const QDate& idag) {
    const QDate dato = parseNorwegianDate(utvidDatoTekst(tekst, idag), idag);
    ok = dato.isValid();
    return ok ? dato : idag;
}

QString DatoTilAarMndDag(const QString& datoTekst, const QString& skille, const QDate& idag) {
    return FormaterDato(datoTekst, skille, 3, idag);
}

QString FormaterDato(const QString& datoTekst, const QString& skille, int format,
                     const QDate& idag) {
    const QDate dato = lesDato(datoTekst, idag);
    const QString aar = QString::number(dato.year());
    const QString mnd = toSifret(dato.month());
    const QString dag = toSifret(dato.day());
    switch (format) {
    case 1:
        return mnd + skille + dag + skille + aar;
    case 2:
        return dag + skille + mnd + skille + aar;
    case 3:
        return aar + skille + mnd + skille + dag;
    default:
        return {};
    }
}

QDateTime NaaUtc() {
    return QDateTime::currentDateTimeUtc();
}

// --- Counties ---

QString FylkeTekst(const QString& fylkeNr) {
    // Index = county number; 13 was never used.
    static const std::array<const char*, 21> navn = {"",
                                                     "Østfold",
                                                     "Akershus",
                                                     "Oslo",
                                                     "Hedmark",
                                                     "Oppland",
                                                     "Buskerud",
                                                     "Vestfold",
                                                     "Telemark",
                                                     "Aust-Agder",
                                                     "Vest-Agder",
                                                     "Rogaland",
                                                     "Hordaland",
                                                     "",
                                                     "Sogn og Fjordane",
                                                     "Møre og Romsdal",
                                                     "Sør-Trøndelag",
                                                     "Nord-Trøndelag",
                                                     "Nordland",
                                                     "Troms",
                                                     "Finnmark"};
    const int nr = fylkeNr.trimmed().toInt();
    if (nr < 0 || nr >= int(navn.size()))
        return {};
    return QString::fromUtf8(navn[nr]);
}

// --- Identity numbers ---

namespace {

bool vektetSumDelbarMed11(const QString& siffer, const std::array<int, 11>& vekter) {
    int sum = 0;
    for (qsizetype i = 0; i < siffer.size(); ++i)
        sum += vekter[i] * (siffer.at(i).unicode() - u'0');
    return sum % 11 == 0;
}

// A date the school's tables hold: the empty date (null, or the year 1899 of converted data)
// never makes an identity number.
bool harDato(const QDate& dato) {
    return dato.isValid() && dato.year() != 1899;
}

QString ddmmyy(const QDate& dato) {
    return dato.toString(QStringLiteral("ddMMyy"));
}

} // namespace

bool SjekkFodselsnummer(const QString& nummer) {
    // Letters or blanks are never part of a number, even where they would pass as zeros.
    if (nummer.size() != 11 || !BareSiffer(nummer))
        return false;
    return vektetSumDelbarMed11(nummer, {3, 7, 6, 1, 8, 9, 4, 5, 2, 1, 0}) &&
           vektetSumDelbarMed11(nummer, {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1});
}

QString KjonnFraPersonnr(const QString& personNr) {
    // Without a third character there is nothing to tell the gender by.
    if (personNr.trimmed().isEmpty() || personNr.size() < 3)
        return {};
    const QChar c = personNr.at(2);
    const int siffer = erAsciiSiffer(c) ? c.unicode() - u'0' : 0;
    return siffer % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

QString LagFodselsnummer(const QString& personNr, const QDate& fodt) {
    return harDato(fodt) ? ddmmyy(fodt) + personNr : QString();
}

QString LagPersonId(const QString& personNr, const QString& dNummer, const QString& oppdiktetId,
                    const QDate& fodt) {
    const QString fraDato = harDato(fodt) ? ddmmyy(fodt) + personNr.trimmed() : QString();
    QString id;
    if (fraDato.size() == 11)
        id = fraDato;
    else if (!dNummer.trimmed().isEmpty())
        id = dNummer.trimmed();
    else
        id = oppdiktetId.trimmed();
    return id.left(11);
}

// --- E-mail addresses ---

namespace {

bool erEpostTegn(QChar c) {
    return erAsciiBokstav(c) || erAsciiSiffer(c) || c == u'-' || c == u'.' || c == u'_' ||
           c == u'@';
}

bool lokalDelOk(const QString& lokal) {
    const qsizetype punktum = lokal.indexOf(u'.');
    return punktum < 0 || (punktum != 0 && punktum != lokal.size() - 1);
}

bool domeneOk(const QString& domene) {
    const qsizetype punktum = domene.indexOf(u'.');
    return punktum > 0 && domene.size() - punktum - 1 >= 2;
}

} // namespace

bool SjekkEpost(const QString& adresse, bool tomTillatt) {
    if (adresse.isEmpty() && tomTillatt)
        return true;
    if (adresse.size() < 6 || !std::all_of(adresse.begin(), adresse.end(), erEpostTegn))
        return false;
    const qsizetype at = adresse.indexOf(u'@');
    if (at < 1 || adresse.size() - at - 1 < 4)
        return false;
    return lokalDelOk(adresse.left(at)) && domeneOk(adresse.mid(at + 1));
}

namespace {

enum class Epost {
    Start,
    Atom,
    Sitat,
    SitatTegn,
    EtterSitat,
    LokalPunktum,
    DomeneStart,
    DomeneDel,
    Bindestrek
};

bool erAtomTegn(QChar c) {
    const char16_t u = c.unicode();
    if (u < 33 || u > 255 || u == 127)
        return false;
    return !QStringLiteral("()<>@,;:\\/\".[]").contains(c);
}

// The next state, or nothing when no transition applies. `domeneDeler` counts the labels.
std::optional<Epost> nesteEpostTilstand(Epost tilstand, QChar c, int& domeneDeler) {
    const bool bokstavSiffer = erAsciiBokstav(c) || erAsciiSiffer(c);
    switch (tilstand) {
    case Epost::Start:
    case Epost::LokalPunktum:
        if (erAtomTegn(c))
            return Epost::Atom;
        if (c == u'"')
            return Epost::Sitat;
        break;
    case Epost::Atom:
        if (c == u'@')
            return Epost::DomeneStart;
        if (c == u'.')
            return Epost::LokalPunktum;
        if (erAtomTegn(c))
            return Epost::Atom;
        break;
    case Epost::Sitat:
        if (c == u'"')
            return Epost::EtterSitat;
        if (c == u'\\')
            return Epost::SitatTegn;
        if (c.unicode() <= 255 && c != u'\r')
            return Epost::Sitat;
        break;
    case Epost::SitatTegn:
        return Epost::Sitat;
    case Epost::EtterSitat:
        if (c == u'@')
            return Epost::DomeneStart;
        if (c == u'.')
            return Epost::LokalPunktum;
        break;
    case Epost::DomeneStart:
        if (erAsciiBokstav(c))
            return Epost::DomeneDel;
        break;
    case Epost::DomeneDel:
        if (c == u'.') {
            ++domeneDeler;
            return Epost::DomeneStart;
        }
        if (c == u'-')
            return Epost::Bindestrek;
        if (bokstavSiffer)
            return Epost::DomeneDel;
        break;
    case Epost::Bindestrek:
        if (c == u'-')
            return Epost::Bindestrek;
        if (bokstavSiffer)
            return Epost::DomeneDel;
        break;
    }
    return std::nullopt;
}

} // namespace

bool GyldigEpost(const QString& adresse) {
    Epost tilstand = Epost::Start;
    int domeneDeler = 1;
    for (const QChar c : adresse) {
        const auto neste = nesteEpostTilstand(tilstand, c, domeneDeler);
        if (!neste)
            return false;
        tilstand = *neste;
    }
    return tilstand == Epost::DomeneDel && domeneDeler >= 2;
}

// --- Log ---

namespace {

constexpr auto kLoggFilNavn = "Skole.log";

bool kanSkrives(const QString& fil) {
    const QFileInfo info(fil);
    if (info.exists())
        return info.isFile() && info.isWritable();
    const QFileInfo mappe(info.absolutePath());
    return mappe.isDir() && mappe.isWritable();
}

} // namespace

QString LoggFil() {
    const QString iProgramMappe = ExeMappe + QString::fromUtf8(kLoggFilNavn);
    if (!ExeMappe.isEmpty() && kanSkrives(iProgramMappe))
        return iProgramMappe;
    const QString mappe = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(mappe);
    return QDir(mappe).filePath(QString::fromUtf8(kLoggFilNavn));
}

void SkrivLogg(const QString& tekst, int niva) {
    if (LoggNiva <= 0 || LoggNiva < niva)
        return;
    const QString linje =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh.mm.ss:zzz")) + u' ' +
        tekst + u'\n';
    // Unbuffered: the line goes out in one append, as other workstations may write too.
    QFile fil(LoggFil());
    if (fil.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        fil.write(linje.toUtf8());
}

// --- Data access and single values ---

namespace {

TDM_Skjema& dataModul() {
    if (!DM_Skjema)
        throw DbError(QStringLiteral("Datamodulen er ikke opprettet."), DbError::Kind::NotOpen);
    return *DM_Skjema;
}

Database& databaseAv(Dataset& sporring) {
    if (!sporring.database())
        sporring.setDatabase(&dataModul().dbData);
    return *sporring.database();
}

// Closes the query and gives it a new statement; a filter left by earlier use goes.
void nyttUtsagn(Dataset& sporring, const QString& sql, const QVariantList& verdier) {
    sporring.close();
    sporring.clearFilter();
    databaseAv(sporring);
    sporring.setSql(sql, verdier);
}

// The scratch query with a new read-only statement, opened.
Dataset& aapneSqlRun(const QString& sql, const QVariantList& verdier) {
    Dataset& sporring = dataModul().sqlRun;
    nyttUtsagn(sporring, sql, verdier);
    sporring.setBaseTable(QString());
    sporring.open();
    return sporring;
}

// One field of the first row of a statement on the scratch query ("" without rows).
QString enVerdi(const QString& sql, const QVariantList& verdier, const QString& felt) {
    Dataset& sporring = aapneSqlRun(sql, verdier);
    const QString verdi = sporring.valueAt(0, felt).toString();
    sporring.close();
    return verdi;
}

QString hoyreTrimmet(QString tekst) {
    while (!tekst.isEmpty() && tekst.back().isSpace())
        tekst.chop(1);
    return tekst;
}

// Birth dates come as m/d/yyyy from the duplicate checks; the other written forms are read too.
QDate lesFodselsdato(const QString& tekst) {
    const QString trimmet = tekst.trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate dato = QDate::fromString(trimmet, QString::fromUtf8(format));
        if (dato.isValid())
            return dato;
    }
    return parseNorwegianDate(trimmet);
}

// The integers of a comma-separated list (empty parts skipped); nothing when any other part
// is not an integer, so that the list can only ever become bound values.
std::optional<QVariantList> lesIdListe(const QString& liste) {
    QVariantList ider;
    for (const QString& del : liste.split(u',', Qt::SkipEmptyParts)) {
        if (del.trimmed().isEmpty())
            continue;
        bool ok = false;
        const qlonglong id = del.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        ider << id;
    }
    return ider;
}

QString sporsmalstegn(qsizetype antall) {
    QStringList tegn(antall, QStringLiteral("?"));
    return tegn.join(QStringLiteral(", "));
}

QString eposterAv(const QVariantList& elevIder, int hvilke) {
    const QString sql = QStringLiteral("SELECT F1.Epost AS Epost1, F2.Epost AS Epost2 FROM Elev "
                                       "LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id "
                                       "LEFT JOIN Foresatt F2 ON F2.Id = Elev.Foresatt2Id "
                                       "WHERE Elev.Id IN (%1) AND (COALESCE(F1.Epost, '') <> '' OR "
                                       "COALESCE(F2.Epost, '') <> '') ORDER BY Elev.Id")
                            .arg(sporsmalstegn(elevIder.size()));
    QStringList felt;
    if (hvilke == 1 || hvilke == 3)
        felt << QStringLiteral("Epost1");
    if (hvilke == 2 || hvilke == 3)
        felt << QStringLiteral("Epost2");
    Dataset& sporring = aapneSqlRun(sql, elevIder);
    QString tekst;
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        for (const QString& f : felt) {
            const QString adresse = sporring.valueAt(rad, f).toString().trimmed();
            if (adresse.contains(u'@'))
                tekst += adresse + u';';
        }
    sporring.close();
    return tekst;
}

} // namespace

int UtforSql(const QString& sql, const QVariantList& verdier) {
    try {
        Dataset& sporring = dataModul().sqlRun;
        nyttUtsagn(sporring, sql, verdier);
        QSqlQuery resultat = databaseAv(sporring).exec(sql, verdier);
        return resultat.isSelect() ? 0 : std::max(0, resultat.numRowsAffected());
    } catch (const DbError& feil) {
        SkrivLogg(QStringLiteral("UtforSql: ") + feil.message() + u' ' + feil.detail(), 1);
        VisMeldingBoks(QStringLiteral("Det skjedde en feil under kjøring av spørringen: \n\n") +
                           sql,
                       ProgNavn, 16);
        return 0;
    }
}

QString RomNavn(int romId) {
    return enVerdi(QStringLiteral("SELECT Navn FROM Rom WHERE Id = ?"), {romId},
                   QStringLiteral("Navn"));
}

QString KlasseLereplan(int klasseId) {
    return enVerdi(QStringLiteral("SELECT Læreplan FROM Klasse WHERE Id = ?"), {klasseId},
                   QStringLiteral("Læreplan"));
}

bool PersonFinnes(const QString& tabell, const QString& personNr, const QString& fodt) {
    // The name goes into the statement text, so only the catalogue's spelling of a known
    // table is ever used.
    const TableDef* def = Schema::Catalogue::instance().table(tabell);
    if (!def)
        return false;
    if (!def->field(QStringLiteral("Født")) || !def->field(QStringLiteral("PersonNr"))) {
        VisMeldingBoks(QStringLiteral("Valgt tabell inneholder ikke felt for fødselsnummer!"),
                       ProgNavn, 48);
        return false;
    }
    const QDate dato = lesFodselsdato(fodt);
    if (!dato.isValid())
        return false;
    try {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) AS Antall FROM %1 WHERE Født = ? AND PersonNr = ?")
                .arg(def->name);
        return enVerdi(sql, {dato, personNr}, QStringLiteral("Antall")).toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

QString HentKontaktlerere(int elevArId, int klasseId, bool initialer, bool medSluttet) {
    QString sql = QStringLiteral("SELECT Lerer.Fornavn, Lerer.Etternavn, Lerer.Initialer ");
    sql += elevArId > 0 ? QStringLiteral("FROM ElevAr JOIN Lerer ON Lerer.Id = "
                                         "ElevAr.KontaktLererId WHERE ElevAr.Id = ?")
                        : QStringLiteral("FROM KontaktLerer JOIN Lerer ON Lerer.Id = "
                                         "KontaktLerer.LererId WHERE KontaktLerer.KlasseId = ?");
    if (!medSluttet)
        sql += QStringLiteral(" AND COALESCE(Lerer.Sluttet, FALSE) = FALSE");
    sql += QStringLiteral(" ORDER BY Lerer.Etternavn, Lerer.Fornavn");
    Dataset& sporring = aapneSqlRun(sql, {elevArId > 0 ? elevArId : klasseId});
    QStringList lerere;
    for (int rad = 0; rad < sporring.rowCount(); ++rad) {
        const auto felt = [&](const char* navn) {
            return sporring.valueAt(rad, QString::fromUtf8(navn)).toString();
        };
        lerere << (initialer
                       ? felt("Initialer").trimmed()
                       : (hoyreTrimmet(felt("Fornavn")) + u' ' + felt("Etternavn")).trimmed());
    }
    sporring.close();
    return lerere.join(QStringLiteral(", "));
}

QString ForesattEposter(const QString& elevIder, int hvilke, bool tilUtklippstavle) {
    const std::optional<QVariantList> ider = lesIdListe(elevIder);
    if (!ider || ider->isEmpty())
        return {};
    QString tekst;
    try {
        tekst = eposterAv(*ider, hvilke);
    } catch (const DbError&) {
        return {};
    }
    if (tilUtklippstavle)
        QGuiApplication::clipboard()->setText(tekst);
    return tekst;
}

QString HentElevMerknader(Dataset& sporring, int elevArId) {
    nyttUtsagn(sporring, QStringLiteral("SELECT * FROM ElevMerknad WHERE ElevArId = ? ORDER BY Id"),
               {elevArId});
    sporring.open();
    QStringList merknader;
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        merknader << sporring.valueAt(rad, QStringLiteral("Kode")).toString() +
                         QStringLiteral(": ") +
                         sporring.valueAt(rad, QStringLiteral("Merknad")).toString() + u'.';
    return merknader.join(u'\n');
}

// --- Lists ---

QString HentFeltNr(const QString& linje, int nr, const QString& skille) {
    if (nr < 1)
        return {};
    if (skille.isEmpty())
        return nr == 1 ? linje.trimmed() : QString();
    const QStringList felt = linje.split(skille);
    return nr <= felt.size() ? felt[nr - 1].trimmed() : QString();
}

namespace {

// Adds the rows of the query to the combo; the query is closed afterwards.
void leggTilRader(Dataset& sporring, QComboBox* kombo, const QString& idFelt,
                  const QString& tekstFelt) {
    if (!sporring.isOpen())
        sporring.open();
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        kombo->addItem(sporring.valueAt(rad, tekstFelt).toString(),
                       sporring.valueAt(rad, idFelt).toInt());
    sporring.close();
}

} // namespace

void FyllKombo(Dataset& sporring, QComboBox* kombo, bool medAlle, const QString& idFelt,
               const QString& tekstFelt) {
    const QVariant valgt = kombo->currentIndex() >= 0 ? kombo->currentData() : QVariant();
    int indeks = -1;
    {
        // Quiet while refilling: listeners hear of the result only, and only when it differs.
        const QSignalBlocker stille(kombo);
        kombo->clear();
        if (medAlle)
            kombo->addItem(QStringLiteral("<Alle>"), 0);
        leggTilRader(sporring, kombo, idFelt, tekstFelt);
        const int funnet = valgt.isValid() ? kombo->findData(valgt.toInt()) : -1;
        indeks = funnet >= 0 ? funnet : (kombo->count() > 0 ? 0 : -1);
        kombo->setCurrentIndex(funnet >= 0 ? funnet : -1);
    }
    kombo->setCurrentIndex(indeks);
}

QString FeltListe(Dataset& sporring, const QString& felt, const QString& skille) {
    if (!sporring.isOpen())
        sporring.open();
    QStringList verdier;
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        verdier << sporring.valueAt(rad, felt).toString();
    return verdier.isEmpty() ? QStringLiteral("0") : verdier.join(skille);
}

namespace {

void leggTilSeksjonsrad(Dataset& tabell, const QString& hode, int antallFelt,
                        const QString& linje) {
    const QString skille = QStringLiteral(";");
    tabell.insert();
    for (int nr = 1; nr <= antallFelt; ++nr) {
        const QString navn = HentFeltNr(hode, nr, skille);
        if (tabell.hasField(navn))
            tabell.setText(navn, HentFeltNr(linje, nr, skille));
    }
    tabell.post();
}

void lesSeksjon(const QStringList& liste, const QString& seksjon, Dataset& tabell) {
    const qsizetype start = liste.indexOf(seksjon);
    if (start < 0 || start + 1 >= liste.size())
        return;
    const QString& hode = liste[start + 1];
    const int antallFelt = AntallFelt(hode, QStringLiteral(";"));
    for (qsizetype i = start + 2; i < liste.size() && !liste[i].trimmed().isEmpty(); ++i)
        leggTilSeksjonsrad(tabell, hode, antallFelt, liste[i]);
}

} // namespace

void SeksjonTilMemTabell(const QStringList& liste, const QString& seksjon, Dataset& tabell) {
    tabell.disableControls();
    try {
        tabell.close();
        tabell.open();
        lesSeksjon(liste, seksjon, tabell);
    } catch (...) {
        tabell.cancel();
        tabell.enableControls();
        throw;
    }
    tabell.first();
    tabell.enableControls();
}

double MaksVerdi(const Dataset& tabell, const QString& felt) {
    double maks = 0;
    for (int rad = 0; rad < tabell.rowCount(); ++rad)
        maks = std::max(maks, tabell.valueAt(rad, felt).toDouble());
    return maks;
}

void HentTerminGodkjent() {
    if (!DM_Skjema)
        return;
    Dataset& skoleAr = DM_Skjema->sqlSkoleAr;
    skoleAr.disableControls();
    try {
        if (skoleAr.isOpen())
            skoleAr.refresh();
        else
            skoleAr.open();
        skoleAr.locate(QStringLiteral("SkoleAr"), AktivtSkoleAr);
        TerminGodkjent =
            skoleAr.asBool(AktivTermin == QString::fromUtf8("H") ? QStringLiteral("GodkjentTerm1")
                                                             : QStringLiteral("GodkjentTerm2"));
    } catch (...) {
        skoleAr.enableControls();
        throw;
    }
    skoleAr.enableControls();
}

void SettNorskSortering(GridView* view) {
    if (view)
        view->setAaAsAa(SorterNorsk);
}

void SettNorskSorteringBand(GridView* view) {
    // Banded views are GridViews too.
    SettNorskSortering(view);
}

// --- Files ---

namespace {

namespace fs = std::filesystem;

fs::path filsti(const QString& sti) {
    return fs::path(QFile::encodeName(sti).toStdString());
}

QString tekstAv(const fs::path& sti) {
    return QFile::decodeName(QByteArray::fromStdString(sti.string()));
}

[[noreturn]] void kanIkkeSlette(const fs::path& sti, const std::error_code& feil) {
    throw FilFeil(QStringLiteral("Kan ikke slette %1: %2")
                      .arg(tekstAv(sti), QString::fromLocal8Bit(feil.message())));
}

// True when `sti` is `mappe` or lies inside it.
bool erIMappe(const QString& sti, const QString& mappe) {
    if (sti.isEmpty() || mappe.isEmpty())
        return false;
    return sti == mappe || sti.startsWith(mappe.endsWith(u'/') ? mappe : mappe + u'/');
}

// Why the folder (a canonical path) must never be deleted; "" when it may be.
QString fredetFordi(const QString& mappe) {
    if (QStorageInfo(mappe).rootPath() == mappe)
        return QStringLiteral("den er roten av et filsystem");
    if (erIMappe(QFileInfo(QDir::homePath()).canonicalFilePath(), mappe))
        return QStringLiteral("den er eller inneholder hjemmemappen");
    if (!DataMappeSti.isEmpty() && erIMappe(QFileInfo(DataMappeSti).canonicalFilePath(), mappe))
        return QStringLiteral("den er eller inneholder datamappen");
    return {};
}

void slettOppforing(const fs::path& sti);

void slettInnhold(const fs::path& mappe) {
    std::error_code feil;
    // A folder without write permission can't lose its entries; a failure shows below.
    fs::permissions(mappe, fs::perms::owner_all, fs::perm_options::add, feil);
    std::vector<fs::path> innhold;
    for (fs::directory_iterator it(mappe, feil), slutt; !feil && it != slutt; it.increment(feil))
        innhold.push_back(it->path());
    if (feil)
        kanIkkeSlette(mappe, feil);
    for (const fs::path& sti : innhold)
        slettOppforing(sti);
}

// One entry; a link is removed itself, never followed.
void slettOppforing(const fs::path& sti) {
    std::error_code feil;
    const fs::file_status status = fs::symlink_status(sti, feil);
    if (feil)
        kanIkkeSlette(sti, feil);
    if (fs::is_directory(status))
        slettInnhold(sti);
    fs::remove(sti, feil);
    if (feil)
        kanIkkeSlette(sti, feil);
}

} // namespace

void SlettMappe(const QString& mappe) {
    if (mappe.trimmed().isEmpty())
        throw FilFeil(QStringLiteral("Ingen mappe er angitt."));
    const QFileInfo info(QDir::cleanPath(mappe));
    if (info.isSymLink()) {
        slettOppforing(filsti(info.absoluteFilePath()));
        return;
    }
    if (!info.isDir())
        throw FilFeil(QStringLiteral("Mappen %1 finnes ikke.").arg(mappe));
    const QString sti = info.canonicalFilePath();
    const QString fredet = fredetFordi(sti);
    if (!fredet.isEmpty())
        throw FilFeil(QStringLiteral("Mappen %1 kan ikke slettes: %2.").arg(mappe, fredet));
    slettOppforing(filsti(sti));
}

// --- Pick lists and transfer notices ---

namespace {

// The post places whose number (a number search) or name contains the text, by their place
// among all rows. Read without filtering the shared list, which other forms show and look up.
QVector<int> poststedTreff(Dataset& steder, const QString& tekst, bool tall) {
    const QString felt = tall ? QStringLiteral("Postnr") : QStringLiteral("Poststed");
    QVector<int> treff;
    for (int rad = 0; rad < steder.totalRowCount(); ++rad)
        if (steder.rawRowValue(rad, felt).toString().contains(tekst, Qt::CaseInsensitive))
            treff << rad;
    return treff;
}

TPostNr poststedPaRad(const Dataset& steder, int rad) {
    const auto felt = [&](const char* navn) {
        return steder.rawRowValue(rad, QString::fromUtf8(navn)).toString();
    };
    return TPostNr{felt("Postnr"), felt("Poststed"), felt("KommuneNr"), {}};
}

} // namespace

TPostNr FinnPoststed(const QString& tekst) {
    Dataset& steder = dataModul().sqlPoststed;
    if (!steder.isOpen())
        steder.open();
    const bool tall = !tekst.isEmpty() && BareSiffer(tekst);
    const QVector<int> treff = poststedTreff(steder, tekst, tall);
    if (treff.isEmpty())
        return TPostNr{tall ? tekst : QString(), QStringLiteral("<Ukjent>"), {}, {}};
    if (treff.size() == 1)
        return poststedPaRad(steder, treff.front());
    // The list answers through ValgtPostNr; nothing of an earlier lookup may survive a cancel.
    ValgtPostNr = TPostNr{{}, {}, {}, tekst};
    Oppslag().PostNrSted();
    return ValgtPostNr;
}

int VisOppslagForesatt(const QString& sokeNavn) {
    return Oppslag().Foresatt(sokeNavn);
}

int VisOppslagMerknad() {
    return Oppslag().Merknad();
}

void VisOppslagRetningsnummer(Dataset& ds, const QString& felt) {
    ValgtRetningsnummer.clear();
    Oppslag().Retningsnummer();
    if (ValgtRetningsnummer.isEmpty())
        return;
    ds.edit();
    ds.setValue(felt, ValgtRetningsnummer);
    ds.post();
}

void NyFlyttemelding() {
    const int elevArId = Oppslag().GrunnlagsdataElevAr();
    // Without a chosen pupil there is nothing to write a notice for.
    if (elevArId <= 0)
        return;
    const TFlyttemeldingSkjema skjema = Oppslag().ElevFlyttemelding();
    if (!skjema.sqlElevFlyttemelding)
        return;
    Dataset& meldinger = *skjema.sqlElevFlyttemelding;
    meldinger.close();
    meldinger.setFilter([elevArId](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("ElevArId")).toInt() == elevArId;
    });
    meldinger.open();
    meldinger.insert();
    meldinger.setValue(QStringLiteral("ElevArId"), elevArId);
    meldinger.setValue(QStringLiteral("FlytteDato"), QDate::currentDate());
    meldinger.setValue(QStringLiteral("NySkole"), QStringLiteral("<Ny skole>"));
    meldinger.setValue(QStringLiteral("NyKommune"), QStringLiteral("<Ny kommune>"));
    meldinger.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    if (skjema.vis)
        skjema.vis();
}

void SkrivFlyttemelding(int flyttemeldingId) {
    FlyttemeldingId = flyttemeldingId;
    Oppslag().SkrivFlyttemelding();
}
