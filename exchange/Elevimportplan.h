#pragma once

// The steps of the pupil-file import that the update import shares: a previewed row read into
// the values to write, the school's years, the class step and the finding of a guardian. The
// update import must read and match rows exactly as the import does.

#include "exchange/Elevimport.h"

#include <QDate>
#include <QPair>
#include <QSet>
#include <QVariant>

namespace Elevimport::detalj {

using Kolonner = QVector<QPair<QString, QVariant>>;

struct Foresattrad {
    bool med = false;
    QString fornavn;
    QString etternavn;
    // The non-empty contact values to look for, by column.
    Kolonner kontakt;
    Kolonner felt;
};

struct Elevrad {
    QString skoleAr;
    QString klassenavn;
    int trinn = 0;
    QVariant nr;
    QDate fodt;
    QString personNr;
    Kolonner felt; // names, dates and every ticked column, in the order written
    Foresattrad foresatt[2];
    QString malform;
};

// A row's values; a birth date that is no date is told through `melding`. A date with a
// two-digit year or none is read as on `idag`.
Elevrad planElev(const QStringList& rad, const Valg& valg, const QSet<QString>& skoleAr,
                 const QString& aktivtSkoleAr, const QDate& idag,
                 const std::function<void(const QString&)>& melding);
QSet<QString> skolensAr(Database& db, int skoleId);
// Chooses each class's year (told when the file's year is one the school lacks).
void velgKlasseAr(QVector<TKlasser>& klasser, const Valg& valg, const QSet<QString>& skoleAr,
                  const Skolekontekst& skole, const std::function<void(const QString&)>& melding);
int finnEllerLagKlasse(Database& db, const TKlasser& k, int skoleId, Resultat& resultat);
// The school's guardian of the row's name and one equal contact value, or a new one.
int finnEllerLagForesatt(Database& db, const Foresattrad& f, int skoleId, Resultat& resultat);
// The transfer of a preview: the classes' years chosen and every row planned (messages first),
// then in one transaction the classes found or created and each row written by `skrivRad`; a
// failure names the preview's row.
Resultat overfor(Database& db, Forhandsvisning& kilde, const Valg& valg, const Skolekontekst& skole,
                 const std::function<void(const QString&)>& melding,
                 const std::function<void(const Elevrad&, Resultat&)>& skrivRad);
// Writes the columns of row `id` of `tabell` (empty texts as '').
void oppdater(Database& db, const char* tabell, int id, const Kolonner& felt);

} // namespace Elevimport::detalj
