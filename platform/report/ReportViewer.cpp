/*
 * Shows one page of a generated document in a scroll area, with a bar of zoom and page buttons
 * around it. The viewer holds the document, the current page (1-based, 0 for none) and the zoom
 * mode; its inner widget reads these each time it paints. Changes of page go through gotoPage()
 * and changes of size through updateView(), and both emit signals. The preview's buttons call the
 * viewer, and its labels are filled from the viewer again whenever one of those signals arrives.
 */
#include "platform/report/ReportViewer.h"

#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h" // DataWidgets holds a guarded pointer to one
#include "platform/text/WholeNumber.h"
#include "platform/ui/WholeNumberEdit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {
// Must stay in ascending order: zooming searches it by bisection, and its first and last entries
// are the limits for a zoom set in percent.
constexpr std::array<int, 11> ZoomSteps{10, 25, 50, 75, 100, 125, 150, 200, 250, 300, 400};
}

class ReportViewer::PageWidget : public QWidget {
public:
    explicit PageWidget(ReportViewer* viewer) : QWidget(viewer), m_viewer(viewer) {}

protected:
    // The page is white paper on the viewer's dark background, also while there is no page
    // to show (before the first run, or after the viewer was emptied).
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const ReportDocument& doc = m_viewer->m_document;
        const double scale = m_viewer->scale();
        const QRectF paper(DeadSpace, DeadSpace, doc.pageSize().width() * scale,
                           doc.pageSize().height() * scale);
        p.fillRect(paper, Qt::white);
        if (m_viewer->m_page < 1 || m_viewer->m_page > doc.pageCount())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(paper.topLeft());
        // From here the origin is the paper's corner, and the clip keeps items that reach past the
        // edge off the dark background.
        p.setClipRect(QRectF(QPointF(0, 0), paper.size()));
        doc.page(m_viewer->m_page - 1).paint(p, scale);
    }

private:
    ReportViewer* m_viewer;
};

ReportViewer::ReportViewer(QWidget* parent)
    : QScrollArea(parent), m_pageWidget(new PageWidget(this)) {
    setWidget(m_pageWidget);
    // The page widget keeps the size updateView() gives it; a resizable one would be stretched to
    // the viewport and lose its scale.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report* report) {
    m_report = report;
    // Makes regenerate() open the new report on page 1 instead of keeping the place in the old
    // one.
    m_page = 0;
    regenerate();
}

void ReportViewer::regenerate() {
    if (!m_report) {
        clear();
        return;
    }
    // The reader's place is kept across a new run: on page 7, a result of only 4 pages shows page
    // 4. If generate() throws, the document and page are still as they were, since both are
    // changed only after it returns.
    const int keep = m_page;
    m_document = ReportEngine::generate(*m_report);
    // Without this reset, gotoPage() would see the same number and return early, with no signal
    // for the new document.
    m_page = 0;
    gotoPage(keep > 0 ? keep : 1);
    updateView();
}

void ReportViewer::setDocument(const ReportDocument& document) {
    m_document = document;
    m_page = 0;
    gotoPage(1);
    updateView();
}

void ReportViewer::clear() {
    m_report = nullptr;
    m_document = ReportDocument();
    m_page = 0;
    // The empty document still has a default page size, so a blank sheet is shown. The signal
    // below is sent directly because m_page is already 0 and gotoPage(0) would do nothing.
    updateView();
    emit pageChanged(0);
}

void ReportViewer::gotoPage(int page) {
    // An empty document is handled apart because std::clamp needs a lower limit no greater than
    // the upper one.
    const int target = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    if (target == m_page)
        return;
    m_page = target;
    m_pageWidget->update();
    verticalScrollBar()->setValue(0);
    emit pageChanged(m_page);
}

void ReportViewer::setZoomMode(ZoomMode mode) {
    m_mode = mode;
    updateView();
}

void ReportViewer::setZoomPercent(int percent) {
    m_percent = std::clamp(percent, ZoomSteps.front(), ZoomSteps.back());
    m_mode = ZoomMode::Percent;
    updateView();
}

int ReportViewer::zoomPercent() const {
    // Worked out from the scale in use, so it also gives a figure when the page is fitted to the
    // window.
    return qRound(scale() / pixelsPerMmAt100() * 100);
}

void ReportViewer::zoomIn() {
    const int now = zoomPercent();
    // Finds the first step above the current zoom: 100 goes to 125, and a fitted 87 goes to 100.
    // At 400 there is none, so it stays.
    auto it = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), now);
    setZoomPercent(it == ZoomSteps.end() ? ZoomSteps.back() : *it);
}

void ReportViewer::zoomOut() {
    const int now = zoomPercent();
    // Finds the first step not below the current zoom and takes the one before it: both 100 and a
    // fitted 87 go to 75. At 10 it stays.
    auto it = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), now);
    setZoomPercent(it == ZoomSteps.begin() ? ZoomSteps.front() : *std::prev(it));
}

double ReportViewer::pixelsPerMmAt100() const {
    return logicalDpiX() / 25.4;
}

double ReportViewer::scale() const {
    const QSizeF page = m_document.pageSize();
    const QSize room = viewport()->size() - QSize(2 * DeadSpace, 2 * DeadSpace);
    // With 630 x 594 pixels of room and a 210 x 297 mm page, the width allows 3 pixels per mm and
    // the height 2, so the whole page is shown at 2. The floor of 1 pixel keeps the scale positive
    // in a tiny window.
    const double byWidth = std::max(1, room.width()) / page.width();
    switch (m_mode) {
    case ZoomMode::WholePage:
        return std::min(byWidth, std::max(1, room.height()) / page.height());
    case ZoomMode::PageWidth:
        return byWidth;
    case ZoomMode::Percent:
        break;
    }
    return pixelsPerMmAt100() * m_percent / 100.0;
}

void ReportViewer::updateView() {
    const double s = scale();
    const QSizeF page = m_document.pageSize();
    // The dead space on both sides matches the offset at which paintEvent() puts the paper.
    m_pageWidget->resize(qRound(page.width() * s) + 2 * DeadSpace,
                         qRound(page.height() * s) + 2 * DeadSpace);
    m_pageWidget->update();
    emit zoomChanged(zoomPercent());
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A zoom set in percent doesn't depend on the window's size, but the fitted modes must be
    // worked out again.
    if (m_mode != ZoomMode::Percent)
        updateView();
}

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent), m_viewer(new ReportViewer(this)),
      m_pageEdit(new WholeNumberEdit(1, 9999, this)), m_pageCount(new QLabel(this)),
      m_zoom(new QLabel(this)), m_buttons(new QWidget(this)) {
    auto* row = new QHBoxLayout(m_buttons);
    // The layout must exist before the first addButton(), which appends to it; the order of the
    // calls below is the order on screen.
    row->setContentsMargins(2, 2, 2, 2);
    using Mode = ReportViewer::ZoomMode;
    connect(addButton("btnZoomInn", "+", "Forstørr"), &QToolButton::clicked, m_viewer,
            &ReportViewer::zoomIn);
    connect(addButton("btnZoomUt", "-", "Forminsk"), &QToolButton::clicked, m_viewer,
            &ReportViewer::zoomOut);
    connect(addButton("btnSidebredde", "↔", "Sidebredde"), &QToolButton::clicked, m_viewer,
            [this] { m_viewer->setZoomMode(Mode::PageWidth); });
    connect(addButton("btnHeleSiden", "▭", "Hele siden"), &QToolButton::clicked, m_viewer,
            [this] { m_viewer->setZoomMode(Mode::WholePage); });
    connect(addButton("btnForste", "|◀", "Første side"), &QToolButton::clicked, m_viewer,
            &ReportViewer::firstPage);
    connect(addButton("btnForrige", "◀", "Forrige side"), &QToolButton::clicked, m_viewer,
            &ReportViewer::priorPage);
    m_pageEdit->setObjectName(QStringLiteral("txtSide"));
    m_pageEdit->setMaximumWidth(50);
    row->addWidget(m_pageEdit);
    m_pageCount->setObjectName(QStringLiteral("lblAntallSider"));
    row->addWidget(m_pageCount);
    connect(addButton("btnNeste", "▶", "Neste side"), &QToolButton::clicked, m_viewer,
            &ReportViewer::nextPage);
    connect(addButton("btnSiste", "▶|", "Siste side"), &QToolButton::clicked, m_viewer,
            &ReportViewer::lastPage);
    m_zoom->setObjectName(QStringLiteral("lblZoom"));
    row->addWidget(m_zoom);
    row->addStretch();
    connect(m_pageEdit, &QLineEdit::returnPressed, this, [this] {
        // A page number as typed ("2,5" is no page 25): anything else is told and stays.
        const std::optional<int> page = m_pageEdit->number();
        if (!page) {
            DataWidgets::reportError(notAWholeNumber(m_pageEdit->text()));
            m_pageEdit->selectAll();
            return;
        }
        m_viewer->gotoPage(*page);
        // Needed when the page doesn't change: typing 99 on the last page, 5, is clamped to 5 and
        // emits nothing, so the box would keep showing 99.
        refresh();
    });
    connect(m_viewer, &ReportViewer::pageChanged, this, &ReportPreview::refresh);
    // This also updates the page count when a new document is empty, since gotoPage() then emits
    // nothing.
    connect(m_viewer, &ReportViewer::zoomChanged, this, &ReportPreview::refresh);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_buttons);
    layout->addWidget(m_viewer, 1);
    refresh();
}

QToolButton* ReportPreview::addButton(const QString& objectName, const QString& text,
                                      const QString& toolTip) {
    auto* button = new QToolButton(m_buttons);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    m_buttons->layout()->addWidget(button);
    return button;
}

void ReportPreview::refresh() {
    // With no page to show, the box is left empty rather than showing 0.
    m_pageEdit->setText(m_viewer->currentPage() > 0 ? QString::number(m_viewer->currentPage())
                                                    : QString());
    m_pageCount->setText(QStringLiteral("av %1").arg(m_viewer->pageCount()));
    m_zoom->setText(QStringLiteral("%1 %").arg(m_viewer->zoomPercent()));
}
