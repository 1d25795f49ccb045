#include "Papirkontroll.h"

#include "platform/report/ReportEngine.h"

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

// Where the ink of a text lies on the paper, by its alignment in its box.
QRectF blekk(const PlacedItem& p) {
    if (p.rotation != 0) // turned: the ink is within the box or found too wide already
        return p.rect;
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
    else if (p.wordWrap && !p.document && m.hoyde > boksHoyde + kSlakk)
        ut << QStringLiteral("side %1: %2 er %3 mm høy i en boks på %4 mm")
                  .arg(side)
                  .arg(beskriv(p), mm(m.hoyde), mm(boksHoyde));
}

} // namespace

QStringList funn(const ReportDocument& dokument, const QStringList& overTvers) {
    QStringList ut;
    const QRectF papir(QPointF(0, 0), dokument.pageSize());
    for (int i = 0; i < dokument.pageCount(); ++i) {
        const int side = i + 1;
        QVector<QPair<PlacedItem, QRectF>> tekster;
        for (const PlacedItem& p : dokument.page(i).items()) {
            // A line has no height or no width: compare the edges, not the areas.
            if (p.rect.left() < -kSlakk || p.rect.top() < -kSlakk ||
                p.rect.right() > papir.right() + kSlakk ||
                p.rect.bottom() > papir.bottom() + kSlakk)
                ut << QStringLiteral("side %1: %2 ligger utenfor arket").arg(side).arg(beskriv(p));
            if (!erTekst(p))
                continue;
            forBred(side, p, ut);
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
    }
    return ut;
}

} // namespace Papirkontroll
