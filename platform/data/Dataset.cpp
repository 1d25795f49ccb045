/*
 * Keeps the rows of a query, or of a set held in memory, with one current row that can be edited,
 * posted or cancelled. Rows lie unfiltered in m_rows, beside the values as the database gave them
 * in m_stored; m_visible lists the raw row numbers that pass the filter, and m_current is a
 * position in m_visible, not in m_rows. A set is opened first; edit or insert then takes a copy of
 * the row, setValue checks and changes it, and post writes it or cancel puts the copy back.
 * Updates and deletes hand on the values read earlier, so that a row changed by another user is
 * refused and read again. Hooks and signals tell forms, controls and detail sets about each step,
 * and the row signals can be held back while several steps run.
 */
#include "platform/data/Dataset.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/text/NorDate.h"
#include "platform/text/WholeNumber.h"

#include <QScopedValueRollback>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Brings a value to the one type its field keeps, so that later comparisons are between like
// types: a Logical read as the number 1 becomes true, and a date read as text is parsed as ISO. A
// null of whatever type becomes an empty QVariant.
QVariant normalised(FieldType type, const QVariant& v) {
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Logical:
        return v.toBool();
    case FieldType::Date:
        return v.metaType().id() == QMetaType::QDate ? v : QVariant(parseIsoDate(v.toString()));
    case FieldType::Time:
        return v.metaType().id() == QMetaType::QTime
                   ? v
                   : QVariant(QTime::fromString(v.toString(), Qt::ISODate));
    case FieldType::Double:
        return v.toDouble();
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::ShortInt:
        return v.toInt();
    case FieldType::Character:
    case FieldType::CiString:
    case FieldType::Memo:
        return v.metaType().id() == QMetaType::QString ? v : QVariant(v.toString());
    case FieldType::Binary:
        return v.toByteArray();
    }
    return v;
}

// True when a value not null already has the type its field keeps (as most values read have).
bool isNormal(FieldType type, const QVariant& v) {
    // Lets appendRead skip the conversion for values that need none. The cases must agree with
    // what normalised returns for the same field type.
    const int id = v.metaType().id();
    switch (type) {
    case FieldType::Logical:
        return id == QMetaType::Bool;
    case FieldType::Date:
        return id == QMetaType::QDate;
    case FieldType::Time:
        return id == QMetaType::QTime;
    case FieldType::Double:
        return id == QMetaType::Double;
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::ShortInt:
        return id == QMetaType::Int;
    case FieldType::Character:
    case FieldType::CiString:
    case FieldType::Memo:
        return id == QMetaType::QString;
    case FieldType::Binary:
        return id == QMetaType::QByteArray;
    }
    return true;
}

// A first guess from the type the driver reports, with text for whatever is not listed. loadFields
// replaces it when the column is found in a table's definition.
FieldType typeFromMeta(const QMetaType& t) {
    switch (t.id()) {
    case QMetaType::Bool:
        return FieldType::Logical;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Double;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QByteArray:
        return FieldType::Binary;
    default:
        return FieldType::Memo;
    }
}

// Null equals null and nothing else, so clearing a field that held 0 or an empty text counts as a
// change.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString trimmedRight(QString s) {
    return Dataset::withoutTrailingBlanks(std::move(s));
}

DbError validationError(const QString& why) {
    return DbError(why, DbError::Kind::Validation);
}

} // namespace

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent), m_name(name) {
    setObjectName(name);
}

Dataset::~Dataset() = default;

// ---- Source -------------------------------------------------------------------------------

void Dataset::setDatabase(Database* db) {
    m_db = db;
}

// Takes effect at the next open; rows already read stay as they are.
void Dataset::setSql(const QString& sql, const QVariantList& params) {
    m_sql = sql;
    m_params = params;
}

void Dataset::setParams(const QVariantList& params) {
    m_params = params;
}

void Dataset::setBaseTable(const QString& table) {
    m_baseTable = table;
}

void Dataset::setReadOnly(bool readOnly) {
    // A pending edit is stored while the set can still be written. If the post throws, the flag is
    // not yet changed and the set stays as writable as it was.
    if (readOnly && isEditing())
        post();
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Bound controls follow at once, not only when the dataset is opened again.
    emit stateChanged();
}

// A query without a base table has nowhere to write its rows; a set in memory needs none.
bool Dataset::isReadOnly() const {
    return m_readOnly || (!m_memory && m_baseTable.isEmpty());
}

// Turns the set into one held in memory: open no longer runs a query but starts with no rows,
// which insert or appendRead then add.
void Dataset::defineFields(const QVector<FieldDef>& fields) {
    close();
    m_memory = true;
    m_fields.clear();
    m_fieldIndex.clear();
    for (const FieldDef& f : fields)
        m_fields << Field{f.name, f.type, f.width, false, false};
}

// ---- Open and close ---------------------------------------------------------------------

void Dataset::requireOpen() const {
    if (!isOpen())
        throw DbError(QStringLiteral("Datasettet %1 er ikke åpnet.").arg(m_name),
                      DbError::Kind::NotOpen);
}

void Dataset::open() {
    // Closing first posts a pending edit, so reopening does not silently drop it; if that post
    // fails, the open is given up as well.
    if (isOpen())
        close();
    m_rows.clear();
    m_stored.clear();
    if (!m_memory)
        load();
    // Set after load has succeeded: a query that throws leaves the set inactive.
    m_state = State::Browse;
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit opened();
    emit stateChanged();
    notifyRows();
    notifyCurrent();
}

void Dataset::load() {
    if (!m_db)
        throw DbError(QStringLiteral("Datasettet %1 har ingen database.").arg(m_name),
                      DbError::Kind::NotOpen);
    QSqlQuery q = m_db->exec(m_sql, m_params);
    // The fields must be known before the first row is read, since they give the row's length and
    // the type of each value.
    loadFields(q.record());
    const int stored = q.record().count();
    const bool live = !m_baseTable.isEmpty();
    while (q.next()) {
        // A row has a place for every field. The query's columns fill the first ones; the places
        // of calculated fields stay empty, as rawValue works those out when asked.
        QVector<QVariant> row(m_fields.size());
        // The untouched values are kept just for a set with a base table, where a later update or
        // delete is checked against them.
        QVector<QVariant> asStored(live ? stored : 0);
        for (int c = 0; c < stored; ++c) {
            const QVariant v = q.value(c);
            row[c] = normalised(m_fields[c].type, v);
            if (live)
                asStored[c] = v;
        }
        m_rows << row;
        m_stored << asStored;
    }
}

void Dataset::loadFields(const QSqlRecord& record) {
    // Keep calculated fields (defined once by the form) after the stored ones.
    QVector<Field> calculated;
    // Calculations are keyed by column number, which moves when the query returns another number
    // of columns, so they are held here by their place among the calculated fields. With 5 stored
    // columns a first calculation sits at 5, is held as 0, and lands at 7 when the new query has
    // 7.
    QHash<int, Calculation> calcs;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].calculated) {
            if (m_calculations.contains(i))
                calcs.insert(int(calculated.size()), m_calculations.value(i));
            calculated << m_fields[i];
        }
    m_fields.clear();
    m_fieldIndex.clear();
    const TableDef* base = m_baseTable.isEmpty() ? nullptr : &m_db->tableInfo(m_baseTable);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sf = record.field(i);
        Field f{sf.name(), typeFromMeta(sf.metaType()), 0, false, false};
        // A joined column takes its type and width from its own table. A column for which the
        // driver names no table is looked up in the base table.
        const TableDef* source = base;
        if (!sf.tableName().isEmpty() &&
            (!base || sf.tableName().compare(m_baseTable, Qt::CaseInsensitive) != 0))
            source = &m_db->tableInfo(sf.tableName());
        if (source)
            if (const FieldDef* def = source->field(f.name)) {
                // Kept as Character so that setValue, which tests for that type, checks its width
                // as soon as the text is given.
                f.type = def->type == FieldType::CiString ? FieldType::Character : def->type;
                f.width = def->width;
                // Marks the columns that insertRow and updateRow may write. Columns joined in from
                // other tables are shown but left out of the SQL.
                f.inBaseTable = source == base &&
                                (sf.tableName().isEmpty() ||
                                 sf.tableName().compare(m_baseTable, Qt::CaseInsensitive) == 0);
            }
        m_fields << f;
    }
    m_calculations.clear();
    for (auto it = calcs.cbegin(); it != calcs.cend(); ++it)
        m_calculations.insert(int(m_fields.size()) + it.key(), it.value());
    m_fields << calculated;
}

void Dataset::close() {
    if (!isOpen())
        return;
    // Comes before anything is dropped: a post that throws, also for a refused value still held,
    // stops the close.
    if (isEditing())
        post();
    m_refusals.clear();
    m_state = State::Inactive;
    m_rows.clear();
    m_stored.clear();
    m_visible.clear();
    m_current = -1;
    emit closed();
    emit stateChanged();
    notifyRows();
}

// Reads the rows again and returns to the same row by its key. Without a key, or when that row is
// gone, it takes the same position, or the last row if there are fewer: from position 7 with 5
// rows back, qMin(7, 4) gives 4.
void Dataset::refresh() {
    const int keyColumn = fieldIndex(m_keyField);
    const QVariant key = keyColumn >= 0 && m_current >= 0 ? value(m_keyField) : QVariant();
    const int position = m_current;
    // Without this the controls would first be told of row 0, where open starts, and then of the
    // row found again.
    disableControls();
    open();
    if (!(key.isValid() && locate(m_keyField, key)) && position >= 0)
        setCurrentRow(qMin(position, rowCount() - 1));
    enableControls();
}

// A set in memory has no query to run and depends on its reload callback; false means there is
// none and nothing was read.
bool Dataset::readAgain() {
    if (!m_memory) {
        refresh();
        return true;
    }
    if (!m_reload)
        return false;
    m_reload(*this);
    return true;
}

// ---- Rows -----------------------------------------------------------------------------------

void Dataset::rebuildVisible() {
    // Leaves m_current alone. A caller must set it again afterwards, as the same position may now
    // mean another row or none.
    m_visible.clear();
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_filter || m_filter(*this, r))
            m_visible << r;
}

// Turns the visible position into a row number for m_rows and m_stored, or -1 when no row is
// current.
int Dataset::rawCurrent() const {
    return m_current >= 0 && m_current < m_visible.size() ? m_visible[m_current] : -1;
}

// Takes a visible position. Leaving a row under edit posts it, so this can throw, and the set then
// does not move to the row asked for.
bool Dataset::setCurrentRow(int row) {
    requireOpen();
    if (row < 0 || row >= rowCount())
        return false;
    if (row == m_current)
        return true;
    if (m_posting)
        return false; // the row being posted stays current until its post is done
    if (isEditing()) {
        // The post may hide the row being left: the row asked for is found again.
        const int raw = m_visible[row];
        post();
        row = int(m_visible.indexOf(raw));
        if (row < 0)
            return false;
    }
    m_current = row;
    notifyCurrent();
    return true;
}

// Searches the visible rows alone, so a row hidden by the filter is not found. Text is compared
// without regard to case; for other types the wanted value is converted first, so the text "12"
// finds the integer 12. The first match becomes current, and false may also mean that the move to
// it was not allowed.
bool Dataset::locate(const QString& name, const QVariant& wanted) {
    const int column = fieldIndex(name);
    if (column < 0 || !isOpen())
        return false;
    for (int v = 0; v < m_visible.size(); ++v) {
        const QVariant have = rawValue(m_visible[v], column);
        const bool match =
            have.metaType().id() == QMetaType::QString
                ? have.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0
                : sameValue(have, normalised(m_fields[column].type, wanted));
        if (match)
            return setCurrentRow(v);
    }
    return false;
}

// ---- Fields ---------------------------------------------------------------------------------

// Asked by name for every value a report or an export reads: the fields' places are kept by
// name (compared without regard to case; of two alike, the first) until the fields change.
int Dataset::fieldIndex(const QString& name) const {
    // Built at the first lookup after the fields have changed, which is why code that changes the
    // fields clears it. It runs backwards because a later insert replaces an earlier one, which
    // leaves the lowest column for a name used twice.
    if (m_fieldIndex.isEmpty())
        for (int i = int(m_fields.size()) - 1; i >= 0; --i)
            m_fieldIndex.insert(m_fields[i].name.toCaseFolded(), i);
    return m_fieldIndex.value(name.toCaseFolded(), -1);
}

const Dataset::Field& Dataset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1 har ikke feltet %2").arg(m_name, name),
                      DbError::Kind::NoSuchColumn);
    return m_fields[i];
}

// Takes a raw row number and thus reaches hidden rows too. A negative column, as fieldIndex gives
// for an unknown name, yields an empty value; the upper bound is the caller's to keep.
QVariant Dataset::rawValue(int rawRow, int column) const {
    if (rawRow < 0 || rawRow >= m_rows.size() || column < 0)
        return {};
    // A calculated field is worked out at each read, so it follows changes in the row without
    // being told.
    if (m_fields[column].calculated) {
        const auto calc = m_calculations.find(column);
        return calc != m_calculations.end() ? (*calc)(*this, rawRow) : QVariant();
    }
    return m_rows[rawRow].value(column);
}

QVariant Dataset::value(const QString& name) const {
    return rawValue(rawCurrent(), fieldIndex(name));
}

QVariant Dataset::valueAt(int row, const QString& name) const {
    return valueAt(row, fieldIndex(name));
}

QVariant Dataset::valueAt(int row, int column) const {
    if (row < 0 || row >= m_visible.size() || column >= m_fields.size())
        return {};
    return rawValue(m_visible[row], column);
}

// Gives the row itself and not a copy, so the reference should not be kept across a change of the
// rows. Calculated fields are empty in it.
const QVector<QVariant>& Dataset::heldValues(int row) const {
    static const QVector<QVariant> none;
    return row >= 0 && row < m_visible.size() ? m_rows[m_visible[row]] : none;
}

// The value from before the edit began; outside an edit that is simply the current value.
QVariant Dataset::oldValue(const QString& name) const {
    const int column = fieldIndex(name);
    if (!isEditing() || column < 0)
        return value(name);
    return m_original.value(column);
}

void Dataset::setValue(const QString& name, const QVariant& v) {
    requireOpen();
    const int column = fieldIndex(name);
    if (column < 0)
        field(name); // throws: no such field
    setValue(column, v);
}

// All checks come before the edit starts and before the row is touched, so a refused value leaves
// both the row and the state as they were.
void Dataset::setValue(int column, const QVariant& v) {
    requireOpen();
    if (column < 0 || column >= m_fields.size())
        throw DbError(QStringLiteral("%1 har ikke felt nr. %2").arg(m_name).arg(column),
                      DbError::Kind::NoSuchColumn);
    const Field& f = m_fields[column];
    if (f.calculated)
        throw validationError(QStringLiteral("Feltet %1 kan ikke endres.").arg(f.name));
    if (rawCurrent() < 0)
        throw validationError(QStringLiteral("Det er ingen rad å endre."));
    QVariant value = normalised(f.type, v);
    // Text typed, pasted or read is kept composed (NFC), as the database stores it: a pasted "a"
    // and ring above is the one letter "å".
    if (value.metaType().id() == QMetaType::QString && !value.toString().isNull())
        value = value.toString().normalized(QString::NormalizationForm_C);
    // A value the row already holds, or held when the edit began, passes unchecked. The user can
    // thus type back what was stored even if a hook or the width would now refuse it.
    const bool kept = sameValue(m_rows[rawCurrent()][column], value) ||
                      (isEditing() && sameValue(m_original.value(column), value));
    if (!m_loading && !kept) {
        // A text longer than its column is refused where it is given, not first when the row
        // is stored: the user is still in the field to shorten it.
        if (f.type == FieldType::Character && value.metaType().id() == QMetaType::QString)
            requireWidth(f, trimmedRight(value.toString()));
        // The hook sees the converted and composed value. When it gives no reason, the error goes
        // out with an empty message, which stands for a refusal already told.
        const auto hook = m_validate.find(f.name.toLower());
        QString why;
        if (hook != m_validate.end() && !(*hook)(value, &why))
            throw validationError(why);
    }
    if (!isEditing())
        edit();
    // Ended before applyValue sends its signals, so that a listener asking isRefused then gets the
    // new answer.
    endRefusal(f.name);
    applyValue(column, value);
}

// Keeps the row in edit with a refusal noted, so that post, and with it a move to another row or a
// close, throws until the refusal is ended or the edit cancelled. With no row, or a read-only set,
// there is no edit to hold and nothing is noted.
void Dataset::holdRefusal(const QString& field, const QString& message) {
    if (rawCurrent() < 0 || isReadOnly())
        return;
    // Held before the edit starts: the controls told of it keep the refused text.
    m_refusals.insert(field.toLower(), message);
    if (!isEditing())
        edit();
}

void Dataset::endRefusal(const QString& field) {
    m_refusals.remove(field.toLower());
}

bool Dataset::isRefused(const QString& field) const {
    return m_refusals.contains(field.toLower());
}

// Takes in a value that has been stored by other means, without an edit, hooks or a write. Every
// row with the key is updated, hidden ones too; false means no row had it or the fields could not
// be used.
bool Dataset::acceptStored(const QString& keyField, const QVariant& key, const QString& field,
                           const QVariant& value) {
    const int k = fieldIndex(keyField);
    const int c = fieldIndex(field);
    if (!isOpen() || k < 0 || c < 0 || m_fields[c].calculated || key.isNull())
        return false;
    const QVariant wanted = normalised(m_fields[k].type, key);
    const QVariant shown = normalised(m_fields[c].type, value);
    const int current = rawCurrent();
    bool found = false;
    for (int raw = 0; raw < m_rows.size(); ++raw) {
        if (!sameValue(m_rows[raw][k], wanted))
            continue;
        found = true;
        // The next update is checked against this value; left at the old one, the row would look
        // changed by another user. Rows without stored values are passed over.
        if (c < m_stored[raw].size())
            m_stored[raw][c] = value;
        if (isEditing() && raw == current) {
            // What the user has typed wins over the new value. With 10 stored, 12 typed and 11
            // accepted here, the row keeps 12, while m_original and m_stored say 11; a post then
            // writes 12 over 11, and cancel shows 11.
            const bool typed = !sameValue(m_rows[raw][c], m_original.value(c));
            m_original[c] = shown;
            if (typed)
                continue;
        }
        if (sameValue(m_rows[raw][c], shown))
            continue;
        m_rows[raw][c] = shown;
        if (m_disabled > 0) {
            m_pendingNotify = true;
        } else if (const int visible = int(m_visible.indexOf(raw)); visible >= 0) {
            if (raw == current)
                emit valueChanged(m_fields[c].name);
            emit rowDataChanged(visible);
        }
    }
    return found;
}

// Sets the value without checks, which setValue has done. An equal value sends no signals.
void Dataset::applyValue(int column, const QVariant& value) {
    const int raw = rawCurrent();
    if (sameValue(m_rows[raw][column], value))
        return;
    m_rows[raw][column] = value;
    if (m_disabled == 0) {
        emit valueChanged(m_fields[column].name);
        emit rowDataChanged(m_current);
    } else {
        m_pendingNotify = true;
    }
}

void Dataset::setText(const QString& name, const QString& text) {
    const Field& f = field(name);
    const auto hook = m_setText.find(f.name.toLower());
    // The hook takes over entirely: it has to set the value itself, as neither convertText nor
    // setValue is called after it. While the set is loading, hooks are passed by.
    if (hook != m_setText.end() && !m_loading) {
        (*hook)(*this, f.name, text);
        return;
    }
    setValue(f.name, convertText(f, text));
}

// Blank text means null for a number, date, time, tick or bytes, but stays text in a text field,
// where an emptied control gives "" and not null.
QVariant Dataset::convertText(const Field& f, const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty() && f.type != FieldType::Character && f.type != FieldType::Memo)
        return QVariant();
    bool ok = true;
    QVariant v;
    switch (f.type) {
    case FieldType::Date:
        v = parseNorwegianDate(t);
        ok = v.toDate().isValid();
        break;
    case FieldType::Double:
        // Both "12,50" and "12.50" give 12.5. A thousands separator is refused: "1.234,5" becomes
        // "1.234.5", which is no number.
        v = QString(t).replace(u',', u'.').toDouble(&ok);
        break;
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::ShortInt:
        if (const std::optional<int> n = readWholeNumber(t))
            v = *n;
        else
            throw validationError(notAWholeNumber(text));
        break;
    case FieldType::Logical:
        // Other words, "nei" among them, count as false and are not refused.
        v = t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1" ||
            t.compare(u"ja", Qt::CaseInsensitive) == 0;
        break;
    default:
        // Texts are kept with their blanks. Times and bytes also pass as text here, and setValue
        // converts them.
        v = text;
    }
    if (!ok)
        throw validationError(QStringLiteral("Ugyldig verdi for %1: «%2»").arg(f.name, text));
    return v;
}

// Calling this again for a calculated field replaces its calculation and adds no column. Rows
// already read are lengthened so that they keep a place for every field.
void Dataset::addCalculatedField(const QString& name, Calculation calc) {
    int column = fieldIndex(name);
    if (column < 0) {
        column = int(m_fields.size());
        m_fields << Field{name, FieldType::Memo, 0, false, true};
        m_fieldIndex.clear();
        for (auto& row : m_rows)
            row.resize(m_fields.size());
    }
    m_calculations.insert(column, std::move(calc));
}

// Finds the result by going through all rows of the source at each read, hidden ones included, and
// takes the first match. Keys are compared as text without regard to case, so an integer 12
// matches the text "12".
void Dataset::addLookupField(const QString& name, const QString& keyField, Dataset* source,
                             const QString& sourceKey, const QString& resultField) {
    // The source may be destroyed before this set; the field is then empty.
    QPointer<Dataset> src(source);
    addCalculatedField(name, [=](const Dataset& ds, int rawRow) -> QVariant {
        if (!src || !src->isOpen())
            return {};
        const QVariant key = ds.rawValue(rawRow, ds.fieldIndex(keyField));
        if (key.isNull())
            return {};
        const int keyColumn = src->fieldIndex(sourceKey);
        const int resultColumn = src->fieldIndex(resultField);
        for (int r = 0; r < src->totalRowCount(); ++r) {
            const QVariant k = src->rawValue(r, keyColumn);
            if (k.toString().compare(key.toString(), Qt::CaseInsensitive) == 0)
                return src->rawValue(r, resultColumn);
        }
        return {};
    });
}

void Dataset::setSetTextHook(const QString& fieldName, SetTextHook hook) {
    m_setText.insert(fieldName.toLower(), std::move(hook));
}

void Dataset::setValidateHook(const QString& fieldName, ValidateHook hook) {
    m_validate.insert(fieldName.toLower(), std::move(hook));
}

// ---- Editing ------------------------------------------------------------------------------

void Dataset::edit() {
    requireOpen();
    if (isEditing())
        return;
    if (isReadOnly())
        throw validationError(QStringLiteral("Dataene kan ikke endres her."));
    if (rawCurrent() < 0)
        throw validationError(QStringLiteral("Det er ingen rad å endre."));
    // This copy is what cancel puts back and what updateRow compares with to find the changed
    // columns.
    m_original = m_rows[rawCurrent()];
    m_state = State::Edit;
    emit stateChanged();
}

void Dataset::insert() {
    requireOpen();
    if (isEditing())
        post();
    if (isReadOnly())
        throw validationError(QStringLiteral("Dataene kan ikke endres her."));
    m_rows << QVector<QVariant>(m_fields.size());
    // Empty until the row has been written, but added at once: m_rows and m_stored must have the
    // same length and order.
    m_stored << QVector<QVariant>();
    m_insertedRaw = int(m_rows.size()) - 1;
    m_visible << m_insertedRaw; // a new row stays visible until posted
    m_current = int(m_visible.size()) - 1;
    m_original = m_rows.back();
    m_state = State::Insert;
    emit stateChanged();
    notifyRows();
    // Runs with the new row current and in state Insert, so the hook can fill in first values with
    // setValue before the controls are told of the row.
    if (m_afterInsert && !m_loading)
        m_afterInsert(*this);
    notifyCurrent();
}

// Adds a row that counts as read, with no edit, hooks or post. Missing values become null and
// surplus ones are cut off. The current row does not move, so in a set that was empty there is
// still none.
void Dataset::appendRead(QVector<QVariant> values) {
    requireOpen();
    if (!m_memory)
        throw DbError(QStringLiteral("Datasettet %1 kan ikke få rader lagt til slik.").arg(m_name),
                      DbError::Kind::General);
    if (isEditing())
        throw validationError(QStringLiteral("En rad er under endring."));
    values.resize(m_fields.size());
    for (int c = 0; c < values.size(); ++c)
        if (!values[c].isNull() && !isNormal(m_fields[c].type, values[c]))
            values[c] = normalised(m_fields[c].type, values[c]);
    const int raw = int(m_rows.size());
    m_rows << std::move(values);
    m_stored << QVector<QVariant>();
    if (!m_filter || m_filter(*this, raw))
        m_visible << raw;
    notifyRows();
}

// For callers that would rather get false than an exception while a refused value holds the row.
bool Dataset::postUnlessRefused() {
    if (!m_loading && !m_refusals.isEmpty())
        return false;
    post();
    return true;
}

void Dataset::post() {
    // A hook that calls post during a post gets here and returns, so the row is not written twice.
    if (!isEditing() || m_posting)
        return;
    const bool inserting = m_state == State::Insert;
    if (!m_loading && !m_refusals.isEmpty()) {
        const QString message = m_refusals.cbegin().value();
        throw validationError(!message.isEmpty()
                                  ? message
                                  : QStringLiteral("En verdi i raden er ikke godtatt. Rett den, "
                                                   "eller angre den med Esc."));
    }
    if (!m_loading)
        writePost();
    // Reached when the write has succeeded. After an ordinary failure the row is still in edit,
    // for the user to correct and post again.
    m_state = State::Browse;
    m_original.clear();
    m_insertedRaw = -1;
    emit stateChanged();
    // A new row was shown without asking the filter. Now the filter decides, and if it hides the
    // row, indexOf gives -1 and no row is current.
    if (inserting && m_filter) {
        const int raw = rawCurrent();
        rebuildVisible();
        m_current = int(m_visible.indexOf(raw));
        notifyRows();
        notifyCurrent();
    }
    // Runs after the state is back to Browse, so the hook may move, edit or read the set again.
    if (m_afterPost && !m_loading)
        m_afterPost(*this);
}

// The before-post hook and the write, as one post that no other post of this set interrupts.
// A failure is handled once the post is over, so that reading the rows again may move freely.
void Dataset::writePost() {
    // Tells the two kinds of failure apart. In a set in memory the hook does the storing, so a
    // failure there drops the edit; a failure after the hook, such as a text too long, keeps it.
    bool hookPassed = false;
    try {
        // Reset as the try block is left, before the catch runs; until then setCurrentRow refuses
        // to move.
        const QScopedValueRollback<bool> posting(m_posting, true);
        if (m_beforePost)
            m_beforePost(*this);
        hookPassed = true;
        // Comes after the hook, which may itself have changed values in the row.
        checkWidths();
        if (!m_memory)
            writeBack();
    } catch (const DbError& e) {
        if (!hookPassed && m_memory && m_reload) {
            // The write elsewhere failed: drop the edit and show what is really stored.
            cancel();
            m_reload(*this);
        } else if (hookPassed && !m_memory && e.kind() == DbError::Kind::RowChanged) {
            refuseChangedRow();
        }
        throw;
    }
}

// Measures the whole row, because setValue lets loaded and unchanged values through without a
// check.
void Dataset::checkWidths() const {
    const int raw = rawCurrent();
    for (int c = 0; c < m_fields.size(); ++c) {
        const Field& f = m_fields[c];
        if (f.width <= 0 || f.calculated)
            continue;
        requireWidth(f, trimmedRight(m_rows[raw][c].toString()));
    }
}

// A text of exactly the width fits. The length is counted in UTF-16 units, so a character outside
// the basic plane, such as an emoji, counts as two.
void Dataset::requireWidth(const Field& f, const QString& text) const {
    if (f.width <= 0 || text.size() <= f.width)
        return;
    const FieldDef* def =
        m_baseTable.isEmpty() ? nullptr : m_db->tableInfo(m_baseTable).field(f.name);
    throw tooLongError(def ? def->name : f.name, f.width);
}

DbError Dataset::tooLongError(const QString& label, int width) {
    return DbError((dbMessagesNynorsk()
                        ? QStringLiteral("Teksten i feltet %1 er for lang: høgst %2 teikn.")
                        : QStringLiteral("Teksten i feltet %1 er for lang: høyst %2 tegn."))
                       .arg(label)
                       .arg(width),
                   DbError::Kind::TooLong);
}

// Removes spaces alone, not tabs or line breaks. Trailing spaces do not count towards the width,
// as they are cut before the write: "Oslo  " fits a column of 4.
QString Dataset::withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

void Dataset::writeBack() {
    if (m_baseTable.isEmpty())
        return;
    // Filled by an update and left empty by an insert, so the after-write hook does not run for
    // new rows.
    QVector<ColumnChange> written;
    {
        InteractiveWait wait(*m_db);
        Transaction tx(*m_db);
        if (m_state == State::Insert)
            insertRow();
        else
            written = updateRow();
        tx.commit();
    }
    // Outside the block above, so the transaction is committed before the hook runs.
    if (m_afterWrite && !written.isEmpty())
        m_afterWrite(*this, written);
}

void Dataset::insertRow() {
    const int raw = rawCurrent();
    QStringList names, marks;
    QVariantList values;
    const int key = fieldIndex(m_keyField);
    // The engine numbers an automatic key; any other key (a post code, say) is written as typed.
    const bool numbered = key >= 0 && m_fields[key].type == FieldType::AutoInc;
    // Null values are left out of the statement, so that the table's own defaults apply to them.
    // If nothing is left, the row is made with DEFAULT VALUES.
    for (int c = 0; c < m_fields.size(); ++c) {
        const Field& f = m_fields[c];
        if (!f.inBaseTable || (numbered && c == key) || m_rows[raw][c].isNull())
            continue;
        names << f.name;
        marks << QStringLiteral("?");
        values << (f.width > 0 ? QVariant(trimmedRight(m_rows[raw][c].toString()))
                               : m_rows[raw][c]);
    }
    QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_baseTable)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(m_baseTable, names.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", ")));
    if (numbered) {
        // The number the engine gave goes into the row at once; the reading below and later
        // updates find the row by it.
        const qint64 id = m_db->insertReturningId(
            sql + QStringLiteral(" RETURNING ") + m_fields[key].name, values);
        m_rows[raw][key] = normalised(m_fields[key].type, id);
    } else {
        m_db->exec(sql, values);
    }
    if (key >= 0)
        rereadStored(raw);
}

// The new row as stored (with the table's defaults), for the check of its next post.
void Dataset::rereadStored(int raw) {
    // Fills m_stored alone. Defaults set by the table do not show in m_rows before the set is read
    // again.
    const int key = fieldIndex(m_keyField);
    QStringList columns;
    for (const Field& f : m_fields)
        if (f.inBaseTable)
            columns << f.name;
    if (columns.isEmpty())
        return;
    QSqlQuery q =
        m_db->exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(columns.join(QStringLiteral(", ")), m_baseTable, m_fields[key].name),
                   {m_rows[raw][key]});
    QVector<QVariant> asStored(m_fields.size());
    if (q.next()) {
        // The query lists the base table's columns in the order of m_fields, so i moves on just
        // for those while c counts them all.
        int i = 0;
        for (int c = 0; c < m_fields.size(); ++c)
            if (m_fields[c].inBaseTable)
                asStored[c] = q.value(i++);
    }
    m_stored[raw] = asStored;
}

// Sends the columns that differ from the copy taken by edit, each with the value read earlier and
// the new one. The key is not among them, and the row is found by the key it had before the edit.
QVector<ColumnChange> Dataset::updateRow() {
    const int raw = rawCurrent();
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        throw DbError(QStringLiteral("%1 mangler nøkkelfeltet %2").arg(m_name, m_keyField));
    QVector<ColumnChange> changes;
    QVector<int> columns;
    const QVector<QVariant>& asStored = m_stored[raw];
    for (int c = 0; c < m_fields.size(); ++c) {
        const Field& f = m_fields[c];
        if (!f.inBaseTable || c == key || sameValue(m_rows[raw][c], m_original.value(c)))
            continue;
        const QVariant written = f.width > 0 && !m_rows[raw][c].isNull()
                                     ? QVariant(trimmedRight(m_rows[raw][c].toString()))
                                     : m_rows[raw][c];
        changes << ColumnChange{f.name, asStored.value(c), written};
        columns << c;
    }
    updateOrRefuse(*m_db, m_baseTable, m_fields[key].name, m_original.value(key), changes);
    // What was written becomes the value the next post is checked against, so a second edit of the
    // same row is not taken for a conflict. columns and changes run in step: changes[i] belongs to
    // column columns[i].
    m_stored[raw].resize(m_fields.size());
    for (int i = 0; i < columns.size(); ++i)
        m_stored[raw][columns[i]] = changes[i].written;
    return changes;
}

// The base table's columns except the key, as they were read and not as they stand after an edit.
QVector<ColumnValue> Dataset::storedValues(int raw) const {
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        throw DbError(QStringLiteral("%1 mangler nøkkelfeltet %2").arg(m_name, m_keyField));
    QVector<ColumnValue> read;
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].inBaseTable && c != key)
            read << ColumnValue{m_fields[c].name, m_stored[raw].value(c)};
    return read;
}

QVector<ColumnValue> Dataset::storedValues() const {
    const int raw = rawCurrent();
    return raw < 0 ? QVector<ColumnValue>() : storedValues(raw);
}

// For changes a form makes by its own statements: on a conflict the rows are read again, and the
// error still goes on to the caller to be told.
void Dataset::refreshOnConflict(const std::function<void()>& change) {
    try {
        change();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::RowChanged && isOpen())
            refresh();
        throw;
    }
}

// Deletes the row only while every column read still holds its value, as a post would check.
void Dataset::deleteRow(int raw) {
    const QVector<ColumnValue> read = storedValues(raw);
    const int key = fieldIndex(m_keyField);
    InteractiveWait wait(*m_db);
    deleteOrRefuse(*m_db, m_baseTable, m_fields[key].name, m_rows[raw][key], read);
}

// Another user changed or deleted the row: the edit goes, and what is stored now is shown.
void Dataset::refuseChangedRow() {
    // The edit must go first: refresh closes the set, and closing would post the same edit again.
    cancel();
    refresh();
}

void Dataset::cancel() {
    // Cleared even when no edit is open, so no refusal outlives a cancel.
    m_refusals.clear();
    if (!isEditing())
        return;
    const int raw = rawCurrent();
    if (m_state == State::Insert) {
        m_rows.removeAt(raw);
        m_stored.removeAt(raw);
        rebuildVisible();
        // The new row was the last visible one, so the row now last becomes current, or -1 if none
        // is left.
        m_current = qMin(m_current, int(m_visible.size()) - 1);
    } else {
        m_rows[raw] = m_original;
    }
    // Set before the signals go out, so that listeners find the set in Browse and not in an edit
    // that is over.
    m_state = State::Browse;
    m_original.clear();
    m_insertedRaw = -1;
    emit stateChanged();
    notifyRows();
    notifyCurrent();
}

void Dataset::remove() {
    requireOpen();
    // A row not yet posted exists nowhere else, so dropping it is enough and the delete hook is
    // not asked.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    const int raw = rawCurrent();
    if (raw < 0)
        return;
    if (isReadOnly())
        throw validationError(QStringLiteral("Dataene kan ikke endres her."));
    // Puts back the old values without moving rows, so raw still means the same row.
    if (isEditing())
        cancel();
    // Can stop the deletion by throwing, as nothing has been removed yet.
    if (m_beforeDelete && !m_loading)
        m_beforeDelete(*this);
    if (!m_memory && !m_baseTable.isEmpty()) {
        try {
            deleteRow(raw);
        } catch (const DbError& e) {
            if (e.kind() == DbError::Kind::RowChanged)
                refresh();
            throw;
        }
    }
    // Comes after the database has deleted the row; if that throws, the row stays in the set.
    m_rows.removeAt(raw);
    m_stored.removeAt(raw);
    rebuildVisible();
    // The next row moves up into the same position. After deleting the last of 5, qMin(4, 3) makes
    // the one before it current.
    m_current = qMin(m_current, int(m_visible.size()) - 1);
    notifyRows();
    notifyCurrent();
}

// ---- Filter, master, controls -------------------------------------------------------------

void Dataset::setFilter(RowPredicate predicate) {
    // Posted under the old filter; if the post throws, that filter stays in place.
    if (isEditing())
        post();
    const int raw = rawCurrent();
    m_filter = std::move(predicate);
    if (!isOpen())
        return;
    rebuildVisible();
    const int keep = int(m_visible.indexOf(raw));
    // The same row stays current if the new filter lets it through; otherwise the first visible
    // row is taken, or none.
    m_current = keep >= 0 ? keep : (m_visible.isEmpty() ? -1 : 0);
    notifyRows();
    notifyCurrent();
}

void Dataset::setMaster(Dataset* master, MasterParams params) {
    // Drops all connections from the old master to this set, or its moves would keep reopening it.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterParams = std::move(params);
    if (!master)
        return;
    connect(master, &Dataset::currentRowChanged, this, &Dataset::runMasterChange);
    connect(master, &Dataset::opened, this, &Dataset::runMasterChange);
    connect(master, &Dataset::closed, this, [this] { close(); });
}

void Dataset::runMasterChange() {
    if (!m_master || !m_master->isOpen())
        return;
    setParams(m_masterParams(*m_master));
    // Opening closes the set first, which posts a pending edit of the detail rows before they are
    // replaced.
    open();
}

void Dataset::disableControls() {
    // Calls are counted, so a refresh inside a caller's own disabled stretch does not let signals
    // out early. State changes, opening and closing are still told at once.
    ++m_disabled;
}

void Dataset::enableControls() {
    // The outermost call alone sends the signals, and a call without its disableControls does
    // nothing.
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    if (m_pendingNotify) {
        m_pendingNotify = false;
        // One pair of signals stands for all those held back, single changed values included, so
        // controls must show everything afresh on them.
        emit rowsChanged();
        emit currentRowChanged(m_current);
    }
}

void Dataset::notifyRows() {
    if (m_disabled > 0) {
        m_pendingNotify = true;
        return;
    }
    emit rowsChanged();
}

void Dataset::notifyCurrent() {
    if (m_disabled > 0) {
        m_pendingNotify = true;
    } else {
        emit currentRowChanged(m_current);
    }
    // Runs even while the controls are disabled, unlike the signal. The set is tested again
    // because a listener may have closed it.
    if (m_afterScroll && !m_loading && isOpen())
        m_afterScroll(*this);
}
