#pragma once

// The stop file Stoppfil.txt in the data folder takes the database out of use.

#include <QString>

inline constexpr const char* kStoppfil = "Stoppfil.txt";

// True when the stop file exists in the data folder.
bool StoppfilFinnes();

// Starts the stop program "Stopp" from the program folder when it is there; not awaited.
void StartStoppProgram();
