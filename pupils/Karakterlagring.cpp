#include "pupils/Karakterlagring.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/text/LineBreaks.h"

#include <QStringList>

#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kTabell = QStringLiteral("ElevKarakter");
const QString kId = QStringLiteral("Id");
const QString kKarakter = QStringLiteral("Karakter");

// The remark columns in the order of KarakterMerknader.
const QStringList kMerknadKolonner{
    QStringLiteral("StpTermin"), QStringLiteral("Merknad"), QStringLiteral("MerknadKode"),
    QStringLiteral("LererMerknadKode"), QStringLiteral("LererMerknad")};

// What keeps a row: a grade, or one of the remarks that mark it. The codes alone do not, except
// in the grade-remark dialog, which keeps a row for any of the five.
const QStringList kBeholderRad{kKarakter, QStringLiteral("Merknad"), QStringLiteral("LererMerknad"),
                               QStringLiteral("StpTermin")};
const QStringList kBeholderRadMedKoder = QStringList{kKarakter} + kMerknadKolonner;

QString tekst(const QSqlQuery& q, int i) {
    return q.value(i).toString().trimmed();
}

// A remark as stored, blanks and line breaks included: what a cell shows and is compared with.
QString somLagret(const QSqlQuery& q, int i) {
    return q.value(i).toString();
}

bool tomt(const QString& s) {
    return s.trimmed().isEmpty();
}

QStringList nokkelKolonner() {
    return {QStringLiteral("ElevArId"), QStringLiteral("Termin"), QStringLiteral("KarakterId"),
            QStringLiteral("SkoleId")};
}

QVariantList nokkelVerdier(const KarakterNokkel& n) {
    return {n.elevArId, n.termin, n.feltId, n.skoleId};
}

// Deletes row `id` when none of `beholder` holds anything. Nothing can be lost with it: another
// workstation's value in one of them keeps the row.
bool slettTomRad(Database& db, qint64 id, const QStringList& beholder) {
    QString sql = QStringLiteral("DELETE FROM ElevKarakter WHERE Id = ?"); // unchecked: empty row
    for (const QString& k : beholder)
        sql += QStringLiteral(" AND COALESCE(TRIM(%1), '') = ''").arg(k);
    return db.exec(sql, {id}).numRowsAffected() > 0;
}

} // namespace

std::optional<LagretKarakter> LesLagretKarakter(Database& db, const KarakterNokkel& n) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Id, Karakter, Merknad, LererMerknad, StpTermin FROM ElevKarakter "
                       "WHERE SkoleId = ? AND ElevArId = ? AND Termin = ? AND KarakterId = ? "
                       "ORDER BY Id"),
        {n.skoleId, n.elevArId, n.termin, n.feltId});
    if (!q.next())
        return std::nullopt;
    LagretKarakter k;
    k.id = qint64(q.value(0).toDouble());
    k.karakter = tekst(q, 1);
    k.lest = q.value(1);
    k.harMerknad = !tekst(q, 2).isEmpty() || !tekst(q, 3).isEmpty() || !tekst(q, 4).isEmpty();
    return k;
}

QString LagreKarakter(Database& db, const KarakterNokkel& n, const QString& vist,
                      const std::optional<QString>& godtatt, const std::function<void()>& mellom) {
    std::optional<LagretKarakter> lagret = LesLagretKarakter(db, n);
    if (mellom)
        mellom();
    if (!godtatt)
        return lagret ? lagret->karakter : QString();
    if (!lagret && vist.trimmed().isEmpty()) {
        if (insertIfAbsent(db, kTabell, nokkelKolonner() << kKarakter,
                           nokkelVerdier(n) << *godtatt))
            return *godtatt;
        lagret = LesLagretKarakter(db, n); // made meanwhile: the grade goes in only if it has none
    }
    if (!lagret || lagret->karakter != vist.trimmed())
        throw rowChangedError();
    if (lagret->karakter != *godtatt)
        updateOrRefuse(db, kTabell, kId, lagret->id, {{kKarakter, lagret->lest, *godtatt}});
    return *godtatt;
}

bool SlettLagretKarakter(Database& db, const KarakterNokkel& n, const QString& vist) {
    const std::optional<LagretKarakter> lagret = LesLagretKarakter(db, n);
    if ((lagret ? lagret->karakter : QString()) != vist.trimmed())
        throw rowChangedError();
    if (!lagret)
        return false;
    Transaction t(db);
    if (!lagret->karakter.isEmpty())
        updateOrRefuse(db, kTabell, kId, lagret->id, {{kKarakter, lagret->lest, QString()}});
    const bool slettet = slettTomRad(db, lagret->id, kBeholderRad);
    t.commit();
    return !slettet;
}

// ---- Remarks on a grade ----------------------------------------------------------------------

namespace {

QStringList verdier(const KarakterMerknader& m) {
    return {m.stpTermin, m.merknad, m.merknadKode, m.lererMerknadKode, m.lererMerknad};
}

} // namespace

bool KarakterMerknader::merket() const {
    return !tomt(merknad) || !tomt(lererMerknad) || !tomt(stpTermin);
}

bool KarakterMerknader::tom() const {
    return !merket() && tomt(merknadKode) && tomt(lererMerknadKode);
}

LesteMerknader LesKarakterMerknader(Database& db, const KarakterNokkel& n) {
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Id, ") + kMerknadKolonner.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM ElevKarakter WHERE SkoleId = ? AND ElevArId "
                                   "= ? AND Termin = ? AND KarakterId = ? ORDER BY Id"),
                {n.skoleId, n.elevArId, n.termin, n.feltId});
    LesteMerknader r;
    if (!q.next())
        return r;
    r.id = qint64(q.value(0).toDouble());
    for (int i = 0; i < kMerknadKolonner.size(); ++i)
        r.lest << q.value(1 + i);
    r.merknader = {somLagret(q, 1), somLagret(q, 2), somLagret(q, 3), somLagret(q, 4),
                   somLagret(q, 5)};
    return r;
}

namespace {

// Writes `ny` over the remarks read as `lest`: the columns that differ, each checked against the
// value read; the row is made when none was read. A row left without any of `beholder` goes.
void skrivMerknader(Database& db, const KarakterNokkel& n, const LesteMerknader& lest,
                    const KarakterMerknader& ny, const QStringList& beholder) {
    const QStringList vist = verdier(lest.merknader);
    const QStringList verdi = verdier(ny);
    QList<int> endret;
    // A column the user left as shown is not written, whatever blanks it was stored with.
    for (int i = 0; i < kMerknadKolonner.size(); ++i)
        if (LineBreaks::normalised(vist[i]).trimmed() != LineBreaks::normalised(verdi[i]).trimmed())
            endret << i;
    if (endret.isEmpty())
        return;
    LesteMerknader rad = lest;
    if (!rad.id) {
        QStringList kolonner = nokkelKolonner() << kKarakter;
        QVariantList nye = nokkelVerdier(n) << QStringLiteral("");
        for (const int i : endret) {
            kolonner << kMerknadKolonner[i];
            nye << verdi[i];
        }
        if (insertIfAbsent(db, kTabell, kolonner, nye))
            return;
        // Made meanwhile (say, a grade typed on another workstation): the remarks go into it
        // while the columns they change still hold nothing.
        rad = LesKarakterMerknader(db, n);
        for (const int i : endret)
            if (!rad.id || !LineBreaks::same(verdier(rad.merknader)[i], vist[i]))
                throw rowChangedError();
    }
    QVector<ColumnChange> endringer;
    for (const int i : endret)
        endringer << ColumnChange{kMerknadKolonner[i], rad.lest.value(i), verdi[i]};
    updateOrRefuse(db, kTabell, kId, rad.id, endringer);
    slettTomRad(db, rad.id, beholder);
}

} // namespace

bool LagreMerknadKolonne(Database& db, const KarakterNokkel& n, const QString& kolonne,
                         const QString& vist, const QString& verdi) {
    const int i = int(kMerknadKolonner.indexOf(kolonne));
    Transaction t(db);
    const LesteMerknader lest = LesKarakterMerknader(db, n);
    if (i < 0)
        return lest.merknader.merket();
    QStringList v = verdier(lest.merknader);
    if (!LineBreaks::same(v[i], vist))
        throw rowChangedError();
    v[i] = verdi;
    const KarakterMerknader ny{v[0], v[1], v[2], v[3], v[4]};
    skrivMerknader(db, n, lest, ny, kBeholderRad);
    t.commit();
    return ny.merket();
}

bool LagreKarakterMerknader(Database& db, const KarakterNokkel& n, const LesteMerknader& lest,
                            const KarakterMerknader& ny) {
    Transaction t(db);
    skrivMerknader(db, n, lest, ny, kBeholderRadMedKoder);
    t.commit();
    return ny.merket();
}

QString MerketFelt(const QString& liste, int feltId, bool merket) {
    const QString felt = QStringLiteral(";%1;").arg(feltId);
    QString ut = liste.isEmpty() ? QStringLiteral(";") : liste;
    if (merket) {
        if (!ut.contains(felt))
            ut += QString::number(feltId) + u';';
        return ut;
    }
    while (ut.contains(felt))
        ut.replace(felt, QStringLiteral(";"));
    return ut;
}
