#pragma once

// Lists: fields of separated lines, combo boxes, in-memory tables, the grids' text order, and the
// term approval read from the school years.

#include <QString>
#include <QStringList>

class Dataset;
class GridView;
class QComboBox;

// The field of number `nr` (from 1) of a `skille`-separated line, trimmed; "" when the line
// has fewer fields.
QString HentFeltNr(const QString& linje, int nr, const QString& skille);
// Refills the combo box from the rows of `sporring` (opened when needed, closed after): the
// text field's values with the id field's integer as item data, after "<Alle>" with id 0 when
// `medAlle`. The item with the id chosen before stays chosen, else the first is. Signals
// currentIndexChanged only when the chosen id changed.
void FyllKombo(Dataset& sporring, QComboBox* kombo, bool medAlle, const QString& idFelt,
               const QString& tekstFelt);
// The field's values over the rows of `sporring`, joined by `skille`; "0" when there are no
// rows. The current row does not move.
QString FeltListe(Dataset& sporring, const QString& felt, const QString& skille);
// Empties the in-memory table and loads into it the section of `liste` that starts with the
// line `seksjon`: the next line names the fields (";"-separated), each further line up to the
// first empty one is a row. Values are set as text; names the table lacks are skipped.
void SeksjonTilMemTabell(const QStringList& liste, const QString& seksjon, Dataset& tabell);
// The largest value of a field over all rows of the table, never below 0.
double MaksVerdi(const Dataset& tabell, const QString& felt);
// Applies the school's "aa"-as-"å" setting (SorterNorsk) to a grid's text order.
void SettNorskSortering(GridView* view);
void SettNorskSorteringBand(GridView* view);

// Term approval.

// Sets TerminGodkjent from the data module's school years: GodkjentTerm1 of the row of
// AktivtSkoleAr for the autumn term ("H"), GodkjentTerm2 otherwise. The school years are
// reread first; a year without a row is not approved.
void HentTerminGodkjent();
