// The register file itself: its encoding, lines, columns and values, without the database.

#include "exchange/FregImport.h"
#include "platform/sys/Systemtekst.h"

#include "core/shared/Navn.h"
#include "exchange/Elevimport.h"
#include "platform/text/Encoding.h"
#include "platform/text/NorDate.h"

#include <QFile>

#include <algorithm>

namespace {

// Positions in the field table, in the order InitDataArray makes it.
enum Felt {
    kEtternavn,
    kFornavn,
    kFodt,
    kPersonNr,
    kAdresse,
    kPostNr,
    kKrets,
    kStatus,
    kF1Fodt,
    kF1PersonNr,
    kF1Navn,
    kF1Adresse,
    kF1PostNr,
    kF2Fodt,
    kF2PersonNr,
    kF2Navn,
    kF2Adresse,
    kF2PostNr,
    kF1Telefon,
    kF2Telefon,
    kAntallFelt
};

struct Feltnavn {
    const char* navn;
    const char* tittel;
};

// Bokmål and Nynorsk header names of every column.
constexpr Feltnavn kFelt[kAntallFelt] = {
    {"Etternavn", "Etternavn,Etternamn"},
    {"Fornavn", "Fornavn,Fornamn"},
    {"Født", "Fødselsdato,Født"},
    {"PersonNr", "Personnummer,Personnr"},
    {"Adresse", "Adresse"},
    {"PostNr", "Postnummer,Postnr"},
    {"Krets", "Krets"},
    {"Status", "Status"},
    {"Foresatt1Født", "Foresatt1Født,Føresett1Født"},
    {"Foresatt1Personnr", "Foresatt1Personnr,Føresett1Personnr"},
    {"Foresatt1Navn", "Foresatt1Navn,Føresett1Namn"},
    {"Foresatt1Adresse", "Foresatt1Adresse,Føresett1Adresse"},
    {"Foresatt1Postnr", "Foresatt1Postnr,Føresett1Postnr"},
    {"Foresatt2Født", "Foresatt2Født,Føresett2Født"},
    {"Foresatt2Personnr", "Foresatt2Personnr,Føresett2Personnr"},
    {"Foresatt2Navn", "Foresatt2Navn,Føresett2Namn"},
    {"Foresatt2Adresse", "Foresatt2Adresse,Føresett2Adresse"},
    {"Foresatt2Postnr", "Foresatt2Postnr,Føresett2Postnr"},
    {"Foresatt1Telefon", "Foresatt1Telefon,Føresett1Telefon"},
    {"Foresatt2Telefon", "Foresatt2Telefon,Føresett2Telefon"},
};

const QString kSkille = QStringLiteral(";");

QString kommaPakket(const QString& tekst) {
    return u',' + tekst.toUpper() + u',';
}

// A date column: empty when the text is no date; the row is stored all the same.
QVariant dato(const QString& tekst) {
    const QDate d = parseNorwegianDate(LagDato(tekst));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

QVariantList FregVerdier(const QString& linje, const QVector<tData>& felt) {
    // The line is split once; each field is then what HentFelt gives for its number.
    const QStringList deler = linje.split(kSkille);
    QString v[kAntallFelt];
    for (int i = 0; i < kAntallFelt; ++i) {
        const int nr = felt[i].Nr;
        if (nr > 0 && nr <= deler.size())
            v[i] = deler.at(nr - 1).trimmed();
    }
    return {v[kEtternavn],
            v[kFornavn],
            dato(v[kFodt]),
            v[kPersonNr],
            v[kAdresse],
            v[kPostNr],
            v[kKrets],
            v[kStatus],
            dato(v[kF1Fodt]),
            v[kF1PersonNr],
            HentEtternavn(v[kF1Navn]),
            HentFornavn(v[kF1Navn]),
            v[kF1Adresse],
            v[kF1PostNr],
            v[kF1Telefon],
            dato(v[kF2Fodt]),
            v[kF2PersonNr],
            HentEtternavn(v[kF2Navn]),
            HentFornavn(v[kF2Navn]),
            v[kF2Adresse],
            v[kF2PostNr],
            v[kF2Telefon]};
}

QVector<tData> InitDataArray() {
    QVector<tData> felt;
    for (const Feltnavn& f : kFelt) {
        const QString navn = QString::fromUtf8(f.navn);
        // The display title is the first header name, except where the entry's own name reads
        // better on screen.
        QString skjerm = QString::fromUtf8(f.tittel).section(u',', 0, 0);
        if (navn.startsWith(QStringLiteral("Foresatt")))
            skjerm = navn;
        felt.push_back({navn, QString::fromUtf8(f.tittel), skjerm, false, 0});
    }
    return felt;
}

QString HentFelt(const QString& linje, int nr) {
    if (nr <= 0)
        return {};
    const QStringList deler = linje.split(kSkille);
    return nr > deler.size() ? QString() : deler.at(nr - 1).trimmed();
}

QString LagDato(const QString& tekst) {
    if (tekst.contains(u'.'))
        return tekst;
    return tekst.left(2) + u'.' + tekst.mid(2, 2) + u'.' + tekst.mid(4);
}

void LesKolonner(const QString& hode, QVector<tData>& felt) {
    // Split once: a header of thousands of fields must not be split once per field.
    const QStringList deler = hode.split(kSkille);
    for (int nr = 1; nr <= deler.size(); ++nr) {
        const QString navn = deler.at(nr - 1).trimmed();
        if (navn.isEmpty())
            continue;
        const QString sok = kommaPakket(navn);
        for (tData& f : felt) {
            if (kommaPakket(f.Tittel).contains(sok))
                f.Nr = nr;
        }
    }
}

namespace {

bool kjenteKolonner(const QString& hode) {
    QVector<tData> felt = InitDataArray();
    LesKolonner(hode, felt);
    return std::any_of(felt.cbegin(), felt.cend(), [](const tData& f) { return f.Nr > 0; });
}

} // namespace

QStringList FregLinjer(const QByteArray& innhold) {
    QString tekst = decodeTextFile(innhold);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(u'\r', u'\n');
    if (tekst.isEmpty())
        return {};
    const bool linjeslutt = tekst.endsWith(u'\n');
    if (linjeslutt)
        tekst.chop(1);
    const QStringList linjer = tekst.split(u'\n');
    // A register file cut off in the middle of a line: the last line has no end and too few
    // fields. (A file that is no register file at all is refused for that later.)
    if (!linjeslutt && linjer.size() > 1 && kjenteKolonner(linjer.front()) &&
        AntallFelt(linjer.last(), kSkille) < AntallFelt(linjer.front(), kSkille))
        throw FregFeil(QStringLiteral("Linje %1 i filen er avkuttet: filen er ikke hel. Ingen "
                                      "data er importert.")
                           .arg(linjer.size()));
    return linjer;
}

QStringList LesFregFil(const QString& filnavn) {
    QFile fil(filnavn);
    if (!fil.open(QIODevice::ReadOnly))
        throw FregFeil(Systemtekst::kanIkkeLese(filnavn, fil));
    return FregLinjer(fil.readAll());
}

namespace {

[[noreturn]] void avvisLinje(int linjeNr, const QString& grunn) {
    throw FregFeil(QStringLiteral("Linje %1 i filen %2\nFilen ser ikke ut som en fil fra "
                                  "folkeregisteret. Ingen data er importert.")
                       .arg(linjeNr)
                       .arg(grunn));
}

} // namespace

void SjekkFregOppsett(const QStringList& linjer) {
    if (linjer.isEmpty())
        throw FregFeil(QStringLiteral("Filen er tom: den har ikke engang en overskriftslinje."));
    if (!kjenteKolonner(linjer.front()))
        throw FregFeil(Elevimport::UkjenteKolonnerTekst(linjer.front().left(kFregMaksLinje),
                                                        Malform::Bokmal, false) +
                       QStringLiteral("\nIngen data er importert."));
    // Fields are read by position: a line may end early (its last fields are then empty) or
    // carry more fields than the header (a ";" after the last one), which are not read.
    for (int i = 0; i < linjer.size(); ++i) {
        const QString& linje = linjer.at(i);
        if (linje.size() > kFregMaksLinje)
            avvisLinje(i + 1, QStringLiteral("er for lang (%1 tegn).").arg(linje.size()));
        if (holdsUndecodedBytes(linje))
            avvisLinje(i + 1, QStringLiteral("har tegn som verken kan leses som UTF-8 eller som "
                                             "Windows-1252."));
        if (holdsNonTextCharacters(linje))
            avvisLinje(i + 1, QStringLiteral("har tegn som ikke hører hjemme i en tekstfil."));
    }
}
