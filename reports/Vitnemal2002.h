#pragma once

// The diploma of compulsory school for the school years 2002-2003 to 2006-2007 (report 38),
// laid out with one fixed item per subject row and grade field.

// Registers the forms of report 38 and of the Sami diploma and its explanation sheet (reports
// 50 and 51) by class name; called once at program start.
void RegistrerVitnemal2002();
