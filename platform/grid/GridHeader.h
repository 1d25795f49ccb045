#pragma once

// The column header of a GridView: a strip of band captions above the column captions (when
// the view has bands), a filter button in each section while column filtering is allowed, and
// dragging a caption out of the header to group by its column. Captions may wrap at word
// boundaries; a tooltip names what a caption or band strip stands for in full.

#include <QHash>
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

    // ---- Wrapped captions -------------------------------------------------------------------
    // While on, captions break at word boundaries to fit their section (or band) width, and
    // the column captions and the band strip are `columnLines` and `bandLines` lines high (the
    // view works these out, so that both parts of a grid have the same height).
    void setWrapCaptions(bool on, int columnLines = 1, int bandLines = 1);
    bool wrapsCaptions() const { return m_wrap; }
    int captionLines() const { return m_columnLines; }
    int bandLines() const { return m_bandLines; }
    // The least section width that shows `text` on at most `maxLines` lines, never narrower
    // than its longest word, with the margins (and the filter button while it shows).
    int sectionWidthFor(const QString& text, int maxLines) const;
    // The same for a band strip.
    int bandWidthFor(const QString& text, int maxLines) const;
    // The lines `text` takes in a section (or band strip) `width` pixels wide.
    int linesIn(const QString& text, int width) const;
    int bandLinesIn(const QString& text, int width) const;
    // While captions wrap: the width the caption asks for (at the view's most lines) and the
    // height of its lines.
    QSize sectionSizeFromContents(int logical) const override;
    // What the header shows as tooltip at `pos` (viewport coordinates): the band's tooltip in
    // the band strip, else the column's; empty over nothing.
    QString toolTipAt(const QPoint& pos) const;

signals:
    void filterButtonClicked(int logical, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintBands(QPainter& painter) const;
    void paintBandStrip(QPainter& painter, int band, int left, int right) const;
    void paintFilterButton(QPainter& painter, int logical, const QRect& section) const;
    void startGroupDrag(int logical);
    // What a section (or strip) is wider than its text: the style's margins and the button.
    int padding(bool filterButton) const;
    int widthFor(const QString& text, int maxLines, bool filterButton) const;
    int linesIn(const QString& text, int width, bool filterButton) const;
    // `lines` lines of caption with the style's margins.
    int heightOfLines(int lines) const;
    // The caption broken into the lines it shows in a section (or strip) `width` wide.
    QString wrapped(const QString& text, int width, bool filterButton) const;

    GridModel* m_model;
    const QVector<GridBand>* m_bands;
    bool m_filterButtons = false;
    bool m_groupDrag = false;
    bool m_handingOver = false;
    bool m_wrap = false;
    int m_columnLines = 1;
    int m_bandLines = 1;
    int m_pressed = -1;
    QPoint m_pressPos;
    // Measures of this header's font and style, forgotten when either changes.
    void forgetMeasures(const QEvent* event) const;
    const QString& fontKey() const;
    mutable QString m_fontKey;
    mutable int m_padding = -1;
    mutable QHash<int, int> m_lineHeights;
    mutable QHash<QString, QSize> m_sectionSizes;
    mutable bool m_sizedWithSortIndicator = false;
};
