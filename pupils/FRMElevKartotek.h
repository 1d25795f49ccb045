#pragma once

// The pupil card: a small window on top that shows and edits the pupil of the base data's
// current list row (the class's pupils or the search result). Created by the logon and kept;
// closing hides it.

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "pupils/Elevkortkobling.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class DataLink;
class DbCheckBox;
class DbComboBox;
class GridView;
class DbDateEdit;
class DbEdit;
class DbMemo;
class QAction;
class QComboBox;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

// The gender a five-character personal number gives: "G" for an odd third digit, "J" for an
// even one; nothing for any other text (the stored gender stays).
std::optional<QString> KjonnFraPersonNr(const QString& personNr);
// The pupil's name as the card and the transfer notice show it: first name, a blank, last name
// (a calculated field of a row with Fornavn and Etternavn).
QVariant ElevNavn(const Dataset& ds, int rad);

void RegistrerElevKartotek();

class TFRM_ElevKartotek : public QWidget, public TSkjema, public TElevkortKobling {
    Q_OBJECT
public:
    enum Side { Elev, F1, F2, SFO, Grupper, Flyttemelding, Opplysninger };

    explicit TFRM_ElevKartotek(QWidget* parent = nullptr);

    void FormShow() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void ByttDataSource(Dataset* kilde) override;
    void SiderChange() override;
    void SettSkoletype() override;
    void ElevlisteLagret(const QString& tabell, const QVariant& id, const QString& felt,
                         const QVariant& verdi) override;
    void LagreVentende() override;

    // Posts the card's pending edits after `sender` was left and derives gender, municipality
    // and the list row's copy.
    // Stores what the field shows; false when storing the row failed (told to the user).
    bool FeltExit(QWidget* sender);
    // The photo of the class folder: the pupil's own file, else the class's scheme.
    void VisElevBilde();
    // "Bruk standard bilde": the class's scheme applies again.
    void mnuBrukStandardBildeClick();
    // "Velg bilde ..": a file of the class folder becomes the pupil's own photo.
    void mnuBildeFilClick();
    // A click on the photo shows its hint in the main window's tips.
    void imgBildeClick();

    // Groups page: the pupil year's groups, read-only.
    void VisElevGruppe();
    // Extra page: the name display and the free-field captions of the current school.
    void VisElevNavn();
    void SettTittelFrifelt();

    // Guardian pages (FRMElevKartotekForesatte.cpp).
    void btnByttForesatt1Click();
    void btnByttForesatt2Click();
    void btnFjernForesatt1Click();
    void btnFjernForesatt2Click();
    void btnRedF1Click();
    void btnRedF2Click();
    void popForesatteByttClick();
    void popElevKopierAdresseF1Click();
    void popElevKopierAdresseF2Click();
    void KopierAdresseTelefon(bool begge);

    // Transfer-notice page (FRMElevKartotekFlyttemelding.cpp).
    void VisElevFlyttemelding();
    void K_Ny_FlyttemeldingClick();
    void K_Slett_FlyttemeldingClick();
    void K_Vis_FlyttemeldingClick();
    void K_Print_FlyttemeldingClick();

    Dataset sqlElevKartotek{QStringLiteral("sqlElevKartotek")};
    Dataset sqlElevArKartotek{QStringLiteral("sqlElevArKartotek")};
    Dataset sqlElevGruppe{QStringLiteral("sqlElevGruppe")};
    Dataset sqlElevFlyttemelding{QStringLiteral("sqlElevFlyttemelding")};
    Dataset sqlForesatt1{QStringLiteral("sqlForesatt1")};
    Dataset sqlForesatt2{QStringLiteral("sqlForesatt2")};

    QTabWidget* Sider = nullptr;
    DbEdit* dtxtFornavn = nullptr;
    DbEdit* dtxtEtternavn = nullptr;
    DbDateEdit* dtxtFodt = nullptr;
    DbEdit* dtxtPersonNr = nullptr;
    DbEdit* dtxtPostNr = nullptr;
    DbEdit* dtxtKommuneNr = nullptr;
    DbEdit* dtxtPoststed = nullptr; // the post place, looked up
    DbEdit* dtxtKommune = nullptr;  // the municipality's name, looked up
    QComboBox* CB_Kjonn = nullptr;
    QComboBox* CB_Malform = nullptr;
    QCheckBox* chkSluttet = nullptr;
    QLabel* pnlBilde = nullptr; // "(Uten bilde)" shows while the image is hidden
    QLabel* imgBilde = nullptr;
    QLabel* lblBildeFil = nullptr;
    GridView* DBG_ElevGruppeView = nullptr;
    GridView* DBG_ElevFlyttemeldingView = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    void byggElevside(QWidget* side);
    void byggSfoSide(QWidget* side);
    void byggOpplysninger(QWidget* side);
    void byggGruppeside(QWidget* side);
    // The guardian pages, and the pupil page's menu popElev (FRMElevKartotekForesatte.cpp).
    void byggForesattside(QWidget* side, int nr);
    void byggElevmeny(QWidget* side);
    void foresatteSprak(Malform malform);
    // Opens both guardians of the card's pupil and protects or releases their pages.
    void visForesatte();
    void postForesatte();
    void lukkForesatte();
    // ---- Guardians (FRMElevKartotekForesatte.cpp) ----
    struct ForesattSide {
        Dataset* ds = nullptr;
        const char* idFelt = nullptr; // the pupil's field that points to the guardian
        QPushButton* velg = nullptr;
        QPushButton* fjern = nullptr;
        QPushButton* frigi = nullptr;
        QPushButton* bytt = nullptr;
        QList<QPushButton*> landskoder;
        DbComboBox* status = nullptr;
        QList<DataLink*> navn;  // first and last name: released on request only
        QList<DataLink*> andre; // every other editor of the page
    };
    ForesattSide m_foresatt[2];
    QAction* m_popForesatteBytt = nullptr;
    QMenu* m_popElevKopier = nullptr;
    ForesattSide& foresattside(int nr) { return m_foresatt[nr - 1]; }
    bool kanRedigereForesatte() const;
    bool harElev() const;
    qint64 foresattId(int nr) const;
    void aapneForesatt(int nr);
    void beskyttForesatt(int nr, bool p);
    void frigiNavn(int nr, bool frigitt);
    void velgForesatt(int nr);
    void fjernForesatt(int nr);
    void frigiNavnKlikk(int nr);
    // Writes the pupil's address and telephone into a guardian and stores it; false (with the
    // data layer's message shown) when the row could not be stored.
    bool kopierTilForesatt(Dataset& foresatt);
    // The e-mail check of the pupil and both guardians: a refused address is shown and not taken.
    // The notice page (FRMElevKartotekFlyttemelding.cpp).
    void byggFlyttemeldingside(QWidget* side);
    void flyttemeldingSprak(Malform malform);
    // The current notice's id; 0 when the list is empty.
    int valgtFlyttemelding() const;
    QPushButton* K_Ny_Flyttemelding = nullptr;
    QPushButton* K_Slett_Flyttemelding = nullptr;
    QPushButton* K_Vis_Flyttemelding = nullptr;
    QPushButton* K_Print_Flyttemelding = nullptr;
    // Reopens a page's list for `param` (left closed for a null one) on the row it was on; a
    // failure leaves the list as it was.
    void lesListePaNytt(Dataset& liste, const QVariant& param);
    // The hint of the page lists: the pupil, the school year and the class.
    QString listehint() const;
    void sidetasterIListe(GridView* liste);
    // Refreshes the active page and the guardians after the pupil changed.
    void etterElevbytte();
    // Opens the pupil and the pupil year of the master's current row.
    void apneElev();
    void brukSkrivetilgang();
    // True when the card shows a pupil and is not read-only.
    bool kanSkrive() const;
    // "Landskode": the dialling-code list writes into the pupil's field `felt`.
    void velgLandskode(const char* felt);
    // Enter, Down and Up between the fields of one panel.
    bool txtKeyDown(QWidget* felt, QKeyEvent* e);
    bool blaSide(QKeyEvent* e);
    // The class name of the pupil: the class list's on its classes and groups pages, the
    // search row's elsewhere.
    QString klassenavn() const;
    void kobleFelt(QWidget* felt);
    void speilLagret(const Dataset& ds, const QVector<ColumnChange>& skrevet);
    void lagreFelt(Dataset& ds, const QString& felt, const QVariant& verdi);
    void LagreKjonn(const QString& kjonn);
    void LagreMalform(const QString& malform);
    void chkSluttetClick(bool sluttet);
    void lagreUbundet(const std::function<void()>& lagre);
    // The pupil's own datasets (the guardians have theirs).
    QList<Dataset*> kortetsData();
    // Posts the edit of the focused field and every pending one; false, with the refusal told,
    // when one could not be stored.
    bool lagreVentende();
    void forkastVentende();
    void visVerdier();
    // Says in the post place's and the municipality name's boxes why one is empty when its
    // register lacks the number.
    void forklarKommune();
    // The municipality of the stored post number (the pick list when several places match);
    // cleared with the post number, left as it was when the post number is not digits.
    void settKommuneFraPostNr();
    void lagreBildeFil(const QString& mappe, const QString& valgt, Malform m);
    Dataset* m_kilde = nullptr;
    bool m_settes = false; // the card itself sets the unbound controls
    bool m_skrivebeskyttet = false;
    Malform m_malform = Malform::Bokmal;
};
