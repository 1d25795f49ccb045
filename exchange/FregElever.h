#pragma once

// Staged population-register children (table ImportFreg) made pupils of a school: the guardians
// the school lacks, a pupil row and a pupil year in a chosen class, all in one transaction.
// Children already registered at the school (same birth date and personal number, in any school
// year) are never offered.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

class Database;

// The school districts of the staged rows in ascending order; nothing when there is no staging
// table or it has no district column (the layout of an older import).
std::optional<QStringList> FregKretser(Database& db);

// The distinct birth years of the staged children, ascending (rows without a date left out).
QVector<int> FregFodselsar(Database& db);

// The oldest birth year offered in school year `skoleAr` ("2024-2025"): the end year minus 6.
int FregSisteFodselsar(const QString& skoleAr);

// The offered staged children of school `skoleId` in `skoleAr`, by last and first name: every
// staging field with the key as `fregid`, `ElevNavn`, `ElevAdresse`, `Foresatt1Navn` and
// `Foresatt2Navn` ("Etternavn, Fornavn"). Bind FregParametre.
QString FregSql();
QVariantList FregParametre(int skoleId, const QString& skoleAr);

// Makes the staged rows `fregIds` pupils of school `skoleId` with a pupil year in `skoleAr` and
// class `klasseId`, and returns how many were made. A guardian with a personal number is looked
// up among the school's guardians by birth date and personal number and added when missing;
// without a personal number the pupil gets guardian id 0. Throws FregFeil
// (exchange/FregImport.h) naming the child when a row can't be stored; nothing is then stored.
int ImporterFregElever(Database& db, const QVector<qint64>& fregIds, int klasseId, int skoleId,
                       const QString& skoleAr);
