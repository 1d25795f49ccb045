#pragma once

// The forms, pick lists and reports of the subsystems above the core, registered with the
// core's registers: the program runs this before the logon creates the long-lived forms, and
// the window tour and the window checks of the tests run the same.
void RegistrerAlleSkjemaer();
