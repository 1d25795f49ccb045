#include "core/UProgKode1.h"

#include "core/UDataDef.h"
#include "platform/text/NorDate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <optional>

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
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex())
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
    const QString iProgramMappe = ExeMappe + QLatin1String(kLoggFilNavn);
    if (!ExeMappe.isEmpty() && kanSkrives(iProgramMappe))
        return iProgramMappe;
    const QString mappe = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(mappe);
    return QDir(mappe).filePath(QLatin1String(kLoggFilNavn));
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
