#pragma once

// The logon form: the first window of every run. Its one-shot start step reads the start-up
// settings, ends the program when a stop file is present, checks and upgrades the database and
// fills the school choice; a successful logon fills the user context, creates the long-lived
// forms in their fixed order, shows the main window and closes the logon form.

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

class Database;
class Heartbeat;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QStackedWidget;
class QTimer;
class TDM_Skjema;
class TFRM_OppgraderDb;

// The heartbeat file of this client (started once the data folder is known).
Heartbeat& KlientHjerteslag();

// The staff row the logon reads for the user name `brukernavn` at school `skoleId`: the
// school's own row of that name when there is one, else a user of all schools; positioned on
// the row, or not valid when there is none.
QSqlQuery LesPaaloggingsrad(Database& db, int skoleId, const QString& brukernavn);

class TskjLogon : public QDialog {
    Q_OBJECT
public:
    // `programFil` is the running program's file, `brukerNokkel` the per-user key and
    // `argumenter` the command line without the program; parameters so tests can run the start
    // step against folders of their own.
    TskjLogon(const QString& programFil, QSettings* brukerNokkel,
              const QStringList& argumenter = {}, QWidget* parent = nullptr);
    ~TskjLogon() override;

    // The start step; runs once, from the start timer.
    void StartSteg();
    // "OK" on the logon page.
    void Logg_Inn();
    // "Avbryt", and "OK" on the database page.
    void Avbryt();

    // The form's written form: that of the database's first school once the check read it.
    ::Malform Malform() const { return m_malform; }
    // Sets the captions of the written form.
    void SettSprak(::Malform malform);
    // The captions of the form's named controls.
    static const CaptionTable& Bildetekster();

    // Starts the stop program; replaceable so tests can see it happen.
    static void setStoppProgramStarter(std::function<void()> starter);
    // Told the name of each start phase as it ends ("innstillinger", "databasesjekk",
    // "oppgraderingssjekk", "paalogging", "globaledata", "skjemaer", "hovedvindu"), for the
    // start bench; nothing by default.
    static void setFaseMelder(std::function<void(const char*)> melder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void byggSkjema();
    QWidget* byggFramdrift();
    QWidget* byggDatabase();
    QWidget* byggBruker();
    bool sjekkDatabase();
    bool sjekkTilkobling();
    bool sjekkTabeller(QString* versjon);
    bool sjekkOppgradering(const QString& versjon);
    // Shows the database page with `problem`; its heading says the data were not found, or,
    // for a database that is there but can't be written, that they can't be written.
    void visDatabaseProblem(const QString& problem, bool skrivebeskyttet = false);
    void fyllSkolevalg();
    void forhandsvelgSkole();
    // What the typed user name and password opened: no account, or one of staff who have
    // left (the password was right, but the account is closed), or the program.
    enum class Paalogging { Feil, Sluttet, Godkjent };
    Paalogging fyllBrukerTilgang(int skoleId, bool* funnet);
    void huskSkolevalg();
    void oppstart();
    void advarsler();
    void advarselLereplan();
    void advarselVoKarakterer();
    // Checks the typed password against the stored hash; meanwhile the data module's shared
    // part is made ready (forberedDatamodul), which a wrong password drops again.
    bool sjekkPassord(const QString& passord, const QString& hash);
    void forberedDatamodul();
    void opprettSkjemaer();
    void status(const QString& tekst);
    void frigiOppgradering();
    void sjekkStoppfil();

    QString m_programFil;
    QSettings* m_brukerNokkel;
    QStringList m_argumenter;
    bool m_startKjort = false;
    ::Malform m_malform = Malform::Bokmal;
    std::unique_ptr<TFRM_OppgraderDb> m_oppgrader;
    // The data module made ready while the password was checked; the program's own
    // (DM_Skjema) once the logon succeeds.
    std::unique_ptr<TDM_Skjema> m_forberedtDatamodul;

    QStackedWidget* tab = nullptr;
    QWidget* tabsFramdrift = nullptr;
    QWidget* tabsDatabase = nullptr;
    QWidget* tabsBruker = nullptr;
    QLabel* lblStartTittel = nullptr;
    QProgressBar* pbFramdrift = nullptr;
    QLabel* lblOppstartInfo = nullptr;
    QLabel* lblProgVersjon = nullptr;
    QLabel* lblProgDatert = nullptr;
    QLabel* lblDatabaseTekst = nullptr;
    QLabel* lblMappe = nullptr;
    QPushButton* btnDataBaseOk = nullptr;
    QLineEdit* txtDataBaseFil = nullptr;
    QLabel* lblDataBaseProblem = nullptr;
    QLabel* lblLoggInnTekst = nullptr;
    QLabel* lblSkole = nullptr;
    QComboBox* cbSkole = nullptr;
    QLabel* lblBrukernavn = nullptr;
    QLineEdit* txtBrukernavn = nullptr;
    QLineEdit* txtPassord = nullptr;
    QCheckBox* chkHuskSkolevalg = nullptr;
    QPushButton* btnBrukerOK = nullptr;
    QPushButton* btnBrukerAvbryt = nullptr;
    QLabel* lblBrukerProblem = nullptr;
    QTimer* Timer = nullptr;
    QTimer* TimerStoppfil = nullptr;
};
