#pragma once

// How a stored schema version is compared with the labels of the version chain. The old
// labels ("14", "30d", "42b") come before the year labels ("2019.6", "2025.1"); texts compare
// character by character by character code, so "9" is higher than every old label.

#include <QString>
#include <QStringList>

// The labels the chain runs, in order, for a database whose stored version is `versjon`:
// when the first four characters read as a number below 2000 (or not as a number), every old
// label that is higher than the version reached so far, then the new labels likewise, counted
// from "2019.4" after the old part.
QStringList VentendeSteg(const QString& versjon, const QStringList& gamleSteg,
                         const QStringList& nyeSteg);

// True when `versjon` is a later program version than `annen`: every year label is later than
// every old label; labels of the same kind compare as texts.
bool ErNyereVersjon(const QString& versjon, const QString& annen);
