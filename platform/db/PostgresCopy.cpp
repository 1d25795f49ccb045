#include "platform/db/PostgresCopy.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <libpq-fe.h>

namespace {

// What is sent to the server at once: large enough that a row costs no call of its own.
constexpr qsizetype kSendBytes = 1 << 20;

// True where Qt's driver binds NULL: a null variant, or a null text, date, time or byte array.
bool boundAsNull(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// Text of COPY's text format: its own characters escaped.
void appendEscaped(QByteArray& out, const QByteArray& text) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// One value as a field of COPY's text format, as the server would read it bound as text.
void appendField(QByteArray& out, const QVariant& v) {
    if (boundAsNull(v)) {
        out += "\\N";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? "TRUE" : "FALSE";
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        out += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
        return;
    case QMetaType::QDate:
        out += v.toDate().toString(Qt::ISODate).toUtf8();
        return;
    case QMetaType::QTime:
        out += v.toTime().toString(Qt::ISODateWithMs).toUtf8();
        return;
    case QMetaType::QDateTime:
        out += v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        return;
    case QMetaType::QByteArray:
        out += "\\\\x";
        out += v.toByteArray().toHex();
        return;
    default:
        appendEscaped(out, v.toString().toUtf8());
    }
}

QSqlError copyError(pg_conn* connection, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(connection);
    // The state is five ASCII characters; the server's text goes to the detail, as Qt's driver
    // gives it.
    return QSqlError(QStringLiteral("Kunne ikke kopiere radene"), QString::fromUtf8(text).trimmed(),
                     QSqlError::StatementError, state ? QString::fromUtf8(state) : QString());
}

class PostgresCopy final : public BulkCopy {
public:
    PostgresCopy(pg_conn* connection, const QString& table, const QStringList& columns)
        : m_conn(connection), m_columns(columns.size()) {
        const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN")
                                   .arg(table, columns.join(QStringLiteral(", ")))
                                   .toUtf8();
        PGresult* start = PQexec(m_conn, sql.constData());
        if (PQresultStatus(start) == PGRES_COPY_IN)
            m_open = true;
        else
            m_error = copyError(m_conn, start);
        PQclear(start);
        m_buffer.reserve(kSendBytes + kSendBytes / 4);
    }

    ~PostgresCopy() override {
        // Ended without finish() (a failure or an exception on its way): the server is told to
        // drop what it has, and the connection leaves the copy.
        if (m_open) {
            PQputCopyEnd(m_conn, "cancelled by the client");
            drain();
        }
    }

    QSqlError error() const override { return m_error; }

    bool add(const QVariantList& values) override {
        if (!m_open || values.size() != m_columns)
            return fail(QStringLiteral("a row of %1 values for %2 columns")
                            .arg(values.size())
                            .arg(m_columns));
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i)
                m_buffer += '\t';
            appendField(m_buffer, values[i]);
        }
        m_buffer += '\n';
        return m_buffer.size() < kSendBytes || send();
    }

    bool finish() override {
        if (!m_open || !send())
            return false;
        m_open = false;
        if (PQputCopyEnd(m_conn, nullptr) != 1) {
            m_error = copyError(m_conn, nullptr);
            drain();
            return false;
        }
        return drain();
    }

private:
    bool fail(const QString& why) {
        if (!m_error.isValid())
            m_error = QSqlError(QStringLiteral("Kunne ikke kopiere radene"), why,
                                QSqlError::StatementError);
        return false;
    }

    bool send() {
        if (!m_buffer.isEmpty() &&
            PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1) {
            m_error = copyError(m_conn, nullptr);
            return false;
        }
        m_buffer.clear();
        return true;
    }

    // Reads the copy's results to the end; false (the first failure kept) when one failed.
    bool drain() {
        bool ok = true;
        while (PGresult* r = PQgetResult(m_conn)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
                ok = false;
                if (!m_error.isValid())
                    m_error = copyError(m_conn, r);
            }
            PQclear(r);
        }
        return ok;
    }

    pg_conn* m_conn;
    qsizetype m_columns;
    bool m_open = false;
    QByteArray m_buffer;
    QSqlError m_error;
};

} // namespace

std::unique_ptr<BulkCopy> postgresBulkCopy(pg_conn* connection, const QString& table,
                                           const QStringList& columns) {
    return std::make_unique<PostgresCopy>(connection, table, columns);
}
