// The group lists: the members of one group with counts and member remarks (report 23), and a
// class list that names the groups of the school year each pupil belongs to (report 49).

#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

#include <QHash>

namespace {

// Handed to LeggTilAdressefelt in report 23, where the left join on Poststed can leave a pupil
// without a place name.
const QString kUkjentSted = QStringLiteral("<Ukjent>");

// A text of both written forms.
QString iForm(const char* bokmal, const char* nynorsk) {
    // The written form is read at each call, so a text fetched while the form is being built keeps
    // that form. The literals hold letters such as "å", hence the decoding from UTF-8.
    return QString::fromUtf8(Nynorsk() ? nynorsk : bokmal);
}

// ---- Report 23: the members of one group -----------------------------------------------------

struct Telling {
    int gutter = 0;
    int jenter = 0;
    int ukjent = 0;
    int totalt = 0;
};

// One group's members, one detail row for each, with all the work done in the constructor. The
// query result is kept in m_medlemmer because the header, the column headings and the title also
// take texts from its first row.
class TRapp_023 : public TRappSkjema {
public:
    // The order matters. The page orientation is set before anything reads printableWidth(), and
    // the members are read before lagHode and lagRad, which use their counts and first row.
    // settTekster looks up the title item by name, so the header must exist by then.
    // SettMalformOgSkoletype comes last, when every caption is in place.
    TRapp_023(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        m_liggende = u.avkrysset(QStringLiteral("chkLiggende6"));
        Rapport.setLandscape(m_liggende);
        lesMedlemmer();
        lagHode();
        lagRad();
        settTekster();
        SettMalformOgSkoletype();
    }

protected:
    // Adds this report's own captions to the base list. The keys are the bokmål texts exactly as
    // lagRad and lagTelling write them, so a caption changed there has to be changed here too.
    Ordliste nynorskOrd() const override {
        return TRappSkjema::nynorskOrd() +
               Ordliste{{QStringLiteral("Navn, adresse"), QStringLiteral("Namn, adresse")},
                        {QStringLiteral("Gutter"), QStringLiteral("Gutar")},
                        {QStringLiteral("Ukjent"), QStringLiteral("Ukjend")}};
    }
    // The key has no colon because lagHode passes the caption "Klasse" without one; the
    // replacement brings its own.
    Ordliste skoletypeOrd() const override {
        return TRappSkjema::skoletypeOrd() +
               Ordliste{{QStringLiteral("Klasse"), QStringLiteral("Avdeling:")}};
    }

private:
    void lesMedlemmer();
    void tell();
    void lagHode();
    void lagTelling(ReportBand* topp, double y);
    void lagRad();
    void settTekster();
    // How far the counts move right on a landscape page: the sum column goes from x 154.0 to
    // 241.0.
    double forskyvning() const { return m_liggende ? 87 : 0; }

    bool m_liggende = false;
    // Null until lesMedlemmer has run; the methods after it use the pointer without testing it.
    Dataset* m_medlemmer = nullptr;
    // Starts at zero and is added to by tell(), which must therefore run only once for each
    // report.
    Telling m_telling;
};

// Collects conditions and their values side by side. The placeholders are positional, so a new
// condition must add its value to `verdier` at the same point in the order.
void TRapp_023::lesMedlemmer() {
    const Utvalg& u = utvalg();
    QStringList vilkar{QStringLiteral("ElevGruppe.SkoleId = ?"),
                       QStringLiteral("ElevGruppe.GruppeId = ?"),
                       QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)")};
    // An empty group box holds no group: id 0 matches no member.
    QVariantList verdier{BrukerTilgang.SkoleId, qMax(0, u.id(QStringLiteral("cbVelgGruppe")))};
    const int klasseId = u.id(QStringLiteral("cbVelgKlasse2"));
    const std::optional<int> trinn = u.trinn(QStringLiteral("cbVelgKlasseTrinn3"));
    // A chosen class takes precedence and the grade level is then ignored. Without a class, the
    // level filters as soon as one is given, whatever its number, since the test is on the
    // optional and not on its value.
    if (klasseId > 0) {
        vilkar << QStringLiteral("ElevAr.KlasseId = ?");
        verdier << klasseId;
    } else if (trinn) {
        vilkar << QStringLiteral("Klasse.KlasseTrinn = ?");
        verdier << *trinn;
    }
    // The prefix ends in a comma because a sort key always follows it. With the box ticked and
    // sorting choice 1, the order becomes KlasseTrinn, KlasseNavn, ElevGruppe.Nr and finally
    // ElevAr.Id, which settles ties the same way on every run.
    QString rekkefolge = u.avkrysset(QStringLiteral("chkSorterTrinnKlasse"))
                             ? QStringLiteral("Klasse.KlasseTrinn, Klasse.KlasseNavn, ")
                             : QString();
    rekkefolge += u.sortering(QStringLiteral("cbVelgSortering8")) == 1
                      ? QStringLiteral("ElevGruppe.Nr")
                      : Navnenokkel();
    m_medlemmer = lagSporring(QStringLiteral("sqlGruppeElev"));
    // Only Poststed is left-joined: a pupil whose postcode is missing or unknown must still be
    // listed, and counted by tell(). The texts put in for %1 and %2 are built from fixed
    // fragments, while the chosen ids travel as bound values.
    m_medlemmer->setSql(
        QStringLiteral(
            "SELECT ElevAr.Id AS ElevArId, ElevGruppe.GruppeId AS GruppeId, Gruppe.Navn AS "
            "GruppeNavn, Gruppe.TittelMerknad AS TittelMerknad, Gruppe.TittelMerknad2 AS "
            "TittelMerknad2, Gruppe.TittelMerknad3 AS TittelMerknad3, Gruppe.Merknad AS "
            "GruppeMerknad, Klasse.KlasseTrinn AS KlasseTrinn, ElevAr.KlasseId AS KlasseId, "
            "Klasse.KlasseNavn AS KlasseNavn, Elev.Etternavn AS Etternavn, Elev.Fornavn AS "
            "Fornavn, Elev.Født AS Fodt, Elev.Kjonn AS Kjonn, Elev.Adresse AS Adresse, "
            "Elev.PostNr AS PostNr, Poststed.Poststed AS Sted, ElevGruppe.Merknad AS Merknad, "
            "ElevGruppe.Merknad2 AS Merknad2, ElevGruppe.Merknad3 AS Merknad3, ElevGruppe.Nr AS "
            "Nr FROM ElevGruppe JOIN ElevAr ON ElevAr.Id = ElevGruppe.ElevArId JOIN Elev ON "
            "Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId JOIN Gruppe ON "
            "Gruppe.Id = ElevGruppe.GruppeId LEFT JOIN Poststed ON Poststed.Postnr = Elev.PostNr "
            "WHERE %1 ORDER BY %2, ElevAr.Id")
            .arg(vilkar.join(QStringLiteral(" AND ")), rekkefolge),
        verdier);
    LeggTilNavnefelt(*m_medlemmer, Personnavn);
    LeggTilAdressefelt(*m_medlemmer, QStringLiteral("ElevAdresse"), kUkjentSted);
    m_medlemmer->open();
    // Needs the opened dataset, and has to be done before lagHode, which prints the counts as
    // fixed texts.
    tell();
    Rapport.setPipeline(lagPipeline(m_medlemmer, QStringLiteral("pipeGruppeElev")));
}

// The counts are those of the pupils listed. A pupil whose sex is neither "G" nor "J", or not
// given at all, counts as unknown, so that the three counts always add up to the sum.
void TRapp_023::tell() {
    for (int rad = 0; rad < m_medlemmer->rowCount(); ++rad) {
        const QString kjonn = m_medlemmer->valueAt(rad, QStringLiteral("Kjonn")).toString();
        if (kjonn == QStringLiteral("G"))
            ++m_telling.gutter;
        else if (kjonn == QStringLiteral("J"))
            ++m_telling.jenter;
        else
            ++m_telling.ukjent;
        ++m_telling.totalt;
    }
}

// Fills the title band, 42 high, with the group's remark, the year, the selection, the date and,
// when asked for, the counts.
void TRapp_023::lagHode() {
    const Utvalg& u = utvalg();
    const double bredde = Rapport.printableWidth();
    ReportBand* topp = LagTittelhode(Rapport, 42);
    Ledetekst(topp, QStringLiteral("lblGruppeMerknad"), {0, 8.5, 18, 4.5},
              QStringLiteral("Merknad:"));
    // The query is limited to one group, so every row carries the same group remark and the first
    // will do. A group without listed members gives no row to read, and the remark stays empty.
    ReportItem* merknad = Ledetekst(topp, QStringLiteral("memMerknad"), {18, 8.5, bredde - 18, 4.5},
                                    m_medlemmer->rowCount() > 0
                                        ? Radtekst(*m_medlemmer, 0, QStringLiteral("GruppeMerknad"))
                                        : QString());
    merknad->setWordWrap(true);
    merknad->setStretch(true);
    ReportItem* ar = Ledetekst(topp, QStringLiteral("lblSkolear"), {0, 14, 80, 6}, QString(), true);
    ar->setFontSize(12);
    ar->setText((Barnehage() ? QStringLiteral("Driftsåret ") : QStringLiteral("Skoleåret ")) +
                AktivtSkoleAr);
    Utvalgslinjer(topp, 21, 20,
                  {{QStringLiteral("Årstrinn:"), u.tekst(QStringLiteral("cbVelgKlasseTrinn3"))},
                   {QStringLiteral("Klasse"), u.tekst(QStringLiteral("cbVelgKlasse2"))}});
    const double y = 30;
    Ledetekst(topp, QStringLiteral("lblDato"), {0, y, 20, 4.5}, QStringLiteral("Dato:"));
    topp->addSystemValue(QStringLiteral("Dato"), {20, y, 30, 4.5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
    // The counting has been done in any case; the box decides only whether the result is printed.
    if (u.avkrysset(QStringLiteral("chkKjonn")))
        lagTelling(topp, 21);
    topp->addLine(QStringLiteral("StrekHode"), {0, 41.7, bredde, 0});
}

// "Gutter", "Jenter", "Ukjent", "Sum" right-aligned; without unknowns the others close up to
// the sum.
void TRapp_023::lagTelling(ReportBand* topp, double y) {
    // The x positions of the four places from left to right, in portrait. Landscape adds
    // forskyvning() to each.
    const double plasser[] = {93.9, 114.0, 134.1, 154.0};
    const std::pair<const char*, int> tall[] = {{"Gutter", m_telling.gutter},
                                                {"Jenter", m_telling.jenter},
                                                {"Ukjent", m_telling.ukjent},
                                                {"Sum", m_telling.totalt}};
    // With no unknowns, `hopp` is 1: "Gutter" moves from place 0 to 1 (x 114.0), "Jenter" from 1
    // to 2 (x 134.1), "Ukjent" is skipped and "Sum" stays at 154.0. With unknowns, each count
    // keeps the place of its own index.
    const int hopp = m_telling.ukjent == 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        if (i == 2 && hopp)
            continue;
        const int plass = i < 2 ? i + hopp : i;
        const double x = plasser[plass] + forskyvning();
        // The name serves both as the caption and as part of the item names, for example
        // "lblGutter" above "TallGutter".
        const QString navn = QString::fromUtf8(tall[i].first);
        Ledetekst(topp, QStringLiteral("lbl") + navn, {x, y, 15.1, 4.5}, navn)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
        Ledetekst(topp, QStringLiteral("Tall") + navn, {x, y + 4.5, 15.1, 4.5},
                  QString::number(tall[i].second), true)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
}

// Collects the chosen columns first and draws them in one loop, so that a heading and the data
// below it share position, width and alignment.
void TRapp_023::lagRad() {
    const Utvalg& u = utvalg();
    const double bredde = Rapport.printableWidth();
    const bool fodt = u.avkrysset(QStringLiteral("chkFodt"));
    const bool adresse = u.avkrysset(QStringLiteral("chkAdresse"));
    // A pupil is kept together on a page: a group of its own that moves as a whole.
    ReportGroup& elev = Rapport.addGroup(QStringLiteral("grElev"), QStringLiteral("ElevArId"));
    elev.keepTogether = true;
    ReportBand* topp = Rapport.pageHeader();
    // The address line ends at 5 + 4.3 = 9.3, which the taller band of 9.8 leaves room for;
    // without it the name line ends at 5.0 in a band of 5.5.
    ReportBand* rad = Rapport.band(BandKind::Detail, adresse ? 9.8 : 5.5);
    // The name column takes over the birth date's space when that is not shown, but its right edge
    // stays at 87.5: 32.5 + 55 with the date, 17.2 + 70.3 without. The first remark column begins
    // at 88.6, so neither width runs into it.
    const double navnX = fodt ? 32.5 : 17.2;
    const double navnB = 55 + 32.5 - navnX;
    struct Kolonne {
        QString felt, overskrift;
        double x, b;
        Qt::Alignment just;
    };
    QVector<Kolonne> kolonner{
        {QStringLiteral("Nr"), QStringLiteral("Nr"), 0, 5, Qt::AlignHCenter},
        {QStringLiteral("KlasseNavn"), QStringLiteral("Kl."), 6.3, 10.3, Qt::AlignLeft},
        {QStringLiteral("Navn"), adresse ? QStringLiteral("Navn, adresse") : QStringLiteral("Navn"),
         navnX, navnB, Qt::AlignLeft}};
    // Appended after the name though it prints to the left of it: the x value decides the place,
    // not the order in the list.
    if (fodt)
        kolonner << Kolonne{QStringLiteral("Fodt"), QStringLiteral("Født"), 17.2, 14.3,
                            Qt::AlignLeft};
    // Landscape makes each remark column 29 wider, so the second starts 29 and the third 58
    // further right. They then cover 88.6 to 143.8, 144.9 to 200.1 and 201.1 to 256.3. The places
    // are fixed: a column left out leaves its space empty.
    const double merknadX[] = {88.6, 115.9 + (m_liggende ? 29 : 0), 143.1 + (m_liggende ? 58 : 0)};
    const char* merknader[] = {"", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        // The suffix ties together the tick box, the field and the heading: "2" gives
        // chkGruppeMerknad2, Merknad2 and TittelMerknad2. The first set has no number.
        const QString nr = QString::fromUtf8(merknader[i]);
        if (!u.avkrysset(QStringLiteral("chkGruppeMerknad") + nr))
            continue;
        kolonner << Kolonne{QStringLiteral("Merknad") + nr,
                            m_medlemmer->rowCount() > 0
                                ? Radtekst(*m_medlemmer, 0, QStringLiteral("TittelMerknad") + nr)
                                : QString(),
                            merknadX[i], 26.2 + (m_liggende ? 29 : 0), Qt::AlignLeft};
    }
    for (const Kolonne& k : kolonner) {
        // The headings run from 37 to 41.5, just above the rule that lagHode draws at 41.7.
        Ledetekst(topp, QStringLiteral("lbl") + k.felt, {k.x, 37, k.b, 4.5}, k.overskrift, true)
            ->setAlignment(k.just | Qt::AlignTop);
        ReportItem* d = rad->addDataText(k.felt, {k.x, 0.5, k.b, 4.5}, k.felt);
        d->setAlignment(k.just | Qt::AlignTop);
        if (k.felt == QStringLiteral("Fodt"))
            d->setFormat(
                [](const QVariant& v) { return Datotekst(v, QStringLiteral("dd.MM.yy")); });
        else
            d->setFormat(Felttekst);
        // Matches the remark fields with and without a number. They may run over several lines and
        // make the row taller, while the other columns drawn here stay on one line.
        if (k.felt.startsWith(QStringLiteral("Merknad"))) {
            d->setWordWrap(true);
            d->setStretch(true);
        }
    }
    // The address stands under the name with the same left edge and width, starting at 5, where
    // the name's line ends.
    if (adresse) {
        ReportItem* a = rad->addDataText(QStringLiteral("ElevAdresse"), {navnX, 5, navnB, 4.3},
                                         QStringLiteral("ElevAdresse"));
        a->setWordWrap(true);
        a->setStretch(true);
    }
    // The rule is placed 0.2 above the bottom of the unstretched band and has to follow when a
    // remark or an address makes the row taller; otherwise it would cut through the text.
    rad->addLine(QStringLiteral("StrekRad"), {0, rad->height() - 0.2, bredde, 0})
        ->setStretchWithBand(true);
}

// In bokmål the group's name comes from the first member row. In nynorsk, or when no member is
// listed, the text of the selection box is used.
void TRapp_023::settTekster() {
    QString gruppe = utvalg().tekst(QStringLiteral("cbVelgGruppe")).trimmed();
    if (!Nynorsk() && m_medlemmer->rowCount() > 0)
        gruppe = Radtekst(*m_medlemmer, 0, QStringLiteral("GruppeNavn"));
    const QString tittel = Barnehage() ? QStringLiteral("Barn i gruppe ")
                                       : iForm("Elever på gruppe ", "Elevar på gruppe ");
    // SettTittelblokk is given an empty title, so the real one is written after it, straight into
    // the title item.
    SettTittelblokk(Rapport, QString());
    Rapport.findItem(QStringLiteral("lblTittel"))->setText(tittel + gruppe);
}

// ---- Report 49: each pupil's groups ----------------------------------------------------------

class TRapp_049 : public TRappSkjema {
public:
    // The groups are read before the pupils because the calculated field "Grupper" looks them up
    // in m_grupper; the map must be complete when the first row asks.
    TRapp_049(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesGrupper();
        lesElever();
        lagSider();
        SettTittelblokk(Rapport,
                        Barnehage() ? QStringLiteral("Barneliste") : QStringLiteral("Klasseliste"));
        SettMalformOgSkoletype();
    }

private:
    void lesGrupper();
    void lesElever();
    void lagSider();

    QHash<int, QStringList> m_grupper; // pupil year -> its groups of the year, by name
};

// Reads the memberships of the whole school year in one query, whatever class is chosen, and sorts
// them in memory by pupil year. The query's order by name is what puts each list in order: rows
// (7, "Fransk") and (7, "Kor") make the list for 7 print as "Fransk, Kor".
void TRapp_049::lesGrupper() {
    Dataset* grupper = lagSporring(QStringLiteral("sqlElevGruppe"));
    grupper->setSql(QStringLiteral("SELECT ElevGruppe.ElevArId AS ElevArId, Gruppe.Navn AS Navn "
                                   "FROM ElevGruppe JOIN Gruppe ON Gruppe.Id = "
                                   "ElevGruppe.GruppeId WHERE Gruppe.SkoleAr = ? AND "
                                   "Gruppe.SkoleId = ? ORDER BY Gruppe.Navn, Gruppe.Id"),
                    {AktivtSkoleAr, BrukerTilgang.SkoleId});
    grupper->open();
    for (int rad = 0; rad < grupper->rowCount(); ++rad)
        m_grupper[grupper->valueAt(rad, QStringLiteral("ElevArId")).toInt()]
            << Radtekst(*grupper, rad, QStringLiteral("Navn"));
}

// StandardElevutvalg supplies the tables, the conditions and their values. The text added around
// them holds no placeholder of its own, so `u.parametre` fits as it stands.
void TRapp_049::lesElever() {
    Elevfilter filter;
    filter.klasseId = utvalg().id(QStringLiteral("cbVelgKlasse18"));
    const SqlUtvalg u = StandardElevutvalg(filter);
    const QString nr = utvalg().sortering(QStringLiteral("cbVelgSortering11")) == 1
                           ? QStringLiteral("ElevAr.Nr, ")
                           : QString();
    Dataset* elever = lagSporring(QStringLiteral("sqlElever"));
    // Klasse.Id follows the class name so that two classes of the same name at one level do not
    // get their pupils mixed.
    elever->setSql(QStringLiteral("SELECT ElevAr.Id AS ElevArId, ElevAr.KlasseId AS KlasseId, "
                                  "Klasse.KlasseNavn AS KlasseNavn, ElevAr.Nr AS Nr, "
                                  "Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn FROM %1 "
                                  "WHERE %2 ORDER BY Klasse.KlasseTrinn, Klasse.KlasseNavn, "
                                  "Klasse.Id, %3%4, ElevAr.Id")
                       .arg(u.fra, u.hvor, nr, Navnenokkel()),
                   u.parametre);
    LeggTilNavnefelt(*elever, Personnavn);
    // A pupil without groups is not in the map; value() then gives an empty list and the column
    // prints blank, while the pupil stays on the list. The function holds `this`, so the dataset
    // must not be evaluated after the report is gone.
    elever->addCalculatedField(QStringLiteral("Grupper"), [this](const Dataset& ds, int rad) {
        const int id = ds.rawRowValue(rad, QStringLiteral("ElevArId")).toInt();
        return QVariant(m_grupper.value(id).join(QStringLiteral(", ")));
    });
    elever->open();
    Rapport.setPipeline(lagPipeline(elever, QStringLiteral("pipeElev")));
}

void TRapp_049::lagSider() {
    const double bredde = Rapport.printableWidth();
    LagTittelhode(Rapport, 8.5);
    const double hode = 26.2;
    const Klasseblokk blokk = LagKlasseblokk(Rapport, hode, false);
    blokk.gruppe->reprintHeader = true;
    // The query selects no room, so the room column is hidden.
    VisKolonne(Rapport, {QStringLiteral("lblRom"), QStringLiteral("Rom")}, false);
    ReportBand* rad = Rapport.band(BandKind::Detail, 5.5);
    struct Kolonne {
        const char* felt;
        double x, b;
        Qt::Alignment just;
    };
    const Kolonne kolonner[] = {{"Nr", 0, 8, Qt::AlignRight},
                                {"Navn", 11, 60, Qt::AlignLeft},
                                {"Grupper", 73, 61.6, Qt::AlignLeft}};
    for (const Kolonne& k : kolonner) {
        const QString felt = QString::fromUtf8(k.felt);
        // Headings are placed from the bottom of the class header: from 21.2 to 25.7, with the
        // rule at 25.9 and the header ending at 26.2.
        Ledetekst(blokk.hode, QStringLiteral("lbl") + felt, {k.x, hode - 5, k.b, 4.5}, felt, true)
            ->setAlignment(k.just | Qt::AlignTop);
        ReportItem* d = rad->addDataText(felt, {k.x, 0.5, k.b, 4.5}, felt);
        d->setAlignment(k.just | Qt::AlignTop);
        d->setFormat(Felttekst);
    }
    // Found by the name the loop gave it, which is the field name. Only the group list can grow
    // long, so only it wraps and makes the row taller.
    ReportItem* grupper = rad->item(QStringLiteral("Grupper"));
    grupper->setWordWrap(true);
    grupper->setStretch(true);
    blokk.hode->addLine(QStringLiteral("StrekHode"), {0, hode - 0.3, bredde, 0});
}

} // namespace

// The queries run in the constructors, so a report reads its data and the current school year when
// its factory is called, not when it is registered here.
void RegistrerGruppelister() {
    RegistrerRapportskjema(Rapportklasse(23),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_023(eier, u); });
    RegistrerRapportskjema(Rapportklasse(49),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_049(eier, u); });
}
