#include "platform/text/Csv.h"

#include <QStringDecoder>

namespace {

constexpr QChar Quote = u'"';

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

// Splits the text into records one at a time and keeps the file line for messages.
class CsvReader {
public:
    CsvReader(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

    // False at the end of the text or on an error (then error() is set).
    bool next(QVariantList& record);
    int recordLine() const { return m_recordLine; }
    const QString& error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar current() const { return m_text[m_pos]; }
    bool readField(QVariant& field);
    QVariant readPlain();
    bool readQuoted(QVariant& field);
    void skipLineBreak();
    void countLines(QStringView part);
    bool fail(int line, const QString& what);

    QStringView m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 1;
    QString m_error;
};

bool CsvReader::next(QVariantList& record) {
    record.clear();
    if (atEnd())
        return false;
    m_recordLine = m_line;
    for (;;) {
        QVariant field;
        if (!readField(field))
            return false;
        record.append(field);
        if (atEnd())
            return true;
        if (isLineBreak(current())) {
            skipLineBreak();
            return true;
        }
        if (current() != m_separator)
            return fail(m_line, QStringLiteral("tegn etter avsluttende anførselstegn."));
        ++m_pos;
    }
}

bool CsvReader::readField(QVariant& field) {
    if (!atEnd() && current() == Quote)
        return readQuoted(field);
    field = readPlain();
    return true;
}

QVariant CsvReader::readPlain() {
    const qsizetype start = m_pos;
    while (!atEnd() && current() != m_separator && !isLineBreak(current()))
        ++m_pos;
    if (m_pos == start)
        return QVariant();
    return m_text.mid(start, m_pos - start).toString();
}

bool CsvReader::readQuoted(QVariant& field) {
    const int startLine = m_line;
    // Not a null QString: the SQL layer would bind a null string as NULL.
    QString value = QStringLiteral("");
    ++m_pos;
    for (;;) {
        const qsizetype close = m_text.indexOf(Quote, m_pos);
        if (close < 0)
            return fail(startLine, QStringLiteral("et felt i anførselstegn blir ikke avsluttet."));
        const QStringView part = m_text.mid(m_pos, close - m_pos);
        countLines(part);
        value += part;
        m_pos = close + 1;
        if (atEnd() || current() != Quote)
            break;
        value += Quote;
        ++m_pos;
    }
    field = value;
    return true;
}

void CsvReader::skipLineBreak() {
    if (current() == u'\r')
        ++m_pos;
    if (!atEnd() && current() == u'\n')
        ++m_pos;
    ++m_line;
}

void CsvReader::countLines(QStringView part) {
    for (qsizetype i = 0; i < part.size(); ++i) {
        const bool crlf = part[i] == u'\r' && i + 1 < part.size() && part[i + 1] == u'\n';
        if (isLineBreak(part[i]) && !crlf)
            ++m_line;
    }
}

bool CsvReader::fail(int line, const QString& what) {
    m_error = QStringLiteral("Linje %1: %2").arg(line).arg(what);
    return false;
}

bool decodeUtf8(const QByteArray& bytes, QString& text) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool readAll(CsvReader& reader, CsvData& data, QString& error) {
    QVariantList record;
    if (!reader.next(record)) {
        error = reader.error();
        return error.isEmpty();
    }
    for (const QVariant& name : std::as_const(record))
        data.header.append(name.toString());
    while (reader.next(record)) {
        if (record.size() != data.header.size()) {
            error = QStringLiteral("Linje %1: raden har %2 felt, men overskriften har %3.")
                        .arg(reader.recordLine())
                        .arg(record.size())
                        .arg(data.header.size());
            return false;
        }
        data.rows.append(record);
    }
    error = reader.error();
    return error.isEmpty();
}

bool needsQuotes(const QString& value, QChar separator) {
    if (value.isEmpty())
        return true;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    for (QChar c : value) {
        if (c == separator || c == Quote || isLineBreak(c))
            return true;
    }
    return false;
}

QString formatField(const QVariant& value, QChar separator) {
    if (!value.isValid() || value.isNull())
        return QString();
    QString text = value.toString();
    if (!needsQuotes(text, separator))
        return text;
    text.replace(Quote, QStringLiteral("\"\""));
    return Quote + text + Quote;
}

void appendRecord(QString& text, const QVariantList& fields, QChar separator) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += separator;
        text += formatField(fields[i], separator);
    }
    text += u'\n';
}

} // namespace

bool parseCsv(const QByteArray& bytes, CsvData& out, QString* error, QChar separator) {
    Q_ASSERT(separator != Quote && !isLineBreak(separator));
    out = CsvData();
    QString text;
    QString message;
    if (!decodeUtf8(bytes, text)) {
        message = QStringLiteral("Teksten er ikke gyldig UTF-8.");
    } else {
        CsvReader reader(text, separator);
        CsvData data;
        if (readAll(reader, data, message))
            out = std::move(data);
    }
    if (error)
        *error = message;
    return message.isEmpty();
}

QByteArray writeCsv(const CsvData& data, QChar separator) {
    QString text;
    if (!data.header.isEmpty() || !data.rows.isEmpty()) {
        QVariantList header;
        for (const QString& name : data.header)
            header.append(name);
        appendRecord(text, header, separator);
    }
    for (const QVariantList& row : data.rows)
        appendRecord(text, row, separator);
    return text.toUtf8();
}
