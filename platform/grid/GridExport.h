#pragma once

// The grid's rows as others take them: the clipboard, a spreadsheet (.xlsx), a web page and a
// plain text file. Every shown column in the order the user sees it, every row the filters let
// through, with the groups open (a line for each group). Texts are as the cells show them, so
// masked passwords stay masked.
//
// Files are written to a temporary name and renamed into place: a failure leaves any earlier
// file as it was and never half a file.

#include <QString>

class GridView;

namespace GridExport {

// Captions and rows, cells separated by tabs, as the clipboard gets them.
QString copyText(const GridView& grid);
void copyAll(const GridView& grid);

// Each returns false with the reason in `error` when the file could not be written.
bool toXlsx(const GridView& grid, const QString& path, QString* error);
bool toHtml(const GridView& grid, const QString& path, QString* error);
// Columns lined up with blanks; no separator characters and no quotes.
bool toText(const GridView& grid, const QString& path, QString* error);

// `path` with its extension (if any) replaced by `extension` (given without the dot).
QString withExtension(const QString& path, const QString& extension);

} // namespace GridExport
