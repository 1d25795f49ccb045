#pragma once

// The picture folder of a class or of the school: a typed folder gets a trailing separator and
// is checked, and one can be chosen in a folder dialog. Also the plain folder dialog the settings
// pages choose their export and transfer folders in.

#include "platform/ui/Malform.h"

#include <QString>

class Dataset;
class DbEdit;
class QWidget;

namespace Grunnlagsdata {

// The texts of the folder dialog in the form's written form.
struct Katalogdialog {
    QString tittel;
    QString ledetekst;
    QString stasjoner;
};

// The picture-folder dialog's texts in `malform`.
Katalogdialog bildemappeTekster(Malform malform);

// A folder typed into `felt` without a trailing separator is stored with "/" at its end, in
// one write when the field is left.
void lagreMedSkilletegn(DbEdit* felt);
// After the folder edit `felt` (bound to `ds`) was left: its text is stored; a non-empty folder
// without a trailing separator gets "/" and is stored again; a folder that does not exist is
// reported (and kept).
void bildemappeForlatt(Dataset& ds, DbEdit* felt);
// Lets the user choose a folder, starting in the program folder; the choice goes into the field
// of `felt` (the row left in edit) and the focus into `felt` with its text selected. False when
// cancelled.
bool velgBildemappe(QWidget* eier, const Katalogdialog& tekster, Dataset& ds, DbEdit* felt);

// Lets the user choose a folder in a folder dialog titled `tittel` and named `navn`, starting in
// `start`. The chosen folder with the platform's separators, or an empty string when cancelled.
QString velgMappe(QWidget* eier, const QString& tittel, const QString& start, const char* navn);

} // namespace Grunnlagsdata
