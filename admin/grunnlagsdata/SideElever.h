#pragma once

// The pupils of the chosen class (class sub-page 0, "Elever"). Not built yet: the list, its
// filter and menu exist, and the pupil card is bound to the list's dataset.

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

class GridView;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class TSideElever : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideElever(TFRM_Grunnlagsdata& ramme);

    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;

    // The pupils of the class as the list and the pupil card show them.
    Dataset memElever{QStringLiteral("memElever")};

    QLabel* pnlSideElever = nullptr;
    QLabel* lblEleverKontaktLerer = nullptr;
    QComboBox* CB_EleverKontaktLerer = nullptr;
    GridView* DBG_ElevArView = nullptr;
    QAction* mnuMultiSelect = nullptr;
    QAction* mnuFlyttTilKlasse = nullptr;
    QAction* mnuKnyttTilKontaktLerer = nullptr;
};
