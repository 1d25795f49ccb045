#pragma once

// The school page of the school base data (page 5, "Generelt"): the current school's own row
// (the data module's TSkole): address, contact data, identifiers, principal, picture folder,
// type, law, pedagogy, written form, short name and the municipality's data. A new type,
// written form or pedagogy takes effect at once in the whole program's captions.

#include "admin/grunnlagsdata/Bildemappe.h"
#include "admin/grunnlagsdata/Side.h"

class DbComboBox;
class DbEdit;
class QLabel;
class QPushButton;

class TSideSkole : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideSkole(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;

    // Type, written form or pedagogy chosen: stores the row, takes them into the user context
    // and switches the captions of this form, the main window and a shown pupil card.
    void CB_MalformClick();
    // Leaving the page: stores an edited row and takes type and written form into the user
    // context (the captions stay).
    void SideSkolenGenereltExit();
    void F_BildeMappeExit();
    void K_VelgPersonaleBildeMappeClick();
    // Warns that the short name is used by exports and unlocks it for the rest of the run.
    void K_EndreSkoleKortNavnClick();

    QLabel* lblRektor = nullptr;
    QLabel* lblSkoletype = nullptr;
    DbComboBox* CB_Rektor = nullptr;
    DbComboBox* CB_Skoletype = nullptr;
    DbComboBox* CB_Lovverk = nullptr;
    DbComboBox* CB_Pedagogikk = nullptr;
    DbComboBox* CB_Malform = nullptr;
    DbEdit* F_PostNr = nullptr;
    DbEdit* F_Poststed = nullptr;
    DbEdit* F_BildeMappe = nullptr;
    QPushButton* K_VelgPersonaleBildeMappe = nullptr;
    DbEdit* txtSkoleKortNavn = nullptr;
    QPushButton* K_EndreSkoleKortNavn = nullptr;

    Grunnlagsdata::Katalogdialog dlgVelgKatalog;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    void bygg();
    void koble();

    bool m_lesemodus = false;
    bool m_kortnavnApent = false; // "Endre .." was pressed: stays open until the program ends
};
