#pragma once

// The diploma protocols of one class before the curriculum of 2007-2008: report 17 (to
// 2001-2002) and report 42 (2002-2003 to 2006-2007).

// Registers the two forms by class name; called once at program start.
void RegistrerVitnemalsprotokollGammel();
