#pragma once

// A small report registry of our own in place of the template's rows, and a logged-on dialog
// over it.

#include "TestInnlogging.h"

#include <QString>
#include <QVector>

class TFRM_Utskrifter;

namespace Rapportregister {

struct Rad {
    int id = 0;
    QString skoleType = QStringLiteral("-");
    QString malform = QStringLiteral("-");
    QString fra = QStringLiteral("-");
    QString til = QStringLiteral("-");
    double sortering = 0;
    bool taMed = true;
    bool utskrift = true;
    QString utvalg = QStringLiteral("Ingen");
    int gruppe = 1;
};

// Replaces the registry and the group rows with these rows; titles are "R<id>" / "N<id>".
void skriv(Database& db, const QVector<Rad>& rader);

// The ids of the report list, in list order.
QVector<int> ider();

// Sets the parts of the user context the list depends on.
void settKontekst(const QString& skoleType, const QString& malform, const QString& skoleAr,
                  bool eksamen = false, int gruppe = 1);

} // namespace Rapportregister
