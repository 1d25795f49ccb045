#pragma once

// The main window: the user, the school, school-year and term choices at the top, the
// navigation bar on the left, the client area in which one long-lived form is docked at a time
// (or the start page), the tips panel at the bottom, the main menu and the form menu. Closing
// it ends the program. Its texts are in Bokmål only.
//
// The docked forms are the long-lived forms of the registry (Skjemaregister.h). Docking shows a
// form and runs its show handler `FormShow()`; forms must not run it from their own show event.
// Two more optional hooks are looked up by name on the forms:
//  - `bool FormCloseQuery()`: asked before the main window closes while the form is docked;
//    false keeps the window open (the base data posts its pending guardian edit there);
//  - `void Skrivetilgang()`: the grade book re-applies its write access after the read-only
//    toggle.
// The read-only hook of the forms is in Rettigheter.h.

#include "core/shared/Skjema.h"
#include <QMainWindow>
#include <QPointer>

#include "core/mainwindow/Skolebytte.h"
#include "core/startup/Programslutt.h"

#include <functional>
#include <optional>

class GridValg;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class DbRichEdit;
class TFRM_Stoppfil;
class TSkjemaVelger;
class TStartside;

// The main window has been shown and is ready (the printouts dialog and the focus tracking
// read it).
extern bool HovedKlar;

class TFRM_Hoved : public QMainWindow, public TSkjema {
    Q_OBJECT
public:
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;
    explicit TFRM_Hoved(QWidget* parent = nullptr);
    ~TFRM_Hoved() override;

    // ---- Docking ---------------------------------------------------------------------------
    // Docks a long-lived form, or shows the start page when `skjema` is the main window.
    void VisSkjema(QWidget* skjema);
    // Docks the form of a navigation tag (0 printouts … 7 system); other tags do nothing.
    void VisSkjemaTag(int tag);
    // The docked form; the main window itself stands for the start page.
    QWidget* AktivtSkjema() const { return m_aktivtSkjema; }
    // Gives the docked form the size of the client area.
    void PlasserAktivtSkjema();
    // Shows the hint of table Tips with this id in the tips panel (empty when none has it).
    void VisTips(int tipsId);
    // Pops up the form menu at a screen point (the docked forms' title buttons).
    void Vis_popSkjema(const QPoint& posisjon);

    // ---- School, school year and term --------------------------------------------------------
    void CB_SkoleChange();
    void CB_SkolearChange();
    void CB_TerminChange();
    // The school years the chooser lists, in its order, and the index of the one chosen there
    // (-1 when none is).
    QStringList SkoleArIValget() const;
    int ValgtSkoleArIndeks() const;
    // The chooser lists the school years of the database again (one was added); the year chosen
    // stays, without the reload a change of year starts.
    void LesSkoleArPaaNytt();
    // The product wording of the current school type (kindergarten, after-school care).
    void SettSkoletype();
    // A school's name (`SkoleNavnNytt`, the one the logon lists) was changed elsewhere (the
    // system dialog): the school chooser and, for the current school, the name at the top show
    // the new one.
    void SkoleEndret(int skoleId, const QString& navn);

    // ---- Rights and read-only ----------------------------------------------------------------
    void SettTilgangMeny();
    // The read-only toggle is pressed (the grade book checks it before editing).
    bool Skrivebeskyttet() const;

    // ---- Stop file and inactivity ------------------------------------------------------------
    // The 3-second check: shows the countdown window once when another client wrote the file.
    void SjekkStoppfil();
    // The 60-second check: offers to close an idle client.
    void SjekkInaktivitet();
    TFRM_Stoppfil* StoppfilVindu() const;

    // What ends the program once the windows have closed (the message loops' end); tests
    // replace it. An empty function restores the default (SettSluttHandling).
    static void SettProgramSlutt(std::function<void()> slutt);
    // The main window's part of the program's end (ProgramSlutt): the timers stop and, with
    // VedSlutt::Lagre, what the open forms hold is posted where it can be, errors to the log.
    void ForberedSlutt(VedSlutt lagre);

    // Hook for the grid-action component: the button "Valg for aktiv tabell" is disabled until
    // it attaches its menu and follows the focused grid.
    QToolButton* btnGridValg = nullptr;
    // The actions behind btnGridValg on the grid that had the focus last.
    GridValg* gridValg = nullptr;

public slots:
    // The show handler: runs each time the window is shown.
    void FormShow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;
    bool event(QEvent* hendelse) override;

private:
    static constexpr int kStatusVises = 5000; // ms a word stays in the status line
    void byggSkjema();
    void byggStatuslinje();
    void byggGridValg();
    QWidget* byggToppLinje();
    QWidget* byggKlient();
    QWidget* byggTips();
    void byggMeny();
    void byggProgramMeny();
    void byggRedigerMeny();
    void byggVisMeny();
    void byggHjelpMeny();
    void byggSkjemaMeny();
    void byggVelger();
    void byggTidtakere();
    // Named controls; their captions come from the window's caption table.
    QAction* lagValg(QMenu* meny, const char* navn, const QString& tekst = {});
    QToolButton* lagKnapp(const char* navn, const QString& hint);
    void visSkoletypeOrd();
    void visHeleToppLinjen();
    void settSprakAlle();

    void dokk(QWidget* skjema);
    void lukkDokket();
    void oppdaterHaker();
    void settTekster();
    void skrivProgramVersjon();
    void lesSkole();
    void fyllSkoler();
    void fyllSkoleAr(const QStringList& ar, int indeks);
    void reaapneSkoleAr();
    void settTilgang(int tag, bool rett);
    void SettTilgangUtskrifter(bool rett);
    void SettTilgangKarakter(bool rett);
    void SettTilgangProver(bool rett);
    void SettTilgangEksamen(bool rett);
    void SettTilgangLMS(bool rett);
    void SettTilgangSkolen(bool rett);
    void SettTilgangOppsett(bool rett);
    void SettTilgangSystem(bool rett);
    void SettTilgangEksporter();
    void btnRedigerClick();
    void startHjelp();
    void stoppfilUtlopt();
    bool spor_lukk();

    QLabel* lblBruker = nullptr;
    QToolButton* btnStartside = nullptr;
    QToolButton* btnVisMeny = nullptr;
    QComboBox* CB_Skolear = nullptr;
    QComboBox* CB_Termin = nullptr;
    QToolButton* btnHjelp = nullptr;
    QToolButton* btnRediger = nullptr;
    QComboBox* CB_Skole = nullptr;
    TSkjemaVelger* SkjemaVelger = nullptr;
    QWidget* pnlKlient = nullptr;
    QWidget* pnlHeader = nullptr;
    QLabel* Systemnavn = nullptr;
    QLabel* Skolenavn = nullptr;
    TStartside* web = nullptr;
    QWidget* pnlTips = nullptr;
    DbRichEdit* DBRT_Tips = nullptr;
    QMenu* popSkjema = nullptr;
    QAction* mnuVisTips = nullptr;
    QAction* mnuVisVelger = nullptr;
    QAction* mnuVisSkolen = nullptr;
    QAction* mnuHjelpOm = nullptr;
    QAction* mnuProgramOverforElever = nullptr;
    QTimer* timerStoppfil = nullptr;
    QTimer* timInaktiv = nullptr;
    QTimer* timStartHjelp = nullptr;

    QList<QPixmap> m_menyBilder;
    QPointer<QWidget> m_aktivtSkjema;
    QPointer<TFRM_Stoppfil> m_stoppfil;
    QString m_skoleord;
    std::optional<Ordlyd> m_ordlyd; // of the last school type that changed the wording
    bool m_sporInaktiv = false;
};

// The main window of this run, or nullptr before it is created.
TFRM_Hoved* FRM_Hoved();
