#pragma once

// The written form of Norwegian a text is shown in. The database and the user context store it
// as "BM" or "NN"; this is the one place that reads and writes that code.

#include <QString>
#include <QStringView>

#include <optional>

enum class Malform { Bokmal, Nynorsk };

// "NN" in any case, with blanks around it, is Nynorsk; anything else (also empty) is Bokmål.
Malform malformFraKode(QStringView kode);
// The same for codes that may name neither: "BM" or "NN" in any case, with blanks around it;
// nothing for anything else (also empty), where the caller has a fallback of its own.
std::optional<Malform> malformOmKode(QStringView kode);
QString malformKode(Malform malform);

// The text of the written form: the one pair chooser for texts that are not captions of a
// named control (messages, list items, composed lines). Both texts are UTF-8.
QString iMalform(Malform malform, const char* bokmal, const char* nynorsk);

// Tells `lytter` each pair iMalform is asked for (the window checks learn from it which texts
// the program shows in which written form); an empty function stops it. None by default.
void lyttPaaMalformpar(void (*lytter)(const char* bokmal, const char* nynorsk));
