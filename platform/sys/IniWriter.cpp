#include "platform/sys/IniWriter.h"

#include "platform/sys/WholeFile.h"
#include "platform/text/Encoding.h"

#include <QFile>

namespace {

bool isSection(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.contains(u']');
}

QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.indexOf(u']') - 1).trimmed();
}

QString keyOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

IniWriter::IniWriter(const QString& path) : m_path(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = decodeUtf8OrWindows1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    m_lines = text.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

qsizetype IniWriter::findSection(const QString& section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (isSection(m_lines[i]) &&
            sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void IniWriter::setValue(const QString& section, const QString& key, const QString& value) {
    const QString line = key + u'=' + value;
    const qsizetype header = findSection(section);
    if (header < 0) {
        m_lines << u'[' + section + u']' << line;
        return;
    }
    qsizetype lastInSection = header;
    for (qsizetype i = header + 1; i < m_lines.size() && !isSection(m_lines[i]); ++i) {
        if (keyOf(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0 &&
            !keyOf(m_lines[i]).isEmpty()) {
            m_lines[i] = line;
            return;
        }
        if (!m_lines[i].trimmed().isEmpty())
            lastInSection = i;
    }
    m_lines.insert(lastInSection + 1, line);
}

QByteArray IniWriter::content() const {
    QByteArray out;
    for (const QString& line : m_lines)
        out += encodeWindows1252(line) + "\r\n";
    return out;
}

bool IniWriter::save(QString* error) const {
    return writeWholeFile(m_path, content(), error);
}
