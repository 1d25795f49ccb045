#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// A failure of the database layer. `what()` / `message()` is a Norwegian text for the user;
// `detail()` is the engine's own text, for the log. Neither ever holds bound values.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        General,
        NotOpen,
        NoSuchTable,
        NoSuchColumn,
        TooLong,
        Busy,
        BadName,
        Validation,
        NoSuchDatabase,  // the file or the server's database by that name is not there
        RowChanged,      // another user changed or deleted the row since it was read
        UniqueViolation, // a row with the same unique key exists (another user stored it first)
        DiskFull,        // no room left where the database is stored
        ReadOnly,        // the database (its file or folder) can't be written
        ConnectionLost,  // the server went away; the change under way was not stored
        Unsuitable,      // the database can't hold the program's data as it must (the message
                         // says why and what to do)
    };

    explicit DbError(const QString& message, Kind kind = Kind::General,
                     const QString& detail = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind),
          m_detail(detail) {}

    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    // True when the failure is about the values written (too long, a duplicate key, a changed
    // row, a constraint), so that a message may name the row that held them; false when the
    // database itself failed (busy, full, read-only, gone), whichever row was being written.
    bool concernsTheRow() const {
        switch (m_kind) {
        case Kind::General:
        case Kind::TooLong:
        case Kind::Validation:
        case Kind::RowChanged:
        case Kind::UniqueViolation:
            return true;
        default:
            return false;
        }
    }
    // True when the database itself failed (full, read-only, gone, busy, not open): no fallback
    // that tries another statement can help, and the unit of work must stop.
    bool databaseItselfFailed() const {
        switch (m_kind) {
        case Kind::NotOpen:
        case Kind::Busy:
        case Kind::DiskFull:
        case Kind::ReadOnly:
        case Kind::ConnectionLost:
            return true;
        default:
            return false;
        }
    }

private:
    QString m_message;
    Kind m_kind;
    QString m_detail;
};

// The layer's own messages to the user (a row changed meanwhile, a full, read-only or lost
// database) are in Nynorsk while `nynorsk` says so: the program hands in its current written
// form once; Bokmål until then.
void setDbMessagesNynorsk(std::function<bool()> nynorsk);
bool dbMessagesNynorsk();
