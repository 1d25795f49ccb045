#include "platform/grid/TextTableModel.h"

#include <algorithm>

void TextTableModel::setRows(const QVector<QStringList>* rows, const QStringList& headers,
                             int minRows) {
    beginResetModel();
    m_rows = rows;
    m_headers = headers;
    m_minRows = minRows;
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return std::max(m_minRows, m_rows ? int(m_rows->size()) : 0);
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !m_rows ||
        index.row() >= m_rows->size())
        return {};
    return m_rows->at(index.row()).value(index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.value(section);
}
