#pragma once

// Who may do what in the grade book beyond the grade columns (Karakterprotokoll.h): locking a
// grade field, the pages "Prosjekt" and "Merknad" with their columns, the exemption, and the
// state of every entry of the grade grid's context menu. Rules over one rights snapshot
// (Rettighetsgrunnlag), without a window, so that tests ask them directly.

#include "platform/ui/Malform.h"
#include "pupils/Karakterprotokoll.h"

#include <QString>
#include <QVector>

#include <optional>

// Grade-field locks of a class (Klasse.KarakterIdLast): ";" + id + ";" per locked field, in
// the order they were locked, at most this many characters.
constexpr int kMaksKarakterIdLast = 150;

// `last` with field `feltId` locked (appended unless it is there) or unlocked (every
// occurrence removed). Nothing when the result would be longer than kMaksKarakterIdLast.
std::optional<QString> VekslLas(const QString& last, int feltId, bool las);

// May the user lock or unlock a grade field of subject `fagId`.
bool TillatLasKarakter(const Rettighetsgrunnlag& r, int fagId);

// The exemption entry ("Eleven fritatt for karakterer") takes input.
bool FritattTillatt(const Rettighetsgrunnlag& r);

struct SideTilgang {
    bool prosjekt = false; // page "Prosjekt" shown and enabled
    bool merknad = false;  // page "Merknad" shown and enabled
    // The project and remark columns take input (the remark column "Merknad" never does).
    bool kolonnerRedigerbar = false;
};

// The pages "Prosjekt" (only before 2009-2010) and "Merknad", and their columns.
SideTilgang BeregnSideTilgang(const Rettighetsgrunnlag& r, const QString& skoleAr);

// ---- The grade grid's context menu ------------------------------------------------------------

struct MenyKontekst {
    bool karakterkolonne = false;   // the focused column lies after the column "M"
    int feltId = 0;                 // its grade field
    int fagId = 0;                  // its subject
    bool kolonneRedigerbar = false; // it takes input
    bool tillatMerknad = false;     // its grade may carry remarks (TillatMerknad)
    bool merknadSideAktiv = false;  // the page "Merknad" is enabled
    bool elevFritatt = false;       // the focused pupil is exempt from grades
    QString skoleAr;
    QString termin; // "H" or "V"
    Malform malform = Malform::Bokmal;
    int trinn = 0;
};

struct MenyPunkt {
    QString navn; // the action's objectName
    bool synlig = true;
    bool aktiv = false;
    bool avkrysset = false;
    QString tekst; // empty: the caption stays as it is
};

// Every entry of the menu, in menu order.
QVector<MenyPunkt> BeregnKarakterMeny(const Rettighetsgrunnlag& r, const MenyKontekst& k);
// The entry of `meny` named `navn` (an empty entry when there is none).
MenyPunkt MenyPunktFor(const QVector<MenyPunkt>& meny, const QString& navn);
