#include "reports/Registrering.h"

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

void RegistrerRapporter() {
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
    RegistrerOpptak();
    RegistrerKarakterprotokoll();
    RegistrerKarakterrapport();
    RegistrerKarakterprotokollGammel();
    RegistrerVitnemalsprotokoll();
    RegistrerVitnemalsprotokollGammel();
}
