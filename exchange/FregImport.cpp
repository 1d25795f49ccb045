#include "exchange/FregImport.h"

#include "core/shared/Navn.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "platform/db/Database.h"
#include "platform/text/Encoding.h"
#include "platform/text/NorDate.h"

#include <QFile>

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

QVariantList radverdier(const QString& linje, const QVector<tData>& felt) {
    QString v[kAntallFelt];
    for (int i = 0; i < kAntallFelt; ++i)
        v[i] = HentFelt(linje, felt[i].Nr);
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

const QString kSettInn = QStringLiteral(
    "INSERT INTO ImportFreg (Etternavn, Fornavn, Fødselsdato, Personnummer, Adresse, "
    "Postnummer, Krets, Status, Foresatt1Født, Foresatt1Personnr, Foresatt1Etternavn, "
    "Foresatt1Fornavn, Foresatt1Adresse, Foresatt1Postnr, Foresatt1Telefon, Foresatt2Født, "
    "Foresatt2Personnr, Foresatt2Etternavn, Foresatt2Fornavn, Foresatt2Adresse, "
    "Foresatt2Postnr, Foresatt2Telefon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?)");

// Drops the old table and makes it again at the catalogue's layout.
void nyTabell(Database& db) {
    try {
        if (db.hasTable(QStringLiteral("ImportFreg")))
            db.exec(QStringLiteral("DROP TABLE ImportFreg"));
    } catch (const DbError& e) {
        throw FregFeil(QStringLiteral("fikk ikke fjernet eksisterende folkeregisterdata\n") +
                       e.message());
    }
    db.forgetTableInfo();
    LagImportFregTabell(db);
}

} // namespace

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
    const int antall = AntallFelt(hode, kSkille);
    for (int nr = 1; nr <= antall; ++nr) {
        const QString navn = HentFelt(hode, nr);
        if (navn.isEmpty())
            continue;
        const QString sok = kommaPakket(navn);
        for (tData& f : felt) {
            if (kommaPakket(f.Tittel).contains(sok))
                f.Nr = nr;
        }
    }
}

QStringList LesFregFil(const QString& filnavn) {
    QFile fil(filnavn);
    if (!fil.open(QIODevice::ReadOnly))
        throw FregFeil(
            QStringLiteral("Får ikke lest filen %1: %2").arg(filnavn, fil.errorString()));
    QString tekst = decodeUtf8OrWindows1252(fil.readAll());
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(u'\r', u'\n');
    if (tekst.isEmpty())
        return {};
    if (tekst.endsWith(u'\n'))
        tekst.chop(1);
    return tekst.split(u'\n');
}

int ImporterFregLinjer(Database& db, const QStringList& linjer,
                       const std::function<void(int)>& fremdrift) {
    if (linjer.isEmpty())
        throw FregFeil(QStringLiteral("Filen er tom: den har ikke engang en overskriftslinje."));
    // The column numbers are found anew for every file: a column the previous file had and
    // this one lacks must come out empty.
    QVector<tData> felt = InitDataArray();
    LesKolonner(linjer.front(), felt);
    Transaction t(db);
    nyTabell(db);
    for (int i = 1; i < linjer.size(); ++i) {
        if (fremdrift)
            fremdrift(i);
        try {
            db.exec(kSettInn, radverdier(linjer.at(i), felt));
        } catch (const DbError& e) {
            throw FregFeil(QStringLiteral("Linje %1 i filen kan ikke lagres: %2\nIngen data er "
                                          "importert.")
                               .arg(i + 1)
                               .arg(e.message()));
        }
    }
    t.commit();
    return int(linjer.size() - 1);
}
