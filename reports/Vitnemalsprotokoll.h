#pragma once

// The diploma protocols from 2007-2008: the final grades of a class as they go on the diplomas,
// standpoint and exam side by side (report 75), and the same for the preparatory adult education
// (report 88).

// Registers the forms by class name; called once at program start.
void RegistrerVitnemalsprotokoll();
