#pragma once

// Line breaks as a memo keeps them. A text stored by older versions, another program or a
// merged school may break its lines with CR LF or a lone CR; Qt's text editors give every
// break back as LF. Whatever compares a text the user saw with the text stored reads both
// sides through this, so that a break written one way and shown another is no change.

#include <QString>

namespace LineBreaks {

// `text` with every CR LF and every lone CR made one LF; nothing else changes (blanks stay).
QString normalised(QString text);

// Whether two texts are the same once their line breaks are read alike: exactly, blanks and
// case included.
bool same(const QString& a, const QString& b);

} // namespace LineBreaks
