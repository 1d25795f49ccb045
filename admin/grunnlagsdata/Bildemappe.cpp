#include "admin/grunnlagsdata/Bildemappe.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace Grunnlagsdata {

namespace {
// A folder ends with a separator; one typed with either kind is left as it is.
bool harSkilletegn(const QString& mappe) {
    return mappe.endsWith(u'/') || mappe.endsWith(u'\\');
}

// The folder dialog's label of the chosen folder reads the same in both written forms.
const CaptionTable kMappedialog{
    {"fileNameLabel", "Mappe:", "Mappe:"},
};

} // namespace

Katalogdialog bildemappeTekster(Malform malform) {
    return {iMalform(malform, "Velg mappe", "Vel mappe"),
            iMalform(malform, "Bla deg fram til mappen hvor bildefilene ligger",
                     "Bla deg fram til mappa der biletefilene ligg"),
            iMalform(malform, "Stasjoner", "Stasjonar")};
}

void lagreMedSkilletegn(DbEdit* felt) {
    felt->link().setCheck([](QString& mappe) {
        if (!mappe.isEmpty() && !harSkilletegn(mappe))
            mappe += u'/';
        return QString();
    });
}

void bildemappeForlatt(Dataset& ds, DbEdit* felt) {
    if (!ds.isOpen() || ds.isEmpty() || ds.isReadOnly() || felt->link().isReadOnly())
        return;
    if (!felt->link().commitOnLeaving() || !felt->link().commitAndPost())
        return; // refused (a text too long, told once): the field keeps it for mending
    QString mappe = felt->text();
    if (mappe.isEmpty())
        return;
    const QString kolonne = felt->link().fieldName();
    if (!harSkilletegn(mappe)) {
        mappe += u'/';
        try {
            if (!ds.isEditing())
                ds.edit();
            ds.setValue(kolonne, mappe);
            ds.post();
        } catch (const DbError&) {
            ds.cancel(); // e.g. too long with the separator: the typed folder stays
            throw;
        }
    }
    if (!QDir(mappe).exists())
        VisMeldingBoks(iMalform(GjeldendeMalform(),
                                "Mappen som er angitt som bildemappe er ugyldig!",
                                "Mappa som er vald som biletemappe er ugyldig!"),
                       ProgNavn, mbOk);
}

bool velgBildemappe(QWidget* eier, const Katalogdialog& tekster, Dataset& ds, DbEdit* felt) {
    if (!ds.isOpen() || ds.isEmpty() || ds.isReadOnly() || felt->link().isReadOnly())
        return false;
    QFileDialog dialog(eier, tekster.tittel, ExeMappe);
    dialog.setObjectName(QStringLiteral("dlgVelgKatalog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, tekster.stasjoner);
    dialog.setLabelText(QFileDialog::FileName, tekster.ledetekst);
    if (Dialogs::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(felt->link().fieldName(), dialog.selectedFiles().constFirst());
    // The separator rule runs when the user leaves the edit.
    felt->setFocus();
    felt->selectAll();
    return true;
}

QString velgMappe(QWidget* eier, const QString& tittel, const QString& start, const char* navn) {
    QFileDialog dialog(eier, tittel, start);
    dialog.setObjectName(QString::fromUtf8(navn));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    kMappedialog.apply(&dialog, GjeldendeMalform());
    if (Dialogs::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace Grunnlagsdata
