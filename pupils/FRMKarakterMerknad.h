#pragma once

// The grade-remark dialog: the term a standpunkt grade comes from, the diploma remark with its
// national code (only in the spring of grade 10) and the remark for the grade printout with its
// code, for one grade of one pupil. The grade book fills the hand-over record KarMerknad, shows
// the dialog and stores the five values when the dialog reports a change (KarMerknad.Endret).
// One long-lived instance, FRM_KarakterMerknad, made at logon.

#include "core/shared/Skjema.h"
#include "pupils/Merknadskoder.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Registers the factory of FRM_KarakterMerknad with the form registry; called once at start.
void RegistrerKarakterMerknad();

class TFRM_KarakterMerknad : public QDialog, public TSkjema {
    Q_OBJECT
public:
    explicit TFRM_KarakterMerknad(QWidget* parent = nullptr);

    // Rebuilds the lists and fields from KarMerknad and the user context.
    void FormShow() override;
    // The dialog decides at every show whether it is read-only (KarMerknad, the approved term).
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;

    // Disables the two code lists, the two remark edits and the term list in the read-only
    // colour, or enables them in the normal colour.
    void SettKarMerknadLesemodus(bool skrivebeskyttet);
    bool lesemodus() const { return m_lesemodus; }

    // OK: an editable dialog copies the five values into KarMerknad and sets Endret when any
    // differs; a read-only one changes nothing.
    void K_OKClick();
    // Avbryt: Endret cleared.
    void K_AvbrytClick();

    QPlainTextEdit* memTekst = nullptr;
    QLineEdit* txtNavn = nullptr;
    QLineEdit* txtFag = nullptr;
    QComboBox* cbTermin = nullptr;
    QLabel* lblMerknad = nullptr;
    QComboBox* cbMerknad = nullptr;
    QLineEdit* edMerknad = nullptr;
    QLabel* lblLererMerknad = nullptr;
    QComboBox* cbMerknadKar = nullptr;
    QLineEdit* edMerknadKar = nullptr;
    QPushButton* K_OK = nullptr;
    QPushButton* K_Avbryt = nullptr;

protected:
    bool eventFilter(QObject* mottaker, QEvent* hendelse) override;
    void reject() override;

private:
    void lagKontroller();
    void fyllKoder(QComboBox* liste, const QVector<Merknadskode>& koder);
    void kodeValgt(QComboBox* liste, QLineEdit* felt, int indeks);

    Malform m_malform = Malform::Bokmal;
    bool m_lesemodus = false;
};

TFRM_KarakterMerknad* FRM_KarakterMerknad();

// Shows FRM_KarakterMerknad modally for the grade in KarMerknad (making it when the logon has
// not) and gives KarMerknad.Endret.
bool VisKarakterMerknad();
