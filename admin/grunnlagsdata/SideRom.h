#pragma once

// The rooms page of the school base data (page 4): the school's rooms, which classes refer to.

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

class GridView;
class QLabel;
class QPushButton;

class TSideRom : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideRom(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;

    void K_Ny_RomClick();
    void K_Slett_RomClick();
    // Leaving the page stores the room being edited and offers it to the classes.
    void SideRomExit();

    // The rooms of the school; the classes page stores an edited room before it lists them.
    Dataset sqlRom{QStringLiteral("sqlRom")};

    GridView* DBG_RomView = nullptr;
    QPushButton* K_Ny_Rom = nullptr;
    QPushButton* K_Slett_Rom = nullptr;
    QLabel* lblAntallRom = nullptr;

private:
    void settAntallRom();
};
