#pragma once

// What the two dialogs that copy to another school of the database share: a choice page with
// the school list, the counter and "Ok"/"Avbryt", and a log page with "Lukk". The pages have no
// tabs; "Ok" turns to the log page and runs the copy there in one transaction, so that a
// failure leaves the other school as it was. Bokmål only; created for one use.

#include "pupils/KopierSkole.h"

#include <QDialog>

class Database;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TKopierSkoleDialog : public QDialog {
    Q_OBJECT
public:
    QStackedWidget* Sider = nullptr;
    QWidget* tsValg = nullptr;
    QWidget* tsLogg = nullptr;
    QLabel* lblSkole = nullptr;
    QComboBox* cbSkole = nullptr;
    QLabel* lblAntallKopieres = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btmAvbryt = nullptr;
    QPlainTextEdit* memoLogg = nullptr;
    QPushButton* btnLukk = nullptr;

    // The choice page, from the hand-over values.
    virtual void FormShow() = 0;
    virtual void cbSkoleClick() = 0;
    virtual void btnOkClick() = 0;
    void btmAvbrytClick();
    void btnLukkClick();

protected:
    TKopierSkoleDialog(QWidget* parent, const char* navn);

    // The rows of the choice page between the school list and the counter go here.
    QGridLayout* valgRader() const { return m_rader; }
    // The choice page: the counter text, "Velg skole" and the other schools by name (the id in
    // the item's data), "Velg skole" chosen, "Ok" disabled.
    void visValg(const QString& teller);
    // The chosen school's id, 0 for "Velg skole".
    int valgtSkole() const;
    // Turns to the log page and, when a school is chosen, runs `kopi` for it in one
    // transaction with the busy cursor (an empty `kopi` only turns the page). A failure rolls
    // everything back and says so.
    void kjor(const std::function<void(Database&, int skole, const KopiLogg&)>& kopi);

    void showEvent(QShowEvent* event) override;

private:
    QGridLayout* m_rader = nullptr;
};
