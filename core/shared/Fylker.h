#pragma once

// Counties by number.

#include <QString>

// The name of a county by its number (as text); unknown numbers give "".
QString FylkeTekst(const QString& fylkeNr);
