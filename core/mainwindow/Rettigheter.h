#pragma once

// The user's rights beyond what the main window shows, and the shared read-only switch.
//
// Read-only reaches the long-lived forms through one hook: a form that has datasets or
// controls to lock gives itself a public slot `SettLesemodus(bool skrivebeskyttet)`; it closes
// its datasets, makes them live or read-only, reopens them and applies its list of controls
// (SkrivebeskyttListeFor gives the lists of the forms that have one, and
// BrukSkrivebeskyttListe applies such a list).

#include <QString>
#include <QStringList>

class QWidget;

// "Eksporter .." is allowed with the Oppsett, System or Grunnlagsdata right, otherwise when
// the user's report group (the school's standard group for a user without one) allows export.
bool EksportTillatt();

// Switches the data module's school, staff and school-year sets and every long-lived form
// that has the hook between editable and read-only, with the shared colours. Called by the
// school base data's show handler with the state that form decides.
void SettSkrivebeskyttet(bool skrivebeskyttet);

// Runs a form's read-only hook when it has one.
void KjorSettLesemodus(QWidget* skjema, bool skrivebeskyttet);

// The controls a form locks while read-only, by objectName.
struct SkrivebeskyttListe {
    QStringList tabeller; // grid views: the read-only grid style
    QStringList felt;     // fields: the read-only colour
    QStringList knapper;  // buttons, fields and menu entries enabled only when editable
};

// The list of a long-lived form by its instance name (empty lists for forms without one).
const SkrivebeskyttListe& SkrivebeskyttListeFor(const QString& skjemanavn);

// Applies a list to the controls of `skjema` that exist: colours (bound fields also turn
// read-only through their link) and enables.
void BrukSkrivebeskyttListe(QWidget* skjema, const SkrivebeskyttListe& liste, bool skrivebeskyttet);
