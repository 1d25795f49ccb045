#pragma once

// What a window shows is shown whole, within the screen: every window is at least as wide as
// the window manager's title bar needs for its whole title, and every drop-down list is at
// least as wide as its widest entry. One watcher on the application does both as a window or
// list is shown, so it holds for every form, dialog, message box and list however it was made
// (the widget makers, a grid's in-place editor, Qt's own dialogs).

#include <QString>

class QApplication;
class QComboBox;
class QWidget;

namespace Helvisning {

// A window the window manager gives a title bar: not a list, tip or splash, not frameless, and
// not filling the screen already.
bool harTittellinje(const QWidget& vindu);

// The title as the window manager shows it: Qt appends " — <display name>" to a window's own
// title (the display name alone when the title is empty or is that name).
QString vistTittel(const QWidget& vindu);

// The width `vindu` needs to show vistTittel whole in a title bar (its bold font, the icon and
// the three buttons beside it), at most the width of the window's screen.
int tittelbredde(const QWidget& vindu);

// Keeps `vindu` at least tittelbredde wide. A message box, which sets its own size from its
// layout as it is shown, gets a strut in its layout instead.
void plassTilTittel(QWidget& vindu);

// The width of the widest entry of `liste`'s drop-down, as its list draws it.
int bredesteValg(const QComboBox& liste);

// Widens the shown drop-down `popup` of `liste` until its widest entry fits, at most to the
// width of the screen, and keeps it on the screen.
void plassTilValg(QComboBox& liste, QWidget& popup);

// Installs the watcher on the application; call once, before the first window.
void installer(QApplication& app);

} // namespace Helvisning
