#include "platform/report/ReportEngine.h"

#include "platform/report/DataPipeline.h"

#include "platform/ui/BusyCursor.h"
#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>

bool PlacedLook::sameAs(const PlacedLook& o) const {
    return item == o.item && kind == o.kind && band == o.band && font == o.font &&
           alignment == o.alignment && wordWrap == o.wordWrap && rotation == o.rotation &&
           color == o.color && penWidth == o.penWidth && penStyle == o.penStyle && fill == o.fill &&
           shape == o.shape && image.cacheKey() == o.image.cacheKey() && scaling == o.scaling;
}

// The looks of one document's items, each kept once.
class PlacedLooks {
public:
    int intern(const PlacedLook& look) {
        QVector<int>& ofItem = m_byItem[look.item];
        for (int index : ofItem) {
            if (m_looks.at(index).sameAs(look))
                return index;
        }
        m_looks.append(look);
        ofItem.append(int(m_looks.size()) - 1);
        return ofItem.last();
    }
    const PlacedLook& at(int index) const { return m_looks.at(index); }

private:
    QVector<PlacedLook> m_looks;
    QHash<QString, QVector<int>> m_byItem;
};

struct ReportPageFiller {
    static void append(ReportPage& page, const PlacedItem& item, PlacedLooks& looks) {
        ReportPage::Stored stored{item.rect, item.text, looks.intern(item)};
        if (item.document) {
            stored.line = int(page.m_lines.size());
            page.m_lines.append(
                {item.document, item.documentTop, item.documentPart, item.documentPartTop});
        }
        page.m_items.append(std::move(stored));
    }
    static int size(const ReportPage& page) { return int(page.m_items.size()); }
};

namespace {

constexpr double Eps = 0.001;
constexpr double Unit = ReportDocument::UnitsPerMm;
// Stretching text is laid out by QTextDocument on a device of this resolution.
constexpr int DocDpi = 600;
constexpr double DocPxPerMm = DocDpi / 25.4;
// A tab in a text moves on to the next stop of this spacing, as a word processor's would; the
// signing places of a closing text stand apart by tabs.
constexpr double TabStopMm = 12.5;
constexpr int TabStopUnits = int(TabStopMm * Unit);

QPaintDevice* docDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(DocDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

// A font sized in picture units, so text measures and draws the same on every device.
QFont unitFont(const QFont& font) {
    QFont scaled(font);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    scaled.setPixelSize(qMax(1, qRound(points * 25.4 / 72.0 * Unit)));
    return scaled;
}

// Text measured once per font and text: the fitting of a value, its drawing, and the next
// page's same label or value all ask for the same widths. Each cache starts again past
// kMeasuredTexts texts, so a long run holds no more than that.
constexpr qsizetype kMeasuredTexts = 20000;

template <typename Key, typename Value, typename Measure>
Value measuredOnce(QHash<QFont, QHash<Key, Value>>& cache, qsizetype& count, const QFont& font,
                   const Key& key, Measure measure) {
    if (const auto f = cache.constFind(font); f != cache.cend())
        if (const auto it = f->constFind(key); it != f->cend())
            return *it;
    if (++count > kMeasuredTexts) {
        cache.clear();
        count = 1;
    }
    const Value v = measure();
    cache[font].insert(key, v);
    return v;
}

double lineAdvance(const QFontMetricsF& metrics, const QString& line);

// The width of one line of `text` in `font` as drawn (drawing units), its tabs taken to their
// stops.
double advanceOf(const QFont& font, const QString& text) {
    thread_local QHash<QFont, QHash<QString, double>> cache;
    thread_local qsizetype count = 0;
    return measuredOnce(cache, count, font, text,
                        [&] { return lineAdvance(QFontMetricsF(font), text); });
}

// An item while it is laid out: what will be placed (its rect relative to its slab until the
// slab is placed on a page) and what the layout needs besides.
struct Element : PlacedItem {
    SystemValue system = SystemValue::PageNumber;
    QString pattern;
    // Stretching text: the laid-out document, the part of it this element shows (mm from the
    // document's top) and the bottoms of its lines (mm from the document's top).
    std::shared_ptr<QTextDocument> doc;
    double docStart = 0;
    QVector<double> lineTops;
    QVector<double> lineBottoms;
    bool followsBand = false; // a line or shape that stretches with its band

    bool splittable() const { return doc != nullptr; }
};

struct Slab {
    double height = 0;
    QVector<Element> elements;
    bool cell = false; // a detail record in a report with columns

    bool splittable() const {
        return std::any_of(elements.begin(), elements.end(),
                           [](const Element& e) { return e.splittable(); });
    }
};

struct Entry {
    enum Kind {
        SlabEntry,
        PageBreak,
        RestartNumbering,
        GroupOpen,
        GroupClose,
        KeepBegin,
        KeepEnd,
        Section
    };
    Kind kind = SlabEntry;
    Slab slab;
    ReportGroup* group = nullptr;
    Report* section = nullptr;
};

using Emit = std::function<void(Entry)>;

// Lines of a laid-out document: top and bottom of each line in mm from the document's top.
void measureLines(QTextDocument& doc, QVector<double>* tops, QVector<double>* bottoms) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            tops->append((box.top() + line.y()) / DocPxPerMm);
            bottoms->append((box.top() + line.y() + line.height()) / DocPxPerMm);
        }
    }
    std::sort(tops->begin(), tops->end());
    std::sort(bottoms->begin(), bottoms->end());
}

// How far a document on the 600-dpi device moves a tab per unit of tab-stop distance: the
// layout scales the distance by the device's resolution over the screen's, so it is measured
// once rather than assumed.
double docTabScale() {
    static const double scale = [] {
        QTextDocument probe;
        probe.documentLayout()->setPaintDevice(docDevice());
        probe.setDocumentMargin(0);
        QTextOption option;
        option.setTabStopDistance(1000);
        probe.setDefaultTextOption(option);
        probe.setPlainText(QStringLiteral("\tx"));
        probe.setTextWidth(1e6);
        probe.size(); // lays the probe out
        const QTextLayout* layout = probe.begin().layout();
        const double x = layout && layout->lineCount() > 0 ? layout->lineAt(0).cursorToX(1) : 0;
        return x > 0 ? x / 1000 : 1.0;
    }();
    return scale;
}

std::shared_ptr<QTextDocument> makeDocument(const ReportItem& item, double widthMm) {
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(docDevice());
    doc->setDocumentMargin(0);
    doc->setDefaultFont(item.font());
    QTextOption option;
    option.setAlignment(item.alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(item.wordWrap() || item.kind() == ItemKind::RichText
                           ? QTextOption::WrapAtWordBoundaryOrAnywhere
                           : QTextOption::NoWrap);
    option.setTabStopDistance(TabStopMm * DocPxPerMm / docTabScale());
    doc->setDefaultTextOption(option);
    if (item.kind() == ItemKind::RichText)
        doc->setHtml(item.text());
    else
        doc->setPlainText(item.text());
    doc->setTextWidth(widthMm * DocPxPerMm);
    return doc;
}

// The width of one line of text in drawing units, its tabs taken to their stops.
double lineAdvance(const QFontMetricsF& metrics, const QString& line) {
    if (!line.contains(u'\t'))
        return metrics.horizontalAdvance(line);
    return metrics
        .boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft | Qt::AlignTop, line, TabStopUnits)
        .width();
}

// The room a plain text takes in a box `widthMm` wide, wrapped there or on its own lines, in
// drawing units. The same labels and values come back on every record.
QSizeF roomTaken(const QString& text, const QFont& font, double widthMm, bool wordWrap) {
    thread_local QHash<QFont, QHash<std::pair<std::pair<double, bool>, QString>, QSizeF>> cache;
    thread_local qsizetype count = 0;
    return measuredOnce(cache, count, font, std::pair{std::pair{widthMm, wordWrap}, text}, [&] {
        const QFontMetricsF metrics(unitFont(font));
        const QRectF box(0, 0, widthMm * Unit, 1e9);
        return metrics
            .boundingRect(box, Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0),
                          text, TabStopUnits)
            .size();
    });
}

// Whether a plain text fits its designed rectangle, so it needs no document to grow.
bool fitsAsIs(const Element& e) {
    if (e.text.isEmpty())
        return true;
    const QSizeF needed = roomTaken(e.text, e.font, e.rect.width(), e.wordWrap);
    return needed.height() <= e.rect.height() * Unit + 0.5 &&
           (e.wordWrap || needed.width() <= e.rect.width() * Unit + 0.5);
}

// Whether the text fits its box in `font`: one line across (along a turned box's height), or
// wrapped within the box's width and height.
bool fitsIn(const Element& e, const QFont& font) {
    const bool turned = e.rotation == 90 || e.rotation == 270;
    const QSizeF box = turned ? e.rect.size().transposed() : e.rect.size();
    constexpr double slack = 0.5 / Unit;
    if (!e.wordWrap)
        return advanceOf(unitFont(font), e.text) / Unit <= box.width() + slack;
    const QSizeF needed = measureWrappedText(e.text, font, box.width());
    return needed.width() <= box.width() + slack && needed.height() <= box.height() + slack;
}

// The item's font, made smaller until its text fits the room the box gives it.
QFont shrunkFont(const Element& e, double floor) {
    QFont font = e.font;
    double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    while (points > floor && !fitsIn(e, font)) {
        points -= 0.25;
        font.setPointSizeF(points);
    }
    return font;
}

// With a floor, a wrapping text first tries one line down to the floor (and then prints
// unwrapped).
QFont fittedFont(Element& e, double floor) {
    if (e.wordWrap && floor > 0) {
        Element line = e;
        line.wordWrap = false;
        const QFont font = shrunkFont(line, floor);
        if (fitsIn(line, font)) {
            e.wordWrap = false;
            return font;
        }
    }
    return shrunkFont(e, 5);
}

// The widest of the text's lines, in millimetres.
double widestLine(const QString& text, const QFont& font) {
    const QFont drawn = unitFont(font);
    if (!text.contains(u'\n'))
        return advanceOf(drawn, text) / Unit;
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, advanceOf(drawn, line) / Unit);
    return widest;
}

// Whether the text, wrapped within its box's width, fits the box in `font`. A box designed to
// wrap holds what its height holds; one designed for its text's own lines holds them as long
// as wrapping adds none (a box drawn lower than its lines printed them so as designed).
bool fitsWrapped(const Element& e, const QFont& font) {
    constexpr double slack = 0.5 / Unit;
    const QSizeF needed = measureWrappedText(e.text, font, e.rect.width());
    if (needed.width() > e.rect.width() + slack) // a word wider than the box
        return false;
    double room = e.rect.height();
    if (!e.wordWrap)
        room = std::max(room, measureWrappedText(e.text, font, 1e6).height());
    return needed.height() <= room + slack;
}

// A value from the data never prints cut. Too wide for its box (the widest of its lines), or
// wrapped taller than its box, it first wraps within the box at its own size; only when the
// wrapped text is taller than the box does it print smaller, wrapped where it must, down to 5
// points. A value that fits, and a text the report makes grow, shrink or turn itself, print as
// designed. A value that does not fit even then prints as it did before wrapping was tried:
// one line at 6 points, or wrapped at 5 in a box designed to wrap.
void fitDataText(Element& e) {
    constexpr double floor = 5;
    constexpr double lineFloor = 6;
    constexpr double slack = 0.5 / Unit;
    if (e.text.isEmpty() || e.rotation != 0)
        return;
    const auto fitsAcross = [&](const QFont& font) {
        return widestLine(e.text, font) <= e.rect.width() + slack;
    };
    if (e.wordWrap ? fitsIn(e, e.font) : fitsAcross(e.font))
        return;
    QFont font = e.font;
    double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    while (points > floor && !fitsWrapped(e, font)) {
        points -= 0.25;
        font.setPointSizeF(points);
    }
    if (fitsWrapped(e, font)) {
        e.wordWrap = e.wordWrap || !fitsAcross(font);
        e.font = font;
        return;
    }
    if (!e.wordWrap)
        font.setPointSizeF(std::max(points, lineFloor));
    e.font = font;
}

class Generator;

void documentLines(const Element& e, QVector<PlacedItem>* out);
PlacedItem placed(const Element& e);

// A page as it is filled: what it places, already in its drawn form (a stretched text as its
// printed lines), so a long report holds no layout state per page. A page number or count is
// known only when all pages are made: its item is placed with an empty text and named here.
struct SystemSlot {
    int index; // in `items`
    SystemValue system;
    QString pattern;
};
struct PageBuild {
    ReportPage page;
    QVector<SystemSlot> system;
};

// Places the stream of slabs of the root report on pages.
class Paginator {
public:
    Paginator(Generator& gen, Report& report, const QVector<int>& earlierNumbering);
    void process(Entry entry);
    void finish();
    QVector<PageBuild> pages;
    QVector<int> numbering; // per page

private:
    void openPage();
    void closePage();
    void ensurePage() {
        if (!m_pageOpen)
            openPage();
    }
    void newPage() {
        closePage();
        openPage();
    }
    void placeSlab(Slab slab);
    void placeCell(const Slab& slab);
    void endCells();
    void emitAt(const Slab& slab, double dx, double y);
    void flushKeep();
    void placeSection(Report& section);
    bool pageHasBody() const { return m_y > m_bodyTop + Eps || m_cellsUsed; }
    bool split(const Slab& slab, double available, Slab* first, Slab* rest) const;

    Generator& m_gen;
    Report& m_report;
    int m_pageOffset = 0;   // pages before this paginator's first (sections)
    QVector<int> m_earlier; // page numbering of the first pass, in the second
    QRectF m_printable;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bottom = 0;
    bool m_pageOpen = false;
    int m_numberingId = 0;
    int m_ownCounter = 0;
    int* m_counter = &m_ownCounter; // numbering ids, shared with sections
    bool m_pendingRestart = false;
    QVector<ReportGroup*> m_openGroups;
    // columns
    int m_columns = 1;
    double m_columnWidth = 0;
    int m_cell = 0;      // column of the next cell
    double m_rowTop = 0; // across: top of the current row of cells
    double m_rowHeight = 0;
    double m_columnY = 0; // down: where the next cell goes in the current column
    double m_columnTop = 0;
    double m_cellsBottom = 0;
    bool m_inCells = false;
    bool m_cellsUsed = false;
    int m_skipCells = 0;
    // keep together
    int m_keepDepth = 0;
    QVector<Entry> m_keep;
};

class Generator {
public:
    explicit Generator(Report& root) : m_root(root) {}

    void walk(Report& report, double xOrigin, const Emit& out, bool root);
    QVector<Entry> layoutBand(ReportBand* band, double xOrigin);
    Report& root() { return m_root; }
    const std::shared_ptr<PlacedLooks>& looks() const { return m_looks; }

private:
    Element makeElement(ReportItem* item, BandKind band, double xOrigin);
    void emitBand(ReportBand* band, double xOrigin, const Emit& out, bool cell = false);
    QImage loadImage(const QString& path);
    std::shared_ptr<QTextDocument> document(const ReportItem& item, double widthMm);

    std::shared_ptr<PlacedLooks> m_looks = std::make_shared<PlacedLooks>();
    // Laid-out documents by what they were made of: the same text in the same box on many
    // pages (a subject's name on every diploma) is laid out and held once.
    QHash<QString, std::shared_ptr<QTextDocument>> m_documents;

    Report& m_root;
    QHash<QString, QImage> m_images;
};

std::shared_ptr<QTextDocument> Generator::document(const ReportItem& item, double widthMm) {
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|")
                            .arg(int(item.kind()))
                            .arg(int(item.alignment()))
                            .arg(item.wordWrap())
                            .arg(widthMm, 0, 'g', 17)
                            .arg(item.font().toString()) +
                        item.text();
    std::shared_ptr<QTextDocument>& doc = m_documents[key];
    if (!doc)
        doc = makeDocument(item, widthMm);
    return doc;
}

QImage Generator::loadImage(const QString& path) {
    auto it = m_images.constFind(path);
    if (it != m_images.constEnd())
        return *it;
    QImage image(path);
    m_images.insert(path, image);
    return image;
}

Element Generator::makeElement(ReportItem* item, BandKind band, double xOrigin) {
    Element e;
    e.item = item->name();
    e.kind = item->kind();
    e.band = band;
    e.rect = item->rect().translated(xOrigin, 0);
    e.text = item->text();
    e.font = item->font();
    e.alignment = item->alignment();
    e.wordWrap = item->wordWrap();
    e.rotation = item->rotation();
    e.color = item->color();
    e.penWidth = item->penWidth();
    e.penStyle = item->penStyle();
    e.fill = item->fillColor();
    e.shape = item->shape();
    e.scaling = item->scaling();
    e.system = item->systemValue();
    e.pattern = item->text();
    e.followsBand =
        item->stretchesWithBand() && (e.kind == ItemKind::Line || e.kind == ItemKind::Shape);
    if (e.kind == ItemKind::Image) {
        e.image = item->image();
        if (e.image.isNull() && !item->imageFile().isEmpty())
            e.image = loadImage(item->imageFile());
    }
    const bool textual = e.kind == ItemKind::Text || e.kind == ItemKind::DataText ||
                         e.kind == ItemKind::CalcText || e.kind == ItemKind::RichText;
    if (textual && e.kind != ItemKind::RichText && item->shrinksToFit() && !item->stretches())
        e.font = fittedFont(e, item->shrinkFloor());
    else if ((e.kind == ItemKind::DataText || e.kind == ItemKind::CalcText) && !item->stretches())
        fitDataText(e);
    // Rich text always goes through a document; plain text only when it has to grow.
    if (textual && e.kind != ItemKind::RichText && item->stretches() && fitsAsIs(e))
        return e;
    if (textual && (item->stretches() || e.kind == ItemKind::RichText)) {
        e.doc = document(*item, e.rect.width());
        if (item->stretches()) {
            measureLines(*e.doc, &e.lineTops, &e.lineBottoms);
            e.rect.setHeight(std::max(e.rect.height(), e.doc->size().height() / DocPxPerMm));
        }
    }
    return e;
}

QVector<Entry> Generator::layoutBand(ReportBand* band, double xOrigin) {
    ReportContext& ctx = m_root.context();
    ctx.pipeline = band->pipeline();
    if (band->beforeGenerate())
        band->beforeGenerate()(*band);
    if (band->beforePrint())
        band->beforePrint()(*band);
    if (!band->isVisible())
        return {};

    struct Laid {
        double top, bottom; // designed
        double growth = 0;
        Element element;
        QVector<Entry> child; // sub-report output
        bool keep = false;
        double shift = 0;
    };
    QVector<Laid> laid;
    QVector<Report*> sections;
    for (ReportItem* item : band->items()) {
        if (item->kind() == ItemKind::DataText) {
            DataPipeline* pipe = item->pipeline();
            item->setText(pipe ? item->formatValue(pipe->value(item->field())) : QString());
        } else if (item->kind() == ItemKind::CalcText && item->calculation()) {
            item->setText(item->calculation()(*item));
        } else if (item->kind() == ItemKind::Image && !item->field().isEmpty()) {
            DataPipeline* pipe = item->pipeline();
            item->setImageFile(pipe ? pipe->value(item->field()).toString() : QString());
        }
        if (item->beforePrint())
            item->beforePrint()(*item);
        if (!item->isVisible())
            continue;
        if (item->kind() == ItemKind::SubReport && item->isSection()) {
            sections.append(item->subReport());
            continue;
        }
        Laid l;
        l.top = item->rect().top();
        l.bottom = item->rect().bottom();
        if (item->kind() == ItemKind::SubReport) {
            Report* child = item->subReport();
            l.element.kind = ItemKind::SubReport;
            l.element.rect = item->rect().translated(xOrigin, 0);
            walk(
                *child, xOrigin + item->rect().left(),
                [&l](Entry entry) { l.child.append(std::move(entry)); }, false);
            double height = 0;
            for (const Entry& entry : l.child)
                height += entry.kind == Entry::SlabEntry ? entry.slab.height : 0;
            l.growth = height - item->rect().height(); // an empty sub-report takes no room
            l.keep = item->keepTogether();
            ctx.pipeline = band->pipeline();
        } else {
            l.element = makeElement(item, band->kind(), xOrigin);
            l.growth = std::max(0.0, l.element.rect.height() - item->rect().height());
        }
        laid.append(std::move(l));
    }
    std::stable_sort(laid.begin(), laid.end(),
                     [](const Laid& a, const Laid& b) { return a.top < b.top; });
    // An item moves down by the most that any growing item above it and across its width
    // pushes (the band's end by the most of all); an item beside a growing one keeps its place.
    auto shiftAt = [&laid](double top, int upTo, const QRectF* under) {
        // (a sub-report without rows has a negative growth and pulls up what lies under it)
        double shift = 0;
        bool any = false;
        for (int j = 0; j < upTo; ++j) {
            if (laid[j].bottom > top + Eps)
                continue;
            // A grown item pushes; so does one that was pushed down itself, which passes the
            // push on to what lies under it.
            const bool pushes = laid[j].growth != 0 || (under && laid[j].shift > 0);
            if (!pushes)
                continue;
            const QRectF& over = laid[j].element.rect;
            if (under && laid[j].growth >= 0 &&
                (over.right() <= under->left() + Eps || under->right() <= over.left() + Eps))
                continue;
            const double candidate = laid[j].shift + laid[j].growth;
            shift = any ? std::max(shift, candidate) : candidate;
            any = true;
        }
        return shift;
    };
    double bandHeight = 0;
    for (int i = 0; i < laid.size(); ++i) {
        laid[i].shift = shiftAt(laid[i].top, i, &laid[i].element.rect);
        laid[i].element.rect.moveTop(laid[i].top + laid[i].shift);
    }
    bandHeight = band->height() + shiftAt(band->height(), int(laid.size()), nullptr);
    for (const Laid& l : laid) {
        const double bottom = l.element.kind == ItemKind::SubReport
                                  ? l.top + l.shift + l.growth + (l.bottom - l.top)
                                  : l.element.rect.bottom();
        bandHeight = std::max(bandHeight, bottom);
    }
    // Lines and shapes that stretch with the band keep their distance to its bottom.
    for (Laid& l : laid) {
        if (!l.element.followsBand)
            continue;
        const double bottom = bandHeight - (band->height() - l.bottom);
        if (bottom > l.element.rect.bottom() + Eps)
            l.element.rect.setBottom(bottom);
    }

    // Cut the band into slabs around its sub-reports.
    QVector<Entry> out;
    double start = 0;
    QVector<const Laid*> subs;
    for (const Laid& l : laid) {
        if (l.element.kind == ItemKind::SubReport)
            subs.append(&l);
    }
    auto regionSlab = [&](double from, double to, int region) {
        Entry entry;
        entry.slab.height = std::max(0.0, to - from);
        for (const Laid& l : laid) {
            if (l.element.kind == ItemKind::SubReport)
                continue;
            int r = 0;
            for (const Laid* s : subs) {
                const double subEnd = s->element.rect.top() + (s->bottom - s->top) + s->growth;
                if (subEnd <= l.element.rect.top() + Eps)
                    ++r;
            }
            if (r != region)
                continue;
            Element e = l.element;
            e.rect.moveTop(e.rect.top() - from);
            entry.slab.elements.append(e);
        }
        if (entry.slab.height > Eps || !entry.slab.elements.isEmpty())
            out.append(std::move(entry));
    };
    for (int k = 0; k < subs.size(); ++k) {
        const Laid* s = subs[k];
        regionSlab(start, s->element.rect.top(), k);
        if (s->keep)
            out.append(Entry{Entry::KeepBegin, {}, nullptr});
        out.append(s->child);
        if (s->keep)
            out.append(Entry{Entry::KeepEnd, {}, nullptr});
        start = s->element.rect.top() + (s->bottom - s->top) + s->growth;
    }
    regionSlab(start, bandHeight, int(subs.size()));
    for (Report* section : sections) {
        Entry entry;
        entry.kind = Entry::Section;
        entry.section = section;
        out.append(entry);
    }
    return out;
}

void Generator::emitBand(ReportBand* band, double xOrigin, const Emit& out, bool cell) {
    if (!band)
        return;
    for (Entry& entry : layoutBand(band, xOrigin)) {
        if (cell && entry.kind == Entry::SlabEntry)
            entry.slab.cell = true;
        out(std::move(entry));
    }
}

void Generator::walk(Report& report, double xOrigin, const Emit& out, bool root) {
    if (!root && report.beforePrint())
        report.beforePrint()(report);
    emitBand(report.findBand(BandKind::Title), xOrigin, out);
    const QVector<ReportGroup*> groups = report.groups();
    ReportBand* detail = report.findBand(BandKind::Detail);
    const bool cells = root && report.columns().count > 1;
    DataPipeline* pipe = report.pipeline();
    if (!pipe) {
        emitBand(detail, xOrigin, out, cells);
        emitBand(report.findBand(BandKind::Summary), xOrigin, out);
        return;
    }
    pipe->open();
    // Group keys of every record, so a group's footer prints while its last record is current.
    QVector<QVariantList> keys;
    for (bool more = pipe->first(); more; more = pipe->next()) {
        QVariantList row;
        for (ReportGroup* g : groups)
            row.append(g->key ? g->key(*pipe) : pipe->value(g->keyField));
        keys.append(row);
    }
    auto firstChange = [&](int a, int b) {
        for (int g = 0; g < groups.size(); ++g) {
            if (keys[a][g] != keys[b][g])
                return g;
        }
        return int(groups.size());
    };
    pipe->first();
    for (int r = 0; r < keys.size(); ++r) {
        const int opening = r == 0 ? 0 : firstChange(r - 1, r);
        for (int g = opening; g < groups.size(); ++g) {
            ReportGroup* group = groups[g];
            if (r == 0 && group->restartPageNumber)
                out(Entry{Entry::RestartNumbering, {}, group});
            if (group->keepTogether)
                out(Entry{Entry::KeepBegin, {}, group});
            emitBand(group->header, xOrigin, out);
            out(Entry{Entry::GroupOpen, {}, group});
        }
        emitBand(detail, xOrigin, out, cells);
        const int closing = r + 1 == keys.size() ? 0 : firstChange(r, r + 1);
        for (int g = int(groups.size()) - 1; g >= closing; --g) {
            ReportGroup* group = groups[g];
            // The group stays open through its footer, so that a footer running over a page
            // break finds the group's header repeated above it.
            emitBand(group->footer, xOrigin, out);
            out(Entry{Entry::GroupClose, {}, group});
            if (group->keepTogether)
                out(Entry{Entry::KeepEnd, {}, group});
        }
        // The breaks before the next groups are made while this record is still current, so
        // the footer of the page they close shows this record, not the next one.
        for (int g = closing; r + 1 < keys.size() && g < groups.size(); ++g) {
            ReportGroup* group = groups[g];
            if (group->restartPageNumber)
                out(Entry{Entry::RestartNumbering, {}, group});
            if (group->newPage || group->restartPageNumber)
                out(Entry{Entry::PageBreak, {}, group});
        }
        if (r + 1 < keys.size())
            pipe->next(); // the summary and the last page footer see the last record
    }
    emitBand(report.findBand(BandKind::Summary), xOrigin, out);
}

Paginator::Paginator(Generator& gen, Report& report, const QVector<int>& earlierNumbering)
    : m_gen(gen), m_report(report), m_earlier(earlierNumbering),
      m_printable(report.printableRect()) {
    const ReportColumns columns = report.columns();
    m_columns = std::max(1, columns.count);
    m_columnWidth = columns.widthMm > 0 ? columns.widthMm : m_printable.width() / m_columns;
    m_skipCells = std::max(0, columns.startAt - 1);
}

void Paginator::openPage() {
    m_pageOpen = true;
    pages.append(PageBuild());
    if (m_pendingRestart && pages.size() > 1)
        m_numberingId = ++*m_counter;
    m_pendingRestart = false;
    numbering.append(m_numberingId);
    ReportContext& ctx = m_report.context();
    ctx.pageIndex = m_pageOffset + int(pages.size()) - 1;
    ctx.pageNumber = int(std::count(numbering.begin(), numbering.end(), m_numberingId));
    if (ctx.pageIndex < m_earlier.size()) {
        ctx.pageCount = int(m_earlier.size());
        ctx.pageCountInNumbering =
            int(std::count(m_earlier.begin(), m_earlier.end(), m_earlier[ctx.pageIndex]));
    }
    ctx.reprint = false;
    m_y = m_printable.top();
    ReportBand* footer = m_report.findBand(BandKind::PageFooter);
    m_bottom = m_printable.bottom() - (footer && footer->isVisible() ? footer->height() : 0);
    m_cell = 0;
    m_inCells = false;
    m_cellsUsed = false;
    const double left = m_printable.left();
    for (BandKind kind : {BandKind::PageHeader, BandKind::ColumnHeader}) {
        if (ReportBand* band = m_report.findBand(kind)) {
            for (const Entry& entry : m_gen.layoutBand(band, left)) {
                if (entry.kind == Entry::SlabEntry) {
                    emitAt(entry.slab, 0, m_y);
                    m_y += entry.slab.height;
                }
            }
        }
    }
    m_bodyTop = m_y;
    ctx.reprint = true;
    for (ReportGroup* group : m_openGroups) {
        if (!group->reprintHeader)
            continue;
        for (const Entry& entry : m_gen.layoutBand(group->header, left)) {
            if (entry.kind == Entry::SlabEntry) {
                emitAt(entry.slab, 0, m_y);
                m_y += entry.slab.height;
            }
        }
    }
    ctx.reprint = false;
    m_rowTop = m_columnTop = m_columnY = m_cellsBottom = m_y;
    m_rowHeight = 0;
}

void Paginator::closePage() {
    if (!m_pageOpen)
        return;
    if (ReportBand* footer = m_report.findBand(BandKind::PageFooter)) {
        const QVector<Entry> entries = m_gen.layoutBand(footer, m_printable.left());
        double height = 0;
        for (const Entry& entry : entries)
            height += entry.kind == Entry::SlabEntry ? entry.slab.height : 0;
        double y = m_printable.bottom() - height;
        for (const Entry& entry : entries) {
            if (entry.kind == Entry::SlabEntry) {
                emitAt(entry.slab, 0, y);
                y += entry.slab.height;
            }
        }
    }
    m_pageOpen = false;
}

void Paginator::emitAt(const Slab& slab, double dx, double y) {
    PageBuild& page = pages.last();
    PlacedLooks& looks = *m_gen.looks();
    for (const Element& element : slab.elements) {
        if (element.kind == ItemKind::SubReport)
            continue;
        if (element.splittable()) {
            Element e = element;
            e.rect.translate(dx, y);
            QVector<PlacedItem> lines;
            documentLines(e, &lines);
            for (const PlacedItem& line : lines)
                ReportPageFiller::append(page.page, line, looks);
            continue;
        }
        PlacedItem item = placed(element);
        item.rect.translate(dx, y);
        if (element.kind == ItemKind::SystemValue) {
            item.text.clear();
            page.system.append(
                {ReportPageFiller::size(page.page), element.system, element.pattern});
        }
        ReportPageFiller::append(page.page, item, looks);
    }
}

bool Paginator::split(const Slab& slab, double available, Slab* first, Slab* rest) const {
    double cut = available;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Element& e : slab.elements) {
            if (e.followsBand || e.rect.top() >= cut - Eps || e.rect.bottom() <= cut + Eps)
                continue;
            double best = e.rect.top();
            if (e.splittable()) {
                for (double b : e.lineBottoms) {
                    const double at = e.rect.top() + b - e.docStart;
                    if (b > e.docStart + Eps && at <= cut + Eps)
                        best = std::max(best, at);
                }
            }
            if (best < cut - Eps) {
                cut = best;
                changed = true;
            }
        }
    }
    if (cut <= Eps)
        return false;
    *first = Slab{};
    *rest = Slab{};
    first->height = cut;
    rest->height = slab.height - cut;
    for (const Element& e : slab.elements) {
        if (e.rect.bottom() <= cut + Eps) {
            first->elements.append(e);
        } else if (e.rect.top() >= cut - Eps) {
            Element moved = e;
            moved.rect.translate(0, -cut);
            rest->elements.append(moved);
        } else if (e.followsBand) {
            // A frame or rule of the band is cut with it: one part on each page.
            Element head = e;
            head.rect.setBottom(cut);
            first->elements.append(head);
            Element tail = e;
            tail.rect = QRectF(e.rect.left(), 0, e.rect.width(), e.rect.bottom() - cut);
            rest->elements.append(tail);
        } else {
            Element head = e;
            head.rect.setBottom(cut);
            first->elements.append(head);
            // The rest starts with its next line: paragraph spacing is dropped at the top.
            Element tail = e;
            const double end = e.docStart + (cut - e.rect.top());
            tail.docStart = end;
            for (double top : e.lineTops) {
                if (top >= end - Eps) {
                    tail.docStart = top;
                    break;
                }
            }
            tail.rect = QRectF(e.rect.left(), 0, e.rect.width(),
                               std::max(0.0, e.rect.bottom() - cut - (tail.docStart - end)));
            rest->elements.append(tail);
        }
    }
    return true;
}

void Paginator::placeSlab(Slab slab) {
    ensurePage();
    if (slab.cell) {
        placeCell(slab);
        return;
    }
    endCells();
    while (m_y + slab.height > m_bottom + Eps) {
        Slab first, rest;
        if (slab.splittable() && split(slab, m_bottom - m_y, &first, &rest)) {
            emitAt(first, 0, m_y);
            m_y += first.height;
            newPage();
            slab = rest;
        } else if (pageHasBody()) {
            newPage();
        } else {
            // Taller than the whole page and nothing to cut at: it runs over the page's foot.
            break;
        }
    }
    emitAt(slab, 0, m_y);
    m_y += slab.height;
}

void Paginator::placeCell(const Slab& slab) {
    const bool across = m_report.columns().order == ColumnOrder::AcrossThenDown;
    auto advance = [&](const Slab& cell, bool draw) {
        if (!m_inCells) {
            m_inCells = true;
            m_cell = 0;
            m_rowTop = m_columnTop = m_columnY = m_cellsBottom = m_y;
            m_rowHeight = 0;
        }
        if (across) {
            if (m_cell == 0 && m_rowTop + cell.height > m_bottom + Eps && pageHasBody()) {
                newPage();
                m_inCells = true;
            }
            if (draw)
                emitAt(cell, m_cell * m_columnWidth, m_rowTop);
            m_cellsUsed = true;
            m_rowHeight = std::max(m_rowHeight, cell.height);
            m_cellsBottom = std::max(m_cellsBottom, m_rowTop + m_rowHeight);
            if (++m_cell == m_columns) {
                m_cell = 0;
                m_rowTop += m_rowHeight;
                m_rowHeight = 0;
            }
        } else {
            if (m_columnY + cell.height > m_bottom + Eps && m_columnY > m_columnTop + Eps) {
                m_columnY = m_columnTop;
                if (++m_cell == m_columns) {
                    newPage();
                    m_inCells = true;
                }
            }
            if (draw)
                emitAt(cell, m_cell * m_columnWidth, m_columnY);
            m_cellsUsed = true;
            m_columnY += cell.height;
            m_cellsBottom = std::max(m_cellsBottom, m_columnY);
        }
    };
    while (m_skipCells > 0) {
        --m_skipCells;
        advance(slab, false);
    }
    advance(slab, true);
}

void Paginator::endCells() {
    if (!m_inCells)
        return;
    m_inCells = false;
    m_y = std::max(m_y, m_cellsBottom);
}

void Paginator::flushKeep() {
    QVector<Entry> kept;
    kept.swap(m_keep);
    double total = 0;
    for (const Entry& entry : kept)
        total += entry.kind == Entry::SlabEntry ? entry.slab.height : 0;
    ensurePage();
    endCells();
    if (m_y + total > m_bottom + Eps && total <= m_bottom - m_bodyTop + Eps && pageHasBody())
        newPage();
    for (Entry& entry : kept)
        process(std::move(entry));
}

void Paginator::process(Entry entry) {
    if (m_keepDepth > 0 && entry.kind != Entry::KeepBegin && entry.kind != Entry::KeepEnd) {
        m_keep.append(std::move(entry));
        return;
    }
    switch (entry.kind) {
    case Entry::KeepBegin:
        ++m_keepDepth;
        break;
    case Entry::KeepEnd:
        if (m_keepDepth > 0 && --m_keepDepth == 0)
            flushKeep();
        break;
    case Entry::SlabEntry:
        placeSlab(std::move(entry.slab));
        break;
    case Entry::PageBreak:
        // The next page opens with the next slab, so its header shows the record that
        // starts it.
        if (m_pageOpen) {
            endCells();
            if (pageHasBody())
                closePage();
        }
        break;
    case Entry::RestartNumbering:
        m_pendingRestart = true;
        if (m_pageOpen && !pageHasBody()) {
            // The page is still empty: it becomes the first of the new numbering.
            if (pages.size() > 1)
                numbering.last() = m_numberingId = ++*m_counter;
            m_pendingRestart = false;
        }
        break;
    case Entry::GroupOpen:
        if (entry.group->header->report() == &m_report)
            m_openGroups.append(entry.group);
        break;
    case Entry::Section:
        placeSection(*entry.section);
        break;
    case Entry::GroupClose:
        m_openGroups.removeAll(entry.group);
        break;
    }
}

void Paginator::placeSection(Report& section) {
    endCells();
    if (m_pageOpen && !pageHasBody()) {
        // Nothing but the page header yet: the section takes the place of this page.
        pages.removeLast();
        numbering.removeLast();
        m_pageOpen = false;
    }
    closePage();
    section.setPaperSize(m_report.paperSize());
    section.setOrientation(m_report.orientation());
    Paginator sub(m_gen, section, m_earlier);
    sub.m_pageOffset = m_pageOffset + int(pages.size());
    sub.m_counter = m_counter;
    sub.m_numberingId = ++*m_counter;
    m_gen.walk(
        section, section.printableRect().left(),
        [&sub](Entry entry) { sub.process(std::move(entry)); }, false);
    sub.finish();
    pages += sub.pages;
    numbering += sub.numbering;
    // The main report's own numbering goes on after the section.
}

void Paginator::finish() {
    if (pages.isEmpty())
        openPage(); // an empty report still gets its headings
    endCells();
    closePage();
}

QString systemText(const SystemSlot& e, int number, int count, int absolute, int total,
                   const QDateTime& printTime) {
    switch (e.system) {
    case SystemValue::PageNumber:
        return e.pattern.contains(QString::fromUtf8("%1")) ? e.pattern.arg(number)
                                                           : QString::number(number);
    case SystemValue::PageCount:
        return e.pattern.contains(QString::fromUtf8("%1")) ? e.pattern.arg(count)
                                                           : QString::number(count);
    case SystemValue::PageNofM: {
        const QString pattern = e.pattern.isEmpty() ? QStringLiteral("%1 / %2") : e.pattern;
        return pattern.arg(number).arg(count);
    }
    case SystemValue::AbsolutePage:
        return QString::number(absolute);
    case SystemValue::TotalPages:
        return QString::number(total);
    case SystemValue::Date:
        return printTime.date().toString(e.pattern.isEmpty() ? QStringLiteral("dd.MM.yyyy")
                                                             : e.pattern);
    case SystemValue::DateTime:
        return printTime.toString(e.pattern.isEmpty() ? QStringLiteral("dd.MM.yyyy hh:mm")
                                                      : e.pattern);
    }
    return {};
}

QRect units(const QRectF& mm) {
    return QRectF(mm.left() * Unit, mm.top() * Unit, mm.width() * Unit, mm.height() * Unit)
        .toRect();
}

// One line wider than its box: only the characters that show in the box, and where the first
// of them starts, so that a PDF's text layer holds what the page shows and no more.
struct VisibleRun {
    QString text;
    double left = 0; // drawing units
};

VisibleRun visibleRun(const PlacedItem& e, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QRectF box = QRectF(units(e.rect));
    const double width = lineAdvance(metrics, e.text);
    double x = box.left();
    if (e.alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (e.alignment & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    int first = -1;
    int end = 0;
    double firstLeft = x;
    for (int i = 0; i < e.text.size(); ++i) {
        const double from = x + lineAdvance(metrics, e.text.left(i));
        const double to = x + lineAdvance(metrics, e.text.left(i + 1));
        if (to <= box.left() || from >= box.right())
            continue;
        if (first < 0) {
            first = i;
            firstLeft = from;
        }
        end = i + 1;
    }
    if (first < 0)
        return {};
    return {e.text.mid(first, end - first), firstLeft};
}

// How far text drawn on `device` moves a tab per unit of tab-stop distance: Qt scales the
// distance by the device's resolution over the screen's, so it is measured per resolution.
double paintTabScale(QPaintDevice* device, const QFont& font) {
    static QHash<int, double> scales;
    const int dpi = device ? device->logicalDpiY() : 0;
    if (const auto known = scales.constFind(dpi); known != scales.cend())
        return known.value();
    QTextLayout probe(QStringLiteral("\tx"), font, device);
    QTextOption option;
    option.setTabStopDistance(1000);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(1e9);
    probe.endLayout();
    const double x = line.isValid() ? line.cursorToX(1) : 0;
    return scales[dpi] = x > 0 ? x / 1000 : 1.0;
}

// Draws as QPainter::drawText with `flags`; a text with tabs takes them to their stops.
void paintText(QPainter& p, const QRect& r, int flags, const QString& text) {
    if (!text.contains(u'\t')) {
        p.drawText(r, flags, text);
        return;
    }
    QTextOption option(Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTabStopDistance(TabStopUnits / paintTabScale(p.device(), p.font()));
    if (flags & Qt::TextDontClip) {
        p.drawText(QRectF(r), text, option);
        return;
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(QRectF(r), text, option);
    p.restore();
}

void drawText(QPainter& p, const PlacedItem& e) {
    const QFont font = unitFont(e.font);
    p.setFont(font);
    p.setPen(e.color);
    int flags = int(e.alignment);
    if (e.wordWrap)
        flags |= Qt::TextWordWrap;
    if (e.rotation == 0 && !e.wordWrap && !e.text.contains(u'\n') &&
        advanceOf(font, e.text) > units(e.rect).width()) {
        const VisibleRun run = visibleRun(e, font);
        QRect r = units(e.rect);
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        r.setLeft(int(run.left));
        r.setWidth(int(units(e.rect).right() - run.left) + 1000);
        paintText(p, r, (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft | Qt::TextDontClip,
                  run.text);
        p.restore();
        return;
    }
    if (e.rotation == 0) {
        paintText(p, units(e.rect), flags, e.text);
        return;
    }
    const QRect r = units(e.rect);
    p.save();
    p.translate(r.center());
    p.rotate(-e.rotation);
    const QSize turned = r.size().transposed();
    paintText(p, QRect(QPoint(-turned.width() / 2, -turned.height() / 2), turned), flags, e.text);
    p.restore();
}

void drawDocumentLine(QPainter& p, const PlacedItem& e) {
    if (e.documentPart.isEmpty())
        return;
    const QRect r = units(e.documentPart);
    p.save();
    p.translate(r.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), r.size()), Qt::IntersectClip);
    p.translate(0, -e.documentPartTop * Unit);
    p.scale(Unit / DocPxPerMm, Unit / DocPxPerMm);
    e.document->drawContents(&p);
    p.restore();
}

void drawImage(QPainter& p, const PlacedItem& e) {
    if (e.image.isNull())
        return;
    QRectF target = e.rect;
    if (e.scaling != ImageScaling::Stretch) {
        QSizeF size = e.image.size(); // pixels at 96 per inch when not scaled
        if (e.scaling == ImageScaling::None)
            size = size * (25.4 / 96.0);
        else
            size.scale(e.rect.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), size);
        target.moveCenter(e.rect.center());
    }
    p.save();
    p.setClipRect(units(e.rect), Qt::IntersectClip);
    p.drawImage(units(target), e.image);
    p.restore();
}

void drawGraphic(QPainter& p, const PlacedItem& e) {
    QPen pen(e.color, e.penWidth * Unit, e.penStyle, Qt::FlatCap);
    if (e.kind == ItemKind::Line) {
        const QRectF r = e.rect;
        p.setPen(pen);
        if (r.width() >= r.height())
            p.drawLine(QPointF(r.left(), r.center().y()) * Unit,
                       QPointF(r.right(), r.center().y()) * Unit);
        else
            p.drawLine(QPointF(r.center().x(), r.top()) * Unit,
                       QPointF(r.center().x(), r.bottom()) * Unit);
        return;
    }
    p.setPen(e.penWidth > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
    const QRect r = units(e.rect);
    switch (e.shape) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundedRectangle:
        p.drawRoundedRect(r, 2 * Unit, 2 * Unit);
        break;
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    }
    p.setBrush(Qt::NoBrush);
}

void drawItem(QPainter& p, const PlacedItem& e) {
    if (e.document) {
        drawDocumentLine(p, e);
        return;
    }
    switch (e.kind) {
    case ItemKind::Text:
    case ItemKind::DataText:
    case ItemKind::CalcText:
    case ItemKind::RichText:
    case ItemKind::SystemValue:
        drawText(p, e);
        break;
    case ItemKind::Line:
    case ItemKind::Shape:
        drawGraphic(p, e);
        break;
    case ItemKind::Image:
        drawImage(p, e);
        break;
    case ItemKind::SubReport:
        break;
    }
}

// What a laid-out element places on the page.
PlacedItem placed(const Element& e) {
    return static_cast<const PlacedItem&>(e);
}

// The printed lines of a stretched text's part on this page.
void documentLines(const Element& e, QVector<PlacedItem>* out) {
    const double from = e.docStart - Eps;
    const double to = e.docStart + e.rect.height() + Eps;
    QAbstractTextDocumentLayout* layout = e.doc->documentLayout();
    const int first = int(out->size());
    for (QTextBlock block = e.doc->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = (box.top() + line.y()) / DocPxPerMm;
            const double bottom = top + line.height() / DocPxPerMm;
            if (top < from || bottom > to)
                continue;
            PlacedItem p = placed(e);
            // A line of a table cell has the cell's place and width, not the whole text's.
            const double left = qMax(0.0, (box.left() + line.x()) / DocPxPerMm);
            const double width = qMin(line.width() / DocPxPerMm, e.rect.width() - left);
            p.rect =
                QRectF(e.rect.left() + left, e.rect.top() + top - e.docStart, width, bottom - top);
            p.text = block.text().mid(line.textStart(), line.textLength()).trimmed();
            p.document = e.doc;
            p.documentTop = top;
            out->append(p);
        }
    }
    if (out->size() > first) {
        (*out)[first].documentPart = e.rect;
        (*out)[first].documentPartTop = e.docStart;
    }
}

QString bandName(BandKind kind) {
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("Title");
    case BandKind::PageHeader:
        return QStringLiteral("PageHeader");
    case BandKind::ColumnHeader:
        return QStringLiteral("ColumnHeader");
    case BandKind::GroupHeader:
        return QStringLiteral("GroupHeader");
    case BandKind::Detail:
        return QStringLiteral("Detail");
    case BandKind::GroupFooter:
        return QStringLiteral("GroupFooter");
    case BandKind::Summary:
        return QStringLiteral("Summary");
    case BandKind::PageFooter:
        return QStringLiteral("PageFooter");
    }
    return {};
}

QString kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Text:
        return QStringLiteral("Text");
    case ItemKind::DataText:
        return QStringLiteral("DataText");
    case ItemKind::CalcText:
        return QStringLiteral("CalcText");
    case ItemKind::Line:
        return QStringLiteral("Line");
    case ItemKind::Shape:
        return QStringLiteral("Shape");
    case ItemKind::Image:
        return QStringLiteral("Image");
    case ItemKind::RichText:
        return QStringLiteral("RichText");
    case ItemKind::SystemValue:
        return QStringLiteral("SystemValue");
    case ItemKind::SubReport:
        return QStringLiteral("SubReport");
    }
    return {};
}

} // namespace

PlacedItem ReportPage::item(const Stored& stored) const {
    PlacedItem item;
    static_cast<PlacedLook&>(item) = m_looks->at(stored.look);
    item.rect = stored.rect;
    item.text = stored.text;
    if (stored.line >= 0) {
        const DocumentLine& line = m_lines.at(stored.line);
        item.document = line.document;
        item.documentTop = line.top;
        item.documentPart = line.part;
        item.documentPartTop = line.partTop;
    }
    return item;
}

void ReportPage::paint(QPainter& painter, double pixelsPerMm) const {
    painter.save();
    painter.scale(pixelsPerMm / Unit, pixelsPerMm / Unit);
    for (const Stored& stored : m_items)
        drawItem(painter, item(stored));
    painter.restore();
}

QVector<PlacedItem> ReportPage::items() const {
    QVector<PlacedItem> result;
    result.reserve(m_items.size());
    for (const Stored& stored : m_items)
        result.append(item(stored));
    return result;
}

QStringList ReportPage::texts() const {
    QStringList result;
    for (const Stored& stored : m_items) {
        if (!stored.text.isEmpty())
            result.append(stored.text);
    }
    return result;
}

QVector<PlacedItem> ReportPage::itemsNamed(const QString& name) const {
    QVector<PlacedItem> result;
    for (const Stored& stored : m_items) {
        if (m_looks->at(stored.look).item == name)
            result.append(item(stored));
    }
    return result;
}

bool ReportPage::hasText(const QString& text) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const Stored& stored) { return stored.text == text; });
}

QVector<int> ReportDocument::pagesWithText(const QString& text) const {
    QVector<int> result;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].hasText(text))
            result.append(i);
    }
    return result;
}

QString ReportDocument::dump() const {
    auto tenths = [](double mm) { return QString::number(qRound(mm * 10)); };
    QString out;
    for (int i = 0; i < m_pages.size(); ++i) {
        const ReportPage& page = m_pages[i];
        out += QStringLiteral("page %1 (%2 of %3)\n")
                   .arg(i + 1)
                   .arg(page.pageNumber())
                   .arg(page.pageCount());
        for (const PlacedItem& item : page.items()) {
            QString text = item.text;
            text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
            out += QStringLiteral("%1 | %2 | %3 | %4 | %5 %6 %7 %8")
                       .arg(i + 1)
                       .arg(bandName(item.band), item.item, kindName(item.kind),
                            tenths(item.rect.left()), tenths(item.rect.top()),
                            tenths(item.rect.width()), tenths(item.rect.height()));
            out += (text.isEmpty() ? QString() : QStringLiteral(" | ") + text) + u'\n';
        }
    }
    return out;
}

ReportDocument ReportEngine::generate(Report& report) {
    const BusyCursor busy;
    QVector<PageBuild> pages;
    std::shared_ptr<const PlacedLooks> looks;
    QVector<int> numbering;
    const int passes = report.twoPass() ? 2 : 1;
    QVector<int> firstPassNumbering;
    for (int pass = 1; pass <= passes; ++pass) {
        ReportContext& ctx = report.context();
        ctx = ReportContext{};
        ctx.pass = pass;
        if (report.beforePrint())
            report.beforePrint()(report);
        Generator gen(report);
        Paginator paginator(gen, report, firstPassNumbering);
        gen.walk(
            report, report.printableRect().left(),
            [&paginator](Entry entry) { paginator.process(std::move(entry)); }, true);
        paginator.finish();
        looks = gen.looks();
        pages = std::move(paginator.pages);
        numbering = std::move(paginator.numbering);
        firstPassNumbering = numbering;
    }

    ReportDocument doc;
    doc.m_pageSize = report.pageSize();
    doc.m_paperSize = report.paperSize();
    doc.m_orientation = report.orientation();
    doc.m_twoSided = report.twoSided();
    const QDateTime printTime = report.printTime();
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        ReportPage page = std::move(pages[i].page);
        const int id = numbering[i];
        page.m_count = int(std::count(numbering.begin(), numbering.end(), id));
        page.m_number = int(std::count(numbering.begin(), numbering.begin() + i + 1, id));
        page.m_items.squeeze();
        page.m_lines.squeeze();
        page.m_looks = looks;
        for (const SystemSlot& slot : std::as_const(pages[i].system))
            page.m_items[slot.index].text =
                systemText(slot, page.m_number, page.m_count, i + 1, total, printTime);
        pages[i].system.clear();
        doc.m_pages.append(std::move(page));
    }
    return doc;
}

QSizeF measureWrappedText(const QString& text, const QFont& font, double lineLength) {
    thread_local QHash<QFont, QHash<std::pair<double, QString>, QSizeF>> cache;
    thread_local qsizetype count = 0;
    return measuredOnce(cache, count, font, std::pair{lineLength, text}, [&] {
        const QFontMetricsF metrics(unitFont(font));
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, lineLength * Unit, 1e9),
                                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                   text, TabStopUnits);
        return needed.size() / Unit;
    });
}
