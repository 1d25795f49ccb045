#pragma once

// Shows a Dataset's visible rows in item views (grids). Edits go through the dataset, so its
// hooks and rules apply; the dataset's current row follows the view's current index when the
// view calls setCurrentRow.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class Dataset;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // The fields shown as columns, in order; empty = every field of the dataset.
    void setColumns(const QStringList& fields);
    QString fieldOfColumn(int column) const;
    int columnOfField(const QString& field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The last error of an edit made through setData (views can't receive exceptions).
    const QString& lastError() const { return m_lastError; }

signals:
    void editFailed(const QString& message);

private:
    QStringList shownFields() const;
    QPointer<Dataset> m_dataset;
    QStringList m_columns;
    QString m_lastError;
};
