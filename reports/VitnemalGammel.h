#pragma once

// The diplomas of compulsory school up to the 2006 curriculum that are printed from the
// rich-text templates of table Tekst: the two-page diploma (report 3), the diploma of a pupil
// exempt from grades (report 5) and the explanation sheet (report 6).

// Registers the forms by class name; called once at program start.
void RegistrerVitnemalGammel();
