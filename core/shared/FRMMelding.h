#pragma once

// The program's message dialog and the standard message box; every message to the user goes
// through these two.

#include <QDialog>
#include <QString>

class QMessageBox;
class QPushButton;
class QTextEdit;
class QTimer;

// Modal results, as the rest of the program compares them.
enum ModalResultat {
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// The style values of VisMeldingBoks (the platform's message-box codes) and the button sets of
// VisMelding. A box's style is the sum of one value of each kind: buttons, icon, default button.
enum Meldingsstil {
    // Buttons (also VisMelding's button sets).
    mbOk = 0,
    mbOkAvbryt = 1,
    mbAvbrytProvIgnorer = 2,
    mbJaNeiAvbryt = 3,
    mbJaNei = 4,
    mbProvAvbryt = 5,
    // Icons.
    mbStopp = 16,
    mbSporsmal = 32,
    mbAdvarsel = 48,
    mbInfo = 64,
    // The default button, when not the first.
    mbStandardAndre = 256,
    mbStandardTredje = 512,
};

// Shows the message dialog with button set `type` (0-5) and the default button named by
// `standardKnapp` ("IDYes", "IDNo", "IDCancel", "IDRetry", "IDIgnore", ...); when `timeout`
// is above 0 the default button is pressed after that many seconds. Returns the modal result.
int VisMelding(int timeout, const QString& tittel, const QString& tekst, int type,
               const QString& standardKnapp);

// The standard message box; the sum of the three style values gives the icon (16 stop,
// 32 question, 48 warning, 64 information), the buttons (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, ...) and the default button (0 first, 256 second, 512 third). Returns the result.
int VisMeldingBoks(const QString& tekst, const QString& tittel, int stil1 = 0, int stil2 = 0,
                   int stil3 = 0);

// A save a bound field or grid cell refused (a row another user changed, a value the field
// does not take): to the log and to the user; the field keeps what was typed.
void VisLagringsfeil(const QString& melding);

// The icon, the buttons with their Norwegian texts and the default button of style `stil`, as
// VisMeldingBoks shows them.
void SettOppMeldingsboks(QMessageBox& boks, int stil);

// The message dialog behind VisMelding. Tests may create it directly, call Forbered, show it
// without blocking and drive the countdown through Tikk.
class TFRM_Melding : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Melding(QWidget* parent = nullptr);

    // Caption, text, the buttons of set `type` and the default button; the countdown of
    // `timeout` seconds starts when the dialog is shown.
    void Forbered(int timeout, const QString& tittel, const QString& tekst, int type,
                  const QString& standardKnapp);
    QPushButton* Standardknapp() const { return m_standard; }

    // One tick of the countdown: shows the seconds left on the default button and presses it
    // when none are left.
    void Tikk();

    // Length of one countdown tick in ms for dialogs created afterwards (1000 unless a test
    // shortens it).
    static void SettTikkLengde(int ms);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultat) override;
    void reject() override;

private:
    void byggSkjema();
    QPushButton* lagKnapp(const char* navn);
    void visKnapp(QPushButton* knapp, const QString& tekst, int resultat);
    QPushButton* visKnappesett(int type, const QString& standardKnapp);

    QTextEdit* memMelding = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnSecond = nullptr;
    QPushButton* btnThird = nullptr;
    QTimer* timAutoResp = nullptr;

    int m_timeout = 0;
    int m_tikk = 0;
    QPushButton* m_standard = nullptr;
    QString m_standardTekst;
};
