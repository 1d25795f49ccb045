#include "admin/oppsett/Oppsettdata.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

QList<Rapportgruppe> LesRapportgrupper(Database& db, int skoleId) {
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Id, Navn FROM RapportGruppe WHERE SkoleId = ?"), {skoleId});
    QList<Rapportgruppe> grupper;
    while (q.next())
        grupper.append({q.value(0), q.value(1).toString()});
    return grupper;
}

std::optional<Protokollas> LesProtokollas(Database& db, int skoleId, const QString& skoleAr) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, GodkjentTerm1, GodkjentTerm2 FROM SkoleAr "
                                         "WHERE SkoleId = ? AND SkoleAr = ?"),
                          {skoleId, skoleAr});
    if (!q.next())
        return std::nullopt;
    return Protokollas{q.value(0), q.value(1), q.value(2)};
}

bool LagreProtokollas(Database& db, const Protokollas& lest, bool term1, bool term2) {
    QVector<ColumnChange> endret;
    const auto endring = [&endret](const char* kolonne, const QVariant& forrige, bool laast) {
        if (laast != forrige.toBool())
            endret << ColumnChange{QString::fromUtf8(kolonne), forrige, laast};
    };
    endring("GodkjentTerm1", lest.term1, term1);
    endring("GodkjentTerm2", lest.term2, term2);
    return updateIfUnchanged(db, QStringLiteral("SkoleAr"), QStringLiteral("Id"), lest.id, endret);
}
