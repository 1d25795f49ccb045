#pragma once

// The words of a PDF where a reader of the paper finds them: each word's page and box in
// millimetres from the page's top left corner, as pdftotext (poppler) reads them from the file.

#include <QRectF>
#include <QString>
#include <QVector>

struct PdfOrd {
    int side = 0; // from 1
    QString tekst;
    QRectF mm;
};

// Every word of every page in reading order; empty (with a test failure) when pdftotext could
// not read the file.
QVector<PdfOrd> OrdIPdf(const QString& pdfFil);

// The first word on page `side` that reads `tekst`; null rect when there is none.
QRectF OrdPaSide(const QVector<PdfOrd>& ord, int side, const QString& tekst);
