#pragma once

// The school base data: the page of the main window on which the current school's registers
// are kept for the current school year (classes and their pupils, subject and contact
// teachers, groups, guardians, staff, rooms, the school's own row and the pupil search). One
// long-lived instance, FRM_Grunnlagsdata, docked at navigation tag 5.
//
// This unit is the frame: the pages and their switching, the datasets the pages share, the
// show handler that reloads after school, school-year and term changes, the Bokmål/Nynorsk and
// school-type captions, the free-field titles, the read-only switch, the keyboard moves and the
// close query. The pages fill themselves in through the loaders (SettFilterKlasse, ...).
//
// Page indexes are what the code tests: Sider 0 classes, 1 groups, 2 guardians, 3 staff,
// 4 rooms, 5 the school, 6 search; SiderKlasser 0 pupils, 1 subject teachers, 2 the class.

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"

#include <QWidget>

class GridView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class DbCheckBox;
class DbComboBox;
class DbEdit;

// Registers the factory of FRM_Grunnlagsdata with the form registry; called once at start.
void RegistrerGrunnlagsdata();

class TFRM_Grunnlagsdata : public QWidget, public TSkjema {
    Q_OBJECT
public:
    void SettSprak(Malform malform) override;
    // Main pages and class sub-pages by index.
    enum Side { Klasser, Grupper, Foresatte, Personale, Rom, SkolenGenerelt, Sok };
    enum KlasseSide { Elever, Faglerer, KlasseGenerelt };

    explicit TFRM_Grunnlagsdata(QWidget* parent = nullptr);
    ~TFRM_Grunnlagsdata() override;

    // ---- Frame ----------------------------------------------------------------------------
    void InitSql();
    void SiderChange();
    void SiderKlasserChange();
    // Page Up (33) and Page Down (34) through the tab-visible pages, wrapping.
    void ByttFlipp(int tast);
    void ByttFlippKlasser(int tast);
    void SettSprak();
    void SettSkoletype();
    void SettTittelFrifelt();
    void B_popSkoleSkjemaClick();
    // Set from creation until the first show: the subject list computes no teacher texts.
    bool Oppretter() const { return m_oppretter; }
    // The class sub-pages, or the no-class memo while the school year has no class.
    void VisKlassesider(bool vis);

    // ---- Page loaders (the pages fill these in) -------------------------------------------
    virtual void SettFilterKlasse();
    virtual void SettFilterElever();
    virtual void FriskOppFagOversikt();
    virtual void SettFilterKontaktLerer();
    virtual void FyllCbGruppeKlasse();
    virtual void SettFilterGruppe();
    virtual void VisGruppeFelt();
    virtual void SettFilterElevGruppe();
    virtual void SettFilterForesattGruppe();
    virtual void SettFilterLererGruppe();
    virtual void RefreshForesatte();
    virtual void RefreshPersonale();
    virtual void RefreshRom();
    virtual void FyllCB_SokSkolear();
    virtual void FyllCB_SokKlasseTrinn();
    virtual void FinnElev();

    // ---- Classes page ----------------------------------------------------------------------
    // Chooses the current row of the class list: the user context's class follows it, the
    // active class sub-page reloads and a visible pupil card follows.
    void DBG_KlasselisteViewCellClick();
    // Up (38) or Down (40) released in the class list.
    void DBG_KlasselisteViewKeyUp(int tast);
    // Page Up/Down turn the main pages, Right (39) reloads the class sub-page; true when the
    // key is used up.
    bool DBG_KlasselisteViewKeyDown(int tast);
    void K_Ny_KlasseClick();
    void K_Slett_KlasseClick();
    // Whether the chosen class has pupils (also ones who left), contact teachers or subject
    // teachers this school year.
    bool FinsElever();
    bool FinsKontaktLerer();
    bool FinsFagLerer();
    void cmbLereplanChange();
    void dtxtKlasseBildeMappeExit();
    void K_VelgKlasseBildeMappeClick();
    // Before the room or picture-name list opens: re-reads the rooms in use.
    void DBCB_RomDropDown();
    void SideKlasseGenereltExit();

    // ---- Staff page --------------------------------------------------------------------------
    void K_Ny_LererClick();
    void K_Slett_LererClick();
    // Asks, then deletes the current staff member with his or her subject-teacher and
    // contact-teacher rows of the current school, all or nothing.
    void SlettPersonale();
    void chkVisSluttetClick();
    // Paints the personal number white when birth date and number form a valid identity
    // number, in the error colour otherwise.
    void SjekkPersonnrPersonale();
    // Leaving a staff field: false (and the focus back) while the personal number holds
    // anything but digits.
    bool PersonaleFeltExit(QWidget* felt);
    void SidePersonaleExit();
    void VisPersonaleBilde();
    void mnuBildeFilClick();

    // ---- Rooms page --------------------------------------------------------------------------
    void K_Ny_RomClick();
    void K_Slett_RomClick();
    void SideRomExit();

    // ---- Datasets --------------------------------------------------------------------------
    Dataset sqlKlasse{QStringLiteral("sqlKlasse")};
    Dataset sqlVelgLerer{QStringLiteral("sqlVelgLerer")};
    Dataset sqlVelgRom{QStringLiteral("sqlVelgRom")};
    Dataset sqlElever{QStringLiteral("sqlElever")};
    Dataset memElever{QStringLiteral("memElever")};
    Dataset sqlFag{QStringLiteral("sqlFag")};
    Dataset sqlLererAr{QStringLiteral("sqlLererAr")};
    Dataset sqlKontaktLerer{QStringLiteral("sqlKontaktLerer")};
    Dataset sqlSlettElev{QStringLiteral("sqlSlettElev")};
    Dataset sqlSlettElevAr{QStringLiteral("sqlSlettElevAr")};
    Dataset sqlSlettElevProsjekt{QStringLiteral("sqlSlettElevProsjekt")};
    Dataset sqlSlettElevKarakter{QStringLiteral("sqlSlettElevKarakter")};
    Dataset sqlSlettElevGruppe{QStringLiteral("sqlSlettElevGruppe")};
    Dataset sqlVelgForesatte{QStringLiteral("sqlVelgForesatte")};
    Dataset sqlForesattElev{QStringLiteral("sqlForesattElev")};
    Dataset sqlRom{QStringLiteral("sqlRom")};
    Dataset sqlFinnElev{QStringLiteral("sqlFinnElev")};
    Dataset sqlFinnKlassetrinn{QStringLiteral("sqlFinnKlassetrinn")};
    Dataset sqlGruppe{QStringLiteral("sqlGruppe")};
    Dataset sqlElevGruppe{QStringLiteral("sqlElevGruppe")};
    Dataset memElevGruppe{QStringLiteral("memElevGruppe")};
    Dataset sqlForesattGruppe{QStringLiteral("sqlForesattGruppe")};
    Dataset memForesattGruppe{QStringLiteral("memForesattGruppe")};
    Dataset sqlLererGruppe{QStringLiteral("sqlLererGruppe")};
    Dataset sqlVelgGruppeLerer{QStringLiteral("sqlVelgGruppeLerer")};
    Dataset sqlSlettForesattGruppe{QStringLiteral("sqlSlettForesattGruppe")};
    Dataset sqlSlettLererGruppe{QStringLiteral("sqlSlettLererGruppe")};
    Dataset sqlFinnFagkode{QStringLiteral("sqlFinnFagkode")};

    // ---- Frame controls --------------------------------------------------------------------
    QToolButton* B_popSkoleSkjema = nullptr;
    QTabWidget* Sider = nullptr;
    QWidget* SideKlasser = nullptr;
    QWidget* SideGrupper = nullptr;
    QWidget* SideForesatte = nullptr;
    QWidget* SidePersonale = nullptr;
    QWidget* SideRom = nullptr;
    QWidget* SideSkolenGenerelt = nullptr;
    QWidget* SideSok = nullptr;
    QTabWidget* SiderKlasser = nullptr;
    QWidget* SideElever = nullptr;
    QWidget* SideFaglerer = nullptr;
    QWidget* SideKlasseGenerelt = nullptr;
    QPlainTextEdit* memIngenKlasse = nullptr;

    // ---- Controls of the pages that the frame drives ---------------------------------------
    QLabel* pnlSideKlasser = nullptr;
    GridView* DBG_KlasselisteView = nullptr;
    QPushButton* K_Ny_Klasse = nullptr;
    QPushButton* K_Slett_Klasse = nullptr;

    QLabel* pnlSideElever = nullptr;
    QLabel* lblEleverKontaktLerer = nullptr;
    QComboBox* CB_EleverKontaktLerer = nullptr;
    GridView* DBG_ElevArView = nullptr;
    QPushButton* K_Ny_Elev = nullptr;
    QPushButton* K_Slett_Elev = nullptr;
    QMenu* popElever = nullptr;
    QAction* mnuMultiSelect = nullptr;
    QAction* mnuFlyttTilKlasse = nullptr;
    QAction* mnuKnyttTilKontaktLerer = nullptr;

    QCheckBox* chkVisAlleFag = nullptr;
    GridView* DBG_FaglisteView = nullptr;

    QLabel* lblKlassenavn = nullptr;
    DbEdit* F_KlasseNavn = nullptr;
    DbComboBox* DBCB_Klassetrinn = nullptr;
    DbComboBox* cmbLereplan = nullptr;
    DbCheckBox* DBCheckBox2 = nullptr;
    DbComboBox* DBCB_Rom = nullptr;
    DbComboBox* DBCB_KlasseBildeType = nullptr;
    QLabel* lblKlasseBildenavn = nullptr;
    DbComboBox* DBCB_KlasseBildeNavn = nullptr;
    QLabel* lblKlasseBildemappe = nullptr;
    DbEdit* dtxtKlasseBildeMappe = nullptr;
    QPushButton* K_VelgKlasseBildeMappe = nullptr;
    QLabel* lblKlasseFriTekst1 = nullptr;
    QLabel* lblKlasseFriTekst2 = nullptr;
    DbEdit* DBEdit1 = nullptr;
    DbEdit* DBEdit2 = nullptr;
    QLabel* pnlKontaktLerer = nullptr;
    GridView* DBG_KontaktLererView = nullptr;
    QPushButton* K_Ny_KontaktLerer = nullptr;
    QPushButton* K_Slett_KontaktLerer = nullptr;

    QTabWidget* PageControl1 = nullptr;
    GridView* DBG_GruppeListeView = nullptr;
    QLabel* pnl2SideGrupper = nullptr;
    GridView* DBG_ElevGruppeView = nullptr;
    GridView* DBG_ForesattGruppeView = nullptr;
    GridView* DBG_LererGruppeView = nullptr;
    QMenu* popElevGruppe = nullptr;
    QAction* mnuGruppeMultiSelect = nullptr;
    QPushButton* K_NyGruppe = nullptr;
    QPushButton* K_SlettGruppe = nullptr;
    QPushButton* K_SlettElevGruppe = nullptr;

    QLabel* pnlHeaderForesatt = nullptr;
    QCheckBox* chkUtenElever = nullptr;
    QLabel* lblForesattFornavn = nullptr;
    GridView* DBG_ForesatteView = nullptr;
    QLabel* pnlHeaderForesattElever = nullptr;
    GridView* DBG_ForesattElevView = nullptr;

    GridView* DBG_PersonaleView = nullptr;
    QPushButton* K_Ny_Lerer = nullptr;
    QPushButton* K_Slett_Lerer = nullptr;
    QLabel* lblFornavn = nullptr;
    QLabel* lblEtternavn = nullptr;
    QLabel* lblInitialer = nullptr;
    QLabel* lblFriTekst1 = nullptr;
    QLabel* lblFriTekst2 = nullptr;
    QLabel* lblFriTekst3 = nullptr;
    QCheckBox* dchkFriJaNei1 = nullptr;
    QCheckBox* dchkFriJaNei2 = nullptr;
    QCheckBox* dchkFriJaNei3 = nullptr;
    QLabel* lblBildeMappe = nullptr;
    QPushButton* K_VelgPersonaleBildeMappe = nullptr;
    QLabel* pnlBilde = nullptr;
    QMenu* popBilde = nullptr;
    QAction* mnuBildeFil = nullptr;

    QCheckBox* chkVisSluttet = nullptr;
    QLabel* lblAntallPersonale = nullptr;
    QMenu* popPersonale = nullptr;
    QAction* mnuLererMultiselect = nullptr;
    DbEdit* dtxtPersonnr = nullptr;
    DbEdit* dtxtFodt = nullptr;
    QLabel* imgBilde = nullptr;
    QLabel* lblBildeFil = nullptr;

    GridView* DBG_RomView = nullptr;
    QPushButton* K_Ny_Rom = nullptr;
    QPushButton* K_Slett_Rom = nullptr;
    QLabel* lblAntallRom = nullptr;

    QLabel* lblKommuneNavn = nullptr;
    QLabel* lblKommKortnavn = nullptr;
    QLabel* lblRektor = nullptr;
    QLabel* lblSkoletype = nullptr;
    DbComboBox* CB_Skoletype = nullptr;

    QLabel* pnlSideSok = nullptr;
    QLabel* lblSokSkole = nullptr;
    QComboBox* CB_SokSkole = nullptr;
    QComboBox* CB_SokType = nullptr;
    QComboBox* CB_SokStatus = nullptr;
    QLineEdit* txtFinnElev = nullptr;
    GridView* DBG_SokElevView = nullptr;

    // The texts of the picture-folder dialog, which is made when a page opens it.
    struct Katalogdialog {
        QString tittel;
        QString ledetekst;
        QString stasjoner;
    } dlgVelgKatalog;

public slots:
    void FormShow() override;
    // False while the guardian row being edited can't be posted.
    bool FormCloseQuery() override;
    // Read-only switch, run for every long-lived form by SettSkrivebeskyttet.
    void SettLesemodus(bool skrivebeskyttet) override;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    void FormCreate();
    void byggSkjema();
    QWidget* byggTopp();
    void byggSideKlasser();
    void byggSideElever();
    void byggSideFaglerer();
    void byggSideKlasseGenerelt();
    void kobleKlasseside();
    void settValgtKlasse();
    void elevkortFolgerKlasse();
    QString slettKlasse(const QVariant& id);
    bool klasseOppslagSlett(QWidget* felt);
    void byggSideGrupper();
    void byggSideForesatte();
    void byggSidePersonale();
    void byggSideRom();
    void kobleSidePersonale();
    void kobleSideRom();
    void listeTaster(GridView* liste, void (TFRM_Grunnlagsdata::*ny)());
    void settAntallPersonale();
    void settAntallRom();
    void lesemodusPersonaleRom(bool skrivebeskyttet);
    bool redigerbar() const;
    void byggSideSkolenGenerelt();
    void byggSideSok();
    void byggDatasett();
    void installerTaster();
    void tastaturFor(GridView* tabell, bool klasseside);
    bool txtKeyDown(QWidget* felt, int tast);
    bool F_KlasseNavnKeyDown(QWidget* felt, int tast);
    void SettSprakKlasser(bool nn);
    void SettSprakOvrige(bool nn);
    void settSkoletypeSkole();
    void settSkoletypeBarn(bool barnehage);
    void lastAktivKlasseside();
    void HentTerminOgLesemodus();
    static QString ingenKlasseTekst();

    bool m_oppretter = false;
    bool m_stille = false; // page changes made by code run their handler themselves
    QWidget* m_klasseFlate = nullptr;
};

// The created instance, or nullptr.
TFRM_Grunnlagsdata* FRM_Grunnlagsdata();
