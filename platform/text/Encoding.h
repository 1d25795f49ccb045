#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one place where text crosses between our UTF-8 and the 8-bit code page that Windows
// programs and their files use (Windows-1252, a superset of ISO-8859-1 for printable text).
// The converters come from Qt; when Qt lacks the code page they throw std::runtime_error
// rather than guess with another one.

// Decodes UTF-8 (with or without BOM) when the bytes are valid UTF-8. Otherwise each line is
// read on its own: as UTF-8 when it is valid UTF-8, else as Windows-1252 (a row pasted in from
// another program). A line that is neither (a byte the code page leaves undefined) keeps the
// replacement character for each byte that is no UTF-8, which holdsUndecodedBytes finds. The
// line ends are kept.
QString decodeUtf8OrWindows1252(const QByteArray& bytes);

// A text file written by any program: UTF-16 when it starts with a UTF-16 byte-order mark
// (little or big endian) or, without a mark, when every second byte is 0 as in UTF-16 text;
// else as decodeUtf8OrWindows1252. The mark never reaches the text; the text is composed (NFC),
// so a letter written as base letter and mark reads as the one letter.
QString decodeTextFile(const QByteArray& bytes);

QString decodeWindows1252(const QByteArray& bytes);

// The text as the code page can hold it: a character the code page lacks becomes the nearest
// letter it has (the base letter of an accented one: "Č" → "C", "ŋ" → "n"), else '?'.
QString toWindows1252Repertoire(const QString& text);
// Encodes toWindows1252Repertoire(text).
QByteArray encodeWindows1252(const QString& text);

// The texts among `values` that the code page can't hold as they are, each as
// "original → written" once, in the order met; empty when every text fits.
QStringList windows1252Changes(const QStringList& values);

// True when the text holds what no text file of ours holds: control characters other than the
// tab and the line ends, or the replacement character a decoder put for bytes it could not read.
bool holdsNonTextCharacters(const QString& text);
// True when the text holds the replacement character: bytes that neither UTF-8 nor the code page
// explains (or a character already lost before the file was written).
bool holdsUndecodedBytes(const QString& text);
