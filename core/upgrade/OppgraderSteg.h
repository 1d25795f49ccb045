#pragma once

// The steps of the version chain, each named by the version label that introduced it. The old
// labels ("14" to "42b") come first, then the year labels ("2019.6" to "2025.1").

#include <QString>
#include <QStringList>
#include <QVector>

class TFRM_OppgraderDb;

namespace OppgraderSteg {

QStringList GamleSteg();
QStringList NyeSteg();

// The labels the chain runs, in order, from the stored version `versjon`.
QStringList Ventende(const QString& versjon);

// Runs the changes of one step on the form's connection, inside the caller's transaction.
// Raises DbError when a statement the step runs directly fails or a column can't be added.
void Kjor(const QString& steg, TFRM_OppgraderDb& form);

// A column that a step adds.
struct StegKolonne {
    QString steg;
    QString tabell;
    QString kolonne;
};
// Every column the steps add, in chain order.
QVector<StegKolonne> KolonnerLagtTil();

} // namespace OppgraderSteg
