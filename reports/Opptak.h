#pragma once

// What the county admission office gets from a school: the grade file and the leaving-pupils
// file (".vgo", written when the form is made) and the paper report of a class's grades.

// Registers the three forms by class name; called once at program start.
void RegistrerOpptak();
