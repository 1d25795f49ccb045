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
#include "pupils/Karakterlagring.h"
#include "pupils/Karakterprotokoll.h"
#include "pupils/Karaktertilgang.h"
#include "pupils/Karaktervalidering.h"

#include <QWidget>

class GridView;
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

    // ---- Access and locks -------------------------------------------------------------------
    // Pages "Prosjekt" and "Merknad" and the editing of their columns.
    void SettTilgangSider();
    bool TillatLasKarakter(int fagId) const;
    bool TillatMerknad(int feltId) const;
    // The grade grid's context menu opens: its entries' state, ticks and captions.
    void popKarakterPopup();
    // "Karakter låst": locks or unlocks the focused grade field for the class.
    void popKarakterKarakterLastClick();
    // The menu's entries by the rules, as computed when it last opened (entries whose work is
    // not built yet stay disabled in the menu whatever the rule says).
    const QVector<MenyPunkt>& karakterMeny() const { return m_meny; }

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
    QMenu* popMerknad = nullptr;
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
    void fyllMinnetabell(const KlasseSnapshot& snapshot);
    void brukSynlighet();
    void malCeller();
    void oppdaterRader();
    Rettighetsgrunnlag rettighetsgrunnlag() const;
    void brukTilgang(const Rettighetsgrunnlag& r);
    void brukSider(const Rettighetsgrunnlag& r);
    void lagKarakterMeny();
    void brukMeny(const QVector<MenyPunkt>& meny);
    bool karakterTast(QKeyEvent* e);
    // The layout column of the grid's focused cell, or -1.
    int fokusKolonne() const;
    int synligIndeks() const;
    KarakterNokkel nokkel(int feltId) const;
    bool tarImot(int feltId) const;
    void slettKarakter(int feltId);
    void skriv(const std::function<void()>& gjor);
    // A failed write: the message (after the edit has ended) and the class read again.
    void skrivefeil(const DbError& e);
    void settFastTekst(Malform malform);

    GradeLayout m_layout;
    QString m_feltsett;
    QString m_listeAr; // the year the grade-field and choice lists were read for
    bool m_harFeltsett = false;
    Kolonnesynlighet m_synlighet;
    QSet<int> m_visteFag;
    QHash<QString, int> m_karakterfelt; // "F22" -> 22
    QVector<ValglisteRad> m_valglister; // every list's rows, read with the year's lists
    GradeValidator m_validator;
    QVector<MenyPunkt> m_meny;
    Malform m_gridMalform = Malform::Bokmal;
    int m_opptegninger = 0;
    int m_sprakbytter = 0;
    TFRM_Progress* m_egenFramdrift = nullptr;
};

TFRM_Karakter* FRM_Karakter();
