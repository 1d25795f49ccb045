#pragma once

// Registers every form, pick list and dialog of this folder with the core's registers (the
// pick lists and selection dialogs first, then the forms). The program calls it once before
// the logon; tests that open this folder's forms call it too.
void RegistrerElever();
