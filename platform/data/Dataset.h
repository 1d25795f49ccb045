#pragma once

// A query with a current row that forms show and edit in place. One class serves every kind
// the forms need:
//  - live: rows of one base table (or a query on it); edit/insert/post/remove write back to that
//    table by its key "Id". A post writes only the changed columns, and only while each still
//    holds the value read; when another user changed or deleted the row meanwhile, the post is
//    refused (DbError of kind RowChanged), nothing is written and the rows are read again; a
//    remove is checked the same way against every column read;
//  - read-only result sets (no base table, or switched read-only);
//  - in-memory tables (`defineFields`): rows kept here only; a before-post hook may write them
//    elsewhere (by the same rule: updateOrRefuse), and a failure cancels the edit and reloads
//    through the reload hook;
//  - detail sets that reopen when their master's current row changes.
// Field names are compared without regard to case. Database failures throw DbError; a refused
// validation throws DbError of kind Validation and leaves the edit open.

#include "platform/db/CheckedUpdate.h"
#include "platform/db/DbError.h"
#include "platform/db/TableDef.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class Database;

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    struct Field {
        QString name;
        FieldType type = FieldType::Memo;
        int width = 0;            // text fields of the base table: the column width
        bool inBaseTable = false; // written back on post
        bool calculated = false;  // calculated and lookup fields are never written
    };

    using RowPredicate = std::function<bool(const Dataset&, int rawRow)>;
    using Calculation = std::function<QVariant(const Dataset&, int rawRow)>;
    using SetTextHook = std::function<void(Dataset&, const QString& field, const QString& text)>;
    // False refuses the value; an empty `why` means the hook has told the user itself.
    using ValidateHook = std::function<bool(const QVariant& value, QString* why)>;
    using Hook = std::function<void(Dataset&)>;
    using BeforePostHook = std::function<void(Dataset&)>; // throw DbError to refuse
    // Live sets: the columns a post has just written, each with the value it expected and the
    // value it wrote.
    using AfterWriteHook = std::function<void(Dataset&, const QVector<ColumnChange>&)>;
    using ReloadHook = std::function<void(Dataset&)>;
    using MasterParams = std::function<QVariantList(const Dataset& master)>;

    explicit Dataset(const QString& name = QString(), QObject* parent = nullptr);
    ~Dataset() override;

    // ---- Source -------------------------------------------------------------------------
    void setDatabase(Database* db);
    Database* database() const { return m_db; }
    void setSql(const QString& sql, const QVariantList& params = {});
    void setParams(const QVariantList& params);
    const QString& sql() const { return m_sql; }
    // The table that edits are written to; empty = read-only result set.
    void setBaseTable(const QString& table);
    // The field that identifies a row of the base table ("Id" unless set).
    void setKeyField(const QString& field) { m_keyField = field; }
    const QString& keyField() const { return m_keyField; }
    const QString& baseTable() const { return m_baseTable; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // An in-memory table with these fields (no SQL); opens empty.
    void defineFields(const QVector<FieldDef>& fields);

    // ---- Open and close -----------------------------------------------------------------
    void open();
    void close(); // posts a pending edit first
    // Reopens and goes back to the row with the same key (or the same position).
    void refresh();
    // Reads the rows again as stored: a live set reopens (refresh), a memory table runs its
    // reload hook. False for a memory table without one (only its form knows its rows).
    bool readAgain();
    bool isOpen() const { return m_state != State::Inactive; }

    // ---- Rows (visible rows: those the filter lets through) ----------------------------
    int rowCount() const { return int(m_visible.size()); }
    int totalRowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    bool isEmpty() const { return m_visible.isEmpty(); }
    // Moving posts a pending edit first (a refused post keeps the row).
    bool setCurrentRow(int row);
    bool first() { return setCurrentRow(0); }
    bool last() { return setCurrentRow(rowCount() - 1); }
    bool next() { return setCurrentRow(m_current + 1); }
    bool locate(const QString& field, const QVariant& value);
    bool locateId(qint64 id) { return locate(m_keyField, id); }

    // ---- Fields -------------------------------------------------------------------------
    const QVector<Field>& fields() const { return m_fields; }
    // Refuses a text longer than the field's width, naming the field as the base table's
    // description spells it (not as the engine returned the column's name).
    void requireWidth(const Field& f, const QString& text) const;
    // The refusal of a text longer than `width`, naming the field by `label` (a control names
    // it by the label the user sees). Nynorsk while the database's messages are.
    static DbError tooLongError(const QString& label, int width);
    // The text as its width is measured: trailing blanks do not count.
    static QString withoutTrailingBlanks(QString text);
    int fieldIndex(const QString& name) const; // -1 when unknown
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const Field& field(const QString& name) const; // throws on an unknown name
    QVariant value(const QString& name) const;     // current row; null when empty
    QVariant valueAt(int row, const QString& name) const;
    // By the field's place in fields(), for loops over many rows that look the place up once.
    QVariant valueAt(int row, int column) const;
    // A visible row's values as held, by field, without copying them; calculated and lookup
    // fields are null here (read them by valueAt). Empty for a row that is not there.
    const QVector<QVariant>& heldValues(int row) const;
    // By the row's place among all rows, filtered or not (what filter predicates get).
    QVariant rawRowValue(int rawRow, const QString& name) const {
        return rawValue(rawRow, fieldIndex(name));
    }
    QString text(const QString& name) const { return value(name).toString(); }
    int asInt(const QString& name) const { return value(name).toInt(); }
    bool asBool(const QString& name) const { return value(name).toBool(); }
    QDate asDate(const QString& name) const { return value(name).toDate(); }
    QVariant oldValue(const QString& name) const; // before the pending edit
    // Another writer of this program has stored `value` in `field` of the rows whose `keyField`
    // equals `key`: they show it, and the next post of such a row expects it to be stored.
    // Nothing is written; a pending edit keeps what was typed into that field. False when no
    // row matched.
    bool acceptStored(const QString& keyField, const QVariant& key, const QString& field,
                      const QVariant& value);
    // Sets a field of the current row; starts an edit when browsing. Runs the field's
    // validate hook (throws DbError Validation when refused; the value is not taken), except
    // for the value the row holds or held when the edit began: that one was checked when it
    // came, and ends a refusal held for the field.
    void setValue(const QString& name, const QVariant& value);
    // The same by the field's place in fields() (fills of many rows look it up once).
    void setValue(int column, const QVariant& value);
    // Text typed into a field: through the field's set-text hook when there is one, else
    // converted by the field's type (lenient Norwegian dates, numbers with ',' or '.').
    void setText(const QString& name, const QString& text);

    // Calculated fields are computed per row; lookup fields show `resultField` of the row of
    // `source` whose `sourceKey` equals this row's `keyField`.
    void addCalculatedField(const QString& name, Calculation calc);
    void addLookupField(const QString& name, const QString& keyField, Dataset* source,
                        const QString& sourceKey, const QString& resultField);

    // ---- Editing ------------------------------------------------------------------------
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    void edit();
    void insert(); // appends a new row and makes it current; runs the after-insert hook
    // No-op when not editing, and while a post of this set runs: a message box its hooks show
    // moves the focus, and a control left then would post the same row again under it.
    void post();
    // The save made as a field is left: posts a pending edit unless the row holds a refusal,
    // and then leaves the row in edit without a word and returns false. The user is being
    // taken back to the refused field; the row's own leaving (or closing) tells the refusal.
    bool postUnlessRefused();
    void cancel();
    // Appends a row to an open memory table as a fill reads it: `values` by field (short ones
    // padded with nulls), each made the field's type; no hook or width check runs and the
    // current row stays where it was (none in a table just opened: `first()` moves to the first
    // row read). Throws while a row is being edited.
    void appendRead(QVector<QVariant> values);
    // Deletes the current row (from the base table too). A live set deletes only while the row
    // still holds every value read; otherwise the delete is refused (DbError of kind RowChanged),
    // nothing is deleted and the rows are read again.
    void remove();
    // The current row's base-table columns as they were read (the key field left out): what a
    // checked delete made outside the set compares with, so that it removes only the row the
    // user saw and confirmed. Empty without a current row.
    QVector<ColumnValue> storedValues() const;
    // Runs `change`, a write of rows this set shows made outside it; when another user changed
    // such a row meanwhile (DbError RowChanged) the rows are read again before the error goes
    // on to be told.
    void refreshOnConflict(const std::function<void()>& change);

    // ---- Refusals held -----------------------------------------------------------------
    // A bound control keeps a text its field refused, typed, for the user to mend. While it
    // does, the row is held: it stays in edit, and a post (and so a move to another row or a
    // close) is refused with `message` (the refusal's own; a general one when empty). The
    // hold ends when the field takes a value its check passes or gets its stored value back
    // (setValue, or endRefusal from a control that shows the stored value again), with
    // cancel(), and when the rows are read again.
    void holdRefusal(const QString& field, const QString& message);
    void endRefusal(const QString& field);
    bool isRefused(const QString& field) const;
    bool holdsRefusal() const { return !m_refusals.isEmpty(); }

    // ---- Hooks --------------------------------------------------------------------------
    void setBeforePost(BeforePostHook hook) { m_beforePost = std::move(hook); }
    void setAfterPost(Hook hook) { m_afterPost = std::move(hook); }
    void setAfterWrite(AfterWriteHook hook) { m_afterWrite = std::move(hook); }
    void setAfterInsert(Hook hook) { m_afterInsert = std::move(hook); }
    void setAfterScroll(Hook hook) { m_afterScroll = std::move(hook); }
    void setBeforeDelete(BeforePostHook hook) { m_beforeDelete = std::move(hook); }
    void setReload(ReloadHook hook) { m_reload = std::move(hook); }
    void setSetTextHook(const QString& field, SetTextHook hook);
    void setValidateHook(const QString& field, ValidateHook hook);
    // Whether a value of the field passes a check of the set's before it is taken.
    bool checksField(const QString& field) const {
        return m_validate.contains(field.toLower()) || m_setText.contains(field.toLower());
    }
    // While loading, hooks are not run (a memory table being filled by code).
    void setLoading(bool loading) { m_loading = loading; }

    // ---- Filter -------------------------------------------------------------------------
    void setFilter(RowPredicate predicate);
    void clearFilter() { setFilter({}); }
    bool isFiltered() const { return bool(m_filter); }

    // ---- Master and detail --------------------------------------------------------------
    // Reopens this set with `params(master)` each time the master's current row changes.
    void setMaster(Dataset* master, MasterParams params);

    // ---- Bound controls -----------------------------------------------------------------
    // While disabled, controls are not told of changes (fills of many rows stay fast); enabling
    // tells them once. Calls nest.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

signals:
    void opened();
    void closed();
    void rowsChanged();                      // the set of rows changed (open, filter, insert, ...)
    void currentRowChanged(int row);         // the current row moved
    void valueChanged(const QString& field); // a field of the current row changed
    void stateChanged();
    void rowDataChanged(int row); // a visible row's values changed

private:
    void load();
    void loadFields(const class QSqlRecord& record);
    void rebuildVisible();
    QVariant rawValue(int rawRow, int column) const;
    int rawCurrent() const;
    void applyValue(int column, const QVariant& value);
    void writePost();
    void writeBack();
    QVector<ColumnValue> storedValues(int raw) const;
    void refuseChangedRow();
    void rereadStored(int raw);
    void insertRow();
    QVector<ColumnChange> updateRow();
    void deleteRow(int raw);
    void checkWidths() const;
    QVariant convertText(const Field& f, const QString& text) const;
    void notifyRows();
    void notifyCurrent();
    void requireOpen() const;
    void runMasterChange();

    QString m_name;
    Database* m_db = nullptr;
    QString m_sql;
    QVariantList m_params;
    QString m_baseTable;
    QString m_keyField = QStringLiteral("Id");
    bool m_readOnly = false;
    bool m_memory = false;
    bool m_loading = false;
    State m_state = State::Inactive;

    QVector<Field> m_fields;
    mutable QHash<QString, int> m_fieldIndex; // case-folded name → field, made when first asked
    QVector<QVector<QVariant>> m_rows;
    // Live sets: each row's stored columns as the database gave them (before the conversion to
    // the field's type), for the check that nobody changed them before a post writes.
    QVector<QVector<QVariant>> m_stored;
    QVector<int> m_visible;       // raw row of each visible row
    int m_current = -1;           // visible row
    QVector<QVariant> m_original; // the current row before the pending edit
    int m_insertedRaw = -1;

    QHash<int, Calculation> m_calculations;
    QHash<QString, SetTextHook> m_setText;
    QHash<QString, ValidateHook> m_validate;
    BeforePostHook m_beforePost;
    BeforePostHook m_beforeDelete;
    Hook m_afterPost;
    AfterWriteHook m_afterWrite;
    Hook m_afterInsert;
    Hook m_afterScroll;
    ReloadHook m_reload;
    RowPredicate m_filter;
    // Refusals held, by lower-case field name: the message a post is refused with.
    QHash<QString, QString> m_refusals;
    bool m_posting = false;

    QPointer<Dataset> m_master;
    MasterParams m_masterParams;
    int m_disabled = 0;
    bool m_pendingNotify = false;
};
