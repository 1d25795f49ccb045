#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// Rows for one table; every row holds one value per name in `columns`.
struct TableRows {
    QString table;
    QStringList columns;
    QVector<QVariantList> rows;
};

// Reads the public registers that the template database takes its geographic reference tables
// from: poststed.tsv → Poststed, kommune.tsv → Kommune, fylke.tsv → Fylke and
// retningsnummer.tsv → Retningsnummer, each a UTF-8 file separated by tabs with a header line
// (columns found by name, extra columns ignored).
//
// Values are QStrings without trailing blanks; an empty value is NULL. Every value must fit its
// column and every key must be unique (compared without regard to case, as the database does);
// nothing is cut or skipped silently. Returns false with a Norwegian message naming the file when
// a file is missing, unreadable or malformed, or breaks one of these rules; `out` is then empty.
bool readReferenceRegisters(const QString& folder, QVector<TableRows>& out, QString* error);
