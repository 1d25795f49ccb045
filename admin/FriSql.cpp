/*
 * Runs the administrator's typed SQL and turns the course of it into a FriSqlUtfall. KjorFriSql
 * splits the text, logs each statement before it runs and passes the list to kjor, which keeps it
 * in one transaction. A single statement goes through aapne, which opens it in the caller's
 * dataset and sets up editing; several are executed in order without a result. A DbError from any
 * of this is caught in KjorFriSql, which closes the dataset and logs the failure.
 */
#include "admin/FriSql.h"

#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

namespace {

void logg(const QString& hendelse) {
    SkrivRevisjonslogg(QStringLiteral("Fri SQL (%1): %2").arg(BrukerTilgang.BrukerNavn, hendelse));
}

// The table of a plain "SELECT <columns> FROM <table> [WHERE ...] [ORDER BY ...]": its rows
// can be edited in the result. Anything more (joins, grouping, sub-queries, several tables)
// gives an empty name and a read-only result.
QString enkelTabell(const QString& setning) {
    // For "SELECT Id, Navn FROM Lerer WHERE Id > 3" the groups are "Id, Navn", "Lerer" and "WHERE
    // Id > 3". A parenthesis in the column list, as in COUNT(*), prevents the match.
    static const QRegularExpression enkel(
        QStringLiteral(
            R"re(^\s*select\s+([^()]+?)\s+from\s+"?(\w+)"?\s*((where|order\s+by)\b.*)?$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Catches what the first pattern lets through in the columns or the tail, such as "ORDER BY
    // Navn LIMIT 5".
    static const QRegularExpression mer(
        QStringLiteral(
            R"(\b(select|from|join|union|intersect|except|group|having|distinct|limit)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = enkel.match(setning);
    if (!m.hasMatch() || mer.match(m.captured(1)).hasMatch() || mer.match(m.captured(3)).hasMatch())
        return {};
    return m.captured(2);
}

void aapne(Database& db, Dataset& resultat, const QString& setning) {
    const QString tabell = enkelTabell(setning);
    resultat.setBaseTable(!tabell.isEmpty() && db.hasTable(tabell) ? tabell : QString());
    // The dataset is reused, and an earlier result without Id may have left it read-only.
    resultat.setReadOnly(false);
    resultat.setSql(setning);
    resultat.open();
    // No fields means a statement without rows; closing the set is what makes kjor answer Utfort.
    if (resultat.fields().isEmpty())
        resultat.close();
    else if (!resultat.hasField(QStringLiteral("Id")))
        resultat.setReadOnly(true);
    // Changes made in the result are logged as they are stored, by row, without their values.
    const QString hvor = resultat.baseTable();
    resultat.setAfterPost([hvor](Dataset& ds) {
        logg(QStringLiteral("rad lagret i %1 (Id %2)").arg(hvor, ds.text(QStringLiteral("Id"))));
    });
    // Logged before the delete, while the row's Id can still be read.
    resultat.setBeforeDelete([hvor](Dataset& ds) {
        logg(QStringLiteral("rad slettes i %1 (Id %2)").arg(hvor, ds.text(QStringLiteral("Id"))));
    });
}

FriSqlUtfall kjor(Database& db, Dataset& resultat, const QStringList& setninger) {
    // An exception leaves this function before commit(), so nothing from the text is kept.
    Transaction t(db);
    if (setninger.size() == 1) {
        aapne(db, resultat, setninger.first());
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
