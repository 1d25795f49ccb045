#pragma once

// The frame the national-tests form (FRM_Pas, "PRØVER") and the exams form (FRM_Pas2,
// "EKSAMEN") share: the title button, the page list on the left, the pages on the right (the
// list's row is the page's index), the welcome page with its gate messages, and the show, save
// and key handling. Each page's work is a TPasSide held per index; the form's own service
// client is kept for the form's life and handed to its pages.
//
// Both forms are docked by the main window for users with the exam right; they check no rights
// themselves and do not follow the read-only toggle. Their captions are Bokmål only.

#include "core/shared/Skjema.h"
#include "pupils/PasKlient.h"
#include "pupils/PasSide.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

// The gate lines of the page list: a form used before its first school year, or the exams
// form outside the spring term. Empty when every page may be offered.
QStringList PasSperrer(bool eksamen, const QString& skoleAr, const QString& termin);

// The welcome text of a form: what PAS is and what the form makes (`grupper`, "prøvegrupper"),
// the form's own lines `midt`, and the steps of the work, the form's own after the first.
QStringList PasVelkomst(const QString& grupper, const QStringList& midt, const QStringList& steg);

class TPasRamme : public QWidget, public TSkjema, public TPasSidevert {
    Q_OBJECT
public:
    // The pages by index: the list's row is the page shown.
    enum Side { Velkommen, Registrering, Eksport, Import };

    // The frame's list of pages when no gate stops the form.
    QStringList Sidenavn() const;

    // ---- The form contract ----------------------------------------------------------------
    // Posts pending edits, reads the current school's organisation number, refills the page
    // list and prepares the page shown.
    void FormShow() override;
    bool FormCloseQuery() override;
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;

    // ---- What the pages get -------------------------------------------------------------
    QString OrgNr() const override { return m_orgNr; }
    PasKlient& Klient() override { return m_klient; }
    QWidget* Vindu() override { return this; }

    // ---- Navigation -------------------------------------------------------------------------
    // Refills the page list by the gates of the current school year and term.
    void SettVenstremeny();
    // The page chosen in the list is shown and prepared.
    void lbSystemClick();
    // Prepares the page shown.
    void SiderChange();
    // Posts the pending edits of every page.
    void SjekkLagring();
    void B_popEksamenSkjemaClick();

    // The page's work at `indeks`, or nullptr while the page is not built.
    TPasSide* side(int indeks) const { return m_sider.value(indeks); }

    QToolButton* B_popEksamenSkjema = nullptr;
    QListWidget* lbSystem = nullptr;
    QStackedWidget* Sider = nullptr;
    QWidget* SideVelkommen = nullptr;
    QWidget* SideRegistrering = nullptr;
    QWidget* sideEksportPAS = nullptr;
    QWidget* sideImportPAS = nullptr; // exams form only
    QPlainTextEdit* memoVelkommen = nullptr;
    QPlainTextEdit* memoMerknad = nullptr; // tests form only
    QPlainTextEdit* memoVelkommenMelding = nullptr;

protected:
    // `eksamen` makes the exams form: its service set, its gates and its import page.
    TPasRamme(const QString& navn, const QString& tittel, bool eksamen, QWidget* parent);
    // Builds the pages; the subclass's constructor calls it once it can make its own pages.
    void byggSider(const QStringList& velkommen, const QStringList& merknad);
    // Sets the work of the page at `indeks` (the frame calls its Forbered and SjekkLagring).
    void settSide(int indeks, TPasSide* side) { m_sider[indeks] = side; }
    // The subclass builds its registration page into `side` and returns its work.
    virtual TPasSide* lagRegistrering(QWidget* side) = 0;
    // The subclass builds its export (and import) page into sideEksportPAS (sideImportPAS) and
    // hands it to settSide.
    virtual void lagEksportSider() = 0;
    // A page that says it is not finished.

private:
    QWidget* byggVelkommen(const QStringList& velkommen, const QStringList& merknad);
    QWidget* nySide(const char* navn, int tips);

    bool m_eksamen;
    QString m_orgNr;
    PasKlient m_klient;
    QVector<TPasSide*> m_sider;
};
