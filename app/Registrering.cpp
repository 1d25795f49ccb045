#include "app/Registrering.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/FRMOppsett.h"
#include "admin/FRMSystem.h"
#include "exchange/FRMEksport.h"
#include "exchange/FRMImport.h"
#include "exchange/FRMImportFolkeregister.h"
#include "exchange/FRMLMS.h"
#include "pupils/FRMElevKartotek.h"
#include "pupils/FRMElevMerknad.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterMerknad.h"
#include "pupils/FRMOverforElever.h"
#include "pupils/FRMPas.h"
#include "pupils/FRMPas2.h"
#include "pupils/RegistrerOppslag.h"
#include "reports/Bildeliste.h"
#include "reports/EgendefinertKlasseliste.h"
#include "reports/Eksamenslister.h"
#include "reports/Elevdatablad.h"
#include "reports/Etiketter.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Flyttemeldingsbrev.h"
#include "reports/Grunnskolestatistikk.h"
#include "reports/Karakteriettfag.h"
#include "reports/KarakterprotokollGammel.h"
#include "reports/Karakterprotokollrapport.h"
#include "reports/Karakterrapport.h"
#include "reports/Listerapporter.h"
#include "reports/Opptak.h"
#include "reports/Tabeller.h"
#include "reports/Vitnemal.h"
#include "reports/Vitnemal2002.h"
#include "reports/VitnemalGammel.h"
#include "reports/Vitnemalsprotokoll.h"
#include "reports/VitnemalsprotokollGammel.h"

void RegistrerAlleSkjemaer() {
    RegistrerOppslag();
    RegistrerGrunnlagsdata();
    RegistrerOppsett();
    RegistrerKarakter();
    RegistrerKarakterMerknad();
    RegistrerElevMerknad();
    RegistrerElevKartotek();
    RegistrerOverforElever();
    RegistrerPas();
    RegistrerPas2();
    RegistrerImport();
    RegistrerEksport();
    RegistrerSystem();
    RegistrerLMS();
    RegistrerUtskrifter();
    RegistrerListerapporter();
    RegistrerVitnemal();
    RegistrerVitnemalGammel();
    RegistrerVitnemal2002();
    RegistrerEksamenslister();
    RegistrerVitnemalVarianter();
    RegistrerEtiketter();
    RegistrerFlyttemeldingsbrev();
    RegistrerBildeliste();
    RegistrerElevdatablad();
    RegistrerKarakteriettfag();
    RegistrerGrunnskolestatistikk();
    RegistrerEgendefinertKlasseliste();
    RegistrerTabeller();
    RegistrerImportFolkeregister();
    RegistrerOpptak();
    RegistrerKarakterprotokoll();
    RegistrerKarakterrapport();
    RegistrerKarakterprotokollGammel();
    RegistrerVitnemalsprotokoll();
    RegistrerVitnemalsprotokollGammel();
}
