#pragma once

// A read-only table of texts over rows held elsewhere (a file's rows read for a preview): no
// copy and no item per cell, so ten thousand rows of fifty columns cost only the rows
// themselves. The owner of the rows calls setRows() again after changing them.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `rows` (null for none) under `headers`, one column a header; at least `minRows`
    // rows, those beyond `rows` empty. A row shorter than the headers shows empty cells.
    void setRows(const QVector<QStringList>* rows, const QStringList& headers, int minRows = 0);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const QVector<QStringList>* m_rows = nullptr;
    QStringList m_headers;
    int m_minRows = 0;
};
