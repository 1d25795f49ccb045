#pragma once

// The procedures behind the main window's school, school-year and term choices: which forms
// reload after each change, which school year to select, and the product wording by school
// type.

#include <QString>
#include <QStringList>

// The long-lived forms (instance names) whose show handler runs again after a school or
// school-year change, and after a term change, in this order.
const QStringList& SkoleArSkjemaer();
const QStringList& TerminSkjemaer();

// Re-runs the show handler of each of `skjemaer` that is shown (the docked one; the others
// reload when they are next docked), once each.
void OppdaterSkjemaer(const QStringList& skjemaer);
inline void OppdaterSynligeSkjema() {
    OppdaterSkjemaer(SkoleArSkjemaer());
}

// The school years of the current school, ascending (the data module's sqlSkoleAr).
QStringList SkoleArListe();

// The entry to select after a school change: the current year when the school has it, else the
// latest; -1 when the school has none.
int VelgSkoleArIndeks(const QStringList& skoleAr, const QString& aktivtSkoleAr);

// The term code of a term entry: "V" for "Vår", "H" otherwise.
QString TerminKode(const QString& termin);
// The entry of a term code: "Vår" for "V", "Høst" otherwise.
QString TerminTekst(const QString& kode);

// The product wording of a school type: kindergarten "BA" and after-school care "SF" have
// their own product name and school word.
struct Ordlyd {
    QString progNavn;
    QString skoleord;
    QString kopierElever; // the copy-pupils menu entry
};
Ordlyd OrdlydFor(const QString& skoletype);
