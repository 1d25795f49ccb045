#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// Delimited text files (RFC 4180) as a header and rows of values.
//
// The format keeps NULL apart from the empty text, which plain CSV cannot: an unquoted empty
// field is NULL (an invalid QVariant), a quoted "" is the empty string. Every other cell is read
// as a QString; converting it to a date, number or logical is the caller's business.
struct CsvData {
    QStringList header;
    QVector<QVariantList> rows;
};

// Reads UTF-8 text (a BOM is skipped) with CR LF or LF line ends; fields may be quoted with '"'
// (a doubled quote inside stands for one, line breaks inside quotes belong to the field). The
// first record is the header. A lone CR outside quotes also ends a line. A quote inside an
// unquoted field is kept as it is. One line end after the last record is optional; any further
// empty line is a record of one NULL field.
//
// Returns false with a Norwegian message ("Linje N: …", N the file line where the record starts)
// when the text is not UTF-8, a quoted field is not closed or is followed by other characters,
// or a record has another number of fields than the header; `out` is then left empty.
// Empty input gives an empty header and no rows.
bool parseCsv(const QByteArray& bytes, CsvData& out, QString* error, QChar separator = u',');

// The inverse of parseCsv: UTF-8 without BOM, LF after every record. A field is quoted only when
// it holds the separator, a quote, CR or LF, or begins or ends with a blank; the empty string is
// written as "" and NULL as nothing. Non-text values are written with QVariant::toString()
// (dates as yyyy-MM-dd, logicals as true/false).
QByteArray writeCsv(const CsvData& data, QChar separator = u',');
