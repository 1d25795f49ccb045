#pragma once

// The printouts dialog: on the left the reports the user may run at the current school in the
// current school year, on the right the selection page of the chosen report and the preview,
// with the print, PDF and file buttons above. A long-lived form (FRM_Utskrifter), created at
// logon and docked by the main window, which runs FormShow after every school, school-year or
// term change.
//
// A run hands the report form an immutable snapshot (Utvalg) of the selection page shown; report
// forms never see this dialog or its controls.

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "platform/ui/VedForsteBruk.h"
#include "reports/Rapportskjema.h"
#include "reports/Utvalg.h"

#include <QPointer>
#include <QWidget>

class GridView;
class QFileDialog;
class QComboBox;
class QLabel;
class TFRM_Preview;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class Report;

class TFRM_Utskrifter : public QWidget, public TSkjema {
    Q_OBJECT
public:
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;
    explicit TFRM_Utskrifter(QWidget* parent = nullptr);
    ~TFRM_Utskrifter() override;

    // Rebuilds and reopens the report list, keeping the chosen report while it still qualifies.
    void InitSql();
    // Shows the chosen report's hint, selection page, title and buttons.
    void VisUtvalg();
    // Makes the page of this registry name current (without regard to case); false when no page
    // has the name, which leaves the current page shown.
    bool VisSide(const QString& utvalg);
    QString AktivSide() const;

    // Runs the chosen report: into the preview (both false), to the printer or to a PDF file.
    void VisRapport(bool TilSkriver, bool TilPDF);
    // Runs the chosen file report.
    void RapportTilFil();
    // The snapshot of the selection page shown, as a run hands it to the report form.
    Utvalg Utvalgsbilde() const;
    // The report form of the last run, or nullptr.
    QObject* Rapportskjema() const { return m_rapportskjema; }

    // The report list's chosen registry id (0 when the list is empty).
    int ValgtRapport() const;

    // The datasets the lookups of the selection pages show.
    Dataset sqlKlasse{QStringLiteral("sqlKlasse")};
    Dataset sqlElevAr{QStringLiteral("sqlElevAr")};
    Dataset sqlKlasse2{QStringLiteral("sqlKlasse2")};
    Dataset sqlGruppe{QStringLiteral("sqlGruppe")};
    Dataset sqlTilvalgsFag{QStringLiteral("sqlTilvalgsFag")};
    Dataset sqlVelgKarakter{QStringLiteral("sqlVelgKarakter")};
    Dataset sqlSkole{QStringLiteral("sqlSkole")};

    QToolButton* B_popUtskrifterSkjema = nullptr;
    GridView* DBG_RapportlisteView = nullptr;
    QLabel* lblRapport = nullptr;
    QToolButton* mbtnSkrivut = nullptr;
    QToolButton* sbtnPDF = nullptr;
    QToolButton* mbtnLagre = nullptr;
    QTabWidget* PCUtvalg = nullptr;
    QWidget* pgUtvalg = nullptr;
    QWidget* pgPreview = nullptr;
    QStackedWidget* TN_Utvalg = nullptr;
    QWidget* pPreview = nullptr;
    QLabel* lblPreview = nullptr;
    VedForsteBruk<QFileDialog> dlgSave{[this] { return lagPdfDialog(); }}; // made when first used

    // The preview panel, made on the first visit to the preview tab; nullptr before.
    TFRM_Preview* FRM_Preview() const { return m_preview; }

    // The pickers (filled from the current school, school year and term).
    // Refills every picker in show order: classes, groups, choice values, staff codes,
    // contact teachers, exams; then runs the page-change step. Handlers wait meanwhile.
    void FriskOppVelgere();
    void FriskOppKlasseVelgere();
    // Every class of the current school and year, or only level `intKlasseTrinn` when it is 0
    // or more; "<Alle>" (id 0) first when `blnAlle`. The chosen class is kept when still listed.
    void FriskOppCbKlasse(QComboBox* cbVelger, int intKlasseTrinn, bool blnAlle);
    void FriskOppGruppeVelger();
    void FriskOppCbGruppe(QComboBox* cbVelger, bool blnAlle);
    void FriskOppAnsattKodeVelger();
    void FriskOppCbAnsattKode(QComboBox* cbVelger);
    void FriskOppKontaktlererVelgere();
    void FriskOppCbAnsattNavn(QComboBox* cbVelger);
    void FriskOppEksamenVelgere();
    void FriskOppEksamenVelger(QComboBox* cbVelger);
    void FriskOppTilvalgsFagVelger();
    // The distinct grade values of grade field `karakterId` in the current school and year.
    void FriskOppCbValg(QComboBox* cbVelger, int karakterId, int intKlasseTrinn);
    // The grade fields of the subject combo, then its choice values.
    void FriskOppEnkeltFagVelger();
    void FyllCbValgfag();
    // The subjects of the grade-report page, for the curriculum of its class; all selected.
    void FyllFaglisteKarakterutskrift();
    // Pupils, classes and lookups of the page now shown.
    void TN_UtvalgPageChanged();
    // Single pupil: the box of triple `nr` (0..3) was ticked or unticked.
    void chkEnkeltElevClick(int nr);
    // Single pupil: a class was chosen in the class lookup of triple `nr`.
    void VelgKlasseCloseUp(int nr);
    // The level read from a level combo's text; -1 (every level) for a non-number.
    static int KlasseTrinnFra(const QComboBox* cbTrinn);

public slots:
    void FormShow() override;
    void B_popUtskrifterSkjemaClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QFileDialog* lagPdfDialog();
    void byggSkjema();
    QWidget* byggTittel();
    QWidget* byggListe();
    QWidget* byggHoyre();
    QToolButton* lagKnapp(const char* navn, const QString& tekst, const QString& hint);
    void settTekster(Malform malform);
    bool teksterUtdatert() const;
    void velgMappe(const char* felt);
    void koblVelgere();
    void klasseTrinnChange(int par);
    void velgElev(int nr, const QVariant& elev);
    void filtrerElever(const QVariant& klasseId);
    void byggKlasseliste(bool bareTiende);
    void settKnapp(QToolButton* knapp, bool aktiv);
    void PCUtvalgChange();
    void Kjor(Rapportutdata utdata);
    QString rapportskjemaFor(Rapportutdata utdata, const Utvalg& utvalg) const;
    void visIkkeFerdig(Rapportutdata utdata);
    bool varkaraktererSjekket(Rapportutdata utdata, const Utvalg& utvalg);
    void kjorRapport(QObject* skjema, Rapportutdata utdata);
    void tilSkriver(Report& rapport);
    void tilPdf(Report& rapport);
    // The PDF file a run offers: the report's title and the class or selection it is for.
    QString pdfNavn() const;
    void tomForhandsvisning();

    QPointer<QObject> m_rapportskjema;
    TFRM_Preview* m_preview = nullptr;
    bool m_vist = false;
    bool m_forsteVisning = true;
    bool m_fyller = false; // the pickers are being filled: their handlers wait
    bool m_kjorer = false;
    bool m_bareTiende = false;
    Malform m_tekstform = Malform::Bokmal;
};

// The dialog of this run, or nullptr before it is created.
TFRM_Utskrifter* FRM_Utskrifter();

// Registers the dialog under "FRM_Utskrifter" in the form registry.
void RegistrerUtskrifter();
