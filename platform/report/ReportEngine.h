#pragma once

// Lays a Report out into pages. Each page is kept twice: as a QPicture (drawn in units of
// 1/100 mm, so any device can replay it at its own resolution) and as a list of the placed
// items, so that tests and callers can see what was placed where without looking at pixels.

#include "platform/report/Report.h"

#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

// One placed item on a page (a stretched text gives one entry per printed line).
struct PlacedItem {
    QString item; // the report item's name
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QRectF rect;  // millimetres from the paper's top-left corner
    QString text; // printed text; empty for lines, shapes and images
};

class QPainter;

class ReportPage {
public:
    const QPicture& picture() const { return m_picture; }
    // Draws the page with its top-left corner at the painter's origin, at `pixelsPerMm` of the
    // painter's device. (QPicture scales itself by the device's resolution on replay; this
    // takes that into account.)
    void paint(QPainter& painter, double pixelsPerMm) const;
    const QVector<PlacedItem>& items() const { return m_items; }
    QStringList texts() const;                                 // in placing order
    QVector<PlacedItem> itemsNamed(const QString& name) const; // by item name
    bool hasText(const QString& text) const;                   // an exact printed text
    int pageNumber() const { return m_number; }                // within its numbering
    int pageCount() const { return m_count; }                  // of its numbering

private:
    friend class ReportEngine;
    QPicture m_picture;
    QVector<PlacedItem> m_items;
    int m_number = 1;
    int m_count = 1;
};

class ReportDocument {
public:
    static constexpr double UnitsPerMm = 100; // picture units

    int pageCount() const { return int(m_pages.size()); }
    const ReportPage& page(int index) const { return m_pages.at(index); }
    const QVector<ReportPage>& pages() const { return m_pages; }
    QSizeF pageSize() const { return m_pageSize; } // millimetres, as oriented
    Qt::Orientation orientation() const { return m_orientation; }
    QSizeF paperSize() const { return m_paperSize; } // as in portrait
    // 0-based pages on which `text` is printed exactly.
    QVector<int> pagesWithText(const QString& text) const;

private:
    friend class ReportEngine;
    QVector<ReportPage> m_pages;
    QSizeF m_pageSize{210, 297};
    QSizeF m_paperSize{210, 297};
    Qt::Orientation m_orientation = Qt::Vertical;
};

class ReportEngine {
public:
    // Generates the whole report (both passes when it asks for two). Exceptions thrown by
    // event handlers (a database error, say) travel to the caller; the busy cursor shown
    // meanwhile is taken down either way.
    static ReportDocument generate(Report& report);
};
