#include "core/shared/OppslagStandin.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"

namespace {

void visIkkeFerdig() {
    VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, mbInfo);
}

} // namespace

void Standin_OppslagPostNrSted() {
    visIkkeFerdig();
    ValgtPostNr = TPostNr{{}, {}, {}, ValgtPostNr.Utvalg};
}

int Standin_OppslagForesatt(const QString&) {
    visIkkeFerdig();
    return -1;
}

int Standin_OppslagMerknad() {
    visIkkeFerdig();
    return -1;
}

void Standin_OppslagRetningsnummer() {
    visIkkeFerdig();
    ValgtRetningsnummer.clear();
}

int Standin_GrunnlagsdataElevAr() {
    visIkkeFerdig();
    return 0;
}

TFlyttemeldingSkjema Standin_ElevFlyttemelding() {
    visIkkeFerdig();
    return {};
}

void Standin_Rapp004() {
    visIkkeFerdig();
}

void Standin_Rapp053() {
    visIkkeFerdig();
}
