#pragma once

// The grade book without its window: the layout of the grade grid (one band per subject, one
// column per grade field), one class's pupils and grades for a term (the snapshot), and the
// rules that decide which bands and columns a user sees and may edit. The form
// (FRMKarakter) turns these into grids; tests and the bench use them directly.

#include "platform/db/TableDef.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class Database;

// ---- Layout ---------------------------------------------------------------------------------

// The longest grade (ElevKarakter.Karakter); the grade editors take no more.
constexpr int kKarakterLengde = 40;

enum class KolonneType {
    Skjult,   // pupil data the grid keeps out of sight
    Elev,     // pupil number and name
    Markor,   // the remark marker "M"; every column after it is a grade column
    Karakter, // one grade field
};

struct KarakterKolonne {
    QString navn; // the grid column's name (KarakterGridElevNavn, KarakterGridF22)
    QString felt; // the memory-table field ("ElevNavn", "F22", "M")
    KolonneType type = KolonneType::Karakter;
    int feltId = 0; // FagKarakter.Id
    int fagId = 0;  // the subject; also the column's tag
    int band = 0;
    QString tekstBM;
    QString tekstNN;
    QString navnBM; // the grade field's full name (FagKarakter.TekstBM), for tooltips
    QString navnNN;
    int bredde = 40;
    bool valg = false; // EditType "Valg": chosen from a list
    int valgListeId = 0;
    bool heltall = false; // FeltType "Heltall"
    int feltStorrelse = 0;
    bool bareAvgang = false;
    bool tillatMerknad = false;
    bool standpunkt = false; // SkjermBM "St.p."
};

struct KarakterBand {
    int fagId = 0; // 0 for band 0, the pupil band
    QString tekstBM;
    QString tekstNN;
    QString navnBM{}; // the subject's full name (Fag.TekstBM), for tooltips
    QString navnNN{};
};

// Which school, year and school type a layout was built for.
struct ProtokollNokkel {
    int skoleId = 0;
    QString skoleAr;
    QString skoleType;
};

class GradeLayout {
public:
    // Band 0 and its pupil columns, then one band per subject that the school has a FagVis row
    // for (whatever Vis says, so that a subject switched on later needs no rebuild), in
    // Fag.Sortering order, each with its grade fields valid in `skoleAr`, in
    // FagKarakter.Sortering order. Up to 2007-2008 only the subjects of `skoleType`. Subjects
    // without a grade field that year get no band. `framdrift` is told each band as it is added.
    static GradeLayout les(Database& db, const ProtokollNokkel& nokkel,
                           const std::function<void(int band, int antall)>& framdrift = {});

    QVector<KarakterBand> band;
    QVector<KarakterKolonne> kolonner;

    // The grade fields and their kinds, in column order: two layouts with the same field set
    // show the same columns, so the grids need no rebuild.
    QString feltsett() const;
    // Index of the column of field "F" + id, or -1.
    int kolonneForFelt(int feltId) const;
    int kolonneForNavn(const QString& navn) const;
    // The memory table's fields: the pupil fields, then "F" + id per grade field.
    QVector<FieldDef> minnefelter() const;
    // Band of each subject band's first column, per subject id.
    int bandForFag(int fagId) const;
};

// True for school years up to 2007-2008, when subjects followed the school type.
bool ForNyLereplan(const QString& skoleAr);

// ---- Snapshot of a class --------------------------------------------------------------------

struct ElevRad {
    int elevArId = 0;
    int nr = 0;
    QString navn; // "Etternavn, Fornavn"
    bool fritatt = false;
    bool harMerknad = false; // ElevMerknad
    QString merknad;         // diploma remarks (only read in the spring of grade 10)
    // The texts exactly as stored (blanks kept), line breaks as LF.
    QString lererMerknad; // the term's remark
    QString merknadVedlegg;
    QString prosjektOverordnet;
    QString prosjektDeltema;
    QString karakterIdMerknad = QStringLiteral(";"); // ";22;47;"
    // Absence as stored, fractions included (the grid shows whole numbers); null when nothing
    // is registered (shown blank).
    QVariant fravTimer;
    QVariant fravDager;
    QVariant fravDagerTrinn8;
    QVariant fravTimerTrinn8;
    QVariant fravDagerTrinn9;
    QVariant fravTimerTrinn9;
    QVariant permisjon;
    QVariant permisjonTrinn8;
    QVariant permisjonTrinn9;
    QHash<int, QString> karakterer; // grade field id -> grade, as stored text
};

struct KlasseUtvalg {
    int klasseId = 0;
    QString skoleAr;
    QString termin; // "H" or "V"
    bool trinn10Var = false;
    // The diploma remarks of the class's pupil years, by pupil year (HentKlassensElevMerknader);
    // asked once, only in the spring of grade 10. Unset: none.
    std::function<QHash<int, QString>()> elevMerknader;
};

struct KlasseSnapshot {
    QVector<ElevRad> elever;

    // The pupils of the class who have not left, by number and name, with the term's grades
    // of the fields `layout` has (others are not shown), remarks, projects and absence.
    // Three reads for the class, whatever its size (four in the spring of grade 10).
    static KlasseSnapshot les(Database& db, const GradeLayout& layout, const KlasseUtvalg& utvalg);
};

// ---- Visibility and editing -----------------------------------------------------------------

struct Rettighetsgrunnlag {
    bool fagEgenRediger = false;
    bool fagAlleVis = false;
    bool fagAlleRediger = false;
    bool klasseEgenRediger = false;
    bool klasseAlleVis = false;
    bool klasseAlleRediger = false;
    bool kontaktlerer = false;
    QSet<int> underviser;    // subjects the user teaches in the class this year
    QSet<int> visteFag;      // subjects the class shows (VisteFag)
    QString karakterIdLast;  // ";22;47;"
    bool frosset = false;    // term approved or the edit toggle down
    bool trinn10Var = false; // spring of grade 10
    int trinn = 0;
    bool system = false;            // the right System
    bool systemLasKarakter = false; // the school reserves locking to System users

    bool klasseredaktor() const {
        return fagAlleRediger || klasseAlleRediger || (kontaktlerer && klasseEgenRediger);
    }
    bool last(int feltId) const;
};

struct KolonneTilstand {
    bool synlig = true;
    bool redigerbar = false;
    QString tekst; // empty: the layout's caption of the written form
};

struct Kolonnesynlighet {
    QVector<bool> bandSynlig;          // per band of the layout
    QVector<KolonneTilstand> kolonner; // per column of the layout
};

// Which subject bands and grade columns show and accept input for this user and class.
Kolonnesynlighet BeregnKolonneSynlighet(const GradeLayout& layout, const Rettighetsgrunnlag& r);

// The subjects the class shows: FagVis rows of the school with Vis set whose subject fits the
// class's curriculum and the year (from 2008-2009 its level too, before that the school type).
QSet<int> VisteFag(Database& db, int skoleId, const QString& skoleAr, const QString& lereplan,
                   int trinn, const QString& skoleType);
