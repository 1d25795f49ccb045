/*
 * Holds a report as a tree: a Report owns its bands and groups, a band owns its items, and an item
 * may own a nested Report. Links back up the tree let an item without a pipeline use its band's,
 * and the band use the report's, and let a nested report take its print time from the outermost
 * one. Item lookups by name go down the tree in the order bands() gives and are cached in each
 * report, so changes to the tree clear those caches upwards.
 */
#include "platform/report/Report.h"

#include "platform/report/DataPipeline.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

ReportItem::ReportItem(ItemKind kind, const QString& name, const QRectF& rectMm)
    : m_kind(kind), m_name(name), m_rect(rectMm) {
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

DataPipeline* ReportItem::pipeline() const {
    if (m_pipeline)
        return m_pipeline;
    return m_band ? m_band->pipeline() : nullptr;
}

QString ReportItem::formatValue(const QVariant& value) const {
    // A custom formatter sees null values too, since it runs before the null test.
    if (m_format)
        return m_format(value);
    // A typed null must stop here: a null Bool would otherwise read as "Nei" below.
    if (value.isNull())
        return {};
    const QLocale locale;
    if (!m_formatPattern.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(m_formatPattern);
        case QMetaType::QDateTime:
            return value.toDateTime().toString(m_formatPattern);
        case QMetaType::Double:
        case QMetaType::Float: {
            // A pattern such as "0.00" gives the number of decimals.
            const int dot = m_formatPattern.indexOf(QLatin1Char('.'));
            // For "0.00" the size is 4 and the dot is at 1, so 4 - 1 - 1 = 2 decimals; a pattern
            // without a dot gives none.
            const int decimals = dot < 0 ? 0 : int(m_formatPattern.size()) - dot - 1;
            return locale.toString(value.toDouble(), 'f', decimals);
        }
        default:
            break;
        }
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case QMetaType::Double:
        // At most 15 significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, with the
        // locale's decimal sign.
        return locale.toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nei");
    default:
        return value.toString();
    }
}

Report* ReportItem::createSubReport() {
    // Later calls return the same report. An item not yet in a band gives it no parent;
    // ReportBand::add() sets that later.
    if (!m_subReport) {
        m_subReport = std::make_unique<Report>(m_name);
        m_subReport->m_parent = m_band ? m_band->report() : nullptr;
    }
    return m_subReport.get();
}

ReportBand::ReportBand(Report* report, BandKind kind, double heightMm)
    : m_report(report), m_kind(kind), m_height(heightMm) {}

ReportBand::~ReportBand() {
    // The items are raw pointers released from their unique_ptr in add(), so the band deletes
    // them.
    qDeleteAll(m_items);
}

ReportItem* ReportBand::add(std::unique_ptr<ReportItem> item) {
    item->m_band = this;
    if (item->m_subReport)
        item->m_subReport->m_parent = m_report;
    // The new item may stand before one already found under the same name, so cached answers are
    // dropped.
    if (m_report)
        m_report->forgetFoundItems();
    m_items.append(item.release());
    return m_items.last();
}

ReportItem* ReportBand::addText(const QString& name, const QRectF& rectMm, const QString& text) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::Text, name, rectMm));
    item->setText(text);
    return item;
}

ReportItem* ReportBand::addDataText(const QString& name, const QRectF& rectMm,
                                    const QString& field) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::DataText, name, rectMm));
    item->setField(field);
    return item;
}

ReportItem* ReportBand::addCalcText(const QString& name, const QRectF& rectMm,
                                    ReportItem::TextCallback calc) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::CalcText, name, rectMm));
    item->setCalculation(std::move(calc));
    return item;
}

ReportItem* ReportBand::addLine(const QString& name, const QRectF& rectMm, double penWidthMm) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::Line, name, rectMm));
    item->setPenWidth(penWidthMm);
    return item;
}

ReportItem* ReportBand::addShape(const QString& name, const QRectF& rectMm, ShapeKind shape) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::Shape, name, rectMm));
    item->setShape(shape);
    return item;
}

ReportItem* ReportBand::addImage(const QString& name, const QRectF& rectMm) {
    return add(std::make_unique<ReportItem>(ItemKind::Image, name, rectMm));
}

ReportItem* ReportBand::addRichText(const QString& name, const QRectF& rectMm,
                                    const QString& html) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::RichText, name, rectMm));
    item->setText(html);
    item->setStretch(true);
    item->setWordWrap(true);
    return item;
}

ReportItem* ReportBand::addSystemValue(const QString& name, const QRectF& rectMm, SystemValue value,
                                       const QString& pattern) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::SystemValue, name, rectMm));
    item->setSystemValue(value);
    item->setText(pattern);
    return item;
}

ReportItem* ReportBand::addSubReport(const QString& name, const QRectF& rectMm) {
    ReportItem* item = add(std::make_unique<ReportItem>(ItemKind::SubReport, name, rectMm));
    // Runs after add(), so the item has its band and the nested report gets this band's report as
    // parent.
    item->createSubReport();
    return item;
}

bool ReportBand::removeItem(const QString& name) {
    for (int i = 0; i < m_items.size(); ++i) {
        // Unlike item(), this compares case too, and only the first match goes.
        if (m_items.at(i)->name() == name) {
            // The caches hold raw pointers, here and in enclosing reports, so they are cleared
            // along with the item.
            if (m_report)
                m_report->forgetFoundItems();
            delete m_items.takeAt(i);
            return true;
        }
    }
    return false;
}

ReportItem* ReportBand::item(const QString& name) const {
    for (ReportItem* item : m_items) {
        if (item->name().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

DataPipeline* ReportBand::pipeline() const {
    return m_pipeline ? m_pipeline : m_report->pipeline();
}

Report::Report(const QString& name) : m_name(name) {}

Report::~Report() = default;

QSizeF Report::pageSize() const {
    // The paper is kept as set and turned only here: 210 x 297 becomes 297 x 210 when horizontal.
    return m_orientation == Qt::Horizontal ? m_paper.transposed() : m_paper;
}

QRectF Report::printableRect() const {
    // Margins are taken from the page as turned: 210 x 297 with margins of 10 leaves 190 x 277 at
    // (10, 10).
    const QSizeF page = pageSize();
    return QRectF(m_margins.left(), m_margins.top(),
                  page.width() - m_margins.left() - m_margins.right(),
                  page.height() - m_margins.top() - m_margins.bottom());
}

ReportBand* Report::band(BandKind kind, double heightMm) {
    if (ReportBand* existing = findBand(kind)) {
        // A height of zero or less leaves an existing band's height alone, so a caller can fetch a
        // band without resizing it.
        if (heightMm > 0)
            existing->setHeight(heightMm);
        return existing;
    }
    forgetFoundItems();
    m_owned.push_back(std::make_unique<ReportBand>(this, kind, heightMm));
    m_bands.append(m_owned.back().get());
    return m_bands.last();
}

ReportBand* Report::findBand(BandKind kind) const {
    for (ReportBand* band : m_bands) {
        if (band->kind() == kind)
            return band;
    }
    return nullptr;
}

// Groups nest in the order they are added, the first outermost. Their bands go into m_owned but
// not m_bands, so findBand() does not meet them and they are reached through the group. Each group
// is allocated on its own, which keeps the returned reference valid when more groups follow.
ReportGroup& Report::addGroup(const QString& name, const QString& keyField, double headerMm,
                              double footerMm) {
    forgetFoundItems();
    auto group = std::make_unique<ReportGroup>();
    group->name = name;
    group->keyField = keyField;
    m_owned.push_back(std::make_unique<ReportBand>(this, BandKind::GroupHeader, headerMm));
    group->header = m_owned.back().get();
    m_owned.push_back(std::make_unique<ReportBand>(this, BandKind::GroupFooter, footerMm));
    group->footer = m_owned.back().get();
    m_groups.push_back(std::move(group));
    return *m_groups.back();
}

QVector<ReportGroup*> Report::groups() const {
    QVector<ReportGroup*> result;
    for (const auto& group : m_groups)
        result.append(group.get());
    return result;
}

ReportGroup* Report::group(const QString& name) const {
    for (const auto& group : m_groups) {
        if (group->name.compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    }
    return nullptr;
}

QVector<ReportBand*> Report::bands() const {
    static const BandKind before[] = {BandKind::Title, BandKind::PageHeader,
                                      BandKind::ColumnHeader};
    static const BandKind after[] = {BandKind::Summary, BandKind::PageFooter};
    QVector<ReportBand*> result;
    for (BandKind kind : before) {
        if (ReportBand* band = findBand(kind))
            result.append(band);
    }
    for (const auto& group : m_groups)
        result.append(group->header);
    if (ReportBand* detail = findBand(BandKind::Detail))
        result.append(detail);
    // Footers run inside out: groups A and B give header A, header B, detail, footer B, footer A.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        result.append((*it)->footer);
    for (BandKind kind : after) {
        if (ReportBand* band = findBand(kind))
            result.append(band);
    }
    return result;
}

// A report's code asks for its items by name at every band it prints: what was found is kept
// (by the name as compared, without regard to case) until an item, band or group is added or an
// item removed here or in a report printed within this one.
ReportItem* Report::findItem(const QString& name) const {
    const QString key = name.toCaseFolded();
    if (const auto it = m_found.constFind(key); it != m_found.cend())
        return *it;
    ReportItem* found = searchItem(name);
    // A miss is not kept, so an unknown name is searched again at each call.
    if (found)
        m_found.insert(key, found);
    return found;
}

void Report::forgetFoundItems() {
    // An enclosing report may have cached an item of this one, so its cache goes too, up to the
    // outermost.
    for (Report* r = this; r; r = r->m_parent)
        r->m_found.clear();
}

ReportItem* Report::searchItem(const QString& name) const {
    const QVector<ReportBand*> all = bands();
    // The report's own bands are searched in full before nested reports, so its own item wins over
    // a nested one of the same name.
    for (ReportBand* band : all) {
        if (ReportItem* item = band->item(name))
            return item;
    }
    for (ReportBand* band : all) {
        for (ReportItem* item : band->items()) {
            if (item->subReport()) {
                if (ReportItem* found = item->subReport()->findItem(name))
                    return found;
            }
        }
    }
    return nullptr;
}

QDateTime Report::printTime() const {
    // A nested report's own time is not used while it has a parent. Without a valid time at the
    // top, each call reads the clock, so two calls can differ.
    if (m_parent)
        return m_parent->printTime();
    return m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
}
