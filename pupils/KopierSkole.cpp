#include "pupils/KopierSkole.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// What is copied of each row; the rest (school, links, status) is set by the copy itself.
// Start and end dates, the school history, the internal id, the photo and the population
// register's numbers of a pupil belong to the school the pupil came from.
const QString kElevFelt = QStringLiteral(
    "Etternavn, Fornavn, Født, PersonNr, Adresse, PostNr, Telefon, Epost, Merknad, Kjonn, "
    "KommuneNr, Mobil, FriTekst1, FriTekst2, FriTekst3, FriJaNei1, FriJaNei2, FriJaNei3, "
    "IkkeOffentlig, ForesatteSkilt, Parorende, ParorendeOffentlig");
const QString kForesattFelt = QStringLiteral(
    "Etternavn, Fornavn, Adresse, PostNr, Epost, Dag, Kveld, Mobil, Født, PersonNr, InternId");
// User name, password, rights, report group and photo stay behind.
const QString kLererFelt = QStringLiteral(
    "Etternavn, Fornavn, Født, PersonNr, InternID, Adresse, PostNr, Telefon, Mobil, Epost, "
    "OffEpost, Merknad, FriTekst1, FriTekst2, FriTekst3, FriJaNei1, FriJaNei2, FriJaNei3, Kode, "
    "Initialer, TelefonKode, MobilKode, Pedagogisk");

// Copies row `kildeId` of `tabell` as a new row: the columns `felt` as they are, then the
// columns `ekstraFelt` with `ekstraVerdier` (placeholders for `verdier`, or constants).
qint64 kopierRad(Database& db, const QString& tabell, const QString& felt,
                 const QString& ekstraFelt, const QString& ekstraVerdier, QVariantList verdier,
                 qint64 kildeId) {
    verdier << kildeId;
    return db.insertReturningId(
        QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, %4 FROM %1 WHERE Id = ? RETURNING Id")
            .arg(tabell, felt, ekstraFelt, ekstraVerdier),
        verdier);
}

QString navn(const QSqlQuery& q) {
    return q.value(QStringLiteral("Fornavn")).toString().trimmed() + u' ' +
           q.value(QStringLiteral("Etternavn")).toString().trimmed();
}

// A person is recognised only by a birth date together with a personal number.
bool kanKjennesIgjen(const QSqlQuery& q) {
    return q.value(QStringLiteral("Født")).toDate().isValid() &&
           !q.value(QStringLiteral("PersonNr")).toString().trimmed().isEmpty();
}

// The first row's first column as an id, or 0.
qint64 forsteId(QSqlQuery q) {
    return q.next() ? q.value(0).toLongLong() : 0;
}

qint64 klasse(Database& db, const ElevKopiMal& mal, const KopiLogg& logg) {
    if (mal.klasseId > 0)
        return mal.klasseId;
    // A class of that name made by an earlier copy is used again, so copying twice makes no
    // second class of the same name.
    const qint64 finnes = forsteId(
        db.exec(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleId = ? AND SkoleAr = ? AND "
                               "KlasseNavn = ? ORDER BY Id"),
                {mal.tilSkole, mal.skoleAr, mal.nyKlasse}));
    if (finnes > 0)
        return finnes;
    const qint64 id = db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleId, KlasseTrinn, KlasseNavn, SkoleAr, Læreplan) "
                       "VALUES (?, 0, ?, ?, 'LK06') RETURNING Id"),
        {mal.tilSkole, mal.nyKlasse, mal.skoleAr});
    logg(QStringLiteral("Opprettet ny klasse: ") + mal.nyKlasse);
    return id;
}

// The pupil at the other school with the same birth date and personal number as pupil
// `elevId`, seen through its pupil years there (the latest school year wins), or 0.
qint64 finnElev(Database& db, qint64 elevId, int skole) {
    return forsteId(db.exec(
        QStringLiteral("SELECT ea.ElevId FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId "
                       "JOIN Elev k ON k.Født = e.Født AND k.PersonNr = e.PersonNr "
                       "WHERE k.Id = ? AND ea.SkoleId = ? ORDER BY ea.SkoleAr DESC, ea.Id DESC "
                       "LIMIT 1"),
        {elevId, skole}));
}

// Guardian `kildeId` of the school copied from, at the other school: one there with the same
// mobile number (blanks left out), else a copy. 0 when the id names no guardian of that school.
qint64 foresatt(Database& db, qint64 kildeId, const ElevKopiMal& mal, const KopiLogg& logg) {
    if (kildeId < 1)
        return 0;
    QSqlQuery kilde =
        db.exec(QStringLiteral("SELECT Fornavn, Etternavn, Mobil FROM Foresatt WHERE Id = ? AND "
                               "SkoleId = ?"),
                {kildeId, mal.fraSkole});
    if (!kilde.next())
        return 0;
    const QString mobil = kilde.value(QStringLiteral("Mobil")).toString().remove(u' ');
    if (!mobil.isEmpty()) {
        QSqlQuery der = db.exec(
            QStringLiteral("SELECT Id, Fornavn, Etternavn FROM Foresatt WHERE SkoleId = ? AND "
                           "REPLACE(Mobil, ' ', '') = ? ORDER BY Id LIMIT 1"),
            {mal.tilSkole, mobil});
        if (der.next()) {
            logg(QStringLiteral("- foresatt ") + navn(der) + QStringLiteral(" fantes fra før"));
            return der.value(0).toLongLong();
        }
    }
    const qint64 id =
        kopierRad(db, QStringLiteral("Foresatt"), kForesattFelt, QStringLiteral("SkoleId"),
                  QStringLiteral("?"), {mal.tilSkole}, kildeId);
    logg(QStringLiteral("- foresatt ") + navn(kilde) + QStringLiteral(" kopiert"));
    return id;
}

// Guardian `nr` (1 or 2) of the source pupil onto the target pupil. A target pupil that has
// that guardian already keeps it, and nothing is copied for it: the copy would belong to no one.
void knyttForesatt(Database& db, int nr, qint64 kildeForesatt, qint64 elevId,
                   const ElevKopiMal& mal, const KopiLogg& logg) {
    const QString felt = QStringLiteral("Foresatt%1Id").arg(nr);
    const qint64 har =
        db.scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM Elev WHERE Id = ?").arg(felt),
                  {elevId})
            .toLongLong();
    if (har >= 1)
        return;
    const qint64 id = foresatt(db, kildeForesatt, mal, logg);
    // unchecked: copies into the target school inside the transaction that just read it
    if (id > 0)
        db.exec(QStringLiteral("UPDATE Elev SET %1 = ? WHERE Id = ?").arg(felt), {id, elevId});
}

void meldInn(Database& db, qint64 elevId, qint64 klasseId, const ElevKopiMal& mal,
             const KopiLogg& logg) {
    const int har = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE ElevId = ? AND "
                                             "SkoleId = ? AND SkoleAr = ?"),
                              {elevId, mal.tilSkole, mal.skoleAr})
                        .toInt();
    if (har > 0) {
        logg(QStringLiteral("- elev fantes fra før i skoleåret ") + mal.skoleAr);
        return;
    }
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, Nr, Sluttet, "
                           "Term1FravTimer, Term2FravTimer, Term1FravDager, Term2FravDager) "
                           "VALUES (?, ?, ?, ?, 0, FALSE, 0, 0, 0, 0)"),
            {elevId, mal.skoleAr, klasseId, mal.tilSkole});
    logg(QStringLiteral("- elev lagt inn i skoleåret ") + mal.skoleAr);
}

void kopierElev(Database& db, QSqlQuery& kilde, qint64 klasseId, const ElevKopiMal& mal,
                const KopiLogg& logg) {
    const qint64 kildeId = kilde.value(QStringLiteral("Id")).toLongLong();
    qint64 elevId = kanKjennesIgjen(kilde) ? finnElev(db, kildeId, mal.tilSkole) : 0;
    if (elevId > 0) {
        logg(navn(kilde) + QStringLiteral(" fantes fra før"));
    } else {
        elevId = kopierRad(db, QStringLiteral("Elev"), kElevFelt,
                           QStringLiteral("SkoleId, AvgiverskoleOrgnr, AvgiverskoleNavn, "
                                          "Foresatt1Id, Foresatt2Id, TilVIGO"),
                           QStringLiteral("?, ?, ?, 0, 0, TRUE"),
                           {mal.tilSkole, mal.fraOrgNr, mal.fraNavn}, kildeId);
        logg(navn(kilde) + QStringLiteral(" kopiert"));
    }
    knyttForesatt(db, 1, kilde.value(QStringLiteral("Foresatt1Id")).toLongLong(), elevId, mal,
                  logg);
    knyttForesatt(db, 2, kilde.value(QStringLiteral("Foresatt2Id")).toLongLong(), elevId, mal,
                  logg);
    meldInn(db, elevId, klasseId, mal, logg);
}

struct FunnetLerer {
    qint64 id = 0;
    bool sluttet = false;
};

// The staff member at school `skole` with the same birth date and personal number as staff
// member `lererId` (the newest row when there are several), or id 0.
FunnetLerer finnLerer(Database& db, qint64 lererId, int skole) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.Id, l.Sluttet FROM Lerer l JOIN Lerer k ON "
                                         "k.Født = l.Født AND k.PersonNr = l.PersonNr WHERE "
                                         "k.Id = ? AND l.SkoleId = ? ORDER BY l.Id DESC LIMIT 1"),
                          {lererId, skole});
    if (!q.next())
        return {};
    return {q.value(0).toLongLong(), q.value(1).toBool()};
}

void kopierLerer(Database& db, const QSqlQuery& kilde, qint64 lererId, int tilSkole,
                 const KopiLogg& logg) {
    const FunnetLerer der =
        kanKjennesIgjen(kilde) ? finnLerer(db, lererId, tilSkole) : FunnetLerer{};
    if (der.id > 0 && der.sluttet) {
        // unchecked: copies into the target school inside the transaction that just read it
        db.exec(QStringLiteral("UPDATE Lerer SET Sluttet = FALSE WHERE Id = ?"), {der.id});
        logg(navn(kilde) + QStringLiteral(" finnes fra før på skolen, men med status "
                                          "\"Sluttet\". Aktiverte nå denne igjen."));
    } else if (der.id > 0) {
        logg(navn(kilde) + QStringLiteral(" finnes fra før på skolen"));
    } else {
        kopierRad(db, QStringLiteral("Lerer"), kLererFelt,
                  QStringLiteral("SkoleId, Sluttet, RapportGruppeId"),
                  QStringLiteral("?, FALSE, 0"), {tilSkole}, lererId);
        logg(navn(kilde) + QStringLiteral(" kopiert"));
    }
}

} // namespace

QList<qint64> KopiIder(const QString& liste) {
    QList<qint64> ider;
    for (const QString& del : liste.split(u',', Qt::SkipEmptyParts)) {
        bool tall = false;
        const qint64 id = del.trimmed().toLongLong(&tall);
        if (tall && id > 0)
            ider << id;
    }
    return ider;
}

QString NyKlasseNavn(const QString& prefiks, const QString& skolenavn) {
    const QString start = prefiks.trimmed().isEmpty() ? skolenavn.left(10) : prefiks.trimmed();
    return start + QStringLiteral("_NY");
}

void KopierElever(Database& db, const QList<qint64>& elevArIder, const ElevKopiMal& mal,
                  const KopiLogg& logg) {
    const qint64 klasseId = klasse(db, mal, logg);
    for (qint64 elevArId : elevArIder) {
        QSqlQuery kilde = db.exec(
            QStringLiteral("SELECT e.Id, e.Fornavn, e.Etternavn, e.PersonNr, e.Foresatt1Id, "
                           "e.Foresatt2Id, e.Født "
                           "FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId WHERE ea.Id = ?"),
            {elevArId});
        if (kilde.next())
            kopierElev(db, kilde, klasseId, mal, logg);
    }
}

void KopierPersonale(Database& db, const QList<qint64>& lererIder, int tilSkole,
                     const KopiLogg& logg) {
    for (qint64 lererId : lererIder) {
        QSqlQuery kilde = db.exec(
            QStringLiteral("SELECT Fornavn, Etternavn, PersonNr, Født FROM Lerer WHERE Id = ?"),
            {lererId});
        if (kilde.next())
            kopierLerer(db, kilde, lererId, tilSkole, logg);
    }
}
