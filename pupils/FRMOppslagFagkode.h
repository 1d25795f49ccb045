#pragma once

// The subject-code pick list: the national subject codes (table FagKoder) of the subjects the
// school shows, searched by level and by a text in the code or its short form, from which the
// groups page takes one. Bokmål only. Created for one use; the answer is in FagkodeInfo.

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFRM_OppslagFagkode : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagFagkode(QWidget* parent = nullptr);

    // Bokmål only.
    void SettSprak(Malform malform);

    // Creates the list, ticks the caller's filters ("Vis kun valgfag", "Vis kun språk/tilvalg"),
    // chooses level `trinn` (0: "<alle>"), shows it modally and frees it. The choice is in
    // FagkodeInfo; returned as well, nothing when no code was chosen.
    static std::optional<TFagkodeInfo> Velg(bool kunValgfag, bool kunTilvalg, int trinn = 0);

    // FagkodeInfo.OK becomes no; the search runs and the search edit is focused.
    void FormShow();
    void btnSokClick();
    void btnOKClick();
    void btnAvbrytClick();

    Dataset sql{QStringLiteral("sql")};
    QComboBox* cbKlassetrinn = nullptr;
    QLineEdit* txtSok = nullptr;
    QPushButton* btnSok = nullptr;
    GridView* dbgListe = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;
    // Set by the caller before the list is shown; never seen by the user.
    QCheckBox* chkFilterValgfag = nullptr;
    QCheckBox* chkFilterTilvalg = nullptr;

protected:
    // Closing by the title bar or Escape is "Avbryt".
    void reject() override;

private:
    void byggSkjema();
};

// The list while it is shown, else null.
extern QPointer<TFRM_OppslagFagkode> FRM_OppslagFagkode;
