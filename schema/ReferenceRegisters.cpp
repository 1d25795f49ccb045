#include "schema/ReferenceRegisters.h"

#include "platform/text/Csv.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

struct Column {
    QString fileColumn;
    QString tableColumn;
    int width;
};

// One register file and the table it fills. The first column is the table's unique key.
struct Register {
    QString file;
    QString table;
    QVector<Column> columns;
};

const QVector<Register>& registers() {
    static const QVector<Register> list = {
        {QStringLiteral("poststed.tsv"),
         QStringLiteral("Poststed"),
         {{QStringLiteral("Postnr"), QStringLiteral("Postnr"), 4},
          {QStringLiteral("Poststed"), QStringLiteral("Poststed"), 40},
          {QStringLiteral("KommuneNr"), QStringLiteral("KommuneNr"), 4},
          {QStringLiteral("FylkeNr"), QStringLiteral("FylkeNr"), 2}}},
        // The register also gives the Sami/Kven name and Posten's upper-case spelling; the
        // table keeps the Norwegian name only.
        {QStringLiteral("kommune.tsv"),
         QStringLiteral("Kommune"),
         {{QStringLiteral("KommuneNr"), QStringLiteral("KommuneNr"), 4},
          {QStringLiteral("KommuneNavn"), QStringLiteral("KommuneNavn"), 50},
          {QStringLiteral("FylkeNr"), QStringLiteral("FylkeNr"), 2}}},
        {QStringLiteral("fylke.tsv"),
         QStringLiteral("Fylke"),
         {{QStringLiteral("FylkeNr"), QStringLiteral("FylkeNr"), 2},
          {QStringLiteral("FylkeNavn"), QStringLiteral("FylkeNavn"), 30}}},
        {QStringLiteral("retningsnummer.tsv"),
         QStringLiteral("Retningsnummer"),
         {{QStringLiteral("Land"), QStringLiteral("Land"), 120},
          {QStringLiteral("Kode"), QStringLiteral("Kode"), 15}}},
    };
    return list;
}

// Reads one register into rows; `error` names the file and line of the first fault.
class RegisterReader {
public:
    RegisterReader(const QString& folder, const Register& reg) : m_folder(folder), m_reg(reg) {}
    bool read(TableRows& rows, QString& error);

private:
    bool load(CsvData& data, QString& error) const;
    bool findColumns(const QStringList& header, QString& error);
    bool takeRow(const QVariantList& cells, int line, QVariantList& row, QString& error);
    bool takeValue(const Column& column, const QVariant& cell, int line, QVariant& value,
                   QString& error) const;
    bool checkKey(const QVariant& key, int line, QString& error);
    QString atLine(int line, const QString& what) const;

    QString m_folder;
    const Register& m_reg;
    QVector<int> m_positions;   // file column of each table column
    QHash<QString, int> m_keys; // case-folded key → line
};

bool RegisterReader::read(TableRows& rows, QString& error) {
    CsvData data;
    if (!load(data, error) || !findColumns(data.header, error))
        return false;
    rows.table = m_reg.table;
    for (const Column& column : m_reg.columns)
        rows.columns.append(column.tableColumn);
    rows.rows.reserve(data.rows.size());
    for (qsizetype i = 0; i < data.rows.size(); ++i) {
        // Register files hold no line breaks inside fields, so data row i is on line i + 2.
        QVariantList row;
        if (!takeRow(data.rows[i], int(i) + 2, row, error))
            return false;
        rows.rows.append(row);
    }
    return true;
}

bool RegisterReader::load(CsvData& data, QString& error) const {
    const QString path = QDir(m_folder).filePath(m_reg.file);
    QFile file(path);
    if (!file.exists()) {
        error = QStringLiteral("Finner ikke filen %1 i mappen %2.")
                    .arg(m_reg.file, QDir::toNativeSeparators(m_folder));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Kan ikke lese filen %1: %2").arg(path, file.errorString());
        return false;
    }
    QString csvError;
    if (!parseCsv(file.readAll(), data, &csvError, u'\t')) {
        error = m_reg.file + QStringLiteral(", ") + csvError;
        return false;
    }
    return true;
}

qsizetype indexOfName(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool RegisterReader::findColumns(const QStringList& header, QString& error) {
    for (const Column& column : m_reg.columns) {
        const qsizetype pos = indexOfName(header, column.fileColumn);
        if (pos < 0) {
            error = QStringLiteral("%1: kolonnen %2 mangler i overskriften.")
                        .arg(m_reg.file, column.fileColumn);
            return false;
        }
        m_positions.append(int(pos));
    }
    return true;
}

bool RegisterReader::takeRow(const QVariantList& cells, int line, QVariantList& row,
                             QString& error) {
    for (qsizetype c = 0; c < m_reg.columns.size(); ++c) {
        QVariant value;
        if (!takeValue(m_reg.columns[c], cells[m_positions[c]], line, value, error))
            return false;
        row.append(value);
    }
    return checkKey(row.front(), line, error);
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

bool RegisterReader::takeValue(const Column& column, const QVariant& cell, int line,
                               QVariant& value, QString& error) const {
    const QString text = withoutTrailingBlanks(cell.toString());
    if (text.isEmpty()) {
        value = QVariant();
        return true;
    }
    // Widths count characters, not UTF-16 units.
    const qsizetype length = text.toUcs4().size();
    if (length > column.width) {
        error = atLine(line, QStringLiteral("verdien «%1» er for lang for kolonnen %2 "
                                            "(%3 tegn, høyst %4).")
                                 .arg(text, column.tableColumn)
                                 .arg(length)
                                 .arg(column.width));
        return false;
    }
    value = text;
    return true;
}

bool RegisterReader::checkKey(const QVariant& key, int line, QString& error) {
    const QString& name = m_reg.columns.front().tableColumn;
    if (key.isNull()) {
        error = atLine(line, QStringLiteral("%1 mangler.").arg(name));
        return false;
    }
    const QString folded = key.toString().toCaseFolded();
    const auto earlier = m_keys.constFind(folded);
    if (earlier != m_keys.constEnd()) {
        error = atLine(line, QStringLiteral("%1 «%2» finnes allerede på linje %3.")
                                 .arg(name, key.toString())
                                 .arg(earlier.value()));
        return false;
    }
    m_keys.insert(folded, line);
    return true;
}

QString RegisterReader::atLine(int line, const QString& what) const {
    return QStringLiteral("%1, linje %2: %3").arg(m_reg.file).arg(line).arg(what);
}

} // namespace

bool readReferenceRegisters(const QString& folder, QVector<TableRows>& out, QString* error) {
    out.clear();
    QVector<TableRows> result;
    QString message;
    for (const Register& reg : registers()) {
        TableRows rows;
        if (!RegisterReader(folder, reg).read(rows, message))
            break;
        result.append(rows);
    }
    if (error)
        *error = message;
    if (!message.isEmpty())
        return false;
    out = std::move(result);
    return true;
}
