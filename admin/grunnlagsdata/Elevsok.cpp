#include "admin/grunnlagsdata/Elevsok.h"

#include "admin/grunnlagsdata/Sokefelt.h"
#include "platform/db/Dialect.h"

#include <QStringList>

namespace Elevsok {

namespace {

QString navnAv(const char* alias) {
    return QStringLiteral("RTRIM(COALESCE(%1.Fornavn, '')) || ' ' || COALESCE(%1.Etternavn, '')")
        .arg(QString::fromUtf8(alias));
}

QString foresatteUttrykk() {
    QStringList deler;
    for (const char* f : {"f1", "f2"})
        for (const char* felt : {"Fornavn", "Etternavn"})
            deler << QStringLiteral("RTRIM(COALESCE(%1.%2, ''))")
                         .arg(QString::fromUtf8(f), QString::fromUtf8(felt));
    return deler.join(QStringLiteral(" || ' ' || "));
}

QString fodselsnummerUttrykk(const SqlDialect& dialekt) {
    return dialekt.birthDigitsExpression(QStringLiteral("e.Født")) +
           QStringLiteral(" || COALESCE(e.PersonNr, '')");
}

QString resultatSql() {
    const QString guardian = QStringLiteral("%1 AS F%2Navn, f%2.Dag AS F%2Dag, f%2.Kveld AS "
                                            "F%2Kveld, f%2.Notat AS F%2Notat, ");
    return QStringLiteral(
               "SELECT k.SkoleId, s.SkoleNavnNytt, e.Id AS ElevId, ea.Id, ea.KlasseId, ea.Sluttet, "
               "ea.Malform, k.SkoleAr, COALESCE(k.KlasseTrinn, 0) AS Årstrinn, k.KlasseNavn, "
               "%1 AS Navn, ea.Nr, e.Etternavn, e.Fornavn, e.Født, e.PersonNr, e.Adresse, "
               "e.PostNr, p.Poststed, CASE WHEN COALESCE(e.PostNr, '') = '' THEN '' "
               "WHEN p.Poststed IS NULL THEN '<Ukjent>' ELSE p.Poststed END AS ElevPoststed, "
               "e.Telefon, e.Epost, e.Merknad, ")
               .arg(navnAv("e")) +
           guardian.arg(navnAv("f1"), QStringLiteral("1")) +
           guardian.arg(navnAv("f2"), QStringLiteral("2")) +
           QStringLiteral("%1 AS Foresatte, e.BildeFil, k.BildeMappe, l.Initialer AS LInit, "
                          "e.IkkeOffentlig FROM Elev e JOIN ElevAr ea ON ea.ElevId = e.Id "
                          "JOIN Klasse k ON k.Id = ea.KlasseId JOIN Skole s ON s.Id = k.SkoleId "
                          "LEFT JOIN Poststed p ON p.Postnr = e.PostNr "
                          "LEFT JOIN Foresatt f1 ON f1.Id = e.Foresatt1Id "
                          "LEFT JOIN Foresatt f2 ON f2.Id = e.Foresatt2Id "
                          "LEFT JOIN Lerer l ON l.Id = ea.KontaktLererId")
               .arg(foresatteUttrykk());
}

const char* const kRekkefolge =
    " ORDER BY s.SkoleNavnNytt, k.SkoleAr DESC, k.KlasseTrinn, k.KlasseNavn, ea.Nr, e.Etternavn, "
    "e.Fornavn, e.Født, e.PersonNr";

// The text the search type looks in.
QString sokeuttrykk(Soketype type, const SqlDialect& dialekt) {
    switch (type) {
    case Soketype::Etternavn:
        return QStringLiteral("e.Etternavn");
    case Soketype::Fornavn:
        return QStringLiteral("e.Fornavn");
    case Soketype::Adresse:
        return QStringLiteral("e.Adresse");
    case Soketype::Postnr:
        return QStringLiteral("e.PostNr");
    case Soketype::Poststed:
        return QStringLiteral("p.Poststed");
    case Soketype::Foresatte:
        return foresatteUttrykk();
    case Soketype::Fodselsnummer:
        return fodselsnummerUttrykk(dialekt);
    default:
        return navnAv("e");
    }
}

} // namespace

QString sokSql(const Sok& sok, const SqlDialect& dialekt, QVariantList& verdier) {
    QStringList vilkar;
    verdier.clear();
    if (sok.skoleId != 0) {
        vilkar << QStringLiteral("ea.SkoleId = ?");
        verdier << sok.skoleId;
    }
    if (!sok.skoleAr.isEmpty()) {
        vilkar << QStringLiteral("ea.SkoleAr = ?");
        verdier << sok.skoleAr;
    }
    if (!sok.trinn.isEmpty()) {
        vilkar << QStringLiteral("k.KlasseTrinn = ?");
        verdier << sok.trinn.toInt();
    }
    if (sok.status == Status::Aktive)
        vilkar << QStringLiteral("COALESCE(ea.Sluttet, FALSE) = FALSE");
    else if (sok.status == Status::Sluttet)
        vilkar << QStringLiteral("ea.Sluttet = TRUE");
    if (sok.tekst != QStringLiteral("*"))
        Grunnlagsdata::leggTilSokeord(sok.tekst, {sokeuttrykk(sok.type, dialekt)},
                                      Grunnlagsdata::Ordtreff::Inneholder, vilkar, verdier);
    QString sql = resultatSql();
    if (!vilkar.isEmpty())
        sql += QStringLiteral(" WHERE ") + vilkar.join(QStringLiteral(" AND "));
    return sql + QString::fromUtf8(kRekkefolge);
}

} // namespace Elevsok
