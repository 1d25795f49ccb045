#pragma once

// The pupil-remark dialog: the remarks of a pupil's school year as a whole — the term remark
// on the grade printout, the coded diploma remarks (ElevMerknad) and the attachment text of the
// diploma — for the current pupil of the grade book. Diploma remarks added or deleted with the
// buttons are stored at once; the two texts only with OK. One long-lived instance,
// FRM_ElevMerknad, made at logon.

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "pupils/Elevmerknader.h"

#include <QDialog>
#include <QPointer>

class GridView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFRM_Karakter;

// Registers the factory of FRM_ElevMerknad with the form registry; called once at start.
void RegistrerElevMerknad();

class TFRM_ElevMerknad : public QDialog, public TSkjema {
    Q_OBJECT
public:
    explicit TFRM_ElevMerknad(QWidget* parent = nullptr);

    // The grade book whose current pupil the dialog shows (the registered one when not set).
    void SettKarakterbok(TFRM_Karakter* bok) { m_bok = bok; }

    // Loads the grade book's current pupil afresh: name, the two texts, the diploma remarks,
    // and whether anything may be changed.
    void FormShow() override;
    // The dialog decides at every show whether it is read-only (the grade book's state).
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;

    // Both texts read-only in the read-only colour (editable in the normal colour otherwise);
    // read-only also keeps the diploma remarks as they are.
    void SettElevMerknadLesemodus(bool skrivebeskyttet);
    bool lesemodus() const { return m_lesemodus; }
    int elevArId() const { return m_elevArId; }

    // "Sett inn merknad" by the term remark, by the attachment and by the diploma remarks.
    void btnMerknadClick();
    void btnVedleggClick();
    void btnMerknadVitnemalClick();
    // "Slett merknad": the focused diploma remark is deleted at once.
    void btnSlettMerknadClick();
    // OK: the two texts into the pupil year and the grade book's row, unless read-only.
    void btnOKClick();
    // Avbryt: the texts' changes are dropped.
    void btnAvbrytClick();

    QLineEdit* txtNavn = nullptr;
    QPlainTextEdit* memLererMerknad = nullptr;
    QPushButton* btnMerknad = nullptr;
    GridView* dbgMerknad = nullptr;
    QPushButton* btnMerknadVitnemal = nullptr;
    QPushButton* btnSlettMerknad = nullptr;
    QPlainTextEdit* memMerknadVedlegg = nullptr;
    QPushButton* btnVedlegg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;

    // The diploma remarks of the pupil year, edited in place.
    Dataset sqlMerknad{QStringLiteral("sqlMerknad")};

protected:
    void reject() override;

private:
    void lagKontroller();
    TFRM_Karakter* karakterbok() const;
    void leggTilLinje(QPlainTextEdit* memo);
    void lesTekster();

    QPointer<TFRM_Karakter> m_bok;
    int m_elevArId = 0;
    ElevArMerknader m_lest;
    bool m_lesemodus = false;
    bool m_elevgridLese = false;
};

TFRM_ElevMerknad* FRM_ElevMerknad();

// Shows FRM_ElevMerknad modally for the current pupil of `bok` (making it when the logon has
// not).
void VisElevMerknad(TFRM_Karakter& bok);
