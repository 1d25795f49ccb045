#pragma once

class QApplication;

// What the program sets up before its first window: the crash reporter allowed, fixed Norwegian
// formats, Qt's own texts in Norwegian, the program's font and the program values.
void ForberedProgram(QApplication& app);

// The main block after ForberedProgram: the modal logon, then the message loop when the logon
// succeeded. Returns the process exit code.
int KjorProgram(QApplication& app);

// What the program lets go of at its end: the forms, the data module, the heartbeat.
void AvsluttProgram();
