#include "pupils/KopierElever.h"

QString KopierElevIder;
int AntallValgteElever = 0;
