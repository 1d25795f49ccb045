#pragma once

// Diploma remarks were once free text, on the pupil year (ElevAr.Merknad) and on each grade
// (ElevKarakter.Merknad). Now a remark is a coded row of ElevMerknad, and a grade's remark
// carries its code in ElevKarakter.MerknadKode. These procedures move and code the old texts.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class Database;

// The code of a standard remark, recognised by the first 20 characters of its text (Bokmål or
// Nynorsk, case counts); an empty text when the remark is not a standard one.
QString FinnMerknadKode(const QString& merknad);
// The standard remarks as (the first characters of the text, its code), in the order they are
// compared. A text in square brackets is the tag the exports write in place of the remark.
QVector<QPair<QString, QString>> StandardMerknader();

// The pieces of a remark that had one line per remark: split at each line break (CR LF, or LF
// alone); an empty piece between two breaks is kept, an empty last piece is not.
QStringList DelMerknad(const QString& merknad);

// Moves the remarks of the pupil years not yet moved into ElevMerknad, one coded row per
// piece, and marks each pupil year moved (MerknadOverfort), all in one transaction. When either
// table can't be read it tells the user, moves nothing and returns false; other failures are
// raised.
bool FlyttElevArMerknader(Database& db);

// Sets MerknadKode of every grade that has a remark to the code of that remark (an empty code
// when it is not a standard one). Failures are raised.
void FyllMerknadKode(Database& db);
