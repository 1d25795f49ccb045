#pragma once

// What the docked admin forms share in their frame: the header button that pops up the main
// window's form menu, and the moves of Enter, Down and Up in single-line edits.

#include <QString>

class QToolButton;
class QWidget;

// The header button `navn` with image `bilde` of SkjemaBilder; its caption comes from the form's
// caption table. A click pops up the main window's form menu at the button's lower-left corner.
QToolButton* lagSkjemaknapp(QWidget* eier, const char* navn, int bilde);
void visSkjemameny(QToolButton* knapp);

// Enter and Down move to the next field, Up to the previous one; true when the key (a code of
// Grunnlagsdata::tastkode) was one of them and is used up.
bool flyttMedTast(QWidget* felt, int tast);
