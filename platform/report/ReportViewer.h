#pragma once

// Shows generated report pages one at a time, with zoom and paging. ReportViewer is the page
// area alone (forms that bring their own buttons use it); ReportPreview adds a button row.

#include "platform/report/ReportEngine.h"

#include <QScrollArea>
#include <QWidget>

class QLabel;
class QLineEdit;
class WholeNumberEdit;
class QToolButton;
class Report;

class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Percent };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Generates `report` (kept, not owned, for regenerate()) and shows its first page.
    void setReport(Report* report);
    Report* report() const { return m_report; }
    // Generates the report again (after its margins changed, say) and stays on the same page
    // where it still exists.
    void regenerate();
    // Shows pages generated elsewhere.
    void setDocument(const ReportDocument& document);
    const ReportDocument& document() const { return m_document; }
    void clear();

    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; } // 1-based; 0 when there are no pages
    void gotoPage(int page);                   // clamped to the pages there are
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    void setZoomPercent(int percent); // switches to ZoomMode::Percent; 10 to 400
    int zoomPercent() const;          // the zoom in effect, as a whole number
    void zoomIn();
    void zoomOut();

    static constexpr int DeadSpace = 30; // pixels around the page

signals:
    void pageChanged(int page);
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double scale() const; // pixels per millimetre in effect
    double pixelsPerMmAt100() const;
    void updateView();

    class PageWidget;
    PageWidget* m_pageWidget;
    Report* m_report = nullptr;
    ReportDocument m_document;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::WholePage;
    int m_percent = 100;
};

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ReportViewer* viewer() const { return m_viewer; }

private:
    void refresh();
    QToolButton* addButton(const QString& objectName, const QString& text, const QString& toolTip);

    ReportViewer* m_viewer;
    WholeNumberEdit* m_pageEdit;
    QLabel* m_pageCount;
    QLabel* m_zoom;
    QWidget* m_buttons;
};
