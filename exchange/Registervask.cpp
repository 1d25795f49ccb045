/*
 * Compares the school's pupils and guardians with the staged register rows and writes back what is
 * chosen from the differences. The list functions return rows that hold both the values to show
 * and the values as read. Veksle and Velg mark such rows in memory only, and the Skriv and Pafor
 * functions then take the rows back and write them in one transaction. Each write goes through
 * Skriver, which compares the stored values with those read, so a row has to keep its read values
 * untouched between the list and the write. Queries, binds and result loops are tied together by
 * position.
 */
#include "exchange/Registervask.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace Registervask {

namespace {

// The pupils taking part: the school's, with a pupil year in the school year. Binds school,
// school, year.
const char* const kDeltar = "E.SkoleId = ? AND EXISTS (SELECT 1 FROM ElevAr A WHERE A.ElevId = "
                            "E.Id AND A.SkoleId = ? AND A.SkoleAr = ?)";
// Plain equality on both fields: a pupil with no birth date or no personal number joins nothing,
// and two staged rows with the same pair give the pupil two rows.
const char* const kRegister =
    "JOIN ImportFreg F ON F.Fødselsdato = E.Født AND F.Personnummer = E.PersonNr";

// The width of each field in the wash rows.
constexpr int kBredde[AntallFelt] = {30, 35, 100, 4};
// Follows the order of Felt and names columns that Elev and Foresatt both have, since the same
// loop writes either table.
constexpr const char* kKolonne[AntallFelt] = {"Etternavn", "Fornavn", "Adresse", "PostNr"};

// The binds of kDeltar in the order of its question marks; a query with question marks of its own
// before {deltar} must put their values in front.
QVariantList deltar(const Utvalg& u) {
    return {u.skoleId, u.skoleId, u.skoleAr};
}

// Fills in the shared fragments but leaves %1 alone, so the two-guardian queries can still set the
// guardian number with arg() afterwards.
QString sql(const char* mal) {
    return QString::fromUtf8(mal)
        .replace(QStringLiteral("{deltar}"), QString::fromUtf8(kDeltar))
        .replace(QStringLiteral("{register}"), QString::fromUtf8(kRegister));
}

QString navn(const QVariant& etternavn, const QVariant& fornavn) {
    return etternavn.toString().trimmed() + QStringLiteral(", ") + fornavn.toString().trimmed();
}

// Columns 0 Id, 1–4 stored, 5–8 register; keeps the rows that differ after trimming.
QVector<Vaskrad> vaskrader(QSqlQuery q) {
    QVector<Vaskrad> ut;
    while (q.next()) {
        Vaskrad r;
        r.Id = q.value(0).toInt();
        bool ulik = false;
        for (int f = 0; f < AntallFelt; ++f) {
            // Both sides are cut to the field's width before they are compared. A register first
            // name of 40 characters whose first 35 equal the stored name is therefore no
            // difference, and the cut text is also what a write stores.
            r.e[f] = q.value(1 + f).toString().left(kBredde[f]);
            r.f[f] = q.value(5 + f).toString().left(kBredde[f]);
            // Kept uncut and with its null, because the write compares it with the database.
            r.lest[f] = q.value(1 + f);
            ulik = ulik || r.e[f].trimmed() != r.f[f].trimmed();
        }
        if (ulik)
            ut << r;
    }
    // Ignores case when ordering, and being stable it leaves rows of equal last names in the order
    // the query gave them.
    std::stable_sort(ut.begin(), ut.end(), [](const Vaskrad& a, const Vaskrad& b) {
        return a.e[Etternavn].compare(b.e[Etternavn], Qt::CaseInsensitive) < 0;
    });
    return ut;
}

// Writes checked changes to rows of one table of the school for one run of a list. It remembers
// what it wrote: a later list row of the same pupil or guardian expects this run's value, not
// the one the list read.
class Skriver {
public:
    Skriver(Database& db, const char* tabell, const Utvalg& u)
        : m_db(db), m_tabell(QString::fromUtf8(tabell)), m_skoleId(u.skoleId) {}

    // A row another user changed since the list was read (or moved to another school) is left
    // alone and named.
    void skriv(int id, QVector<ColumnChange> endringer, const QString& navn) {
        // Example: the list read A for two rows of one guardian, and the first row wrote B. The
        // second row's expected value becomes B here; with A it would be taken for another user's
        // change and be refused.
        for (ColumnChange& c : endringer) {
            const auto egen = m_skrevet.constFind(qMakePair(id, c.column));
            if (egen != m_skrevet.cend())
                c.read = *egen;
        }
        // Read and written value are the same, so this changes nothing but makes the check fail
        // when the row has moved to another school.
        endringer << ColumnChange{QStringLiteral("SkoleId"), m_skoleId, m_skoleId};
        // All changes of the row stand or fall together: one field that no longer holds its
        // expected value keeps the others from being written too.
        if (!updateIfUnchanged(m_db, m_tabell, QStringLiteral("Id"), id, endringer)) {
            if (!m_endret.contains(id))
                m_resultat.endretAvAndre << navn;
            // A person refused several times in a run is named once; the set goes by id, so two
            // people of the same name are both named.
            m_endret.insert(id);
            return;
        }
        for (const ColumnChange& c : endringer)
            m_skrevet.insert(qMakePair(id, c.column), c.written);
        // Counts writes, not people: a guardian written from two list rows adds two.
        ++m_resultat.antall;
    }

    const Skrevet& resultat() const { return m_resultat; }

private:
    Database& m_db;
    QString m_tabell;
    int m_skoleId;
    QHash<QPair<int, QString>, QVariant> m_skrevet;
    QSet<int> m_endret;
    Skrevet m_resultat;
};

// A refused row does not stop the run; the remaining rows are still tried and committed. Rows
// without a Status are passed over before their markers are looked at.
Skrevet skriv(Database& db, const char* tabell, const Utvalg& u, const QVector<Vaskrad>& rader) {
    Skriver skriver(db, tabell, u);
    Transaction t(db);
    for (const Vaskrad& r : rader) {
        if (r.Status.isEmpty())
            continue;
        QVector<ColumnChange> endringer;
        for (int f = 0; f < AntallFelt; ++f)
            if (r.bruk[f] == u'f')
                endringer << ColumnChange{QString::fromUtf8(kKolonne[f]), r.lest[f], r.f[f]};
        if (!endringer.isEmpty())
            skriver.skriv(r.Id, endringer, navn(r.e[Etternavn], r.e[Fornavn]));
    }
    t.commit();
    return skriver.resultat();
}

// Birth date and personal number go in one call, so a guardian never gets one without the other.
void settFodselsnr(Skriver& skriver, int id, const QVariant& lestFodt, const QVariant& lestPersonNr,
                   const QDate& fodt, const QString& personNr, const QString& navn) {
    skriver.skriv(id,
                  {{QStringLiteral("Født"), lestFodt, fodt},
                   {QStringLiteral("PersonNr"), lestPersonNr, personNr}},
                  navn);
}

} // namespace

// NOT EXISTS also holds when the pupil's own birth date or personal number is null, so pupils
// lacking either are listed along with those the register does not know.
QVector<ElevFeil> EleverFeil(Database& db, const Utvalg& u) {
    QSqlQuery q = db.exec(
        sql("SELECT E.Etternavn, E.Fornavn, E.Født, E.PersonNr FROM Elev E WHERE {deltar} AND "
            "NOT EXISTS (SELECT 1 FROM ImportFreg F WHERE F.Fødselsdato = E.Født AND "
            "F.Personnummer = E.PersonNr) ORDER BY E.Etternavn, E.Fornavn, E.Id"),
        deltar(u));
    QVector<ElevFeil> ut;
    while (q.next())
        ut << ElevFeil{q.value(0).toString(), q.value(1).toString(), q.value(2).toDate(),
                       q.value(3).toString()};
    return ut;
}

// The select list must keep the stored fields in Felt order, followed by the register's in the
// same order, as vaskrader reads them by position.
QVector<Vaskrad> ElevVask(Database& db, const Utvalg& u) {
    return vaskrader(db.exec(
        sql("SELECT E.Id, E.Etternavn, E.Fornavn, E.Adresse, E.PostNr, F.Etternavn, F.Fornavn, "
            "F.Adresse, F.Postnummer FROM Elev E {register} WHERE {deltar} ORDER BY E.Id"),
        deltar(u)));
}

// Guardian 1 is only held against the register's guardian 1, and 2 against 2; where the register
// has them the other way round, the birth data disagree and no row comes.
QVector<Vaskrad> ForesattVask(Database& db, const Utvalg& u) {
    // One part per guardian of the pupil, each paired with the register's guardian of the same
    // birth data; a guardian comes once per part.
    const char* const del =
        "SELECT DISTINCT G.Id, G.Etternavn, G.Fornavn, G.Adresse, G.PostNr, F.Foresatt%1Etternavn, "
        "F.Foresatt%1Fornavn, F.Foresatt%1Adresse, F.Foresatt%1Postnr FROM Elev E {register} "
        "JOIN Foresatt G ON G.Id = E.Foresatt%1Id AND G.SkoleId = ? AND G.Født = "
        "F.Foresatt%1Født AND G.PersonNr = F.Foresatt%1Personnr WHERE {deltar}";
    const QString tekst = sql(del).arg(1) + QStringLiteral(" UNION ALL ") + sql(del).arg(2) +
                          QStringLiteral(" ORDER BY 2, 1");
    // The guardian's school is bound first because its question mark stands in the join, before
    // those of {deltar}. Each part takes four values, the whole query eight.
    const QVariantList del1 = QVariantList{u.skoleId} + deltar(u);
    return vaskrader(db.exec(tekst, del1 + del1));
}

void Veksle(Vaskrad& rad, int felt) {
    // Equal values are never marked, so a marker of 'f' stands for a real change.
    if (felt < 0 || felt >= AntallFelt || rad.e[felt].trimmed() == rad.f[felt].trimmed())
        return;
    rad.bruk[felt] = rad.bruk[felt] == u'f' ? u'e' : u'f';
    // Looks at all the markers, since clearing one field must keep the Status while another is
    // still marked.
    const bool endret = std::find(rad.bruk.begin(), rad.bruk.end(), u'f') != rad.bruk.end();
    rad.Status = endret ? QStringLiteral("endret") : QString();
}

QString Sluttmelding(const QString& ferdig, const Skrevet& s) {
    if (s.endretAvAndre.isEmpty())
        return ferdig;
    // The count is filled in before the names are joined on, so a percent sign in a name is not
    // taken for a placeholder.
    return ferdig +
           QStringLiteral("\n\nIkke oppdatert, fordi en annen bruker har endret dem etter at "
                          "listen ble lest inn (%1):\n")
               .arg(s.endretAvAndre.size()) +
           s.endretAvAndre.join(u'\n');
}

int AntallEndret(const QVector<Vaskrad>& rader) {
    return int(std::count_if(rader.begin(), rader.end(),
                             [](const Vaskrad& r) { return !r.Status.isEmpty(); }));
}

Skrevet SkrivElever(Database& db, const Utvalg& u, const QVector<Vaskrad>& rader) {
    return skriv(db, "Elev", u, rader);
}

Skrevet SkrivForesatte(Database& db, const Utvalg& u, const QVector<Vaskrad>& rader) {
    return skriv(db, "Foresatt", u, rader);
}

// Either of the pupil's guardians may match the register's guardian n, so the order of the two
// does not matter here, unlike in ForesattVask.
QVector<Fnrrad> ForesatteFodselsnr1(Database& db, const Utvalg& u) {
    // The register's guardian n of the pupil names the school's guardian exactly and has full
    // birth data; the guardian lacks one of them.
    const char* const del =
        "SELECT G.Id, G.Etternavn, G.Fornavn, F.Foresatt%1Født, F.Foresatt%1Personnr, "
        "F.Foresatt%1Etternavn, F.Foresatt%1Fornavn, G.Født, G.PersonNr FROM Elev E "
        "{register} JOIN Foresatt G ON (G.Id = E.Foresatt1Id OR G.Id = E.Foresatt2Id) WHERE "
        "G.SkoleId = ? AND (G.Født IS NULL OR COALESCE(G.PersonNr, '') = '') AND E.Født IS NOT "
        "NULL AND COALESCE(E.PersonNr, '') <> '' AND COALESCE(F.Foresatt%1Fornavn, '') <> '' AND "
        "COALESCE(F.Foresatt%1Etternavn, '') <> '' AND F.Foresatt%1Født IS NOT NULL AND "
        "COALESCE(F.Foresatt%1Personnr, '') <> '' AND F.Foresatt%1Etternavn = G.Etternavn AND "
        "F.Foresatt%1Fornavn = G.Fornavn AND {deltar}";
    // UNION drops equal rows, so siblings with the same register data give their guardian one row.
    // Differing data give several, ordered by birth date and then number, and the last of them
    // wins in PaforFodselsnr1.
    const QString tekst = sql(del).arg(1) + QStringLiteral(" UNION ") + sql(del).arg(2) +
                          QStringLiteral(" ORDER BY 1, 4, 5");
    const QVariantList del1 = QVariantList{u.skoleId} + deltar(u);
    QSqlQuery q = db.exec(tekst, del1 + del1);
    QVector<Fnrrad> ut;
    while (q.next()) {
        const Fnrrad r{q.value(0).toInt(),  q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toDate(), q.value(4).toString(), q.value(7),
                       q.value(8)};
        // The database compares texts without regard to case; the names must agree exactly.
        if (r.Etternavn == q.value(5).toString() && r.Fornavn == q.value(6).toString())
            ut << r;
    }
    return ut;
}

Skrevet PaforFodselsnr1(Database& db, const Utvalg& u, const QVector<Fnrrad>& rader) {
    Skriver skriver(db, "Foresatt", u);
    Transaction t(db);
    for (const Fnrrad& r : rader)
        settFodselsnr(skriver, r.Id, r.lestFodt, r.lestPersonNr, r.ForesattFodt, r.ForesattPersonnr,
                      navn(r.Etternavn, r.Fornavn));
    t.commit();
    return skriver.resultat();
}

// Lists a guardian when the birth date or number is missing, or when the number equals neither of
// the register's two. COALESCE matters there: compared with a null the condition would be unknown
// and the row would drop out. A pupil year without a class gives no row.
QVector<Koblingsrad> ForesattKobling(Database& db, const Utvalg& u) {
    const char* const del =
        "SELECT G.Id, F.Id, E.Etternavn, E.Fornavn, K.KlasseNavn, G.Etternavn, G.Fornavn, "
        "F.Foresatt1Etternavn, F.Foresatt1Fornavn, F.Foresatt2Etternavn, F.Foresatt2Fornavn, "
        "F.Foresatt1Født, F.Foresatt1Personnr, F.Foresatt2Født, F.Foresatt2Personnr, G.Født, "
        "G.PersonNr FROM Elev E "
        "{register} JOIN ElevAr A ON A.ElevId = E.Id AND A.SkoleId = ? AND A.SkoleAr = ? JOIN "
        "Klasse K ON K.Id = A.KlasseId JOIN Foresatt G ON G.Id = E.Foresatt%1Id WHERE E.SkoleId = "
        "? AND (G.Født IS NULL OR COALESCE(G.PersonNr, '') = '' OR (G.PersonNr <> "
        "COALESCE(F.Foresatt1Personnr, '') AND G.PersonNr <> COALESCE(F.Foresatt2Personnr, '')))";
    // UNION ALL keeps one row per pupil, so a guardian of two siblings is listed twice, each time
    // with that pupil's register guardians.
    const QString tekst = sql(del).arg(1) + QStringLiteral(" UNION ALL ") + sql(del).arg(2) +
                          QStringLiteral(" ORDER BY 3, 4, 5, 1");
    const QVariantList del1{u.skoleId, u.skoleAr, u.skoleId};
    QSqlQuery q = db.exec(tekst, del1 + del1);
    QVector<Koblingsrad> ut;
    while (q.next()) {
        Koblingsrad r;
        r.fId = q.value(0).toInt();
        r.iId = q.value(1).toInt();
        r.wElevNavn = navn(q.value(2), q.value(3));
        r.KlasseNavn = q.value(4).toString();
        r.wForesattNavn = navn(q.value(5), q.value(6));
        r.iForesatt1Navn = navn(q.value(7), q.value(8));
        r.iForesatt2Navn = navn(q.value(9), q.value(10));
        r.iForesatt1Fodt = q.value(11).toDate();
        r.iForesatt1PersonNr = q.value(12).toString();
        r.iForesatt2Fodt = q.value(13).toDate();
        r.iForesatt2PersonNr = q.value(14).toString();
        r.lestFodt = q.value(15);
        r.lestPersonNr = q.value(16);
        ut << r;
    }
    return ut;
}

// Going from "1" to "2" returns 0, since the row was marked already; choosing "2" again clears it
// and returns -1.
int Velg(Koblingsrad& rad, const QString& valg) {
    const bool hadde = !rad.BrukForesatt1.isEmpty();
    rad.BrukForesatt1 = rad.BrukForesatt1 == valg ? QString() : valg;
    rad.Status = rad.BrukForesatt1.isEmpty() ? QString() : QStringLiteral("endres");
    return int(!rad.BrukForesatt1.isEmpty()) - int(hadde);
}

Skrevet PaforFodselsnr2(Database& db, const Utvalg& u, const QVector<Koblingsrad>& rader) {
    Skriver skriver(db, "Foresatt", u);
    Transaction t(db);
    // When two rows of one guardian both have a choice, the later one overwrites the earlier
    // through Skriver's memory of the run.
    for (const Koblingsrad& r : rader) {
        if (r.BrukForesatt1.isEmpty())
            continue;
        const bool forste = r.BrukForesatt1 == QStringLiteral("1");
        const QDate fodt = forste ? r.iForesatt1Fodt : r.iForesatt2Fodt;
        const QString personNr = forste ? r.iForesatt1PersonNr : r.iForesatt2PersonNr;
        // A register guardian without birth data would only erase what is stored.
        if (!fodt.isValid() || personNr.trimmed().isEmpty())
            continue;
        settFodselsnr(skriver, r.fId, r.lestFodt, r.lestPersonNr, fodt, personNr, r.wForesattNavn);
    }
    t.commit();
    return skriver.resultat();
}

} // namespace Registervask
