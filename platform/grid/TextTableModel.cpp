/*
 * Feeds a Qt view from a callback: setCells() swaps callback, count and headers inside one model
 * reset, and data() asks the callback for a cell only on request.
 */
#include "platform/grid/TextTableModel.h"

#include <algorithm>

void TextTableModel::setCells(int count, Cell cell, const QStringList& headers, int minRows) {
    beginResetModel();
    // A count of 0 without a callback makes data() refuse each row before it could call an empty
    // function.
    m_count = cell ? count : 0;
    m_cell = std::move(cell);
    m_headers = headers;
    m_minRows = minRows;
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // With 3 rows and a minimum of 10, rows 3 to 9 exist but read as empty.
    return std::max(m_minRows, m_count);
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        index.row() >= m_count)
        return {};
    return m_cell(index.row(), index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.value(section);
}
