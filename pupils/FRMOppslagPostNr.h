#pragma once

// The post-place pick list: the post places whose number or name contains the search text of
// ValgtPostNr, from which the user picks one. Only FinnPoststed opens it; it is created on
// first use and kept, with its list open, until the program ends.

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class GridView;
class QPushButton;

class TFRM_OppslagPostNrSted : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagPostNrSted(QWidget* parent = nullptr);

    // Creates the list on first use and shows it modally for ValgtPostNr.Utvalg; the choice
    // is in ValgtPostNr afterwards (an empty PostNr, PostSted and KommuneNr when cancelled).
    static void Vis();
    // The same, returning the chosen place (as ValgtPostNr holds it), or nothing when the
    // user cancelled.
    static std::optional<TPostNr> Velg();

    // The captions of the written form.
    void SettSprak(Malform malform);

    Dataset sql{QStringLiteral("sql")};
    GridView* dbgListe = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;

public slots:
    // Captions for AktivMalform, the list narrowed to the search text, opened and focused.
    void FormShow();
    // ValgtPostNr takes the current row's place.
    void btnOKClick();
    void btnAvbrytClick();

protected:
    void reject() override;

private:
    void byggSkjema();
};

extern QPointer<TFRM_OppslagPostNrSted> FRM_OppslagPostNrSted;
