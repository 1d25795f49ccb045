#pragma once

// A read-only table of texts over rows held elsewhere (a file's rows read for a preview), each
// text asked for as it is painted: no copy and no item per cell, so ten thousand rows of fifty
// columns cost only the rows themselves. The owner of the rows calls setCells() again after
// changing them.

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `count` rows whose texts `cell` gives as they are painted (none without `cell`)
    // under `headers`, one column a header; at least `minRows` rows, those beyond `count` empty.
    using Cell = std::function<QString(int row, int column)>;
    void setCells(int count, Cell cell, const QStringList& headers, int minRows = 0);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int m_count = 0;
    Cell m_cell;
    QStringList m_headers;
    int m_minRows = 0;
};
