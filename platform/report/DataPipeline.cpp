/*
 * Gathers the row numbers of a source in open() and walks them with moveTo(), which tells the
 * source about each row made current. A linked pipeline asks its master for the key inside open(),
 * so the master must already stand on its record, and open() must be called again after the master
 * moves. ReportTable counts its changes, and that count tells a linked pipeline when its index is
 * stale.
 */
#include "platform/report/DataPipeline.h"

#include "platform/data/Dataset.h"

ReportTable::ReportTable(const QStringList& fields) {
    for (const QString& f : fields)
        addField(f);
}

int ReportTable::addField(const QString& name) {
    // Found without regard to case: adding "name" after "Name" returns the first column.
    const int existing = fieldIndex(name);
    if (existing >= 0)
        return existing;
    m_fields.append(name);
    m_exact.insert(name, int(m_fields.size()) - 1);
    m_index.insert(name.toLower(), int(m_fields.size()) - 1);
    // Rows keep exactly one value per field, which value() relies on when it indexes by column.
    for (QVariantList& row : m_rows)
        row.append(QVariant());
    ++m_version;
    return int(m_fields.size()) - 1;
}

int ReportTable::fieldIndex(const QString& name) const {
    // Names are nearly always asked as they were given: no lower-casing for those.
    const auto exact = m_exact.constFind(name);
    return exact != m_exact.cend() ? *exact : m_index.value(name.toLower(), -1);
}

int ReportTable::appendRow(const QVariantList& values) {
    // Values beyond the fields are dropped and missing ones become null: with three fields, {1} is
    // stored as {1, null, null}.
    QVariantList row = values.mid(0, m_fields.size());
    while (row.size() < m_fields.size())
        row.append(QVariant());
    m_rows.append(row);
    ++m_version;
    return int(m_rows.size()) - 1;
}

void ReportTable::setValue(int row, const QString& field, const QVariant& value) {
    const int column = addField(field);
    m_rows[row][column] = value;
    ++m_version;
}

QVariant ReportTable::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    if (column < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).at(column);
}

void DataPipeline::setMaster(DataPipeline* master, const QString& masterField,
                             const QString& detailField) {
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    // Zero matches no version that collectLinked() compares, so the index is rebuilt for the new
    // detail field.
    m_linkVersion = 0;
}

void DataPipeline::open() {
    m_records.clear();
    if (m_master)
        collectLinked(m_master->value(m_masterField));
    else
        for (int row = 0, rows = sourceRowCount(); row < rows; ++row)
            m_records.append(row);
    m_pos = 0;
    if (m_skip) {
        // The skip callback reads the record through value(), so each row is made current.
        QVector<int> kept;
        // m_records stays whole during the loop because moveTo() and value() read it.
        for (int i = 0; i < m_records.size(); ++i) {
            moveTo(i);
            if (!m_skip(*this))
                kept.append(m_records.at(i));
        }
        m_records = kept;
    }
    moveTo(0);
}

void DataPipeline::collectLinked(const QVariant& key) {
    // A master without a current record, or with a null link value, gives no detail records.
    if (key.isNull())
        return;
    const quint64 version = sourceVersion();
    if (version == 0) {
        for (int row = 0, rows = sourceRowCount(); row < rows; ++row)
            if (sourceValue(row, m_detailField) == key)
                m_records.append(row);
        return;
    }
    if (version != m_linkVersion) {
        m_linkIndex.clear();
        for (int row = 0, rows = sourceRowCount(); row < rows; ++row)
            m_linkIndex[sourceValue(row, m_detailField).toString()].append(row);
        m_linkVersion = version;
    }
    // Different types can share a text, such as the integer 1 and the string "1", hence the second
    // comparison with the key itself.
    for (int row : m_linkIndex.value(key.toString()))
        if (sourceValue(row, m_detailField) == key)
            m_records.append(row);
}

bool DataPipeline::next() {
    moveTo(m_pos + 1);
    return !eof();
}

bool DataPipeline::first() {
    moveTo(0);
    return !eof();
}

void DataPipeline::moveTo(int pos) {
    // The position one past the last record is allowed and means the end: with 3 records, next()
    // at 2 moves to 3 and returns false.
    m_pos = qBound(0, pos, int(m_records.size()));
    if (!eof())
        sourceMoved(m_records.at(m_pos));
}

QVariant DataPipeline::value(const QString& field) const {
    // hasField() also stops a missing dataset or table here, which sourceValue() does not check
    // for.
    if (eof() || !hasField(field))
        return {};
    return sourceValue(m_records.at(m_pos), field);
}

DatasetPipeline::DatasetPipeline(Dataset* dataset, const QString& name)
    : DataPipeline(name), m_dataset(dataset) {}

bool DatasetPipeline::hasField(const QString& field) const {
    return m_dataset && m_dataset->hasField(field);
}

int DatasetPipeline::sourceRowCount() const {
    return m_dataset && m_dataset->isOpen() ? m_dataset->rowCount() : 0;
}

QVariant DatasetPipeline::sourceValue(int sourceRow, const QString& field) const {
    return m_dataset->valueAt(sourceRow, field);
}

void DatasetPipeline::sourceMoved(int sourceRow) {
    if (m_dataset && m_dataset->currentRow() != sourceRow)
        m_dataset->setCurrentRow(sourceRow);
}

TablePipeline::TablePipeline(const ReportTable* table, const QString& name)
    : DataPipeline(name), m_table(table) {}

bool TablePipeline::hasField(const QString& field) const {
    return m_table && m_table->fieldIndex(field) >= 0;
}

int TablePipeline::sourceRowCount() const {
    return m_table ? m_table->rowCount() : 0;
}

QVariant TablePipeline::sourceValue(int sourceRow, const QString& field) const {
    return m_table->value(sourceRow, field);
}
