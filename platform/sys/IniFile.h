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
    // Reads the file. A missing, unreadable or malformed file gives an empty view.
    static IniFile load(const QString& path);
    static IniFile parse(const QByteArray& content);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;

private:
    static QString makeKey(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
};
