#include "OldDatabase.h"

#include "schema/Catalogue.h"
#include "schema/TemplateWriter.h"

#include <QSqlRecord>

namespace OldDatabase {

namespace {

bool leftOut(const QVector<Column>& columns, const QString& table, const QString& column) {
    for (const Column& c : columns)
        if (c.first.compare(table, Qt::CaseInsensitive) == 0 &&
            c.second.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TableDef without(TableDef t, const QVector<Column>& columns) {
    t.fields.removeIf([&](const FieldDef& f) { return leftOut(columns, t.name, f.name); });
    t.indexes.removeIf([&](const IndexDef& i) {
        for (const QString& k : i.keys)
            if (leftOut(columns, t.name, k))
                return true;
        return false;
    });
    return t;
}

QString text(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

} // namespace

void write(Database& db, const QString& version, const QStringList& withoutTables,
           const QVector<Column>& withoutColumns) {
    const QString templateVersion = QString::fromUtf8(Schema::kTemplateVersion);
    for (const TableDef& t : Schema::Catalogue::instance().tables()) {
        if (withoutTables.contains(t.name, Qt::CaseInsensitive))
            continue;
        db.createTable(without(t.atVersion(templateVersion), withoutColumns));
    }
    db.exec(QStringLiteral("INSERT INTO System (ProgramVersjon) VALUES (?)"), {version});
    db.exec(QStringLiteral("INSERT INTO Verifiser (Kode) VALUES ('System')"));
}

qint64 insert(Database& db, const QString& table, const QVariantMap& values) {
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        marks << QStringLiteral("?");
        params << it.value();
    }
    return db.insertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING Id")
                                    .arg(table, values.keys().join(u','), marks.join(u',')),
                                params);
}

QMap<QString, QStringList> snapshot(Database& db) {
    QMap<QString, QStringList> all;
    for (const QString& table : db.tables()) {
        const TableDef def = db.describeTable(table);
        QStringList lines;
        for (const FieldDef& f : def.fields)
            lines << QStringLiteral("field %1 %2 %3")
                         .arg(f.name.toLower())
                         .arg(int(f.type))
                         .arg(f.width);
        for (const IndexDef& i : def.indexes)
            lines
                << QStringLiteral("index %1 %2").arg(i.tag.toLower(), i.keys.join(u'+').toLower());
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << text(q.value(c));
            lines << QStringLiteral("row ") + row.join(u'|');
        }
        lines.sort();
        all.insert(table.toLower(), lines);
    }
    return all;
}

} // namespace OldDatabase
