#pragma once

// The rows a report walks through. A pipeline hands out one record at a time over a dataset or
// over a plain in-memory table, skips records a callback refuses, and, as the detail of a
// sub-report, keeps only the records whose link field matches the master's current record.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class Dataset;

// A plain table for reports that build their rows in code; columns can be added at run time
// (cross tables), and a value of a column that does not exist reads as null.
class ReportTable {
public:
    ReportTable() = default;
    explicit ReportTable(const QStringList& fields);

    int addField(const QString& name); // returns the column; an existing name is reused
    int fieldIndex(const QString& name) const;
    const QStringList& fields() const { return m_fields; }

    int appendRow(const QVariantList& values = {});
    void setValue(int row, const QString& field, const QVariant& value);
    QVariant value(int row, const QString& field) const;
    int rowCount() const { return int(m_rows.size()); }
    void clear() {
        m_rows.clear();
        ++m_version;
    }
    // Changes with every change of the rows or columns (a linked pipeline's index follows it).
    quint64 version() const { return m_version; }

private:
    QStringList m_fields;
    QHash<QString, int> m_exact; // name as given -> column
    QHash<QString, int> m_index; // lower-case name -> column
    QVector<QVariantList> m_rows;
    quint64 m_version = 1;
};

class DataPipeline {
public:
    using SkipRecord = std::function<bool(const DataPipeline&)>;

    explicit DataPipeline(const QString& name = QString()) : m_name(name) {}
    virtual ~DataPipeline() = default;
    DataPipeline(const DataPipeline&) = delete;
    DataPipeline& operator=(const DataPipeline&) = delete;

    const QString& name() const { return m_name; }

    // Records for which the callback returns true are passed over.
    void setSkipRecord(SkipRecord skip) { m_skip = std::move(skip); }
    // As the detail of `master`: only records whose `detailField` equals the master's current
    // `masterField`.
    void setMaster(DataPipeline* master, const QString& masterField, const QString& detailField);
    DataPipeline* master() const { return m_master; }

    // Walking: open() collects the records (applying link and skip) and goes to the first.
    void open();
    bool eof() const { return m_pos >= m_records.size(); }
    bool next(); // false at the end
    bool first();
    int recordNo() const { return m_pos; } // 0-based place among the collected records

    // The current record's value; null when the field is unknown or there is no record.
    QVariant value(const QString& field) const;
    virtual bool hasField(const QString& field) const = 0;

protected:
    virtual int sourceRowCount() const = 0;
    virtual QVariant sourceValue(int sourceRow, const QString& field) const = 0;
    // Called when the pipeline makes a source row current (datasets follow it).
    virtual void sourceMoved(int /*sourceRow*/) {}
    // A number that changes whenever the source's rows change, or 0 when the source can't tell;
    // with it, a linked pipeline finds the rows of each master record through an index instead
    // of reading every row again for every master record.
    virtual quint64 sourceVersion() const { return 0; }

private:
    void moveTo(int pos);
    void collectLinked(const QVariant& key);

    QString m_name;
    SkipRecord m_skip;
    DataPipeline* m_master = nullptr;
    QString m_masterField;
    QString m_detailField;
    QVector<int> m_records;
    int m_pos = 0;
    // The rows of each link value (as text; a candidate is compared exactly), and the source
    // version it was built from.
    QHash<QString, QVector<int>> m_linkIndex;
    quint64 m_linkVersion = 0;
};

// Over a Dataset's visible rows; the dataset's current row follows the pipeline, so event
// handlers may read the dataset directly. The dataset must be open when the report runs.
class DatasetPipeline : public DataPipeline {
public:
    explicit DatasetPipeline(Dataset* dataset, const QString& name = QString());
    Dataset* dataset() const { return m_dataset; }
    bool hasField(const QString& field) const override;

protected:
    int sourceRowCount() const override;
    QVariant sourceValue(int sourceRow, const QString& field) const override;
    void sourceMoved(int sourceRow) override;

private:
    Dataset* m_dataset; // not owned; must outlive the pipeline
};

// Over a ReportTable (not owned; it must outlive the run).
class TablePipeline : public DataPipeline {
public:
    explicit TablePipeline(const ReportTable* table, const QString& name = QString());
    bool hasField(const QString& field) const override;

protected:
    int sourceRowCount() const override;
    QVariant sourceValue(int sourceRow, const QString& field) const override;
    quint64 sourceVersion() const override { return m_table ? m_table->version() : 0; }

private:
    const ReportTable* m_table;
};
