#pragma once

// What a person sees as broken on a printed page, found in the page model: a text wider than
// its box or taller than it (one line or wrapped: the box cuts it), two texts whose ink
// overlaps (rich text where its paragraphs' alignment puts it), a line or a frame's edge drawn
// through a text's ink, an item off the paper, a value printed smaller than it need be. Each
// finding names the page, the items and their texts, one line each.

#include <QString>
#include <QStringList>

class Report;
class ReportDocument;

namespace Papirkontroll {

// Every finding of every page; empty when the paper is fine. Tolerance: 0.3 mm. An overlap
// with an item named in `overTvers`, or a line through it, is left out: it is printed across
// other items on purpose. Given the report the pages were made of, a value from the data
// printed smaller than designed where its box would hold it wrapped at the designed size (or
// smaller by a hair only) is a finding too.
QStringList funn(const ReportDocument& dokument, const QStringList& overTvers = {},
                 const Report* rapport = nullptr);

} // namespace Papirkontroll
