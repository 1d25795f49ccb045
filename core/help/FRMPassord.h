#pragma once

// The password prompt: before a sensitive change the logged-on user types the own password
// once more. The answer is checked against the hash stored for the user's staff row, as the
// logon and "Endre passord" check it; no password is kept in memory after the logon.

#include "core/shared/Skjema.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

// True when the prompt was last answered with the right password, false when it was cancelled.
extern bool PassordBekreftet;

class Database;

// Whether `passord` is the password whose hash is stored for the staff row `brukerId`.
bool PassordStemmer(Database& db, int brukerId, const QString& passord);

// The longest password accepted (hashes have no width limit; a longer one is refused).
int PassordBredde();

class TFRM_Passord : public QDialog, public TSkjema {
    Q_OBJECT
public:
    void FormShow() override {}
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;
    explicit TFRM_Passord(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* hendelse) override;
    void keyPressEvent(QKeyEvent* hendelse) override;
    void reject() override;

private:
    void ok();

    QLineEdit* F_Passord = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAvbryt = nullptr;
};

// Registers the long-lived prompt FRM_Passord with the form register; call once at start,
// before the logon creates the long-lived forms.
void RegistrerPassordSkjema();

// Shows FRM_Passord modally (creating it when the logon has not) and returns
// PassordBekreftet.
bool BekreftPassord();
