#pragma once

// The guardians page of the school base data (page 2). Not built yet: the guardian list and
// the list of their pupils exist; a guardian row being edited is stored before the form
// closes.

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

class GridView;
class QCheckBox;
class QLabel;

class TSideForesatte : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideForesatte(TFRM_Grunnlagsdata& ramme);

    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    // Stores the guardian row being edited; false while it can't be stored.
    bool KanLukkes();

    Dataset sqlVelgForesatte{QStringLiteral("sqlVelgForesatte")};
    Dataset sqlForesattElev{QStringLiteral("sqlForesattElev")};

    QLabel* pnlHeaderForesatt = nullptr;
    QCheckBox* chkUtenElever = nullptr;
    GridView* DBG_ForesatteView = nullptr;
    GridView* DBG_ForesattElevView = nullptr;
};
