#pragma once

// The second half of the upgrade, run after the version chain at a logon that finds the
// database or the program changed (FRMOppgraderDb.h, ErKontrollert): the rows every
// database must hold (a first school, the school years and an administrator of every school,
// the subject-visibility rows of new subjects, the version row), older data moved into the
// tables that replaced it, and school ids repaired. Each section runs in one transaction under
// the upgrade lock and only changes what is missing or still in an old form, so running it
// again changes nothing.

#include <QDate>
#include <QString>

#include <functional>

class TFRM_OppgraderDb;

// Runs every section in order on the form's connection. Returns the error text of the first
// section that failed (the sections after it do not run), empty when all succeeded.
QString KjorDataoppgradering(TFRM_OppgraderDb& form);

// The date the data upgrade counts the current school year from: today, unless a test has set
// another source (an empty function gives today again).
void SettOppgraderingsdato(std::function<QDate()> dato);
QDate Oppgraderingsdato();
// The school year a date falls in, "2026-2027" (a school year starts on 1 August), and its
// term: "H" from August to December, "V" from January to July.
QString SkolearFor(const QDate& dato);
QString TerminFor(const QDate& dato);
