#pragma once

// Text comparison as the school database does it: case-insensitive, in Norwegian alphabetical
// order (æ, ø, å after z; ä and ö with æ and ø, ü with y). "aa" is two letters a, not å: that
// reading is a per-school choice applied where names are ordered, not a property of the text.
// Accents other than those count only to break ties (é sorts with e but is not equal to it).

#include <QString>
#include <QStringView>

namespace NorwegianText {

// < 0, 0 or > 0. Zero exactly when the lower-case forms are equal.
int compare(QStringView a, QStringView b);
// The same for UTF-8 bytes (the database's collation), without building strings.
int compareUtf8(const char* a, qsizetype na, const char* b, qsizetype nb);

// SQL LIKE with '%' and '_', case-insensitive for every letter (not only A-Z). `escape`, when
// not null, makes the next pattern character literal.
bool like(QStringView pattern, QStringView text, QChar escape = QChar());

// Escapes '%', '_' and the escape character itself so that `text` matches literally in a LIKE
// pattern that uses `escape`.
QString escapeLike(const QString& text, QChar escape = u'\\');

} // namespace NorwegianText
