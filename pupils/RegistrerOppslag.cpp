/*
 * Connects the core's lookups to the forms that answer them, some as function pointers in a shared
 * table and some as dialog factories found by name, and deletes the forms that are kept between
 * uses.
 */
#include "pupils/RegistrerOppslag.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/Oppslag.h"
#include "pupils/FRMElevFlyttemelding.h"
#include "pupils/FRMOppslagElev.h"
#include "pupils/FRMOppslagFaglerer.h"
#include "pupils/FRMOppslagForesatt.h"
#include "pupils/FRMOppslagMerknad.h"
#include "pupils/FRMOppslagPostNr.h"
#include "pupils/FRMOppslagRetningsnummer.h"
#include "pupils/FRMOppslagSkole.h"
#include "pupils/FRMOppslagSkoleKlasse.h"
#include "pupils/OverforVerdier.h"

void RegistrerOppslag() {
    TOppslagFunksjoner& oppslag = Oppslag();
    oppslag.PostNrSted = &TFRM_OppslagPostNrSted::Vis;
    oppslag.Foresatt = &TFRM_OppslagForesatt::Vis;
    oppslag.Merknad = &TFRM_OppslagMerknad::Vis;
    oppslag.Retningsnummer = &TFRM_OppslagRetningsnummer::Vis;
    oppslag.ElevFlyttemelding = &TFRM_ElevFlyttemelding::Skjema;
    // The factory makes a new dialog for each request, with the asker's window as owner.
    RegistrerDialog(QString::fromUtf8(kOppslagSkoleKlasse),
                    [](QWidget* eier) { return new TFRM_OppslagSkoleKlasse(eier); });
    RegistrerDialog(QString::fromUtf8(kOppslagSkole),
                    [](QWidget* eier) { return new TFRM_OppslagSkole(eier); });
    RegistrerOppslagElev();
}

void FrigiOppslag() {
    // Deleting a null pointer does nothing, so a form that was never opened needs no test.
    delete FRM_OppslagPostNrSted.data();
    delete FRM_OppslagForesatt.data();
    delete FRM_OppslagMerknad.data();
    delete FRM_OppslagFaglerer.data();
    delete FRM_ElevFlyttemelding.data();
}
