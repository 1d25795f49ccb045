#pragma once

#include <QString>
#include <QStringList>

// Writes keys into a Windows-style INI file the way the Windows profile functions do: a key that
// exists (names compared without regard to case) is rewritten in place, a new key goes after the
// last line of its section, a new section goes at the end; comments and other lines stay as they
// were. The file is read on construction (UTF-8 or Windows-1252, as IniFile reads it) and written
// whole by save(), in Windows-1252 with CR LF, so that a failure leaves the old file untouched.
class IniWriter {
public:
    explicit IniWriter(const QString& path);

    void setValue(const QString& section, const QString& key, const QString& value);
    // The file's text as it would be written.
    QByteArray content() const;
    // False (and `error`, when given, says why) when the file could not be written.
    bool save(QString* error = nullptr) const;

private:
    // The line of the section header, or -1.
    qsizetype findSection(const QString& section) const;

    QString m_path;
    QStringList m_lines;
};
