#pragma once

// The schedule dialog of the export program's settings: the weekdays and the clock times (one
// per line, "hhmm") at which the outside export program runs. Bokmål only.

#include "core/shared/UDataDef.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TFRM_SettSchedule : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_SettSchedule(QWidget* parent = nullptr);

    // Fills the lines and the day boxes from EksportSchedule.
    void FormShow();
    // Puts the lines and the ticked days into EksportSchedule, marks it confirmed and closes.
    void btnOkClick();
    void btnAvbrytClick() { reject(); }

    QCheckBox *chkMandag = nullptr, *chkTirsdag = nullptr, *chkOnsdag = nullptr,
              *chkTorsdag = nullptr, *chkFredag = nullptr, *chkLordag = nullptr,
              *chkSondag = nullptr;
    QPlainTextEdit* memTider = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAvbryt = nullptr;

private:
    QVector<QCheckBox*> dager() const;
};

// Shows the dialog (made on first use and kept) with the clock times and days; the confirmed
// schedule, or an empty record with Oppdatert false when the user cancelled.
TEksportSchedule SettSchedule(const QString& strTid, const QString& strDager);
