#pragma once

// The national-tests form FRM_Pas ("PRØVER"): welcome, registration of test groups, and the
// export of the groups to the directorate's test administration. Docked by the main window at
// navigation tag 2.

#include "pupils/PasRamme.h"

class TSideProvegrupper;

// Registers the factory of FRM_Pas with the form registry; called once at start.
void RegistrerPas();

class TFRM_Pas : public TPasRamme {
    Q_OBJECT
public:
    explicit TFRM_Pas(QWidget* parent = nullptr);

    TSideProvegrupper* registrering() const { return m_registrering; }

protected:
    TPasSide* lagRegistrering(QWidget* side) override;
    void lagEksportSider() override;

private:
    TSideProvegrupper* m_registrering = nullptr;
};

// The created instance, or nullptr.
TFRM_Pas* FRM_Pas();
