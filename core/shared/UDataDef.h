#pragma once

// The user context: plain records and process-wide values that every form and report reads.

#include "platform/db/ServerKind.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

class Database;
class GridView;
class QWidget;

struct TSkole {
    int Id = 0;
    QString Navn;
};

struct TBrukerTilgang {
    int BrukerId = 0;
    QString Navn;
    QString BrukerNavn;
    // The stored hash of the row's password, filled only for the offline grade-entry file
    // (HentBrukerTilgang); the logon keeps no password, typed or hashed.
    QString PassordHash;
    int SkoleId = 0;
    QVector<TSkole> arSkole;
    bool Utskrifter = false;
    bool Karakter = false;
    bool Grunnlagsdata = false;
    bool Oppsett = false;
    bool System = false;
    bool Eksamen = false;
    bool Fronter = false;
    bool Personale = false;
    bool FagEgenRediger = false;
    bool FagAlleVis = false;
    bool FagAlleRediger = false;
    bool KlasseEgenRediger = false;
    bool KlasseAlleVis = false;
    bool KlasseAlleRediger = false;
    bool GrunnlagsdataRediger = false;
    bool Superbruker = false;
    bool Skrivebeskytt = false;
    int RapportGruppe = 0;
};

struct TTilgangKlasseFag {
    QString SkoleAr; // at most 9 characters
    int KlasseId = 0;
    int FagId = 0;
};

struct TPostNr {
    QString PostNr;
    QString PostSted;
    QString KommuneNr;
    QString Utvalg;
};

struct TVelgElev {
    QVector<int> arId;
    QString Trinn;
    QString Sql;
};

struct TKarMerknad {
    QString ElevNavn;
    int ElevArId = 0;
    QString Malform;
    QString Fag;
    int KarakterId = 0;
    QString StpTermin;
    QString Merknad;
    QString MerknadKode;
    QString LererMerknadKode;
    QString LererMerknad;
    bool Skrivebeskyttet = false;
    bool Endret = false;
};

struct TFagkodeInfo {
    QString Fagkode; // at most 10 characters
    QString Fagnavn;
    int Trinn = 0;
    bool OK = false;
};

struct TEksportSchedule {
    QString Tid;
    QString Dager;
    bool Oppdatert = false;
};

// ---- Process-wide values -------------------------------------------------------------------

extern QString ProgNavn;
extern QString ProgVersjon;
extern QString ProgDato;

extern QString ExeMappe; // program folder, with a trailing separator
extern QString ExeFil;
extern QString DataMappeSti; // data folder, without a trailing separator
extern ServerKind ServerType;
extern int LoggNiva;

extern bool StartOK;
// The program has begun to end without asking (ProgramSlutt); set once per run. The dialog
// gate keeps it, since it is the gate that stops a step waiting when the end comes.
bool ProgrammetSlutter();
extern TBrukerTilgang BrukerTilgang;
extern QVector<TTilgangKlasseFag> TilgangKlasseFag;
extern bool SorterNorsk;

extern QString AktivtSkoleAr;
extern QString AktivTermin;
extern QString AktivSkoleType;
extern QString AktivMalform;
extern QString AktivtSkolenavn;
extern QString AktivPedagogikk;
extern bool TerminGodkjent;
extern int AktivKlasseId;
extern int AktivtTrinn;
extern QString AktivLereplan;
extern QString AktivKarakterIdLast;

extern TPostNr ValgtPostNr;
extern TVelgElev ElevValg;
extern TKarMerknad KarMerknad;
extern TFagkodeInfo FagkodeInfo;
extern TEksportSchedule EksportSchedule;
extern QString ValgtRetningsnummer;
extern int FlyttemeldingId;

extern QStringList LumoInnListe;
extern QStringList LumoUtListe;
extern QStringList StoppfilListe;
extern QStringList KlasselisteFeltListe;
extern QStringList OppsettTekstListe;

extern bool EgenStoppfil;

extern int FargeBits;
extern QColor FargeNormal;
extern QColor FargeSkrivebeskyttet;
extern QColor FargeMerknad;
extern QColor FargeFeil;

extern QList<QPixmap> SkjemaBilder;
extern QWidget* AktivtGrid;
extern GridView* AktivtGridView;
extern bool ProtokollTegnet;

// Fixed program values set by the main block.
inline constexpr const char* kProgNavn = "Orv Skole";
inline constexpr const char* kProgVersjon = "2025.1";
inline constexpr const char* kProgDato = "24.02.2025";

// Chooses the four shared field colours by the screen's colour depth (bits per pixel).
void SettFarger(int bitsPerPixel);

// After a successful logon: the school's name-order setting, the user's teaching assignments
// in every school and year, the empty shared lists, EgenStoppfil cleared. Reads through `db`
// (the upgrade form's connection; the data module does not exist yet).
void InitGlobaleData(Database& db);

// Puts every process-wide value back to its program-start state (zero or empty).
void NullstillGlobaleData();
