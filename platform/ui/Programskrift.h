#pragma once

// The font of every window, chosen by the program rather than by the desktop, so that a
// window lays out the same on every machine: the sizes a form gives its controls, the window
// checks and the tests all count on these metrics.

#include <QFont>

// DejaVu Sans at 9 points (package fonts-dejavu-core, which the scripts install).
QFont Programskrift();

// Makes Programskrift() the application's font; call after the application object is made
// and before the first window.
void BrukProgramskrift();
