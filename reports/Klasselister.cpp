// The class lists: eight reports that print the pupils of one class, or of every class of the
// school year, a page per class. They share one form; a member row says what each one prints.

#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/report/ReportEngine.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A column: its data item (named `navn`) on one of the row's three lines, and its heading
// ("lbl" + navn) over it in the class block.
struct Kolonne {
    // The name is also the key by which the option functions hide, move or refill the column, so a
    // change here must be matched in the valg functions that use it.
    const char* navn;
    const char* overskrift; // nullptr: no heading (columns of the second and third line)
    // The dataset field may differ from the name: the column "PNr" of list 71 shows PersonNr. An
    // option can switch the field at run time through settFelt, and the column keeps its name.
    const char* felt;
    double venstre;
    double bredde;
    // 0, 1 or 2. It multiplies the line height in lagRad and indexes m_linjer, which has three
    // entries, so a higher value would write outside the array.
    int linje = 0;
    Qt::Alignment just = Qt::AlignLeft;
    double punkt = 0; // 0: the member's row size
};

// When the second line of a row prints: when any of its items has something to show, or only
// when guardian 2 is shown.
enum class AndreLinje { Innhold, Foresatt2 };

// Declared ahead because Medlem holds a pointer to a function that takes the form, while the form
// in turn holds a Medlem.
class TRapp_Klasseliste;

// Everything that sets one list apart from the others. The entries in medlemmer() are filled by
// position, so a new field must be added at the same place in each of them, and a field moved here
// must be moved there too.
struct Medlem {
    // The report number: it gives the class name the form is registered under, and lagSider
    // compares it with 84.
    int id;
    const char* tittel;     // the list's name before the year
    const char* barnTittel; // the same for kindergartens and after-school care
    // The page's controls; nullptr where the page has none.
    const char* klasse;
    // Choice 1 of this control sorts by number, any other choice by name.
    const char* sortering;
    // When ticked, the flag goes both to the pupil query and to the counts of boys and girls, so
    // that the two are drawn from the same selection.
    const char* offListe;
    // Ticked, it hides the third line. With nullptr the third line is never printed, whatever the
    // data holds.
    const char* skjulParorende;
    // With nullptr, guardians who are not active stay blank.
    const char* inaktive;
    // When set, this checkbox alone decides the orientation and `liggende` below is ignored.
    const char* liggendeValg;
    bool liggende;
    QMarginsF marger;
    double punkt;      // rows
    // A minimum, not a fixed height: leggLinje makes a line higher when a text in it needs two
    // lines.
    double linjehoyde; // one line of a row
    bool nrAlene;      // the "Nr" order is the number alone, not number then name
    bool initialer;    // contact teachers by their initials
    bool klasseHverSide;
    AndreLinje andreLinje;
    std::array<const char*, 3> telling; // captions of boys, girls and unknown
    Ordliste nynorsk;                   // captions of this list beyond the common ones
    std::vector<Kolonne> kolonner;
    void (*valg)(TRapp_Klasseliste&); // the page's options
};

// The lower part of the block is measured from this height: headings start at 21.2 (26.2 - 5) and
// the rule lies at 25.9. The three count lines above end at 16 (11 + 5), so a much smaller value
// would push the headings into them.
const double kHode = 26.2; // the class block

// The form behind all eight lists. The constructor does the whole setup in a fixed order: paper,
// query, bands, title, the member's options, then language and school type. What varies from row
// to row is left to the callbacks set in lagSider and lagRad, which run while the report prints.
// Options reach the page through the small helpers below, which look items up by name; the helpers
// that move or change an item skip a name that is not there.
class TRapp_Klasseliste : public TRappSkjema {
public:
    // Only a reference to `m` is kept, so it must outlive the form; the entries of medlemmer() do.
    TRapp_Klasseliste(QWidget* eier, const Utvalg& u, const Medlem& m)
        : TRappSkjema(eier, u), m_m(m) {
        // Orientation and margins come first because lagSider reads the printable width to place
        // the counts and to draw the rules.
        if (m.liggendeValg)
            Rapport.setLandscape(u.avkrysset(QString::fromUtf8(m.liggendeValg)));
        else
            Rapport.setLandscape(m.liggende);
        Rapport.setMargins(m.marger);
        // Sets the report's pipeline, which valg084 fetches later; the query must therefore be
        // made before the options run.
        lagElevsporring();
        lagSider();
        // Before the options, since valg084 appends the term to the title text that stands there.
        settTittel();
        // The bands must be built by now: the helpers would quietly do nothing for an item not yet
        // made, and valg084 uses some items without testing that they exist.
        if (m.valg)
            m.valg(*this);
        SettMalformOgSkoletype();
        // After the options, because valg001 may just have shown this column on account of its
        // checkbox.
        if (Barnehage())
            vis(QStringLiteral("Initialer"), false); // kindergartens have no contact teacher
        // Written once more after the language step, so that this text is the one left standing.
        if (Nynorsk() && Barnehage())
            settTekst(QStringLiteral("lblTittel"), barnetittel());
    }

    const Medlem& medlem() const { return m_m; }
    // A control that the page lacks (nullptr) counts as not ticked, so callers can pass a member's
    // control without testing it first.
    bool valgt(const char* kontroll) const {
        return kontroll && utvalg().avkrysset(QString::fromUtf8(kontroll));
    }

    // A column's heading and data items.
    void vis(const QString& navn, bool synlig) {
        // The choice is remembered in m_skjult as well as set on the items. The row callback sets
        // the visibility of its items anew for each row, and without this record a hidden column
        // would come back on the first row printed.
        if (synlig)
            m_skjult.remove(navn);
        else
            m_skjult.insert(navn);
        VisKolonne(Rapport, {navn, QStringLiteral("lbl") + navn}, synlig);
    }
    bool synlig(const QString& navn) const { return !m_skjult.contains(navn); }
    // Moves the data item and its heading together. A negative width keeps the present one:
    // plasser("Fodt", 55.5) moves the birth date and leaves it 14 wide.
    void plasser(const QString& navn, double venstre, double bredde = -1) {
        for (const QString& n : {navn, QStringLiteral("lbl") + navn})
            if (ReportItem* item = Rapport.findItem(n)) {
                item->setLeft(venstre);
                if (bredde >= 0)
                    item->setWidth(bredde);
            }
    }
    // Relative to where the column stands now, so earlier moves count: in list 31 the address is
    // 38 wide, or 48 once the birth date is gone, and a widening of 5 gives 43 or 53. The heading
    // takes over the data item's new position and width.
    void flytt(const QString& navn, double dx, double dbredde = 0) {
        if (ReportItem* item = Rapport.findItem(navn))
            plasser(navn, item->rect().left() + dx, item->rect().width() + dbredde);
    }
    // Only the source of the value changes. The row callback asks the item for its field at print
    // time, so the test for an empty line follows the new field.
    void settFelt(const QString& navn, const QString& felt) {
        if (ReportItem* item = Rapport.findItem(navn))
            item->setField(felt);
    }
    void settTekst(const QString& navn, const QString& tekst) {
        if (ReportItem* item = Rapport.findItem(navn))
            item->setText(tekst);
    }
    // Captions and numbers are switched as one set, so no caption is left without its number.
    void visTelling(bool synlig) {
        VisKolonne(Rapport,
                   {QStringLiteral("lblGutter"), QStringLiteral("Gutter"),
                    QStringLiteral("lblJenter"), QStringLiteral("Jenter"),
                    QStringLiteral("lblUkjent"), QStringLiteral("Ukjent")},
                   synlig);
    }

    // The counts of the class about to print.
    void SettFilterElevtall(int klasseId) {
        // Runs through the callback given to LagKlasseblokk. It passes the same checkbox that
        // filters the rows in lagElevsporring; if one is changed, the other must be too, or the
        // numbers may not fit the list below them.
        const Klassetelling t = TellKlasse(klasseId, valgt(m_m.offListe));
        settTekst(QStringLiteral("Gutter"), QString::number(t.gutter));
        settTekst(QStringLiteral("Jenter"), QString::number(t.jenter));
        settTekst(QStringLiteral("Ukjent"), QString::number(t.ukjent));
    }

    QString barnetittel() const { return QString::fromUtf8(m_m.barnTittel) + u' ' + AktivtSkoleAr; }

protected:
    // Adds the member's captions to the common ones. It reads m_m, which is set before the
    // constructor body runs; a virtual call made from the base class's constructor would not reach
    // this override.
    Ordliste nynorskOrd() const override { return TRappSkjema::nynorskOrd() + m_m.nynorsk; }

private:
    void lagElevsporring();
    void leggTilForesatt(const QString& n, bool inaktive);
    void lagSider();
    void lagRad(double rad);
    double leggLinje(const QVector<ReportItem*>& items, double topp, double h);
    void settTittel();

    // Refers to an entry of the static table in medlemmer(), not to a copy.
    const Medlem& m_m;
    Dataset* m_elever = nullptr;
    // Column names without the "lbl" prefix. A column not listed here is visible.
    QSet<QString> m_skjult;
    // The row's data items sorted by line, filled once by lagRad and read for each row printed.
    std::array<QVector<ReportItem*>, 3> m_linjer;
};

// Builds the one query behind the list. Stored columns come from the SELECT, while composed or
// conditional values are added as calculated fields, so that the columns in the member table need
// nothing but a field name.
void TRapp_Klasseliste::lagElevsporring() {
    const Utvalg& u = utvalg();
    Elevfilter filter;
    filter.klasseId = u.id(QString::fromUtf8(m_m.klasse));
    filter.skjulIkkeOffentlig = valgt(m_m.offListe);
    const SqlUtvalg sql = StandardElevutvalg(filter);
    // The class always leads the order, so that each class comes as one unbroken run of rows for
    // the class block. Klasse.Id keeps apart two classes with the same level and name.
    QString rekkefolge = QStringLiteral("Klasse.KlasseTrinn, Klasse.KlasseNavn, Klasse.Id, ");
    const bool etterNr = u.sortering(QString::fromUtf8(m_m.sortering)) == 1;
    // Only list 1 sorts by the number alone. In the other lists pupils with the same number come
    // in name order, and in every case ElevAr.Id, last in the ORDER BY, makes the order definite.
    if (etterNr && m_m.nrAlene)
        rekkefolge += QStringLiteral("ElevAr.Nr");
    else if (etterNr)
        rekkefolge += QStringLiteral("ElevAr.Nr, ") + Navnenokkel();
    else
        rekkefolge += Navnenokkel();
    // The same nine columns for both guardians, under names such as F1_Etternavn and F2_Mobil. The
    // underscore marks the stored value; the calculated fields made from it in leggTilForesatt
    // have none (F1Mobil).
    QStringList foresatte;
    for (const QString& f : {QStringLiteral("F1"), QStringLiteral("F2")})
        for (const char* felt : {"Etternavn", "Fornavn", "Status", "Adresse", "PostNr", "Dag",
                                 "Kveld", "Mobil", "Epost"})
            foresatte << QStringLiteral("%1.%2 AS %1_%2").arg(f, QString::fromUtf8(felt));
    m_elever = lagSporring(QStringLiteral("sqlElevAr"));
    // The LEFT JOINs keep a pupil on the list when the contact teacher, room, postal place or a
    // guardian is missing. All four texts go into one arg() call, which replaces the markers in a
    // single pass, so a percent sign inside an inserted text is not taken for a marker. The values
    // of the selection travel separately in sql.parametre.
    m_elever->setSql(
        QStringLiteral(
            "SELECT ElevAr.Id AS ElevArId, ElevAr.KlasseId AS KlasseId, "
            "Klasse.KlasseNavn AS KlasseNavn, ElevAr.Nr AS Nr, Elev.Etternavn AS Etternavn, "
            "Elev.Fornavn AS Fornavn, Elev.Født AS Fodt, Elev.PersonNr AS PersonNr, "
            "Elev.Adresse AS Adresse, Elev.PostNr AS PostNr, Poststed.Poststed AS Poststed, "
            "Elev.Telefon AS Telefon, Elev.Mobil AS Mobil, Elev.Epost AS Epost, "
            "Elev.Parorende AS Parorende, Elev.ParorendeOffentlig AS ParorendeOffentlig, "
            "ElevAr.Malform AS Malform, Lerer.Initialer AS Initialer, Rom.Kode AS RomKode, "
            "Rom.Navn AS RomNavn, %3 "
            "FROM %1 LEFT JOIN Lerer ON Lerer.Id = ElevAr.KontaktLererId "
            "LEFT JOIN Rom ON Rom.Id = Klasse.RomId "
            "LEFT JOIN Poststed ON Poststed.Postnr = Elev.PostNr "
            "LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id "
            "LEFT JOIN Foresatt F2 ON F2.Id = Elev.Foresatt2Id "
            "WHERE %2 ORDER BY %4, ElevAr.Id")
            .arg(sql.fra, sql.hvor, foresatte.join(QStringLiteral(", ")), rekkefolge),
        sql.parametre);
    // Shorthand for the pupil's own calculated fields, which are all added before the dataset is
    // opened below.
    auto felt = [this](const char* navn, Dataset::Calculation regel) {
        m_elever->addCalculatedField(QString::fromUtf8(navn), std::move(regel));
    };
    felt("Navn", [](const Dataset& ds, int rad) {
        return QVariant(Personnavn(ds.rawRowValue(rad, QStringLiteral("Etternavn")),
                                   ds.rawRowValue(rad, QStringLiteral("Fornavn"))));
    });
    // Code "204" and name "Musikk" give "204: Musikk". Without a room both are empty, and the lone
    // colon is avoided.
    felt("Rom", [](const Dataset& ds, int rad) {
        const QString kode = Radtekst(ds, rad, QStringLiteral("RomKode"));
        const QString navn = Radtekst(ds, rad, QStringLiteral("RomNavn"));
        return QVariant(kode.isEmpty() && navn.isEmpty() ? QString()
                                                         : kode + QStringLiteral(": ") + navn);
    });
    // The number decides: without it the field is empty even if a place is known. A number with no
    // match in Poststed prints as "9999 <Ukjent>".
    felt("PostNrSted", [](const Dataset& ds, int rad) {
        const QString nr = Radtekst(ds, rad, QStringLiteral("PostNr"));
        const QString sted = Radtekst(ds, rad, QStringLiteral("Poststed"));
        if (nr.isEmpty())
            return QVariant(QString());
        return QVariant(nr + u' ' + (sted.isEmpty() ? QStringLiteral("<Ukjent>") : sted));
    });
    // Empty unless the pupil's entry is marked as public; a missing mark reads as false. The row
    // callback tests this field, so an entry that is not public also takes up no third line.
    felt("ParorendeVerdi", [](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("ParorendeOffentlig")).toBool()
                   ? QVariant(Radtekst(ds, rad, QStringLiteral("Parorende")))
                   : QVariant(QString());
    });
    LeggTilElevMalform(*m_elever);
    // Read once here and copied into the rules, so the choice stays fixed for the life of the
    // form.
    const bool inaktive = valgt(m_m.inaktive);
    leggTilForesatt(QStringLiteral("F1"), inaktive);
    leggTilForesatt(QStringLiteral("F2"), inaktive);
    m_elever->open();
    Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeElev")));
}

// The fields of guardian `n` ("F1", "F2"): empty for a guardian that is not active, unless
// inactive guardians are to be shown.
void TRapp_Klasseliste::leggTilForesatt(const QString& n, bool inaktive) {
    // Captured by value because the rules run long after this function has returned, when the
    // reference `n` may no longer be valid.
    auto vises = [n, inaktive](const Dataset& ds, int rad) {
        return inaktive || ForesattAktiv(ds.rawRowValue(rad, n + QStringLiteral("_Status")));
    };
    // Reads the stored column, for example F1_Dag, without asking whether the guardian may be
    // shown. Each rule below must call `vises` itself.
    auto verdi = [n](const Dataset& ds, int rad, const char* felt) {
        return Radtekst(ds, rad, n + u'_' + QString::fromUtf8(felt));
    };
    // Fields shown as they are stored, apart from the test for an active guardian. A column in the
    // member table must name these (F2Epost) and not the stored ones (F2_Epost), which bypass that
    // test.
    for (const char* felt : {"Adresse", "PostNr", "Dag", "Kveld", "Mobil", "Epost"})
        m_elever->addCalculatedField(
            n + QString::fromUtf8(felt), [vises, verdi, felt](const Dataset& ds, int rad) {
                return QVariant(vises(ds, rad) ? verdi(ds, rad, felt) : QString());
            });
    // Surname first. For a missing guardian both parts are empty and trimmed() removes the space
    // between them; the result must be truly empty, since the Foresatt2 rule in lagRad drops the
    // second line on an empty F2Navn.
    m_elever->addCalculatedField(n + QStringLiteral("Navn"), [=](const Dataset& ds, int rad) {
        if (!vises(ds, rad))
            return QVariant(QString());
        return QVariant((verdi(ds, rad, "Etternavn") + u' ' + verdi(ds, rad, "Fornavn")).trimmed());
    });
    // The postal code in brackets, "(9999)". A hidden guardian is treated as one without a code,
    // so no empty brackets are printed.
    m_elever->addCalculatedField(n + QStringLiteral("Post"), [=](const Dataset& ds, int rad) {
        const QString nr = vises(ds, rad) ? verdi(ds, rad, "PostNr") : QString();
        return QVariant(nr.isEmpty() ? QString() : u'(' + nr + u')');
    });
    // Day and evening number: the one that exists, or both.
    m_elever->addCalculatedField(n + QStringLiteral("Tlf"), [=](const Dataset& ds, int rad) {
        if (!vises(ds, rad))
            return QVariant(QString());
        const QString dag = verdi(ds, rad, "Dag");
        const QString kveld = verdi(ds, rad, "Kveld");
        // Also covers the case where both are missing: the day number returned is then empty. With
        // "111" and "222" the result is "111 / 222".
        if (kveld.isEmpty())
            return QVariant(dag);
        if (dag.isEmpty())
            return QVariant(kveld);
        return QVariant(dag + QStringLiteral(" / ") + kveld);
    });
}

// Builds the title, the class block with counts and headings, and last the row. Positions come
// from the member table as they stand; the options move things afterwards.
void TRapp_Klasseliste::lagSider() {
    const double bredde = Rapport.printableWidth();
    LagTittelhode(Rapport, 8.5);

    // The callback looks the count items up by name when it runs, so it does not matter that they
    // are created further down.
    const Klasseblokk blokk =
        LagKlasseblokk(Rapport, kHode, m_m.initialer, [this](int id) { SettFilterElevtall(id); });
    // Repeats the class block, headings included, on each further page a class runs on to. Lists 1
    // and 31 leave it off.
    blokk.gruppe->reprintHeader = m_m.klasseHverSide;
    // Room for a caption of 32 and a number of 12, which leaves 1 to the right edge.
    const double x = bredde - 45;
    // One line each at 0, 5.5 and 11. The index ties the names here to the captions in `telling`,
    // so both must keep the order boys, girls, unknown.
    for (int i = 0; i < 3; ++i) {
        static const std::array<const char*, 3> navn{"Gutter", "Jenter", "Ukjent"};
        const QString n = QString::fromUtf8(navn[i]);
        blokk.hode->addText(QStringLiteral("lbl") + n, {x, 5.5 * i, 32, 5},
                            QString::fromUtf8(m_m.telling[i]));
        // Created empty; SettFilterElevtall writes the number for each class.
        blokk.hode->addText(n, {x + 32, 5.5 * i, 12, 5}, QString())
            ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    for (const Kolonne& k : m_m.kolonner) {
        // Columns on the second and third line share the heading of the column above them, or have
        // none.
        if (!k.overskrift)
            continue;
        ReportItem* o = blokk.hode->addText(QStringLiteral("lbl") + QString::fromUtf8(k.navn),
                                            {k.venstre, kHode - 5, k.bredde, 4.5},
                                            QString::fromUtf8(k.overskrift));
        o->setBold(true);
        // Headings are never below 8 points: rows of 7 points get headings of 8, rows of 9 or 10
        // get headings of their own size.
        o->setFontSize(m_m.id == 84 ? 8 : std::max(m_m.punkt, 8.0));
        o->setAlignment(k.just | Qt::AlignTop);
    }
    blokk.hode->addLine(QStringLiteral("StrekHode"), {0, kHode - 0.3, bredde, 0});
    lagRad(bredde);
}

// Creates the row's items once. The same items are used for every pupil, so the callback must set
// visibility, position and height afresh each time and can rely on nothing left from the row
// before.
void TRapp_Klasseliste::lagRad(double bredde) {
    const double h = m_m.linjehoyde;
    ReportBand* rad = Rapport.band(BandKind::Detail, h);
    for (const Kolonne& k : m_m.kolonner) {
        // A starting position only; leggLinje sets top and height again for each row. With a line
        // height of 3.8 an item on the second line starts at 4.3 and is 3.0 high.
        ReportItem* item = rad->addDataText(QString::fromUtf8(k.navn),
                                            {k.venstre, k.linje * h + 0.5, k.bredde, h - 0.8},
                                            QString::fromUtf8(k.felt));
        // The same function that `har` uses below, so a value counts as empty exactly when it
        // would print as nothing.
        item->setFormat(Felttekst);
        item->setFontSize(k.punkt > 0 ? k.punkt : m_m.punkt);
        item->setAlignment(k.just | Qt::AlignTop);
        item->setWordWrap(true);
        item->setShrinkToFit(true);
        m_linjer[k.linje].append(item);
    }
    ReportItem* strek = rad->addLine(QStringLiteral("StrekRad"), {0, h - 0.2, bredde, 0});
    // Each row: the first line always, the second when it has something to show, the third
    // (other next of kin) when it is public, not hidden and not empty.
    rad->setBeforePrint([this, strek, h](ReportBand& band) {
        DataPipeline* p = band.pipeline();
        auto har = [p](const QString& felt) { return !Felttekst(p->value(felt)).isEmpty(); };
        bool andre = false;
        // Contact data alone does not open the line here: without a name for guardian 2 it is
        // dropped. An inactive guardian who is not to be shown has an empty name and so falls out
        // the same way.
        if (m_m.andreLinje == AndreLinje::Foresatt2) {
            andre = har(QStringLiteral("F2Navn"));
        } else {
            // A column hidden by an option does not keep the line open, even if its field has a
            // value. Lists without a second line have nothing to loop over, and `andre` stays
            // false.
            for (const ReportItem* item : m_linjer[1])
                andre = andre || (synlig(item->name()) && har(item->field()));
        }
        const bool tredje = m_m.skjulParorende && !valgt(m_m.skjulParorende) &&
                            har(QStringLiteral("ParorendeVerdi"));
        const std::array<bool, 3> linje{true, andre, tredje};
        double topp = 0;
        for (int i = 0; i < 3; ++i) {
            // Visibility must be set before leggLinje is called, since that function measures
            // visible items only.
            for (ReportItem* item : m_linjer[i])
                item->setVisible(linje[i] && synlig(item->name()));
            // A line that is not printed takes no room: in a list with line height 3.8 and
            // one-line texts, the third line starts at 3.8 when the second is missing, and at 7.6
            // otherwise.
            if (linje[i] && !m_linjer[i].isEmpty())
                topp += leggLinje(m_linjer[i], topp, h);
        }
        // The band ends where the last printed line ends, and the rule follows it down.
        band.setHeight(topp);
        strek->setTop(topp - 0.2);
    });
}

// Lays one line of a row from `topp`: as high as its tallest text needs, a value too wide for
// its column wrapped to a second line (and made smaller only when two lines are too few).
// Returns the line's height.
double TRapp_Klasseliste::leggLinje(const QVector<ReportItem*>& items, double topp, double h) {
    // Starting from the standard height means that short or empty texts never make a line lower
    // than the member table says.
    double hoyde = h;
    for (ReportItem* item : items) {
        if (!item->isVisible())
            continue;
        DataPipeline* rader = item->pipeline();
        // Formatted as it will be printed, so that the width measured is that of the visible text
        // and not of the raw value.
        const QString tekst = rader ? item->formatValue(rader->value(item->field())) : QString();
        // Two lines take their line spacing between them, more than twice one line's height.
        const bool bredere =
            measureWrappedText(tekst, item->font(), 1e6).width() > item->rect().width();
        // The value itself is measured in a width of 1e6, where it does not wrap, to see if it
        // fits on one line. The height is then taken from a sample with a high letter and a
        // descender, so it does not depend on which letters the value has.
        const QString linjer = bredere ? QStringLiteral("Åg\nÅg") : QStringLiteral("Åg");
        // The 0.8 is the air that is subtracted again below: a text 6.0 high gives a line of 6.8
        // and an item of 6.0.
        hoyde = std::max(hoyde, measureWrappedText(linjer, item->font(), 1e6).height() + 0.8);
    }
    // Every item gets the height of the tallest, hidden ones too, so the columns of a line stay
    // level.
    for (ReportItem* item : items) {
        item->setTop(topp + 0.5);
        item->setHeight(hoyde - 0.8);
    }
    return hoyde;
}

// Kindergartens and after-school care get their own name for the list in place of the ordinary
// title.
void TRapp_Klasseliste::settTittel() {
    SettTittelblokk(Rapport, QString::fromUtf8(m_m.tittel));
    if (Barnehage())
        settTekst(QStringLiteral("lblTittel"), barnetittel());
}

// ---- The page options of each member ---------------------------------------------------------

void valg001(TRapp_Klasseliste& r) {
    // Each column follows its own checkbox and the others stay where they are, so a hidden column
    // leaves a gap.
    r.vis(QStringLiteral("Fodt"), r.valgt("chkFodselsdato"));
    r.vis(QStringLiteral("PersonNr"), r.valgt("chkPersonNr"));
    r.vis(QStringLiteral("ElevMalform"), r.valgt("chkMalform2"));
    r.vis(QStringLiteral("Initialer"), r.valgt("chkKontaktlerer"));
    r.visTelling(r.valgt("chkAntallKjonn"));
}

// The two blocks can both apply. The first places columns at fixed positions and the second shifts
// them from there, so their order matters.
void valg031(TRapp_Klasseliste& r) {
    if (!r.valgt("chkFodselsdato2")) {
        r.vis(QStringLiteral("Fodt"), false);
        // The name takes over the place of the birth date (7 to 57) and the address moves up to
        // 58, ending at 106, before the postal column at 108.
        r.plasser(QStringLiteral("Navn"), 7, 50);
        r.plasser(QStringLiteral("Adresse"), 58, 48);
    }
    if (!r.valgt("chkTelefon")) {
        r.vis(QStringLiteral("Telefon"), false);
        // The telephone's room is shared out: the address grows by 5, and the postal column moves
        // to 113 and becomes 43 wide, ending at 156. The address ends at 111 or 112, depending on
        // the birth date, and so still clears it.
        r.flytt(QStringLiteral("Adresse"), 0, 5);
        r.flytt(QStringLiteral("PostNrSted"), 5, 15);
    }
    r.vis(QStringLiteral("PostNrSted"), r.valgt("chkKL2PostNr"));
}

// 45 and 84: the same page and options.
void valg045(TRapp_Klasseliste& r) {
    if (r.valgt("chkLiggende5")) {
        // The landscape columns start where the design puts them; each ends before the next
        // one starts (the design runs the name into the birth date and the address under the
        // written form), and a text wider than its column shrinks.
        r.plasser(QStringLiteral("Navn"), 6.9, 48.1);
        // Keeps its width of 14 and ends at 69.5, before the telephone at 73.
        r.plasser(QStringLiteral("Fodt"), 55.5);
        r.plasser(QStringLiteral("Telefon"), 73.0, 17.0);
        // Both guardians get the same positions, so that the second line falls under the first and
        // under its headings.
        for (const QString& n : {QStringLiteral("F1"), QStringLiteral("F2")}) {
            r.plasser(n + QStringLiteral("Navn"), 93.1, 59.0);
            r.plasser(n + QStringLiteral("Adresse"), 154.8, 34.7);
            r.plasser(n + QStringLiteral("Post"), 198.7, 7.9);
            r.plasser(n + QStringLiteral("Tlf"), 210.6, 42.6);
        }
        // The heading needs more room than the codes below it, so it starts at 196, just after the
        // written form ends at 195.5. It must come after the loop, where plasser gives heading and
        // column the same place.
        if (ReportItem* post = r.Rapport.findItem(QStringLiteral("lblF1Post"))) {
            post->setLeft(196.0);
            post->setWidth(10.7);
        }
        // In landscape the written form stands between address and postal code (190 to 195.5), not
        // at the far right as in portrait.
        r.plasser(QStringLiteral("ElevMalform"), 190.0);
        // lagRad has already set this for the data items; here the headings get it too.
        for (const char* kolonne : {"Navn", "F1Navn", "F2Navn", "F1Adresse", "F2Adresse", "F1Post",
                                    "F2Post", "F1Tlf", "F2Tlf"})
            for (const QString& n :
                 {QString::fromUtf8(kolonne), QStringLiteral("lbl") + QString::fromUtf8(kolonne)})
                if (ReportItem* item = r.Rapport.findItem(n))
                    item->setShrinkToFit(true);
    }
    r.vis(QStringLiteral("ElevMalform"), r.valgt("chkVisMalform"));
    if (r.valgt("chkByttTlfPnr")) {
        // The column is still called "Telefon", so placing and hiding work as before; only its
        // content and heading become the personal number.
        r.settFelt(QStringLiteral("Telefon"), QStringLiteral("PersonNr"));
        r.settTekst(QStringLiteral("lblTelefon"), QStringLiteral("Personnr"));
    }
    if (r.valgt("chkForesattMobil")) {
        // Guardian 2 has no heading of its own, so one changed heading serves both lines.
        r.settFelt(QStringLiteral("F1Tlf"), QStringLiteral("F1Mobil"));
        r.settFelt(QStringLiteral("F2Tlf"), QStringLiteral("F2Mobil"));
        r.settTekst(QStringLiteral("lblF1Tlf"), QStringLiteral("Mobil"));
    }
    if (r.valgt("chkKL4SkjulPostNr")) {
        r.vis(QStringLiteral("F1Post"), false);
        r.vis(QStringLiteral("F2Post"), false);
    }
    // The checkbox hides, so its value is turned round.
    r.visTelling(!r.valgt("chkSkjulKjonnfordeling2"));
}

// 84: the class name beside the title, the term in the title, no class caption.
void valg084(TRapp_Klasseliste& r) {
    // Runs first because the changes below build on it, and so that both lists answer to the same
    // controls.
    valg045(r);
    // Every row text in the row size, the number and the name too (8 pt is 45's).
    for (const char* navn : {"Nr", "Navn"})
        r.Rapport.findItem(QString::fromUtf8(navn))->setFontSize(r.medlem().punkt);
    // The class name moves from the class block up into the page header.
    r.vis(QStringLiteral("lblKlasse"), false);
    r.vis(QStringLiteral("KlasseNavn"), false);
    ReportBand* topp = r.Rapport.pageHeader();
    ReportItem* tittel = r.Rapport.findItem(QStringLiteral("lblTittel"));
    // Narrowed to give room for the class name placed at 86.
    tittel->setWidth(85);
    // Ends in a comma because the class name follows directly after it on the page.
    tittel->setText(tittel->text() + QStringLiteral(", ") + Terminnavn() + u',');
    // The calculated text keeps this pointer and asks it for KlasseNavn each time it is printed,
    // so the header shows the class of the row the pipeline then stands on.
    DataPipeline* rader = r.Rapport.pipeline();
    ReportItem* klasse = topp->addCalcText(
        QStringLiteral("KlasseTittel"), {86, 0, 60, 8}, [rader](const ReportItem&) {
            return Felttekst(rader->value(QStringLiteral("KlasseNavn")));
        });
    klasse->setFontSize(14);
    klasse->setBold(true);
}

void valg071(TRapp_Klasseliste& r) {
    r.vis(QStringLiteral("PNr"), r.valgt("chkVisPersNr"));
    if (r.valgt("chkKl5TlfPrivat")) {
        // The column keeps the name F1Dag although it now shows the evening number, and the
        // heading is changed to match.
        r.settFelt(QStringLiteral("F1Dag"), QStringLiteral("F1Kveld"));
        r.settFelt(QStringLiteral("F2Dag"), QStringLiteral("F2Kveld"));
        r.settTekst(QStringLiteral("lblF1Dag"), QStringLiteral("Tlf, priv"));
    }
    if (r.valgt("chkKL5SkjulPostNr")) {
        r.vis(QStringLiteral("F1PostNr"), false);
        r.vis(QStringLiteral("F2PostNr"), false);
    }
    // Turned round like the other hiding checkboxes: a tick means no birth date.
    r.vis(QStringLiteral("Fodt"), !r.valgt("chkKL5SkjulFodt"));
    if (r.valgt("chkKL5SkjulTlf")) {
        r.vis(QStringLiteral("Telefon"), false);
        // The name takes the 20 that the telephone had and ends at 64.5. The birth date moves to
        // 65 and the personal number to 79.5, ending at 90.5, just before the guardian's name at
        // 91.5.
        r.flytt(QStringLiteral("Navn"), 0, 20);
        r.flytt(QStringLiteral("Fodt"), 20);
        r.flytt(QStringLiteral("PNr"), 20);
    }
    r.visTelling(!r.valgt("chkSkjulKjonnfordeling"));
}

// ---- The members ------------------------------------------------------------------------------

const Qt::Alignment H = Qt::AlignRight;
const Qt::Alignment M = Qt::AlignHCenter;

// The portrait columns of lists 45 and 84, which differ only in the telephone heading. The pointer
// `tlf` is stored and not copied, so it must point to text that lives as long as the table, such
// as a literal. An empty {} for the alignment is there only to reach the font size that follows
// it.
std::vector<Kolonne> kolonner045(const char* tlf) {
    return {{"Nr", "Nr", "Nr", 0, 6, 0, H, 8},
            {"Navn", "Navn", "Navn", 6.9, 36, 0, {}, 8},
            {"Fodt", "Født", "Fodt", 43.5, 14},
            {"Telefon", "Telefon", "Telefon", 58, 17},
            {"F1Navn", "Foresatte", "F1Navn", 75.5, 36},
            {"F1Adresse", "Adresse", "F1Adresse", 112, 30},
            {"F1Post", "Post", "F1Post", 142.5, 9},
            {"F1Tlf", tlf, "F1Tlf", 152, 22},
            {"ElevMalform", "MF", "ElevMalform", 174.5, 5.5, 0, M},
            {"F2Navn", nullptr, "F2Navn", 75.5, 36, 1},
            {"F2Adresse", nullptr, "F2Adresse", 112, 30, 1},
            {"F2Post", nullptr, "F2Post", 142.5, 9, 1},
            {"F2Tlf", nullptr, "F2Tlf", 152, 22, 1},
            {"ParorendeVerdi", nullptr, "ParorendeVerdi", 6.9, 150, 2}};
}

const QMarginsF kMarger{20, 20, 20, 20};
// In the order left, top, right, bottom: 5 less on each side than kMarger gives the columns 10
// more in width.
const QMarginsF kSmal{15, 20, 15, 20};

// The left side must match the captions in the member table letter for letter, colon included.
// Members with other captions, such as "Ukjente:" or "Gutter:", therefore bring pairs of their
// own.
Ordliste tellingNynorsk() {
    return {{QStringLiteral("Antall Gutter:"), QStringLiteral("Antal Gutar:")},
            {QStringLiteral("Antall Jenter:"), QStringLiteral("Antal Jenter:")},
            {QStringLiteral("Ukjent:"), QStringLiteral("Ukjend:")}};
}

// The table is built on the first call and lives until the program ends. It is constant and never
// grows, so references to its entries stay valid; the forms and the registered functions depend on
// that.
const std::vector<Medlem>& medlemmer() {
    static const std::array<const char*, 3> telling{"Antall Gutter:", "Antall Jenter:", "Ukjent:"};
    static const std::vector<Medlem> m{
        {1,
         "Klasseliste",
         "Barneliste",
         "cbVelgKlasse8",
         "cbVelgSortering",
         "chkKl1OffListe",
         nullptr,
         nullptr,
         nullptr,
         false,
         kMarger,
         10,
         6.35,
         true,
         false,
         false,
         AndreLinje::Innhold,
         {"Antall Gutter:", "Antall Jenter", "Ukjente:"},
         {{QStringLiteral("Antall Gutter:"), QStringLiteral("Antal Gutar:")},
          {QStringLiteral("Antall Jenter"), QStringLiteral("Antal Jenter:")},
          {QStringLiteral("Ukjente:"), QStringLiteral("Ukjend:")}},
         {{"Nr", "Nr", "Nr", 1.3, 9.0, 0, H},
          {"Navn", "Navn", "Navn", 13.8, 68.0},
          {"Fodt", "Fødselsdato", "Fodt", 83.6, 22.5},
          {"PersonNr", "Personnr", "PersonNr", 106.9, 25.9},
          {"ElevMalform", "Målform", "ElevMalform", 135.0, 15.0, 0, M},
          {"Initialer", "KL", "Initialer", 160.9, 8.5}},
         valg001},
        {31,
         "Klasseliste 2",
         "Barneliste",
         "cbVelgKlasse9",
         "cbVelgSortering5",
         "chkKl2OffListe",
         nullptr,
         nullptr,
         nullptr,
         false,
         kMarger,
         10,
         6.35,
         false,
         false,
         false,
         AndreLinje::Innhold,
         telling,
         tellingNynorsk() +
             Ordliste{{QStringLiteral("Født"), QStringLiteral("Fødd")},
                      {QStringLiteral("Postnr/-sted"), QStringLiteral("Postnr/-stad")}},
         {{"Nr", "Nr", "Nr", 0, 6, 0, M},
          {"Fodt", "Født", "Fodt", 7, 20},
          {"Navn", "Navn", "Navn", 28, 40},
          {"Adresse", "Adresse", "Adresse", 69, 38, 0, {}, 8},
          {"PostNrSted", "Postnr/-sted", "PostNrSted", 108, 28, 0, {}, 8},
          {"Telefon", "Telefon", "Telefon", 137, 32}},
         valg031},
        {44,
         "Klasseliste 3",
         "Barneliste",
         "cbVelgKlasse13",
         "cbVelgSortering7",
         "chkKl3OffListe",
         "chkKl3Parorende",
         "chkKl3InaktivForesatte",
         nullptr,
         false,
         kMarger,
         9,
         4.4,
         false,
         false,
         true,
         AndreLinje::Innhold,
         {"Antall Gutter:", "Antall Jenter:", "Ukjente:"},
         tellingNynorsk() + Ordliste{{QStringLiteral("Foresatte"), QStringLiteral("Føresette")},
                                     {QStringLiteral("Ukjente:"), QStringLiteral("Ukjende:")}},
         {{"Nr", "Nr", "Nr", 0, 8, 0, H},
          {"Navn", "Navn", "Navn", 10, 55},
          {"Telefon", "Telefon", "Telefon", 66, 24, 1},
          {"F1Navn", "Foresatte", "F1Navn", 91, 40},
          {"F1Dag", "Telefon", "F1Dag", 132, 20},
          {"F1Mobil", "Mobil", "F1Mobil", 153, 17},
          {"F2Navn", nullptr, "F2Navn", 91, 40, 1},
          {"F2Dag", nullptr, "F2Dag", 132, 20, 1},
          {"F2Mobil", nullptr, "F2Mobil", 153, 17, 1},
          {"ParorendeVerdi", nullptr, "ParorendeVerdi", 10, 160, 2}},
         nullptr},
        {45,
         "Klasseliste 4",
         "Barneliste",
         "cbVelgKlasse14",
         "cbVelgSortering9",
         "chkKl4OffListe",
         "chkKl4Parorende",
         "chkKl4InaktivForesatte",
         "chkLiggende5",
         false,
         kSmal,
         7,
         3.8,
         false,
         false,
         true,
         AndreLinje::Foresatt2,
         telling,
         tellingNynorsk(),
         kolonner045("Tlf arb / priv"),
         valg045},
        {71,
         "Klasseliste 5",
         "Barneliste",
         "cbVelgKlasse15",
         "cbVelgSorter10",
         "chkKl5OffListe",
         "chkKl5Parorende",
         "chkKl5InaktivForesatte",
         nullptr,
         true,
         kMarger,
         7,
         3.8,
         false,
         false,
         true,
         AndreLinje::Foresatt2,
         telling,
         tellingNynorsk(),
         {{"Nr", "Nr", "Nr", 0, 6, 0, H},
          {"Navn", "Navn", "Navn", 6.5, 38},
          {"Fodt", "Født", "Fodt", 45, 14},
          {"PNr", "P.nr", "PersonNr", 59.5, 11},
          {"Telefon", "Telefon", "Telefon", 71, 20},
          {"F1Navn", "Foresatte", "F1Navn", 91.5, 39.7},
          {"F1Adresse", "Adresse", "F1Adresse", 131.7, 26},
          {"F1PostNr", "Postnr.", "F1PostNr", 158.2, 10},
          {"F1Dag", "Tlf, arbeid", "F1Dag", 168.7, 18},
          {"F1Mobil", "Mobil", "F1Mobil", 187.2, 18},
          {"F1Epost", "E-post adresse", "F1Epost", 205.7, 47.9},
          {"F2Navn", nullptr, "F2Navn", 91.5, 39.7, 1},
          {"F2Adresse", nullptr, "F2Adresse", 131.7, 26, 1},
          {"F2PostNr", nullptr, "F2PostNr", 158.2, 10, 1},
          {"F2Dag", nullptr, "F2Dag", 168.7, 18, 1},
          {"F2Mobil", nullptr, "F2Mobil", 187.2, 18, 1},
          {"F2Epost", nullptr, "F2Epost", 205.7, 47.9, 1},
          {"ParorendeVerdi", nullptr, "ParorendeVerdi", 6.5, 150, 2}},
         valg071},
        {84,
         "Klasseliste",
         "Barneliste",
         "cbVelgKlasse14",
         "cbVelgSortering9",
         "chkKl4OffListe",
         "chkKl4Parorende",
         "chkKl4InaktivForesatte",
         "chkLiggende5",
         false,
         {15, 5, 15, 5},
         6,
         3.4,
         false,
         false,
         true,
         AndreLinje::Foresatt2,
         {"Gutter:", "Jenter:", "Ukjent:"},
         {{QStringLiteral("Gutter:"), QStringLiteral("Gutar:")},
          {QStringLiteral("Ukjent:"), QStringLiteral("Ukjend:")}},
         kolonner045("Tlf arb. / priv."),
         valg084},
        {81,
         "Telefonliste",
         "Telefonliste, barn",
         "cbVelgKlasse13",
         "cbVelgSortering7",
         "chkKl3OffListe",
         nullptr,
         "chkKl3InaktivForesatte",
         nullptr,
         true,
         kMarger,
         7,
         3.8,
         false,
         true,
         true,
         AndreLinje::Foresatt2,
         telling,
         tellingNynorsk(),
         {{"Nr", "Nr", "Nr", 0, 6.1, 0, H},
          {"Navn", "Navn", "Navn", 6.6, 38},
          {"Fodt", "Født", "Fodt", 45, 14},
          {"Telefon", "Telefon", "Telefon", 59.5, 22},
          {"Mobil", "Mobil", "Mobil", 82, 22},
          {"F1Navn", "Foresatte", "F1Navn", 104.5, 38},
          {"F1Kveld", "Tlf, hjem", "F1Kveld", 143, 22},
          {"F1Dag", "Tlf, arbeid", "F1Dag", 165.5, 22},
          {"F1Mobil", "Mobil", "F1Mobil", 188, 22},
          {"F1Epost", "E-post adresse", "F1Epost", 210.5, 44.7},
          {"F2Navn", nullptr, "F2Navn", 104.5, 38, 1},
          {"F2Kveld", nullptr, "F2Kveld", 143, 22, 1},
          {"F2Dag", nullptr, "F2Dag", 165.5, 22, 1},
          {"F2Mobil", nullptr, "F2Mobil", 188, 22, 1},
          {"F2Epost", nullptr, "F2Epost", 210.5, 44.7, 1}},
         nullptr},
        {83,
         "Kontaktliste",
         "Barneliste",
         "cbVelgKlasse13",
         "cbVelgSortering7",
         "chkKl3OffListe",
         "chkKl3Parorende",
         "chkKl3InaktivForesatte",
         nullptr,
         true,
         kMarger,
         9,
         4.4,
         false,
         false,
         true,
         AndreLinje::Innhold,
         telling,
         tellingNynorsk(),
         {{"Nr", "Nr", "Nr", 0, 8, 0, H},
          {"Navn", "Navn", "Navn", 8.5, 82.5},
          {"Telefon", nullptr, "Telefon", 8.5, 20, 1},
          {"Epost", nullptr, "Epost", 29, 46.3, 1},
          {"F1Navn", "Foresatte", "F1Navn", 91.5, 55},
          {"F1Dag", "Telefon", "F1Dag", 147, 37.3},
          {"F1Mobil", "Mobil", "F1Mobil", 184.8, 20},
          {"F1Epost", "E-post", "F1Epost", 205.3, 49.7},
          {"F2Navn", nullptr, "F2Navn", 91.5, 55, 1},
          {"F2Dag", nullptr, "F2Dag", 147, 37.3, 1},
          {"F2Mobil", nullptr, "F2Mobil", 184.8, 20, 1},
          {"F2Epost", nullptr, "F2Epost", 205.3, 49.7, 1},
          {"ParorendeVerdi", nullptr, "ParorendeVerdi", 8.5, 150, 2}},
         nullptr},
    };
    return m;
}

} // namespace

void RegistrerKlasselister() {
    // Must be a reference: the function registered below captures `m` and runs only when a form is
    // opened, long after the loop, so a loop copy would be gone by then.
    for (const Medlem& m : medlemmer())
        RegistrerRapportskjema(Rapportklasse(m.id), [&m](QWidget* eier, const Utvalg& u) {
            return new TRapp_Klasseliste(eier, u, m);
        });
}
