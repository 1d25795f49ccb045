#pragma once

// The school page of the school base data (page 5, "Generelt"): the current school's own row.
// Not built yet beyond the school type, whose list follows the written form.

#include "admin/grunnlagsdata/Side.h"

class DbComboBox;
class QLabel;

class TSideSkole : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideSkole(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettSprak(Malform malform) override;

    QLabel* lblRektor = nullptr;
    QLabel* lblSkoletype = nullptr;
    DbComboBox* CB_Skoletype = nullptr;
};
