#pragma once

// The change-password dialog of the main window's menu: the old password once, the new one
// twice. The old one is checked against the stored hash; the new one is stored only as a hash.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFRM_EndrePassord : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_EndrePassord(QWidget* parent = nullptr);

    // Captions for the written form "BM" or "NN".
    void SettSprak(const QString& malform);

protected:
    void showEvent(QShowEvent* hendelse) override;
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    QLineEdit* passordFelt(const char* navn);
    QString tekst(const char* bokmal, const char* nynorsk) const;
    void ok();
    void avvis(QLineEdit* felt, const QString& melding);

    QLabel* lblPassordMelding = nullptr;
    QLabel* lblPassordGml = nullptr;
    QLineEdit* txtPassord = nullptr;
    QLineEdit* txtNyttPassord1 = nullptr;
    QLineEdit* txtNyttPassord2 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAvbryt = nullptr;
    QString m_malform;
};

// Creates the dialog, shows it modally, frees it and returns its result.
int EndrePassord(QWidget* eier);
