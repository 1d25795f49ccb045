#pragma once

// The user's own class list: its set-up (columns, sort order, font and page) as the sectioned
// text stored per school in OppsettRapport, the field catalogue it picks from, the pupil query it
// prints and the stored set-ups of a school. Shared by the editor on the printouts dialog's page
// and the report form, which gets the editor's set-up through the selection snapshot.

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class Database;

// One printed column.
struct Egenkolonne {
    int id = 0;        // 1 to 10
    QString felt;      // catalogue name, "<Ingen>" (no column) or "<Rute>" (an empty box)
    QString tittel;    // EgenTittel
    int avstand = 0;   // AvstandVenstre: millimetres of space before the column
    int bredde = 0;    // millimetres
    QString justering; // "Venstre", "Høyre", "Midtstill"
    bool fet = false;
    bool uthev = false; // italic
    bool understrek = false;
    bool skygge = false; // grey shading behind the column
    bool ramme = false;  // a frame around the cell
    bool operator==(const Egenkolonne&) const = default;
};

struct Egensortering {
    QString felt;
    int sorter = 0;  // rows apply in ascending order
    QString retning; // "Opp" or "Ned"
    bool operator==(const Egensortering&) const = default;
};

struct Egenoppsett {
    QString skrift;          // font name
    QString skriftStr;       // points, as typed
    QString hoyde;           // row height in millimetres, as typed (decimal comma)
    bool liggende = false;   // landscape
    bool understrek = false; // a line under every row
    QList<Egenkolonne> kolonner;
    QList<Egensortering> sortering;
    bool operator==(const Egenoppsett&) const = default;
};

inline const QString kIngenFelt = QStringLiteral("<Ingen>");
inline const QString kRuteFelt = QStringLiteral("<Rute>");

// Reads a set-up text. A missing section leaves its list empty; a missing orientation is
// portrait; values follow the field-name line of their section.
Egenoppsett LesEgenoppsett(const QString& tekst);
// The set-up text: sections [Generelt], [Oppsett] and [Sortering], CR LF line ends. Sort rows
// without a field are left out. A ";" inside a value would split it on reading, so it is
// written as ",".
QString SkrivEgenoppsett(const Egenoppsett& oppsett);
// The columns and sort order of a new list (Nr, Navn, Født by name); the general values of
// `generelt` are kept.
Egenoppsett StandardEgenoppsett(const Egenoppsett& generelt = {});

// The printable width in millimetres: 257 landscape, 170 portrait.
int Utskriftsbredde(bool liggende);
// The right edge of the last column: widths and distances added up.
int Kolonnebredde(const Egenoppsett& oppsett);
// The warning when the columns are wider than the page; empty when they fit.
QString Breddevarsel(const Egenoppsett& oppsett);

// A field of the catalogue (OppsettRapportStandardverdier, Kode 1).
struct Katalogfelt {
    QString felt;
    QString tittel;
    int avstand = 0;
    int bredde = 0;
    QString justering;
    QString uttrykk;    // SqlSortering: the column in the query and its sort key
    bool norsk = false; // SorterÆØÅ
};
// The catalogue in Felt order, "<Ingen>" and "<Rute>" included.
QList<Katalogfelt> LesKatalog(Database& db);
// A field of the group tables: its name contains "gruppe" in any case.
bool Gruppefelt(const QString& felt);
// Fills a column from the catalogue when its field is chosen: title, distance, width and
// alignment; "<Ingen>" clears them.
void VelgFelt(Egenkolonne& kolonne, const QString& felt, const QList<Katalogfelt>& katalog);

struct Egenfilter {
    int skoleId = 0;
    QString skoleAr;
    int klasseId = 0;
    std::optional<int> trinn;
    int gruppeId = 0;
    int lererId = 0; // the pupil year's own contact teacher
};
struct Egensporring {
    QString sql;
    QVariantList parametre;
    bool medGrupper = false;
};
// The pupil query of the list: every catalogue field named by its Felt (group fields only when
// the group tables are joined: a printed or sorted group field or a chosen group), the current
// school and school year, pupils who have not left, ordered by the sort rows.
Egensporring ByggEgensporring(const QList<Katalogfelt>& katalog, const Egenoppsett& oppsett,
                              const Egenfilter& filter, bool sorterNorsk);

// The set-ups stored for a school (OppsettRapport), by title.
struct LagretOppsett {
    qint64 id = 0;
    QString tittel;
    QString tekst;
};
QList<LagretOppsett> HentLagredeOppsett(Database& db, int skoleId);
qint64 LeggTilOppsett(Database& db, int skoleId, const QString& tittel, const QString& tekst);
// Only a set-up of the school is changed or deleted.
void LagreOppsettTekst(Database& db, int skoleId, qint64 id, const QString& tekst);
void EndreOppsettTittel(Database& db, int skoleId, qint64 id, const QString& tittel);
void SlettOppsett(Database& db, int skoleId, qint64 id);
