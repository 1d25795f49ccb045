#pragma once

// A banded report, measured in millimetres on a page with margins: the model that report forms
// build (at design time in code or at run time) and that ReportEngine lays out into pages.
//
// Bands: title (first page, under the page header), page header and page footer (every page),
// column header (top of every page's body), detail (once per record of the report's pipeline),
// group header and footer (when a group's key changes; groups nest in the order they are added) and
// summary (after the last record). Items sit in a band at a position relative to the band's
// top-left. A text item that stretches grows with its text and pushes the items below it down, and
// the band grows with it; stretched text and child sub-reports may run over a page break. With
// columns (label sheets), detail bands fill the cells; every other band spans the page.

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class DataPipeline;
class Report;
class ReportBand;
class ReportItem;

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter
};

enum class ItemKind {
    Text,
    DataText,
    CalcText,
    Line,
    Shape,
    Image,
    RichText,
    SystemValue,
    SubReport
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };

enum class SystemValue {
    PageNumber,   // within the current page numbering (restarted by groups that ask for it)
    PageCount,    // pages of the current page numbering
    PageNofM,     // "%1 / %2" unless the item's text gives another pattern with %1 and %2
    AbsolutePage, // place in the whole document
    TotalPages,   // pages of the whole document
    Date,         // today, "dd.MM.yyyy" unless the item's text gives a date pattern
    DateTime
};

enum class ImageScaling { Stretch, KeepAspect, None };

enum class ColumnOrder { AcrossThenDown, DownThenAcross };

// What an event handler may ask about the run while it generates.
struct ReportContext {
    int pass = 1;                     // 1, or 2 in the second pass of a two-pass run
    int pageIndex = 0;                // 0-based page being filled
    int pageNumber = 1;               // within the current numbering
    int pageCount = 0;                // known in the second pass only (0 before)
    int pageCountInNumbering = 0;     // idem, of the current numbering
    bool reprint = false;             // a group header repeated at the top of a later page
    DataPipeline* pipeline = nullptr; // the pipeline of the band being generated
};

class ReportItem {
public:
    using Callback = std::function<void(ReportItem&)>;
    using TextCallback = std::function<QString(const ReportItem&)>;
    using Format = std::function<QString(const QVariant&)>;

    ReportItem(ItemKind kind, const QString& name, const QRectF& rectMm);

    ItemKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    ReportBand* band() const { return m_band; }

    QRectF rect() const { return m_rect; } // millimetres, relative to the band
    void setRect(const QRectF& rectMm) { m_rect = rectMm; }
    void setLeft(double mm) { m_rect.moveLeft(mm); }
    void setTop(double mm) { m_rect.moveTop(mm); }
    void setWidth(double mm) { m_rect.setWidth(mm); }
    void setHeight(double mm) { m_rect.setHeight(mm); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Text: the caption of static text, the pattern of system values, the HTML of rich text,
    // and what a data or calculated item shows once its handler has run (set it in a
    // before-print callback to change what prints).
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setBold(bool bold) { m_font.setBold(bold); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // The item grows downwards to hold all its text (and may run over a page break).
    bool stretches() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    // A text that does not fit its box (one line across, or wrapped within the box's height)
    // prints in a smaller font until it fits, not below 5 points; a turned text fits along
    // the box's height. A stretching text grows instead.
    bool shrinksToFit() const { return m_shrink; }
    void setShrinkToFit(bool shrink) { m_shrink = shrink; }
    // A text that shrinks and wraps, given a floor (points): too wide for one line, it first
    // prints smaller on one line down to the floor, and only then wraps within the box, from
    // its own size down. 0 (the default): it wraps at once.
    double shrinkFloor() const { return m_shrinkFloor; }
    void setShrinkFloor(double points) { m_shrinkFloor = points; }
    int rotation() const { return m_rotation; } // 0, 90 or 270 degrees, text of one line
    void setRotation(int degrees) { m_rotation = degrees; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    // Data text: the field of the band's pipeline and how its value becomes text (a Qt date or
    // number pattern, or a callback). A field the pipeline lacks prints nothing.
    QString field() const { return m_field; }
    void setField(const QString& field) { m_field = field; }
    void setFormatPattern(const QString& pattern) { m_formatPattern = pattern; }
    void setFormat(Format format) { m_format = std::move(format); }
    DataPipeline* pipeline() const; // own or the band's
    void setPipeline(DataPipeline* pipeline) { m_pipeline = pipeline; }
    QString formatValue(const QVariant& value) const;

    // Calculated text.
    void setCalculation(TextCallback calc) { m_calc = std::move(calc); }
    const TextCallback& calculation() const { return m_calc; }

    // Lines and shapes. A line runs along the longer side of its rectangle.
    // Stretch with band: the item's bottom keeps its distance to the band's bottom when a
    // stretching text makes the band grow (frames and vertical rules of table rows), and the
    // item is cut where the band runs over a page break.
    bool stretchesWithBand() const { return m_stretchWithBand; }
    void setStretchWithBand(bool stretch) { m_stretchWithBand = stretch; }
    double penWidth() const { return m_penWidth; } // millimetres; 0 = no outline
    void setPenWidth(double mm) { m_penWidth = mm; }
    Qt::PenStyle penStyle() const { return m_penStyle; }
    void setPenStyle(Qt::PenStyle style) { m_penStyle = style; }
    QColor fillColor() const { return m_fill; } // invalid = transparent
    void setFillColor(const QColor& color) { m_fill = color; }
    ShapeKind shape() const { return m_shape; }
    void setShape(ShapeKind shape) { m_shape = shape; }

    // Images: a file, a field holding a file name, or an image set in code.
    QString imageFile() const { return m_imageFile; }
    void setImageFile(const QString& path) { m_imageFile = path; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    ImageScaling scaling() const { return m_scaling; }
    void setScaling(ImageScaling scaling) { m_scaling = scaling; }

    SystemValue systemValue() const { return m_system; }
    void setSystemValue(SystemValue value) { m_system = value; }

    // Sub-report: a child report printed once per record of the band, in the item's place,
    // as wide as the item; its pipeline is usually the detail of the band's pipeline.
    Report* subReport() const { return m_subReport.get(); }
    Report* createSubReport();
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }
    // A section sub-report is printed on pages of its own (after the current page), with its
    // own margins, page header and footer and its own page numbering, on the main report's
    // paper; the main report goes on on a new page after it.
    bool isSection() const { return m_section; }
    void setSection(bool section) { m_section = section; }

    // Runs before the item is placed: may hide it, change its text, size or image.
    void setBeforePrint(Callback callback) { m_beforePrint = std::move(callback); }
    const Callback& beforePrint() const { return m_beforePrint; }

private:
    friend class ReportBand;
    ItemKind m_kind;
    QString m_name;
    ReportBand* m_band = nullptr;
    QRectF m_rect;
    bool m_visible = true;
    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_shrink = false;
    double m_shrinkFloor = 0;
    bool m_stretch = false;
    int m_rotation = 0;
    QColor m_color = Qt::black;
    QString m_field;
    QString m_formatPattern;
    Format m_format;
    DataPipeline* m_pipeline = nullptr;
    TextCallback m_calc;
    bool m_stretchWithBand = false;
    double m_penWidth = 0.265;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QColor m_fill;
    ShapeKind m_shape = ShapeKind::Rectangle;
    QString m_imageFile;
    QImage m_image;
    ImageScaling m_scaling = ImageScaling::KeepAspect;
    SystemValue m_system = SystemValue::PageNumber;
    std::unique_ptr<Report> m_subReport;
    bool m_keepTogether = false;
    bool m_section = false;
    Callback m_beforePrint;
};

class ReportBand {
public:
    using Callback = std::function<void(ReportBand&)>;

    ReportBand(Report* report, BandKind kind, double heightMm);
    ~ReportBand();

    BandKind kind() const { return m_kind; }
    Report* report() const { return m_report; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Item builders; the band owns the items. Names are for lookup and page inspection.
    ReportItem* addText(const QString& name, const QRectF& rectMm, const QString& text);
    ReportItem* addDataText(const QString& name, const QRectF& rectMm, const QString& field);
    ReportItem* addCalcText(const QString& name, const QRectF& rectMm,
                            ReportItem::TextCallback calc);
    ReportItem* addLine(const QString& name, const QRectF& rectMm, double penWidthMm = 0.265);
    ReportItem* addShape(const QString& name, const QRectF& rectMm,
                         ShapeKind shape = ShapeKind::Rectangle);
    ReportItem* addImage(const QString& name, const QRectF& rectMm);
    ReportItem* addRichText(const QString& name, const QRectF& rectMm, const QString& html);
    ReportItem* addSystemValue(const QString& name, const QRectF& rectMm, SystemValue value,
                               const QString& pattern = QString());
    ReportItem* addSubReport(const QString& name, const QRectF& rectMm);
    ReportItem* add(std::unique_ptr<ReportItem> item);
    bool removeItem(const QString& name);

    const QVector<ReportItem*>& items() const { return m_items; }
    ReportItem* item(const QString& name) const;

    // Before-generate runs once when the band is about to be laid out (before the items'
    // before-print); before-print runs right after it. Either may hide the band.
    void setBeforeGenerate(Callback callback) { m_beforeGenerate = std::move(callback); }
    void setBeforePrint(Callback callback) { m_beforePrint = std::move(callback); }
    const Callback& beforeGenerate() const { return m_beforeGenerate; }
    const Callback& beforePrint() const { return m_beforePrint; }

    // The pipeline whose record the band shows (the report's unless set).
    DataPipeline* pipeline() const;
    void setPipeline(DataPipeline* pipeline) { m_pipeline = pipeline; }

private:
    Report* m_report;
    BandKind m_kind;
    double m_height;
    bool m_visible = true;
    QVector<ReportItem*> m_items;
    Callback m_beforeGenerate;
    Callback m_beforePrint;
    DataPipeline* m_pipeline = nullptr;
};

// A group breaks when its key (a field of the report's pipeline, or a callback) changes.
struct ReportGroup {
    QString name;
    QString keyField;
    std::function<QVariant(const DataPipeline&)> key; // used instead of keyField when set
    ReportBand* header = nullptr;
    ReportBand* footer = nullptr;
    bool newPage = false;           // each group starts on a new page (not the first)
    bool keepTogether = false;      // move the whole group to a new page when it would break
    bool reprintHeader = false;     // repeat the header at the top of the group's later pages
    bool restartPageNumber = false; // each group numbers its pages from 1
};

struct ReportColumns {
    int count = 1;
    double widthMm = 0; // column pitch; 0 = the printable width divided by count
    ColumnOrder order = ColumnOrder::AcrossThenDown;
    int startAt = 1; // the first cell used on the first page (earlier cells stay blank)
};

class Report {
public:
    using Callback = std::function<void(Report&)>;

    explicit Report(const QString& name = QStringLiteral("Rapport"));
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }

    // Paper: A4 by default; size as in portrait.
    QSizeF paperSize() const { return m_paper; }
    void setPaperSize(const QSizeF& mm) { m_paper = mm; }
    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation) { m_orientation = orientation; }
    void setLandscape(bool landscape) { m_orientation = landscape ? Qt::Horizontal : Qt::Vertical; }
    // Printed on both sides of the sheet, turned on the long edge (a PDF is the same).
    bool twoSided() const { return m_twoSided; }
    void setTwoSided(bool twoSided) { m_twoSided = twoSided; }
    QSizeF pageSize() const; // as oriented
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF& mm) { m_margins = mm; }
    QRectF printableRect() const; // millimetres on the page
    double printableWidth() const { return printableRect().width(); }

    ReportColumns columns() const { return m_columns; }
    void setColumns(const ReportColumns& columns) { m_columns = columns; }

    DataPipeline* pipeline() const { return m_pipeline; }
    void setPipeline(DataPipeline* pipeline) { m_pipeline = pipeline; }

    // Bands of one kind exist once, except group headers and footers (one per group).
    ReportBand* band(BandKind kind, double heightMm = 0); // created on first use
    ReportBand* findBand(BandKind kind) const;
    ReportBand* title() { return band(BandKind::Title); }
    ReportBand* pageHeader() { return band(BandKind::PageHeader); }
    ReportBand* columnHeader() { return band(BandKind::ColumnHeader); }
    ReportBand* detail() { return band(BandKind::Detail); }
    ReportBand* summary() { return band(BandKind::Summary); }
    ReportBand* pageFooter() { return band(BandKind::PageFooter); }

    ReportGroup& addGroup(const QString& name, const QString& keyField, double headerMm = 0,
                          double footerMm = 0);
    QVector<ReportGroup*> groups() const;
    ReportGroup* group(const QString& name) const;

    // Every band of the report (not of its sub-reports), in print order.
    QVector<ReportBand*> bands() const;
    // The first item of this name in any band, sub-reports included; nullptr when none.
    ReportItem* findItem(const QString& name) const;
    // Drops the items findItem has kept, here and in the reports this one prints within.
    void forgetFoundItems();

    // Runs once before generation (each pass); may change anything in the model.
    void setBeforePrint(Callback callback) { m_beforePrint = std::move(callback); }
    const Callback& beforePrint() const { return m_beforePrint; }

    // Two passes: the first only counts pages, so that handlers of the second know the page
    // count. Page-number and page-count items are right either way.
    bool twoPass() const { return m_twoPass; }
    void setTwoPass(bool twoPass) { m_twoPass = twoPass; }

    // Valid while the engine generates this report.
    // A sub-report shares its root report's context.
    const ReportContext& context() const { return m_parent ? m_parent->context() : m_context; }
    ReportContext& context() { return m_parent ? m_parent->context() : m_context; }

    // The time date and date-time items print; the clock's time when not set (reference tests
    // set it so that their pages do not change with the day).
    QDateTime printTime() const;
    void setPrintTime(const QDateTime& time) { m_printTime = time; }

    // PDF document settings used by the output functions.
    QString author() const { return m_author; }
    void setAuthor(const QString& author) { m_author = author; }
    QString documentTitle() const { return m_docTitle; }
    void setDocumentTitle(const QString& title) { m_docTitle = title; }

private:
    friend class ReportItem;
    friend class ReportBand;
    QString m_name;
    QSizeF m_paper{210, 297};
    Qt::Orientation m_orientation = Qt::Vertical;
    bool m_twoSided = false;
    QMarginsF m_margins{20, 20, 20, 20};
    ReportColumns m_columns;
    DataPipeline* m_pipeline = nullptr;
    QVector<ReportBand*> m_bands; // not group bands
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    std::vector<std::unique_ptr<ReportBand>> m_owned;
    Callback m_beforePrint;
    bool m_twoPass = false;
    ReportContext m_context;
    Report* m_parent = nullptr;
    mutable QHash<QString, ReportItem*> m_found; // by findItem, the name case-folded
    ReportItem* searchItem(const QString& name) const;
    QString m_author;
    QString m_docTitle;
    QDateTime m_printTime;
};
