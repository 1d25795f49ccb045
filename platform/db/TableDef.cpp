#include "platform/db/TableDef.h"

#include <array>
#include <utility>

const FieldDef* TableDef::field(const QString& name) const {
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& tag) const {
    for (const IndexDef& i : indexes)
        if (i.tag.compare(tag, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

TableDef TableDef::atVersion(const QString& version) const {
    TableDef t{name, kind, {}, {}};
    for (const FieldDef& f : fields)
        if (f.sinceStep.isEmpty() || f.sinceStep <= version)
            t.fields << f;
    for (const IndexDef& i : indexes)
        if (i.sinceStep.isEmpty() || i.sinceStep <= version)
            t.indexes << i;
    return t;
}

namespace {
const std::array<std::pair<const char*, FieldType>, 12> kWords{{
    {"AutoInc", FieldType::AutoInc},
    {"Integer", FieldType::Integer},
    {"ShortInt", FieldType::ShortInt},
    {"Double", FieldType::Double},
    {"Logical", FieldType::Logical},
    {"Date", FieldType::Date},
    {"Time", FieldType::Time},
    {"Character", FieldType::Character},
    {"CiString", FieldType::CiString},
    {"Memo", FieldType::Memo},
    {"Binary", FieldType::Binary},
    {"Char", FieldType::Character},
}};
} // namespace

bool fieldTypeFromWord(const QString& word, FieldType* type) {
    for (const auto& [w, t] : kWords)
        if (word.trimmed().compare(QString::fromUtf8(w), Qt::CaseInsensitive) == 0) {
            *type = t;
            return true;
        }
    return false;
}

QString fieldTypeWord(FieldType type) {
    for (const auto& [w, t] : kWords)
        if (t == type)
            return QString::fromUtf8(w);
    return {};
}
