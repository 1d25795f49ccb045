#pragma once

// Report forms by registry id. Each printed report is a form class named "TRapp_" and the id in
// three digits; the unit of each report registers a factory under that class name, so the
// printouts dialog never needs to know the forms. Which ids have a form at all is fixed here:
// a registry row without one prints nothing, while a row whose form is not registered yet tells
// the user that the report is not finished.

#include "reports/Utvalg.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

// Where a run sends the report.
enum class Rapportutdata { Forhandsvisning, Skriver, Pdf, Fil };

// Makes the report form; the form reads the selection snapshot while it is created.
using RapportskjemaFabrikk = std::function<QObject*(QWidget* eier, const Utvalg& utvalg)>;

// Registers (or, with an empty function, removes) the factory of a form class.
void RegistrerRapportskjema(const QString& klasse, RapportskjemaFabrikk fabrikk);
// The new form, or nullptr when the class has no factory.
QObject* OpprettRapportskjema(const QString& klasse, QWidget* eier, const Utvalg& utvalg);

// "TRapp_" and the id in three digits.
QString Rapportklasse(int id);

// The printed form of a registry id, empty for the ids that print nothing. Report 41 has two
// forms: the curriculum "L97" of the chosen class selects "TRapp_041", any other "TRapp_041b".
QString TrykketRapportskjema(int id, const QString& lereplan41 = QString());
// The form of a file report (it writes its file when it is created), empty for the others.
QString FilRapportskjema(int id);
