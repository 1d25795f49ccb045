#include "pupils/Karakterlagring.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"

#include <QStringList>

#include <QSqlQuery>
#include <QVariant>

namespace {

QString tekst(const QSqlQuery& q, int i) {
    return q.value(i).toString().trimmed();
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

QString LagreKarakter(Database& db, const KarakterNokkel& n, const std::optional<QString>& godtatt,
                      const std::function<void()>& mellom) {
    const std::optional<LagretKarakter> lagret = LesLagretKarakter(db, n);
    if (mellom)
        mellom();
    if (!godtatt)
        return lagret ? lagret->karakter : QString();
    if (!lagret) {
        db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                               "Karakter, SkoleId) VALUES (?, ?, ?, ?, ?)"),
                {n.elevArId, n.termin, n.feltId, *godtatt, n.skoleId});
        return *godtatt;
    }
    if (lagret->karakter != *godtatt)
        updateOrRefuse(db, QStringLiteral("ElevKarakter"), QStringLiteral("Id"), lagret->id,
                       {{QStringLiteral("Karakter"), lagret->lest, *godtatt}});
    return *godtatt;
}

bool SlettLagretKarakter(Database& db, const KarakterNokkel& n) {
    const std::optional<LagretKarakter> lagret = LesLagretKarakter(db, n);
    if (!lagret)
        return false;
    if (lagret->harMerknad) {
        if (!lagret->karakter.isEmpty())
            updateOrRefuse(db, QStringLiteral("ElevKarakter"), QStringLiteral("Id"), lagret->id,
                           {{QStringLiteral("Karakter"), lagret->lest, QString()}});
        return true;
    }
    db.exec(QStringLiteral("DELETE FROM ElevKarakter WHERE Id = ?"), {lagret->id});
    return false;
}

// ---- Remarks on a grade ----------------------------------------------------------------------

namespace {

const QStringList kMerknadKolonner{
    QStringLiteral("StpTermin"), QStringLiteral("Merknad"), QStringLiteral("MerknadKode"),
    QStringLiteral("LererMerknadKode"), QStringLiteral("LererMerknad")};

struct MerknadRad {
    qint64 id = 0;
    QString karakter;
    QVariantList lest; // the five remark columns as read, in kMerknadKolonner order
    KarakterMerknader merknader;
};

std::optional<MerknadRad> lesMerknadRad(Database& db, const KarakterNokkel& n) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Karakter, ") +
                              kMerknadKolonner.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM ElevKarakter WHERE SkoleId = ? AND ElevArId "
                                             "= ? AND Termin = ? AND KarakterId = ? ORDER BY Id"),
                          {n.skoleId, n.elevArId, n.termin, n.feltId});
    if (!q.next())
        return std::nullopt;
    MerknadRad r;
    r.id = qint64(q.value(0).toDouble());
    r.karakter = tekst(q, 1);
    for (int i = 0; i < kMerknadKolonner.size(); ++i)
        r.lest << q.value(2 + i);
    r.merknader = {tekst(q, 2), tekst(q, 3), tekst(q, 4), tekst(q, 5), tekst(q, 6)};
    return r;
}

QStringList verdier(const KarakterMerknader& m) {
    return {m.stpTermin, m.merknad, m.merknadKode, m.lererMerknadKode, m.lererMerknad};
}

// Writes the remark columns that differ from `rad`, each only while it still holds what was
// read. A row without grade goes when `tom` says nothing is left of it.
void skrivMerknader(Database& db, const MerknadRad& rad, const KarakterMerknader& ny, bool tom) {
    if (tom && rad.karakter.isEmpty()) {
        db.exec(QStringLiteral("DELETE FROM ElevKarakter WHERE Id = ?"), {rad.id});
        return;
    }
    const QStringList gammel = verdier(rad.merknader);
    const QStringList verdi = verdier(ny);
    QVector<ColumnChange> endringer;
    for (int i = 0; i < kMerknadKolonner.size(); ++i)
        if (gammel[i] != verdi[i])
            endringer << ColumnChange{kMerknadKolonner[i], rad.lest[i], verdi[i]};
    updateOrRefuse(db, QStringLiteral("ElevKarakter"), QStringLiteral("Id"), rad.id, endringer);
}

void settInnMerknader(Database& db, const KarakterNokkel& n, const KarakterMerknader& m) {
    db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, "
                           "SkoleId, ") +
                kMerknadKolonner.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?)"),
            {n.elevArId, n.termin, n.feltId, n.skoleId, m.stpTermin, m.merknad, m.merknadKode,
             m.lererMerknadKode, m.lererMerknad});
}

} // namespace

bool KarakterMerknader::merket() const {
    return !merknad.isEmpty() || !lererMerknad.isEmpty() || !stpTermin.isEmpty();
}

bool KarakterMerknader::tom() const {
    return !merket() && merknadKode.isEmpty() && lererMerknadKode.isEmpty();
}

KarakterMerknader LesKarakterMerknader(Database& db, const KarakterNokkel& n) {
    const std::optional<MerknadRad> rad = lesMerknadRad(db, n);
    return rad ? rad->merknader : KarakterMerknader{};
}

bool LagreMerknadKolonne(Database& db, const KarakterNokkel& n, const QString& kolonne,
                         const QString& verdi) {
    Transaction t(db);
    const std::optional<MerknadRad> rad = lesMerknadRad(db, n);
    KarakterMerknader ny = rad ? rad->merknader : KarakterMerknader{};
    if (kolonne == u"Merknad")
        ny.merknad = verdi;
    else if (kolonne == u"LererMerknad")
        ny.lererMerknad = verdi;
    else if (kolonne == u"StpTermin")
        ny.stpTermin = verdi;
    else
        return rad && rad->merknader.merket();
    // Without a remark a code alone does not keep the row.
    if (rad)
        skrivMerknader(db, *rad, ny, !ny.merket());
    else if (!verdi.isEmpty())
        settInnMerknader(db, n, ny);
    t.commit();
    return ny.merket();
}

bool LagreKarakterMerknader(Database& db, const KarakterNokkel& n, const KarakterMerknader& m) {
    Transaction t(db);
    const std::optional<MerknadRad> rad = lesMerknadRad(db, n);
    if (rad)
        skrivMerknader(db, *rad, m, m.tom());
    else if (!m.tom())
        settInnMerknader(db, n, m);
    t.commit();
    return m.merket();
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
