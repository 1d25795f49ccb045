#pragma once

// The learning-platform page FRM_LMS ("LMS"): a welcome page, the selection and the users grid
// with the platform user names and passwords of pupils and staff, and the export page that
// writes the IMS Enterprise file. It makes no connection to the platform. Docked by the main
// window at navigation tag 4; Bokmål only.

#include "core/shared/Skjema.h"
#include "exchange/LmsEksport.h"
#include "platform/data/Dataset.h"

#include <QSet>
#include <QWidget>

class GridView;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class Database;

// Registers the factory of FRM_LMS with the form registry; called once at start.
void RegistrerLMS();

class TFRM_LMS : public QWidget, public TSkjema {
    Q_OBJECT
public:
    enum Side { Velkommen, Oppsett, Eksport };
    enum Utvalgside { Utvalg, Brukere };

    explicit TFRM_LMS(QWidget* parent = nullptr);

    // ---- The form contract ----------------------------------------------------------------
    void FormShow() override;
    void SettLesemodus(bool) override {}
    void SettSprak(Malform) override;

    // ---- Navigation -------------------------------------------------------------------------
    void lbSystemClick();
    void SiderChange();
    void SiderUtvalgChange();
    void cmbLASChange();

    // ---- Selection ----------------------------------------------------------------------------
    void SettUtvalgFilter();
    void cbVelgKlasseTrinnChange();
    // Fills the class list (level -1: every level), with "<Alle>" and "<Ingen>" when asked;
    // the class chosen before stays chosen when it is still there, else the first item.
    void FyllKlasseListe(int intKlasseTrinn, bool blnAlle, bool blnIngen);
    void FyllGruppeListe(bool blnAlle, bool blnIngen);
    // The selection the three lists give.
    TLmsUtvalg ValgtUtvalg() const;

    // ---- Users --------------------------------------------------------------------------------
    void FyllTblBrukere();
    void mnuLagBrukernavnClick();
    void mnuLagPassordClick();
    // Writes the user names and passwords of the grid back (pupils, then staff).
    void LagreBrukere();

    // ---- The file ------------------------------------------------------------------------------
    // Writes the file named in txtFilnavn; false (after telling the user) when the data could
    // not be read. FilFeil when the file can't be written.
    bool LagXML();
    void btnLagXMLClick();

    QToolButton* btnLMS = nullptr;
    QListWidget* lbSystem = nullptr;
    QStackedWidget* Sider = nullptr;
    QWidget* SideVelkommen = nullptr;
    QWidget* SideUtvalg = nullptr;
    QWidget* SideEksport = nullptr;
    QComboBox* cmbLAS = nullptr;
    QGroupBox* pnlFronter = nullptr;
    QGroupBox* pnlItsLearning = nullptr;
    QTabWidget* SiderUtvalg = nullptr;
    QComboBox* cbVelgKlasseTrinn = nullptr;
    QComboBox* cbVelgKlasse = nullptr;
    QComboBox* cbVelgGruppe = nullptr;
    QCheckBox* chkUserPass = nullptr;
    GridView* dbgBrukere = nullptr;
    QMenu* popBrukere = nullptr;
    QAction* mnuLagBrukernavn = nullptr;
    QAction* mnuLagPassord = nullptr;
    QLineEdit* txtFilnavn = nullptr;
    QPushButton* btnLagXML = nullptr;
    QPlainTextEdit* mStatus = nullptr;
    Dataset memBrukerPass;

private:
    QWidget* byggVelkommen();
    QWidget* byggUtvalg();
    QWidget* byggEksport();
    QWidget* byggUtvalgsvalg();
    QWidget* byggBrukerliste();
    void definerBrukertabell();
    Database* db() const;
    // Fills `liste` with the names of `sql`'s rows (Id, name), keeping the chosen id.
    void fyllListe(QComboBox* liste, const QString& sql, const QVariantList& verdier, bool blnAlle,
                   bool blnIngen);
    static int valgtId(const QComboBox* liste);
    // Runs `lag` on every row with an empty `felt` (Yes) or on the current row (No).
    void fyllFelt(const QString& sporsmal, const QString& tittel, const QString& felt,
                  const std::function<QString()>& lag);
    QVector<TLmsPerson> rader() const;

    // The stored user names, read at the first new name and kept while the page lives; names
    // made here join it, so one run never gives two rows the same name.
    QSet<QString> m_brukteNavn;
    bool m_navnLest = false;
};

// The created instance, or nullptr.
TFRM_LMS* FRM_LMS();
