#pragma once

#include <QString>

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
    };

    explicit DbError(const QString& message, Kind kind = Kind::General,
                     const QString& detail = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind),
          m_detail(detail) {}

    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    Kind m_kind;
    QString m_detail;
};
