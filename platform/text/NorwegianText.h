#pragma once

// Text comparison as the school database does it: case-insensitive, in Norwegian alphabetical
// order as ICU gives it, the same order PostgreSQL's collation "norsk" gives: æ, ø, å after z
// (ä and ö with æ and ø, ü with y), every other letter beside its base letter (đ with d, ŋ
// after n, ŧ after t, ı with i), þ as "th", ß as "ss". Accents count only to break ties (é sorts
// with e but is not equal to it). "aa" is two letters a, not å: that reading is a per-school
// choice applied where names are ordered (aaAsAring), not a property of the text. Every text
// orders as its lower-case form does ("K'Naan" among the K names), as PostgreSQL, which folds
// case first, orders it.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace NorwegianText {

// < 0, 0 or > 0. Zero exactly when the lower-case forms are equal.
int compare(QStringView a, QStringView b);
// The same for UTF-8 bytes (the database's collation), without building strings.
int compareUtf8(const char* a, qsizetype na, const char* b, qsizetype nb);
// A key whose byte order (memcmp) is compare()'s order: for sorting many texts, each made once.
QByteArray sortKey(QStringView s);

// The version of the order: it changes when the collation library's order changes, and an
// index kept in the old order must then be built again.
quint32 orderVersion();

// "aa" in any case read as the one letter å, as SQL's replace(lower(…), 'aa', 'å') reads it.
QString aaAsAring(const QString& s);
// The sort key of `s` with "aa" read as "å"; texts alike that way order as a Norwegian collator
// orders them, the written "å" before "aa" (Bårdsen before Baardsen), as the name order's SQL
// breaks the tie with lower(…) descending.
QByteArray sortKeyAaAsAring(const QString& s);

// SQL LIKE with '%' and '_', case-insensitive for every letter (not only A-Z). `escape`, when
// not null, makes the next pattern character literal.
bool like(QStringView pattern, QStringView text, QChar escape = QChar());

// Escapes '%', '_' and the escape character itself so that `text` matches literally in a LIKE
// pattern that uses `escape`.
QString escapeLike(const QString& text, QChar escape = u'\\');

} // namespace NorwegianText
