#include "core/upgrade/OppgraderTabeller.h"

#include "platform/db/Database.h"
#include "platform/db/DescribeTables.h"
#include "schema/Catalogue.h"

#include <QSqlRecord>

namespace OppgraderTabeller {

bool Finnes(Database& db, const QString& tabell) {
    return !db.describeTable(tabell).fields.isEmpty();
}

const TableDef& Katalogtabell(const QString& tabell) {
    const TableDef* def = Schema::Catalogue::instance().table(tabell);
    if (!def)
        throw DbError(QStringLiteral("Ukjent tabell: %1").arg(tabell), DbError::Kind::NoSuchTable);
    return *def;
}

bool OpprettHvisMangler(Database& db, const QString& tabell) {
    if (Finnes(db, tabell))
        return false;
    db.createTable(Katalogtabell(tabell));
    return true;
}

QVector<TableDef> Beskriv(Database& db, const QVector<TableDef>& tabeller) {
    QStringList navn;
    for (const TableDef& t : tabeller)
        navn << t.name;
    return describeTables(db, navn);
}

QStringList OpprettManglende(Database& db) {
    QVector<TableDef> tabeller;
    for (const TableDef& t : Schema::Catalogue::instance().tables())
        if (t.kind != TableKind::Work)
            tabeller << t;
    const QVector<TableDef> naa = Beskriv(db, tabeller);
    QStringList opprettet;
    for (qsizetype i = 0; i < tabeller.size(); ++i) {
        if (!naa[i].fields.isEmpty())
            continue;
        db.createTable(tabeller[i]);
        opprettet << tabeller[i].name;
    }
    return opprettet;
}

void KopierTabell(Database& db, const QString& fra, const QString& til) {
    TableDef kopi = db.describeTable(fra);
    if (kopi.fields.isEmpty())
        throw DbError(QStringLiteral("Tabellen finnes ikke: %1").arg(fra),
                      DbError::Kind::NoSuchTable);
    SqlDialect::requireValidName(til);
    kopi.name = til;
    kopi.indexes.clear();
    QStringList kolonner;
    for (FieldDef& f : kopi.fields) {
        // A copy keeps the ids as they are; it needs no engine-assigned key of its own.
        if (f.type == FieldType::AutoInc)
            f.type = FieldType::Integer;
        kolonner << f.name;
    }
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(til));
    db.createTable(kopi);
    const QString liste = kolonner.join(QStringLiteral(", "));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(til, liste, fra));
}

} // namespace OppgraderTabeller

void LagImportFregTabell(Database& db) {
    const QString navn = QStringLiteral("ImportFreg");
    if (OppgraderTabeller::Finnes(db, navn))
        throw DbError(QStringLiteral("Tabellen %1 finnes fra før.").arg(navn));
    db.createTable(OppgraderTabeller::Katalogtabell(navn));
}

namespace OppgraderTabeller {

QVector<QVariantList> Rader(Database& db, const QString& sql, const QVariantList& verdier) {
    QVector<QVariantList> rader;
    QSqlQuery q = db.exec(sql, verdier);
    const int kolonner = q.record().count();
    while (q.next()) {
        QVariantList rad;
        for (int i = 0; i < kolonner; ++i)
            rad << q.value(i);
        rader << rad;
    }
    return rader;
}

} // namespace OppgraderTabeller
