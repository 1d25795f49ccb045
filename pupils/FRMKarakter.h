#pragma once

// The grade book: grades, remarks, project themes and absence of one class for the current
// school year and term, on four pages that share one memory table (one record per pupil).
// One long-lived instance, FRM_Karakter, docked at navigation tag 1.
//
// The grids are built from the layout of Karakterprotokoll.h: again only when the set of grade
// fields changes (another school, year or school type), otherwise a show reloads the class
// into the same columns.

#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "pupils/Karakterkopiering.h"
#include "pupils/Karakterlagring.h"
#include "pupils/Karakterprotokoll.h"
#include "pupils/Karaktertilgang.h"
#include "pupils/Karaktervalidering.h"

#include <QWidget>

#include <optional>

class GridView;
class Database;
class DbError;
class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TFRM_Progress;

// Registers the factory of FRM_Karakter with the form registry; called once at start.
void RegistrerKarakter();

// The spring term of a grade-10 class (AktivtTrinn 10, AktivTermin "V").
bool ErTrinn10Var();

class TFRM_Karakter : public QWidget, public TSkjema {
    Q_OBJECT
public:
    enum Side { SideFag, SideProsjekt, SideMerknad, SideEleverPrKarakter };

    explicit TFRM_Karakter(QWidget* parent = nullptr);
    ~TFRM_Karakter() override;

    void FormShow() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    // The edit toggle of the main window changed: the memory table and the grade columns
    // follow it without reloading the class.
    void Skrivetilgang() override;

    void InitSql();
    void FyllKlasseVelger();
    void CB_KlasseChange();
    void K_FriskOppDataClick();
    void B_popKarakterSkjemaClick();
    // Page Up (33) and Page Down (34) through the visible pages, wrapping.
    void ByttFlipp(int tast);

    // Loads the chosen class into the memory table.
    void LesKarakterer();
    // Which subject bands and grade columns show and accept input.
    void SettKolonneSynlighet();
    // The remark columns that exist only in the spring of grade 10.
    void VisMerknadKolonner();

    // ---- Grade entry ------------------------------------------------------------------------
    // An editor opens on a cell: a combo gets the items of its field's list for the year (and,
    // for fields 47 and 101, the names stored in the same year and level).
    void KarakterGridViewInitEdit(QWidget* editor, int rad, const QString& felt);
    // Text committed to grade field `felt` of the current pupil: checked, stored (or the
    // stored grade put back), and the memory record posted.
    void KarakterGridViewEditChanged(const QString& felt, const QString& tekst);
    // Keys with an editor open and without; true when the key was used.
    bool KarakterGridViewEditKeyDown(int tast);
    bool KarakterGridViewKeyDown(int tast);
    // Clears the grade of the focused cell of the current pupil.
    void SlettKarakter();
    // Runs between reading a stored grade and writing the new one (tests play another
    // workstation there).
    std::function<void()> forKarakterSkriving;

    // ---- Remarks on grades (page "Merknad på karakter") ------------------------------------
    // The picker's grade fields: those that allow remarks, for this class and user.
    void CB_VelgKarakterSettFilter();
    // Refills the picker, keeping the chosen field while it is offered (else the first one),
    // and loads the page for it.
    void FyllFagKarakterVelger();
    // Binds the page's grade column to the chosen field and fills the page.
    void CB_VelgKarakterCloseUp();
    // The term and remarks of the chosen field into every pupil's working fields.
    void FyllEleverPrKarakterGridMerknad();
    void EleverPrKarakterGridViewInitEdit(QWidget* editor, int rad, const QString& felt);
    // Text committed to a term or remark column of the page: stored in the pupil's row of the
    // chosen field.
    void LagreKarakterMerknad(const QString& felt, const QString& tekst);
    // Delete on the page: empties the focused cell and what it shows in the stored row.
    void BlankeFeltEleverPrKarakter();
    bool EleverPrKarakterGridViewKeyDown(int tast);
    bool MerknadGridViewEditKeyDown(int tast);
    void EleverPrKarakterGridViewCellDblClick(const QString& felt);
    void popKarakterMerknadPopup();
    // Copies the focused term or remark to every pupil of the class, after asking.
    void popKarakterMerknadTilAlleClick();
    // "Merknad på karakteren": the grade-remark dialog for the focused grade.
    void popKarakterMerknadKarakterClick();
    // Shows the grade-remark dialog for field `feltId` of the current pupil and stores what it
    // changed; the class is read again afterwards.
    void LagKarakterMerknad(int feltId, const QString& fag, bool skrivebeskyttet);
    // The field chosen in the picker, or 0.
    int valgtKarakterfelt() const;

    // ---- Remarks, absence and projects (pages "Merknad" and "Prosjekt") ---------------------
    // A committed remark or absence cell of the current pupil, stored in the pupil year.
    void LagreElevmerknad(const QString& felt, const QString& tekst);
    // Keys of the remark grid without an editor; true when the key was used.
    bool MerknadGridViewKeyDown(int tast);
    // A double click on the diploma remarks: the pupil-remark dialog.
    void MerknadGridViewCellDblClick(const QString& felt);
    // The pupil-remark dialog for the current pupil; the class is read again afterwards.
    void popKarakterMerknadElevClick();
    // "Overfør fravær fra tidligere skoleår": the current pupil's absence of grades 8 and 9.
    void mnuOverforFraverClick();
    // The cancelled-exam diploma remark (VMM41) for every pupil of the class.
    void MerknadEksamenAvlystClick();
    // A committed project cell of the current pupil, stored in the term's project row.
    void ProsjektGridViewEditChanged(const QString& felt, const QString& tekst);
    bool ProsjektGridViewKeyDown(int tast);
    void popProsjektPopup();
    // Copies the current pupil's main theme to every pupil of the class, after asking.
    void popProsjektTilAlleClick();
    // The remark, absence and project columns take input now.
    bool elevKolonnerRedigerbar() const;

    // ---- Access and locks -------------------------------------------------------------------
    bool TillatLasKarakter(int fagId) const;
    bool TillatMerknad(int feltId) const;
    // The grade grid's context menu opens: its entries' state, ticks and captions.
    void popKarakterPopup();
    // "Karakter låst": locks or unlocks the focused grade field for the class.
    void popKarakterKarakterLastClick();

    // ---- Operations on the whole class (FRMKarakterKopier.cpp) -----------------------------
    // Each asks, works on the chosen class in one transaction, reloads the class and says
    // what it did; an approved term only refuses.
    void popKarakterKopierMusikkClick();
    void popKarakterKopierHeimkunnskapClick();
    void popKarakterKopierMatoghelseClick();
    void popKarakterKopierKunstClick();
    void popKarakterKopierFremmedsprakClick();
    void popKarakterKopierValgfagClick();
    void popKarakterKopierProgramfagClick();
    void popKarakterKopierTilvalgsfagClick();
    void popKarakterKopierNaturClick();
    void popKarakterKonvertervalgfagClick();
    void popKarakterKopierValgfagTidligereArClick();
    // "Eleven fritatt for karakterer": toggles the exemption of the focused pupil.
    void popKarakterFritattClick();

    // The term is approved or the main window's edit toggle is down.
    bool Frosset() const;
    const GradeLayout& layout() const { return m_layout; }
    const Kolonnesynlighet& synlighet() const { return m_synlighet; }
    // How often the grids were drawn up (behind the progress window) and the captions switched.
    int antallOpptegninger() const { return m_opptegninger; }
    int antallSprakbytter() const { return m_sprakbytter; }

    // ---- Controls ---------------------------------------------------------------------------
    QToolButton* B_popKarakterSkjema = nullptr;
    QComboBox* CB_Klasse = nullptr;
    QToolButton* K_FriskOppData = nullptr;
    QTabWidget* Sider = nullptr;
    GridView* KarakterGridView = nullptr;
    GridView* ProsjektGridView = nullptr;
    GridView* MerknadGridView = nullptr;
    GridView* EleverPrKarakterGridView = nullptr;
    QComboBox* CB_VelgKarakter = nullptr;
    QCheckBox* chkTilpassRadHoyde = nullptr;
    QMenu* popKarakterMerknad = nullptr;
    QAction* popKarakterMerknadTilAlle = nullptr;
    QAction* popKarakterMerknadKarakter = nullptr;
    QMenu* popMerknad = nullptr;
    QAction* mnuOverforFraver = nullptr;
    QAction* MerknadEksamenAvlyst = nullptr;
    QMenu* popProsjekt = nullptr;
    QAction* popProsjektTilAlle = nullptr;
    QAction* popKarakterMerknadElev = nullptr;
    QMenu* popKarakter = nullptr;
    QAction* popKarakterFritatt = nullptr;
    QAction* popKarakterKarakterLast = nullptr;

    // ---- Datasets ---------------------------------------------------------------------------
    Dataset dxMemGrid{QStringLiteral("dxMemGrid")};
    Dataset sqlKlasse{QStringLiteral("sqlKlasse")};
    Dataset sqlFagKarakter{QStringLiteral("sqlFagKarakter")};
    Dataset sqlValgListe{QStringLiteral("sqlValgListe")};

private:
    void lagKontroller();
    void lagSider();
    // Reads the layout of the current school, year and school type and draws the grids up
    // again when its field set differs from the one shown.
    void TegnOppProtokoll();
    void LagKarakterKolonner(TFRM_Progress& framdrift);
    void LagProsjektKolonner();
    void LagMerknadKolonner();
    void LagEleverPrKarakterKolonner();
    // Reads the chosen class into the memory table, the page "Merknad på karakter" left unfilled.
    void lesKlassen();
    // SettKolonneSynlighet, giving the rights it applied (none before the grids are drawn up).
    std::optional<Rettighetsgrunnlag> brukKolonneSynlighet();
    void fyllMinnetabell(const KlasseSnapshot& snapshot);
    void brukSynlighet();
    void malCeller();
    void oppdaterRader();
    Rettighetsgrunnlag rettighetsgrunnlag() const;
    void brukTilgang(const Rettighetsgrunnlag& r);
    void brukSider(const Rettighetsgrunnlag& r);
    void lagKarakterMeny();
    void brukMeny(const QVector<MenyPunkt>& meny);
    // The keys of the grade grid or of the page "Merknad på karakter"; true when used.
    bool gridTast(QKeyEvent* e, bool merknadSide);
    void lagMerknadSide();
    void kobleMerknadFelt();
    void lagElevMerknadSider();
    // Runs `perElev` on every pupil record of the class in one transaction, posting each; a
    // failure leaves every row as it was and reads the class again. Ends on the top of `g`
    // with the pupil that was current.
    void tilAlleElever(GridView* g, const std::function<void(Database&)>& perElev);
    void kobleElevMerknadFelt();
    // The page's grade, term and remark columns take input (those of the chosen field do).
    bool merknadRedigerbar() const;
    void skrivMerknad(int feltId, const std::function<bool()>& lagre);
    // The layout column of the grid's focused cell, or -1.
    int fokusKolonne() const;
    static int synligIndeks(const GridView* g);
    KarakterNokkel nokkel(int feltId) const;
    bool tarImot(int feltId) const;
    void slettKarakter(int feltId);
    // `hva` says in the log which cell a failed write was for (skrivebeskrivelse).
    void skriv(const std::function<void()>& gjor, const QString& hva = QString());
    // A failed write: the log line, the message (after the edit has ended) and the class read
    // again.
    void skrivefeil(const DbError& e, const QString& hva = QString());
    // The pupil, subject and field of the current record's cell `felt`, what it showed and what
    // was to be written: for the log.
    QString skrivebeskrivelse(const QString& felt, const QString& vist, const QString& ny) const;
    void settFastTekst(Malform malform);
    void kobleKopiMeny();
    // The menu entry `navn` is enabled by its rule for the focused cell, computed anew.
    bool menyTillater(const char* navn);
    void kopierFagForKlassen(Kopivalg valg);
    // Asks `sporsmal` under `tittel` (unless the term is approved: then `avslag`), runs `gjor`
    // on the chosen class, reloads it and shows `ferdig` when nothing failed.
    void utforForKlassen(const QString& avslag, const QString& tittel, const QString& sporsmal,
                         const std::function<void(Database&, const KopiKlasse&)>& gjor,
                         const QString& ferdig, bool sjekkGodkjent = true);

    GradeLayout m_layout;
    QString m_feltsett;
    QString m_listeAr; // the year the grade-field and choice lists were read for
    bool m_harFeltsett = false;
    Kolonnesynlighet m_synlighet;
    QSet<int> m_visteFag;
    QHash<QString, int> m_karakterfelt; // "F22" -> 22
    // "F22" -> the layout's column of field 22 (asked for every grade cell painted).
    QHash<QString, int> m_karakterkolonne;
    // The absence and deduction cells as read ("<ElevArID>:<field>", fractions kept): what a
    // cell's save expects stored, where the cell shows only the whole number.
    QHash<QString, QVariant> m_lesteTall;
    static QString lestTallNokkel(int elevArId, const QString& felt);
    QVector<ValglisteRad> m_valglister; // every list's rows, read with the year's lists
    GradeValidator m_validator;
    QVector<MenyPunkt> m_meny;
    bool m_merknadRedigerbar = false;
    bool m_elevKolonnerRedigerbar = false; // the pages "Merknad" and "Prosjekt" take input
    Malform m_gridMalform = Malform::Bokmal;
    int m_opptegninger = 0;
    int m_sprakbytter = 0;
    TFRM_Progress* m_egenFramdrift = nullptr;
};

TFRM_Karakter* FRM_Karakter();
