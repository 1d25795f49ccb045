#include "PdfOrd.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;

} // namespace

QVector<PdfOrd> OrdIPdf(const QString& pdfFil) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdfFil, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("pdftotext leste ikke %1: %2")
                           .arg(pdfFil, QString::fromLocal8Bit(pdftotext.readAllStandardError()))),
            __FILE__, __LINE__);
        return {};
    }
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression side(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" "
                                                        "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                        "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PdfOrd> ord;
    int sider = 0;
    for (auto treff = side.globalMatch(html); treff.hasNext();) {
        const QRegularExpressionMatch m = treff.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++sider;
            continue;
        }
        QTextDocument tekst; // the word is HTML-escaped
        tekst.setHtml(m.captured(5));
        const QPointF fra(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF til(m.captured(3).toDouble(), m.captured(4).toDouble());
        ord.append({sider, tekst.toPlainText(), QRectF(fra * MmPerPoint, til * MmPerPoint)});
    }
    return ord;
}

QRectF OrdPaSide(const QVector<PdfOrd>& ord, int side, const QString& tekst) {
    for (const PdfOrd& o : ord)
        if (o.side == side && o.tekst == tekst)
            return o.mm;
    return {};
}
