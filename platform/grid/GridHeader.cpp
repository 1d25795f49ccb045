#include "platform/grid/GridHeader.h"

#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kFilterButtonWidth = 14;
}

GridHeader::GridHeader(GridModel* model, const QVector<GridBand>* bands, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model), m_bands(bands) {
    setModel(model);
    setSectionsClickable(true);
    setHighlightSections(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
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
    return QHeaderView::sizeHint().height();
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (hasBands())
        size.setHeight(size.height() + bandHeight());
    return size;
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
