#include "schema/TemplateWriter.h"

#include "platform/db/Database.h"
#include "platform/text/NorDate.h"
#include "schema/Catalogue.h"

namespace Schema {

void createTables(Database& db, const Catalogue& catalogue, const QString& version) {
    for (const TableDef& t : catalogue.tables())
        db.createTable(t.atVersion(version));
}

namespace {

QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

bool convertNumber(const FieldDef& field, const QString& text, QVariant* value) {
    bool ok = false;
    if (field.type == FieldType::Double) {
        const double d = text.toDouble(&ok);
        *value = d;
    } else {
        const int i = text.toInt(&ok);
        *value = i;
    }
    return ok;
}

bool convertLogical(const QString& text, QVariant* value) {
    const QString t = text.toLower();
    if (t == u"true" || t == u"1") {
        *value = true;
        return true;
    }
    if (t == u"false" || t == u"0") {
        *value = false;
        return true;
    }
    return false;
}

} // namespace

bool convertValue(const FieldDef& field, const QVariant& input, QVariant* value, QString* why) {
    if (input.isNull()) {
        *value = QVariant();
        return true;
    }
    const QString text = input.toString();
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::ShortInt:
    case FieldType::Double:
        if (convertNumber(field, text.trimmed(), value))
            return true;
        *why = QStringLiteral("«%1» er ikke et tall").arg(text);
        return false;
    case FieldType::Logical:
        if (convertLogical(text.trimmed(), value))
            return true;
        *why = QStringLiteral("«%1» er ikke sann eller usann").arg(text);
        return false;
    case FieldType::Date: {
        const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        *value = d;
        if (d.isValid())
            return true;
        *why = QStringLiteral("«%1» er ikke en dato (åååå-mm-dd)").arg(text);
        return false;
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(text.trimmed(), Qt::ISODate);
        *value = t;
        if (t.isValid())
            return true;
        *why = QStringLiteral("«%1» er ikke et klokkeslett").arg(text);
        return false;
    }
    case FieldType::Character:
    case FieldType::CiString: {
        const QString s = trimmedRight(text);
        if (s.size() > field.width) {
            *why = QStringLiteral("teksten har %1 tegn, feltet tar høyst %2")
                       .arg(s.size())
                       .arg(field.width);
            return false;
        }
        *value = s;
        return true;
    }
    case FieldType::Memo:
        *value = text;
        return true;
    case FieldType::Binary:
        *value = input.toByteArray();
        return true;
    }
    return false;
}

void loadRows(Database& db, const TableDef& table, const QStringList& columns,
              const QVector<QVariantList>& rows) {
    QVector<const FieldDef*> fields;
    for (const QString& c : columns) {
        const FieldDef* f = table.field(c);
        if (!f)
            throw DbError(QStringLiteral("%1 har ikke feltet %2").arg(table.name, c),
                          DbError::Kind::NoSuchColumn);
        fields << f;
    }
    QVector<QVariantList> converted;
    converted.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != columns.size())
            throw DbError(
                QStringLiteral("%1 rad %2: feil antall verdier").arg(table.name).arg(r + 1));
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) {
            QVariant v;
            QString why;
            if (!convertValue(*fields[c], rows[r][c], &v, &why))
                throw DbError(QStringLiteral("%1 rad %2, felt %3: %4")
                                  .arg(table.name)
                                  .arg(r + 1)
                                  .arg(columns[c], why),
                              DbError::Kind::TooLong);
            values << v;
        }
        converted << values;
    }
    // Names from the catalogue, never from the file.
    QStringList names, marks;
    for (const FieldDef* f : fields) {
        names << f->name;
        marks << QStringLiteral("?");
    }
    Transaction tx(db);
    db.execMany(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        converted);
    db.dialect().resetIdentity(db, table);
    tx.commit();
}

} // namespace Schema
