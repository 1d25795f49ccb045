#pragma once

// The pupils of the chosen class (class sub-page 0, "Elever"): an in-memory list of the class's
// pupil years that is edited in place and written back to the pupil (Elev) and the pupil year
// (ElevAr) row by row, new pupils, and the list's actions (delete, move, contact teacher, key
// information, e-mail lists, transfer notice, copy to another school).

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

#include <QDate>

#include <functional>

class GridView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class TSideElever : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideElever(TFRM_Grunnlagsdata& ramme);

    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;

    // ---- The list ------------------------------------------------------------------------------
    // Reloads the pupils of the chosen class (AktivKlasseId) in one read; a pending edit is
    // written first.
    void SettFilterElever();
    // A new pupil and pupil year in the chosen class, shown first with number 0.
    void K_Ny_ElevClick();
    // Shows or closes the pupil card while the list has a row.
    void K_Vis_ElevClick();
    void SideEleverExit();
    void mnuMultiSelectClick();
    // The chosen pupil year (transfer notices): the current row's, or on the other pages the
    // search result's; 0 without one.
    int ValgtElevAr() const;
    // A value the pupil card has stored in row `id` of `tabell` (Elev or ElevAr): the list's row
    // of it shows it and expects it at its next save; nothing is written.
    void ElevkortLagret(const QString& tabell, const QVariant& id, const QString& felt,
                        const QVariant& verdi);

    // ---- Actions (SideEleverValg.cpp) ----------------------------------------------------------
    // Fills the groups, classes and contact-teacher submenus anew.
    void popEleverPopup();
    void K_Slett_ElevClick();
    // Deletes the pupil year with its grades, project themes and group memberships, and the
    // pupil too when no other pupil year is left; all or nothing.
    void SlettElevData(const QVariant& elevId, const QVariant& elevArId);
    void FlyttEleverTilKlasse(int klasseId, const QString& klasse);
    void KnyttEleverTilKontaktLerer(int lererId);
    // `hvilke`: 1 guardian 1, 2 guardian 2, 3 both.
    void HentEpost(int hvilke);
    // `felt`: StartDato, AvgiverskoleNavn or AvgiverskoleOrgnr of the affected pupils.
    void EndreNokkelInfo(const QString& felt);
    void EndreElevData(const QString& felt, const QVariant& verdi, int rad);
    void mnuLagFlytteMeldingClick();
    void mnuKopierelevtilnyskoleClick();

    // The pupils of the class as the list and the pupil card show them.
    Dataset memElever{QStringLiteral("memElever")};

    QLabel* pnlSideElever = nullptr;
    QLabel* lblEleverKontaktLerer = nullptr;
    QComboBox* CB_EleverKontaktLerer = nullptr;
    QCheckBox* chkVisElevSluttet = nullptr;
    QLabel* lblAntallElever = nullptr;
    QPushButton* K_Ny_Elev = nullptr;
    QPushButton* K_Slett_Elev = nullptr;
    QPushButton* K_Vis_Elev = nullptr;
    GridView* DBG_ElevArView = nullptr;
    QMenu* popElever = nullptr;
    QMenu* mnuLeggIGruppe = nullptr;
    QMenu* mnuFlyttTilKlasseMeny = nullptr;
    QMenu* mnuKnyttTilKontaktLererMeny = nullptr;
    QAction* mnuMultiSelect = nullptr;
    QAction* mnuFlyttTilKlasse = nullptr;
    QAction* mnuKnyttTilKontaktLerer = nullptr;

private:
    void byggListe();
    void byggMeny();
    void kobleListe();
    void definerFelt();
    void lesElever();
    void settFilter();
    void settAntall();
    bool listeTast(int tast, int qtTast);
    // The write-back of a posted row; throws DbError with the message the user is shown.
    void memEleverBeforePost(Dataset& ds);
    void memEleverAfterScroll(Dataset& ds);
    void memEleverPersonNrSetText(Dataset& ds, const QString& tekst);
    void memEleverFodtSetText(Dataset& ds, const QString& tekst);
    bool memEleverFodtValidate(const QVariant& verdi, QString* hvorfor);
    // Whether the remembered birth date and personal number form a valid identity number.
    bool haddeGyldigNr() const;
    // Whether another pupil has this birth date and personal number; warns with `melding`.
    void sjekkDuplikat(const QDate& fodt, const QString& personNr, const QString& melding) const;
    void settFargeregler();
    // The rows the actions work on (dataset rows): the selected ones, else the current one.
    QVector<int> berorteRader() const;
    // The same for an action that changes data: none while the list is read-only or empty; a
    // pending edit is posted first.
    QVector<int> endringsRader();
    QString elevNavn(int rad) const;
    void fyllUndermeny(QMenu* meny, Dataset& kilde, const char* tekstFelt, const char* idFelt,
                       const std::function<void(int, const QString&)>& valgt);

    bool m_fodtBryter = false; // the birth-date check is off while set
    QDate m_husketFodt;        // of the current row when it became current
    QString m_husketPersonNr;
    Malform m_malform = Malform::Bokmal;
};
