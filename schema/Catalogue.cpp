#include "schema/Catalogue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace Schema {

namespace {

[[noreturn]] void bad(int line, const QString& why) {
    throw std::runtime_error(
        QStringLiteral("tables.txt linje %1: %2").arg(line).arg(why).toStdString());
}

TableKind kindFrom(const QString& word, int line) {
    if (word == u"U")
        return TableKind::User;
    if (word == u"R")
        return TableKind::Reference;
    if (word == u"W")
        return TableKind::Work;
    bad(line, QStringLiteral("ukjent tabellslag ") + word);
}

// "<name> <type>[(<width>)] [@<step>]"
FieldDef fieldFrom(const QStringList& parts, int line) {
    static const QRegularExpression typeRe(QStringLiteral(R"(^(\w+)(?:\((\d+)\))?$)"));
    const auto m = typeRe.match(parts.value(1));
    FieldDef f;
    f.name = parts.value(0);
    if (!m.hasMatch() || !fieldTypeFromWord(m.captured(1), &f.type))
        bad(line, QStringLiteral("ukjent felttype ") + parts.value(1));
    f.width = m.captured(2).toInt();
    if (f.isText() != (f.width > 0))
        bad(line, QStringLiteral("bredde passer ikke til typen"));
    if (parts.size() > 2 && parts[2].startsWith(u'@'))
        f.sinceStep = parts[2].mid(1);
    return f;
}

// "index <TAG> <key>[+<key>...] [unique] [@<step>]"
IndexDef indexFrom(const QStringList& parts, int line) {
    if (parts.size() < 3)
        bad(line, QStringLiteral("indeks mangler nøkkel"));
    IndexDef i;
    i.tag = parts[1];
    i.keys = parts[2].split(u'+');
    for (const QString& p : parts.mid(3)) {
        if (p == u"unique")
            i.unique = true;
        else if (p.startsWith(u'@'))
            i.sinceStep = p.mid(1);
        else
            bad(line, QStringLiteral("ukjent ord ") + p);
    }
    return i;
}

} // namespace

Catalogue Catalogue::parse(const QString& text) {
    Catalogue c;
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts[0] == u"table") {
            if (parts.size() != 3)
                bad(n + 1, QStringLiteral("tabell trenger navn og slag"));
            c.m_tables << TableDef{parts[1], kindFrom(parts[2], n + 1), {}, {}};
            continue;
        }
        if (c.m_tables.isEmpty())
            bad(n + 1, QStringLiteral("felt utenfor tabell"));
        TableDef& t = c.m_tables.back();
        if (parts[0] == u"index") {
            t.indexes << indexFrom(parts, n + 1);
            for (const QString& k : t.indexes.back().keys)
                if (!t.field(k))
                    bad(n + 1, QStringLiteral("indeksnøkkel er ikke et felt: ") + k);
        } else {
            t.fields << fieldFrom(parts, n + 1);
        }
    }
    return c;
}

namespace {

const QByteArray& builtInText() {
    static const QByteArray text = [] {
        QFile f(QStringLiteral(":/schema/tables.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("tables.txt mangler i programmet");
        return f.readAll();
    }();
    return text;
}

} // namespace

const Catalogue& Catalogue::instance() {
    static const Catalogue catalogue = parse(QString::fromUtf8(builtInText()));
    return catalogue;
}

QString Catalogue::fingerprint() {
    static const QString print = QString::fromUtf8(
        QCryptographicHash::hash(builtInText(), QCryptographicHash::Sha1).toHex().left(12));
    return print;
}

const TableDef* Catalogue::table(const QString& name) const {
    for (const TableDef& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace Schema
