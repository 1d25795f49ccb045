#pragma once

// Name lists followed by an empty ruled table for teachers to fill in by hand, with as many
// columns as the user chooses and titles the user types. The class table (report 19) is built
// here; the pieces the staff and group tables share with it are the free functions below.

#include <QString>
#include <QStringList>

class ReportBand;

// The row height typed in millimetres, with a comma or a point as decimal separator; 5.3 when
// the text is no number.
double Tabellradhoyde(const QString& tekst);
// The titles typed with ";" between them: at most 35, then cut or filled with empty ones to
// `antall`.
QStringList Tabelltitler(const QString& tekst, int antall);
// One row of `kolonner` framed boxes from `venstre` to `hoyre`, `hoyde` high, named
// prefix + column number.
void LagTabellrad(ReportBand* band, const QString& prefiks, double venstre, double hoyre,
                  int kolonner, double topp, double hoyde);

// Registers the form by class name; called once at program start.
void RegistrerTabeller();
