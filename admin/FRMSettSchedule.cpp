/*
 * Lets the user choose the weekdays and clock times of the export, working on the shared record
 * EksportSchedule. SettSchedule puts the caller's strings there, FormShow copies them into the
 * widgets, and btnOkClick writes the widgets back and sets Oppdatert. A cancelled dialog leaves
 * the record as the caller gave it and returns an empty one. The widgets hold plain lines and
 * ticks; turning these into the stored strings and back is left to the helper functions called in
 * FormShow and btnOkClick.
 */
#include "admin/FRMSettSchedule.h"

#include "exchange/Eksportprogram.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog is shown in Bokmål: its Nynorsk column repeats the Bokmål captions.
const CaptionTable kTekster{
    {"FRM_SettSchedule", "Sett tidspunkt for eksport", "Sett tidspunkt for eksport"},
    {"grpDager", "Dager", "Dager"},
    {"grpTidspunkt", "Tidspunkt", "Tidspunkt"},
    {"chkMandag", "Mandag", "Mandag"},
    {"chkTirsdag", "Tirsdag", "Tirsdag"},
    {"chkOnsdag", "Onsdag", "Onsdag"},
    {"chkTorsdag", "Torsdag", "Torsdag"},
    {"chkFredag", "Fredag", "Fredag"},
    {"chkLordag", "Lørdag", "Lørdag"},
    {"chkSondag", "Søndag", "Søndag"},
    {"btnOk", "Ok", "Ok"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
    {"lblTidspunkt",
     "Angi tidspunkt eksporten \nskal starte i formen hhmm\n(f.eks. 1630)\n\nTidspunktene skilles "
     "med linjeskift",
     "Angi tidspunkt eksporten \nskal starte i formen hhmm\n(f.eks. 1630)\n\nTidspunktene skilles "
     "med linjeskift"},
};

} // namespace

TFRM_SettSchedule::TFRM_SettSchedule(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_SettSchedule"));
    // No title-bar buttons: the dialog ends through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* dagboks = navngi(new QGroupBox(this), "grpDager");
    auto* ld = new QVBoxLayout(dagboks);
    // Holds the addresses of the member pointers, so that the loop fills the members themselves.
    // The names run parallel: i = 5 makes chkLordag under the name "chkLordag", which is also its
    // key in kTekster.
    QCheckBox** bokser[] = {&chkMandag, &chkTirsdag, &chkOnsdag, &chkTorsdag,
                            &chkFredag, &chkLordag,  &chkSondag};
    const char* navn[] = {"chkMandag", "chkTirsdag", "chkOnsdag", "chkTorsdag",
                          "chkFredag", "chkLordag",  "chkSondag"};
    for (int i = 0; i < 7; ++i) {
        *bokser[i] = navngi(new QCheckBox(dagboks), navn[i]);
        ld->addWidget(*bokser[i]);
    }
    auto* tidboks = navngi(new QGroupBox(this), "grpTidspunkt");
    memTider = navngi(new QPlainTextEdit(tidboks), "memTider");
    auto* lt = new QHBoxLayout(tidboks);
    lt->addWidget(memTider);
    lt->addWidget(lagEtikett(tidboks, "lblTidspunkt"));
    btnOk = lagKnapp(this, "btnOk");
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    connect(btnOk, &QPushButton::clicked, this, &TFRM_SettSchedule::btnOkClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_SettSchedule::btnAvbrytClick);
    auto* l = new QVBoxLayout(this);
    auto* midt = new QHBoxLayout;
    midt->addWidget(dagboks);
    midt->addWidget(tidboks, 1);
    l->addLayout(midt);
    l->addLayout(knapperTilHoyre({btnOk, btnAvbryt}));
    // Comes last because the captions are matched to widgets by name, and the widgets must exist
    // by then.
    kTekster.apply(this, Malform::Bokmal);
}

// Fixes the order Monday to Sunday for both directions: FormShow sets box i from flag i, and
// btnOkClick collects the flags in the same order. A box moved here would show and store another
// day's tick.
QVector<QCheckBox*> TFRM_SettSchedule::dager() const {
    return {chkMandag, chkTirsdag, chkOnsdag, chkTorsdag, chkFredag, chkLordag, chkSondag};
}

// Needed before each showing because the dialog object is reused; without it, lines typed and then
// cancelled would still stand there the next time.
void TFRM_SettSchedule::FormShow() {
    memTider->setPlainText(TiderSomLinjer(EksportSchedule.Tid).join(u'\n'));
    const QVector<bool> valgt = ValgteDager(EksportSchedule.Dager);
    for (int i = 0; i < 7; ++i)
        dager()[i]->setChecked(valgt[i]);
}

void TFRM_SettSchedule::btnOkClick() {
    EksportSchedule.Tid = TiderFraLinjer(memTider->toPlainText().split(u'\n'));
    QVector<bool> valgt;
    for (QCheckBox* boks : dager())
        valgt << boks->isChecked();
    EksportSchedule.Dager = DagerFraValg(valgt);
    EksportSchedule.Oppdatert = true;
    accept();
}

TEksportSchedule SettSchedule(const QString& strTid, const QString& strDager) {
    // The pointer turns null if the owner window is destroyed and takes the dialog with it; the
    // next call then makes a new one.
    static QPointer<TFRM_SettSchedule> dialog;
    // The record must be filled before FormShow, which reads it, and Oppdatert reset, so that a
    // confirmation from an earlier call does not linger.
    EksportSchedule.Tid = strTid;
    EksportSchedule.Dager = strDager;
    EksportSchedule.Oppdatert = false;
    if (!dialog)
        dialog = new TFRM_SettSchedule(Dialogs::ownerWindow());
    dialog->FormShow();
    if (Dialogs::execModal(*dialog) == QDialog::Accepted)
        return EksportSchedule;
    return {};
}
