#pragma once

// "Min klasseliste" (report 46): the set-up shown in the printouts dialog's editor, printed for
// the pupils chosen by level, class, group and contact teacher.

// Registers the form by class name; called once at program start.
void RegistrerEgendefinertKlasseliste();
