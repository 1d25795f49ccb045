#pragma once

// The change-password dialog of the main window's menu: the old password once, the new one
// twice. The old one is checked against the stored hash; the new one is stored only as a hash.

#include "platform/ui/Malform.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFRM_EndrePassord : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_EndrePassord(QWidget* parent = nullptr);

    // Captions of the written form; the messages follow the last one set.
    void SettSprak(Malform malform);

protected:
    void showEvent(QShowEvent* hendelse) override;
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    QLineEdit* passordFelt(const char* navn);
    void ok();
    void avvis(QLineEdit* felt, const QString& melding);

    QLabel* lblPassordMelding = nullptr;
    QLabel* lblPassordGml = nullptr;
    QLineEdit* txtPassord = nullptr;
    QLineEdit* txtNyttPassord1 = nullptr;
    QLineEdit* txtNyttPassord2 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAvbryt = nullptr;
    Malform m_malform = Malform::Bokmal;
};

// Why a new password is refused (too long, or blanks only), in the written form; empty when it
// is taken. The one rule of this dialog and of the staff lists where passwords are set.
QString NyttPassordFeil(const QString& passord, Malform malform);

// Creates the dialog, shows it modally, frees it and returns its result.
int EndrePassord(QWidget* eier);
