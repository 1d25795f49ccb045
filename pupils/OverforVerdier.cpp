#include "pupils/OverforVerdier.h"

QString KopierElevIder;
int AntallValgteElever = 0;

QString KopierLererIder;
int AntallValgte = 0;

int OverforModus = 0;
int OverforElevId = 0;
int OverforElevNr = 0;
QString OverforElevMalform;
int OverforSkoleId = 0;
