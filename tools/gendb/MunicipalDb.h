#pragma once

// A municipality's school database made up from a seed: schools, school years, classes, pupils
// with Norwegian names, their enrolments, guardians, staff, subject and contact teachers,
// elective groups and grades, all consistent with the catalogue and the template's reference
// rows. The same seed and sizes give the same rows on either engine.

#include "platform/db/Database.h"

#include <QString>

namespace Gendb {

struct Options {
    quint64 seed = 19;
    int schools = 20;
    int years = 15;
    // The first calendar year of the last school year made (2026 → "2026-2027").
    int lastYear = 2026;
    // Enrolments (pupil years) over all schools and years, spread evenly.
    int enrolments = 139000;
    // Grade rows, given to the pupil years of years 8 to 10.
    qint64 grades = 2000000;
    int staffPerSchool = 40;

    // A few hundred rows: for tests and the start bench's quick run.
    static Options small();
};

struct Counts {
    qint64 schools = 0, schoolYears = 0, classes = 0, pupils = 0, enrolments = 0, guardians = 0,
           staff = 0, subjectTeachers = 0, contactTeachers = 0, groups = 0, groupMembers = 0,
           grades = 0;
    // A hash over every row written, in order: equal for equal seeds and sizes.
    QString digest;
    QString summary() const;
};

// Fills a database that holds the template (and nothing generated yet).
Counts generate(Database& db, const Options& options);

// SQLite: copies the built template into `folder` as Skole.db (the folder must not hold one).
void copyTemplate(const QString& templateFile, const QString& folder);
// An empty database (no tables) gets the template written into it, as the tests do for
// PostgreSQL; a database that has the school table is left as it is. True when written.
bool writeTemplateIfEmpty(Database& db, const QString& referenceCsv, const QString& registers);

// Where the build put the template and the reference rows.
QString builtTemplate();
QString referenceCsvFolder();
QString registerFolder();

} // namespace Gendb
