// Simple lists of people: the staff list with optional columns (report 2), the birthdays of the
// staff (33) and of the pupils (30) by month, and the pupils in alphabetical order in two
// columns under their initial letter (34).

#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// The item takes the field's own name, so a column can later be fetched with findItem by its field
// name, which lukkHull depends on. Callers choose the horizontal alignment alone; the text sits at
// the top whatever they pass.
ReportItem* datafelt(ReportBand* band, const QString& felt, const QRectF& sted,
                     Qt::Alignment just = Qt::AlignLeft) {
    ReportItem* item = band->addDataText(felt, sted, felt);
    item->setFormat(Felttekst);
    item->setAlignment(just | Qt::AlignTop);
    return item;
}

// For cells that may hold several lines, such as an address or the telephone and e-mail memo: the
// text wraps, and the item may grow with it.
void strekk(ReportItem* item) {
    item->setWordWrap(true);
    item->setStretch(true);
}

// "Dato:" and today's date at (x, y).
void datolinje(ReportBand* band, double x, double y) {
    Ledetekst(band, QStringLiteral("lblDato"), {x, y, 12, 4.5}, QStringLiteral("Dato:"));
    band->addSystemValue(QStringLiteral("Dato"), {x + 12, y, 25, 4.5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
}

// The school year line in 12 bold: "Skoleåret", or "Driftsåret" for kindergartens.
void skolearslinje(ReportBand* band, double y) {
    ReportItem* ar =
        Ledetekst(band, QStringLiteral("lblSkolear"), {0, y, 80, 6},
                  (Barnehage() ? QStringLiteral("Driftsåret ") : QStringLiteral("Skoleåret ")) +
                      AktivtSkoleAr,
                  true);
    ar->setFontSize(12);
}

// A pupil filter of the pages with a level and a class: a chosen class decides alone.
void klasseEllerTrinn(const Utvalg& u, const char* trinnboks, const char* klasseboks,
                      QStringList& vilkar, QVariantList& verdier) {
    const int klasseId = u.id(QString::fromUtf8(klasseboks));
    const std::optional<int> trinn = u.trinn(QString::fromUtf8(trinnboks));
    // An id of zero or below counts as no class chosen. A chosen class makes the level drop out of
    // the query, and with neither set no condition is added. Each condition goes in together with
    // its value, because the question marks are bound by position: after a caller's two values,
    // the class id is the third.
    if (klasseId > 0) {
        vilkar << QStringLiteral("ElevAr.KlasseId = ?");
        verdier << klasseId;
    } else if (trinn) {
        // This needs Klasse joined in the caller's query, as reports 30 and 34 both do.
        vilkar << QStringLiteral("Klasse.KlasseTrinn = ?");
        verdier << *trinn;
    }
}

// Sluttet may be NULL, and NULL = FALSE is not true in SQL, so without the IS NULL test those
// staff members would vanish from the lists. The outer parentheses keep the OR together when the
// text is joined to other conditions with AND.
const QString kAktiv = QStringLiteral("(Lerer.Sluttet IS NULL OR Lerer.Sluttet = FALSE)");

// ---- Report 2: the staff ---------------------------------------------------------------------

// "Etternavn, Fornavn"; the last name alone (no comma) when there is no first name.
QString Personalnavn(const QVariant& etternavn, const QVariant& fornavn) {
    const QString etter = etternavn.toString().trimmed();
    const QString for_ = fornavn.toString().trimmed();
    return for_.isEmpty() ? etter : etter + QStringLiteral(", ") + for_;
}

// Builds up to four lines: telephone, mobile, e-mail and the OffEpost address. The two numbers
// bring their own line break after them, while OffEpost brings one before it.
QString TlfEpost(const Dataset& ds, int rad) {
    QString tekst;
    const QString tlf = Radtekst(ds, rad, QStringLiteral("Telefon"));
    const QString mob = Radtekst(ds, rad, QStringLiteral("Mobil"));
    if (!tlf.isEmpty())
        tekst += QStringLiteral("Tlf: ") + tlf + u'\n';
    if (!mob.isEmpty())
        tekst += QStringLiteral("Mob: ") + mob + u'\n';
    tekst += Radtekst(ds, rad, QStringLiteral("Epost"));
    const QString off = Radtekst(ds, rad, QStringLiteral("OffEpost"));
    if (!off.isEmpty())
        tekst += u'\n' + off;
    // Trimming removes the break left at either end when parts are missing. With only a mobile
    // number 900 the text is "Mob: 900" and a break, and the break goes; with only OffEpost it is
    // the leading one.
    return tekst.trimmed();
}

// The constructor builds the whole report, and its order matters. The check boxes are read first
// because both the query and the layout depend on them, lagSider needs the opened query for the
// count in the header, and lukkHull moves items that lagSider has made.
class TRapp_002 : public TRappSkjema {
public:
    TRapp_002(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        m_init = u.avkrysset(QStringLiteral("chkPersonalInitialer"));
        m_adresse = u.avkrysset(QStringLiteral("chkPersonalAdresse"));
        m_tlf = u.avkrysset(QStringLiteral("chkPersonalTlfEpost"));
        m_dato = u.avkrysset(QStringLiteral("chkPersonalFodt"));
        m_pnr = u.avkrysset(QStringLiteral("chkPersonalPersonnr"));
        m_kode = u.avkrysset(QStringLiteral("chkPersonalKode"));
        m_sluttet = u.avkrysset(QStringLiteral("chkPersonaleSluttet"));
        lesPersonale();
        lagSider();
        lukkHull();
        SettTittelblokk(Rapport, QString());
        Rapport.findItem(QStringLiteral("lblTittel"))
            ->setText(m_sluttet ? QStringLiteral("Tidl. personale ved skolen")
                                : QStringLiteral("Personale ved skolen"));
        SettMalformOgSkoletype();
    }

private:
    void lesPersonale();
    void lagSider();
    void lukkHull();
    // The birth date and the personal number share the column FodtPnr, so it is shown when either
    // is chosen.
    bool fodt() const { return m_dato || m_pnr; }

    bool m_init = false, m_adresse = false, m_tlf = false, m_dato = false, m_pnr = false,
         m_kode = false, m_sluttet = false;
    // Null until lesPersonale has run; lagSider reads its row count without a check.
    Dataset* m_personale = nullptr;
};

// Gathers the conditions, runs the query with the calculated fields added, and hands the result to
// the report. The open comes before the constructor's call to lagSider, which prints the number of
// rows.
void TRapp_002::lesPersonale() {
    QStringList vilkar{QStringLiteral("Lerer.SkoleId = ?"),
                       m_sluttet ? QStringLiteral("Lerer.Sluttet = TRUE") : kAktiv};
    // Values must stand in the order of the question marks. The status condition is plain text
    // without one, so a chosen code becomes the second value, right after the school.
    QVariantList verdier{BrukerTilgang.SkoleId};
    const QString kodeboks = QStringLiteral("cbPersonalAnsattKode");
    if (utvalg().sortering(kodeboks) > 0) { // the first item is every code
        vilkar << QStringLiteral("Lerer.Kode = ?");
        verdier << utvalg().tekst(kodeboks);
    }
    m_personale = lagSporring(QStringLiteral("sqlPersonale"));
    // The left join keeps a staff member whose postal code is empty or not found in Poststed; an
    // inner join would drop the person and lower the count in the header. Lerer.Id at the end of
    // the order gives people with equal names a fixed sequence.
    m_personale->setSql(
        QStringLiteral("SELECT Lerer.Id AS Id, Lerer.Etternavn AS Etternavn, Lerer.Fornavn AS "
                       "Fornavn, Lerer.Initialer AS Initialer, Lerer.Adresse AS Adresse, "
                       "Lerer.PostNr AS PostNr, Poststed.Poststed AS Sted, Lerer.Telefon AS "
                       "Telefon, Lerer.Mobil AS Mobil, Lerer.Epost AS Epost, Lerer.OffEpost AS "
                       "OffEpost, Lerer.Født AS Fodt, Lerer.PersonNr AS PersonNr, Lerer.Kode AS "
                       "Kode FROM Lerer LEFT JOIN Poststed ON Poststed.Postnr = Lerer.PostNr "
                       "WHERE %1 ORDER BY %2, Lerer.Id")
            .arg(vilkar.join(QStringLiteral(" AND ")), Navnenokkel(QStringLiteral("Lerer"))),
        verdier);
    // The SQL returns no Navn or FullAdresse column, yet lagSider prints both; they are supplied
    // by these two calls.
    LeggTilNavnefelt(*m_personale, Personalnavn);
    LeggTilAdressefelt(*m_personale, QStringLiteral("FullAdresse"), QString());
    m_personale->addCalculatedField(QStringLiteral("TlfEpost"), [](const Dataset& ds, int rad) {
        return QVariant(TlfEpost(ds, rad));
    });
    // The flags are copied to locals so that the lambda holds its own values and not a pointer to
    // the form.
    const bool dato = m_dato, pnr = m_pnr;
    m_personale->addCalculatedField(
        QStringLiteral("FodtPnr"), [dato, pnr](const Dataset& ds, int rad) {
            // With both chosen the cell has two lines, the date above the number. Joining a list
            // puts the break between them and leaves none when just one is chosen.
            QStringList deler;
            if (dato)
                deler << Felttekst(ds.rawRowValue(rad, QStringLiteral("Fodt")));
            if (pnr)
                deler << Radtekst(ds, rad, QStringLiteral("PersonNr"));
            return QVariant(deler.join(u'\n'));
        });
    m_personale->open();
    Rapport.setPipeline(lagPipeline(m_personale, QStringLiteral("pipePersonale")));
}

// Lays out all six columns at fixed places, chosen or not, and hides the unchosen ones. lukkHull
// then works from these places, so a change to a left edge or width here also changes its results.
void TRapp_002::lagSider() {
    const Utvalg& u = utvalg();
    const double bredde = Rapport.printableWidth();
    ReportBand* topp = LagTittelhode(Rapport, 29);
    Utvalgslinjer(topp, 9, 16,
                  {{QStringLiteral("Status:"),
                    m_sluttet ? QStringLiteral("Sluttet") : QStringLiteral("Aktive")},
                   {QStringLiteral("Kode:"), u.tekst(QStringLiteral("cbPersonalAnsattKode"))},
                   {QStringLiteral("Antall:"), QString::number(m_personale->rowCount())}});
    // The label is 12 mm wide and the date 25 mm, so starting 37 mm from the right makes the line
    // end at the edge of the printable width.
    datolinje(topp, bredde - 37, 9);
    // A staff member is kept together on a page, however far the memos grow.
    Rapport.addGroup(QStringLiteral("grPerson"), QStringLiteral("Id")).keepTogether = true;
    ReportBand* rad = Rapport.band(BandKind::Detail, 5.5);
    struct Kolonne {
        const char* felt;
        const char* overskrift;
        double x, b;
        bool vis;
        Qt::Alignment just;
    };
    // Navn is 51.6 wide while Initialer starts at 40.2, so the two overlap as listed here.
    // lukkHull settles it by moving the initials past the name or by narrowing the name to 40.
    const Kolonne kolonner[] = {
        {"Navn", "Navn", 0, 51.6, true, Qt::AlignLeft},
        {"Initialer", "Init.", 40.2, 10, m_init, Qt::AlignRight},
        {"FullAdresse", "Adresse", 52.4, 37.3, m_adresse, Qt::AlignLeft},
        {"TlfEpost", "Telefon, e-post", 90.0, 39.4, m_tlf, Qt::AlignLeft},
        {"FodtPnr", "Født", 130.2, 19.6, fodt(), Qt::AlignLeft},
        {"Kode", "Kode", 150.3, 18.8, m_kode, Qt::AlignLeft},
    };
    // Each column gives two items, the heading named "lbl" plus the field and the data item named
    // as the field. lukkHull relies on this pair of names.
    for (const Kolonne& k : kolonner) {
        const QString felt = QString::fromUtf8(k.felt);
        ReportItem* o = Ledetekst(topp, QStringLiteral("lbl") + felt, {k.x, 24, k.b, 4.5},
                                  QString::fromUtf8(k.overskrift), true);
        o->setAlignment(k.just | Qt::AlignTop);
        ReportItem* d = datafelt(rad, felt, {k.x, 0.5, k.b, 4.5}, k.just);
        // Of the widths above, only the 10 mm of the initials falls below the limit; the other
        // columns, from 18.8 up, may wrap and grow.
        if (k.b > 15)
            strekk(d);
        // Unchosen columns are hidden and not left out, because lukkHull looks them up by name and
        // reads their positions even when they do not print.
        o->setVisible(k.vis);
        d->setVisible(k.vis);
    }
    topp->addLine(QStringLiteral("StrekHode"), {0, 28.7, bredde, 0});
}

// Closes the gaps the unchosen columns leave: the initials move next to the name, and the
// telephone and e-mail memo takes the room to its right.
void TRapp_002::lukkHull() {
    // Moves a heading and its data item together so that they stay in line; without a third
    // argument the width is kept. The result of findItem is used unchecked, so the field must be
    // one that lagSider has laid out.
    auto flytt = [this](const QString& felt, double x, std::optional<double> b = {}) {
        for (const QString& navn : {QStringLiteral("lbl") + felt, felt}) {
            ReportItem* item = Rapport.findItem(navn);
            item->setLeft(x);
            if (b)
                item->setWidth(*b);
        }
    };
    auto item = [this](const char* navn) { return Rapport.findItem(QString::fromUtf8(navn)); };
    const double fodtB = item("FodtPnr")->rect().width();
    const double kodeB = item("Kode")->rect().width();
    // The initials go to the first unchosen column, searched from left to right. Without the
    // address they stand at 52.4 - 10 = 42.4, ending where the address would begin; otherwise they
    // take the left edge of the telephone column (90), the birth column (130.2) or the code column
    // (150.3). With everything chosen they stay at 40.2.
    if (m_init) {
        if (!m_adresse)
            flytt(QStringLiteral("Initialer"), item("lblFullAdresse")->rect().left() - 10);
        else if (!m_tlf)
            flytt(QStringLiteral("Initialer"), item("lblTlfEpost")->rect().left());
        else if (!fodt())
            flytt(QStringLiteral("Initialer"), item("lblFodtPnr")->rect().left());
        else if (!m_kode)
            flytt(QStringLiteral("Initialer"), item("lblKode")->rect().left());
        // The name never runs under the initials: 40 mm when they stay, else up to them.
        const double initX = item("Initialer")->rect().left();
        // This holds at 42.4 and at 40.2. From 90 and up the name keeps its full 51.6.
        if (initX < 51.6)
            flytt(QStringLiteral("Navn"), 0, 40.0);
    }
    ReportItem* tlf = item("TlfEpost");
    // Read before the memo is moved, since the width below is measured to its old right edge, 90 +
    // 39.4 = 129.4.
    const double hoyre = tlf->rect().right();
    // The memo takes over the address column's room. With initials at 42.4 to 52.4 it starts at
    // 57.4 and is 129.4 - 57.4 = 72 wide. Without them it starts at 52.4 and is 39.4 + 37.3 = 76.7
    // wide.
    if (m_tlf && !m_adresse) {
        double x = item("lblFullAdresse")->rect().left();
        if (m_init)
            x = item("lblInitialer")->rect().right() + 5;
        flytt(QStringLiteral("TlfEpost"), x,
              m_init ? hoyre - x : tlf->rect().width() + item("FullAdresse")->rect().width());
    }
    // Extends the memo over the empty birth column, and over the code column too when that is
    // unchosen: 72 becomes 91.6, or 110.4. With both address and initials chosen it must not grow,
    // because the initials have then been moved into the birth column. This step has to follow the
    // one above, whose result it reads and which would otherwise set the width back.
    if (m_tlf && !fodt() && (!m_adresse || !m_init)) {
        flytt(QStringLiteral("TlfEpost"), tlf->rect().left(),
              tlf->rect().width() + fodtB + (m_kode ? 0 : kodeB));
    }
}

// ---- Reports 33 and 30: birthdays by month ---------------------------------------------------

QString Manedsnavn(int mnd) {
    static const char* navn[] = {"Januar",    "Februar", "Mars",     "April",
                                 "Mai",       "Juni",    "Juli",     "August",
                                 "September", "Oktober", "November", "Desember"};
    // A number outside 1 to 12 gives an empty name and never reaches the array. QDate gives month
    // 0 for an invalid date.
    return mnd >= 1 && mnd <= 12 ? QString::fromUtf8(navn[mnd - 1]) : QString();
}

// Both lists print the month's name on top of its rows (again at the top of a new page), and end
// each month with a small gap. The rows come in name order from the query; a stable sort by
// month, day and year of birth keeps that order among people born on the same day.
class TRapp_Fodselsdag : public TRappSkjema {
public:
    // Nothing is built here. A derived constructor calls lesRader with its own query and lagSider
    // with its own columns, then sets the title.
    TRapp_Fodselsdag(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {}

protected:
    // Adds two words to the base list. The override is in force while the derived constructors
    // run, since this class is complete by then; a call from the constructor of TRappSkjema would
    // not reach it.
    Ordliste nynorskOrd() const override {
        return TRappSkjema::nynorskOrd() +
               Ordliste{{QStringLiteral("Måned"), QStringLiteral("Månad")},
                        {QStringLiteral("Født"), QStringLiteral("Fødd")}};
    }

    // The query must return Etternavn, Fornavn, Fodt and KlasseNavn. The sorting is done on a list
    // of row numbers, so the dataset itself stays as it was read, and the rows are then copied in
    // the new order to m_rader.
    void lesRader(const QString& sql, const QVariantList& verdier) {
        Dataset* ds = lagSporring(QStringLiteral("sqlFodselsdag"));
        ds->setSql(sql, verdier);
        ds->open();
        std::vector<int> rekke(size_t(ds->rowCount()));
        std::iota(rekke.begin(), rekke.end(), 0);
        auto dato = [ds](int rad) { return Datoverdi(ds->valueAt(rad, QStringLiteral("Fodt"))); };
        // Month and day come before the year, so 5 March 2010 stands before 20 March 2008, and of
        // two people born on 5 March the older comes first. Invalid dates have month 0 and gather
        // at the front, where the loop below skips them.
        std::stable_sort(rekke.begin(), rekke.end(), [&](int a, int b) {
            const QDate da = dato(a), db = dato(b);
            return std::tuple(da.month(), da.day(), da.year()) <
                   std::tuple(db.month(), db.day(), db.year());
        });
        for (int rad : rekke) {
            const QDate d = dato(rad);
            if (!d.isValid())
                continue; // no birth date: not on a birthday list
            // The values must follow the column order of m_rader. The date can be stored as
            // finished text because the sorting is done, while the year is kept as a number for
            // the age calculation.
            m_rader.appendRow({d.month(), Manedsnavn(d.month()), d.toString(u"dd.MM.yyyy"),
                               d.year(), Radtekst(*ds, rad, QStringLiteral("KlasseNavn")),
                               (Radtekst(*ds, rad, QStringLiteral("Fornavn")) + u' ' +
                                Radtekst(*ds, rad, QStringLiteral("Etternavn")))
                                   .trimmed()});
        }
        Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("pipeFodselsdag")));
    }

    // Headings at `y` in the page header; `kolonner`: field, heading, left.
    void lagSider(ReportBand* topp, double y,
                  const QList<std::tuple<QString, QString, double>>& kolonner) {
        const double bredde = Rapport.printableWidth();
        // The group follows the month number, which lesRader sorts by first, so a month forms one
        // unbroken run of rows.
        ReportGroup& mnd =
            Rapport.addGroup(QStringLiteral("grMnd"), QStringLiteral("Mnd"), 6.5, 3.2);
        mnd.reprintHeader = true;
        ReportItem* navn = datafelt(mnd.header, QStringLiteral("Maned"), {0, 0.5, 40, 6});
        navn->setFontSize(12);
        navn->setBold(true);
        ReportBand* rad = Rapport.band(BandKind::Detail, 5);
        for (int i = 0; i < kolonner.size(); ++i) {
            const auto& [felt, overskrift, x] = kolonner[i];
            // A column reaches to 1 mm before the next one, and the last one to the right edge. In
            // report 33 the birth date runs from 27 to the age at 52, giving 24 mm. The columns
            // must therefore be passed from left to right.
            const double b =
                i + 1 < kolonner.size() ? std::get<2>(kolonner[i + 1]) - x - 1 : bredde - x;
            const bool hoyre = felt == QStringLiteral("Alder");
            const Qt::Alignment just = hoyre ? Qt::AlignRight : Qt::AlignLeft;
            Ledetekst(topp, QStringLiteral("lbl") + felt, {x, y, b, 4.5}, overskrift, true)
                ->setAlignment(just | Qt::AlignTop);
            // The age is the one reached in the calendar year of printing, not on the day itself:
            // someone born in 1980 shows 44 all through 2024.
            if (hoyre)
                rad->addCalcText(felt, {x, 0.5, b, 4.5},
                                 [this](const ReportItem& i) {
                                     // Here i is the item being printed, not the loop's index.
                                     const int ar =
                                         i.pipeline()->value(QStringLiteral("Ar")).toInt();
                                     return QString::number(Rapport.printTime().date().year() - ar);
                                 })
                    ->setAlignment(just | Qt::AlignTop);
            else if (felt != QStringLiteral("Maned")) // printed by the month's header
                datafelt(rad, felt, {x, 0.5, b, 4.5}, just);
        }
        // The line lies 0.3 mm below the 4.5 mm headings, and the caller's page header must have
        // room for it: 16.5 + 4.8 = 21.3 of 22 in report 33, and 26 + 4.8 = 30.8 of 31 in report
        // 30.
        topp->addLine(QStringLiteral("StrekHode"), {0, y + 4.8, bredde, 0});
    }

    // The columns shared by both birthday lists. lesRader appends by position, so a new column
    // must be added there in the same place.
    ReportTable m_rader{{QStringLiteral("Mnd"), QStringLiteral("Maned"), QStringLiteral("Fodt"),
                         QStringLiteral("Ar"), QStringLiteral("KlasseNavn"),
                         QStringLiteral("Navn")}};
};

class TRapp_033 : public TRapp_Fodselsdag {
public:
    TRapp_033(QWidget* eier, const Utvalg& u) : TRapp_Fodselsdag(eier, u) {
        // Staff have no class, but lesRader reads KlasseNavn for every list, so the query returns
        // it as NULL. The column is not among those printed.
        lesRader(QStringLiteral("SELECT Lerer.Etternavn AS Etternavn, Lerer.Fornavn AS Fornavn, "
                                "Lerer.Født AS Fodt, NULL AS KlasseNavn FROM Lerer WHERE "
                                "Lerer.SkoleId = ? AND %1 AND Lerer.Født IS NOT NULL "
                                "ORDER BY %2, Lerer.Id")
                     .arg(kAktiv, Navnenokkel(QStringLiteral("Lerer"))),
                 {BrukerTilgang.SkoleId});
        ReportBand* topp = LagTittelhode(Rapport, 22);
        skolearslinje(topp, 9);
        datolinje(topp, Rapport.printableWidth() - 37, 9);
        lagSider(topp, 16.5,
                 {{QStringLiteral("Maned"), QStringLiteral("Måned"), 0},
                  {QStringLiteral("Fodt"), QStringLiteral("Født"), 27},
                  {QStringLiteral("Alder"), QStringLiteral("Alder"), 52},
                  {QStringLiteral("Navn"), QStringLiteral("Navn"), 70}});
        SettTittelblokk(Rapport, QString());
        Rapport.findItem(QStringLiteral("lblTittel"))
            ->setText(QStringLiteral("Fødselsdagsliste personale"));
        SettMalformOgSkoletype();
    }
};

class TRapp_030 : public TRapp_Fodselsdag {
public:
    TRapp_030(QWidget* eier, const Utvalg& u) : TRapp_Fodselsdag(eier, u) {
        QStringList vilkar{QStringLiteral("ElevAr.SkoleId = ?"),
                           QStringLiteral("ElevAr.SkoleAr = ?"),
                           QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"),
                           QStringLiteral("Elev.Født IS NOT NULL")};
        // The first two question marks belong to the school and the school year; klasseEllerTrinn
        // may add a third condition and its value after them.
        QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr};
        klasseEllerTrinn(u, "cbVelgKlasseTrinn7", "cbVelgKlasse6", vilkar, verdier);
        // The order by level, class and name survives the stable sort in lesRader as the order
        // among pupils with the same birth date. The inner joins leave out a pupil whose KlasseId
        // matches no class.
        lesRader(QStringLiteral("SELECT Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn, "
                                "Elev.Født AS Fodt, Klasse.KlasseNavn AS KlasseNavn FROM ElevAr "
                                "JOIN Elev ON Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = "
                                "ElevAr.KlasseId WHERE %1 ORDER BY Klasse.KlasseTrinn, "
                                "Klasse.KlasseNavn, %2, ElevAr.Id")
                     .arg(vilkar.join(QStringLiteral(" AND ")), Navnenokkel()),
                 verdier);
        ReportBand* topp = LagTittelhode(Rapport, 31);
        skolearslinje(topp, 9);
        const QString klasse = Barnehage() ? QStringLiteral("Avdeling:") : QStringLiteral("Klasse");
        Utvalgslinjer(topp, 15.5, 20,
                      {{QStringLiteral("Årstrinn:"), u.tekst(QStringLiteral("cbVelgKlasseTrinn7"))},
                       {klasse, u.tekst(QStringLiteral("cbVelgKlasse6"))}});
        datolinje(topp, Rapport.printableWidth() - 37, 9);
        lagSider(topp, 26,
                 {{QStringLiteral("Maned"), QStringLiteral("Måned"), 0},
                  {QStringLiteral("Fodt"), QStringLiteral("Født"), 27},
                  {QStringLiteral("KlasseNavn"),
                   Barnehage() ? QStringLiteral("Avdeling") : QStringLiteral("Klasse"), 49},
                  {QStringLiteral("Navn"), QStringLiteral("Navn"), 90}});
        SettTittelblokk(Rapport, QString());
        Rapport.findItem(QStringLiteral("lblTittel"))->setText(QStringLiteral("Fødselsdagsliste"));
        SettMalformOgSkoletype();
    }
};

// ---- Report 34: the pupils in alphabetical order ---------------------------------------------

// The letter a name files under: the first letter of the last name in upper case; with the
// Norwegian order a name beginning with "Aa" files under "Å".
QString Forbokstav(const QString& etternavn) {
    QString navn = etternavn.trimmed();
    // Lower case first, so that "Aa" and "AA" also match. The replacement works on the whole name
    // but just the first letter is used: "Aasen" gives "Å", while "Haaland" becomes "håland" and
    // still gives "H".
    if (SorterNorsk)
        navn = navn.toLower().replace(QStringLiteral("aa"), QStringLiteral("å"));
    return navn.left(1).toUpper();
}

class TRapp_034 : public TRappSkjema {
public:
    TRapp_034(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        // Must be read before lagSider, which decides from it whether the class column is printed.
        m_klasse = u.id(QStringLiteral("cbVelgKlasse6")) > 0;
        lesElever();
        lagSider();
        SettTittelblokk(Rapport,
                        Barnehage() ? QStringLiteral("Barneliste") : QStringLiteral("Elevliste"));
        SettMalformOgSkoletype();
    }

private:
    void lesElever();
    void lagSider();

    bool m_klasse = false;
    // A row per letter (Bokstav set) and per pupil under it.
    ReportTable m_rader{
        {QStringLiteral("Bokstav"), QStringLiteral("Navn"), QStringLiteral("KlasseNavn")}};
};

// Turns the sorted query into a flat list in which a letter row comes before its pupils. Berg, Bye
// and Dahl become five rows: B, Berg, Bye, D, Dahl.
void TRapp_034::lesElever() {
    QStringList vilkar{QStringLiteral("Elev.SkoleId = ?"), QStringLiteral("ElevAr.SkoleAr = ?"),
                       QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)")};
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr};
    klasseEllerTrinn(utvalg(), "cbVelgKlasseTrinn7", "cbVelgKlasse6", vilkar, verdier);
    // In the Norwegian order, pupils with equal names are further sorted by level and class. In
    // both cases ElevAr.Id comes last in the query and settles what remains.
    const QString rekke = SorterNorsk ? Navnenokkel() + QStringLiteral(", Klasse.KlasseTrinn, "
                                                                       "Klasse.KlasseNavn")
                                      : Navnenokkel();
    Dataset* ds = lagSporring(QStringLiteral("sqlElever"));
    ds->setSql(QStringLiteral("SELECT Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn, "
                              "Klasse.KlasseNavn AS KlasseNavn FROM ElevAr JOIN Elev ON Elev.Id "
                              "= ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId WHERE "
                              "%1 ORDER BY %2, ElevAr.Id")
                   .arg(vilkar.join(QStringLiteral(" AND ")), rekke),
               verdier);
    ds->open();
    QString forrige;
    for (int rad = 0; rad < ds->rowCount(); ++rad) {
        const QString bokstav = Forbokstav(Radtekst(*ds, rad, QStringLiteral("Etternavn")));
        // Comparing with the row before is enough because the rows come sorted by name. The test
        // for the first row is needed when its last name is empty: the letter is then empty too
        // and would equal the still empty forrige.
        if (rad == 0 || bokstav != forrige)
            m_rader.appendRow({bokstav, QVariant(), QVariant()});
        forrige = bokstav;
        // A pupil row leaves Bokstav null, and that is how lagSider tells it from a letter row.
        m_rader.appendRow({QVariant(),
                           Personnavn(ds->valueAt(rad, QStringLiteral("Etternavn")),
                                      ds->valueAt(rad, QStringLiteral("Fornavn"))),
                           Radtekst(*ds, rad, QStringLiteral("KlasseNavn"))});
    }
    Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("pipeElev")));
}

// Two columns, at 20 and 115 mm from the paper's edge, filled down and then across; a letter
// row opens each initial.
void TRapp_034::lagSider() {
    const double bredde = Rapport.printableWidth();
    // The column width of 95 is the distance between the two left edges, 115 - 20. The items below
    // are placed from the left edge of a column and must stay within it.
    Rapport.setColumns({2, 95, ColumnOrder::DownThenAcross, 1});
    ReportBand* topp = LagTittelhode(Rapport, 25);
    const Utvalg& u = utvalg();
    Utvalgslinjer(topp, 9, 20,
                  {{QStringLiteral("Årstrinn:"), u.tekst(QStringLiteral("cbVelgKlasseTrinn7"))},
                   {QStringLiteral("Klasse:"), u.tekst(QStringLiteral("cbVelgKlasse6"))},
                   {QStringLiteral("Termin:"), Terminnavn()}});
    datolinje(topp, bredde - 37, 9);
    topp->addLine(QStringLiteral("StrekHode"), {0, 24.7, bredde, 0});
    ReportBand* rad = Rapport.band(BandKind::Detail, 4.5);
    // The letter reaches down to 8 mm, more than the band's 4.5, so the band is made higher for
    // letter rows before they print.
    ReportItem* bokstav =
        datafelt(rad, QStringLiteral("Bokstav"), {0, 0.5, 10, 7.5}, Qt::AlignRight);
    bokstav->setFontSize(16);
    bokstav->setBold(true);
    // With one class chosen, the column would repeat the same class on each row, and the header
    // already names it. The name then gets 50 mm in place of 47.5.
    const bool visKlasse = !m_klasse;
    // A long name ends before the class column (smaller where it must), not in it.
    ReportItem* navn = datafelt(rad, QStringLiteral("Navn"), {12, 0, visKlasse ? 47.5 : 50, 4.5});
    navn->setShrinkToFit(true);
    // The name ends at 12 + 47.5 = 59.5, just before this column, which itself ends at 94.4 within
    // the 95 available.
    ReportItem* klasse = datafelt(rad, QStringLiteral("KlasseNavn"), {60, 0, 34.4, 4.5});
    // One band serves both kinds of row, so the height and all three visibilities are set anew for
    // each row; a value set for a letter row would otherwise carry over to the pupil after it. The
    // item pointers are captured by value because the function runs after lagSider has returned,
    // when its local variables are gone.
    rad->setBeforeGenerate([=](ReportBand& band) {
        const bool overskrift = !band.pipeline()->value(QStringLiteral("Bokstav")).isNull();
        band.setHeight(overskrift ? 8.5 : 4.5);
        bokstav->setVisible(overskrift);
        navn->setVisible(!overskrift);
        klasse->setVisible(!overskrift && visKlasse);
    });
}

} // namespace

// Ties the report numbers to functions that create the forms. The constructors run the query and
// build the pages, so that work happens when such a function is called, and what it returns is a
// finished report. A report class added above needs its own entry here to be reachable by number.
void RegistrerPersonallister() {
    RegistrerRapportskjema(Rapportklasse(2),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_002(eier, u); });
    RegistrerRapportskjema(Rapportklasse(33),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_033(eier, u); });
    RegistrerRapportskjema(Rapportklasse(30),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_030(eier, u); });
    RegistrerRapportskjema(Rapportklasse(34),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_034(eier, u); });
}
