#pragma once

// The diplomas of compulsory school under the 2006 curriculum (report 74): one diploma per
// pupil of a class, each in the pupil's own written form and with its own page numbering.

// Registers the diploma forms by class name; called once at program start.
void RegistrerVitnemal();
