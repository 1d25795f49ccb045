#pragma once

// The transfer-notice form: one notice of a pupil year (moving date, the pupil's start and end
// dates here, the new address, municipality and school, a remark) with the pupil it belongs
// to. A new notice is opened modally by NyFlyttemelding; the pupil card's "Åpne skjema" shows a
// stored one without blocking. Created on first use and kept until the program ends.
//
// The row is stored only by "OK" or "Skriv ut ..": leaving a field keeps the edit open, so that
// "Avbryt" (Esc, the close button) drops a new notice whole.

#include "core/shared/Oppslag.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class TFRM_ElevFlyttemelding : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_ElevFlyttemelding(QWidget* parent = nullptr);

    // The form (made on first use) as NyFlyttemelding takes it: its notice query, editable,
    // and a modal show.
    static TFlyttemeldingSkjema Skjema();
    // Shows the stored notice `id` without blocking; read-only while the card is.
    static void Apne(int id, bool skrivebeskyttet);
    // The notice `id` was deleted elsewhere: the form lets go of it.
    static void Slettet(int id);
    // The card's read-only switch reaches a notice the form shows.
    static void Lesemodus(bool skrivebeskyttet);

    // "Navn:" and "Nytt poststed:" follow the written form; the rest is Bokmål only.
    void SettSprak(Malform malform);
    // The captions of the user's written form, the focus in "Start dato:" with its text selected.
    void FormShow();

    void btnOKClick();
    void btnSkrivUtClick();
    // "Avbryt", Esc and the close button: drops the pending edit (a new notice leaves no row).
    void reject() override;

    // Every field of the notice, filtered by the caller.
    Dataset sqlElevFlyttemelding{QStringLiteral("sqlElevFlyttemelding")};
    // The notice's own pupil (names, birth date, personal number, written form of the year).
    Dataset sqlElev{QStringLiteral("sqlElev")};

    QLabel* lblNavn = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;
    QPushButton* btnSkrivUt = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    void byggSkjema();
    // Reads the pupil of the notice's pupil year when it changed.
    void visElev();
    // Takes what the fields hold into the row and posts it; false (with the reason shown) when
    // it could not be stored.
    bool lagre();
    // The pupil card's active page shows what is stored now.
    static void oppfriskKort();
    Malform m_malform = Malform::Bokmal;
};

extern QPointer<TFRM_ElevFlyttemelding> FRM_ElevFlyttemelding;
