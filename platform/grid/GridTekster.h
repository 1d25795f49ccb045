#pragma once

// The grid's own texts (its column menu, filter menu, filter bar, group-by box and column
// chooser) in both written forms, by the objectName of the part that shows them. A grid takes
// the written form of the form it stands in (brukTekster gives it on).

#include "platform/ui/Malform.h"

#include <QString>

class QWidget;

// The text of `navn` in `malform`.
QString gridTekst(const char* navn, Malform malform);
// Captions every named part below `rot` (the actions of a menu) that the table holds.
void brukGridTekster(QWidget* rot, Malform malform);
