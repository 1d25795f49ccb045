#pragma once

// The subject-teacher pick list: for the chosen class (AktivKlasseId) and the school year, the
// staff members who teach each subject, ticked in a list of the school's staff. Opened from the
// subject list of a class; it writes its changes to table LererAr itself, when "OK" closes it
// and before every change of subject. Created on first use and kept until the program ends.

#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <optional>

class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFRM_OppslagFaglerer : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagFaglerer(QWidget* parent = nullptr);

    void SettSprak(Malform malform);

    // Shows the list modally, starting on subject `fagId`; `visAlleFag` offers the subjects the
    // school hides too (the caller's "Vis alle fag"). Returns the subject shown when the list
    // closed, nothing when it offered none.
    static std::optional<int> Velg(int fagId, bool visAlleFag);

    // Refills the subjects and the teacher list from the user context.
    void FormShow();
    // Writes the ticks of the shown subject: a LererAr row for each newly ticked teacher, the
    // row of each unticked one deleted; all in one transaction.
    void LagreLerere();
    // Another subject chosen: the ticks of the previous one are saved first.
    void cbFagChange();
    // Rebuilds the teacher list (without saving).
    void chkVisSluttaClick();
    void btnOKClick();
    // The previous (-1) or next (+1) subject, keeping the focused teacher.
    void ByttFag(int retning);
    // Moves to the first teacher whose last name begins with `bokstav` or a later letter in
    // Norwegian order (to the last row when none does).
    void HoppTilBokstav(QChar bokstav);

    int ValgtFagId = 0;
    bool VisAlleFag = false;

    Dataset memLerer{QStringLiteral("memLerer")};
    QLabel* lblTittel = nullptr;
    QPlainTextEdit* infoBM = nullptr;
    QPlainTextEdit* infoNN = nullptr;
    QLabel* lblFag = nullptr;
    QComboBox* cbFag = nullptr;
    QCheckBox* chkVisSlutta = nullptr;
    GridView* dbgListe = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    // Escape stores the ticks and closes, as "OK" does (the list has no cancel).
    void reject() override;

private:
    void byggSkjema();
    void fyllFag();
    void byggLererliste();
    void lesLagrede();
    void settAvkrysning();
    bool listeTast(class QKeyEvent* e);
    void velgFag(int indeks);

    // The stored rows of the shown subject: teacher id to LererAr id.
    QHash<qint64, qint64> m_lagret;
    int m_fagIndeks = -1;
};

// The list once it has been made, else null.
extern QPointer<TFRM_OppslagFaglerer> FRM_OppslagFaglerer;
