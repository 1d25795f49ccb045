#pragma once

class QApplication;

// The program's start before its logon: every form of the subsystems registered (they take
// over the core's named stand-ins before the logon creates the long-lived forms), then the
// core's own setup (ForberedProgram). The program and the start bench run the same.
void ForberedOrvSkole(QApplication& app);
