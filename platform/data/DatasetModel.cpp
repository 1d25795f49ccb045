#include "platform/data/DatasetModel.h"

#include "platform/data/Dataset.h"
#include "platform/text/NorDate.h"

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    connect(dataset, &Dataset::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(dataset, &Dataset::rowDataChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

void DatasetModel::setColumns(const QStringList& fields) {
    beginResetModel();
    m_columns = fields;
    endResetModel();
}

QStringList DatasetModel::shownFields() const {
    if (!m_columns.isEmpty() || !m_dataset)
        return m_columns;
    QStringList all;
    for (const auto& f : m_dataset->fields())
        all << f.name;
    return all;
}

QString DatasetModel::fieldOfColumn(int column) const {
    return shownFields().value(column);
}

int DatasetModel::columnOfField(const QString& field) const {
    const QStringList fields = shownFields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_dataset ? 0 : m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shownFields().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!m_dataset || !index.isValid())
        return {};
    const QString name = fieldOfColumn(index.column());
    if (!m_dataset->hasField(name))
        return {};
    const QVariant v = m_dataset->valueAt(index.row(), name);
    const FieldType type = m_dataset->field(name).type;
    switch (role) {
    case Qt::DisplayRole:
        if (type == FieldType::Logical)
            return {};
        if (type == FieldType::Date)
            return formatNorwegianDate(v.toDate());
        return v;
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (type == FieldType::Logical)
            return v.toBool() ? Qt::Checked : Qt::Unchecked; // null shows unticked
        return {};
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_dataset || !index.isValid())
        return false;
    const QString name = fieldOfColumn(index.column());
    try {
        m_dataset->setCurrentRow(index.row());
        if (role == Qt::CheckStateRole)
            m_dataset->setValue(name, value.toInt() == Qt::Checked);
        else if (value.metaType().id() == QMetaType::QString)
            m_dataset->setText(name, value.toString());
        else
            m_dataset->setValue(name, value);
        m_lastError.clear();
        return true;
    } catch (const DbError& e) {
        m_lastError = e.message();
        emit editFailed(m_lastError);
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fieldOfColumn(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_dataset || !index.isValid())
        return f;
    const QString name = fieldOfColumn(index.column());
    if (!m_dataset->hasField(name))
        return f;
    const auto& field = m_dataset->field(name);
    if (m_dataset->isReadOnly() || field.calculated)
        return f;
    if (field.type == FieldType::Logical)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}
