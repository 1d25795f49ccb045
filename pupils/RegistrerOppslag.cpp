#include "pupils/RegistrerOppslag.h"

#include "core/shared/Oppslag.h"
#include "pupils/FRMElevFlyttemelding.h"
#include "pupils/FRMOppslagElev.h"
#include "pupils/FRMOppslagFaglerer.h"
#include "pupils/FRMOppslagForesatt.h"
#include "pupils/FRMOppslagMerknad.h"
#include "pupils/FRMOppslagPostNr.h"
#include "pupils/FRMOppslagRetningsnummer.h"

void RegistrerOppslag() {
    TOppslagFunksjoner& oppslag = Oppslag();
    oppslag.PostNrSted = &TFRM_OppslagPostNrSted::Vis;
    oppslag.Foresatt = &TFRM_OppslagForesatt::Vis;
    oppslag.Merknad = &TFRM_OppslagMerknad::Vis;
    oppslag.Retningsnummer = &TFRM_OppslagRetningsnummer::Vis;
    oppslag.ElevFlyttemelding = &TFRM_ElevFlyttemelding::Skjema;
    RegistrerOppslagElev();
}

void FrigiOppslag() {
    delete FRM_OppslagPostNrSted.data();
    delete FRM_OppslagForesatt.data();
    delete FRM_OppslagMerknad.data();
    delete FRM_OppslagFaglerer.data();
    delete FRM_ElevFlyttemelding.data();
}
