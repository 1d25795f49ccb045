#include "pupils/Karakterlagring.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"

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
