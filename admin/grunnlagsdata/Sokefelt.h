#pragma once

// What the guardians page and the pupil search share: the school-year and year-level choosers
// and the conditions a search text adds, one bound value per word.

#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace Grunnlagsdata {

// The first item of the choosers: no restriction.
QString alleTekst();

// Fills an empty chooser once with "<Alle>" and the main window's school years, selecting the
// main window's current year.
void fyllSkolear(QComboBox* kombo);
// Refills the chooser with "<Alle>" and the year levels (null read as 0) of the school's
// classes in `skoleAr` (every year when it is "<Alle>"), keeping the chosen text when it is
// still there, "<Alle>" otherwise.
void fyllKlassetrinn(QComboBox* kombo, const QString& skoleAr);
// The chosen item, or an empty text for "<Alle>".
QString valgt(const QComboBox* kombo);

// How a word is to match an expression.
enum class Ordtreff { Begynner, Inneholder };

// For each blank-separated word of `tekst`: one condition that one of `uttrykk` (upper-cased)
// matches the upper-cased word, which is bound to `verdier` with its LIKE characters escaped.
// Appended to `vilkar`; all of them must hold.
void leggTilSokeord(const QString& tekst, const QStringList& uttrykk, Ordtreff treff,
                    QStringList& vilkar, QVariantList& verdier);

} // namespace Grunnlagsdata
