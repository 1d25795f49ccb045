/*
 * Reads settings text into a flat map from section and key to value, and answers lookups from it.
 * load() limits the size and hands the bytes to parse(); both storing and looking up go through
 * makeKey(), so the two always agree on how names are compared.
 */
#include "platform/sys/IniFile.h"

#include "platform/text/Encoding.h"

#include <QFile>

// A file that can't be opened gives empty settings without setting `error`.
IniFile IniFile::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kMaxSize) {
        if (error)
            *error = QStringLiteral("Innstillingsfilen %1 er større enn 1 MB og blir ikke lest. "
                                    "Programmet bruker standardinnstillingene.")
                         .arg(path);
        return {};
    }
    return parse(file.read(kMaxSize));
}

// Only a matching pair is removed, and just one: a lone quote or "a' stays as it is.
static QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

IniFile IniFile::parse(const QByteArray& content) {
    IniFile ini;
    QString text = decodeTextFile(content);
    // The pair goes first; otherwise each "\r\n" would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString section;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const qsizetype nul = raw.indexOf(QChar(0));
        const QStringView line = (nul >= 0 ? raw.left(nul) : raw).trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            const qsizetype end = line.indexOf(u']');
            section = (end > 0 ? line.mid(1, end - 1) : line.mid(1)).trimmed().toString();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and those with nothing before it.
        if (eq <= 0)
            continue;
        const QString name = makeKey(section, line.left(eq).trimmed().toString());
        // The first of several equal keys wins.
        if (!ini.m_values.contains(name))
            ini.m_values.insert(name, unquote(line.mid(eq + 1).toString()));
    }
    return ini;
}

QString IniFile::makeKey(const QString& section, const QString& key) {
    // The separator keeps "a" + "bc" apart from "ab" + "c".
    return section.toCaseFolded() + u'\x1f' + key.toCaseFolded();
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return m_values.contains(makeKey(section, key));
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
    return m_values.value(makeKey(section, key), defaultValue);
}
