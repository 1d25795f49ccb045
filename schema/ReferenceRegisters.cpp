#include "schema/ReferenceRegisters.h"
#include "platform/sys/Systemtekst.h"

#include "platform/text/Csv.h"
#include "schema/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// A file column and the table column it fills; width and uniqueness come from the catalogue.
struct Column {
    QString fileColumn;
    QString tableColumn;
};

// One register file and the table it fills.
struct Register {
    QString file;
    QString table;
    QVector<Column> columns;
};

const QVector<Register>& registers() {
    static const QVector<Register> list = {
        {QStringLiteral("poststed.tsv"),
         QStringLiteral("Poststed"),
         {{QStringLiteral("Postnr"), QStringLiteral("Postnr")},
          {QStringLiteral("Poststed"), QStringLiteral("Poststed")},
          {QStringLiteral("KommuneNr"), QStringLiteral("KommuneNr")},
          {QStringLiteral("FylkeNr"), QStringLiteral("FylkeNr")}}},
        // The register also gives the Sami/Kven name and Posten's upper-case spelling; the
        // table keeps the Norwegian name only.
        {QStringLiteral("kommune.tsv"),
         QStringLiteral("Kommune"),
         {{QStringLiteral("KommuneNr"), QStringLiteral("KommuneNr")},
          {QStringLiteral("KommuneNavn"), QStringLiteral("KommuneNavn")},
          {QStringLiteral("FylkeNr"), QStringLiteral("FylkeNr")}}},
        {QStringLiteral("fylke.tsv"),
         QStringLiteral("Fylke"),
         {{QStringLiteral("FylkeNr"), QStringLiteral("FylkeNr")},
          {QStringLiteral("FylkeNavn"), QStringLiteral("FylkeNavn")}}},
        {QStringLiteral("retningsnummer.tsv"),
         QStringLiteral("Retningsnummer"),
         {{QStringLiteral("Land"), QStringLiteral("Land")},
          {QStringLiteral("Kode"), QStringLiteral("Kode")}}},
    };
    return list;
}

// A unique index of the table, as positions in a register row.
struct UniqueKey {
    QStringList names;
    QVector<qsizetype> positions;
    QHash<QString, int> seen; // case-folded key → line
};

// Reads one register into rows; `error` names the file and line of the first fault.
class RegisterReader {
public:
    RegisterReader(const QString& folder, const Register& reg) : m_folder(folder), m_reg(reg) {}
    bool read(TableRows& rows, QString& error);

private:
    bool prepare(QString& error);
    void addUniqueKey(const IndexDef& index);
    bool load(CsvData& data, QString& error) const;
    bool findColumns(const QStringList& header, QString& error);
    bool takeRow(const QVariantList& cells, int line, QVariantList& row, QString& error);
    bool takeValue(qsizetype column, const QVariant& cell, int line, QVariant& value,
                   QString& error) const;
    bool checkKey(UniqueKey& key, const QVariantList& row, int line, QString& error);
    QString atLine(int line, const QString& what) const;

    QString m_folder;
    const Register& m_reg;
    QVector<const FieldDef*> m_fields; // catalogue field of each table column
    QVector<UniqueKey> m_keys;
    QVector<int> m_positions; // file column of each table column
};

bool RegisterReader::read(TableRows& rows, QString& error) {
    CsvData data;
    if (!prepare(error) || !load(data, error) || !findColumns(data.header, error))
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

// Finds the table's text fields and unique indexes; a register the catalogue does not match is
// a fault of the program, reported rather than read without its limits.
bool RegisterReader::prepare(QString& error) {
    const TableDef* table = Schema::Catalogue::instance().table(m_reg.table);
    if (!table) {
        error = QStringLiteral("%1: tabellen %2 finnes ikke.").arg(m_reg.file, m_reg.table);
        return false;
    }
    for (const Column& column : m_reg.columns) {
        const FieldDef* field = table->field(column.tableColumn);
        if (!field || !field->isText()) {
            error = QStringLiteral("%1: %2 har ingen tekstkolonne %3.")
                        .arg(m_reg.file, m_reg.table, column.tableColumn);
            return false;
        }
        m_fields.append(field);
    }
    for (const IndexDef& index : table->indexes) {
        if (index.unique)
            addUniqueKey(index);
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

void RegisterReader::addUniqueKey(const IndexDef& index) {
    QStringList columns;
    for (const Column& column : m_reg.columns)
        columns.append(column.tableColumn);
    UniqueKey key;
    for (const QString& name : index.keys) {
        const qsizetype pos = indexOfName(columns, name);
        // A key the register does not fill stays NULL in every row and can't be checked here.
        if (pos < 0)
            return;
        key.names.append(columns[pos]);
        key.positions.append(pos);
    }
    m_keys.append(key);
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
        error = Systemtekst::kanIkkeLese(path, file);
        return false;
    }
    QString csvError;
    if (!parseCsv(file.readAll(), data, &csvError, u'\t')) {
        error = m_reg.file + QStringLiteral(", ") + csvError;
        return false;
    }
    return true;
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
        if (!takeValue(c, cells[m_positions[c]], line, value, error))
            return false;
        row.append(value);
    }
    for (UniqueKey& key : m_keys) {
        if (!checkKey(key, row, line, error))
            return false;
    }
    return true;
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

bool RegisterReader::takeValue(qsizetype column, const QVariant& cell, int line, QVariant& value,
                               QString& error) const {
    const QString text = withoutTrailingBlanks(cell.toString());
    if (text.isEmpty()) {
        value = QVariant();
        return true;
    }
    // Widths count characters, not UTF-16 units.
    const qsizetype length = text.toUcs4().size();
    const int width = m_fields[column]->width;
    if (length > width) {
        error = atLine(line, QStringLiteral("verdien «%1» er for lang for kolonnen %2 "
                                            "(%3 tegn, høyst %4).")
                                 .arg(text, m_reg.columns[column].tableColumn)
                                 .arg(length)
                                 .arg(width));
        return false;
    }
    value = text;
    return true;
}

bool RegisterReader::checkKey(UniqueKey& key, const QVariantList& row, int line, QString& error) {
    QStringList values;
    for (qsizetype i = 0; i < key.positions.size(); ++i) {
        const QVariant& value = row[key.positions[i]];
        if (value.isNull()) {
            error = atLine(line, QStringLiteral("%1 mangler.").arg(key.names[i]));
            return false;
        }
        values.append(value.toString());
    }
    const QString shown = values.join(u'+');
    const QString folded = values.join(u'\x1f').toCaseFolded();
    const auto earlier = key.seen.constFind(folded);
    if (earlier != key.seen.constEnd()) {
        error = atLine(line, QStringLiteral("%1 «%2» finnes allerede på linje %3.")
                                 .arg(key.names.join(u'+'), shown)
                                 .arg(earlier.value()));
        return false;
    }
    key.seen.insert(folded, line);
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
