#pragma once

// A walk through every window a logged-on user can reach from the main window: each form of the
// "Vis" menu with each of its pages, the dialogs of the main menus, the dialogs behind the
// buttons that open one (their text ends in ".."), the dialogs those open in turn, and the
// messages on the way. Every window is checked with Skjermsjekk while it is shown. The window
// tour (tour) saves a picture of each; the tests run the same walk for its findings.

#include "platform/ui/Skjermsjekk.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace Omvisning {

struct Vindu {
    QString navn; // "Skolen - Personale", "Dialog: Lag passord"
    QList<Skjermsjekk::Funn> funn;
};

struct Valg {
    Malform malform = Malform::Bokmal;
    bool dialoger = true; // also open the dialogs
    // Called for each window while it is shown (the tour saves its picture); may be empty.
    std::function<void(const QString& navn, QWidget& vindu)> ved;
};

// Walks from `hoved`, the shown main window, which it sizes to 1366×768 first. Every message
// and dialog on the way is answered "Avbryt" after it was looked at.
QList<Vindu> kjor(QWidget& hoved, const Valg& valg);

// The findings of `vinduer` as report lines, one block per window with findings; the messages
// the walk met are listed under "Meldinger" when `meldinger` is given.
QStringList rapport(const QList<Vindu>& vinduer);

} // namespace Omvisning
