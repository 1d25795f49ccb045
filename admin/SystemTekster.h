#pragma once

// The explanatory texts of the system dialog's download and packing pages, in both written
// forms.

#include <QString>

// The download page: what "Oppdater" does, with the update server's host and the product's
// web pages.
QString NedlastingInfoTekst(bool nynorsk, const QString& server, const QString& nettside);

// The packing page: what packing does and that nobody else may run the program meanwhile.
QString RyddInfoTekst(bool nynorsk);
