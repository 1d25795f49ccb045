#pragma once

// The pictures of the main window's navigation bar and menus and the title pictures of the
// docked forms, drawn by the program (no image files to ship or lose).

#include <QIcon>
#include <QList>
#include <QPixmap>

// The menu pictures by number: 0 printouts, 1 grade book, 2 school base data, 3 settings,
// 4 system, 5 tests and exams, 6 learning platform. `fattig`: a screen of 256 colours or fewer
// gets flat pictures in an 8-bit palette.
QList<QPixmap> LagMenyBilder(bool fattig, int storrelse = 32);

// The title pictures of the docked forms, numbered as the menu pictures: printouts, grade
// book, base data, settings, system, tests and exams, learning platform.
QList<QPixmap> LagSkjemaBilder(bool fattig);

// The pictures of the main window's tool bar.
enum class Verktoy { Startside, Meny, KlippUt, Kopier, LimInn, Tabell, Hjelp, Laas };
QIcon VerktoyBilde(Verktoy verktoy);
