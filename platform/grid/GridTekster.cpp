#include "platform/grid/GridTekster.h"

#include "platform/ui/CaptionTable.h"

namespace {

const CaptionTable kTekster{
    // The filter menu of a column.
    {"actFilterAlle", "(Alle)", "(Alle)"},
    {"actFilterTomme", "(Tomme)", "(Tomme)"},
    {"actFilterIkkeTomme", "(Ikke tomme)", "(Ikkje tomme)"},
    // The header's context menu.
    {"actSorterStigende", "Sorter stigende", "Sorter stigande"},
    {"actSorterSynkende", "Sorter synkende", "Sorter søkkjande"},
    {"actFjernSortering", "Fjern sortering", "Fjern sortering"},
    {"actGrupperEtterKolonne", "Grupper etter denne kolonnen", "Grupper etter denne kolonnen"},
    {"actFjernGruppering", "Fjern gruppering", "Fjern gruppering"},
    {"actKolonner", "Kolonner …", "Kolonnar …"},
    // The group-by box, the filter bar and the column chooser.
    {"lblGrupperingshjelp", "Dra en kolonneoverskrift hit for å gruppere etter den kolonnen",
     "Dra ei kolonneoverskrift hit for å gruppere etter den kolonnen"},
    {"tipsFjernGrupperingen", "Fjern grupperingen", "Fjern grupperinga"},
    {"tipsFjernFilteret", "Fjern filteret", "Fjern filteret"},
    {"filterTom", "%1 er tom", "%1 er tom"},
    {"filterIkkeTom", "%1 er ikke tom", "%1 er ikkje tom"},
    {"filterOg", " og ", " og "},
    {"kolonnevelger", "Kolonner", "Kolonnar"},
    // The status line's word on a key typed into a cell that takes none.
    {"statusKanIkkeEndres", "Denne kolonnen kan ikke endres her.",
     "Denne kolonnen kan ikkje endrast her."},
};

} // namespace

QString gridTekst(const char* navn, Malform malform) {
    return kTekster.text(QString::fromUtf8(navn), malform);
}

void brukGridTekster(QWidget* rot, Malform malform) {
    kTekster.apply(rot, malform); // a menu holds only the actions it offers at the time
}
