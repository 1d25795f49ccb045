#pragma once

// The card's interfaces are declared where the card lives (pupils/ is below admin/).
#include "pupils/Elevkortkobling.h"
