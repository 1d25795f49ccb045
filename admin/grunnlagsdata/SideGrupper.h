#pragma once

// The groups page of the school base data (page 1): the groups of the current school year,
// filtered by class, level, kind and subject code, with the chosen group's fields and its
// members (pupil years, guardians, staff) on three sub-pages. The pupils, guardians and staff
// pages put people into a group through this page (FyllGruppemeny, LeggIGruppe).

#include "admin/grunnlagsdata/Gruppedata.h"
#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

#include <functional>

class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbMemo;
class GridView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

class TSideGrupper : public TGrunnlagSide {
    Q_OBJECT
public:
    // The view filter's entries (cbFilterGruppe).
    using Visning = Gruppedata::Visning;
    using enum Gruppedata::Visning;
    // The member kinds, in the order of the sub-pages.
    using Medlem = Gruppedata::Medlem;
    using enum Gruppedata::Medlem;

    explicit TSideGrupper(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;

    // ---- The group list (left side) ------------------------------------------------------------
    // "<alle>" and the classes of the school and year, limited to the chosen level.
    void FyllCbGruppeKlasse();
    // Reads the groups by the filters; the current group stays current when still listed.
    void SettFilterGruppe();
    // Enables the group's fields while there are groups.
    void VisGruppeFelt();
    // Reloads the three member lists of the current group.
    void LastMedlemmer();
    void cbGruppeKlasseChange();
    void cbGruppeTrinnChange();
    void cbFilterGruppeChange();
    void btnFinnFagFilterClick();
    void K_NyGruppeClick();
    void K_SlettGruppeClick();
    void btnFinnFagClick();
    void btnFjernFagClick();
    // Stores every pending edit of the page.
    void LagreEndringer();

    // ---- Members -----------------------------------------------------------------------------
    void SettFilterElevGruppe();
    void SettFilterForesattGruppe();
    void SettFilterLererGruppe();
    // "Ny" of the pupils: the pupil selection list with the group's pupils.
    void K_NyElevGruppeClick();
    // Makes the pupils of the group exactly the pupil years `valgt` (the selection list's
    // answer).
    void LagreElevvalg(const QVector<int>& valgt);
    void K_NyLererGruppeClick();
    // Double click on a pupil: the pupil's class becomes the chosen class, its pupils are
    // loaded with this pupil current, and the pupil card opens.
    void DBG_ElevGruppeDblClick();
    void SlettMedlemmer(Medlem art);
    void FlyttMedlemmer(Medlem art, int gruppeId, const QString& gruppe);
    void KopierMedlemmer(Medlem art, int gruppeId, const QString& gruppe);
    // "Automatisk nummerering ..": numbers the members in the order the list shows them.
    void NummererMedlemmer(Medlem art);
    // "Angi ny tittel på merknadsfelt": names the note column the pupil list's focus is in,
    // for the group's three lists.
    void AngiTittelMerknad();

    // ---- For the other pages -----------------------------------------------------------------
    // Refills the entry "Legg i gruppe .." of another page's list `liste` with one entry per
    // group of the group list (this page's filters); an entry puts the list's selected rows,
    // or its current row when fewer than two are selected, into the group (by their "Id").
    // The entry is enabled only when there are groups and the form is editable.
    void FyllLeggIGruppe(QMenu* meny, Medlem art, GridView* liste);
    // Adds the members `nokler` (pupil-year, guardian or staff ids) to the group unless it
    // holds them already.
    void LeggIGruppe(Medlem art, int gruppeId, const QVariantList& nokler);

    Dataset sqlGruppe{QStringLiteral("sqlGruppe")};
    Dataset memElevGruppe{QStringLiteral("memElevGruppe")};
    Dataset memForesattGruppe{QStringLiteral("memForesattGruppe")};
    Dataset sqlLererGruppe{QStringLiteral("sqlLererGruppe")};
    // Staff of the school who have not left: the names of the staff members list.
    Dataset sqlVelgGruppeLerer{QStringLiteral("sqlVelgGruppeLerer")};

    QComboBox* cbGruppeKlasse = nullptr;
    QComboBox* cbGruppeTrinn = nullptr;
    QComboBox* cbFilterGruppe = nullptr;
    QWidget* pFilterFaggrupper = nullptr;
    QLineEdit* txtGruppeFag = nullptr;
    QPushButton* btnFinnFagFilter = nullptr;
    GridView* DBG_GruppeListeView = nullptr;
    QPushButton* K_NyGruppe = nullptr;
    QPushButton* K_SlettGruppe = nullptr;

    DbEdit* dtxtGruppeNavn = nullptr;
    DbMemo* memGruppeMerknad = nullptr;
    DbCheckBox* chkGruppeTilLMS = nullptr;
    DbComboBox* dcbGruppeTrinn = nullptr;
    QPushButton* btnFinnFag = nullptr;
    QPushButton* btnFjernFag = nullptr;

    QLabel* pnl2SideGrupper = nullptr;
    QTabWidget* siderMedlemmer = nullptr;
    GridView* DBG_ElevGruppeView = nullptr;
    GridView* DBG_ForesattGruppeView = nullptr;
    GridView* DBG_LererGruppeView = nullptr;
    QLabel* lblAntElevGruppe = nullptr;
    QLabel* lblAntForesattGruppe = nullptr;
    QLabel* lblAntLererGruppe = nullptr;
    QPushButton* K_NyElevGruppe = nullptr;
    QPushButton* K_SlettElevGruppe = nullptr;
    QPushButton* K_SlettForesattGruppe = nullptr;
    QPushButton* K_NyLererGruppe = nullptr;
    QPushButton* K_SlettLererGruppe = nullptr;
    QMenu* popGrupper = nullptr;
    QMenu* popForesattGrupper = nullptr;
    QMenu* popLererGrupper = nullptr;
    QAction* mnuGruppeMultiSelect = nullptr;
    QAction* mnuAngiTittel = nullptr;

protected:
    // Leaving the page stores what is pending.
    void hideEvent(QHideEvent* hendelse) override;

private:
    QWidget* byggGruppeliste();
    QWidget* byggFilter(QWidget* eier);
    QWidget* byggGruppe();
    QWidget* byggMedlemmer();
    QWidget* medlemsside(Medlem art, GridView* liste, QLabel*& antall,
                         std::initializer_list<QPushButton*> knapper);
    QMenu* byggMedlemsmeny(Medlem art, const char* navn);
    void byggDatasett();
    void koble();
    void kobleMedlemmer();
    void taster(GridView* liste, GridView* hoyre);

    Visning visning() const;
    QString fagFilter() const;
    int gruppeId() const;
    void gruppeValgt();
    void medlemsmenyVises(Medlem art);
    void fyllGruppevalg(QMenu* meny, Medlem art, bool flytt);
    void lesMedlemmer(Dataset& liste, const QString& sql, Medlem art);
    void lagreMedlem(Dataset& ds, Medlem art);
    void settMedlemsliste(GridView* liste, Dataset& ds, QLabel* antall);
    void settMerknadTitler(GridView* liste);
    Dataset& medlemmer(Medlem art);
    // The rows `rader` of the kind's list as the member writes take them.
    QVector<Gruppedata::Medlemsrad> medlemsrader(Medlem art, const QVector<int>& rader);
    GridView* medlemsliste(Medlem art);
    QVector<int> berorteMedlemmer(Medlem art);
    QString medlemsnavn(Medlem art, int rad) const;
    void lastMedlemmer(Medlem art);
    int merknadsfelt() const;

    Malform m_malform = Malform::Bokmal;
    bool m_skrivebeskyttet = false;
    QMenu* m_flytt[3] = {};
    QMenu* m_kopier[3] = {};
    QAction* m_autoNr[3] = {};
};
