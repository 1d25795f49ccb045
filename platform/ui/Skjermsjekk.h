#pragma once

// The look of a window as a new user meets it, checked as data: every visible text is
// Norwegian, in the written form the window is shown in, and has the room it needs; no button
// is blank. The window
// tour (tools/tour) runs these checks on every window of the program; the tests run them on the
// forms they create.

#include "platform/ui/Malform.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace Skjermsjekk {

enum class Slag {
    Engelsk, // an English word in a visible text
    Klippet, // a text or an edit with less room than it needs
    Malform, // a caption of the other written form
    Tom,     // a button with neither text nor picture, or without the picture it is made for
};

struct Funn {
    Slag slag;
    QString kontroll; // where: the named controls from the window down
    QString tekst;    // the text concerned
    QString detalj;   // what is wrong, with the sizes
};

// Checks `vindu` and every control in it that the user can see now (the current tab page
// only), under the written form `malform`.
QList<Funn> sjekk(const QWidget& vindu, Malform malform);

// The English word or phrase `tekst` holds, or an empty string. Whole words, case as written,
// from a list of the words Qt's own dialogs and common UI texts use.
QString engelskOrd(const QString& tekst);
// The first words of a system's own failure text in `tekst` ("No such file or directory",
// "Host … not found", "Permission denied", ...), empty when none: what a message must leave to
// the log. Paths and addresses in the text are passed over.
QString systemOrd(const QString& tekst);

// Shows every page of `vindu` in turn and calls `ved` with the page's path ("Sider/Personale")
// while it is shown, the window as it stands first (path ""): each tab of its tab widgets, nested
// ones too, and each row of a list or grid whose choice switches a stacked page (a settings
// list, a report list), once per page it shows. Every page is chosen as the user chooses it, so
// the form's own handlers run. Leaves the pages as they were.
void besokSider(QWidget& vindu, const std::function<void(const QString& side)>& ved);

// One line for a report: "klippet  FRM_X/Sider/btnY  «Tekst»  trenger 92 px, har 80".
QString beskriv(const Funn& funn);

} // namespace Skjermsjekk
