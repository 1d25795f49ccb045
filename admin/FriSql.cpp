#include "admin/FriSql.h"

#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

namespace {

void logg(const QString& hendelse) {
    SkrivRevisjonslogg(QStringLiteral("Fri SQL (%1): %2").arg(BrukerTilgang.BrukerNavn, hendelse));
}

FriSqlUtfall kjor(Database& db, Dataset& resultat, const QStringList& setninger) {
    Transaction t(db);
    if (setninger.size() == 1) {
        resultat.setSql(setninger.first());
        resultat.open();
        if (resultat.fields().isEmpty())
            resultat.close();
    } else {
        for (const QString& setning : setninger)
            db.exec(setning);
    }
    t.commit();
    return resultat.isOpen() ? FriSqlUtfall::Resultat : FriSqlUtfall::Utfort;
}

} // namespace

FriSqlUtfall KjorFriSql(Database& db, Dataset& resultat, const QString& tekst, QString* detalj) {
    if (resultat.isOpen())
        resultat.close();
    const QStringList setninger = splitSqlScript(tekst);
    if (setninger.isEmpty())
        return FriSqlUtfall::IngenTekst;
    resultat.setDatabase(&db);
    for (const QString& setning : setninger)
        logg(QStringLiteral("kjører: %1").arg(setning));
    try {
        const FriSqlUtfall utfall = kjor(db, resultat, setninger);
        logg(utfall == FriSqlUtfall::Resultat
                 ? QStringLiteral("ga %1 rader").arg(resultat.totalRowCount())
                 : QStringLiteral("utført"));
        return utfall;
    } catch (const DbError& e) {
        if (resultat.isOpen())
            resultat.close();
        const QString hva = e.detail().isEmpty() ? e.message() : e.detail();
        logg(QStringLiteral("feilet, ingenting lagret: %1").arg(hva));
        if (detalj)
            *detalj = hva;
        return FriSqlUtfall::Feil;
    }
}
