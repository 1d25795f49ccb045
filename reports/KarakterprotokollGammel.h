#pragma once

// The grade protocols of one class before the curriculum of 2007-2008: report 7 (to 2001-2002)
// and report 41 (2002-2003 to 2006-2007) for a class on "L97" and for any other class.

// Registers the three forms by class name; called once at program start.
void RegistrerKarakterprotokollGammel();
