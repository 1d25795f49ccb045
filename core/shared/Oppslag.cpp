#include "core/shared/Oppslag.h"

#include "core/shared/OppslagStandin.h"

namespace {

TOppslagFunksjoner standinOppslag() {
    TOppslagFunksjoner f;
    f.PostNrSted = Standin_OppslagPostNrSted;
    f.Foresatt = Standin_OppslagForesatt;
    f.Merknad = Standin_OppslagMerknad;
    f.Retningsnummer = Standin_OppslagRetningsnummer;
    f.GrunnlagsdataElevAr = Standin_GrunnlagsdataElevAr;
    f.ElevFlyttemelding = Standin_ElevFlyttemelding;
    f.SkrivFlyttemelding = Standin_Rapp004;
    f.SkrivUtDokumentasjon = Standin_Rapp053;
    return f;
}

} // namespace

TOppslagFunksjoner& Oppslag() {
    static TOppslagFunksjoner funksjoner = standinOppslag();
    return funksjoner;
}

void NullstillOppslag() {
    Oppslag() = standinOppslag();
}
