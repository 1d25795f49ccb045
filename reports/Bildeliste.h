#pragma once

// The photo list (report 78): the photos of the pupils of a class, a level or the whole school
// year, five to a row, each with the pupil's name and class under it. Only pupils whose photo
// file is found are printed.

// Registers the form by class name; called once at program start.
void RegistrerBildeliste();
