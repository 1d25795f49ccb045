#pragma once

// Copies the staff members the base data chose (KopierLererIder) to another school of the
// database. Bokmål only; created for one use.

#include "pupils/KopierSkoleDialog.h"

#include "platform/ui/Malform.h"

class TFRM_OppslagSkole : public TKopierSkoleDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagSkole(QWidget* parent = nullptr);

    // Bokmål only: changes nothing.
    void SettSprak(Malform) {}

    void FormShow() override;
    // "Ok" follows the choice of a school.
    void cbSkoleClick() override;
    void btnOkClick() override;
};
