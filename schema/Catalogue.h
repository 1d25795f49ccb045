#pragma once

// The school database's tables as data: every table's fields in order with type and width,
// its index tags, its kind (user, reference or work table) and the schema version that added
// a field where it came after the template.

#include "platform/db/TableDef.h"

#include <QString>
#include <QVector>

namespace Schema {

// The version the template database is written at, and the current schema version.
inline constexpr const char* kTemplateVersion = "2022.4";
inline constexpr const char* kCurrentVersion = "2025.2";

class Catalogue {
public:
    // The catalogue built into the program.
    static const Catalogue& instance();
    // Parses catalogue text; throws std::runtime_error naming the line on bad input.
    static Catalogue parse(const QString& text);
    // A short hash of the built-in catalogue text: it changes whenever a table, field or tag
    // does, also between builds of one program version.
    static QString fingerprint();

    const QVector<TableDef>& tables() const { return m_tables; }
    // Case-insensitive; nullptr for an unknown table.
    const TableDef* table(const QString& name) const;

private:
    QVector<TableDef> m_tables;
};

} // namespace Schema
