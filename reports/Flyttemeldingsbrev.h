#pragma once

// The two printouts that are not started from the printouts dialog: the transfer notice of a
// pupil who moves (report 4: one page per copy of the school's set-up, each to its own receiver)
// and the help texts printed as a manual (report 53).

#include <QDateTime>
#include <QString>

// The values of the notice's placeholders.
struct Flytteplassholdere {
    QString skole;      // [Skole]
    QString kommune;    // [Kommune]
    QString nySkole;    // [NySkole]
    QString nyKommune;  // [NyKommune]
    QDateTime utskrift; // [Utskriftsdato]
};

// Replaces every placeholder, case-sensitively, in the order [Skole], [Kommune], [NySkole],
// [NyKommune], [Utskriftsdato]; a value holding a later placeholder is replaced again.
QString FyllInnPlassholdere(const QString& tekst, const Flytteplassholdere& verdier);

// The outline level of a help text's number: the count of "." in it.
int Disposisjonsniva(const QString& nr);

// Registers the two forms by class name and takes over the core's print entries for them;
// called once at program start.
void RegistrerFlyttemeldingsbrev();
