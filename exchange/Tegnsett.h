#pragma once

// What the user is told when a file in the Windows code page could not hold every letter of the
// names written into it (see toWindows1252Repertoire).

#include "platform/ui/Malform.h"

#include <QString>
#include <QStringList>

// The ";"-fields of `linjer` that the code page changes, "original → written" once each.
QStringList EndredeNavn(const QStringList& linjer);

// The message for the changed names; empty when none changed.
QString EndredeNavnTekst(const QStringList& endret, Malform malform);
