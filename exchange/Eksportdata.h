#pragma once

// What the export dialog shows and writes, without its widgets: the pupil rows of the current
// school and year with their derived columns, the staff rows, the photo names a photo company
// gets, the correction-scheme rows, and the exchange file that the pupil-file import reads at
// another school. Every value reaches its query as a bound parameter.

#include "platform/db/TableDef.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Malform.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Database;
class QSqlQuery;
class Dataset;
class GridView;

namespace Eksport {

// One column of a grid the export shows: its field, caption in both written forms, its header
// in the exchange file (empty: the caption) and whether it is shown before the user chooses.
struct Kolonne {
    QString felt;
    QString bokmal;
    QString nynorsk;
    QString overskrift;
    FieldType type = FieldType::Character;
    bool vist = true;

    QString tekst(Malform malform) const { return malform == Malform::Nynorsk ? nynorsk : bokmal; }
};

// The pupil grid's 80 columns in the order they start in.
const QVector<Kolonne>& Elevkolonner();
// Grid columns of a table of columns, captioned in `malform`.
QVector<GridColumn> Gridkolonner(const QVector<Kolonne>& kolonner, Malform malform);
// The memory-table fields of a table of columns.
QVector<FieldDef> Felter(const QVector<Kolonne>& kolonner);

enum class Status { Aktive, Alle, Sluttet };

// The pupil page's selection.
struct Elevutvalg {
    int skoleId = 0;
    QString skoleAr;
    int klasseId = 0; // 0: every class
    int trinn = -1;   // -1: every level (only when no class is chosen)
    Status status = Status::Aktive;
    int gruppeId = 0;        // 0: no group condition
    bool visPassive = false; // show guardians whose status is "passiv" or "død"
};

// The pupil years with pupil (e), class (k), post place (p), guardians (f1, f2) with their post
// places (p1, p2), municipality (ko) and school (s); without `visPassive` a passive or dead
// guardian is not joined. Its bound values are appended to `verdier`.
QString ElevFra(bool visPassive, QVariantList& verdier);
// The condition of a status on the pupil year (ea), starting with " AND"; empty for all.
QString StatusVilkar(Status status);
// A date column's value (a date, or ISO text as SQLite gives an aliased column); null when none.
QDate Dato(const QVariant& verdi);

// The statement of the pupil rows and its bound values.
QString ElevdataSql(const Elevutvalg& utvalg, QVariantList& verdier);

// The names of each pupil year's groups in the school's year, joined with "," (by ElevAr.Id): the
// members of the school's groups of that year, to be looked up by the pupil years of that year.
QHash<qint64, QString> ElevGrupper(Database& db, int skoleId, const QString& skoleAr);

// Reads the pupil rows into `mem` (made a memory table of the pupil columns), with the derived
// columns filled in.
void LesElevdata(Database& db, const Elevutvalg& utvalg, const QHash<qint64, QString>& grupper,
                 Dataset& mem);

// The current row of a query being read, its columns found by name once per query (a
// record's own look-up by name runs through every column, at every row) and each of its values
// read once (a driver may convert a value again at every asking).
class Rad {
public:
    explicit Rad(const QSqlQuery& q);
    // Reads the query's current row.
    void les();
    const QVariant& value(int kolonne) const;
    // Null when the query has no column of that name (compared without regard to case; of two
    // of the same name, the first).
    QVariant value(const QString& navn) const;
    int indexOf(const QString& navn) const;

private:
    const QSqlQuery& m_q;
    QHash<QString, int> m_plass; // name in lower case and as spelled → column
    QVector<QVariant> m_verdier;
};

// A row of a memory table being filled, before it is added: its values set by field.
class Minnerad {
public:
    Minnerad(const Dataset& mem, QVector<QVariant>& verdier) : m_mem(mem), m_verdier(verdier) {}
    // Throws DbError when the table has no such field.
    void sett(const QString& felt, const QVariant& verdi);
    void sett(int felt, const QVariant& verdi) { m_verdier[felt] = verdi; }
    int indexOf(const QString& felt) const; // -1 when none

private:
    const Dataset& m_mem;
    QVector<QVariant>& m_verdier;
};

// Fills a memory table with the rows of a query: each field by its name, the rest computed.
void FyllMinnetabell(Dataset& mem, const QVector<FieldDef>& felter, Database& db,
                     const QString& sql, const QVariantList& verdier,
                     const std::function<void(Minnerad&, const Rad&)>& beregn = {});

// "ddmmyy" of the birth date followed by the personal number; empty without a birth date.
QString Fodselsnummer(const QDate& fodt, const QString& personNr);
// The same, but empty when the personal number is empty (a guardian's and a corrected pupil's).
QString FodselsnummerMedPersonNr(const QDate& fodt, const QString& personNr);

// ---- The exchange file ---------------------------------------------------------------------

// A value as the exchange file holds it: dates day.month.year, yes/no as "True"/"False",
// numbers without grouping and with a decimal comma, every line break (CR LF, CR or LF) as
// "/n" and every ";" (the column separator, never quoted) as ",".
QString Filverdi(const QVariant& verdi, FieldType type);
// "Skoleår;" and the headers of the grid's shown columns in screen order; empty when none.
QString FinnHeaderTekst(const GridView& grid);
// The header and one line per row as the grid shows them.
QStringList LagOrvSkoleStreng(const GridView& grid, const QString& skoleAr);
// Writes the lines in the Windows code page, each ended by CR LF, replacing the file whole.
// `endret` (when given) gets the names the code page could not hold as they are (EndredeNavn).
bool LagOrvSkoleFil(const QString& fil, const QStringList& linjer, QString* feil,
                    QStringList* endret = nullptr);

// ---- Photo company and staff ------------------------------------------------------------

// The photo file name of a pupil by scheme 1-4 with extension `type`; empty for other schemes.
QString Bildenavn(int kode, const QString& type, qint64 id, const QString& fornavn,
                  const QString& etternavn, const QDate& fodt, const QString& personNr);

const QVector<Kolonne>& Personalkolonner();
// The school's staff (only those who have not left unless `medSluttet`) with their classes of
// the year. Throws DbError when they can't be read.
void LesPersonal(Database& db, int skoleId, const QString& skoleAr, bool medSluttet, Dataset& mem);

const QVector<Kolonne>& Fotokolonner();
// The pupils of the school and year who have not left, for a class or a level.
void LesFotodata(Database& db, int skoleId, const QString& skoleAr, int klasseId, int trinn,
                 int bildekode, const QString& bildetype, Dataset& mem);

// The correction-scheme rows: birth number, name, address, post number, municipality number
// and name, and an empty remark, for the school's pupils of the year (also those who left).
QVector<QStringList> Korreksjonsrader(Database& db, int skoleId, const QString& skoleAr,
                                      int klasseId);
// Each cell followed by a tab, each row by a line break.
QString Korreksjonstekst(const QVector<QStringList>& rader);

} // namespace Eksport
