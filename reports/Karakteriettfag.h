#pragma once

// The grade list for one subject (report 20): class by class, every pupil with the grade and the
// teacher's remark of one grade field in the current school year and term; for the elective
// fields the list may be narrowed to the pupils with one chosen value.

// Registers the form by class name; called once at program start.
void RegistrerKarakteriettfag();
