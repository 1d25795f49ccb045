#pragma once

// Registers the import, export, learning-platform and population-register forms with the
// core's registers. The program calls it once before the logon; tests that open this folder's
// forms call it too.
void RegistrerUtveksling();
