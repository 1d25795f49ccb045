#pragma once

// The system dialog: the administrator's page of the main window (navigation tag 7, for users
// with the System right). It gathers what acts on the whole database rather than on one
// school: backup, program update, table packing, the schools of the database, the users of all
// schools, the remote shutdown, the export program's settings, the population-register import
// and the service page.
//
// A long-lived form ("FRM_System"): created once by the logon, kept until the program ends,
// re-shown through FormShow when the main window docks it and after a school, school-year or
// term change. The page list `lbSystem` is the only way between the pages of `Sider`.

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "platform/ui/VedForsteBruk.h"

#include <QWidget>

class DbComboBox;
class DbEdit;
class DbMemo;
class GridView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QCheckBox;
class QFileDialog;
class QStackedWidget;
class QToolButton;
class TFRM_Progress;
class TFRM_SlettSkole;
struct Innhentingsfeil;

// Registers "FRM_System" with the form registry; called once at program start.
void RegistrerSystem();

class TFRM_System : public QWidget, public TSkjema {
    Q_OBJECT
public:
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;
    // Indexes of the pages (and of their entries in the page list).
    enum Side {
        kSideBackup = 0,
        kSideNedlasting,
        kSideRydd,
        kSideSkoler,
        kSideBrukere,
        kSideAvslutt,
        kSideEksport,
        kSideImportFreg,
        kSideORVys,
        kAntallSider
    };

    explicit TFRM_System(QWidget* parent = nullptr);
    ~TFRM_System() override;

    // Opens the school list and the users of all schools.
    void InitSql();
    // The page-entry step for the page that is showing.
    void SiderChange();
    // The page list was clicked on `indeks`: changes page (the service page only after its
    // access code) and runs the page-entry step.
    void lbSystemClick(int indeks);
    // Posts pending edits of the school list and the users.
    void SjekkLagring();
    // Asked before the main window closes: false, with the reason told, when a row is refused.
    bool FormCloseQuery() override;
    // Belongs to the population-register import; run each time its page is entered.
    void InitFregImport();

    // Backup page.
    // "Lag": writes a backup archive of the database.
    void K_LagBackupClick();
    // "Hent inn": puts a backup archive's database in place of the current one and ends the
    // program.
    void K_HentBackupClick();
    // Tests the archive `Filnavn` and unpacks it into `Mappe` (stored folders ignored); false,
    // with nothing written, when the test fails. Shows nothing: the caller reports.
    bool ExtractZipfile(const QString& Mappe, const QString& Filnavn);

    // Schools page.
    // Leaving the VIGO-id: a text that is neither empty nor 5 characters long is refused before
    // it reaches the school row (the field's own check); the words of the refusal, or nothing.
    QString F_VigoIdExit(const QString& tekst);
    void K_EndreSkoleKortNavnClick();
    // Stores what the schools page holds; false (the user kept there) when a value is refused.
    bool SideSkolerExit();
    // "Ny skole": asks for the name and makes the school with its administrator and defaults.
    void btnNySkoleClick();
    // "Importer skole": takes the merge lock in the data folder and starts the merge.
    void btnImporterSkoleClick();
    // "Slett skole": the deletion wizard, modal, for one use.
    void btnSlettSkoleClick();

    // Users page (users of all schools).
    void K_Ny_BrukerClick();
    void K_Slett_BrukerClick();
    // Asks, then deletes the focused user.
    void SlettBrukere();

    // Shutdown page: "Avslutt OrvSkole" writes the stop file that ends every other client.
    void btnAvsluttClick();

    // "Oppdater": runs the program update with this page's memo and progress bar.
    void btnOppdaterProgramClick();
    // "Utfør": packs every table and ends the program.
    void btnRyddeDBClick();
    // The header button: the main window's form menu under the button.
    void B_popSystemSkjemaClick();

    // Service page (behind the access code).
    // "Kjør SQL": runs the typed text; rows go to the grid with one column per field.
    void btnSQLClick();
    // "Sett filter": filters the open result by the expression typed under it.
    void btnSettFilterClick();
    // "Tøm filter".
    void btnTomFilterClick();
    // "Resett DB": asks, then closes the data connection and opens it again.
    void btnResettDBClick();

    // The data objects of the form.
    Dataset sqlSkoler{QStringLiteral("sqlSkoler")};
    Dataset sqlBrukere{QStringLiteral("sqlBrukere")};
    Dataset sqlKjor{QStringLiteral("sqlKjor")};

    // The file dialogs of the backup page, made when first opened.
    VedForsteBruk<QFileDialog> dlgLagreBackup{[this] { return lagLagreBackup(); }};
    VedForsteBruk<QFileDialog> dlgHentBackup{[this] { return lagHentBackup(); }};

    // The service page's access code is 7 characters; the setting [ORVys] Tilgangskode of
    // OrvSkole.ini holds its hash (PasswordHash). Without a hash there the page can't be opened.
    static bool TilgangskodeGodtatt(const QString& kode);

public slots:
    void FormShow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool lagretVedLukking();
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    void byggSkjema();
    QWidget* byggSide(int indeks, const char* navn, bool medTittel = false);
    void byggBackup();
    QFileDialog* lagLagreBackup();
    QFileDialog* lagHentBackup();
    bool lokalDatabase();
    void visAvvisning(const Innhentingsfeil& feil);
    void byggNedlasting();
    void byggRydd();
    void byggSkoler();
    QWidget* byggSkolefelt();
    void byggBrukere();
    void byggAvslutt();
    void byggEksport();
    void byggImportFreg();
    void byggORVys();
    void aapneSkoler();
    void lesSkolerPaNytt(int skoleId);
    // The schools page reads the table when it is shown: the school page of the base data and
    // other workstations write the same rows.
    void lesSkolerForVisning();
    void settOppBrukere();
    void fyllSkoletyper();
    bool sporTilgangskode();
    void visSide(int indeks);
    bool navigerMedTast(QWidget* kontroll, int tast);

    QToolButton* B_popSystemSkjema = nullptr;
    QListWidget* lbSystem = nullptr;
    QStackedWidget* Sider = nullptr;

    QPushButton* K_LagBackup = nullptr;
    QPushButton* K_HentBackup = nullptr;

    QPlainTextEdit* memNedlastingInfo = nullptr;
    QPushButton* btnOppdaterProgram = nullptr;
    QPlainTextEdit* memoStatus = nullptr;
    QProgressBar* progressOppdatering = nullptr;

    QPlainTextEdit* memRydd = nullptr;
    QPushButton* btnRyddeDB = nullptr;

    QLabel* pnlSkolerTittel = nullptr;
    GridView* DBG_Skoler = nullptr;
    QLabel* lblSkolenavn = nullptr;
    QLabel* lblKommuneNavn = nullptr;
    DbEdit* F_SkoleNavn = nullptr;
    DbEdit* txtSkoleKortNavn = nullptr;
    DbMemo* F_Adresse = nullptr;
    DbEdit* F_VigoId = nullptr;
    DbComboBox* CB_Skoletype = nullptr;
    QPushButton* K_EndreSkoleKortNavn = nullptr;
    QList<QWidget*> m_skolefelt; // the edits and pick lists, in tab order

    GridView* DBG_Brukere = nullptr;
    QLabel* lblMelding = nullptr;
    QPlainTextEdit* memoMelding = nullptr;
    QLineEdit* txtVarighet = nullptr;
    QPushButton* btnAvslutt = nullptr;
    TFRM_SlettSkole* FRM_SlettSkole = nullptr;

    QPlainTextEdit* memSQL = nullptr;
    GridView* dbgKjorSQL = nullptr;
    QLineEdit* txtFilter = nullptr;

    QCheckBox* chkItsLearningForesatte = nullptr;
    QCheckBox* chkFronterForesatte = nullptr;
    QLabel* lblFronterFilnavn = nullptr;
    QLabel* lblItslearningFilnavn = nullptr;

    QString m_skoletypeFelt;
    // The packing's progress window, made at the first packing.
    TFRM_Progress* m_egenFramdrift = nullptr;
};
