#pragma once

// The pick lists, the transfer-notice form and the transfer-notice report that the shared
// procedures of UProgKode1 open belong to subsystems above the core, which the core may not
// name. Each of those subsystems fills its entries here once at program start; until it has,
// an entry holds a stand-in that tells the user the part is not finished.

#include <QString>

#include <functional>

class Dataset;

// The transfer-notice form as NyFlyttemelding needs it: the form's notice query and a function
// that shows the form modally. An empty `sqlElevFlyttemelding` means there is no form.
struct TFlyttemeldingSkjema {
    Dataset* sqlElevFlyttemelding = nullptr;
    std::function<int()> vis;
};

struct TOppslagFunksjoner {
    // The post-place pick list, shown modally for ValgtPostNr.Utvalg; it writes the choice
    // into ValgtPostNr (an empty PostNr when the user cancels).
    std::function<void()> PostNrSted;
    // The guardian pick list, searched for the name and shown modally: the chosen guardian's
    // id (a new guardian's for the "new" line), or -1.
    std::function<int(const QString& sokeNavn)> Foresatt;
    // The remark-code pick list, shown modally: the chosen remark's id, or -1.
    std::function<int()> Merknad;
    // The dialling-code pick list for one use: sets ValgtRetningsnummer (empty = no choice).
    std::function<void()> Retningsnummer;
    // The pupil year chosen in the school base data (its search result when that page is
    // shown, else its pupil list); 0 when none.
    std::function<int()> GrunnlagsdataElevAr;
    // The transfer-notice form, created on first use, with the pupil card's data open.
    std::function<TFlyttemeldingSkjema()> ElevFlyttemelding;
    // Prints the transfer-notice report for FlyttemeldingId.
    std::function<void()> SkrivFlyttemelding;
    // Prints the help texts as a manual (the print dialog first).
    std::function<void()> SkrivUtDokumentasjon;
};

// The entries in use; subsystems assign theirs at start, tests their fakes.
TOppslagFunksjoner& Oppslag();
// Puts every entry back to its stand-in.
void NullstillOppslag();
