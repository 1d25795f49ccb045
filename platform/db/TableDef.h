#pragma once

// Engine-neutral description of a table: its fields in order and its index tags.

#include <QString>
#include <QStringList>
#include <QVector>

enum class FieldType {
    AutoInc,   // engine-assigned integer key
    Integer,   // 4-byte signed
    ShortInt,  // 2-byte signed
    Double,    // 8-byte floating point
    Logical,   // boolean, may be null
    Date,      // calendar date
    Time,      // time of day
    Character, // text of at most `width` characters
    CiString,  // like Character; every text compares case-insensitively here anyway
    Memo,      // text of any length
    Binary,    // bytes
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int width = 0;       // characters, for Character and CiString
    QString sinceStep{}; // the schema version that added the field; empty = always there

    bool isText() const { return type == FieldType::Character || type == FieldType::CiString; }
};

struct IndexDef {
    QString tag;      // the index is named <Table>_<tag>
    QStringList keys; // field names
    bool unique = false;
    QString sinceStep{};
};

enum class TableKind { User, Reference, Work };

struct TableDef {
    QString name;
    TableKind kind = TableKind::User;
    QVector<FieldDef> fields;
    QVector<IndexDef> indexes;

    // Field lookup ignores case, as every name in the database does.
    const FieldDef* field(const QString& name) const;
    const IndexDef* index(const QString& tag) const;
    // The table as it stood at `version` (fields and indexes whose step is not above it).
    // Versions compare as texts, which orders the year labels "2022.4" < "2025.1".
    TableDef atVersion(const QString& version) const;
};

// The type words of the schema tools: "Double", "Integer", "ShortInt", "Logical", "Date",
// "Time", "Memo", "Char"/"Character", "CiString", "AutoInc", "Binary" in any case.
// Returns false for an unknown word.
bool fieldTypeFromWord(const QString& word, FieldType* type);
QString fieldTypeWord(FieldType type);
