#pragma once

// What a person sees as broken on a printed page, found in the page model: a text wider than
// its box (or, wrapped, taller), two texts whose ink overlaps, an item off the paper. Each
// finding names the page, the items and their texts, one line each.

#include <QString>
#include <QStringList>

class ReportDocument;

namespace Papirkontroll {

// Every finding of every page; empty when the paper is fine. Tolerance: 0.3 mm. An overlap
// with an item named in `overTvers` is left out: it is printed across other texts on purpose.
QStringList funn(const ReportDocument& dokument, const QStringList& overTvers = {});

} // namespace Papirkontroll
