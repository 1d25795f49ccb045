// The pupil card's transfer-notice page.

#include "pupils/FRMElevKartotek.h"

void TFRM_ElevKartotek::byggFlyttemeldingside(QWidget*) {}
void TFRM_ElevKartotek::flyttemeldingSprak(Malform) {}
void TFRM_ElevKartotek::VisElevFlyttemelding() {}
void TFRM_ElevKartotek::K_Ny_FlyttemeldingClick() {}
void TFRM_ElevKartotek::K_Slett_FlyttemeldingClick() {}
void TFRM_ElevKartotek::K_Vis_FlyttemeldingClick() {}
void TFRM_ElevKartotek::K_Print_FlyttemeldingClick() {}
