#pragma once

// The list reports of the printouts dialog: the class lists (1, 31, 44, 45, 71, 84, 81, 83), the
// guardian list (72) and the subject-choice lists (57, 68, 69, 85 by class; 24, 66, 70, 86 by
// chosen value), the group lists (23, 49), the staff, birthday and name lists (2, 33, 30, 34),
// the pupil counts (26) and the after-school invoice basis (63).
// Registers their forms by class name; called once at program start.
void RegistrerListerapporter();

// Each family registers its own members.
void RegistrerKlasselister();
void RegistrerForesatteliste();
void RegistrerFagvalglister();
void RegistrerGruppelister();
void RegistrerPersonallister();
void RegistrerElevtallOgFakturagrunnlag();
