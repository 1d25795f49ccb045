#pragma once

// The texts of the system dialog in both written forms: the captions of its controls and the
// explanatory texts of the download and packing pages.

#include "platform/ui/Malform.h"

#include <QString>

class CaptionTable;

// The captions of the system dialog's named controls, applied in its SettSprak.
const CaptionTable& SystemTekster();

// The download page: what "Oppdater" does, with the update server's host and the product's
// web pages.
QString NedlastingInfoTekst(Malform malform, const QString& server, const QString& nettside);

// The packing page: what packing does and that nobody else may run the program meanwhile.
QString RyddInfoTekst(Malform malform);
