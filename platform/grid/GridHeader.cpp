#include "platform/grid/GridHeader.h"

#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeaderV2>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kFilterButtonWidth = 14;

struct Wrap {
    QStringList lines;
    int width = 0; // of the widest line, rounded up
};

// `text` broken at word boundaries into lines of at most `width` pixels; a word wider than
// that stands on a line of its own.
Wrap layOut(const QString& text, const QFont& font, QPaintDevice* device, int width) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    Wrap wrap;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 0));
        wrap.lines << text.mid(line.textStart(), line.textLength()).trimmed();
        wrap.width = std::max(wrap.width, int(std::ceil(line.naturalTextWidth())));
    }
    layout.endLayout();
    if (wrap.lines.isEmpty())
        wrap.lines << QString();
    return wrap;
}

// The same captions are measured at every layout of a grid and again in every grid made anew
// (a dialog opened once more), each measure a text shaped several times: what a text gives in a
// font on a screen is kept (a text's layout depends on nothing else), up to a bound.
struct Measure {
    QString font;
    int dpiX = 0;
    int dpiY = 0;
    QString text;
    int limit = 0; // the width, or the most lines
    friend bool operator==(const Measure&, const Measure&) = default;
};

size_t qHash(const Measure& m, size_t seed = 0) {
    return qHashMulti(seed, m.font, m.dpiX, m.dpiY, m.text, m.limit);
}

constexpr qsizetype kMeasuresKept = 4096;

template <typename T, typename Make>
const T& remembered(QHash<Measure, T>& kept, const Measure& key, Make make) {
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    if (kept.size() >= kMeasuresKept)
        kept.clear();
    return *kept.insert(key, make());
}

// A font and the device it is measured on; the font's key is asked once (it costs as much as
// looking the measure up).
struct Lettering {
    const QFont& font;
    const QString& key;
    QPaintDevice* device;

    Measure of(const QString& text, int limit) const {
        return {key, device->logicalDpiX(), device->logicalDpiY(), text, limit};
    }
};

const Wrap& wordWrap(const QString& text, const Lettering& in, int width) {
    static QHash<Measure, Wrap> kept;
    return remembered(kept, in.of(text, width),
                      [&] { return layOut(text, in.font, in.device, width); });
}

// Between the longest word and the whole text on one line, the least width that keeps the
// text on `maxLines` lines (more width never gives more lines).
int leastWidth(const QString& text, const Lettering& in, int maxLines) {
    static QHash<Measure, int> kept;
    return remembered(kept, in.of(text, maxLines), [&] {
        int low = wordWrap(text, in, 0).width;
        int high = std::max(low, wordWrap(text, in, QWIDGETSIZE_MAX).width);
        while (low < high) {
            const int middle = (low + high) / 2;
            if (wordWrap(text, in, middle).lines.size() <= maxLines)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    });
}
} // namespace

GridHeader::GridHeader(GridModel* model, const QVector<GridBand>* bands, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model), m_bands(bands) {
    setModel(model);
    setSectionsClickable(true);
    setHighlightSections(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// A new font or style reaches the viewport before the header itself, and the header's size is
// measured again at once there: what was kept is forgotten at the first of the two.
void GridHeader::forgetMeasures(const QEvent* event) const {
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
        return;
    m_padding = -1;
    m_fontKey.clear();
    m_lineHeights.clear();
    m_sectionSizes.clear();
}

void GridHeader::changeEvent(QEvent* event) {
    forgetMeasures(event);
    QHeaderView::changeEvent(event);
}

void GridHeader::setFilterButtons(bool on) {
    m_filterButtons = on;
    viewport()->update();
}

bool GridHeader::hasBands() const {
    if (m_bands->isEmpty())
        return false;
    for (const GridBand& band : *m_bands)
        if (band.visible)
            return true;
    return false;
}

int GridHeader::bandHeight() const {
    return m_wrap ? heightOfLines(m_bandLines) : QHeaderView::sizeHint().height();
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (m_wrap)
        size.setHeight(heightOfLines(m_columnLines));
    if (hasBands())
        size.setHeight(size.height() + bandHeight());
    return size;
}

// ---- Wrapped captions ---------------------------------------------------------------------

void GridHeader::setWrapCaptions(bool on, int columnLines, int bandLines) {
    const bool changed =
        on != m_wrap || (on && (columnLines != m_columnLines || bandLines != m_bandLines));
    m_wrap = on;
    m_columnLines = std::max(columnLines, 1);
    m_bandLines = std::max(bandLines, 1);
    if (!changed)
        return;
    updateGeometry();
    viewport()->update();
}

int GridHeader::padding(bool filterButton) const {
    if (m_padding < 0) {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.fontMetrics = fontMetrics();
        option.text = QStringLiteral("X");
        const QSize size =
            style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
        m_padding = size.width() - fontMetrics().horizontalAdvance(option.text);
    }
    return m_padding + (filterButton ? kFilterButtonWidth + 2 : 0);
}

int GridHeader::heightOfLines(int lines) const {
    lines = std::max(lines, 1);
    if (const auto it = m_lineHeights.constFind(lines); it != m_lineHeights.constEnd())
        return *it;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.fontMetrics = fontMetrics();
    option.text = QStringList(lines, QStringLiteral("Åg")).join(u'\n');
    const int height =
        style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
    m_lineHeights.insert(lines, height);
    return height;
}

const QString& GridHeader::fontKey() const {
    if (m_fontKey.isEmpty())
        m_fontKey = font().key();
    return m_fontKey;
}

int GridHeader::widthFor(const QString& text, int maxLines, bool filterButton) const {
    return leastWidth(text, Lettering{font(), fontKey(), viewport()}, maxLines) +
           padding(filterButton);
}

int GridHeader::linesIn(const QString& text, int width, bool filterButton) const {
    const int room = width - padding(filterButton);
    return int(wordWrap(text, Lettering{font(), fontKey(), viewport()}, room).lines.size());
}

QString GridHeader::wrapped(const QString& text, int width, bool filterButton) const {
    const int room = width - padding(filterButton);
    return wordWrap(text, Lettering{font(), fontKey(), viewport()}, room).lines.join(u'\n');
}

int GridHeader::sectionWidthFor(const QString& text, int maxLines) const {
    return widthFor(text, maxLines, m_filterButtons);
}

int GridHeader::bandWidthFor(const QString& text, int maxLines) const {
    return widthFor(text, maxLines, false);
}

int GridHeader::linesIn(const QString& text, int width) const {
    return linesIn(text, width, m_filterButtons);
}

int GridHeader::bandLinesIn(const QString& text, int width) const {
    return linesIn(text, width, false);
}

// The header's size is asked again at every new set of columns or rows and every layout, and
// Qt's own answer measures every caption each time: a caption's size is kept until the font or
// style changes (the model gives no font, icon or size of its own).
QSize GridHeader::sectionSizeFromContents(int logical) const {
    if (!m_wrap) {
        if (isSortIndicatorShown() != m_sizedWithSortIndicator) {
            m_sectionSizes.clear();
            m_sizedWithSortIndicator = isSortIndicatorShown();
        }
        const QString text = m_model->headerData(logical, Qt::Horizontal).toString();
        if (const auto it = m_sectionSizes.constFind(text); it != m_sectionSizes.constEnd())
            return *it;
        const QSize size = QHeaderView::sectionSizeFromContents(logical);
        m_sectionSizes.insert(text, size);
        return size;
    }
    const QString text = m_model->headerData(logical, Qt::Horizontal).toString();
    const int width = sectionWidthFor(text, m_columnLines);
    return {width, heightOfLines(linesIn(text, width))};
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const {
    QHeaderView::initStyleOptionForIndex(option, logical);
    if (!m_wrap)
        return;
    option->text = wrapped(option->text, sectionSize(logical), m_filterButtons);
    if (auto* v2 = qstyleoption_cast<QStyleOptionHeaderV2*>(option))
        v2->textElideMode = Qt::ElideNone;
}

QString GridHeader::toolTipAt(const QPoint& pos) const {
    const int logical = logicalIndexAt(pos);
    if (logical < 0 || logical >= m_model->columnCount())
        return {};
    QString text;
    if (hasBands() && pos.y() < bandHeight()) {
        const int band = m_model->column(logical).band;
        if (band < 0 || band >= m_bands->size())
            return {};
        const GridBand& b = m_bands->at(band);
        text = b.toolTip.isEmpty() ? b.caption : b.toolTip;
    } else {
        text = m_model->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString();
    }
    return text.trimmed();
}

bool GridHeader::viewportEvent(QEvent* event) {
    forgetMeasures(event);
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    return true;
}

QRect GridHeader::filterButtonRect(int logical) const {
    const int top = hasBands() ? bandHeight() : 0;
    const int right = sectionViewportPosition(logical) + sectionSize(logical);
    return QRect(right - kFilterButtonWidth - 2, top + 2, kFilterButtonWidth, height() - top - 4);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    const QRect section = hasBands() ? rect.adjusted(0, bandHeight(), 0, 0) : rect;
    QHeaderView::paintSection(painter, section, logical);
    if (m_filterButtons)
        paintFilterButton(*painter, logical, section);
}

void GridHeader::paintFilterButton(QPainter& painter, int logical, const QRect& section) const {
    const QRect button(section.right() - kFilterButtonWidth - 1, section.top() + 2,
                       kFilterButtonWidth, section.height() - 4);
    const bool active = m_model->columnFilters().contains(logical);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(button, active ? palette().highlight() : palette().button());
    QPainterPath arrow;
    const QPointF c = QRectF(button).center();
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    painter.fillPath(arrow, active ? palette().highlightedText() : palette().buttonText());
    painter.restore();
}

void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (!hasBands())
        return;
    QPainter painter(viewport());
    paintBands(painter);
}

// One strip per run of neighbouring visible columns of the same band.
void GridHeader::paintBands(QPainter& painter) const {
    int runBand = -2, runLeft = 0, runRight = 0;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int band = m_model->column(logical).band;
        const int left = sectionViewportPosition(logical);
        if (band != runBand) {
            if (runBand != -2)
                paintBandStrip(painter, runBand, runLeft, runRight);
            runBand = band;
            runLeft = left;
        }
        runRight = left + sectionSize(logical);
    }
    if (runBand != -2)
        paintBandStrip(painter, runBand, runLeft, runRight);
}

void GridHeader::paintBandStrip(QPainter& painter, int band, int left, int right) const {
    if (right <= left || right < 0 || left > viewport()->width())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(left, 0, right - left, bandHeight());
    option.section = 0;
    option.position = QStyleOptionHeader::Middle;
    option.textAlignment = Qt::AlignCenter;
    option.text = band >= 0 && band < m_bands->size() ? m_bands->at(band).caption : QString();
    if (m_wrap)
        option.text = wrapped(option.text, right - left, false);
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_pressed = -1;
    if (hasBands() && pos.y() < bandHeight()) {
        event->accept(); // band captions neither sort nor move
        return;
    }
    const int logical = logicalIndexAt(pos);
    if (m_filterButtons && logical >= 0 && filterButtonRect(logical).contains(pos)) {
        event->accept();
        emit filterButtonClicked(logical, mapToGlobal(filterButtonRect(logical).bottomLeft()));
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressed = logical;
        m_pressPos = pos;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y();
    const int margin = QApplication::startDragDistance();
    if (m_groupDrag && m_pressed >= 0 && (event->buttons() & Qt::LeftButton) &&
        (y < -margin || y > height() + margin)) {
        const int logical = m_pressed;
        m_pressed = -1;
        startGroupDrag(logical);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::startGroupDrag(int logical) {
    // End the header's own press (a click or a move) where it began, so that it does nothing.
    m_handingOver = true;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos),
                        QPointF(mapToGlobal(m_pressPos)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&release);
    m_handingOver = false;
    auto* mime = new QMimeData;
    mime->setData(kColumnMime, QByteArray::number(logical));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}
