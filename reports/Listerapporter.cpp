/*
 * Runs the registration of the report families one after another from a single call.
 */
#include "reports/Listerapporter.h"

void RegistrerListerapporter() {
    RegistrerKlasselister();
    RegistrerForesatteliste();
    RegistrerFagvalglister();
    RegistrerGruppelister();
    RegistrerPersonallister();
    RegistrerElevtallOgFakturagrunnlag();
}
