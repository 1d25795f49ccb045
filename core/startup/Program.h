#pragma once

class QApplication;

// The main block: fixed formats and program values, the modal logon, then the message loop
// when the logon succeeded. Returns the process exit code.
int KjorProgram(QApplication& app);
