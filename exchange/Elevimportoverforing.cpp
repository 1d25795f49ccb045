// Writing a previewed pupil file into the current school. Everything the user must be told is
// worked out first, from the preview and the school's years alone, so no message box waits for
// an answer while the database is locked; the rows are then written in one transaction.

#include "exchange/Elevimport.h"
#include "exchange/Elevimportplan.h"

#include "core/shared/Navn.h"
#include "platform/db/BulkInsert.h"
#include "platform/db/BulkUpdate.h"
#include "platform/db/Database.h"
#include "platform/db/WrittenRows.h"
#include "platform/text/NorDate.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace Elevimport {

// Shared with the update import, which reads and matches rows the same way.
namespace detalj {

// Columns of a pupil taken when the box of their entry is ticked. The names are shared by
// every row's values, never copied.
struct Kolonne {
    int felt;
    QString navn;
};
const Kolonne kElevKolonner[] = {{9, QStringLiteral("Adresse")},
                                 {10, QStringLiteral("PostNr")},
                                 {11, QStringLiteral("Telefon")},
                                 {52, QStringLiteral("TelefonKode")},
                                 {51, QStringLiteral("Mobil")},
                                 {50, QStringLiteral("MobilKode")},
                                 {12, QStringLiteral("Epost")},
                                 {28, QStringLiteral("FriTekst1")},
                                 {29, QStringLiteral("FriTekst2")},
                                 {30, QStringLiteral("FriTekst3")},
                                 {31, QStringLiteral("FriJaNei1")},
                                 {32, QStringLiteral("FriJaNei2")},
                                 {33, QStringLiteral("FriJaNei3")},
                                 {34, QStringLiteral("AvgiverskoleNavn")},
                                 {35, QStringLiteral("AvgiverskoleOrgnr")},
                                 {36, QStringLiteral("Merknad")}};

// The entries of one guardian's columns (guardian 1 first, guardian 2 second).
struct Foresattfelt {
    int navn, dag, dagKode, kveld, kveldKode, adresse, postNr, epost, mobil, mobilKode, notat, fodt,
        personNr;
};
constexpr Foresattfelt kForesatt[2] = {{13, 14, 46, 15, 48, 16, 17, 23, 25, 44, 37, 40, 41},
                                       {18, 19, 47, 20, 49, 21, 22, 24, 26, 45, 38, 42, 43}};

QString linjeskift(const QString& tekst) {
    QString ut = tekst;
    return ut.replace(QStringLiteral("/n"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

QVariant tallEllerNull(const QString& tekst) {
    bool ok = false;
    const double verdi = tekst.trimmed().toDouble(&ok);
    return ok ? QVariant(verdi) : QVariant(QMetaType::fromType<double>());
}

// "G" when the personal number's third character is an odd digit, else "J".
QString kjonnFraPersonNr(const QString& personNr) {
    const QChar c = personNr.size() >= 3 ? personNr.at(2) : QChar();
    return c.isDigit() && c.digitValue() % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

QString ugyldigDato(const QString& tekst, const char* hvem, const QString& navn) {
    return QStringLiteral("Fødselsdatoen ") + tekst + QString::fromUtf8(hvem) + navn +
           QStringLiteral(" er ugyldig!");
}

// The date of a birth-date text; an invalid one is told and gives the null date.
QDate lesFodt(const QString& tekst, const char* hvem, const QString& navn, const QDate& idag,
              const std::function<void(const QString&)>& melding) {
    if (tekst.isEmpty())
        return {};
    const QString dato = LagDato(tekst);
    const QDate ut = parseNorwegianDate(dato, idag);
    if (!ut.isValid())
        melding(ugyldigDato(dato, hvem, navn));
    return ut;
}

Foresattrad planForesatt(const QStringList& rad, const Valg& valg, const Foresattfelt& f,
                         const QDate& idag, const std::function<void(const QString&)>& melding) {
    Foresattrad ut;
    // A row without the guardian's name has no guardian: taking it would make a nameless
    // guardian that every such pupil then shares.
    if (!Tatt(valg, f.navn) || rad[f.navn].trimmed().isEmpty())
        return ut;
    ut.med = true;
    ut.fornavn = HentFornavn(rad[f.navn]);
    ut.etternavn = HentEtternavn(rad[f.navn]);
    qsizetype kolonner = 2; // the names
    for (int felt : {f.dag, f.dagKode, f.kveld, f.kveldKode, f.adresse, f.postNr, f.epost, f.mobil,
                     f.mobilKode, f.notat, f.fodt, f.personNr})
        kolonner += Tatt(valg, felt);
    ut.felt.reserve(kolonner);
    ut.felt.append({QStringLiteral("Fornavn"), ut.fornavn});
    ut.felt.append({QStringLiteral("Etternavn"), ut.etternavn});
    const auto ta = [&](int felt, const QString& kolonne, const QVariant& verdi) {
        if (Tatt(valg, felt))
            ut.felt.append({kolonne, verdi});
    };
    const Kolonne kontakt[] = {{f.mobil, QStringLiteral("Mobil")},
                               {f.dag, QStringLiteral("Dag")},
                               {f.kveld, QStringLiteral("Kveld")},
                               {f.epost, QStringLiteral("Epost")}};
    for (const Kolonne& k : kontakt)
        if (Tatt(valg, k.felt) && !rad[k.felt].isEmpty())
            ut.kontakt.append({k.navn, rad[k.felt]});
    ta(f.dag, QStringLiteral("Dag"), rad[f.dag]);
    ta(f.dagKode, QStringLiteral("DagKode"), rad[f.dagKode]);
    ta(f.kveld, QStringLiteral("Kveld"), rad[f.kveld]);
    ta(f.kveldKode, QStringLiteral("KveldKode"), rad[f.kveldKode]);
    ta(f.adresse, QStringLiteral("Adresse"), rad[f.adresse]);
    ta(f.postNr, QStringLiteral("PostNr"), rad[f.postNr]);
    ta(f.epost, QStringLiteral("Epost"), rad[f.epost]);
    ta(f.mobil, QStringLiteral("Mobil"), rad[f.mobil]);
    ta(f.mobilKode, QStringLiteral("MobilKode"), rad[f.mobilKode]);
    ta(f.notat, QStringLiteral("Notat"), linjeskift(rad[f.notat]));
    if (Tatt(valg, f.fodt)) {
        // An invalid date leaves the guardian's stored date as it was.
        const QDate fodt =
            lesFodt(rad[f.fodt], " på foresatt ", ut.fornavn + u' ' + ut.etternavn, idag, melding);
        if (fodt.isValid())
            ut.felt.append({QStringLiteral("Født"), fodt});
    }
    ta(f.personNr, QStringLiteral("PersonNr"), rad[f.personNr]);
    return ut;
}

Elevrad planElev(const QStringList& rad, const Valg& valg, const QSet<QString>& skoleAr,
                 const QString& aktivtSkoleAr, const QDate& idag,
                 const std::function<void(const QString&)>& melding) {
    Elevrad ut;
    ut.skoleAr = Tatt(valg, 1) ? rad[1] : aktivtSkoleAr;
    if (!skoleAr.contains(ut.skoleAr))
        ut.skoleAr = aktivtSkoleAr;
    ut.trinn = rad[2].toInt();
    ut.klassenavn = rad[3];
    ut.nr = tallEllerNull(rad[4]);
    QString etternavn = rad[5];
    QString fornavn;
    QString visningsnavn;
    if (Tatt(valg, 6)) {
        fornavn = rad[6];
        visningsnavn = etternavn + QStringLiteral(", ") + fornavn;
    } else {
        // Without a first-name column the last-name column holds the whole name.
        visningsnavn = rad[5];
        etternavn = Etternavn(visningsnavn);
        fornavn = Fornavn(visningsnavn);
    }
    qsizetype kolonner = 6; // names, date, personal number, gender, VIGO
    for (const Kolonne& k : kElevKolonner)
        kolonner += Tatt(valg, k.felt);
    ut.felt.reserve(kolonner);
    ut.felt.append({QStringLiteral("Etternavn"), etternavn});
    ut.felt.append({QStringLiteral("Fornavn"), fornavn});
    if (Tatt(valg, 7))
        ut.fodt = lesFodt(rad[7], " på eleven ", visningsnavn, idag, melding);
    if (ut.fodt.isValid())
        ut.felt.append({QStringLiteral("Født"), ut.fodt});
    QString kjonn = Tatt(valg, 27) ? rad[27] : QString();
    if (Tatt(valg, 8)) {
        ut.personNr = rad[8];
        ut.felt.append({QStringLiteral("PersonNr"), ut.personNr});
        if (kjonn.isEmpty() && !ut.personNr.isEmpty())
            kjonn = kjonnFraPersonNr(ut.personNr);
    }
    for (const Kolonne& k : kElevKolonner) {
        if (!Tatt(valg, k.felt))
            continue;
        QVariant verdi = rad[k.felt];
        if (k.felt >= 31 && k.felt <= 33)
            verdi = rad[k.felt] == QStringLiteral("True");
        else if (k.felt == 36)
            verdi = linjeskift(rad[k.felt]);
        ut.felt.append({k.navn, verdi});
    }
    if (!kjonn.isEmpty())
        ut.felt.append({QStringLiteral("Kjonn"), kjonn});
    ut.felt.append({QStringLiteral("TilVIGO"), true});
    for (int g = 0; g < 2; ++g)
        ut.foresatt[g] = planForesatt(rad, valg, kForesatt[g], idag, melding);
    ut.malform = Tatt(valg, 39) ? rad[39] : QString();
    return ut;
}

QSet<QString> skolensAr(Database& db, int skoleId) {
    QSet<QString> ut;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT SkoleAr FROM SkoleAr WHERE SkoleId = ?"), {skoleId});
    while (q.next())
        ut.insert(q.value(0).toString());
    return ut;
}

// Chooses each class's year: one the school has, else (told when the file's years are used)
// the current one.
void velgKlasseAr(QVector<TKlasser>& klasser, const Valg& valg, const QSet<QString>& skoleAr,
                  const Skolekontekst& skole, const std::function<void(const QString&)>& melding) {
    for (TKlasser& k : klasser) {
        if (!Tatt(valg, 1)) {
            k.SkoleAr = skole.aktivtSkoleAr;
            continue;
        }
        if (skoleAr.contains(k.SkoleAr))
            continue;
        melding(
            iMalform(skole.malform, "I importfilen brukes skoleår ", "I importfila blir skoleår ") +
            k.SkoleAr +
            iMalform(skole.malform, ".\nDette er et ugyldig skoleår.\n",
                     " brukt.\nDette er eit ugyldig skoleår.\n") +
            QStringLiteral("Skoleår ") + skole.aktivtSkoleAr + QStringLiteral(" vil bli brukt."));
        k.SkoleAr = skole.aktivtSkoleAr;
    }
}

// ---- Writing -----------------------------------------------------------------------------

// A missing text is the empty text, as the columns store it, so that it compares equal to
// an empty value in the database instead of being NULL.
QVariantList verdier(QVariantList liste) {
    for (QVariant& v : liste)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return liste;
}

QString oppdateringSql(const char* tabell, const QStringList& kolonner) {
    QStringList sett;
    for (const QString& kolonne : kolonner)
        sett << kolonne + QStringLiteral(" = ?");
    // unchecked: the import's own transaction, which just read the rows it updates
    return QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?")
        .arg(QString::fromUtf8(tabell), sett.join(QStringLiteral(", ")));
}

QString oppdateringSql(const char* tabell, const Kolonner& felt) {
    QStringList kolonner;
    for (const auto& kolonne : felt)
        kolonner << kolonne.first;
    return oppdateringSql(tabell, kolonner);
}

QVariantList oppdateringVerdier(const Kolonner& felt, int id) {
    QVariantList liste;
    for (const auto& kolonne : felt)
        liste << kolonne.second;
    liste << id;
    return verdier(liste);
}

void oppdater(Database& db, const char* tabell, int id, const Kolonner& felt) {
    // unchecked: the import's own transaction, which just read the rows it updates
    db.exec(oppdateringSql(tabell, felt), oppdateringVerdier(felt, id));
}

int finnEllerLagKlasse(Database& db, const TKlasser& k, int skoleId, Resultat& resultat) {
    const QVariant id = db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleId = ? AND "
                                                 "SkoleAr = ? AND KlasseTrinn = ? AND "
                                                 "KlasseNavn = ? ORDER BY Id"),
                                  verdier({skoleId, k.SkoleAr, k.KlasseTrinn, k.Navn}));
    if (!id.isNull())
        return id.toInt();
    ++resultat.nyeKlasser;
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) "
                       "VALUES (?, ?, ?, ?) RETURNING Id"),
        verdier({k.SkoleAr, k.KlasseTrinn, k.Navn, skoleId})));
}

int finnEllerLagForesatt(Database& db, const Foresattrad& f, int skoleId, Resultat& resultat) {
    QString sql = QStringLiteral("SELECT Id FROM Foresatt WHERE SkoleId = ? AND "
                                 "COALESCE(Fornavn, '') = ? AND COALESCE(Etternavn, '') = ?");
    QVariantList liste{skoleId, f.fornavn, f.etternavn};
    if (!f.kontakt.isEmpty()) {
        QStringList eller;
        for (const auto& [kolonne, verdi] : f.kontakt) {
            eller << kolonne + QStringLiteral(" = ?");
            liste << verdi;
        }
        sql += QStringLiteral(" AND (") + eller.join(QStringLiteral(" OR ")) + u')';
    }
    const QVariant id = db.scalar(sql + QStringLiteral(" ORDER BY Id"), verdier(liste));
    if (!id.isNull())
        return id.toInt();
    ++resultat.nyeForesatte;
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (SkoleId, Type) VALUES (?, 1) RETURNING Id"),
        {skoleId}));
}

namespace {

// Runs `arbeid` for row `i` of the planned rows; a failure of the row's values names the
// preview's row, so that the user knows which line to mend. A failure of the database itself (a
// full disk, a lost connection) is no row's and is told as it is.
void medRadnummer(int i, const std::function<void()>& arbeid) {
    try {
        arbeid();
    } catch (const DbError& feil) {
        if (!feil.concernsTheRow())
            throw;
        throw DbError(QStringLiteral("Rad %1: %2").arg(i + 1).arg(feil.message()), feil.kind(),
                      feil.detail());
    }
}

// True when the row's names, as the ticks take them, are both empty.
bool navnlos(const Elevrad& rad) {
    for (const auto& [kolonne, verdi] : rad.felt)
        if ((kolonne == u"Etternavn" || kolonne == u"Fornavn") &&
            !verdi.toString().trimmed().isEmpty())
            return false;
    return true;
}

// The classes' years chosen and every row planned, so that every message comes before anything
// is written. A pupil always has a name: ticks that leave no name column refuse the whole
// preview, and a row whose name they leave empty is skipped and told.
QVector<Elevrad> planRader(Database& db, Forhandsvisning& kilde, const Valg& valg,
                           const Skolekontekst& skole,
                           const std::function<void(const QString&)>& melding) {
    if (const QString feil = UtenNavnekolonne(kilde, valg, skole.malform); !feil.isEmpty())
        throw DbError(feil, DbError::Kind::Validation);
    const QSet<QString> skoleAr = skolensAr(db, skole.skoleId);
    velgKlasseAr(kilde.klasser, valg, skoleAr, skole, melding);
    QVector<Elevrad> rader;
    rader.reserve(kilde.rader.size());
    HoppetOver hoppetOver;
    const QDate idag = QDate::currentDate(); // a short year and a date without one read by it
    for (const Forhandsrad& rad : std::as_const(kilde.rader)) {
        if (UtenNavn(rad))
            continue;
        Elevrad elev = planElev(rad.celler(), valg, skoleAr, skole.aktivtSkoleAr, idag, melding);
        if (navnlos(elev))
            ++hoppetOver.utenNavn;
        else
            rader.append(std::move(elev));
    }
    if (const QString tekst = HoppetOverTekst(hoppetOver, skole.malform); !tekst.isEmpty())
        melding(tekst);
    return rader;
}

void lagKlasser(Database& db, QVector<TKlasser>& klasser, int skoleId, Resultat& resultat) {
    for (TKlasser& k : klasser)
        k.ID = finnEllerLagKlasse(db, k, skoleId, resultat);
}

// ---- The import's look-ups, held in memory -----------------------------------------------
// Each table of the school is read once; the maps then answer every row's question as the
// database would (text equal when the lower-case forms are, as the text columns compare) and
// learn each row's writes. Rows not yet made have ids below zero: the n-th new row of a table
// is -n until the rows are made.

QString somNokkel(const QString& tekst) {
    QString ut;
    ut.reserve(tekst.size());
    for (const char32_t tegn : tekst.toUcs4())
        ut += QChar::fromUcs4(QChar::toLower(tegn));
    return ut;
}

// A birth date as it is bound to a statement and as the column's value reads.
QString datoNokkel(const QVariant& dato) {
    return dato.toString();
}

using Parnokkel = QPair<QString, QString>;

// The school's pupils by birth date and personal number: the highest id of each pair.
class Elevkart {
public:
    Elevkart(Database& db, int skoleId) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Født, PersonNr FROM Elev WHERE SkoleId = "
                                             "? AND Født IS NOT NULL AND PersonNr IS NOT NULL"),
                              {skoleId});
        while (q.next()) {
            int& id = m_id[{datoNokkel(q.value(1)), somNokkel(q.value(2).toString())}];
            id = std::max(id, q.value(0).toInt());
        }
    }
    // 0 when no pupil has them.
    int finn(const QDate& fodt, const QString& personNr) const {
        return m_id.value(nokkel(fodt, personNr));
    }
    // The pupil `id` now has them; a new pupil is the newest.
    void sett(const QDate& fodt, const QString& personNr, int id) {
        m_id.insert(nokkel(fodt, personNr), id);
    }

private:
    static Parnokkel nokkel(const QDate& fodt, const QString& personNr) {
        return {datoNokkel(fodt), somNokkel(personNr)};
    }
    QHash<Parnokkel, int> m_id;
};

// The school's guardians by name, each with the contact values a row may be matched by.
class Foresattkart {
public:
    Foresattkart(Database& db, int skoleId) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Fornavn, Etternavn, Mobil, Dag, Kveld, "
                                             "Epost FROM Foresatt WHERE SkoleId = ? ORDER BY Id"),
                              {skoleId});
        while (q.next()) {
            Post& p = ny(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString());
            for (int i = 0; i < kKontakter; ++i)
                p.kontakt[i] = somNokkel(q.value(3 + i).toString());
        }
    }
    // The lowest id of the name with one equal contact value (any of the name when the row has
    // none); 0 when there is none.
    int finn(const Foresattrad& f) const {
        const auto navn = m_navn.constFind(navnNokkel(f.fornavn, f.etternavn));
        if (navn == m_navn.cend())
            return 0;
        QVector<QPair<int, QString>> onsket;
        for (const auto& [kolonne, verdi] : f.kontakt)
            onsket.append({kontaktIndeks(kolonne), somNokkel(verdi.toString())});
        for (const int i : *navn) {
            const Post& p = m_poster[i];
            if (onsket.isEmpty())
                return p.id;
            for (const auto& [indeks, verdi] : onsket)
                if (indeks >= 0 && p.kontakt[indeks] == verdi)
                    return p.id;
        }
        return 0;
    }
    // Guardian `id` was written with the row's columns (a new one: made now).
    void skrevet(int id, const Foresattrad& f) {
        const auto funnet = m_indeks.constFind(id);
        Post& p = funnet != m_indeks.cend() ? m_poster[*funnet] : ny(id, f.fornavn, f.etternavn);
        for (const auto& [kolonne, verdi] : f.felt)
            if (const int i = kontaktIndeks(kolonne); i >= 0)
                p.kontakt[i] = somNokkel(verdi.toString());
    }

private:
    static constexpr int kKontakter = 4;
    struct Post {
        int id = 0;
        QString kontakt[kKontakter]; // Mobil, Dag, Kveld, Epost; NULL as empty, which no row seeks
    };
    static int kontaktIndeks(const QString& kolonne) {
        static const QStringList kolonner{QStringLiteral("Mobil"), QStringLiteral("Dag"),
                                          QStringLiteral("Kveld"), QStringLiteral("Epost")};
        return int(kolonner.indexOf(kolonne));
    }
    static Parnokkel navnNokkel(const QString& fornavn, const QString& etternavn) {
        return {somNokkel(fornavn), somNokkel(etternavn)};
    }
    Post& ny(int id, const QString& fornavn, const QString& etternavn) {
        m_indeks.insert(id, int(m_poster.size()));
        m_navn[navnNokkel(fornavn, etternavn)].append(int(m_poster.size()));
        m_poster.append(Post{id, {}});
        return m_poster.last();
    }
    QVector<Post> m_poster; // in id order, the new ones last
    QHash<int, int> m_indeks;
    QHash<Parnokkel, QVector<int>> m_navn;
};

// The tables the rows write, in the order they are written: a pupil names its guardians and a
// pupil year its pupil, so each table's new rows have their ids before the next table is written.
enum Tabell { kForesatt, kElev, kElevAr, kTabeller };
constexpr const char* kTabellnavn[kTabeller] = {"Foresatt", "Elev", "ElevAr"};

// The ids the new rows of each table got: the n-th new row of a table (-n in the plans) is
// element n - 1.
struct NyeIder {
    QVector<qint64> ider[kTabeller];

    qint64 ekte(int tabell, qint64 id) const { return id < 0 ? ider[tabell][-id - 1] : id; }
};

// A value of a statement that is the id of a row of `tabell`, maybe one the import makes.
struct Idverdi {
    int indeks;
    int tabell;
};

// One statement of a row's writes: the update of row `id` (below zero: a row this import makes)
// or an insert with the row's values; an insert that makes a row others name has `ny`, its id
// in the plans.
struct Setning {
    int rad;
    int tabell;
    QStringList kolonner;
    QVariantList verdier;
    bool innsetting = false;
    qint64 id = 0;
    qint64 ny = 0;
    QVector<Idverdi> ider;

    // The values with every id made real.
    QVariantList ekteVerdier(const NyeIder& nye) const {
        QVariantList ut = verdier;
        for (const Idverdi& v : ider)
            ut[v.indeks] = nye.ekte(v.tabell, ut[v.indeks].toLongLong());
        return ut;
    }
    QString tabellnavn() const { return QString::fromUtf8(kTabellnavn[tabell]); }
};

// The column lists of many rows are few: each is kept once and shared by the rows.
class Kolonnelister {
public:
    QStringList felles(const Kolonner& felt, std::initializer_list<QString> flere = {}) {
        QStringList ut;
        ut.reserve(felt.size() + qsizetype(flere.size()));
        for (const auto& kolonne : felt)
            ut << kolonne.first;
        for (const QString& kolonne : flere)
            ut << kolonne;
        const auto funnet = m_lister.constFind(ut);
        if (funnet != m_lister.cend())
            return *funnet;
        m_lister.insert(ut);
        return ut;
    }

private:
    QSet<QStringList> m_lister;
};

QVariantList kolonneverdier(const Kolonner& felt, std::initializer_list<QVariant> flere = {}) {
    QVariantList ut;
    ut.reserve(felt.size() + qsizetype(flere.size()));
    for (const auto& kolonne : felt)
        ut << kolonne.second;
    for (const QVariant& verdi : flere)
        ut << verdi;
    return verdier(std::move(ut));
}

// The new rows of one table, in the rows' order, each run of one set of columns as inserts that
// give back the ids.
void settInn(Database& db, const QVector<const Setning*>& setninger, NyeIder& nye) {
    for (qsizetype fra = 0; fra < setninger.size();) {
        const Setning& forste = *setninger[fra];
        qsizetype til = fra;
        while (til < setninger.size() && setninger[til]->kolonner == forste.kolonner)
            ++til;
        const QVector<qint64> ider =
            insertReturningIds(db, forste.tabellnavn(), forste.kolonner, til - fra,
                               [&](qsizetype i) { return setninger[fra + i]->ekteVerdier(nye); });
        for (qsizetype i = fra; i < til; ++i)
            if (const qint64 ny = setninger[i]->ny)
                nye.ider[setninger[i]->tabell][-ny - 1] = ider[i - fra];
        fra = til;
    }
}

// One table's statements: its new rows made, then the updates (unchecked: the import's own
// transaction, which just read the rows it updates) each row's in order, as multi-row
// statements.
void skrivTabell(Database& db, int tabell, const QVector<Setning>& setninger, NyeIder& nye) {
    QVector<const Setning*> innsettinger;
    for (const Setning& s : setninger)
        if (s.innsetting)
            innsettinger << &s;
    settInn(db, innsettinger, nye);
    BulkUpdate oppdateringer(db, QString::fromUtf8(kTabellnavn[tabell]));
    for (const Setning& s : setninger)
        if (!s.innsetting)
            oppdateringer.add(nye.ekte(s.tabell, s.id), s.kolonner, s.ekteVerdier(nye));
    oppdateringer.flush();
}

// A statement alone, for the pass that finds a failing row.
void skrivAlene(Database& db, const Setning& s, NyeIder& nye) {
    if (s.innsetting) {
        settInn(db, {&s}, nye);
        return;
    }
    QVariantList liste = s.ekteVerdier(nye);
    liste << nye.ekte(s.tabell, s.id);
    db.exec(oppdateringSql(kTabellnavn[s.tabell], s.kolonner), liste);
}

// What a row does: ids found, or below zero for rows to be made.
struct Radplan {
    int elev = 0;
    int foresatt[2] = {0, 0};
    int klasse = 0;
    bool nyttElevAr = false;
    // The row makes its pupil, or its guardian 1 or 2 (the first row to name a new one).
    bool lagerElev = false;
    bool lagerForesatt[2] = {false, false};
};

// The pupil file written with the look-ups in memory: the rows planned in order as the import
// has always found and made them, then table by table each new row inserted once with its
// values and each found row updated.
class Innskriving {
public:
    Innskriving(Database& db, int skoleId, const QVector<TKlasser>& klasser)
        : m_skoleId(skoleId), m_elever(db, skoleId), m_foresatte(db, skoleId) {
        // The last class of the list with the row's name, year and level. The level is
        // compared too: two classes that differ only in level are two classes.
        for (const TKlasser& k : klasser)
            m_klasser.insert(klasseNokkel(k.Navn, k.SkoleAr, k.KlasseTrinn), k.ID);
        QSqlQuery q = db.exec(QStringLiteral("SELECT ElevId, KlasseId FROM ElevAr WHERE SkoleId = "
                                             "? AND ElevId IS NOT NULL AND KlasseId IS NOT NULL"),
                              {skoleId});
        while (q.next())
            m_elevAr.insert({q.value(0).toInt(), q.value(1).toInt()});
    }

    void planlegg(const Elevrad& rad, Resultat& resultat) {
        Radplan p;
        const bool nokkel = rad.fodt.isValid() && !rad.personNr.isEmpty();
        p.elev = nokkel ? m_elever.finn(rad.fodt, rad.personNr) : 0;
        if (p.elev) {
            ++resultat.oppdaterteElever;
        } else {
            ++resultat.nyeElever;
            p.elev = -(++m_nye[kElev]);
            p.lagerElev = true;
        }
        for (int g = 0; g < 2; ++g) {
            const Foresattrad& f = rad.foresatt[g];
            if (!f.med)
                continue;
            p.foresatt[g] = m_foresatte.finn(f);
            if (!p.foresatt[g]) {
                ++resultat.nyeForesatte;
                p.foresatt[g] = -(++m_nye[kForesatt]);
                p.lagerForesatt[g] = true;
            }
            m_foresatte.skrevet(p.foresatt[g], f);
        }
        if (nokkel)
            m_elever.sett(rad.fodt, rad.personNr, p.elev);
        p.klasse = m_klasser.value(klasseNokkel(rad.klassenavn, rad.skoleAr, rad.trinn));
        p.nyttElevAr = !m_elevAr.contains({p.elev, p.klasse});
        if (p.nyttElevAr) {
            ++resultat.nyeElevAr;
            m_elevAr.insert({p.elev, p.klasse});
        }
        m_planer << p;
    }

    // The rows' writes in batches, table by table. When a row's values fail, the statements
    // are run again one by one in the rows' order only to find that row: the failure told is
    // the first row's, with its row number, and that pass is always rolled back. A failure of
    // the database itself is told as it is.
    void skriv(Database& db, const QVector<Elevrad>& rader) {
        try {
            Transaction bunker(db);
            NyeIder nye = tommeIder();
            for (int tabell = 0; tabell < kTabeller; ++tabell)
                skrivTabell(db, tabell, setninger(rader, 0, int(rader.size()), tabell), nye);
            bunker.commit();
        } catch (const DbError& feil) {
            if (!feil.concernsTheRow())
                throw;
            Transaction radvis(db); // never committed
            NyeIder nye = tommeIder();
            for (int i = 0; i < rader.size(); ++i)
                for (const Setning& s : setninger(rader, i, i + 1))
                    medRadnummer(i, [&] { skrivAlene(db, s, nye); });
            throw;
        }
    }

private:
    // The statements of rows [fra, til) in the order the rows write them, those of `tabell`
    // alone when one is given.
    QVector<Setning> setninger(const QVector<Elevrad>& rader, int fra, int til, int tabell = -1) {
        QVector<Setning> ut;
        for (int i = fra; i < til; ++i) {
            const Elevrad& rad = rader[i];
            const Radplan& p = m_planer[i];
            if (tabell < 0 || tabell == kForesatt)
                for (int g = 0; g < 2; ++g)
                    if (rad.foresatt[g].med)
                        ut << foresatt(i, rad.foresatt[g].felt, p.foresatt[g], p.lagerForesatt[g]);
            if (tabell < 0 || tabell == kElev)
                ut << elev(i, rad, p);
            if (p.nyttElevAr && (tabell < 0 || tabell == kElevAr))
                ut << nyttElevAr(i, rad, p);
        }
        return ut;
    }

    // A guardian made with the row's columns, of this school and type 1, or updated with them.
    Setning foresatt(int i, const Kolonner& felt, int id, bool lager) {
        if (!lager)
            return {i, kForesatt, m_lister.felles(felt), kolonneverdier(felt), false, id, 0, {}};
        return {i,
                kForesatt,
                m_lister.felles(felt, {QStringLiteral("SkoleId"), QStringLiteral("Type")}),
                kolonneverdier(felt, {m_skoleId, 1}),
                true,
                0,
                id,
                {}};
    }

    // The pupil with the row's columns and guardians; a new one of this school.
    Setning elev(int i, const Elevrad& rad, const Radplan& p) {
        Kolonner felt = rad.felt;
        QVector<Idverdi> ider;
        for (int g = 0; g < 2; ++g) {
            if (!rad.foresatt[g].med)
                continue;
            ider << Idverdi{int(felt.size()), kForesatt};
            felt.append({g == 0 ? QStringLiteral("Foresatt1Id") : QStringLiteral("Foresatt2Id"),
                         p.foresatt[g]});
        }
        if (!p.lagerElev)
            return {i, kElev, m_lister.felles(felt), kolonneverdier(felt), false, p.elev, 0, ider};
        return {i,
                kElev,
                m_lister.felles(felt, {QStringLiteral("SkoleId")}),
                kolonneverdier(felt, {m_skoleId}),
                true,
                0,
                p.elev,
                ider};
    }

    inline static const QStringList kElevArKolonner{QStringLiteral("ElevId"),
                                                    QStringLiteral("SkoleAr"),
                                                    QStringLiteral("KlasseId"),
                                                    QStringLiteral("SkoleId"),
                                                    QStringLiteral("Nr"),
                                                    QStringLiteral("Malform"),
                                                    QStringLiteral("Term1FravTimer"),
                                                    QStringLiteral("Term2FravTimer"),
                                                    QStringLiteral("Term1FravDager"),
                                                    QStringLiteral("Term2FravDager")};

    // The row's new pupil year, without absence.
    Setning nyttElevAr(int i, const Elevrad& rad, const Radplan& p) const {
        return {
            i,
            kElevAr,
            kElevArKolonner,
            verdier({p.elev, rad.skoleAr, p.klasse, m_skoleId, rad.nr, rad.malform, 0, 0, 0, 0}),
            true,
            0,
            0,
            {{0, kElev}}};
    }

    NyeIder tommeIder() const {
        NyeIder ut;
        for (int t = 0; t < kTabeller; ++t)
            ut.ider[t].resize(m_nye[t]);
        return ut;
    }

    static QString klasseNokkel(const QString& navn, const QString& ar, int trinn) {
        // The name's length first: no two classes give the same key.
        return QString::number(navn.size()) + u':' + navn + ar + u'\t' + QString::number(trinn);
    }

    int m_skoleId;
    Elevkart m_elever;
    Foresattkart m_foresatte;
    QHash<QString, int> m_klasser;
    QSet<QPair<int, int>> m_elevAr;
    QVector<Radplan> m_planer;
    int m_nye[kTabeller] = {0, 0, 0};
    Kolonnelister m_lister;
};
} // namespace

Resultat overfor(Database& db, Forhandsvisning& kilde, const Valg& valg, const Skolekontekst& skole,
                 const std::function<void(const QString&)>& melding,
                 const std::function<void(const Elevrad&, Resultat&)>& skrivRad) {
    const QVector<Elevrad> rader = planRader(db, kilde, valg, skole, melding);
    Resultat resultat;
    Transaction t(db);
    lagKlasser(db, kilde.klasser, skole.skoleId, resultat);
    for (int i = 0; i < rader.size(); ++i)
        medRadnummer(i, [&] { skrivRad(rader[i], resultat); });
    t.commit();
    return resultat;
}

} // namespace detalj

QString UtenNavnekolonne(const Forhandsvisning& kilde, const Valg& valg, Malform malform) {
    // Without a ticked first-name column the last-name column holds the whole name.
    const bool navn = kilde.felt[5].Nr != 0 || (kilde.felt[6].Nr != 0 && Tatt(valg, 6));
    if (navn || kilde.rader.isEmpty())
        return {};
    return iMalform(malform,
                    "Ingen kolonne gir elevene navn: filen har ingen kolonne «Etternavn», og "
                    "«Fornavn» er ikke krysset av.",
                    "Ingen kolonne gir elevane namn: fila har ingen kolonne «Etternamn», og "
                    "«Fornamn» er ikkje kryssa av.");
}

Resultat OverforData(Database& db, Forhandsvisning& kilde, const Valg& valg,
                     const Skolekontekst& skole,
                     const std::function<void(const QString&)>& melding) {
    using namespace detalj;
    const QVector<Elevrad> rader = planRader(db, kilde, valg, skole, melding);
    Resultat resultat;
    Transaction t(db);
    const WrittenRows vedStart = rowsWritten(db);
    lagKlasser(db, kilde.klasser, skole.skoleId, resultat);
    Innskriving inn(db, skole.skoleId, kilde.klasser);
    for (const Elevrad& rad : rader)
        inn.planlegg(rad, resultat);
    inn.skriv(db, rader);
    const WrittenRows skrevet = rowsWritten(db, vedStart);
    t.commit();
    updateStatistics(db, skrevet);
    return resultat;
}

} // namespace Elevimport
