#pragma once

// Registers the base data, settings and system forms with the core's form register. The
// program calls it once before the logon; tests that open this folder's forms call it too.
void RegistrerAdministrasjon();
