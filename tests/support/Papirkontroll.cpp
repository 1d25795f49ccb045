#include "Papirkontroll.h"

#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QLineF>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Papirkontroll {

namespace {

constexpr double kSlakk = 0.3; // mm a measurement may differ by without a finding

bool erTekst(const PlacedItem& p) {
    switch (p.kind) {
    case ItemKind::Text:
    case ItemKind::DataText:
    case ItemKind::CalcText:
    case ItemKind::RichText:
    case ItemKind::SystemValue:
        return !p.text.trimmed().isEmpty();
    default:
        return false;
    }
}

// The room a text takes in its box (mm, as drawn): the longest line and all the lines. A
// wrapped text breaks at the box's width; a line of a laid-out document is broken already and
// lies within its box.
struct Maal {
    double bredde = 0;
    double hoyde = 0;
};

Maal maal(const PlacedItem& p, double boksBredde) {
    const bool brytes = p.wordWrap && !p.document;
    const QSizeF s = measureWrappedText(p.text, p.font, brytes ? boksBredde : 1e6);
    return {p.document ? qMin(s.width(), boksBredde) : s.width(), s.height()};
}

// The ink of a line of a laid-out document, where the document puts it: its own alignment
// (a centred or right-aligned paragraph of rich text) places the line's text within the line.
// Found by the line's top and text; null when the document has no such line.
std::optional<QRectF> dokumentblekk(const PlacedItem& p) {
    const QTextDocument& dok = *p.document;
    QAbstractTextDocumentLayout* layout = dok.documentLayout();
    const QPaintDevice* enhet = layout->paintDevice();
    if (!enhet)
        return std::nullopt;
    const double pxPerMm = enhet->logicalDpiY() / 25.4;
    for (QTextBlock block = dok.begin(); block.isValid(); block = block.next()) {
        const QRectF boks = layout->blockBoundingRect(block);
        const QTextLayout* linjer = block.layout();
        for (int i = 0; linjer && i < linjer->lineCount(); ++i) {
            const QTextLine linje = linjer->lineAt(i);
            if (std::abs((boks.top() + linje.y()) / pxPerMm - p.documentTop) > 1e-6 ||
                block.text().mid(linje.textStart(), linje.textLength()).trimmed() != p.text)
                continue;
            const QRectF natur = linje.naturalTextRect();
            return QRectF(p.rect.left() + (natur.x() - linje.x()) / pxPerMm, p.rect.top(),
                          qMin(natur.width() / pxPerMm, p.rect.width()), p.rect.height());
        }
    }
    return std::nullopt;
}

// Where the ink of a text lies on the paper, by its alignment in its box.
QRectF blekk(const PlacedItem& p) {
    if (p.rotation != 0) // turned: the ink is within the box or found too wide already
        return p.rect;
    if (p.document)
        if (const std::optional<QRectF> ink = dokumentblekk(p))
            return *ink;
    const Maal m = maal(p, p.rect.width());
    const double b = qMin(m.bredde, p.rect.width());
    const double h = qMin(m.hoyde, p.rect.height());
    double x = p.rect.left();
    if (p.alignment & Qt::AlignRight)
        x = p.rect.right() - b;
    else if (p.alignment & Qt::AlignHCenter)
        x = p.rect.center().x() - b / 2;
    double y = p.rect.top();
    if (p.alignment & Qt::AlignBottom)
        y = p.rect.bottom() - h;
    else if (p.alignment & Qt::AlignVCenter)
        y = p.rect.center().y() - h / 2;
    return QRectF(x, y, b, h);
}

QString beskriv(const PlacedItem& p) {
    return QStringLiteral("%1 \"%2\"").arg(p.item, p.text.left(60));
}

QString mm(double v) {
    return QString::number(v, 'f', 1);
}

void forBred(int side, const PlacedItem& p, QStringList& ut) {
    const bool snudd = p.rotation == 90 || p.rotation == 270;
    const double boksBredde = snudd ? p.rect.height() : p.rect.width();
    const double boksHoyde = snudd ? p.rect.width() : p.rect.height();
    const Maal m = maal(p, boksBredde);
    if (m.bredde > boksBredde + kSlakk)
        ut << QStringLiteral("side %1: %2 er %3 mm bred i en boks på %4 mm")
                  .arg(side)
                  .arg(beskriv(p), mm(m.bredde), mm(boksBredde));
    else if (!p.document && m.hoyde > boksHoyde + kSlakk)
        // Wrapped or one line: the box cuts what is taller (descenders, a second line).
        ut << QStringLiteral("side %1: %2 er %3 mm høy i en boks på %4 mm")
                  .arg(side)
                  .arg(beskriv(p), mm(m.hoyde), mm(boksHoyde));
}

// The strokes a line or a frame draws, each as a line from one point to another.
QVector<QLineF> streker(const PlacedItem& p) {
    if (p.penWidth <= 0 || p.penStyle == Qt::NoPen)
        return {};
    const QRectF& r = p.rect;
    if (p.kind == ItemKind::Line)
        return {r.width() >= r.height()
                    ? QLineF(r.left(), r.center().y(), r.right(), r.center().y())
                    : QLineF(r.center().x(), r.top(), r.center().x(), r.bottom())};
    if (p.kind != ItemKind::Shape || p.shape == ShapeKind::Ellipse)
        return {};
    return {QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight()),
            QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight())};
}

// Whether a stroke runs through the ink: inside it by more than the slack across and along.
bool krysser(const QLineF& l, const QRectF& ink) {
    const QRectF inne = ink.adjusted(kSlakk, kSlakk, -kSlakk, -kSlakk);
    if (inne.isEmpty())
        return false;
    if (l.y1() == l.y2())
        return l.y1() > inne.top() && l.y1() < inne.bottom() &&
               std::min(l.x2(), inne.right()) - std::max(l.x1(), inne.left()) > 0;
    return l.x1() > inne.left() && l.x1() < inne.right() &&
           std::min(l.y2(), inne.bottom()) - std::max(l.y1(), inne.top()) > 0;
}

// A value from the data printed smaller than its item is designed, where its box would hold it
// at the designed size wrapped within its width (a box designed for the value's own lines holds
// them, as printed so), or wrapped a hair smaller only, which tells of a box a hair too low for
// the lines it must hold at the designed size. A value is a data or calculated text, or a text
// the report fills with a name that must print whole (it wraps and shrinks); whether it shrinks
// on one line or on one line first, a box that holds it wrapped at its size should have it so.
void forSmaa(int side, const PlacedItem& p, const Report& rapport, QStringList& ut) {
    if (p.rotation != 0 || p.document || p.text.isEmpty())
        return;
    const ReportItem* item = rapport.findItem(p.item);
    if (!item || item->stretches() || item->kind() != p.kind)
        return;
    const bool verdi = p.kind == ItemKind::DataText || p.kind == ItemKind::CalcText ||
                       (p.kind == ItemKind::Text && item->wordWrap() && item->shrinksToFit());
    if (!verdi)
        return;
    const QFont designet = item->font();
    const double tegnet = p.font.pointSizeF();
    const double storrelse = designet.pointSizeF();
    if (tegnet <= 0 || storrelse <= 0 || tegnet >= storrelse - 0.01)
        return;
    const QSizeF brutt = measureWrappedText(p.text, designet, p.rect.width());
    double rom = p.rect.height();
    if (!item->wordWrap() && !item->shrinksToFit())
        rom = qMax(rom, measureWrappedText(p.text, designet, 1e6).height());
    const bool far = brutt.width() <= p.rect.width() + 0.005 && brutt.height() <= rom + 0.005;
    if (far || (p.wordWrap && storrelse - tegnet <= 0.5))
        ut << QStringLiteral("side %1: %2 er skrevet i %3 pkt, ikke %4 pkt som tegnet%5")
                  .arg(side)
                  .arg(beskriv(p), QString::number(tegnet), QString::number(storrelse),
                       far ? QStringLiteral(", og får plass brutt") : QString());
}

} // namespace

QStringList funn(const ReportDocument& dokument, const QStringList& overTvers,
                 const Report* rapport) {
    QStringList ut;
    const QRectF papir(QPointF(0, 0), dokument.pageSize());
    for (int i = 0; i < dokument.pageCount(); ++i) {
        const int side = i + 1;
        QVector<QPair<PlacedItem, QRectF>> tekster;
        QVector<QPair<PlacedItem, QLineF>> strek;
        for (const PlacedItem& p : dokument.page(i).items()) {
            for (const QLineF& l : streker(p))
                strek.append({p, l});
            // A line has no height or no width: compare the edges, not the areas.
            if (p.rect.left() < -kSlakk || p.rect.top() < -kSlakk ||
                p.rect.right() > papir.right() + kSlakk ||
                p.rect.bottom() > papir.bottom() + kSlakk)
                ut << QStringLiteral("side %1: %2 ligger utenfor arket").arg(side).arg(beskriv(p));
            if (!erTekst(p))
                continue;
            forBred(side, p, ut);
            if (rapport)
                forSmaa(side, p, *rapport, ut);
            tekster.append({p, blekk(p)});
        }
        for (int a = 0; a < tekster.size(); ++a)
            for (int b = a + 1; b < tekster.size(); ++b) {
                const QRectF felles = tekster[a].second.intersected(tekster[b].second);
                if (overTvers.contains(tekster[a].first.item) ||
                    overTvers.contains(tekster[b].first.item))
                    continue;
                if (felles.width() > kSlakk && felles.height() > kSlakk)
                    ut << QStringLiteral("side %1: %2 og %3 overlapper")
                              .arg(side)
                              .arg(beskriv(tekster[a].first), beskriv(tekster[b].first));
            }
        for (const auto& [tekst, ink] : tekster) {
            if (overTvers.contains(tekst.item))
                continue;
            for (const auto& [linje, l] : strek)
                if (krysser(l, ink)) {
                    ut << QStringLiteral("side %1: %2 går gjennom %3")
                              .arg(side)
                              .arg(linje.item, beskriv(tekst));
                    break;
                }
        }
    }
    return ut;
}

} // namespace Papirkontroll
