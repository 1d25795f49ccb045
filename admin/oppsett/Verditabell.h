#pragma once

// A read-only table of values worked out in memory (not a dataset): the pages that let the user
// pick among listed values by clicking cells use it.

#include <QColor>
#include <QStringList>

class QTableWidget;
class QWidget;

QTableWidget* lagVerditabell(QWidget* eier, const char* navn, const QStringList& titler);
// Sets cell (rad, kolonne) to `tekst` on `farge`.
void settVerdi(QTableWidget* t, int rad, int kolonne, const QString& tekst, const QColor& farge);
