#pragma once

// A deliberately small reader of schema/tables.txt for the tests, kept apart from the program's
// own catalogue so that a fault there can't hide the same fault in the data checked here.

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace TablesTxt {

struct Column {
    QString name;
    QString type; // "character", "logical", "date", …
    int width = 0;
    QString step; // schema version that added the column; empty = in the template
};

struct Index {
    QStringList keys;
    bool unique = false;
};

struct Table {
    QString name;
    QVector<Column> columns;
    QVector<Index> indexes;

    const Column* column(const QString& wanted) const {
        for (const Column& c : columns) {
            if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    }
};

inline Column columnFrom(const QStringList& parts) {
    static const QRegularExpression typeRe(QStringLiteral(R"(^(\w+)(?:\((\d+)\))?$)"));
    const auto m = typeRe.match(parts.value(1));
    Column c{parts.value(0), m.captured(1).toLower(), m.captured(2).toInt(), {}};
    if (parts.size() > 2 && parts.last().startsWith(u'@'))
        c.step = parts.last().mid(1);
    return c;
}

inline Index indexFrom(const QStringList& parts) {
    return Index{parts.value(2).split(u'+'), parts.contains(QStringLiteral("unique"))};
}

// Tables by case-folded name; empty when the file can't be read.
inline QHash<QString, Table> read(const QString& path) {
    QHash<QString, Table> tables;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tables;
    Table* current = nullptr;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList parts = line.split(blanks, Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts[0].startsWith(u'#'))
            continue;
        if (parts[0] == u"table") {
            current = &tables[parts.value(1).toCaseFolded()];
            current->name = parts.value(1);
        } else if (current && parts[0] == u"index") {
            current->indexes.append(indexFrom(parts));
        } else if (current) {
            current->columns.append(columnFrom(parts));
        }
    }
    return tables;
}

} // namespace TablesTxt
