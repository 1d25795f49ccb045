/*
 * Offers the pupils staged in ImportFreg for selection and turns the chosen ones into pupils of a
 * class. FregSql gives the list query and FregParametre its two values, which must stay in the
 * order of the placeholders. ImporterFregElever then takes staged ids, reads each row again and
 * passes it to lagElev, which finds or creates the guardians before it writes the pupil. The whole
 * import shares one transaction, so one failing row stops it all.
 */
#include "exchange/FregElever.h"

#include "core/shared/Kommaliste.h"
#include "core/shared/Personnummer.h"
#include "exchange/FregImport.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <set>

namespace {

const QString kTabell = QStringLiteral("ImportFreg");

// A staged row as the import reads it, by column name.
struct Rad {
    QSqlRecord felt;
    // A name the record lacks gives an invalid QVariant, which t turns into an empty text.
    QVariant v(const QString& navn) const { return felt.value(navn); }
    QVariant v(const char* navn) const { return v(QString::fromUtf8(navn)); }
    QString t(const QString& navn) const { return v(navn).toString().trimmed(); }
    QString t(const char* navn) const { return t(QString::fromUtf8(navn)); }
};

QString navnAv(const Rad& rad) {
    return rad.t("Etternavn") + QStringLiteral(", ") + rad.t("Fornavn");
}

// The id of guardian `nr` (1 or 2) of the staged row: the school's guardian with the same
// birth date and personal number, else a new one; 0 without a personal number.
qint64 foresattId(Database& db, const Rad& rad, int nr, int skoleId) {
    const QString p = QStringLiteral("Foresatt%1").arg(nr);
    const auto f = [&](const char* navn) { return rad.t(p + QString::fromUtf8(navn)); };
    const QString personNr = f("Personnr");
    if (personNr.isEmpty())
        return 0;
    const QDate fodt = rad.v(p + QStringLiteral("Født")).toDate();
    // The lookup below needs birth date and personal number together, so a guardian without the
    // date can't be matched and the import stops.
    if (!fodt.isValid())
        throw FregFeil(QStringLiteral("Foresatt %1 til %2 har personnummer, men ingen "
                                      "fødselsdato.\nIngen elever er importert.")
                           .arg(nr)
                           .arg(navnAv(rad)));
    // Guardians inserted earlier in the same import are found too, so siblings share one row. A
    // match is used as it stands, without updating its name or address; among several, the lowest
    // Id wins.
    const QVariant funnet =
        db.scalar(QStringLiteral("SELECT Id FROM Foresatt WHERE SkoleId = ? AND Født = ? AND "
                                 "PersonNr = ? ORDER BY Id LIMIT 1"),
                  {skoleId, fodt, personNr});
    if (!funnet.isNull())
        return funnet.toLongLong();
    return db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (SkoleId, Etternavn, Fornavn, Adresse, PostNr, Født, "
                       "PersonNr) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING Id"),
        {skoleId, f("Etternavn"), f("Fornavn"), f("Adresse"), f("Postnr"), fodt, personNr});
}

// The guardians come first because their ids go into the Elev row, with 0 for none. The ElevAr row
// then places the pupil in the class for the school year.
void lagElev(Database& db, const Rad& rad, int klasseId, int skoleId, const QString& skoleAr) {
    const qint64 f1 = foresattId(db, rad, 1, skoleId);
    const qint64 f2 = foresattId(db, rad, 2, skoleId);
    const QString personNr = rad.t("Personnummer");
    const qint64 elevId = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId, Født, PersonNr, Adresse, "
                       "PostNr, Kjonn, Foresatt1Id, Foresatt2Id, TilVIGO) VALUES (?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, TRUE) RETURNING Id"),
        {rad.t("Etternavn"), rad.t("Fornavn"), skoleId, rad.v("Fødselsdato"), personNr,
         rad.t("Adresse"), rad.t("Postnummer"), KjonnFraPersonnr(personNr), f1, f2});
    db.exec(QStringLiteral("INSERT INTO ElevAr (SkoleAr, ElevId, SkoleId, KlasseId, Sluttet) "
                           "VALUES (?, ?, ?, ?, FALSE)"),
            {skoleAr, elevId, skoleId, klasseId});
}

} // namespace

std::optional<QStringList> FregKretser(Database& db) {
    // No value means that the table or its Krets column is missing; an empty list means that the
    // table has no rows.
    if (!db.hasTable(kTabell) || !db.hasColumn(kTabell, QStringLiteral("Krets")))
        return std::nullopt;
    QStringList kretser;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Krets FROM ImportFreg GROUP BY Krets ORDER BY Krets"));
    while (q.next())
        kretser << q.value(0).toString();
    return kretser;
}

QVector<int> FregFodselsar(Database& db) {
    // The set merges dates of the same year and sorts the years: 2018-02-01, 2018-11-30 and
    // 2019-01-05 give 2018, 2019.
    std::set<int> ar;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT Fødselsdato FROM ImportFreg WHERE Fødselsdato IS NOT NULL GROUP BY Fødselsdato"));
    while (q.next())
        ar.insert(q.value(0).toDate().year());
    return QVector<int>(ar.begin(), ar.end());
}

int FregSisteFodselsar(const QString& skoleAr) {
    return skoleAr.right(4).toInt() - 6;
}

QString FregSql() {
    // A missing name must not blank the whole name, nor leave a comma behind (a pupil with one
    // guardian has no second).
    const auto navn = [](const QString& etter, const QString& for_) {
        return KommalisteSql({QStringLiteral("f.") + etter, QStringLiteral("f.") + for_});
    };
    // Pupils the school already has are left out, so imported rows drop off the list when it is
    // read again. A row without a personal number matches no pupil and stays listed, while one
    // without a birth date fails the date test and never appears.
    return QStringLiteral("SELECT f.Id AS fregid, %1 AS ElevNavn, f.*, f.Adresse AS ElevAdresse, "
                          "%2 AS Foresatt1Navn, %3 AS Foresatt2Navn FROM ImportFreg f WHERE "
                          "f.Fødselsdato < ? AND NOT EXISTS (SELECT 1 FROM Elev e WHERE e.Født = "
                          "f.Fødselsdato AND e.PersonNr = f.Personnummer AND e.SkoleId = ?) ORDER "
                          "BY f.Etternavn, f.Fornavn")
        .arg(navn(QStringLiteral("Etternavn"), QStringLiteral("Fornavn")),
             navn(QStringLiteral("Foresatt1Etternavn"), QStringLiteral("Foresatt1Fornavn")),
             navn(QStringLiteral("Foresatt2Etternavn"), QStringLiteral("Foresatt2Fornavn")));
}

QVariantList FregParametre(int skoleId, const QString& skoleAr) {
    // The query compares with "<", so the limit is 1 January of the year after the last one
    // wanted: a school year ending in 2025 gives 2019, and 2020-01-01 lets in all of 2019.
    return {QDate(FregSisteFodselsar(skoleAr) + 1, 1, 1), skoleId};
}

int ImporterFregElever(Database& db, const QVector<qint64>& fregIds, int klasseId, int skoleId,
                       const QString& skoleAr) {
    QVector<qint64> ider = fregIds;
    std::sort(ider.begin(), ider.end());
    Transaction t(db);
    int antall = 0;
    for (const qint64 id : ider) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ImportFreg WHERE Id = ?"), {id});
        // An id no longer staged is skipped and not counted, so the result can be lower than the
        // number of ids given.
        if (!q.next())
            continue;
        const Rad rad{q.record()};
        try {
            lagElev(db, rad, klasseId, skoleId, skoleAr);
        } catch (const DbError& e) {
            // Adds the pupil's name to the database error. Throwing here leaves before the commit,
            // which the message's last line relies on.
            throw FregFeil(QStringLiteral("%1 kan ikke importeres: %2\nIngen elever er importert.")
                               .arg(navnAv(rad), e.message()));
        }
        ++antall;
    }
    t.commit();
    return antall;
}
