#pragma once

// The smaller parts of a GridView around its table: the group-by box above it, the bar that
// names the active column filters, the footer under the columns, and the column chooser.

#include "platform/ui/Malform.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class GridModel;
class QHeaderView;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QToolButton;

// Shows the grouped columns as buttons (a click removes the grouping) and takes column
// captions dropped from the header.
class GroupByBox : public QFrame {
    Q_OBJECT
public:
    GroupByBox(GridModel* model, QWidget* parent);
    void refresh();
    void setMalform(Malform malform);

signals:
    void groupRequested(int column);
    void ungroupRequested(int column);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    GridModel* m_model;
    QHBoxLayout* m_layout;
    QLabel* m_hint;
    Malform m_malform = Malform::Bokmal;
};

class FilterBar : public QFrame {
    Q_OBJECT
public:
    FilterBar(GridModel* model, QWidget* parent);
    void refresh();
    void setMalform(Malform malform);
    QString text() const;

signals:
    void clearRequested();

private:
    GridModel* m_model;
    QLabel* m_text;
    QToolButton* m_clear;
    Malform m_malform = Malform::Bokmal;
};

// Texts under the columns that have a footer, lined up with the columns as they scroll.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(GridModel* model, QHeaderView* header, QWidget* parent);
    // Columns below `count` are fixed at the left and shown by `header`.
    void setFixedColumns(QHeaderView* header, int count);
    bool hasTexts() const;
    QString textOf(int column) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect cellRect(int column) const;

    GridModel* m_model;
    QHeaderView* m_header;
    QPointer<QHeaderView> m_fixedHeader;
    int m_fixedCount = 0;
};

// A small window listing the columns a user may show or hide.
class ColumnChooser : public QFrame {
    Q_OBJECT
public:
    ColumnChooser(GridModel* model, QWidget* parent);
    void refresh(const std::function<bool(int column)>& isShown);
    void setMalform(Malform malform);

signals:
    void columnToggled(int column, bool shown);

private:
    GridModel* m_model;
    QListWidget* m_list;
};
