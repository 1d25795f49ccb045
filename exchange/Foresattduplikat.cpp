/*
 * Merges guardian rows that agree on chosen fields, in steps that pass plain structs along and
 * keep no state between calls. FinnGrupper turns the criteria into a GROUP BY query, and the
 * values of a group it returns become the WHERE clause of FinnMedlemmer, which therefore needs the
 * same criteria. VelgVerdi moves the flags set there, and Samle reads them to build the merged
 * values. SlaSammen calls Samle itself and is the one step that writes to the database.
 */
#include "exchange/Foresattduplikat.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Foresattduplikat {

namespace {

// The column of each criterion, in criterion order.
constexpr const char* kKriterieKolonne[AntallKriterier] = {
    "Etternavn", "Fornavn",  "Dag",  "Mobil",  "Kveld",
    "Adresse",   "PersonNr", "Født", "PostNr", "Epost"};

// Indexed by Verdifelt, so the two must change together: index 7 is both vDag and "Dag".
constexpr const char* kVerdiKolonne[AntallVerdifelt] = {
    "Etternavn", "Fornavn", "Født",  "PersonNr", "InternId", "PostNr",
    "Adresse",   "Dag",     "Kveld", "Mobil",    "Epost"};

QString kolonne(int kriterium) {
    return QString::fromUtf8(kKriterieKolonne[kriterium]);
}

bool erDato(int kriterium) {
    return kriterium == Fodt;
}

// The order of the result fixes the column order in both queries and the order of Gruppe::verdier.
// With Mobil and Fornavn on, it is Etternavn, Fornavn, Mobil.
QVector<int> valgte(const Kriterier& kriterier) {
    QVector<int> ut{Etternavn}; // the last name always counts
    for (int k = Fornavn; k < AntallKriterier; ++k)
        if (kriterier[k])
            ut << k;
    return ut;
}

QDate somDato(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text may carry a time after the date: "2010-05-03T00:00:00" is cut to its first ten
    // characters before parsing.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// FinnMedlemmer wraps a missing birth date in a QDate variant, so a date is judged by its
// validity. Text of blanks alone counts as empty.
bool tom(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return !v.toDate().isValid();
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Appends `verdi` after a ";" unless `samlet` already holds it (also within a longer value). An
// empty value adds nothing: a lone ";" would only clutter the number.
void leggTilUnik(QString& samlet, const QString& verdi) {
    if (samlet.isEmpty())
        samlet = verdi;
    else if (!verdi.isEmpty() && !samlet.contains(verdi))
        samlet += u';' + verdi;
}

// Equal notes are all kept, unlike the numbers: "A" and "A" give "A;A".
void leggTilNotat(QString& samlet, const QString& notat) {
    if (samlet.isEmpty())
        samlet = notat;
    else if (!notat.isEmpty())
        samlet += u';' + notat;
}

} // namespace

Kriterier StandardKriterier() {
    Kriterier k{};
    k[Etternavn] = true;
    k[Fornavn] = true;
    return k;
}

const char* Kolonne(int felt) {
    return kVerdiKolonne[felt];
}

QVector<Gruppe> FinnGrupper(Database& db, int skoleId, const Kriterier& kriterier) {
    QStringList kolonner;
    QStringList fylt;
    for (int k : valgte(kriterier)) {
        kolonner << kolonne(k);
        // Rows lacking a chosen value are left out, or guardians would be grouped for sharing an
        // empty field.
        fylt << (erDato(k) ? kolonne(k) + QStringLiteral(" IS NOT NULL")
                           : QStringLiteral("COALESCE(%1, '') <> ''").arg(kolonne(k)));
    }
    const QString liste = kolonner.join(QStringLiteral(", "));
    // Sorting on Etternavn works because valgte puts it among the grouped columns whatever the
    // criteria.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MIN(Id), COUNT(*), %1 FROM Foresatt WHERE SkoleId = ? AND %2 "
                       "GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY Etternavn, MIN(Id)")
            .arg(liste, fylt.join(QStringLiteral(" AND "))),
        {skoleId});
    QVector<Gruppe> ut;
    const QVector<int> valgt = valgte(kriterier);
    while (q.next()) {
        Gruppe g;
        g.Fid = q.value(0).toInt();
        g.antall = q.value(1).toInt();
        for (int i = 0; i < valgt.size(); ++i) {
            const QVariant v = q.value(2 + i);
            g.verdier << (erDato(valgt[i]) ? QVariant(somDato(v)) : QVariant(v.toString()));
            if (valgt[i] == Etternavn)
                g.Etternavn = v.toString();
            else if (valgt[i] == Fornavn)
                g.Fornavn = v.toString();
        }
        ut << g;
    }
    return ut;
}

QString Tekst(const Medlem& m, int felt) {
    if (felt == vFodt)
        return m.verdi[felt].toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return m.verdi[felt].toString();
}

QVector<Medlem> FinnMedlemmer(Database& db, int skoleId, const Kriterier& kriterier,
                              const Gruppe& gruppe) {
    QStringList lik;
    QVariantList verdier{skoleId};
    const QVector<int> valgt = valgte(kriterier);
    // Values and columns are paired by position, which holds only for the criteria the group was
    // found with.
    for (int i = 0; i < valgt.size() && i < gruppe.verdier.size(); ++i) {
        lik << kolonne(valgt[i]) + QStringLiteral(" = ?");
        verdier << gruppe.verdier[i];
    }
    QStringList felt;
    for (const char* k : kVerdiKolonne)
        felt << QString::fromUtf8(k);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Id, %1, AbbNr, KundeNr, Notat, DagKode, KveldKode, "
                               "MobilKode FROM Foresatt "
                               "WHERE SkoleId = ? AND %2 ORDER BY Id DESC")
                    .arg(felt.join(QStringLiteral(", ")), lik.join(QStringLiteral(" AND "))),
                verdier);
    QVector<Medlem> ut;
    while (q.next()) {
        Medlem m;
        m.Id = q.value(0).toInt();
        for (int f = 0; f < AntallVerdifelt; ++f) {
            const QVariant v = q.value(1 + f);
            m.verdi[f] = f == vFodt ? QVariant(somDato(v)) : QVariant(v.toString());
        }
        // Column 0 is Id and 1 to 11 are the value fields, so the rest run from 12 (AbbNr) to 17
        // (MobilKode).
        m.AbbNr = q.value(1 + AntallVerdifelt).toString();
        m.KundeNr = q.value(2 + AntallVerdifelt).toString();
        m.Notat = q.value(3 + AntallVerdifelt).toString();
        m.DagKode = q.value(4 + AntallVerdifelt).toString();
        m.KveldKode = q.value(5 + AntallVerdifelt).toString();
        m.MobilKode = q.value(6 + AntallVerdifelt).toString();
        ut << m;
    }
    if (ut.isEmpty())
        return ut;
    // Rows are newest first, so the search stops at the newest one with a value. Mobiles "",
    // "12345678", "99999999" put the vMobil flag on row 1. If all are empty, rad reaches the size
    // and row 0 gets the flag, so each field still has exactly one.
    for (int f = 0; f < AntallVerdifelt; ++f) {
        int rad = 0;
        while (rad < ut.size() && tom(ut[rad].verdi[f]))
            ++rad;
        ut[rad < ut.size() ? rad : 0].std[f] = true;
    }
    return ut;
}

void VelgVerdi(QVector<Medlem>& medlemmer, int rad, int felt) {
    if (rad < 0 || rad >= medlemmer.size() || felt < 0 || felt >= AntallVerdifelt)
        return;
    // Clearing the field in every member first keeps one flag per field; with two, Samle would
    // take the last flagged row.
    for (Medlem& m : medlemmer)
        m.std[felt] = false;
    medlemmer[rad].std[felt] = true;
}

Sammenslatt Samle(const QVector<Medlem>& medlemmer) {
    Sammenslatt ut;
    for (const Medlem& m : medlemmer) {
        for (int f = 0; f < AntallVerdifelt; ++f)
            if (m.std[f])
                ut.verdi[f] = m.verdi[f];
        if (m.std[vDag])
            ut.DagKode = m.DagKode;
        if (m.std[vKveld])
            ut.KveldKode = m.KveldKode;
        if (m.std[vMobil])
            ut.MobilKode = m.MobilKode;
        // These are gathered from every member whatever the flags: AbbNr "12", "", "12", "40"
        // become "12;40".
        leggTilUnik(ut.AbbNr, m.AbbNr);
        leggTilUnik(ut.KundeNr, m.KundeNr);
        leggTilNotat(ut.Notat, m.Notat);
    }
    return ut;
}

int SlaSammen(Database& db, int skoleId, const QVector<Medlem>& medlemmer) {
    const Sammenslatt s = Samle(medlemmer);
    QStringList kolonner{QStringLiteral("SkoleId")};
    QVariantList verdier{skoleId};
    for (int f = 0; f < AntallVerdifelt; ++f) {
        kolonner << QString::fromUtf8(kVerdiKolonne[f]);
        // A missing birth date is bound as a typed null. Text goes the other way: a null string
        // becomes an empty one.
        if (f == vFodt)
            verdier << (s.verdi[f].toDate().isValid() ? s.verdi[f]
                                                      : QVariant(QMetaType::fromType<QDate>()));
        else
            verdier << QVariant(s.verdi[f].toString().isNull() ? QStringLiteral("")
                                                               : s.verdi[f].toString());
    }
    kolonner << QStringLiteral("AbbNr") << QStringLiteral("KundeNr") << QStringLiteral("Notat")
             << QStringLiteral("DagKode") << QStringLiteral("KveldKode")
             << QStringLiteral("MobilKode");
    verdier << s.AbbNr << s.KundeNr << s.Notat << s.DagKode << s.KveldKode << s.MobilKode;
    QStringList plass;
    // One placeholder per column, 1 + 11 + 6 = 18, so kolonner and verdier must grow together and
    // in the same order.
    for (int i = 0; i < kolonner.size(); ++i)
        plass << QStringLiteral("?");

    Transaction t(db);
    const int ny = int(db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (%1) VALUES (%2) RETURNING Id")
            .arg(kolonner.join(QStringLiteral(", ")), plass.join(QStringLiteral(", "))),
        verdier));
    // References are moved to the new Id before a member is deleted. If members 7 and 9 are both
    // in group 3, the membership of 7 moves; for 9 the group is then taken, so its row stays
    // behind for the DELETE. IS NOT NULL is needed because NOT IN against a list holding NULL is
    // never true, and no membership would move.
    for (const Medlem& m : medlemmer) {
        // unchecked: merges the duplicates the user chose, in one transaction
        db.exec(QStringLiteral("UPDATE Elev SET Foresatt1Id = ? WHERE Foresatt1Id = ?"),
                {ny, m.Id});
        // unchecked: merges the duplicates the user chose, in one transaction
        db.exec(QStringLiteral("UPDATE Elev SET Foresatt2Id = ? WHERE Foresatt2Id = ?"),
                {ny, m.Id});
        // Group memberships go with the person; a group that already has the new guardian
        // keeps one membership.
        // unchecked: merges the duplicates the user chose, in one transaction
        db.exec(QStringLiteral("UPDATE ForesattGruppe SET ForesattId = ? WHERE ForesattId = ? AND "
                               "GruppeId NOT IN (SELECT GruppeId FROM ForesattGruppe WHERE "
                               "ForesattId = ? AND GruppeId IS NOT NULL)"),
                {ny, m.Id, ny});
        // unchecked: merges the duplicates the user chose, in one transaction
        db.exec(QStringLiteral("DELETE FROM ForesattGruppe WHERE ForesattId = ?"), {m.Id});
        // unchecked: merges the duplicates the user chose, in one transaction
        db.exec(QStringLiteral("DELETE FROM Foresatt WHERE Id = ? AND SkoleId = ?"),
                {m.Id, skoleId});
    }
    t.commit();
    return ny;
}

} // namespace Foresattduplikat
