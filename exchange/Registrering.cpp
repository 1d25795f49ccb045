/*
 * Passes the registration of the exchange forms on to four functions, called in turn.
 */
#include "exchange/Registrering.h"

#include "exchange/FRMEksport.h"
#include "exchange/FRMImport.h"
#include "exchange/FRMImportFolkeregister.h"
#include "exchange/FRMLMS.h"

void RegistrerUtveksling() {
    RegistrerImport();
    RegistrerEksport();
    RegistrerLMS();
    RegistrerImportFolkeregister();
}
