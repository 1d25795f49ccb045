#pragma once

#include <QByteArray>
#include <QString>

// The one place where text crosses between our UTF-8 and the 8-bit code page that Windows
// programs and their files use (Windows-1252, a superset of ISO-8859-1 for printable text).

// Decodes UTF-8 (with or without BOM) when the bytes are valid UTF-8, else Windows-1252.
QString decodeUtf8OrWindows1252(const QByteArray& bytes);

QString decodeWindows1252(const QByteArray& bytes);
// Characters the code page lacks become '?'.
QByteArray encodeWindows1252(const QString& text);
