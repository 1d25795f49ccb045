#pragma once

// What every report form shares. A report form (TRapp_ and the registry id in three digits) is
// never shown: it holds the report object Rapport with the queries and pipelines that feed it.
// Its constructor does all the work that needs the selection: it asks the selection snapshot
// (Utvalg) the printouts dialog took of the report's page, completes and opens its queries, sets
// the title block and switches its captions to the user's written form and school type. The
// printouts dialog then runs Rapport into the preview, to the printer or to a PDF file, and frees
// the form at the next run.
//
// File reports hold no report: their constructor writes the file; they may still use the free
// helpers below.

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Malform.h"
#include "reports/Utvalg.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class QWidget;

// Pairs of captions, Bokmål first.
using Ordliste = QList<QPair<QString, QString>>;

class TRappSkjema : public QObject {
    Q_OBJECT
public:
    TRappSkjema(QWidget* eier, const Utvalg& utvalg);
    ~TRappSkjema() override;

    // The selection the report was made with; it never changes.
    const Utvalg& utvalg() const { return m_utvalg; }

    // The banded report: A4 in millimetres, laid out by the report's own form.
    Report Rapport{QStringLiteral("Rapport")};

protected:
    // A query on the data module's connection, owned by the form.
    Dataset* lagSporring(const QString& navn);
    // Pipelines owned by the form (they must outlive the runs of Rapport).
    DatasetPipeline* lagPipeline(Dataset* data, const QString& navn);
    TablePipeline* lagPipeline(const ReportTable* tabell, const QString& navn);

    // The last step of creation: Nynorsk captions when AktivMalform is Nynorsk, then the wording
    // of kindergartens and after-school care when AktivSkoleType is "BA" or "SF".
    void SettMalformOgSkoletype();
    // The caption pairs of this report; the common ones unless a form adds its own.
    virtual Ordliste nynorskOrd() const;
    virtual Ordliste skoletypeOrd() const;
    // Per pupil, for reports that follow each pupil's written form.
    void SettSprak(Malform malform);
    void SettNynorsk();

private:
    const Utvalg m_utvalg;
    std::vector<std::unique_ptr<DataPipeline>> m_pipelines;
};

// The report object of a created form; nullptr for forms without one (file reports).
Report* RapportAv(QObject* skjema);

// ---- Pupils ----------------------------------------------------------------------------------

struct Elevfilter {
    int klasseId = 0;                // 0: every class
    std::optional<int> trinn;        // class level
    int gruppeId = 0;                // 0: no group (and no group join)
    bool skjulIkkeOffentlig = false; // leave out pupils not for public lists
    bool alleSkoleAr = false;        // every school year, not only the current one
    bool medSluttet = false;         // pupils who have left as well
};

// FROM and WHERE of a pupil query over ElevAr joined to Elev and Klasse (and ElevGruppe when a
// group is chosen), with the values bound in order.
struct SqlUtvalg {
    QString fra;
    QString hvor;
    QVariantList parametre;
};
SqlUtvalg StandardElevutvalg(const Elevfilter& filter);

// ORDER BY text of the name key of a table with Etternavn and Fornavn (SorterNorsk decides).
QString Navnenokkel(const QString& tabell = QStringLiteral("Elev"));
// The same always read as "Sorter aa som å" asks: last name, then first name, each lower-cased
// with "aa" read as "å". Two keys, not one text: a blank or a hyphen in a double last name must
// not sort before the text between the names.
QString NorskNavnenokkel(const QString& tabell);
// The name key of two expressions (a last name and a first name), e.g. columns of a UNION,
// which carry no collation of their own: read as "Sorter aa som å" asks when `norsk` is set.
QString Navnenokkel(const QString& etternavn, const QString& fornavn, bool norsk);
// ORDER BY text of one text expression lower-cased with "aa" read as "å".
QString AaSomAaNokkel(const QString& uttrykk);

// A pupil's written form: the pupil year's own, or AktivMalform when that is empty.
QString ElevMalform(const QVariant& elevArMalform);
// Adds the calculated field ElevMalform to a query that reads ElevAr.Malform as `felt`.
void LeggTilElevMalform(Dataset& sporring, const QString& felt = QStringLiteral("Malform"));

// Counts of one class (none without one): pupils who have not left, at the current school, with the
// public-list choice; written form from the pupil year or the school's when that is empty.
struct Klassetelling {
    int gutter = 0;
    int jenter = 0;
    int ukjent = 0; // Kjonn empty or NULL
    int totalt = 0;
    int bokmal = 0;
    int nynorsk = 0;
};
Klassetelling TellKlasse(int klasseId, bool skjulIkkeOffentlig = false);

// The class's contact teachers as one comma-separated text (names or initials).
QString Kontaktlererlinje(int klasseId, bool initialer = false);

// ---- Texts -----------------------------------------------------------------------------------

bool Nynorsk();         // AktivMalform is Nynorsk
bool Barnehage();       // AktivSkoleType is "BA" or "SF"
QString Terminnavn();   // "Høst" ("Haust" in Nynorsk) or "Vår"
QString SkoleMalform(); // the current school's Malform
QString Kommunenavn();  // the current school's KommNavn

// The school, title (followed by the school year), term and municipality labels of a report,
// where its layout has them: lblSkolenavn or lblSkole, lblTittel, lblTermin, lblKommune.
void SettTittelblokk(Report& rapport, const QString& tittel);

// Every static text item of the report (sub-reports too) whose caption is one side of a pair
// gets the other side: to Nynorsk when `tilNynorsk`, else back to Bokmål.
void OversettTekster(Report& rapport, const Ordliste& ord, bool tilNynorsk);
// Shows or hides a column's heading and data items together.
void VisKolonne(Report& rapport, const QStringList& elementer, bool vis);

// How a data field prints in lists: a date "dd.mm.yyyy" (also an ISO date read as text), a whole
// number without decimals, any other text without the padding of fixed-width columns.
QString Felttekst(const QVariant& verdi);
// A trimmed text value of a query row (for calculated fields).
QString Radtekst(const Dataset& sporring, int rad, const QString& felt);
// "Etternavn, Fornavn", each part right-trimmed.
QString Personnavn(const QVariant& etternavn, const QVariant& fornavn);
// A date field (a date, or an ISO date read as text) as a date; null when it holds none.
QDate Datoverdi(const QVariant& verdi);
// A date field printed with a Qt date pattern; empty when it holds no date.
QString Datotekst(const QVariant& verdi, const QString& monster);
// An address block: the address right-trimmed and a line break (nothing when null), then, when
// there is a post number, the number, a blank and the place, or `ukjentSted` when the post
// number is not in Poststed.
QString Adressetekst(const QVariant& adresse, const QVariant& postNr, const QVariant& sted,
                     const QString& ukjentSted);
// Adds the calculated field `felt` to a query that reads Adresse, PostNr and Sted (the place from
// Poststed joined outer): the address block of Adressetekst.
void LeggTilAdressefelt(Dataset& sporring, const QString& felt, const QString& ukjentSted);
// Adds the calculated field Navn to a query that reads Etternavn and Fornavn.
void LeggTilNavnefelt(Dataset& sporring,
                      QString (*navn)(const QVariant& etternavn, const QVariant& fornavn));
// A guardian counts in lists when its Status is "aktiv" or empty.
bool ForesattAktiv(const QVariant& status);

// The page header of lists: the title lblTittel (14 bold, left) and the school name
// lblSkolenavn (10 bold, right-aligned), `hoyde` mm high; the rest of the header goes below.
ReportBand* LagTittelhode(Report& rapport, double hoyde);
// A static text item, bold when asked.
ReportItem* Ledetekst(ReportBand* band, const QString& navn, const QRectF& sted,
                      const QString& tekst, bool fet = false);
// A name that must print whole (a signature, the contact teachers): smaller on one line down
// to `floor` points, then on two lines within its box; with `floor` 0 on two lines at its own
// size first, smaller only where they do not fit.
ReportItem* HeltNavn(ReportItem* navn, double floor);
// Caption and bold value lines of a header (lblUtvalg1/Utvalg1, ...), 4.5 mm apart from `y`,
// the values `etikettbredde` mm from the left.
void Utvalgslinjer(ReportBand* band, double y, double etikettbredde,
                   const QList<QPair<QString, QString>>& linjer);

// ---- The class block -------------------------------------------------------------------------

// The block that opens each class of a class list: a group on KlasseId with a new page per
// class, showing "Klasse:" and the class name (field KlasseNavn), "Kontaktlærer:" and the
// class's contact teachers, "Termin:", "Dato:" and "Rom:" (field Rom). Before each class the
// contact teachers are looked up for it and `perKlasse` (when given) runs with the class id.
struct Klasseblokk {
    ReportGroup* gruppe = nullptr;
    ReportBand* hode = nullptr;
};
Klasseblokk LagKlasseblokk(Report& rapport, double hoyde, bool initialer,
                           std::function<void(int klasseId)> perKlasse = {});
