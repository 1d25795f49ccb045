#pragma once

// The ".vgo" text files the county admission office reads: one record per line, every field
// followed by ";", Windows-1252, CR LF. These are the pieces both files are built from; the
// reports that gather the data are in reports/Opptaksfiler.cpp.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// A record: every field followed by ";".
QString Opptakspost(const QStringList& felt);
// `antall` empty fields, to be filled by index (field n of the format is index n-1).
QStringList TommePost(int antall);

// The school's VIGO id is five characters, a whole number of at least 1000 ("01000" is the
// lowest accepted).
bool GyldigVIGOId(const QString& vigoId);

// VIGO id, the first three letters A to Z of the school name (Æ as E, Ø as O, Å as A) in lower
// case padded with "_", and ".vgo": "12345ovr.vgo".
QString FinnFilNavn(const QString& vigoId, const QString& skolenavn);

QString FileHeader(const QDate& dato, const QString& fylkeNr, const QString& vigoId);
QString FileFooter(int antallPoster);

// The code of a stored grade value for the office; `standpunkt` for a grade field of type
// "st", else an exam field. At most two characters.
QString KarakterKode(bool standpunkt, const QString& karakter);

// Merges a later grade record of the same subject code into the earlier one: the exam fields
// (10 to 13) of the later replace the earlier where set, and the standpoint fields (7, 9) and
// the remark fields (22, 23) fill the earlier where it has none.
void KombinerKL(QStringList& tidligere, const QStringList& senere);

// The attachment field: the trimmed text; a text of several lines is wrapped in
// "<vedlegg>"..."</vedlegg>" with CR LF between its lines.
QString Vedleggstekst(const QString& tekst);

// A whole file: the lines, each ended by CR LF, in Windows-1252.
QByteArray Opptaksbytes(const QStringList& linjer);

// A stored count (absence, leave, a level) as a whole number; a value that is not a whole
// number, or none, counts as 0.
int Heltall(const QVariant& verdi);

// The year digits of a school year: "2010-2011" gives "20102011".
QString SkoleArSiffer(const QString& skoleAr);
