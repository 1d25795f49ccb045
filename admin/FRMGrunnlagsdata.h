#pragma once

// The school base data: the page of the main window on which the current school's registers
// are kept for the current school year. One long-lived instance, FRM_Grunnlagsdata, docked at
// navigation tag 5.
//
// This class is the frame: it owns the tabs, the datasets more than one page uses and the
// hooks of the form contract, which it passes on to the pages. Each page is a class of its own
// under admin/grunnlagsdata/ (TSideKlasser, TSideGrupper, TSideForesatte, TSidePersonale,
// TSideRom, TSideSkole, TSideSok; the class's pupils are TSideElever inside TSideKlasser).
//
// Page indexes are what the code tests: Sider 0 classes, 1 groups, 2 guardians, 3 staff,
// 4 rooms, 5 the school, 6 search.

#include "admin/grunnlagsdata/Skoletype.h"
#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "pupils/Elevkortkobling.h"

#include <QWidget>

#include <functional>
#include <optional>

class GridView;
class QTabWidget;
class QToolButton;
class TGrunnlagSide;
class TSideForesatte;
class TSideGrupper;
class TSideKlasser;
class TSidePersonale;
class TSideRom;
class TSideSkole;
class TSideSok;

// Registers the factory of FRM_Grunnlagsdata with the form registry; called once at start.
void RegistrerGrunnlagsdata();

class TFRM_Grunnlagsdata : public QWidget, public TSkjema, public TElevkortVert {
    Q_OBJECT
public:
    enum Side { Klasser, Grupper, Foresatte, Personale, Rom, SkolenGenerelt, Sok };

    explicit TFRM_Grunnlagsdata(QWidget* parent = nullptr);
    ~TFRM_Grunnlagsdata() override;

    void FormShow() override;
    // False while the guardian row being edited can't be posted.
    bool FormCloseQuery() override;
    // Read-only switch, run for every long-lived form by SettSkrivebeskyttet.
    void SettLesemodus(bool skrivebeskyttet) override;
    // The captions of every page in the written form.
    void SettSprak(Malform malform) override;
    // The pupil card's questions: is the classes page active; set a field of the class list.
    bool KlassesideAktiv() const override;
    void ElevkortLagret(const QString& tabell, const QVariant& id, const QString& felt,
                        const QVariant& verdi) override;
    void PostElevliste() override;
    QVariant KlasseId() const override;
    QString KlasseNavn() const override;

    // The shown page changed: it reloads, and the pupil card is closed.
    void SiderChange();
    // Page Up (33) and Page Down (34) through the tab-visible pages, wrapping.
    void ByttFlipp(int tast);
    // The same for any tab widget; true when another page was chosen (without its signal).
    static bool Bla(QTabWidget* sider, int tast);
    // The kindergarten / after-school care / school wording of AktivSkoleType.
    void SettSkoletype();
    // The variant the pages apply their caption tables with: that of the school type whose
    // words they show, none while they show the captions of the written form.
    QString Skoletypevariant() const;
    // The titles of the classes' and the staff's free fields from the school row.
    void SettTittelFrifelt();
    void B_popSkoleSkjemaClick();
    // Set from creation until the first show: the lookup lists are read, nothing else.
    bool Oppretter() const { return m_oppretter; }
    // Whether the form is editable now.
    bool Redigerbar() const;
    // Page Up/Down turn the pages, Insert runs `ny` while the form is editable.
    void Listetaster(GridView* liste, std::function<void()> ny);

    // ---- Pages ------------------------------------------------------------------------------
    QToolButton* B_popSkoleSkjema = nullptr;
    QTabWidget* Sider = nullptr;
    TSideKlasser* klasser = nullptr;
    TSideGrupper* grupper = nullptr;
    TSideForesatte* foresatte = nullptr;
    TSidePersonale* personale = nullptr;
    TSideRom* rom = nullptr;
    TSideSkole* skole = nullptr;
    TSideSok* sok = nullptr;

    // ---- Datasets more than one page uses ----------------------------------------------------
    // Staff of the school ("Etternavn, Fornavn", initials) and rooms in use ("Kode - Navn"):
    // read at creation and at every show.
    Dataset sqlVelgLerer{QStringLiteral("sqlVelgLerer")};
    Dataset sqlVelgRom{QStringLiteral("sqlVelgRom")};
    // The subject-teacher and contact-teacher rows: shown with the class, removed with a
    // deleted staff member.
    Dataset sqlLererAr{QStringLiteral("sqlLererAr")};
    Dataset sqlKontaktLerer{QStringLiteral("sqlKontaktLerer")};

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QVariant klassefelt(const QString& iKlasseliste, const QString& iSok) const;
    QList<TGrunnlagSide*> sider() const;
    void InitSql();
    void HentTerminOgLesemodus();
    void installerTaster();
    bool txtKeyDown(QWidget* felt, int tast);
    QString rammevariant() const;

    bool m_oppretter = false;
    std::optional<Malform> m_malform; // the written form of the captions, once set
    // The school type whose words are shown over the captions of the written form, if any.
    std::optional<Skoletype> m_skoletype;
};

// The created instance, or nullptr.
TFRM_Grunnlagsdata* FRM_Grunnlagsdata();
