/*
 * Draws the grouping, the filters, the footer texts and the column list from the grid model, and
 * passes what the user asks for on as signals. Nothing here changes the model or listens to it:
 * the owner acts on a signal and then calls refresh, or repaints the footer, which reads the model
 * each time it paints. Columns are passed around by their number in the model, also where a part
 * shows only some of them.
 */
#include "platform/grid/GridParts.h"

#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTekster.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString captionOf(const GridModel& model, int column) {
    return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The dragged data is the column number as decimal text, so "3" gives 3. Missing data, another
// format or text that is no number gives -1, which both drag handlers take as "not a column".
int droppedColumn(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QString::fromUtf8(GridHeader::kColumnMime)))
        return -1;
    bool ok = false;
    const int column = mime->data(QString::fromUtf8(GridHeader::kColumnMime)).toInt(&ok);
    return ok ? column : -1;
}

} // namespace

// ---- GroupByBox -----------------------------------------------------------------------------

GroupByBox::GroupByBox(GridModel* model, QWidget* parent)
    : QFrame(parent), m_model(model), m_layout(new QHBoxLayout(this)), m_hint(new QLabel(this)) {
    setObjectName(QStringLiteral("grupperingsboks"));
    m_hint->setObjectName(QStringLiteral("lblGrupperingshjelp"));
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->addWidget(m_hint);
    m_layout->addStretch();
    // Comes last because it runs refresh, which places its buttons by the hint's position in the
    // layout.
    setMalform(Malform::Bokmal);
}

void GroupByBox::setMalform(Malform malform) {
    m_malform = malform;
    m_hint->setText(gridTekst("lblGrupperingshjelp", malform));
    refresh();
}

void GroupByBox::refresh() {
    for (QToolButton* old : findChildren<QToolButton*>())
        delete old;
    const QVector<int>& grouped = m_model->groupColumns();
    m_hint->setVisible(grouped.isEmpty());
    for (int i = 0; i < grouped.size(); ++i) {
        const int column = grouped[i];
        auto* chip = new QToolButton(this);
        chip->setObjectName(QStringLiteral("gruppe_") + m_model->column(column).field);
        chip->setText(captionOf(*m_model, column) + QStringLiteral("  ×"));
        chip->setToolTip(gridTekst("tipsFjernGrupperingen", m_malform));
        // Captures the model's column number, not the position i among the grouped columns.
        connect(chip, &QToolButton::clicked, this,
                [this, column] { emit ungroupRequested(column); });
        // The hint is item 0 of the layout even when hidden, so the buttons start at 1 and the
        // stretch stays last: two groups take places 1 and 2, in grouping order.
        m_layout->insertWidget(i + 1, chip);
    }
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event) {
    // An enter event left unaccepted means Qt sends no drop here, so other dragged data is turned
    // away at the edge.
    if (droppedColumn(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent* event) {
    const int column = droppedColumn(event->mimeData());
    if (column < 0)
        return;
    event->acceptProposedAction();
    emit groupRequested(column);
}

// ---- FilterBar ------------------------------------------------------------------------------

FilterBar::FilterBar(GridModel* model, QWidget* parent)
    : QFrame(parent), m_model(model), m_text(new QLabel(this)), m_clear(new QToolButton(this)) {
    setObjectName(QStringLiteral("filterlinje"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_clear->setObjectName(QStringLiteral("btnFjernFilter"));
    m_clear->setText(QStringLiteral("×"));
    connect(m_clear, &QToolButton::clicked, this, &FilterBar::clearRequested);
    layout->addWidget(m_clear);
    layout->addWidget(m_text, 1);
    setMalform(Malform::Bokmal);
}

void FilterBar::setMalform(Malform malform) {
    m_malform = malform;
    m_clear->setToolTip(gridTekst("tipsFjernFilteret", malform));
    m_text->setText(text());
}

QString FilterBar::text() const {
    QStringList parts;
    const auto& filters = m_model->columnFilters();
    QList<int> columns = filters.keys();
    // The keys of a QHash come in no fixed order; sorted, filters on columns 4 and 1 are named
    // with column 1 first each time.
    std::sort(columns.begin(), columns.end());
    for (int column : columns) {
        const GridFilter& f = filters[column];
        const QString caption = captionOf(*m_model, column);
        switch (f.kind) {
        case GridFilter::Kind::Blanks:
            parts << gridTekst("filterTom", m_malform).arg(caption);
            break;
        case GridFilter::Kind::NonBlanks:
            parts << gridTekst("filterIkkeTom", m_malform).arg(caption);
            break;
        case GridFilter::Kind::Value:
            // Both texts go in by one arg call, so a "%2" inside the caption is left as it is and
            // not filled with the filter's value.
            parts << QStringLiteral("%1 = %2").arg(caption, f.text);
            break;
        }
    }
    return parts.join(gridTekst("filterOg", m_malform));
}

void FilterBar::refresh() {
    m_text->setText(text());
    // The bar shows itself only while a filter is set; setMalform renews the text but leaves this
    // alone.
    setVisible(!m_model->columnFilters().isEmpty());
}

// ---- GridFooter -----------------------------------------------------------------------------

GridFooter::GridFooter(GridModel* model, QHeaderView* header, QWidget* parent)
    : QWidget(parent), m_model(model), m_header(header) {
    setObjectName(QStringLiteral("bunnlinje"));
}

void GridFooter::setFixedColumns(QHeaderView* header, int count) {
    m_fixedHeader = header;
    m_fixedCount = count;
    update();
}

bool GridFooter::hasTexts() const {
    for (const auto& c : m_model->columns())
        if (!c.footer.isEmpty())
            return true;
    return false;
}

QString GridFooter::textOf(int column) const {
    QString text = m_model->column(column).footer;
    // Each "#" becomes the number of data rows after the filters, rows in closed groups included:
    // "Sum #" with 12 rows reads "Sum 12".
    return text.replace(u'#', QString::number(m_model->dataRowCount()));
}

QSize GridFooter::sizeHint() const {
    return QSize(100, fontMetrics().height() + 8);
}

QRect GridFooter::cellRect(int column) const {
    const bool fixed = column < m_fixedCount && m_fixedHeader;
    const QHeaderView* header = fixed ? m_fixedHeader.data() : m_header;
    // The empty rectangle makes paintEvent skip the column. Its right() is -1, so a hidden fixed
    // column adds -1 + 1 = 0 to the fixed width.
    if (header->isSectionHidden(column))
        return {};
    // The section's position already follows the scrolling. Going through global coordinates lines
    // the footer up with a header that has another parent: a section at -30 in a viewport starting
    // 5 pixels right of the footer lands at -25.
    const QPoint origin = mapFromGlobal(
        header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0)));
    return QRect(origin.x(), 0, header->sectionSize(column), height());
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // The right edge of the fixed columns: widths 80 and 60 from x 0 end at pixels 79 and 139,
    // giving 140.
    int fixedRight = 0;
    for (int c = 0; c < m_fixedCount && m_fixedHeader; ++c)
        fixedRight = qMax(fixedRight, cellRect(c).right() + 1);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->column(c).footer.isEmpty())
            continue;
        const QRect cell = cellRect(c);
        if (cell.isEmpty())
            continue;
        // Scrolled columns are clipped to the space right of the fixed ones, or their texts would
        // run over the fixed footers. Save and restore keep the clip from reaching the next
        // column.
        painter.save();
        if (c >= m_fixedCount)
            painter.setClipRect(QRect(fixedRight, 0, width() - fixedRight, height()));
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, textOf(c));
        painter.restore();
    }
}

// ---- ColumnChooser --------------------------------------------------------------------------

ColumnChooser::ColumnChooser(GridModel* model, QWidget* parent)
    : QFrame(parent, Qt::Tool), m_model(model), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("kolonnevelger"));
    setMalform(Malform::Bokmal);
    m_list->setObjectName(QStringLiteral("lstKolonner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list);
    // itemChanged comes for any change to an item, not just a tick by the user, which is why
    // refresh has to silence the list.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        emit columnToggled(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
}

void ColumnChooser::setMalform(Malform malform) {
    setWindowTitle(gridTekst("kolonnevelger", malform));
}

void ColumnChooser::refresh(const std::function<bool(int)>& isShown) {
    // Filling the list sets data and ticks on items already in it; unblocked, each of these would
    // go out as columnToggled.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!m_model->column(c).inChooser)
            continue;
        auto* item = new QListWidgetItem(captionOf(*m_model, c), m_list);
        // The list row is not the column number once a column is left out: without column 1, list
        // row 1 stands for column 2.
        item->setData(Qt::UserRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(isShown(c) ? Qt::Checked : Qt::Unchecked);
    }
}
