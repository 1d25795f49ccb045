#include "platform/db/SqliteRepeated.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

#include <vector>

namespace {

// A value bound as Qt's SQLite driver binds it, so that a row stores the same through either
// path: a null text, bytes, date or time is NULL; whole numbers and truth values are integers;
// a date and time is ISO text with milliseconds; a time "hh:mm:ss.zzz"; anything else its text.
class Binder {
public:
    explicit Binder(sqlite3_stmt* statement) : m_statement(statement) {}

    // The texts bound by the run before are let go.
    void clear() { m_texts.clear(); }

    int bind(int index, const QVariant& v) {
        if (isNull(v))
            return sqlite3_bind_null(m_statement, index);
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(v.constData());
            return sqlite3_bind_blob(m_statement, index, bytes->constData(), int(bytes->size()),
                                     SQLITE_STATIC);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(m_statement, index, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(m_statement, index, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(m_statement, index, v.toLongLong());
        case QMetaType::QDateTime:
            return text(index, v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return text(index, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        case QMetaType::QString:
            return text(index, *static_cast<const QString*>(v.constData()));
        default:
            return text(index, v.toString());
        }
    }

private:
    static bool isNull(const QVariant& v) {
        if (v.isNull())
            return true;
        switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return static_cast<const QDateTime*>(v.constData())->isNull();
        case QMetaType::QDate:
            return static_cast<const QDate*>(v.constData())->isNull();
        case QMetaType::QTime:
            return static_cast<const QTime*>(v.constData())->isNull();
        default:
            return false;
        }
    }

    int text(int index, const QString& s) {
        m_texts.push_back(s.toUtf8());
        const QByteArray& utf8 = m_texts.back();
        return sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                                 SQLITE_STATIC);
    }

    sqlite3_stmt* m_statement;
    std::vector<QByteArray> m_texts;
};

QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column));
    }
}

class SqliteRepeated final : public RepeatedStatement {
public:
    SqliteRepeated(sqlite3* handle, const QString& sql)
        : m_handle(handle), m_statement(prepared(handle, sql)), m_binder(m_statement) {
        if (!m_statement && sqlite3_errcode(handle) != SQLITE_OK)
            m_error = failure("Unable to execute statement");
    }
    ~SqliteRepeated() override { sqlite3_finalize(m_statement); }
    SqliteRepeated(const SqliteRepeated&) = delete;
    SqliteRepeated& operator=(const SqliteRepeated&) = delete;

    QSqlError error() const override { return m_error; }

    bool run(const QVariantList& values, const RowReader& row) override {
        m_error = QSqlError();
        m_changed = 0;
        if (!m_statement)
            return true;
        m_binder.clear();
        const bool ran = bindAll(values) && stepToEnd(row);
        sqlite3_reset(m_statement);
        return ran;
    }

    qint64 rowsChanged() const override { return m_changed; }

private:
    static sqlite3_stmt* prepared(sqlite3* handle, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statement;
    }

    bool bindAll(const QVariantList& values) {
        if (values.size() != sqlite3_bind_parameter_count(m_statement)) {
            m_error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(),
                                QSqlError::StatementError);
            return false;
        }
        for (int i = 0; i < values.size(); ++i)
            if (m_binder.bind(i + 1, values[i]) != SQLITE_OK) {
                m_error = failure("Unable to bind parameters");
                return false;
            }
        return true;
    }

    bool stepToEnd(const RowReader& row) {
        for (;;) {
            const int rc = sqlite3_step(m_statement);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                m_error = failure("Unable to fetch row");
                return false;
            }
            if (!row)
                continue;
            QVariantList values;
            const int columns = sqlite3_column_count(m_statement);
            values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                values << columnValue(m_statement, c);
            row(values);
        }
        m_changed = sqlite3_changes64(m_handle);
        return true;
    }

    QSqlError failure(const char* what) const {
        return QSqlError(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_handle)),
                         QSqlError::StatementError,
                         QString::number(sqlite3_extended_errcode(m_handle)));
    }

    sqlite3* m_handle;
    sqlite3_stmt* m_statement;
    Binder m_binder;
    QSqlError m_error;
    qint64 m_changed = 0;
};

} // namespace

std::unique_ptr<RepeatedStatement> sqliteRepeatedStatement(sqlite3* handle, const QString& sql) {
    return std::make_unique<SqliteRepeated>(handle, sql);
}
