#pragma once

// The exams form FRM_Pas2 ("EKSAMEN"): welcome, registration of exam groups, the export of
// the candidates to the directorate's exam service and the import of exam results. Docked by
// the main window at navigation tag 3; offered only in the spring term.

#include "pupils/PasRamme.h"

class TSideEksamensgrupper;

// Registers the factory of FRM_Pas2 with the form registry; called once at start.
void RegistrerPas2();

class TFRM_Pas2 : public TPasRamme {
    Q_OBJECT
public:
    explicit TFRM_Pas2(QWidget* parent = nullptr);

    TSideEksamensgrupper* registrering() const { return m_registrering; }

protected:
    TPasSide* lagRegistrering(QWidget* side) override;
    void lagEksportSider() override;

private:
    TSideEksamensgrupper* m_registrering = nullptr;
};

// The created instance, or nullptr.
TFRM_Pas2* FRM_Pas2();
