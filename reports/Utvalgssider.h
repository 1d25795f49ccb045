#pragma once

// The selection pages of the printouts dialog: one page of the notebook per kind of selection,
// named as the report registry's `Utvalg` names it, with its controls by the component names
// that the report forms read. The pickers that are filled from the database are made empty
// here; the dialog fills them.

#include "reports/Utvalg.h"

#include <QString>
#include <QStringList>

class Dataset;
class QStackedWidget;
class QWidget;

// The datasets the lookup boxes of the pages show.
struct Utvalgsdata {
    Dataset* klasser = nullptr; // sqlKlasse: key Id, shown KlasseNavn
    Dataset* elever = nullptr;  // sqlElevAr: key Id, shown Navn
    Dataset* skoler = nullptr;  // sqlSkole: key Id, shown SkoleNavnNytt
};

// Adds every page to the notebook, in the order of the list below.
void ByggUtvalgssider(QStackedWidget* notebook, const Utvalgsdata& data);

// The page whose name equals `navn` without regard to case; nullptr when none has it.
QWidget* FinnUtvalgsside(QStackedWidget* notebook, const QString& navn);

// Rights the pages follow: the staff personal number needs the staff right, the digital-exam
// box the exam right.
void SettUtvalgstilgang(QStackedWidget* notebook, bool personale, bool eksamen);

// What a run of the page is for, as a person names it: the chosen pupil, else class, else group
// (the first enabled picker of the kind holding one, not "<Alle>"); empty when it is for all.
QString Utvalgsnavn(const QWidget* side);

// The snapshot of one page that a report runs with: every named control on it by its kind
// (combo boxes, lookup boxes, check boxes and radio buttons, edits, numeric edits, lists with
// their selected items), with the school year, term and written form it was taken in.
Utvalg LesUtvalg(const QWidget* side, const QString& skoleAr, const QString& termin,
                 Malform malform);
