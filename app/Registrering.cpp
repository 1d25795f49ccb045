#include "app/Registrering.h"

#include "admin/Registrering.h"
#include "exchange/Registrering.h"
#include "pupils/Registrering.h"
#include "reports/Registrering.h"

void RegistrerAlleSkjemaer() {
    RegistrerElever();
    RegistrerAdministrasjon();
    RegistrerUtveksling();
    RegistrerRapporter();
}
