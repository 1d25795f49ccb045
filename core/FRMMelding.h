#pragma once

// The program's message dialog and the standard message box; every message to the user goes
// through these two.

#include <QString>

// Modal results, as the rest of the program compares them.
enum ModalResultat { mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                     mrNo = 7 };

// Shows the message dialog with button set `type` (0-5) and the default button named by
// `standardKnapp` ("IDYes", "IDNo", "IDCancel", "IDRetry", "IDIgnore", ...); when `timeout`
// is above 0 the default button is pressed after that many seconds. Returns the modal result.
int VisMelding(int timeout, const QString& tittel, const QString& tekst, int type,
               const QString& standardKnapp);

// The standard message box; the sum of the three style values gives the icon (16 stop,
// 32 question, 48 warning, 64 information), the buttons (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, ...) and the default button (0 first, 256 second, 512 third). Returns the result.
int VisMeldingBoks(const QString& tekst, const QString& tittel, int stil1 = 0, int stil2 = 0,
                   int stil3 = 0);
