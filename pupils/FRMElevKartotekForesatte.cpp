// The pupil card's guardian pages and the pupil page's address copy.

#include "pupils/FRMElevKartotek.h"

void TFRM_ElevKartotek::byggForesattside(QWidget*, int) {}
void TFRM_ElevKartotek::byggElevmeny(QWidget*) {}
void TFRM_ElevKartotek::foresatteSprak(Malform) {}
void TFRM_ElevKartotek::visForesatte() {}
void TFRM_ElevKartotek::postForesatte() {}
void TFRM_ElevKartotek::lukkForesatte() {}
void TFRM_ElevKartotek::BeskyttForesatt1(bool) {}
void TFRM_ElevKartotek::BeskyttForesatt2(bool) {}
void TFRM_ElevKartotek::btnByttForesatt1Click() {}
void TFRM_ElevKartotek::btnByttForesatt2Click() {}
void TFRM_ElevKartotek::btnFjernForesatt1Click() {}
void TFRM_ElevKartotek::btnFjernForesatt2Click() {}
void TFRM_ElevKartotek::btnRedF1Click() {}
void TFRM_ElevKartotek::btnRedF2Click() {}
void TFRM_ElevKartotek::popForesatteByttClick() {}
void TFRM_ElevKartotek::popElevKopierAdresseF1Click() {}
void TFRM_ElevKartotek::popElevKopierAdresseF2Click() {}
void TFRM_ElevKartotek::KopierAdresseTelefon(bool) {}
