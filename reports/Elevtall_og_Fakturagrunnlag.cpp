// The pupil counts of the school per class, level and school (report 26) and the invoice basis
// of the after-school care places (report 63).

#include "platform/ui/Malform.h"
#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

namespace {

// A text of both written forms.
QString iForm(const char* bokmal, const char* nynorsk) {
    return QString::fromUtf8(Nynorsk() ? nynorsk : bokmal);
}

// ---- Report 26: pupil counts -----------------------------------------------------------------

// The counted columns: field, Bokmål heading, place.
struct Tallkolonne {
    // The name doubles as the field name in m_rader and as the stem of the item names: "Sum" gives
    // the items lblSum, Sum, TSum and SSum, which VisFelter later looks up by name.
    const char* felt;
    const char* overskrift;
    double x;
};
// The order matters: VisFelter takes positions by index, 2 for Ukjent, 4 for Bokmal and 5 for
// Nynorsk. A column put in between shifts those indexes, and the rules and moved columns would
// then land in the wrong place.
const Tallkolonne kTallkolonner[] = {{"Gutter", "Gutter", 24.6}, {"Jenter", "Jenter", 37.8},
                                     {"Ukjent", "Ukjent", 50.8}, {"Sum", "Sum", 63.8},
                                     {"Bokmal", "Bokmål", 81.5}, {"Nynorsk", "Nynorsk", 97.6}};
// Width of the four count columns up to Sum; the two written-form columns use kMalformbredde.
// Gutter thus ends at 24.6 + 12.2 = 36.8, just before Jenter at 37.8.
constexpr double kTallbredde = 12.2;
constexpr double kMalformbredde = 14;
constexpr double kLererbredde = 30;
constexpr double kRombredde = 21;
// The place when the written-form columns print, clear of Nynorsk, which ends at 97.6 + 14 =
// 111.6. Without those columns VisFelter moves teacher and room to the left.
constexpr double kLererX = 117.5;
constexpr double kRomX = 149.0;

// A pupil's sex: the recorded one ("G" or "J"), or else the one the personal number tells (its
// third digit odd for boys, even for girls, when it has at least five characters); empty when
// neither tells.
QString Kjonn(const QVariant& kjonn, const QVariant& personNr) {
    const QString k = kjonn.toString().trimmed().toUpper();
    // Trimmed and upper-cased first, so "g " counts as G. A different value, including an empty
    // one, falls through to the personal number.
    if (k == QStringLiteral("G") || k == QStringLiteral("J"))
        return k;
    const QString nr = personNr.toString().trimmed();
    // The length test comes first because at(2) needs a third character to exist.
    if (nr.size() < 5 || !nr.at(2).isDigit())
        return QString();
    // "12345" has 3 as its third digit, which is odd and gives "G"; "12445" has 4 and gives "J".
    return nr.at(2).digitValue() % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

// Counts pupils into an in-memory table with one row per class and prints that table, grouped by
// level. The constructor's order is binding: the two choices are read before tell(), which looks
// up contact teachers on one of them; tell() finds out whether the column of unknowns is needed;
// lagSider() creates the items with all columns in place; and VisFelter() then hides, moves and
// resizes them by name.
class TRapp_026 : public TRappSkjema {
public:
    TRapp_026(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        m_malform = u.avkrysset(QStringLiteral("chkMalform"));
        m_lererRom = u.avkrysset(QStringLiteral("chkKontaktLererRom"));
        tell();
        // The table goes in by address, already filled and with its sums in place, since tell()
        // has run.
        Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("pipeElevTall")));
        lagSider();
        VisFelter();
        SettTittelblokk(Rapport, QString());
        SettMalformOgSkoletype();
        // Comes last, so that the text it chooses for school type and written form is the one
        // lblTittel ends up with.
        settTittel();
    }

protected:
    // The keys are the heading texts that kTallkolonner and lagSider() use, so a heading reworded
    // there has to be reworded here too. "Jenter" has no entry of its own here.
    Ordliste nynorskOrd() const override {
        return TRappSkjema::nynorskOrd() +
               Ordliste{{QStringLiteral("Gutter"), QStringLiteral("Gutar")},
                        {QStringLiteral("Ukjent"), QStringLiteral("Ukjend")},
                        {QStringLiteral("Kontaktlærer"), QStringLiteral("Kontaktlærar")}};
    }
    // As in nynorskOrd(), the keys repeat label texts from lagSider(): "Totalt skolen" in the
    // summary and "Klasse" in the level heading.
    Ordliste skoletypeOrd() const override {
        return TRappSkjema::skoletypeOrd() +
               Ordliste{{QStringLiteral("Totalt skolen"), QStringLiteral("Totalt:")},
                        {QStringLiteral("Klasse"), QStringLiteral("Avdeling:")}};
    }

private:
    void tell();
    void leggTilKlasse(const Dataset& elever, int rad);
    void summer();
    void lagSider();
    void lagTallrad(ReportBand* band, const QString& prefiks, double y, bool fet);
    void VisFelter();
    void settTittel();

    bool m_malform = false;
    bool m_lererRom = false;
    bool m_ukjent = false; // some class has pupils of unknown sex
    // One row per class, in the order of the query: level, then class name, then class id. Both
    // the grouping and summer() rely on the rows of a level standing together.
    ReportTable m_rader;
    // This and the two band pointers below are null until lagSider() has fetched the bands from
    // Rapport.
    ReportBand* m_trinnhode = nullptr;
    ReportBand* m_trinnfot = nullptr;
    ReportBand* m_skolefot = nullptr;
};

// One row per class with pupils; the level's and the school's sums ride on every row (prefix
// "T" and "S"), so that the level footer and the summary print them with the last row current.
void TRapp_026::tell() {
    for (const char* f : {"KlasseId", "KlasseTrinn", "KlasseNavn", "Kontaktlerer", "Rom"})
        m_rader.addField(QString::fromUtf8(f));
    // Three fields per column, for example Gutter for the class, TGutter for the level and SGutter
    // for the school, 18 in all.
    for (const Tallkolonne& k : kTallkolonner)
        for (const char* prefiks : {"", "T", "S"})
            m_rader.addField(QString::fromUtf8(prefiks) + QString::fromUtf8(k.felt));
    Dataset* elever = lagSporring(QStringLiteral("sqlElevTall"));
    // The sort order is what makes the counting work: leggTilKlasse() compares with the last row
    // alone, so a class's pupils must come in one run. Klasse.Id at the end keeps two classes of
    // the same level and name apart. The inner join on Klasse leaves out pupils without a class,
    // while the left join on Rom keeps classes without a room.
    elever->setSql(
        QStringLiteral(
            "SELECT Klasse.Id AS KlasseId, Klasse.KlasseTrinn AS KlasseTrinn, Klasse.KlasseNavn "
            "AS KlasseNavn, Rom.Kode AS RomKode, Elev.Kjonn AS Kjonn, Elev.PersonNr AS PersonNr, "
            "ElevAr.Malform AS Malform FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId JOIN "
            "Klasse ON Klasse.Id = ElevAr.KlasseId LEFT JOIN Rom ON Rom.Id = Klasse.RomId WHERE "
            "ElevAr.SkoleId = ? AND ElevAr.SkoleAr = ? AND (ElevAr.Sluttet IS NULL OR "
            "ElevAr.Sluttet = FALSE) ORDER BY Klasse.KlasseTrinn, Klasse.KlasseNavn, Klasse.Id"),
        {BrukerTilgang.SkoleId, AktivtSkoleAr});
    elever->open();
    for (int rad = 0; rad < elever->rowCount(); ++rad)
        leggTilKlasse(*elever, rad);
    // Has to wait until the last pupil is counted, as it adds up the finished class rows.
    summer();
}

// Counts one pupil year into its class's row (a new row when the class changes).
void TRapp_026::leggTilKlasse(const Dataset& elever, int rad) {
    const QVariant klasseId = elever.valueAt(rad, QStringLiteral("KlasseId"));
    // This is -1 while the table is empty. The test r < 0 below then starts the first row before a
    // value is read at that index.
    int r = m_rader.rowCount() - 1;
    if (r < 0 || m_rader.value(r, QStringLiteral("KlasseId")).toInt() != klasseId.toInt()) {
        r = m_rader.appendRow();
        m_rader.setValue(r, QStringLiteral("KlasseId"), klasseId);
        // Stored as an integer, so a missing level becomes 0 and forms a level of its own in
        // summer().
        m_rader.setValue(r, QStringLiteral("KlasseTrinn"),
                         elever.valueAt(rad, QStringLiteral("KlasseTrinn")).toInt());
        m_rader.setValue(r, QStringLiteral("KlasseNavn"),
                         Radtekst(elever, rad, QStringLiteral("KlasseNavn")));
        m_rader.setValue(r, QStringLiteral("Rom"),
                         Radtekst(elever, rad, QStringLiteral("RomKode")));
        // Looked up once per class, when its row is made, and skipped altogether when the column
        // is not asked for.
        if (m_lererRom)
            m_rader.setValue(r, QStringLiteral("Kontaktlerer"),
                             Kontaktlererlinje(klasseId.toInt(), true));
        // Starts the class's own counts at 0, so a class without girls holds 0 and not an empty
        // value. The level and school fields are left for summer() to fill.
        for (const Tallkolonne& k : kTallkolonner)
            m_rader.setValue(r, QString::fromUtf8(k.felt), 0);
    }
    const QString kjonn = Kjonn(elever.valueAt(rad, QStringLiteral("Kjonn")),
                                elever.valueAt(rad, QStringLiteral("PersonNr")));
    QString kode = Radtekst(elever, rad, QStringLiteral("Malform"));
    // A pupil without a written form of his or her own is counted under the school's.
    if (kode.isEmpty())
        kode = SkoleMalform();
    // A code that gives no written form leaves the pupil out of both Bokmal and Nynorsk, so those
    // two can add up to less than Sum.
    const std::optional<Malform> malform = malformOmKode(kode);
    // Each pupil adds 1 to Sum and to exactly one of Gutter, Jenter and Ukjent, so these three
    // always add up to Sum. A girl with Nynorsk raises Sum, Jenter and Nynorsk.
    QStringList felter{QStringLiteral("Sum")};
    felter << (kjonn == QStringLiteral("G")   ? QStringLiteral("Gutter")
               : kjonn == QStringLiteral("J") ? QStringLiteral("Jenter")
                                              : QStringLiteral("Ukjent"));
    if (malform)
        felter << (*malform == Malform::Nynorsk ? QStringLiteral("Nynorsk")
                                                : QStringLiteral("Bokmal"));
    for (const QString& f : felter)
        m_rader.setValue(r, f, m_rader.value(r, f).toInt() + 1);
}

// The level sums on each row of the level, the school's on every row.
void TRapp_026::summer() {
    for (const Tallkolonne& k : kTallkolonner) {
        const QString felt = QString::fromUtf8(k.felt);
        int skolen = 0;
        // Walks the table one level at a time, with fra as the first row of the level and til as
        // the row after its last. With levels 1, 1, 2 and counts 10, 12, 9 the first pass writes
        // 22 on rows 0 and 1, the second writes 9 on row 2, and skolen ends at 31. Row fra always
        // matches its own level, so til moves on by at least one and the loop ends.
        for (int fra = 0; fra < m_rader.rowCount();) {
            const int trinn = m_rader.value(fra, QStringLiteral("KlasseTrinn")).toInt();
            int til = fra;
            int sum = 0;
            for (; til < m_rader.rowCount() &&
                   m_rader.value(til, QStringLiteral("KlasseTrinn")).toInt() == trinn;
                 ++til)
                sum += m_rader.value(til, felt).toInt();
            for (int r = fra; r < til; ++r)
                m_rader.setValue(r, QStringLiteral("T") + felt, sum);
            skolen += sum;
            fra = til;
        }
        for (int r = 0; r < m_rader.rowCount(); ++r)
            m_rader.setValue(r, QStringLiteral("S") + felt, skolen);
        // The school total is enough to tell: it is above 0 as soon as one class has a pupil of
        // unknown sex. VisFelter() uses the answer to show or drop the column.
        if (felt == QStringLiteral("Ukjent"))
            m_ukjent = skolen > 0;
    }
}

// Places the columns as if everything were to be printed. The item names given here are a contract
// with VisFelter() and settTittel(), which find the items by name and use the result without a
// null check.
void TRapp_026::lagSider() {
    ReportBand* topp = LagTittelhode(Rapport, 21);
    ReportItem* ar = Ledetekst(topp, QStringLiteral("lblSkolear"), {0, 8, 80, 6},
                               QStringLiteral("Skoleåret ") + AktivtSkoleAr, true);
    ar->setFontSize(12);
    Ledetekst(topp, QStringLiteral("lblDato"), {0, 15, 20, 4.5}, QStringLiteral("Dato:"));
    topp->addSystemValue(QStringLiteral("Dato"), {20, 15, 30, 4.5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));

    // A level is kept together on a page, headed by the level and the column headings.
    ReportGroup& trinn =
        Rapport.addGroup(QStringLiteral("grTrinn"), QStringLiteral("KlasseTrinn"), 16, 7);
    trinn.keepTogether = true;
    m_trinnhode = trinn.header;
    m_trinnfot = trinn.footer;
    Ledetekst(m_trinnhode, QStringLiteral("lblTrinn"), {0, 3, 20, 5}, QStringLiteral("Årstrinn"),
              true);
    m_trinnhode
        ->addDataText(QStringLiteral("KlasseTrinn"), {20, 3, 20, 5}, QStringLiteral("KlasseTrinn"))
        ->setBold(true);
    Ledetekst(m_trinnhode, QStringLiteral("lblKlasse"), {0, 10, 24, 4.5}, QStringLiteral("Klasse"),
              true);
    for (const Tallkolonne& k : kTallkolonner) {
        // The limit 81 separates the written-form columns, at 81.5 and 97.6, from the counts, of
        // which Sum at 63.8 stands furthest right. lagTallrad() uses the same test, so headings
        // and figures share their right edge.
        const double b = k.x >= 81 ? kMalformbredde : kTallbredde;
        Ledetekst(m_trinnhode, QStringLiteral("lbl") + QString::fromUtf8(k.felt), {k.x, 10, b, 4.5},
                  QString::fromUtf8(k.overskrift), true)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    Ledetekst(m_trinnhode, QStringLiteral("lblKontaktlerer"), {kLererX, 10, kLererbredde, 4.5},
              QStringLiteral("Kontaktlærer"), true);
    Ledetekst(m_trinnhode, QStringLiteral("lblRom"), {kRomX, 10, kRombredde, 4.5},
              QStringLiteral("Kl.rom"), true);
    // 76 is the right edge of Sum in its normal place, 63.8 + 12.2. VisFelter() adjusts the width
    // when other columns print.
    m_trinnhode->addLine(QStringLiteral("StrekHode"), {0, 15.2, 76, 0});

    ReportBand* rad = Rapport.band(BandKind::Detail, 5);
    rad->addDataText(QStringLiteral("KlasseNavn"), {0, 0.3, 24, 4.5}, QStringLiteral("KlasseNavn"))
        ->setFormat(Felttekst);
    lagTallrad(rad, QString(), 0.3, false);
    rad->addDataText(QStringLiteral("Kontaktlerer"), {kLererX, 0.3, kLererbredde, 4.5},
                     QStringLiteral("Kontaktlerer"));
    rad->addDataText(QStringLiteral("Rom"), {kRomX, 0.3, kRombredde, 4.5}, QStringLiteral("Rom"));

    m_trinnfot->addLine(QStringLiteral("StrekTrinn"), {0, 0.5, 76, 0});
    Ledetekst(m_trinnfot, QStringLiteral("lblTotalt"), {0, 1.2, 24, 4.5}, QStringLiteral("Totalt"),
              true);
    lagTallrad(m_trinnfot, QStringLiteral("T"), 1.2, true);

    // The school's sums stand on every row of m_rader, so this band reads them from the row that
    // is current when it prints, the last one.
    m_skolefot = Rapport.band(BandKind::Summary, 9);
    m_skolefot->addLine(QStringLiteral("StrekSkolen"), {0, 2.5, 76, 0});
    Ledetekst(m_skolefot, QStringLiteral("lblTotaltSkolen"), {0, 3.2, 24, 4.5},
              QStringLiteral("Totalt skolen"), true);
    lagTallrad(m_skolefot, QStringLiteral("S"), 3.2, true);
}

// The counts of a row, right-aligned; item names are the fields (with the sums' prefix).
void TRapp_026::lagTallrad(ReportBand* band, const QString& prefiks, double y, bool fet) {
    for (const Tallkolonne& k : kTallkolonner) {
        const QString felt = prefiks + QString::fromUtf8(k.felt);
        const double b = k.x >= 81 ? kMalformbredde : kTallbredde;
        ReportItem* tall = band->addDataText(felt, {k.x, y, b, 4.5}, felt);
        tall->setAlignment(Qt::AlignRight | Qt::AlignTop);
        tall->setFormat(Felttekst);
        tall->setBold(fet);
    }
}

// Which columns print, where they stand and how far the rules reach.
void TRapp_026::VisFelter() {
    // The names of the items of one column in heading, class row, level footer and summary: "Sum"
    // gives lblSum, Sum, TSum and SSum.
    const auto alle = [this](const char* felt) {
        const QString f = QString::fromUtf8(felt);
        return QStringList{QStringLiteral("lbl") + f, f, QStringLiteral("T") + f,
                           QStringLiteral("S") + f};
    };
    VisKolonne(Rapport, alle("Ukjent"), m_ukjent);
    // Without the unknowns Sum moves from 63.8 to their place at 50.8, in all four bands, so that
    // no gap is left after Jenter.
    if (!m_ukjent)
        for (const QString& navn : alle("Sum"))
            Rapport.findItem(navn)->setLeft(kTallkolonner[2].x);
    VisKolonne(Rapport, alle("Bokmal") + alle("Nynorsk"), m_malform);
    VisKolonne(Rapport,
               {QStringLiteral("lblKontaktlerer"), QStringLiteral("Kontaktlerer"),
                QStringLiteral("lblRom"), QStringLiteral("Rom")},
               m_lererRom);
    // With the written forms hidden, the teacher takes over the place of Bokmål at 81.5, and the
    // room follows at 113.5, clear of the teacher column, which ends at 111.5.
    if (m_lererRom && !m_malform) {
        const double lererX = kTallkolonner[4].x;
        for (const char* navn : {"lblKontaktlerer", "Kontaktlerer"})
            Rapport.findItem(QString::fromUtf8(navn))->setLeft(lererX);
        for (const char* navn : {"lblRom", "Rom"})
            Rapport.findItem(QString::fromUtf8(navn))->setLeft(lererX + 32);
    }
    // The rules reach the last count printed: Nynorsk, or Sum in the unknowns' place, or keep
    // their width; the heading rule reaches the room when that prints.
    double kant = 76;
    // Gives 97.6 + 14 = 111.6 with the written forms, 50.8 + 12.2 = 63 when Sum has moved, and
    // otherwise 76. The written forms are tested first because they stand furthest right whether
    // or not Sum has moved.
    if (m_malform)
        kant = kTallkolonner[5].x + kMalformbredde;
    else if (!m_ukjent)
        kant = kTallkolonner[2].x + kTallbredde;
    for (const char* navn : {"StrekHode", "StrekTrinn", "StrekSkolen"})
        Rapport.findItem(QString::fromUtf8(navn))->setWidth(kant);
    if (m_lererRom) {
        // Read after the room may have been moved above, so the edge is 149 + 21 = 170 or 113.5 +
        // 21 = 134.5. The rule starts at 0, which makes the right edge its width. The two rules
        // above the sums keep their shorter width, as no teacher or room prints there.
        const ReportItem* rom = Rapport.findItem(QStringLiteral("lblRom"));
        Rapport.findItem(QStringLiteral("StrekHode"))->setWidth(rom->rect().right());
    }
}

void TRapp_026::settTittel() {
    // Kindergartens count children and other schools pupils; iForm() then picks the written form.
    const QString tittel =
        Barnehage() ? iForm("Barnetall", "Barnetal") : iForm("Elevtall", "Elevtal");
    Rapport.findItem(QStringLiteral("lblTittel"))->setText(tittel);
}

// ---- Report 63: the after-school invoice basis -----------------------------------------------

// The eleven-digit identity number: birth date as ddMMyy followed by the personal number; empty
// without a birth date.
QString Fodselsnummer(const QVariant& fodt, const QVariant& personNr) {
    const QDate dato = Datoverdi(fodt);
    if (!dato.isValid())
        return QString();
    // Born 5 March 2012 with personal number 12345 gives "05031212345". With an empty personal
    // number the six digits of the date stand alone.
    return dato.toString(QStringLiteral("ddMMyy")) + personNr.toString().trimmed();
}

constexpr double kLinje = 3.7; // one 8 pt line of a pupil

// Prints one block per pupil straight from a query, with no table in between. lesElever() builds
// the query from the user's choices and adds fields computed per row, lagHode() places the
// headings, and lagRad() places the pupil's lines under them. Fields and items are tied together
// by name, with the prefixes F1 and F2 for the two guardians.
class TRapp_063 : public TRappSkjema {
public:
    TRapp_063(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesElever();
        lagHode();
        lagRad();
        SettTittelblokk(Rapport, QString());
        Rapport.findItem(QStringLiteral("lblTittel"))
            ->setText(QStringLiteral("Faktureringsgrunnlag ") + AktivtSkoleAr);
        SettMalformOgSkoletype();
    }

private:
    void lesElever();
    void lagHode();
    void lagRad();
    void linje(ReportBand* rad, const QString& prefiks, double y);

    Dataset* m_elever = nullptr;
};

void TRapp_063::lesElever() {
    const Utvalg& u = utvalg();
    // Conditions and values grow side by side: each "?" takes the next value in verdier, so a new
    // condition with a placeholder must add its value at the same point. A place that ends today
    // is still included, as is one without an end date, while a place of size 0 or with no size is
    // left out.
    QStringList vilkar{QStringLiteral("ElevAr.SkoleId = ?"), QStringLiteral("ElevAr.SkoleAr = ?"),
                       QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"),
                       QStringLiteral("ElevAr.SFOPlasstørrelse > 0"),
                       QStringLiteral("(ElevAr.SFOSlutt IS NULL OR ElevAr.SFOSlutt >= ?)")};
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr, QDate::currentDate()};
    // Without a chosen level no condition is added. Level and class narrow the selection together
    // when both are chosen.
    if (const std::optional<int> trinn = u.trinn(QStringLiteral("cbVelgKlasseTrinn7"))) {
        vilkar << QStringLiteral("Klasse.KlasseTrinn = ?");
        verdier << *trinn;
    }
    // An id of 0 or below means that no class is chosen.
    if (const int klasseId = u.id(QStringLiteral("cbVelgKlasse6")); klasseId > 0) {
        vilkar << QStringLiteral("ElevAr.KlasseId = ?");
        verdier << klasseId;
    }
    QString foresatte;
    // The prefix goes in at each %1, so the first round yields "F1.Etternavn AS F1Etternavn" and
    // so on. linje() and lagRad() put the same prefix before their field names.
    for (const char* f : {"F1", "F2"})
        foresatte += QStringLiteral(", %1.Etternavn AS %1Etternavn, %1.Fornavn AS %1Fornavn, "
                                    "%1.Adresse AS %1Adresse, %1.PostNr AS %1Postnr, %1.AbbNr AS "
                                    "%1AbbNr, %1.KundeNr AS %1Kundenr, %1.Født AS %1Fodt, "
                                    "%1.PersonNr AS %1PersonNr")
                         .arg(QString::fromUtf8(f));
    // The order is the name read as "Sorter aa som å" asks, always.
    m_elever = lagSporring(QStringLiteral("sqlSFO"));
    // The joins on Foresatt are left joins, so a pupil without guardians still gets a row, with
    // nulls in the guardian columns. ElevAr.Id last gives pupils with equal names a fixed order.
    m_elever->setSql(
        QStringLiteral(
            "SELECT ElevAr.Id AS ElevArId, ElevAr.Nr AS Nr, Klasse.KlasseNavn AS KlasseNavn, "
            "Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn, Elev.Født AS Fodt, "
            "Elev.PersonNr AS PersonNr, Elev.Adresse AS Adresse, Elev.PostNr AS Postnr, "
            "ElevAr.SFOStart AS SFOStart, ElevAr.SFOEndret AS SFOEndret, ElevAr.SFOSlutt AS "
            "SFOSlutt, ElevAr.SFOPlasstørrelse AS Plass, ElevAr.SFOModerasjon AS Sosken, "
            "ElevAr.SFOKost AS SFOKost, ElevAr.SFOFirma AS SFOFirma%1 FROM ElevAr JOIN Elev ON "
            "Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId LEFT JOIN "
            "Foresatt F1 ON F1.Id = Elev.Foresatt1Id LEFT JOIN Foresatt F2 ON F2.Id = "
            "Elev.Foresatt2Id WHERE %2 ORDER BY %3, ElevAr.Id")
            .arg(foresatte, vilkar.join(QStringLiteral(" AND ")),
                 NorskNavnenokkel(QStringLiteral("Elev"))),
        verdier);
    LeggTilNavnefelt(*m_elever, Personnavn);
    m_elever->addCalculatedField(QStringLiteral("Fodselsnr"), [](const Dataset& ds, int rad) {
        return QVariant(Fodselsnummer(ds.rawRowValue(rad, QStringLiteral("Fodt")),
                                      ds.rawRowValue(rad, QStringLiteral("PersonNr"))));
    });
    // An empty SFOKost reads as false and prints "Nei".
    m_elever->addCalculatedField(QStringLiteral("Kost"), [](const Dataset& ds, int rad) {
        return QVariant(ds.rawRowValue(rad, QStringLiteral("SFOKost")).toBool()
                            ? QStringLiteral("Ja")
                            : QStringLiteral("Nei"));
    });
    // The prefix is captured by value because the functions are called for the rows long after
    // this loop has ended.
    for (const char* f : {"F1", "F2"}) {
        const QString p = QString::fromUtf8(f);
        m_elever->addCalculatedField(p + QStringLiteral("Navn"), [p](const Dataset& ds, int rad) {
            const QVariant etter = ds.rawRowValue(rad, p + QStringLiteral("Etternavn"));
            const QVariant for_ = ds.rawRowValue(rad, p + QStringLiteral("Fornavn"));
            // With both names null, as when the left join found no guardian, the result is empty.
            // lagRad() relies on this to tell whether there is a second guardian.
            return QVariant(etter.isNull() && for_.isNull() ? QString() : Personnavn(etter, for_));
        });
        m_elever->addCalculatedField(
            p + QStringLiteral("Fodselsnr"), [p](const Dataset& ds, int rad) {
                return QVariant(Fodselsnummer(ds.rawRowValue(rad, p + QStringLiteral("Fodt")),
                                              ds.rawRowValue(rad, p + QStringLiteral("PersonNr"))));
            });
    }
    // Opened after the computed fields have been added, and before the pipeline is built on it.
    m_elever->open();
    Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeSFO")));
}

void TRapp_063::lagHode() {
    ReportBand* topp = LagTittelhode(Rapport, 30);
    Ledetekst(topp, QStringLiteral("lblDato"), {0, 8.5, 15, 4.5}, QStringLiteral("Dato:"));
    topp->addSystemValue(QStringLiteral("Dato"), {15, 8.5, 30, 4.5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
    Utvalgslinjer(topp, 13, 15,
                  {{QStringLiteral("Termin:"), Terminnavn()},
                   {QStringLiteral("Avd:"), utvalg().tekst(QStringLiteral("cbVelgKlasse6"))}});
    struct Overskrift {
        const char* navn;
        const char* tekst;
        double x, b;
        Qt::Alignment just;
    };
    // Places and widths match those in linje() and the date columns in lagRad(). A column moved
    // here must be moved there as well, or the heading no longer stands over its data.
    const Overskrift overskrifter[] = {{"Nr", "Nr", 0, 6.1, Qt::AlignRight},
                                       {"Navn", "Navn", 6.9, 45.5, Qt::AlignLeft},
                                       {"Fodselsnr", "Fødselsnr", 53.2, 20.1, Qt::AlignLeft},
                                       {"Adresse", "Adresse", 73.8, 44, Qt::AlignLeft},
                                       {"Postnr", "Postnr.", 118.5, 9.3, Qt::AlignRight},
                                       {"SFOStart", "Start", 130.7, 12, Qt::AlignLeft},
                                       {"SFOEndret", "Endret", 143.4, 12, Qt::AlignLeft},
                                       {"SFOSlutt", "Slutt", 156.1, 13.9, Qt::AlignLeft}};
    for (const Overskrift& o : overskrifter) {
        ReportItem* tittel = Ledetekst(topp, QStringLiteral("lbl") + QString::fromUtf8(o.navn),
                                       {o.x, 24.5, o.b, 4.5}, QString::fromUtf8(o.tekst), true);
        tittel->setAlignment(o.just | Qt::AlignTop);
        tittel->setShrinkToFit(true); // "Postnr." over its narrow column
    }
    topp->addLine(QStringLiteral("StrekHode"), {0, 29.5, Rapport.printableWidth(), 0});
}

// One 8 pt line in the columns of the pupil's line: the pupil's fields or a guardian's (prefix).
void TRapp_063::linje(ReportBand* rad, const QString& prefiks, double y) {
    struct Felt {
        const char* felt;
        double x, b;
        Qt::Alignment just;
    };
    // The prefix completes these names: an empty one gives Navn and Postnr, "F2" gives F2Navn and
    // F2Postnr. A field added here must therefore exist in the dataset for the pupil and for both
    // guardians.
    const Felt felter[] = {{"Navn", 6.9, 45.5, Qt::AlignLeft},
                           {"Fodselsnr", 53.2, 20.1, Qt::AlignLeft},
                           {"Adresse", 73.8, 44, Qt::AlignLeft},
                           {"Postnr", 118.5, 9.3, Qt::AlignRight}};
    for (const Felt& f : felter) {
        const QString navn = prefiks + QString::fromUtf8(f.felt);
        ReportItem* d = rad->addDataText(navn, {f.x, y, f.b, kLinje}, navn);
        d->setAlignment(f.just | Qt::AlignTop);
        d->setFormat(Felttekst);
        d->setFontSize(8);
    }
}

void TRapp_063::lagRad() {
    // Room for four lines, 4 * 3.7 + 1 = 15.8, starting at 0.3, 4.0, 7.7 and 11.4. The function
    // called before each print lowers the height when the fourth is not needed.
    ReportBand* rad = Rapport.band(BandKind::Detail, 4 * kLinje + 1);
    const auto tekst = [rad](const QString& navn, const QRectF& sted, const QString& t, double pt) {
        Ledetekst(rad, navn, sted, t)->setFontSize(pt);
    };
    const auto data = [rad](const QString& felt, const QRectF& sted, double pt,
                            ReportItem::Format format) {
        ReportItem* d = rad->addDataText(felt, sted, felt);
        d->setFontSize(pt);
        d->setFormat(std::move(format));
        return d;
    };
    // Set outside linje() because guardians have no number.
    data(QStringLiteral("Nr"), {0, 0.3, 6.1, kLinje}, 8, Felttekst)
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    linje(rad, QString(), 0.3);
    const auto dato = [](const QVariant& v) { return Datotekst(v, QStringLiteral("dd.MM.yy")); };
    for (const auto& [felt, x] : {std::pair{"SFOStart", 130.7}, std::pair{"SFOEndret", 143.4},
                                  std::pair{"SFOSlutt", 156.1}})
        data(QString::fromUtf8(felt), {x, 0.3, 12.5, kLinje}, 8, dato);
    // Line 2: the place, in 7 pt.
    const double y2 = 0.3 + kLinje;
    // The value starts where its label ends, at x + ledBredde: "Kost:" at 6.9 is 7.5 wide, so its
    // value stands at 14.4.
    const struct {
        const char *navn, *tekst, *felt;
        double x, ledBredde, b;
    } plass[] = {{"lblKost", "Kost:", "Kost", 6.9, 7.5, 8},
                 {"lblSosken", "Søskenmod. %:", "Sosken", 24, 19.5, 8},
                 {"lblPlass", "Plass %:", "Plass", 53, 12, 10},
                 {"lblFirma", "Firma:", "SFOFirma", 77, 9, 42}};
    for (const auto& p : plass) {
        tekst(QString::fromUtf8(p.navn), {p.x, y2, p.ledBredde, kLinje}, QString::fromUtf8(p.tekst),
              7);
        data(QString::fromUtf8(p.felt), {p.x + p.ledBredde, y2, p.b, kLinje}, 7, Felttekst);
    }
    // Lines 3 and 4: the guardians.
    for (int i = 1; i <= 2; ++i) {
        const QString p = QStringLiteral("F%1").arg(i);
        // The first guardian stands at 0.3 + 2 * 3.7 = 7.7 and the second at 11.4, so the last
        // line is the one that can be dropped without moving the others.
        const double y = 0.3 + (i + 1) * kLinje;
        linje(rad, p, y);
        // The name begins with lblF1 or lblF2, which is how the function called before printing
        // recognises the second guardian's labels.
        tekst(QStringLiteral("lbl%1Abb").arg(p), {130.7, y, 7, kLinje}, QStringLiteral("Abb:"), 8);
        data(p + QStringLiteral("AbbNr"), {137.7, y, 12, kLinje}, 8, Felttekst);
        tekst(QStringLiteral("lbl%1Knr").arg(p), {150.5, y, 8, kLinje}, QStringLiteral("K.nr:"), 8);
        data(p + QStringLiteral("Kundenr"), {158.5, y, 11.5, kLinje}, 8, Felttekst);
    }
    ReportItem* strek = rad->addLine(QStringLiteral("StrekRad"),
                                     {0, 4 * kLinje + 0.7, Rapport.printableWidth(), 0});
    // The second guardian's line only when there is a second guardian; the row shrinks.
    rad->setBeforePrint([strek](ReportBand& band) {
        // Taken from the pipeline's current row, so the answer belongs to the pupil about to be
        // printed.
        const bool f2 = !band.pipeline()->value(QStringLiteral("F2Navn")).toString().isEmpty();
        // The same band serves row after row, so visibility is set both ways; hiding alone would
        // leave the line hidden for the next pupil with two guardians. An item named F2 or lblF2
        // plus something follows along automatically.
        for (ReportItem* item : band.items())
            if (item->name().startsWith(QStringLiteral("F2")) ||
                item->name().startsWith(QStringLiteral("lblF2")))
                item->setVisible(f2);
        // 15.8 with a second guardian and 12.1 without. The rule is then moved to 0.3 above the
        // new bottom edge, at 15.5 or 11.8.
        band.setHeight((f2 ? 4 : 3) * kLinje + 1);
        strek->setTop(band.height() - 0.3);
    });
}

} // namespace

// Ties each form's class name to a function that builds the form. Nothing is built or queried
// here; the queries run in the constructors, when a report is asked for.
void RegistrerElevtallOgFakturagrunnlag() {
    RegistrerRapportskjema(Rapportklasse(26),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_026(eier, u); });
    RegistrerRapportskjema(Rapportklasse(63),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_063(eier, u); });
}
