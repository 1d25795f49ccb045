#pragma once

// The groups page of the school base data (page 1). Not built yet: the group list, the
// group's fields and its members' lists exist without behaviour.

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

class GridView;
class QAction;
class QLabel;
class QTabWidget;

class TSideGrupper : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideGrupper(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;

    Dataset sqlGruppe{QStringLiteral("sqlGruppe")};
    Dataset memElevGruppe{QStringLiteral("memElevGruppe")};
    Dataset memForesattGruppe{QStringLiteral("memForesattGruppe")};
    Dataset sqlLererGruppe{QStringLiteral("sqlLererGruppe")};

    GridView* DBG_GruppeListeView = nullptr;
    QLabel* pnl2SideGrupper = nullptr;
    QTabWidget* PageControl1 = nullptr;
    GridView* DBG_ElevGruppeView = nullptr;
    GridView* DBG_ForesattGruppeView = nullptr;
    GridView* DBG_LererGruppeView = nullptr;
    QAction* mnuGruppeMultiSelect = nullptr;

private:
    QWidget* byggGruppeliste();
    QWidget* byggGruppe();
};
