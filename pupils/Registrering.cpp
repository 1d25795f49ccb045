/*
 * Runs the registration functions of the pupil forms one after another, lookups first, so that the
 * program has a single call to make at start.
 */
#include "pupils/Registrering.h"

#include "pupils/FRMElevKartotek.h"
#include "pupils/FRMElevMerknad.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterMerknad.h"
#include "pupils/FRMOverforElever.h"
#include "pupils/FRMPas.h"
#include "pupils/FRMPas2.h"
#include "pupils/RegistrerOppslag.h"

void RegistrerElever() {
    RegistrerOppslag();
    RegistrerKarakter();
    RegistrerKarakterMerknad();
    RegistrerElevMerknad();
    RegistrerElevKartotek();
    RegistrerOverforElever();
    RegistrerPas();
    RegistrerPas2();
}
