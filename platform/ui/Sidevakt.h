#pragma once

// A page of a form is not left while it holds a value the program has refused: a click on
// another page's tab (or a key on the tabs) first ends what the user is typing on the page, and
// when that is refused, the user stays on the page with the refused text to mend or drop (Esc).
// One watcher for every tabbed form of the program, started by the first data control.

class QWidget;

namespace Sidevakt {

// Watches every tab bar of the program from now on (once; later calls do nothing).
void vakt();

// Ends what is being typed on `side` as leaving it would (a cell's editor, a field with the
// keyboard): false when a value there is refused, and so told; the keyboard is then back in it.
bool kanForlates(QWidget* side);

} // namespace Sidevakt
