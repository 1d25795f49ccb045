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
#include <limits>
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

Foresattrad planForesatt(const Forhandsrad& rad, const Valg& valg, const Foresattfelt& f,
                         const QDate& idag, const std::function<void(const QString&)>& melding) {
    Foresattrad ut;
    const QString navn = rad[f.navn];
    // A row without the guardian's name has no guardian: taking it would make a nameless
    // guardian that every such pupil then shares.
    if (!Tatt(valg, f.navn) || navn.trimmed().isEmpty())
        return ut;
    ut.med = true;
    const int tatt[] = {f.dag,   f.dagKode, f.kveld,     f.kveldKode, f.adresse, f.postNr,
                        f.epost, f.mobil,   f.mobilKode, f.notat,     f.personNr};
    qsizetype kolonner = 3; // the names, the date
    qsizetype tegn = navn.size();
    for (int felt : tatt) {
        kolonner += Tatt(valg, felt);
        tegn += Tatt(valg, felt) ? rad.vis(felt).size() : 0;
    }
    ut.felt.reserve(kolonner, tegn);
    const QString fornavn = HentFornavn(navn);
    const QString etternavn = HentEtternavn(navn);
    ut.felt.appendTekst(QStringLiteral("Fornavn"), fornavn);
    ut.felt.appendTekst(QStringLiteral("Etternavn"), etternavn);
    const auto ta = [&](int felt, const QString& kolonne) {
        if (Tatt(valg, felt))
            ut.felt.appendTekst(kolonne, rad.vis(felt));
    };
    ta(f.dag, QStringLiteral("Dag"));
    ta(f.dagKode, QStringLiteral("DagKode"));
    ta(f.kveld, QStringLiteral("Kveld"));
    ta(f.kveldKode, QStringLiteral("KveldKode"));
    ta(f.adresse, QStringLiteral("Adresse"));
    ta(f.postNr, QStringLiteral("PostNr"));
    ta(f.epost, QStringLiteral("Epost"));
    ta(f.mobil, QStringLiteral("Mobil"));
    ta(f.mobilKode, QStringLiteral("MobilKode"));
    if (Tatt(valg, f.notat))
        ut.felt.append(QStringLiteral("Notat"), linjeskift(rad[f.notat]));
    if (Tatt(valg, f.fodt)) {
        // An invalid date leaves the guardian's stored date as it was.
        const QDate fodt =
            lesFodt(rad[f.fodt], " på foresatt ", fornavn + u' ' + etternavn, idag, melding);
        if (fodt.isValid())
            ut.felt.append(QStringLiteral("Født"), fodt);
    }
    ta(f.personNr, QStringLiteral("PersonNr"));
    return ut;
}

void Kolonner::reserve(qsizetype kolonner, qsizetype tegn) {
    m_navn.reserve(kolonner);
    m_verdier.reserve(kolonner);
    m_tekst.reserve(tegn);
}

Kolonner::Verdi Kolonner::lagre(const QVariant& verdi) {
    switch (verdi.typeId()) {
    case QMetaType::QString: {
        const QString tekst = verdi.toString();
        if (tekst.isNull())
            return {Verdi::Tekst, -1, 0};
        const qint64 start = m_tekst.size();
        m_tekst += tekst;
        return {Verdi::Tekst, qint32(tekst.size()), start};
    }
    case QMetaType::Bool:
        return {Verdi::Sann, 0, verdi.toBool()};
    case QMetaType::Int:
        return {Verdi::Heltall, 0, verdi.toInt()};
    case QMetaType::QDate:
        if (verdi.toDate().isValid())
            return {Verdi::Dato, 0, verdi.toDate().toJulianDay()};
        break;
    default:
        break;
    }
    m_andre << verdi;
    return {Verdi::Annen, 0, m_andre.size() - 1};
}

void Kolonner::append(const QString& navn, const QVariant& verdi) {
    m_navn << navn;
    m_verdier << lagre(verdi);
}

void Kolonner::appendTekst(const QString& navn, QStringView tekst) {
    m_navn << navn;
    if (tekst.isNull()) {
        m_verdier << Verdi{Verdi::Tekst, -1, 0};
        return;
    }
    m_verdier << Verdi{Verdi::Tekst, qint32(tekst.size()), m_tekst.size()};
    m_tekst += tekst;
}

QVariant Kolonner::verdi(qsizetype i) const {
    const Verdi& v = m_verdier[i];
    switch (v.slag) {
    case Verdi::Tekst:
        return v.lengde < 0 ? QString() : QString(m_tekst.constData() + v.tall, v.lengde);
    case Verdi::Sann:
        return bool(v.tall);
    case Verdi::Heltall:
        return int(v.tall);
    case Verdi::Dato:
        return QDate::fromJulianDay(v.tall);
    case Verdi::Annen:
        break;
    }
    return m_andre[v.tall];
}

QVariant Kolonner::verdi(const QString& navn) const {
    const qsizetype i = m_navn.indexOf(navn);
    return i < 0 ? QVariant() : verdi(i);
}

QVariantList Kolonner::verdier() const {
    QVariantList ut;
    ut.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        ut << verdi(i);
    return ut;
}

void Kolonner::overskriv(const Kolonner& andre) {
    for (qsizetype i = 0; i < andre.size(); ++i) {
        const qsizetype her = m_navn.indexOf(andre.m_navn[i]);
        // A text or other value is kept anew here; a bool, number or date is the value itself.
        const Verdi& v = andre.m_verdier[i];
        const bool egen = v.slag == Verdi::Annen || (v.slag == Verdi::Tekst && v.lengde >= 0);
        const Verdi ny = egen ? lagre(andre.verdi(i)) : v;
        if (her < 0)
            m_navn << andre.m_navn[i];
        settInn(her < 0 ? m_verdier.size() : her, ny);
    }
}

Kolonner Foresattrad::kontakt() const {
    Kolonner ut;
    for (const QString& kolonne : {QStringLiteral("Mobil"), QStringLiteral("Dag"),
                                   QStringLiteral("Kveld"), QStringLiteral("Epost")}) {
        const QVariant verdi = felt.verdi(kolonne);
        if (!verdi.toString().isEmpty())
            ut.append(kolonne, verdi);
    }
    return ut;
}

Elevrad planElev(const Forhandsrad& rad, const Valg& valg, const QSet<QString>& skoleAr,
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
        visningsnavn = etternavn;
        etternavn = Etternavn(visningsnavn);
        fornavn = Fornavn(visningsnavn);
    }
    qsizetype kolonner = 6; // names, date, personal number, gender, VIGO
    qsizetype tegn = etternavn.size() + fornavn.size() + rad.vis(8).size() + 1;
    for (const Kolonne& k : kElevKolonner) {
        kolonner += Tatt(valg, k.felt);
        tegn += Tatt(valg, k.felt) ? rad.vis(k.felt).size() : 0;
    }
    ut.felt.reserve(kolonner, tegn);
    ut.felt.appendTekst(QStringLiteral("Etternavn"), etternavn);
    ut.felt.appendTekst(QStringLiteral("Fornavn"), fornavn);
    if (Tatt(valg, 7))
        ut.fodt = lesFodt(rad[7], " på eleven ", visningsnavn, idag, melding);
    if (ut.fodt.isValid())
        ut.felt.append(QStringLiteral("Født"), ut.fodt);
    QString kjonn = Tatt(valg, 27) ? rad[27] : QString();
    if (Tatt(valg, 8)) {
        ut.personNr = rad[8];
        ut.felt.appendTekst(QStringLiteral("PersonNr"), ut.personNr);
        if (kjonn.isEmpty() && !ut.personNr.isEmpty())
            kjonn = kjonnFraPersonNr(ut.personNr);
    }
    for (const Kolonne& k : kElevKolonner) {
        if (!Tatt(valg, k.felt))
            continue;
        const QStringView tekst = rad.vis(k.felt);
        if (k.felt >= 31 && k.felt <= 33)
            ut.felt.append(k.navn, tekst == u"True");
        else if (k.felt == 36)
            ut.felt.append(k.navn, linjeskift(tekst.toString()));
        else
            ut.felt.appendTekst(k.navn, tekst);
    }
    if (!kjonn.isEmpty())
        ut.felt.appendTekst(QStringLiteral("Kjonn"), kjonn);
    ut.felt.append(QStringLiteral("TilVIGO"), true);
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

void oppdater(Database& db, const char* tabell, int id, const Kolonner& felt) {
    // unchecked: the import's own transaction, which just read the rows it updates
    db.exec(oppdateringSql(tabell, felt.navn()), verdier(felt.verdier() + QVariantList{id}));
}

int finnEllerLagForesatt(Database& db, const Foresattrad& f, int skoleId, Resultat& resultat) {
    QString sql = QStringLiteral("SELECT Id FROM Foresatt WHERE SkoleId = ? AND "
                                 "COALESCE(Fornavn, '') = ? AND COALESCE(Etternavn, '') = ?");
    QVariantList liste{skoleId, f.fornavn(), f.etternavn()};
    if (const Kolonner kontakt = f.kontakt(); !kontakt.isEmpty()) {
        QStringList eller;
        for (const auto& [kolonne, verdi] : kontakt) {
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

// Rows written alike keep one list of column names between them: each row's lists are compared
// with the few kinds the file has shown.
class Navnedeling {
public:
    void del(Kolonner& felt) {
        for (const QStringList& navn : std::as_const(m_kjente))
            if (felt.delNavn(navn))
                return;
        if (m_kjente.size() < kFlest)
            m_kjente << felt.navn();
    }

private:
    static constexpr int kFlest = 16;
    QVector<QStringList> m_kjente;
};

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
    Navnedeling navn;
    for (const Forhandsrad& rad : std::as_const(kilde.rader)) {
        if (UtenNavn(rad))
            continue;
        Elevrad elev = planElev(rad, valg, skoleAr, skole.aktivtSkoleAr, idag, melding);
        if (navnlos(elev)) {
            ++hoppetOver.utenNavn;
            continue;
        }
        navn.del(elev.felt);
        for (Foresattrad& f : elev.foresatt)
            navn.del(f.felt);
        rader.append(std::move(elev));
    }
    if (const QString tekst = HoppetOverTekst(hoppetOver, skole.malform); !tekst.isEmpty())
        melding(tekst);
    return rader;
}

// ---- The import's look-ups, held in memory -----------------------------------------------
// Each table of the school is read once; the maps then answer every row's question as the
// database would (text equal when the lower-case forms are, as the text columns compare) and
// learn each row's writes. Rows not yet made have ids below zero: the n-th new row of a table
// is -n until the rows are made.

QString somNokkelUtenforAscii(const QString& tekst) {
    QString ut;
    ut.reserve(tekst.size());
    for (const char32_t tegn : tekst.toUcs4())
        ut += QChar::fromUcs4(QChar::toLower(tegn));
    return ut;
}

QString somNokkel(const QString& tekst) {
    QString ut(tekst.size(), Qt::Uninitialized);
    QChar* til = ut.data();
    for (const QChar tegn : tekst) {
        if (tegn.unicode() >= 0x80)
            return somNokkelUtenforAscii(tekst);
        *til++ = tegn >= u'A' && tegn <= u'Z' ? QChar(tegn.unicode() + 0x20) : tegn;
    }
    return ut;
}

// A birth date as it is bound to a statement and as the column's value reads: its day number; a
// stored text that is no date as a statement binds one finds no file row's date.
qint64 datoNokkel(const QVariant& dato) {
    constexpr qint64 kIngenDato = std::numeric_limits<qint64>::min();
    if (dato.typeId() == QMetaType::QDate)
        return dato.toDate().isValid() ? dato.toDate().toJulianDay() : kIngenDato;
    const QString tekst = dato.toString();
    const QDate lest = QDate::fromString(tekst, Qt::ISODate);
    return lest.isValid() && lest.toString(Qt::ISODate) == tekst ? lest.toJulianDay() : kIngenDato;
}

using Datonokkel = QPair<qint64, QString>;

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
    static Datonokkel nokkel(const QDate& fodt, const QString& personNr) {
        return {datoNokkel(fodt), somNokkel(personNr)};
    }
    QHash<Datonokkel, int> m_id;
};

// The school's guardians by name, each with the contact values a row may be matched by.
class Foresattkart {
public:
    Foresattkart(Database& db, int skoleId) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Fornavn, Etternavn, Mobil, Dag, Kveld, "
                                             "Epost FROM Foresatt WHERE SkoleId = ? ORDER BY Id"),
                              {skoleId});
        while (q.next()) {
            QString kontakt[kKontakter];
            for (int i = 0; i < kKontakter; ++i)
                kontakt[i] = somNokkel(q.value(3 + i).toString());
            ny(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()).kontakt =
                pakk(kontakt);
        }
        m_lest = m_poster.size();
    }
    // The lowest id of the name with one equal contact value (any of the name when the row has
    // none); 0 when there is none.
    int finn(const Foresattrad& f) const {
        const auto navn = m_navn.constFind(navnNokkel(f.fornavn(), f.etternavn()));
        if (navn == m_navn.cend())
            return 0;
        QVector<QPair<int, QString>> onsket;
        for (const auto& [kolonne, verdi] : f.kontakt())
            onsket.append({kontaktIndeks(kolonne), somNokkel(verdi.toString())});
        for (int i = navn->first; i >= 0; i = m_poster[i].nesteMedNavn) {
            const Post& p = m_poster[i];
            if (onsket.isEmpty())
                return p.id;
            for (const auto& [indeks, verdi] : onsket)
                if (indeks >= 0 && del(p.kontakt, indeks) == verdi)
                    return p.id;
        }
        return 0;
    }
    // Guardian `id` was written with the row's columns (a new one: made now).
    void skrevet(int id, const Foresattrad& f) {
        const qsizetype funnet = plass(id);
        Post& p = funnet >= 0 ? m_poster[funnet] : ny(id, f.fornavn(), f.etternavn());
        QString kontakt[kKontakter];
        for (int i = 0; i < kKontakter; ++i)
            kontakt[i] = del(p.kontakt, i).toString();
        bool endret = false;
        for (const auto& [kolonne, verdi] : f.felt)
            if (const int i = kontaktIndeks(kolonne); i >= 0) {
                kontakt[i] = somNokkel(verdi.toString());
                endret = true;
            }
        if (endret)
            p.kontakt = pakk(kontakt);
    }

private:
    static constexpr int kKontakter = 4;
    // A guardian: its id, the next of the same name, and its contact values Mobil, Dag, Kveld
    // and Epost (NULL as empty, which no row seeks) each after its length, in one text.
    struct Post {
        int id = 0;
        int nesteMedNavn = -1;
        QString kontakt;
    };
    static QString pakk(const QString (&kontakt)[kKontakter]) {
        qsizetype lengde = 0;
        for (const QString& k : kontakt)
            lengde += k.size();
        if (lengde == 0)
            return {};
        QString ut;
        ut.reserve(lengde + 2 * kKontakter);
        for (const QString& k : kontakt) {
            ut += QChar(char16_t(quint32(k.size()) >> 16));
            ut += QChar(char16_t(k.size() & 0xffff));
            ut += k;
        }
        return ut;
    }
    static QStringView del(const QString& pakket, int indeks) {
        qsizetype start = 0;
        for (int i = 0; start < pakket.size(); ++i) {
            const qsizetype lengde =
                qsizetype(pakket[start].unicode()) << 16 | pakket[start + 1].unicode();
            if (i == indeks)
                return QStringView(pakket).mid(start + 2, lengde);
            start += 2 + lengde;
        }
        return {};
    }
    static int kontaktIndeks(const QString& kolonne) {
        static const QStringList kolonner{QStringLiteral("Mobil"), QStringLiteral("Dag"),
                                          QStringLiteral("Kveld"), QStringLiteral("Epost")};
        return int(kolonner.indexOf(kolonne));
    }
    // The name's lower-case first name after its length, then its last name.
    static QString navnNokkel(const QString& fornavn, const QString& etternavn) {
        const QString forste = somNokkel(fornavn);
        QString ut;
        ut.reserve(2 + forste.size() + etternavn.size());
        ut += QChar(char16_t(quint32(forste.size()) >> 16));
        ut += QChar(char16_t(forste.size() & 0xffff));
        return ut + forste + somNokkel(etternavn);
    }
    // Where guardian `id` is kept: the school's in id order, then the new ones (-1, -2, …) in
    // the order made; -1 when it is not.
    qsizetype plass(int id) const {
        if (id < 0) {
            const qsizetype i = m_lest - id - 1;
            return i < m_poster.size() ? i : -1;
        }
        const auto slutt = m_poster.cbegin() + m_lest;
        const auto funnet = std::lower_bound(m_poster.cbegin(), slutt, id,
                                             [](const Post& p, int id) { return p.id < id; });
        return funnet != slutt && funnet->id == id ? funnet - m_poster.cbegin() : -1;
    }
    Post& ny(int id, const QString& fornavn, const QString& etternavn) {
        const int i = int(m_poster.size());
        m_poster.append(Post{id, -1, {}});
        QPair<int, int>& navn = m_navn[navnNokkel(fornavn, etternavn)];
        if (navn.second > 0)
            m_poster[navn.second - 1].nesteMedNavn = i;
        else
            navn.first = i;
        navn.second = i + 1;
        return m_poster.last();
    }
    QVector<Post> m_poster;
    qsizetype m_lest = 0;
    // Of each name: its first guardian's place and one past its last's.
    QHash<QString, QPair<int, int>> m_navn;
};

// The classes of the list, each found among the school's classes as the database would find it
// (the first made of its year, level and name) or made, in the list's order; a class the list
// names twice, as the columns compare, is made once.
void lagKlasser(Database& db, QVector<TKlasser>& klasser, int skoleId, Resultat& resultat) {
    const auto nokkel = [](const QString& ar, double trinn, const QString& navn) {
        return somNokkel(ar) + u'\t' + QString::number(trinn) + u'\t' + somNokkel(navn);
    };
    QHash<QString, int> funnet;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, SkoleAr, KlasseTrinn, KlasseNavn FROM Klasse "
                                         "WHERE SkoleId = ? AND SkoleAr IS NOT NULL AND "
                                         "KlasseTrinn IS NOT NULL AND KlasseNavn IS NOT NULL "
                                         "ORDER BY Id DESC"),
                          {skoleId});
    while (q.next())
        funnet.insert(nokkel(q.value(1).toString(), q.value(2).toDouble(), q.value(3).toString()),
                      q.value(0).toInt());
    // A class to make is -n, the n-th of `nye`, until it is made.
    QVector<const TKlasser*> nye;
    for (TKlasser& k : klasser) {
        int& id = funnet[nokkel(k.SkoleAr, k.KlasseTrinn, k.Navn)];
        if (!id) {
            nye << &k;
            id = -int(nye.size());
        }
        k.ID = id;
    }
    resultat.nyeKlasser += int(nye.size());
    const QVector<qint64> ider = insertReturningIds(
        db, QStringLiteral("Klasse"),
        {QStringLiteral("SkoleAr"), QStringLiteral("KlasseTrinn"), QStringLiteral("KlasseNavn"),
         QStringLiteral("SkoleId")},
        nye.size(), [&](qsizetype i) {
            return verdier({nye[i]->SkoleAr, nye[i]->KlasseTrinn, nye[i]->Navn, skoleId});
        });
    for (TKlasser& k : klasser)
        if (k.ID < 0)
            k.ID = int(ider[-k.ID - 1]);
}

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

// One statement of a row's writes: the update of row `id` (below zero: a row this import makes)
// or an insert; an insert that makes a row others name has `ny`, its id in the plans. Its values
// are made from the planned row when it is written (`Innskriving::verdier`), so that no more
// than the statements' columns are held for a part of the rows.
struct Setning {
    int rad;
    qint8 tabell;
    qint8 foresatt = -1; // guardian 1 or 2 (0, 1) of the row
    bool innsetting = false;
    bool samlet = false; // made with what later rows that find it write
    QStringList kolonner;
    qint64 id = 0;
    qint64 ny = 0;

    QString tabellnavn() const { return QString::fromUtf8(kTabellnavn[tabell]); }
};

using Verdilager = std::function<QVariantList(const Setning&)>;

// The column lists of many statements are few: each is kept once and shared by the statements.
// A row's names are mostly one list shared with the rows written alike, so the list is found by
// where its names are kept before it is compared.
class Kolonnelister {
public:
    QStringList felles(const QStringList& navn, const QStringList& flere) {
        const Peker peker{navn.constData(), flere.constData()};
        if (const auto kjent = m_etterPeker.constFind(peker); kjent != m_etterPeker.cend())
            return kjent->second;
        QStringList ut = navn + flere;
        if (const auto lik = m_lister.constFind(ut); lik != m_lister.cend())
            ut = *lik;
        else
            m_lister.insert(ut);
        // The names are kept with the entry, so that no other list comes to be kept where they are.
        m_etterPeker.insert(peker, {navn, ut});
        return ut;
    }

private:
    using Peker = QPair<const void*, const void*>;
    QHash<Peker, QPair<QStringList, QStringList>> m_etterPeker;
    QSet<QStringList> m_lister;
};

// The new rows of one table, in the rows' order, each run of one set of columns as inserts that
// give back the ids.
void settInn(Database& db, const QVector<const Setning*>& setninger, const Verdilager& verdier,
             NyeIder& nye) {
    for (qsizetype fra = 0; fra < setninger.size();) {
        const Setning& forste = *setninger[fra];
        qsizetype til = fra;
        while (til < setninger.size() && setninger[til]->kolonner == forste.kolonner)
            ++til;
        const QVector<qint64> ider =
            insertReturningIds(db, forste.tabellnavn(), forste.kolonner, til - fra,
                               [&](qsizetype i) { return verdier(*setninger[fra + i]); });
        for (qsizetype i = fra; i < til; ++i)
            if (const qint64 ny = setninger[i]->ny)
                nye.ider[setninger[i]->tabell][-ny - 1] = ider[i - fra];
        fra = til;
    }
}

// One table's statements: its new rows made, then the updates (unchecked: the import's own
// transaction, which just read the rows it updates) each row's in order, as multi-row
// statements.
void skrivTabell(Database& db, int tabell, const QVector<Setning>& setninger,
                 const Verdilager& verdier, NyeIder& nye) {
    QVector<const Setning*> innsettinger;
    for (const Setning& s : setninger)
        if (s.innsetting)
            innsettinger << &s;
    settInn(db, innsettinger, verdier, nye);
    BulkUpdate oppdateringer(db, QString::fromUtf8(kTabellnavn[tabell]));
    for (const Setning& s : setninger)
        if (!s.innsetting)
            oppdateringer.add(nye.ekte(s.tabell, s.id), s.kolonner, verdier(s));
    oppdateringer.flush();
}

// A statement alone, for the pass that finds a failing row.
void skrivAlene(Database& db, const Setning& s, const Verdilager& verdier, NyeIder& nye) {
    if (s.innsetting) {
        settInn(db, {&s}, verdier, nye);
        return;
    }
    db.exec(oppdateringSql(kTabellnavn[s.tabell], s.kolonner),
            verdier(s) + QVariantList{nye.ekte(s.tabell, s.id)});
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
    // The next row that finds the same new pupil, or the same new guardian (as 2 × row + 0 or 1
    // for its guardian 1 or 2); -1 when none does.
    int nesteElev = -1;
    int nesteForesatt[2] = {-1, -1};
};

// The rows at a time whose statements are made and written: the statements of a whole file
// would be held at once otherwise.
int g_raderPerDel = 5000;

// The pupil file written with the look-ups in memory: the rows planned in order as the import
// has always found and made them, then, a part of the rows at a time, table by table each new
// row inserted once with its values and each found row updated. A row that later rows of the
// same part find again is made with the values they give it, as their updates would have left
// it, and they do not write it again.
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
        const int i = int(m_planer.size());
        m_planer.append(Radplan{});
        Radplan& p = m_planer.last();
        const bool nokkel = rad.fodt.isValid() && !rad.personNr.isEmpty();
        p.elev = nokkel ? m_elever.finn(rad.fodt, rad.personNr) : 0;
        if (p.elev) {
            ++resultat.oppdaterteElever;
        } else {
            ++resultat.nyeElever;
            p.elev = -(++m_nye[kElev]);
            p.lagerElev = true;
        }
        kjed(kElev, p.elev, i, p.lagerElev);
        for (int g = 0; g < 2; ++g) {
            const Foresattrad& f = rad.foresatt[g];
            if (!f.med)
                continue;
            ++m_foresatteSkrevet;
            p.foresatt[g] = m_foresatte.finn(f);
            if (!p.foresatt[g]) {
                ++resultat.nyeForesatte;
                p.foresatt[g] = -(++m_nye[kForesatt]);
                p.lagerForesatt[g] = true;
            }
            kjed(kForesatt, p.foresatt[g], 2 * i + g, p.lagerForesatt[g]);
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
    }

    // The rows' writes in batches, a part of the rows at a time, table by table. When a row's
    // values fail, the statements are run again one by one in the rows' order only to find that
    // row: the failure told is the first row's, with its row number, and that pass is always
    // rolled back. A failure of the database itself is told as it is.
    void skriv(Database& db, const QVector<Elevrad>& rader) {
        m_rader = &rader;
        try {
            Transaction bunker(db);
            NyeIder nye = tommeIder();
            const Verdilager verdier = [&](const Setning& s) { return this->verdier(s, nye); };
            for (int fra = 0; fra < rader.size(); fra += g_raderPerDel) {
                const int til = int(std::min<qsizetype>(fra + g_raderPerDel, rader.size()));
                for (int tabell = 0; tabell < kTabeller; ++tabell)
                    skrivTabell(db, tabell, setninger(fra, til, true, tabell), verdier, nye);
            }
            bunker.commit();
        } catch (const DbError& feil) {
            if (!feil.concernsTheRow())
                throw;
            Transaction radvis(db); // never committed
            NyeIder nye = tommeIder();
            const Verdilager verdier = [&](const Setning& s) { return this->verdier(s, nye); };
            for (int i = 0; i < rader.size(); ++i)
                for (const Setning& s : setninger(i, i + 1, false))
                    medRadnummer(i, [&] { skrivAlene(db, s, verdier, nye); });
            throw;
        }
    }

    // The guardians the rows write, made or found.
    int foresatteSkrevet() const { return m_foresatteSkrevet; }

private:
    // The statements of rows [fra, til) in the order the rows write them, those of `tabell`
    // alone when one is given. With `samlet` (rows [fra, til) being a part of the rows as
    // `skriv` writes them) a row made by the import is made with what the later rows of the part
    // that find it write, and those rows write it no more.
    QVector<Setning> setninger(int fra, int til, bool samlet, int tabell = -1) {
        QVector<Setning> ut;
        for (int i = fra; i < til; ++i) {
            const Elevrad& rad = (*m_rader)[i];
            const Radplan& p = m_planer[i];
            if (tabell < 0 || tabell == kForesatt)
                for (int g = 0; g < 2; ++g)
                    if (rad.foresatt[g].med &&
                        (!samlet || p.lagerForesatt[g] || !samlesInn(kForesatt, p.foresatt[g], i)))
                        ut << foresatt(i, g, samlet);
            if ((tabell < 0 || tabell == kElev) &&
                (!samlet || p.lagerElev || !samlesInn(kElev, p.elev, i)))
                ut << elev(i, samlet);
            if (p.nyttElevAr && (tabell < 0 || tabell == kElevAr))
                ut << Setning{i, kElevAr, -1, true, false, kElevArKolonner, 0, 0};
        }
        return ut;
    }

    // Guardian `g` of row `i`: made with the row's columns, of this school and type 1, or
    // updated with them.
    Setning foresatt(int i, int g, bool samlet) {
        const Radplan& p = m_planer[i];
        const bool ny = p.lagerForesatt[g];
        Setning ut{i,
                   kForesatt,
                   qint8(g),
                   ny,
                   ny && samlet,
                   {},
                   ny ? 0 : p.foresatt[g],
                   ny ? p.foresatt[g] : 0};
        static const QStringList kIngen, kNy{QStringLiteral("SkoleId"), QStringLiteral("Type")};
        const Kolonner& felt = (*m_rader)[i].foresatt[g].felt;
        ut.kolonner =
            m_lister.felles(ut.samlet ? foresattfelt(i, g).navn() : felt.navn(), ny ? kNy : kIngen);
        return ut;
    }

    // The pupil of row `i` with the row's columns and then its guardians' ids; a new one of this
    // school.
    Setning elev(int i, bool samlet) {
        const Radplan& p = m_planer[i];
        const Elevrad& rad = (*m_rader)[i];
        const bool ny = p.lagerElev;
        Setning ut{i, kElev, -1, ny, ny && samlet, {}, ny ? 0 : p.elev, ny ? p.elev : 0};
        static const QStringList kSkole{QStringLiteral("SkoleId")};
        static const QStringList kFlere[2][4] = {
            {{}, {kForesattId[0]}, {kForesattId[1]}, {kForesattId[0], kForesattId[1]}},
            {kSkole,
             {kForesattId[0], kSkole[0]},
             {kForesattId[1], kSkole[0]},
             {kForesattId[0], kForesattId[1], kSkole[0]}}};
        if (ut.samlet && p.nesteElev >= 0 && samlesInn(kElev, p.elev, p.nesteElev)) {
            ut.kolonner = m_lister.felles(elevfelt(i, true).navn(), kSkole);
            return ut;
        }
        ut.samlet = false;
        // Mostly the row's own columns, whose names the rows written alike share.
        const int hvilke = int(rad.foresatt[0].med) + 2 * int(rad.foresatt[1].med);
        ut.kolonner = m_lister.felles(rad.felt.navn(), kFlere[ny][hvilke]);
        return ut;
    }

    // The values of statement `s`, with the ids of the rows the import has made.
    QVariantList verdier(const Setning& s, const NyeIder& nye) const {
        const Radplan& p = m_planer[s.rad];
        const Elevrad& rad = (*m_rader)[s.rad];
        QVariantList ut;
        ut.reserve(s.kolonner.size());
        switch (s.tabell) {
        case kForesatt:
            ut << (s.samlet ? foresattfelt(s.rad, s.foresatt) : rad.foresatt[s.foresatt].felt)
                      .verdier();
            if (s.innsetting)
                ut << m_skoleId << 1;
            break;
        case kElev:
            if (s.samlet) {
                ut << elevfelt(s.rad, true).verdier();
            } else {
                ut << rad.felt.verdier();
                for (int g = 0; g < 2; ++g)
                    if (rad.foresatt[g].med)
                        ut << p.foresatt[g];
            }
            if (s.innsetting)
                ut << m_skoleId;
            break;
        default:
            ut << p.elev << rad.skoleAr << p.klasse << m_skoleId << rad.nr << rad.malform << 0 << 0
               << 0 << 0;
            break;
        }
        for (qsizetype k = 0; k < s.kolonner.size(); ++k)
            if (const int tabell = idAv(s.tabell, s.kolonner[k]); tabell >= 0)
                ut[k] = nye.ekte(tabell, ut[k].toLongLong());
        return Elevimport::detalj::verdier(std::move(ut));
    }

    // The table whose rows column `kolonne` of `tabell` names by id; -1 for none.
    static int idAv(int tabell, const QString& kolonne) {
        if (tabell == kElev && (kolonne == kForesattId[0] || kolonne == kForesattId[1]))
            return kForesatt;
        if (tabell == kElevAr && kolonne == kElevArKolonner[0])
            return kElev;
        return -1;
    }

    // Guardian `g` of row `i` with what the later rows of its part that find it write.
    Kolonner foresattfelt(int i, int g) const {
        const Radplan& p = m_planer[i];
        Kolonner felt = (*m_rader)[i].foresatt[g].felt;
        for (int j = p.nesteForesatt[g]; j >= 0 && samlesInn(kForesatt, p.foresatt[g], j / 2);
             j = neste(kForesatt, j))
            felt.overskriv((*m_rader)[j / 2].foresatt[j % 2].felt);
        return felt;
    }

    inline static const QString kForesattId[2] = {QStringLiteral("Foresatt1Id"),
                                                  QStringLiteral("Foresatt2Id")};

    // The columns row `i` writes to its pupil: the row's own, then its guardians' ids; with
    // `samlet` also what the later rows of its part that find the pupil write.
    Kolonner elevfelt(int i, bool samlet) const {
        const Elevrad& rad = (*m_rader)[i];
        Kolonner felt = rad.felt;
        for (int g = 0; g < 2; ++g)
            if (rad.foresatt[g].med)
                felt.append(kForesattId[g], m_planer[i].foresatt[g]);
        if (samlet)
            for (int j = m_planer[i].nesteElev; j >= 0 && samlesInn(kElev, m_planer[i].elev, j);
                 j = neste(kElev, j))
                felt.overskriv(elevfelt(j, false));
        return felt;
    }

    // The row (a guardian's place: 2 × row + 0 or 1) that makes or finds new row `id` of
    // `tabell` is the last so far to name it.
    void kjed(int tabell, int id, int plass, bool lager) {
        if (id >= 0)
            return;
        const int n = -id - 1;
        if (lager) {
            m_lagetAv[tabell] << (tabell == kForesatt ? plass / 2 : plass);
            m_sist[tabell] << plass;
            return;
        }
        nesteAv(tabell, m_sist[tabell][n]) = plass;
        m_sist[tabell][n] = plass;
    }

    int& nesteAv(int tabell, int plass) {
        return tabell == kForesatt ? m_planer[plass / 2].nesteForesatt[plass % 2]
                                   : m_planer[plass].nesteElev;
    }
    int neste(int tabell, int plass) const {
        return tabell == kForesatt ? m_planer[plass / 2].nesteForesatt[plass % 2]
                                   : m_planer[plass].nesteElev;
    }

    // True when row `rad` finds new row `id` of `tabell` and the row that makes it is written in
    // the same part of the rows: the row is then made with what `rad` writes.
    bool samlesInn(int tabell, qint64 id, int rad) const {
        return id < 0 && m_lagetAv[tabell][-id - 1] / g_raderPerDel == rad / g_raderPerDel;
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
    const QVector<Elevrad>* m_rader = nullptr;
    int m_nye[kTabeller] = {0, 0, 0};
    int m_foresatteSkrevet = 0;
    // Of each new guardian and pupil (by its place among its table's new rows): the row that
    // makes it, and the last row so far to name it.
    QVector<int> m_lagetAv[kElev + 1];
    QVector<int> m_sist[kElev + 1];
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

RaderPerDel::RaderPerDel(int rader) : m_for(detalj::g_raderPerDel) {
    detalj::g_raderPerDel = rader;
}

RaderPerDel::~RaderPerDel() {
    detalj::g_raderPerDel = m_for;
}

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
    WrittenRows skrevet = rowsWritten(db, vedStart);
    if (skrevet.isEmpty()) // the engine counts no writes: the tables written, as the import knows
        skrevet = {{QStringLiteral("Klasse"), resultat.nyeKlasser},
                   {QStringLiteral("Foresatt"), inn.foresatteSkrevet()},
                   {QStringLiteral("Elev"), resultat.nyeElever + resultat.oppdaterteElever},
                   {QStringLiteral("ElevAr"), resultat.nyeElevAr}};
    t.commit();
    updateStatistics(db, skrevet);
    return resultat;
}

} // namespace Elevimport
