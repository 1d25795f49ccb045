#pragma once

#include <QHash>
#include <QString>

// Read-only view of a Windows-style INI file.
//
// The settings file is written by the installer and edited by hand, so it is read the way the
// Windows profile functions read it: section and key names are case-insensitive, values are
// trimmed and lose one pair of surrounding quotes, backslashes and commas are literal, lines
// starting with ';' or '#' are comments, and the first occurrence of a key wins. QSettings is
// not used here because it treats backslashes as escapes and commas as list separators.
class IniFile {
public:
    // Files larger than this are not read: no settings file is that large, and reading one
    // would take seconds and gigabytes.
    static constexpr qint64 kMaxSize = 1024 * 1024;

    // Reads the file. A missing, unreadable or malformed file gives an empty view; so does one
    // over kMaxSize, and then `error` (when given) receives a Norwegian message.
    static IniFile load(const QString& path, QString* error = nullptr);
    // UTF-8 (with or without BOM), UTF-16 with a BOM, else Windows-1252; lines end with CR LF,
    // LF or CR alone. A NUL ends the line's text: it never reaches a value.
    static IniFile parse(const QByteArray& content);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;

private:
    static QString makeKey(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
};
