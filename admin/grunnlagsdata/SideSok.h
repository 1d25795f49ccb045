#pragma once

// The pupil search of the school base data (page 6). Not built yet: the search fields and the
// result list exist, and the pupil card is bound to the result.

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

class GridView;
class QComboBox;
class QLabel;
class QLineEdit;

class TSideSok : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideSok(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;

    Dataset sqlFinnElev{QStringLiteral("sqlFinnElev")};

    QLabel* pnlSideSok = nullptr;
    QComboBox* CB_SokSkole = nullptr;
    QComboBox* CB_SokType = nullptr;
    QComboBox* CB_SokStatus = nullptr;
    QLineEdit* txtFinnElev = nullptr;
    GridView* DBG_SokElevView = nullptr;
};
