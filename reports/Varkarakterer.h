#pragma once

// Before diplomas are run: a diploma's subject rows are the spring-term grades of its school
// year, so a class (or a pupil) without any gets diplomas without subject rows. The printouts
// dialog asks here first and says so.

#include "platform/ui/Malform.h"

#include <QString>

class Database;
class Utvalg;

// True for the registry ids of the diplomas whose subject rows come from the spring grades
// (not the exemption diploma, which has none).
bool ErVitnemal(int rapportId);

// What a diploma run of the selection is for, and the warning when it has no spring grades:
// "" when the class or the chosen pupil has at least one spring-term grade in the selection's
// school year, or when the selection names no class (the diploma has no pupils then).
// Pupils who have left the class count only when chosen alone.
QString ManglendeVarkarakterer(Database& db, int skoleId, const Utvalg& utvalg);
