#pragma once

// Lays a Report out into pages. A page is a list of placed items: what was placed where, with
// everything needed to draw it. That list is the one product of a run: the preview, the printer
// and the PDF writer draw it through ReportPage::paint, and tests read it or compare its text
// dump with a reference file.

#include "platform/report/Report.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QTextDocument;

// How a placed item is drawn, apart from its place and text. The items a report item places
// mostly look alike, so a page keeps one of each look for the whole document and a long report
// holds little more per item than its place and text.
struct PlacedLook {
    QString item; // the report item's name
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    int rotation = 0;
    QColor color = Qt::black;
    double penWidth = 0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor fill;
    ShapeKind shape = ShapeKind::Rectangle;
    QImage image;
    ImageScaling scaling = ImageScaling::KeepAspect;

    bool sameAs(const PlacedLook& other) const;
};

// One placed item on a page (a stretched or rich text gives one entry per printed line).
struct PlacedItem : PlacedLook {
    QRectF rect;  // millimetres from the paper's top-left corner
    QString text; // printed text; empty for lines, shapes and images
    // A line of a laid-out text document: the document and where (mm from its top) the line's
    // rectangle starts. The first line of a document's part on a page draws the whole part
    // (`documentPart`, from `documentPartTop` of the document), so table rules and cell frames
    // between the lines are drawn too; the other lines only name their text.
    std::shared_ptr<QTextDocument> document;
    double documentTop = 0;
    QRectF documentPart;
    double documentPartTop = 0;
};

class QPainter;
class PlacedLooks;

class ReportPage {
public:
    // Draws the page with its top-left corner at the painter's origin, at `pixelsPerMm` of the
    // painter's device.
    void paint(QPainter& painter, double pixelsPerMm) const;
    QVector<PlacedItem> items() const;                         // in placing order
    QStringList texts() const;                                 // in placing order
    QVector<PlacedItem> itemsNamed(const QString& name) const; // by item name
    bool hasText(const QString& text) const;                   // an exact printed text
    int pageNumber() const { return m_number; }                // within its numbering
    int pageCount() const { return m_count; }                  // of its numbering

private:
    friend class ReportEngine;
    friend struct ReportPageFiller;
    struct Stored {
        QRectF rect;
        QString text;
        int look = 0;
        int line = -1; // in m_lines for a line of a text document
    };
    struct DocumentLine {
        std::shared_ptr<QTextDocument> document;
        double top = 0;
        QRectF part;
        double partTop = 0;
    };
    PlacedItem item(const Stored& stored) const;
    QVector<Stored> m_items;
    QVector<DocumentLine> m_lines;
    std::shared_ptr<const PlacedLooks> m_looks;
    int m_number = 1;
    int m_count = 1;
};

class ReportDocument {
public:
    static constexpr double UnitsPerMm = 100; // drawing units

    int pageCount() const { return int(m_pages.size()); }
    const ReportPage& page(int index) const { return m_pages.at(index); }
    const QVector<ReportPage>& pages() const { return m_pages; }
    QSizeF pageSize() const { return m_pageSize; } // millimetres, as oriented
    Qt::Orientation orientation() const { return m_orientation; }
    bool twoSided() const { return m_twoSided; }
    QSizeF paperSize() const { return m_paperSize; } // as in portrait
    // 0-based pages on which `text` is printed exactly.
    QVector<int> pagesWithText(const QString& text) const;

    // The pages as text, one line per placed item in placing order, stable for reference
    // files: "page | band | item | kind | left top width height | text" (no text part for
    // items without text), positions in tenths of a millimetre, a line break in a text
    // written as a backslash and "n".
    QString dump() const;

private:
    friend class ReportEngine;
    QVector<ReportPage> m_pages;
    QSizeF m_pageSize{210, 297};
    QSizeF m_paperSize{210, 297};
    Qt::Orientation m_orientation = Qt::Vertical;
    bool m_twoSided = false;
};

class ReportEngine {
public:
    // Generates the whole report (both passes when it asks for two). Exceptions thrown by
    // event handlers (a database error, say) travel to the caller; the busy cursor shown
    // meanwhile is taken down either way.
    static ReportDocument generate(Report& report);
};

// The room (mm) `text` takes in `font` when it wraps at blanks to lines of at most `lineLength`
// mm, measured as the pages draw it: the width of its longest line (more than `lineLength` when a
// word is longer) and the height of all its lines. A turned text wraps along its box's height.
QSizeF measureWrappedText(const QString& text, const QFont& font, double lineLength);
