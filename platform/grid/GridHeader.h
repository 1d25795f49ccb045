#pragma once

// The column header of a GridView: a strip of band captions above the column captions (when
// the view has bands), a filter button in each section while column filtering is allowed, and
// dragging a caption out of the header to group by its column.

#include <QHeaderView>
#include <QVector>

struct GridBand;
class GridModel;

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr const char* kColumnMime = "application/x-skole-gridcolumn";

    GridHeader(GridModel* model, const QVector<GridBand>* bands, QWidget* parent);

    void setFilterButtons(bool on);
    bool filterButtons() const { return m_filterButtons; }
    void setGroupDrag(bool on) { m_groupDrag = on; }
    bool hasBands() const;
    int bandHeight() const;
    // The filter button of a section, in the header's coordinates.
    QRect filterButtonRect(int logical) const;
    // True while the header ends its own press to hand a caption to a drag; a click reported
    // then is not a click.
    bool isHandingOver() const { return m_handingOver; }

    QSize sizeHint() const override;

signals:
    void filterButtonClicked(int logical, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintBands(QPainter& painter) const;
    void paintBandStrip(QPainter& painter, int band, int left, int right) const;
    void paintFilterButton(QPainter& painter, int logical, const QRect& section) const;
    void startGroupDrag(int logical);

    GridModel* m_model;
    const QVector<GridBand>* m_bands;
    bool m_filterButtons = false;
    bool m_groupDrag = false;
    bool m_handingOver = false;
    int m_pressed = -1;
    QPoint m_pressPos;
};
