#pragma once

// Idle time of this program. There is no portable way to ask the desktop when the user last
// touched keyboard or mouse, so an application-wide event filter records the last key, mouse
// or wheel event that reached any of this program's windows.

#include <QtGlobal>

// Installs the filter on the application once; later calls do nothing.
void InstallerInputVakt();

// Whole seconds since the last recorded input (since the filter was installed when none yet).
quint64 SekunderSidenInput();

// Records input now, or as if the last input was `sekunderSiden` seconds ago.
void MarkerInput(quint64 sekunderSiden = 0);

// True when a school that closes idle clients (`inaktiv`) has reached its limit: `minutter`
// of idleness, where a limit of 0 or below counts as reached at once.
bool InaktivGrenseNadd(bool inaktiv, int minutter, quint64 sekunderSidenInput);
