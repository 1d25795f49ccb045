#include "platform/grid/GridExport.h"

#include "platform/data/Dataset.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/sys/WholeFile.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// One line of an export: a group's header or a data row.
struct Line {
    int level = -1; // group level; -1 for a data row
    QString groupText;
    int row = -1; // dataset row
};

struct BandRun {
    QString caption;
    int first = 0;
    int count = 0;
};

// What every export writes: the shown columns in order and the lines with the groups open.
struct Sheet {
    const GridModel* model = nullptr;
    QVector<int> columns;
    QStringList captions;
    QVector<BandRun> bands; // empty when the grid shows no bands
    QVector<Line> lines;

    QString text(const Line& line, int i) const { return model->displayText(line.row, columns[i]); }
};

QVector<BandRun> bandRuns(const GridView& grid, const QVector<int>& columns) {
    QVector<BandRun> runs;
    if (!grid.header()->hasBands())
        return runs;
    int previous = -2;
    for (int i = 0; i < columns.size(); ++i) {
        const int band = grid.model()->column(columns[i]).band;
        if (band != previous || runs.isEmpty()) {
            const bool known = band >= 0 && band < grid.bands().size();
            runs << BandRun{known ? grid.bands()[band].caption : QString(), i, 0};
            previous = band;
        }
        ++runs.back().count;
    }
    return runs;
}

Sheet sheetOf(const GridView& grid) {
    Sheet sheet;
    sheet.model = grid.model();
    sheet.columns = grid.shownColumns();
    for (int c : sheet.columns)
        sheet.captions << sheet.model->headerData(c, Qt::Horizontal).toString();
    sheet.bands = bandRuns(grid, sheet.columns);
    const GridModel::Arrangement all = sheet.model->expandedArrangement();
    for (const GridModel::Row& row : all.rows) {
        if (row.group >= 0) {
            const GridModel::Group& g = all.groups[row.group];
            sheet.lines << Line{g.level, sheet.model->groupText(g), -1};
        } else {
            sheet.lines << Line{-1, QString(), row.datasetRow};
        }
    }
    return sheet;
}

bool isNumber(const GridModel& model, int column) {
    const Dataset* ds = model.dataset();
    const QString& field = model.column(column).field;
    if (!ds || !ds->hasField(field) || model.editorOf(column) == GridEditor::Combo)
        return false;
    const FieldType t = ds->field(field).type;
    return t == FieldType::Integer || t == FieldType::ShortInt || t == FieldType::AutoInc ||
           t == FieldType::Double;
}

// ---- Spreadsheet --------------------------------------------------------------------------

const QDate kFirstSpreadsheetDate(1900, 1, 1);

class XlsxWriter {
public:
    XlsxWriter(const Sheet& sheet, const QString& path) : m_sheet(sheet) {
        m_book = workbook_new(path.toLocal8Bit().constData());
        if (!m_book)
            return;
        m_ws = workbook_add_worksheet(m_book, "Ark1");
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_centred = workbook_add_format(m_book);
        format_set_bold(m_centred);
        format_set_align(m_centred, LXW_ALIGN_CENTER);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd.mm.yyyy");
    }

    bool write(QString* error) {
        if (!m_book) {
            *error = QStringLiteral("Regnearket kunne ikke lages.");
            return false;
        }
        lxw_row_t row = 0;
        if (!m_sheet.bands.isEmpty())
            writeBands(row++);
        for (int i = 0; i < m_sheet.captions.size(); ++i)
            worksheet_write_string(m_ws, row, lxw_col_t(i), utf8(m_sheet.captions[i]), m_bold);
        worksheet_freeze_panes(m_ws, ++row, 0);
        for (const Line& line : m_sheet.lines)
            writeLine(row++, line);
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        if (result == LXW_NO_ERROR)
            return true;
        *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }

    ~XlsxWriter() {
        if (m_book)
            workbook_close(m_book);
    }

private:
    // Excel holds at most 32,767 characters (UTF-16 units) in a cell; a character is never cut
    // in half. A text that reads like the format's escape of a character ("_x0041_" for "A") has
    // its underscore escaped ("_x005F_x0041_"), so that a reader shows it as it was written.
    const char* utf8(const QString& text) {
        QString cell = text.left(32767);
        if (cell.size() < text.size() && cell.back().isHighSurrogate())
            cell.chop(1);
        static const QRegularExpression escapeLike(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
        cell.replace(escapeLike, QStringLiteral("_x005F_"));
        m_buffer = cell.toUtf8();
        return m_buffer.constData();
    }

    void writeBands(lxw_row_t row) {
        for (const BandRun& run : m_sheet.bands) {
            const lxw_col_t first = lxw_col_t(run.first);
            const lxw_col_t last = lxw_col_t(run.first + run.count - 1);
            if (first == last)
                worksheet_write_string(m_ws, row, first, utf8(run.caption), m_centred);
            else
                worksheet_merge_range(m_ws, row, first, row, last, utf8(run.caption), m_centred);
        }
    }

    void writeLine(lxw_row_t row, const Line& line) {
        if (line.level >= 0) {
            const QString indent(line.level * 2, u' ');
            worksheet_write_string(m_ws, row, 0, utf8(indent + line.groupText), m_bold);
            return;
        }
        for (int i = 0; i < m_sheet.columns.size(); ++i)
            writeCell(row, lxw_col_t(i), line.row, m_sheet.columns[i]);
    }

    void writeCell(lxw_row_t row, lxw_col_t col, int datasetRow, int column) {
        const GridModel& model = *m_sheet.model;
        const QVariant v = model.value(datasetRow, column);
        if (v.isNull())
            return;
        const GridEditor editor = model.editorOf(column);
        // The spreadsheet's calendar starts on 1 January 1900: an earlier date has no serial
        // day there and goes as the text the grid shows.
        if (v.metaType().id() == QMetaType::QDate && editor == GridEditor::Date &&
            v.toDate() >= kFirstSpreadsheetDate) {
            const QDate d = v.toDate();
            lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(m_ws, row, col, &when, m_date);
        } else if (editor == GridEditor::Check) {
            worksheet_write_boolean(m_ws, row, col, v.toBool(), nullptr);
        } else if (isNumber(model, column)) {
            worksheet_write_number(m_ws, row, col, v.toDouble(), nullptr);
        } else {
            worksheet_write_string(m_ws, row, col, utf8(model.displayText(datasetRow, column)),
                                   nullptr);
        }
    }

    const Sheet& m_sheet;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_ws = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_centred = nullptr;
    lxw_format* m_date = nullptr;
    QByteArray m_buffer;
};

// ---- Web page -----------------------------------------------------------------------------

QString htmlCell(const QString& tag, const QString& text, const QString& attributes = {}) {
    const QString body = text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped();
    return QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes, body);
}

QString htmlOf(const Sheet& sheet) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\n"
                       "table { border-collapse: collapse; }\n"
                       "th, td { border: 1px solid #808080; padding: 2px 4px; }\n"
                       "td.gruppe { font-weight: bold; background: #e0e0e0; }\n"
                       "</style>\n</head>\n<body>\n<table>\n");
    if (!sheet.bands.isEmpty()) {
        html += QStringLiteral("<tr>");
        for (const BandRun& run : sheet.bands)
            html += htmlCell(QStringLiteral("th"), run.caption,
                             QStringLiteral(" colspan=\"%1\"").arg(run.count));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("<tr>");
    for (const QString& caption : sheet.captions)
        html += htmlCell(QStringLiteral("th"), caption);
    html += QStringLiteral("</tr>\n");
    for (const Line& line : sheet.lines) {
        html += QStringLiteral("<tr>");
        if (line.level >= 0) {
            html += htmlCell(
                QStringLiteral("td"), line.groupText,
                QStringLiteral(" class=\"gruppe\" colspan=\"%1\"").arg(sheet.columns.size()));
        } else {
            for (int i = 0; i < sheet.columns.size(); ++i) {
                const bool right = isNumber(*sheet.model, sheet.columns[i]);
                html += htmlCell(QStringLiteral("td"), sheet.text(line, i),
                                 right ? QStringLiteral(" align=\"right\"") : QString());
            }
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

// ---- Plain text ---------------------------------------------------------------------------

// Columns line up by characters, as a text editor shows them: a character outside the basic
// plane (an emoji) is one, though it takes two UTF-16 units.
int characters(const QString& text) {
    return int(QStringView(text).toUcs4().size());
}

QString paddedLine(const QStringList& cells, const QVector<int>& widths) {
    QString line;
    for (int i = 0; i < cells.size(); ++i)
        line += cells[i] + QString(widths[i] + 1 - characters(cells[i]), u' ');
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

QString textOf(const Sheet& sheet) {
    QVector<int> widths;
    for (const QString& caption : sheet.captions)
        widths << characters(caption);
    QVector<QStringList> rows;
    for (const Line& line : sheet.lines) {
        QStringList cells;
        for (int i = 0; line.level < 0 && i < sheet.columns.size(); ++i) {
            cells << sheet.text(line, i).simplified();
            widths[i] = qMax(widths[i], characters(cells.back()));
        }
        rows << cells;
    }
    QString text = paddedLine(sheet.captions, widths) + u'\n';
    for (int i = 0; i < sheet.lines.size(); ++i) {
        const Line& line = sheet.lines[i];
        text += line.level >= 0 ? QString(line.level * 2, u' ') + line.groupText
                                : paddedLine(rows[i], widths);
        text += u'\n';
    }
    return text;
}

} // namespace

namespace GridExport {

QString copyText(const GridView& grid) {
    const Sheet sheet = sheetOf(grid);
    QString text = sheet.captions.join(u'\t') + u'\n';
    for (const Line& line : sheet.lines) {
        if (line.level >= 0)
            continue;
        QStringList cells;
        for (int i = 0; i < sheet.columns.size(); ++i)
            cells << sheet.text(line, i).simplified();
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void copyAll(const GridView& grid) {
    QGuiApplication::clipboard()->setText(copyText(grid));
}

bool toXlsx(const GridView& grid, const QString& path, QString* error) {
    QString reason;
    // The library writes to a file name of its own choosing; that file is then put in place
    // as a whole.
    QTemporaryDir scratch;
    const QString temporary = scratch.filePath(QStringLiteral("eksport.xlsx"));
    const Sheet sheet = sheetOf(grid);
    if (!scratch.isValid() || !XlsxWriter(sheet, temporary).write(&reason)) {
        // The scratch copy failed: told as a failure of the file asked for.
        if (error)
            *error = fileWriteFailure(path, reason);
        return false;
    }
    QFile written(temporary);
    if (!written.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fileWriteFailure(path, written.errorString());
        return false;
    }
    return writeWholeFile(path, written.readAll(), error);
}

bool toHtml(const GridView& grid, const QString& path, QString* error) {
    return writeWholeFile(path, htmlOf(sheetOf(grid)).toUtf8(), error);
}

bool toText(const GridView& grid, const QString& path, QString* error) {
    return writeWholeFile(path, textOf(sheetOf(grid)).toUtf8(), error);
}

QString withExtension(const QString& path, const QString& extension) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + u'.' + extension;
}

} // namespace GridExport
