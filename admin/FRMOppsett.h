#pragma once

// The settings dialog: the settings of the current school, one page per subject, chosen from
// a list on the left. One long-lived instance, FRM_Oppsett, docked at navigation tag 6 for users
// with the Oppsett right.
//
// This class is the frame: the page list, the pages (admin/oppsett/, one class per page), the
// written form, the keys of the single-line edits and the writing of pending edits. Pages whose
// settings are not built yet hold their place and say so. The pages are built at the form's
// first show (or first choice of a page), not when the logon creates the form; they take the
// written form set by then.

#include "core/shared/Skjema.h"

#include <QList>
#include <QWidget>

#include <optional>

class QListWidget;
class QStackedWidget;
class QToolButton;
class TOppsettSide;
class TSideEtikett;
class TSideFag;
class TSideFolkereg;
class TSideForesattduplikat;
class TSideFrifelt;
class TSideLumo;
class TSideOppsett;
class TSideFlyttemelding;
class TSideSkoleAr;
class TSideTilgang;

// Registers the factory of FRM_Oppsett with the form registry; called once at start.
void RegistrerOppsett();

class TFRM_Oppsett : public QWidget, public TSkjema {
    Q_OBJECT
public:
    // The page list and the pages correspond by index.
    enum Side {
        Tilgang,
        Oppsett,
        Fag,
        Postnr,
        Etikett,
        Flyttemelding,
        Lumo,
        SkoleAr,
        Frifelt,
        Foresatte,
        Folkeregister,
        Rapportgrupper,
        AntallSider
    };

    explicit TFRM_Oppsett(QWidget* parent = nullptr);
    ~TFRM_Oppsett() override;

    // Writes pending edits, reloads every page for the current school and enters the page shown.
    void FormShow() override;
    // Writes pending edits; the dialog never refuses to close.
    bool FormCloseQuery() override;
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override;

    void lbSystemClick();
    void SiderChange();
    void B_popOppsettSkjemaClick();
    // The sections left in edit that are saved on leave are saved; pending rows are posted.
    void SjekkLagring();
    // Builds the pages unless they are built; the page members are null until then.
    void ByggSider();
    bool SiderBygget() const { return !sider.isEmpty(); }

    QToolButton* B_popOppsettSkjema = nullptr;
    QListWidget* lbSystem = nullptr;
    QStackedWidget* Sider = nullptr;
    TSideTilgang* tilgang = nullptr;
    TSideOppsett* oppsett = nullptr;
    TSideFag* fag = nullptr;
    TSideSkoleAr* skoleAr = nullptr;
    TSideFlyttemelding* flyttemelding = nullptr;
    TSideEtikett* etikett = nullptr;
    TSideLumo* lumo = nullptr;
    TSideFrifelt* frifelt = nullptr;
    TSideForesattduplikat* duplikat = nullptr;
    TSideFolkereg* folkereg = nullptr;
    QList<TOppsettSide*> sider;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    void byggSider();
    std::optional<Malform> m_malform; // the written form of the captions
};

// The created instance, or nullptr.
TFRM_Oppsett* FRM_Oppsett();
