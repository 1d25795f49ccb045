#pragma once

// The data module: the program's connection to the school database and the datasets that many
// forms share (the current school, its staff and school years, constant lists, reference
// lists, report registry, texts, tips and help, photo-naming schemes, scratch queries), the
// second connection for table packing, and the grid styles.

#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>

// A named look of grid cells, shared by every grid.
struct GridStil {
    QColor bakgrunn; // invalid = not set
    QColor tekst;
    bool fet = false;
    QString skrift; // font family; empty = not set
};

class TDM_Skjema : public QObject {
    Q_OBJECT
public:
    explicit TDM_Skjema(QObject* parent = nullptr);
    ~TDM_Skjema() override;

    // Connects dbData to the data folder and server type of the user context, opens the shared
    // sets (unless ForberedFelles did already) and builds the per-school sets. Throws DbError
    // when it can't.
    void Opprett();
    // The part of Opprett that depends on neither the user nor the school: the connection and
    // the shared lists. The logon runs it while the password is being checked.
    void ForberedFelles();
    // Rebuilds the per-school sets for BrukerTilgang.SkoleId.
    void InitGlobalSql();
    // The second connection, used only by table packing; connected on first use.
    Database& KobleTilRydd();

    Database dbData;
    Database dbDataRydd;

    Dataset TSkole{QStringLiteral("TSkole")};
    Dataset TLerer{QStringLiteral("TLerer")};
    Dataset sqlSkoleAr{QStringLiteral("sqlSkoleAr")};
    Dataset sqlMalform{QStringLiteral("sqlMalform")};
    Dataset sqlLov{QStringLiteral("sqlLov")};
    Dataset sqlLMS{QStringLiteral("sqlLMS")};
    Dataset sqlPedagogikk{QStringLiteral("sqlPedagogikk")};
    Dataset sqlTips{QStringLiteral("sqlTips")};
    Dataset sqlHjelp{QStringLiteral("sqlHjelp")};
    Dataset sqlRapporter{QStringLiteral("sqlRapporter")};
    Dataset sqlTekst{QStringLiteral("sqlTekst")};
    Dataset sqlSkoleType{QStringLiteral("sqlSkoleType")};
    Dataset sqlMerknad{QStringLiteral("sqlMerknad")};
    Dataset sqlPoststed{QStringLiteral("sqlPoststed")};
    Dataset sqlKommune{QStringLiteral("sqlKommune")};
    Dataset sqlFylke{QStringLiteral("sqlFylke")};
    Dataset memBildeNavn{QStringLiteral("memBildeNavn")};
    Dataset sqlRun{QStringLiteral("sqlRun")};
    Dataset sqlRun2{QStringLiteral("sqlRun2")};

    // The grid styles by name: Oppslag, Sperret, Normal, Selection, Feil,
    // KarakterOppslagNormal, KarakterOppslagFocus, SkriveBeskytt, SelectionFreg.
    QHash<QString, GridStil> dbgStiler;
    // Read-only forms take the shared read-only colour into the SkriveBeskytt style.
    void SettSkriveBeskyttFarge(const QColor& farge);

private:
    void byggStiler();
    void settFeltRegler();
    void aapneFelles(Dataset& ds, const QString& sql, const QString& tabell);
    void aapneSkoleSett(Dataset& ds, const QString& sql, const QString& tabell, int sett);
    void fyllBildeNavn();

    bool m_felleslest = false; // ForberedFelles has run on this connection
};

// The one data module, created by the logon after a successful logon.
extern TDM_Skjema* DM_Skjema;

// A date typed into a form's date field (every bound date edit uses this one reading): an
// empty text stores null, a readable date is stored; anything else is refused with a DbError
// "Ugyldig dato!", told by whoever refused it as every refusal is, so the stored date stays and
// a bound control keeps the typed text for the user to correct.
void SettDatoTekst(Dataset& ds, const QString& felt, const QString& tekst);
