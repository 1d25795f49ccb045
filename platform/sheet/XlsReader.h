#pragma once

// Reads the old binary spreadsheet format (".xls", BIFF8 inside an OLE compound file) far enough
// to hand over the texts of one worksheet's cells. Formatting, formulas' expressions and
// everything beyond the cell values are ignored.

#include <QString>
#include <QStringList>
#include <QVector>

// The used range of the workbook's first worksheet: one list of cell texts per row, from the
// first used row and column on (so cells[0][0] is the top-left cell of the used range), every
// row as wide as the range. Texts are composed (NFC). Numbers are written plainly
// ("17050012345", "1234.5"), dates as "MM/dd/yyyy" (the 1900 calendar's day 0 and 29 February
// 1900, which are no dates, as "01/00/1900" and "02/29/1900"), logicals as "TRUE"/"FALSE".
// False with a reason (English, for the log) when the file is no BIFF8 workbook or is damaged.
bool readXlsFirstSheet(const QString& file, QVector<QStringList>& cells, QString* error);
bool readXlsFirstSheet(const QByteArray& bytes, QVector<QStringList>& cells, QString* error);
