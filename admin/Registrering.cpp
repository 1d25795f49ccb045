/*
 * Gathers this folder's three form registrations behind one call.
 */
#include "admin/Registrering.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/FRMOppsett.h"
#include "admin/FRMSystem.h"

void RegistrerAdministrasjon() {
    RegistrerGrunnlagsdata();
    RegistrerOppsett();
    RegistrerSystem();
}
