#include "platform/sys/IniFile.h"

#include "platform/text/Encoding.h"

#include <QFile>

IniFile IniFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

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
    const QString text = decodeUtf8OrWindows1252(content);
    QString section;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            const qsizetype end = line.indexOf(u']');
            section = (end > 0 ? line.mid(1, end - 1) : line.mid(1)).trimmed().toString();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = makeKey(section, line.left(eq).trimmed().toString());
        if (!ini.m_values.contains(name))
            ini.m_values.insert(name, unquote(line.mid(eq + 1).toString()));
    }
    return ini;
}

QString IniFile::makeKey(const QString& section, const QString& key) {
    return section.toCaseFolded() + u'\x1f' + key.toCaseFolded();
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return m_values.contains(makeKey(section, key));
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
    return m_values.value(makeKey(section, key), defaultValue);
}
