#pragma once

// The classes page of the school base data (page 0): the class list of the current school
// year, the chosen class (which is the current class of the whole program), new and deleted
// classes, and the class sub-pages: the pupils, the subject teachers and the class's own
// fields with its contact teachers ("Generelt"). While the year has no class a guide text
// stands in for the sub-pages.

#include "admin/grunnlagsdata/Bildemappe.h"
#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

#include <QHash>

class DbCheckBox;
class QAction;
class QCheckBox;
class QMenu;
class DbComboBox;
class DbEdit;
class GridView;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TSideElever;

class TSideKlasser : public TGrunnlagSide {
    Q_OBJECT
public:
    // Class sub-pages by index.
    enum KlasseSide { Elever, Faglerer, KlasseGenerelt };

    explicit TSideKlasser(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;
    // The free-field titles of the class from the school row `skole`.
    void SettTittelFrifelt(const Dataset& skole);
    // After a show: the sub-pages, or the guide text while the year has no class.
    void FriskOpp();

    // Reopens the class list, keeping the chosen class when it is still there.
    void SettFilterKlasse();
    void SiderKlasserChange();
    // Page Up (33) and Page Down (34) through the visible class sub-pages, wrapping.
    void ByttFlippKlasser(int tast);
    // The class sub-pages, or the guide text while the school year has no class.
    void VisKlassesider(bool vis);
    // Reloads the active class sub-page for the chosen class.
    void LastKlasseside();
    // The contact teachers of the chosen class; the staff list offered narrows to those who
    // have not left and those already contact teachers of this class.
    void SettFilterKontaktLerer();
    // Fills a contact-teacher chooser ("<Alle>" first when `medAlle`), each item carrying the
    // teacher's id; the teacher chosen before stays chosen when still there.
    void FriskOppKontaktLererVelger(QComboBox* kombo, bool medAlle);
    // ---- Subjects of the class (sub-page "Faglærere") --------------------------------------
    // Builds the subject query for the class, year level, curriculum, school year and school
    // type; reopens it only when one of them changed, returning to the subject shown before.
    void SettFag();
    // Reloads the subjects and their teachers' names.
    void FriskOppFagOversikt();
    // All subjects, or only those the school shows.
    void chkVisAlleFagClick();
    // Opens the subject-teacher list for the current subject, then reloads.
    void velgFaglerere();
    // "Lag faggruppe": a subject group of the current subject with the class's pupils and the
    // subject's teachers, after asking for its name.
    void mnuLagFaggruppeClick();

    // ---- Contact teachers (sub-page "Generelt") -------------------------------------------
    // A new row for the chosen class; the user chooses the teacher in "Lærer".
    void K_Ny_KontaktLererClick();
    // Deletes the selected (or the current) contact teachers after a question; the pupils of
    // the class linked to them lose the link.
    void K_Slett_KontaktLererClick();
    // Leaving the contact-teacher list stores a pending row.
    void DBG_KontaktLererExit();

    // A key in the class fields (Enter, arrows, Page Up/Down, Delete); true when used up.
    bool KlassefeltTast(QWidget* felt, int tast);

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

    Dataset sqlKlasse{QStringLiteral("sqlKlasse")};
    Dataset sqlFag{QStringLiteral("sqlFag")};

    QLabel* pnlSideKlasser = nullptr;
    GridView* DBG_KlasselisteView = nullptr;
    QPushButton* K_Ny_Klasse = nullptr;
    QPushButton* K_Slett_Klasse = nullptr;
    QTabWidget* SiderKlasser = nullptr;
    TSideElever* elever = nullptr;
    QWidget* SideFaglerer = nullptr;
    QWidget* SideKlasseGenerelt = nullptr;
    QPlainTextEdit* memIngenKlasse = nullptr;

    QCheckBox* chkVisAlleFag = nullptr;
    GridView* DBG_FaglisteView = nullptr;
    QMenu* popFaglerer = nullptr;
    QAction* mnuLagFaggruppe = nullptr;

    QLabel* lblKlassenavn = nullptr;
    DbEdit* F_KlasseNavn = nullptr;
    DbComboBox* DBCB_Klassetrinn = nullptr;
    DbComboBox* cmbLereplan = nullptr;
    DbCheckBox* chkFvo = nullptr;
    DbComboBox* DBCB_Rom = nullptr;
    DbComboBox* DBCB_KlasseBildeType = nullptr;
    QLabel* lblKlasseBildenavn = nullptr;
    DbComboBox* DBCB_KlasseBildeNavn = nullptr;
    DbEdit* dtxtKlasseBildeMappe = nullptr;
    QPushButton* K_VelgKlasseBildeMappe = nullptr;
    QLabel* lblKlasseFriTekst1 = nullptr;
    QLabel* lblKlasseFriTekst2 = nullptr;
    DbEdit* dtxtKlasseFriTekst1 = nullptr;
    DbEdit* dtxtKlasseFriTekst2 = nullptr;
    QLabel* pnlKontaktLerer = nullptr;
    QPushButton* K_Ny_KontaktLerer = nullptr;
    QPushButton* K_Slett_KontaktLerer = nullptr;
    GridView* DBG_KontaktLererView = nullptr;

    // The texts of the picture-folder dialog, which is made when the page opens it.
    Grunnlagsdata::Katalogdialog dlgVelgKatalog;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QWidget* byggKlasseliste();
    QWidget* byggKlasseflate();
    void byggSideFaglerer();
    void byggSideKlasseGenerelt();
    QWidget* byggKlassefelt();
    void kobleKlasseside();
    void settValgtKlasse();
    QString slettKlasse(const QVariant& id);
    bool klasseOppslagSlett(QWidget* felt);
    QString ingenKlasseTekst() const;
    void kobleLerere();
    void lesFaglerere();
    QVariant faglerere(const Dataset& fag, int rad) const;
    bool slettKontaktLerer(const QVariant& id, const QVariant& lererId);
    bool kontaktLererTast(QKeyEvent* e);

    // The values the subject query was last opened with.
    QVariantList m_fagVerdier;
    // The names of each subject's teachers (by subject id), in the order of their rows.
    QHash<qint64, QStringList> m_faglerere;

    Malform m_malform = Malform::Bokmal;
};
