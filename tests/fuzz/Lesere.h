#pragma once

// The byte-level readers driven with arbitrary bytes: by the libFuzzer programs of this folder
// and, over the inputs that once broke a reader (regresjon/<target>/), by the exchange tests.
// Each function reads the bytes the way the program reads such a file, up to the point where
// the program would write to a database; a refusal (an exception of the reader's own kind) is
// a correct answer, anything else (a crash, a hang, a sanitizer report) is a fault.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Fuzz {

// The platform layer's readers (Plattformlesere.cpp).
void xls(const QByteArray& bytes); // the .xls reader
void zip(const QByteArray& bytes); // the archive reader: list, check, verify, read
void csv(const QByteArray& bytes); // delimited text (RFC 4180)
void ini(const QByteArray& bytes); // the settings file
// The imports' readers (LesereLinjer.cpp, LesereLumo.cpp, LesereFreg.cpp).
void linjer(const QByteArray& bytes); // the ";"-files of the pupil-file and update imports
void lumo(const QByteArray& bytes);   // the offline grade-entry file
void freg(const QByteArray& bytes);   // the population-register file

// The sum of the texts' lengths: reading every text touches memory a reader got wrong.
qsizetype beror(const QStringList& tekster);

struct Maal {
    const char* navn;
    void (*les)(const QByteArray&);
};
// Every target by its name (the folder names under regresjon/ and korpus/).
const QVector<Maal>& alle();

} // namespace Fuzz
