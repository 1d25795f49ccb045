#pragma once

// A text field as wide as its column: typing stops at the column's width, as a data-aware
// editor's does, while a longer text pasted or set stays whole in the field for the field's
// check to refuse with a word (a paste cut to the width would lose its end without one); and
// the label the user sees beside a field, for the messages that name it.

#include "platform/ui/Malform.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace Feltbredde {

// Typing into `line` stops at `width` characters; 0 lifts the limit. Pasting is not cut. A key
// the field drops (the field full, or a character its rule of what may be typed refuses) gives
// a sign: a beep and a word in the window's status line, in the written form of the nearest
// form `settMalform` was told of.
void begrensTasting(QLineEdit* line, int width);
void settMalform(QWidget* rot, Malform malform);
int tastegrense(const QLineEdit* line);

// The text of the label that names `field` in its window, without its mnemonic and colon
// ("Personnr.:" gives "Personnr."): the label whose buddy it is, the form layout's label of its
// row, or the nearest label before it in its grid row or box. Empty when there is none.
QString etikettFor(const QWidget* field);

} // namespace Feltbredde
