#pragma once

// The texts of the database layer's failures that more than the dialects need: a too-long
// text, and the reasons of the failures of the database itself told of a file the program
// writes. They stand in the one table of such texts (Dialect.cpp).

#include "platform/db/DbError.h"

#include <QString>

// A text too long for its field: named by `field` when known, else by the field's `width`.
DbError tooLongError(const QString& field, int width, const QString& detail);

// "Filen <path> kunne ikke lagres." and the reason of `kind` (DiskFull, ReadOnly,
// NoSuchDatabase for a missing folder; General gives `systemText`), in the written form of
// the layer's messages (dbMessagesNynorsk).
QString fileFailureText(const QString& path, DbError::Kind kind, const QString& systemText);
