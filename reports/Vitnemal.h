#pragma once

// The diplomas of compulsory school under the 2006 curriculum (report 74): one diploma per
// pupil of a class, each in the pupil's own written form and with its own page numbering.

// Registers the diploma forms by class name; called once at program start.
void RegistrerVitnemal();
// Registers the English diploma (report 87) and the one with Northern Sami subject names
// (report 76), variants of the same form.
void RegistrerVitnemalVarianter();
