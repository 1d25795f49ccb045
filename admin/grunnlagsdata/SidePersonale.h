#pragma once

// The staff page of the school base data (page 3): the staff of the current school (the data
// module's TLerer, those who left hidden unless asked for), their fields, free fields and
// photo. Shown only to users with the staff right.

#include "admin/grunnlagsdata/Side.h"

class Dataset;
class DbDateEdit;
class DbEdit;
class GridView;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

class TSidePersonale : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSidePersonale(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    // The free-field titles of the staff from the school row `skole`.
    void SettTittelFrifelt(const Dataset& skole);

    void K_Ny_LererClick();
    void K_Slett_LererClick();
    // Asks, then deletes the current staff member with his or her subject-teacher and
    // contact-teacher rows of the current school, all or nothing.
    void SlettPersonale();
    void chkVisSluttetClick();
    // Paints the personal number white when birth date and number form a valid identity
    // number, in the error colour otherwise; again whenever either of them changes.
    void SjekkPersonnrPersonale();
    // The personal number's own check when it is left: anything but digits is refused (told,
    // the keyboard back in the field) before it reaches the staff row; the words, or nothing.
    QString PersonaleFeltExit(const QString& personnr);
    void SidePersonaleExit();
    void VisPersonaleBilde();
    void mnuBildeFilClick();
    // The dialling-code pick list for TelefonKode or MobilKode.
    void Landkode(const QString& felt);
    // Hands the chosen staff (the current one when fewer than two are selected) to the dialog
    // that copies staff to another school.
    void mnuKopierPersonaleTilSkoleClick();

    GridView* DBG_PersonaleView = nullptr;
    QPushButton* K_Ny_Lerer = nullptr;
    QPushButton* K_Slett_Lerer = nullptr;
    QLabel* lblInitialer = nullptr;
    QLabel* lblFriTekst1 = nullptr;
    QLabel* lblFriTekst2 = nullptr;
    QLabel* lblFriTekst3 = nullptr;
    QCheckBox* dchkFriJaNei1 = nullptr;
    QCheckBox* dchkFriJaNei2 = nullptr;
    QCheckBox* dchkFriJaNei3 = nullptr;
    QLabel* pnlBilde = nullptr;
    QCheckBox* chkVisSluttet = nullptr;
    QLabel* lblAntallPersonale = nullptr;
    QAction* mnuLererMultiselect = nullptr;
    DbEdit* dtxtPersonnr = nullptr;
    DbDateEdit* dtxtFodt = nullptr;
    QLabel* imgBilde = nullptr;
    QPushButton* btnPersonaleTlfKode = nullptr; // "..." of the telephone's dialling code
    QPushButton* btnMobilKode = nullptr;        // of the mobile's
    QAction* mnuKopierPersonaleTilSkole = nullptr;
    QLabel* lblBildeFil = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QWidget* byggListe();
    QWidget* byggFelt();
    QWidget* byggBilde();
    void koble();
    void settAntallPersonale();

    Malform m_malform = Malform::Bokmal;
    QAction* m_mnuBildeFil = nullptr;
    QWidget* m_felt = nullptr; // the fields and yes/no boxes
};
