/*
 * Draws the navigation, title and tool bar pictures with QPainter. Each picture is a function that
 * paints in 32 × 32 units; `tegn` sets up the scaled painter, runs the function and turns the
 * result into a pixmap. The public functions choose the drawing list and the size, and the
 * position in a list is the picture's number. Nothing drawn is cached, so each call paints anew,
 * and a QGuiApplication must exist because pixmaps and fonts need it.
 */
#include "core/mainwindow/Hovedbilder.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

// Every picture is drawn on a 32 × 32 grid and scaled.
using Tegner = std::function<void(QPainter&)>;

const QColor kKant(60, 60, 70);

// Draws a white sheet with `linjer` evenly spaced rules; 0 leaves it blank. Top 3, height 11 and 2
// rules put them at about 6.7 and 10.3. It leaves a grey pen and a white brush behind, so callers
// set their own again before drawing on.
void papir(QPainter& p, const QRectF& r, int linjer) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(140, 150, 170), 1));
    for (int i = 1; i <= linjer; ++i) {
        const qreal y = r.top() + i * r.height() / (linjer + 1);
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

// Order gives the depth: the body covers the foot of the upper sheet, and the lower sheet lies
// over the body.
void skriver(QPainter& p) {
    papir(p, QRectF(9, 3, 14, 11), 2);
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3);
    papir(p, QRectF(9, 20, 14, 9), 1);
    p.setBrush(QColor(80, 200, 90));
    p.drawEllipse(QRectF(23, 15, 3, 3));
}

void karakterbok(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(40, 90, 170));
    p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
    papir(p, QRectF(9, 5, 16, 22), 0);
    QFont f = p.font();
    f.setBold(true);
    // Pixel size follows the painter's scale: 15 units become about 11 pixels in a 24-pixel
    // picture. A point size would also depend on the screen's resolution.
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(QColor(200, 30, 30));
    p.drawText(QRectF(9, 5, 16, 22), Qt::AlignCenter, QStringLiteral("6"));
}

void skole(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(245, 225, 170));
    p.drawRect(QRectF(5, 14, 22, 15));
    QPainterPath tak;
    tak.moveTo(3, 15);
    tak.lineTo(16, 5);
    tak.lineTo(29, 15);
    tak.closeSubpath();
    p.setBrush(QColor(190, 50, 40));
    p.drawPath(tak);
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(14, 21, 5, 8));
    p.setBrush(QColor(150, 200, 240));
    p.drawRect(QRectF(7, 17, 4, 4));
    p.drawRect(QRectF(22, 17, 4, 4));
    p.drawLine(QPointF(16, 5), QPointF(16, 1));
    p.setBrush(QColor(200, 16, 46));
    p.drawRect(QRectF(16, 1, 5, 3));
}

// Eight teeth at 45 degrees make the full turn around the centre. Each reaches from 8 to 14 units
// out, so the disc of radius 10, drawn afterwards, hides their inner ends. `save` and `restore`
// keep the moved origin from later drawing.
void tannhjul(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(110, 125, 150));
    p.save();
    p.translate(16, 16);
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-2.5, -14, 5, 6));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 4, 4);
    p.restore();
}

void skjerm(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(70, 75, 85));
    p.drawRoundedRect(QRectF(3, 4, 26, 19), 2, 2);
    p.setBrush(QColor(70, 150, 220));
    p.drawRect(QRectF(5, 6, 22, 15));
    p.setBrush(QColor(70, 75, 85));
    p.drawRect(QRectF(13, 23, 6, 4));
    p.drawRect(QRectF(8, 27, 16, 2));
}

// The point given is the left end of the tick, which goes 2 units down and then 5 up. The pen
// stays green and wide, so `prover` sets its own again for each line.
void hake(QPainter& p, qreal x, qreal y) {
    p.setPen(QPen(QColor(30, 150, 60), 2));
    p.drawPolyline(QPolygonF{{x, y}, {x + 2, y + 2}, {x + 6, y - 3}});
}

void prover(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(160, 110, 60));
    p.drawRoundedRect(QRectF(5, 3, 22, 27), 2, 2);
    papir(p, QRectF(8, 6, 16, 22), 0);
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(12, 2, 8, 4));
    // Rows at heights 12, 18 and 24, each with a tick from 10 to 16 and a line from 18 to 22.
    for (int i = 0; i < 3; ++i) {
        hake(p, 10, 12 + i * 6);
        p.setPen(QPen(QColor(140, 150, 170), 1));
        p.drawLine(QPointF(18, 12 + i * 6), QPointF(22, 12 + i * 6));
    }
}

void klode(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(60, 140, 210));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(Qt::white, 1.2));
    // Without this the narrow ellipse would be filled and cover the globe.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    // At 7 units from the centre the disc of radius 13 is about 10.9 wide to each side, so lines
    // reaching 10 stay inside it.
    p.drawLine(QPointF(6, 9), QPointF(26, 9));
    p.drawLine(QPointF(6, 23), QPointF(26, 23));
}

// ---- Tool bar ----

void hus(QPainter& p) {
    skole(p);
}

void meny(QPainter& p) {
    p.setPen(QPen(kKant, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 20));
    p.setBrush(QColor(61, 85, 112));
    p.drawRect(QRectF(4, 6, 8, 20));
}

void saks(QPainter& p) {
    p.setPen(QPen(kKant, 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(10, 4), QPointF(20, 21));
    p.drawLine(QPointF(22, 4), QPointF(12, 21));
    p.setPen(QPen(QColor(200, 40, 40), 2.5));
    p.drawEllipse(QRectF(6, 20, 7, 7));
    p.drawEllipse(QRectF(19, 20, 7, 7));
}

void kopi(QPainter& p) {
    papir(p, QRectF(5, 4, 15, 19), 3);
    papir(p, QRectF(12, 10, 15, 19), 3);
}

void limInn(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(160, 110, 60));
    p.drawRoundedRect(QRectF(5, 5, 18, 23), 2, 2);
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(10, 3, 8, 4));
    papir(p, QRectF(14, 12, 14, 17), 3);
}

void tabell(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 20));
    p.setBrush(QColor(110, 140, 180));
    p.drawRect(QRectF(4, 6, 24, 5));
    // Columns are 8 units wide, and the header and the three rows are 5 high each.
    for (qreal x : {12.0, 20.0})
        p.drawLine(QPointF(x, 6), QPointF(x, 26));
    for (qreal y : {16.0, 21.0})
        p.drawLine(QPointF(4, y), QPointF(28, y));
}

void sporsmal(QPainter& p) {
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(40, 110, 190));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
}

void laas(QPainter& p) {
    p.setPen(QPen(kKant, 2.5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 180 * 16 is the upper half circle. It ends at
    // height 11, where the two legs start; the body drawn later covers their lower ends.
    p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 11), QPointF(9, 15));
    p.drawLine(QPointF(23, 11), QPointF(23, 15));
    p.setPen(QPen(kKant, 1));
    p.setBrush(QColor(225, 170, 40));
    p.drawRoundedRect(QRectF(6, 14, 20, 15), 2, 2);
    p.setBrush(kKant);
    p.drawEllipse(QRectF(14, 19, 4, 4));
}

// Size 24 gives a scale of 0.75. The image is cleared first because a new QImage holds undefined
// pixels. The inner block ends the painter before the image is converted. With `fattig`, smoothing
// is off, as blended edges would take up palette colours, and threshold dithering avoids dot
// patterns.
QPixmap tegn(const Tegner& tegner, bool fattig, int storrelse) {
    QImage bilde(storrelse, storrelse, QImage::Format_ARGB32_Premultiplied);
    bilde.fill(Qt::transparent);
    {
        QPainter p(&bilde);
        p.setRenderHint(QPainter::Antialiasing, !fattig);
        p.scale(storrelse / 32.0, storrelse / 32.0);
        tegner(p);
    }
    if (fattig)
        bilde = bilde.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    return QPixmap::fromImage(bilde);
}

// The order is the numbering promised in the header, so a new picture goes at the end; 5 is
// `prover`, for example.
const QList<Tegner>& tegnere() {
    static const QList<Tegner> t{skriver, karakterbok, skole, tannhjul, skjerm, prover, klode};
    return t;
}

} // namespace

QList<QPixmap> LagMenyBilder(bool fattig, int storrelse) {
    QList<QPixmap> bilder;
    for (const Tegner& t : tegnere())
        bilder << tegn(t, fattig, storrelse);
    return bilder;
}

QIcon VerktoyBilde(Verktoy verktoy) {
    // The order must follow `Verktoy`. A value without an entry here gives an empty function, and
    // calling that throws `std::bad_function_call`.
    static const QList<Tegner> t{hus, meny, saks, kopi, limInn, tabell, sporsmal, laas};
    return QIcon(tegn(t.value(int(verktoy)), false, 22));
}

QList<QPixmap> LagSkjemaBilder(bool fattig) {
    return LagMenyBilder(fattig, 24);
}
