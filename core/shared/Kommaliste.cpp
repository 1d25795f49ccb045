#include "core/shared/Kommaliste.h"

QString Kommaliste(const QStringList& deler) {
    QStringList med;
    for (const QString& del : deler)
        if (const QString t = del.trimmed(); !t.isEmpty())
            med << t;
    return med.join(QStringLiteral(", "));
}

// Every non-empty part gets ", " in front ("', ' || NULL" is NULL, so an empty part adds
// nothing), and the first two characters go again: SUBSTR counts characters on both engines.
QString KommalisteSql(const QStringList& deler) {
    QStringList ledd;
    for (const QString& del : deler)
        ledd << QStringLiteral("COALESCE(', ' || NULLIF(TRIM(%1), ''), '')").arg(del);
    return QStringLiteral("SUBSTR(%1, 3)").arg(ledd.join(QStringLiteral(" || ")));
}

QString EtternavnFornavnSql(const QString& tabell) {
    const QString foran = tabell.isEmpty() ? QString() : tabell + u'.';
    return KommalisteSql({foran + QStringLiteral("Etternavn"), foran + QStringLiteral("Fornavn")});
}
