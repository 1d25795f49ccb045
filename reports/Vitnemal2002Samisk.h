#pragma once

// The bilingual Northern Sami and Norwegian diploma of 2002-2003 to 2006-2007 (report 50) and
// its explanation sheet (report 51), merged from the templates of table Tekst.

#include <QString>

// The printed grade of the Sami diploma, the same for every written form: Sami, "/" and
// Norwegian. Stored values (the remark) are HTML-escaped; the line breaks and bold Norwegian
// part of the templates' own wording are HTML.
QString SamiskKarakterTekst(int feltId, const QString& karakter, const QString& merknad);

// The exam subject as the Sami diploma prints it: the Sami name of subject `fagId`, then the
// Bokmål name ("Norsk" for subject 3), cut before its first comma when that tells the form.
QString SamiskEksamensfag(int fagId, const QString& fagBM);

void RegistrerVitnemal2002Samisk();
