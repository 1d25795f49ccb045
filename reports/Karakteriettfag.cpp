/*
 * Prints a grade list for one chosen subject field in the current term, with a new page for each
 * class. The grades are read first into a map keyed by pupil year, and the pupils in a second
 * query whose calculated fields look up grade and teacher's remark in that map. A pupil without a
 * grade is therefore still listed, with blank columns. For some fields a chosen value can narrow
 * the list further, and it is then added to the subject line. Everything happens in the report's
 * constructor, whose order of calls the later steps depend on.
 */
#include "reports/Karakteriettfag.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

#include <QHash>

namespace {

// The grade fields whose page offers a choice of values (languages and electives); for any other
// field the value box is hidden and whatever it last held must not narrow the list.
bool HarVerdivalg(int fagKarakterId) {
    static const QList<int> felt{103, 107, 156, 158, 160};
    return felt.contains(fagKarakterId);
}

// What the map holds for one pupil year; `merknad` comes from the field LererMerknad.
struct Karakterrad {
    QString karakter;
    QString merknad;
};

class TRapp_020 : public TRappSkjema {
public:
    // The field and its value are settled first, since both queries use them. lesKarakterer fills
    // the map that the pupil rows look in, and lagSider makes the items that settTekster finds by
    // name.
    TRapp_020(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        m_fagKarakterId = u.id(QStringLiteral("cbVelgFag"));
        // Position 0 or lower in the value box counts as no choice. m_verdi then stays empty,
        // which leaves out both the extra condition in lesElever and the addition to the subject
        // line.
        if (HarVerdivalg(m_fagKarakterId) && u.sortering(QStringLiteral("cbValgfag")) > 0)
            m_verdi = u.tekst(QStringLiteral("cbValgfag"));
        lesKarakterer();
        lesElever();
        lagSider();
        SettTittelblokk(Rapport, QString());
        settTekster();
        SettMalformOgSkoletype();
    }

private:
    void lesKarakterer();
    void lesElever();
    void lagSider();
    void settTekster();
    // Looks up by the column "Id", which lesElever gives the value of ElevAr.Id, the same key as
    // ElevArId in the grade query. Without a match the text is empty.
    QString karakterAv(const Dataset& ds, int rad, bool merknad) const {
        const auto funnet =
            m_karakterer.constFind(ds.rawRowValue(rad, QStringLiteral("Id")).toInt());
        if (funnet == m_karakterer.constEnd())
            return {};
        return merknad ? funnet->merknad : funnet->karakter;
    }

    int m_fagKarakterId = 0;
    QString m_verdi;                      // the chosen value of an elective field; empty for none
    QHash<int, Karakterrad> m_karakterer; // pupil-year id -> grade in the chosen field
    Dataset* m_elever = nullptr;
};

// Reads the field's grades for the whole school, not just the chosen class; rows for pupils who
// are not listed are simply never looked up.
void TRapp_020::lesKarakterer() {
    Dataset* karakterer = lagSporring(QStringLiteral("sqlElevKarakter"));
    karakterer->setSql(
        QStringLiteral("SELECT ElevKarakter.ElevArId AS ElevArId, ElevKarakter.Karakter AS "
                       "Karakter, ElevKarakter.LererMerknad AS LererMerknad FROM ElevKarakter "
                       "JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId WHERE ElevAr.SkoleAr = ? "
                       "AND ElevAr.SkoleId = ? AND ElevKarakter.Termin = ? AND "
                       "ElevKarakter.KarakterId = ? ORDER BY ElevKarakter.Id"),
        {AktivtSkoleAr, BrukerTilgang.SkoleId, AktivTermin, m_fagKarakterId});
    karakterer->open();
    for (int rad = 0; rad < karakterer->rowCount(); ++rad) {
        const int elevAr = karakterer->valueAt(rad, QStringLiteral("ElevArId")).toInt();
        // The query sorts by ElevKarakter.Id, so the row kept is the one with the lowest id: of
        // rows 5 and 9 for the same pupil, 5 stays. Without the test, insert() would replace it
        // with the last.
        if (!m_karakterer.contains(elevAr)) // the first row found, as a search would find it
            m_karakterer.insert(
                elevAr, {Radtekst(*karakterer, rad, QStringLiteral("Karakter")),
                         karakterer->valueAt(rad, QStringLiteral("LererMerknad")).toString()});
    }
}

// Builds the query piece by piece. Each added condition must append its values in the order of its
// own placeholders, after those already there.
void TRapp_020::lesElever() {
    QString sql = QStringLiteral(
        "SELECT Klasse.Id AS KlasseId, Klasse.KlasseNavn AS KlasseNavn, ElevAr.Nr AS Nr, "
        "ElevAr.Id AS Id, Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn FROM ElevAr "
        "JOIN Elev ON Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
        "WHERE Klasse.SkoleId = ? AND ElevAr.SkoleAr = ? AND "
        "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)");
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr};
    const int klasseId = utvalg().id(QStringLiteral("cbVelgKlasse17"));
    if (klasseId > 0) {
        sql += QStringLiteral(" AND ElevAr.KlasseId = ?");
        verdier << klasseId;
    }
    // Works together with the class choice: with both given, a pupil must satisfy both. An absent
    // level, or 0, sets no limit.
    const std::optional<int> trinn = utvalg().trinn(QStringLiteral("cbVelgKlassetrinn14"));
    if (trinn && *trinn > 0) {
        sql += QStringLiteral(" AND Klasse.KlasseTrinn = ?");
        verdier << *trinn;
    }
    // EXISTS keeps a pupil to a single row even when several grade rows match, where a join would
    // repeat the name. The values go in as year, term, school and grade, the order of the
    // placeholders in this condition.
    if (!m_verdi.isEmpty()) {
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM ElevKarakter EK JOIN ElevAr EA ON EA.Id = EK.ElevArId "
            "WHERE EK.ElevArId = ElevAr.Id AND EA.SkoleAr = ? AND EK.Termin = ? AND "
            "EA.SkoleId = ? AND EK.Karakter = ?)");
        verdier << AktivtSkoleAr << AktivTermin << BrukerTilgang.SkoleId << m_verdi;
    }
    const bool etterNr = utvalg().sortering(QStringLiteral("cbVelgSortering4")) == 1;
    // The pupils of a class must come in one run, since the page group in lagSider starts a new
    // page when the class name changes. Sorting by number only goes in front of the names, which
    // still decide between equal numbers.
    sql += QStringLiteral(" ORDER BY Klasse.KlasseTrinn, Klasse.KlasseNavn, Klasse.Id, %1"
                          "Elev.Etternavn, Elev.Fornavn, ElevAr.Id")
               .arg(etterNr ? QStringLiteral("ElevAr.Nr, ") : QString());
    m_elever = lagSporring(QStringLiteral("sqlElevAr"));
    m_elever->setSql(sql, verdier);
    LeggTilNavnefelt(*m_elever, Personnavn);
    // The function reads the map through `this`, so the report must live as long as the dataset is
    // used.
    m_elever->addCalculatedField(QStringLiteral("Karakter"), [this](const Dataset& ds, int rad) {
        return QVariant(karakterAv(ds, rad, false));
    });
    m_elever->addCalculatedField(
        QStringLiteral("LererMerknad"),
        [this](const Dataset& ds, int rad) { return QVariant(karakterAv(ds, rad, true)); });
    m_elever->open();
    Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeElevAr")));
}

void TRapp_020::lagSider() {
    Rapport.setMargins(QMarginsF(20, 20, 20, 20));
    const double bredde = Rapport.printableWidth();
    ReportGroup& klasse =
        Rapport.addGroup(QStringLiteral("grKlasse"), QStringLiteral("KlasseNavn"), 31.8);
    klasse.newPage = true;
    ReportBand* hode = klasse.header;
    // Created empty, like "txtFag" below; settTekster finds both by these names and fills them in,
    // so a name changed here must be changed there.
    ReportItem* tittel = Ledetekst(hode, QStringLiteral("lblTittel"), {0, 0, 110, 8}, {}, true);
    tittel->setFontSize(14);
    ReportItem* skole =
        Ledetekst(hode, QStringLiteral("lblSkolenavn"), {bredde - 80, 1, 80, 6}, {}, true);
    skole->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Ledetekst(hode, QStringLiteral("lblKlasse"), {0, 9, 25, 4.5}, QStringLiteral("Klasse:"));
    hode->addDataText(QStringLiteral("KlasseNavn"), {25, 9, 60, 4.5}, QStringLiteral("KlasseNavn"))
        ->setBold(true);
    Ledetekst(hode, QStringLiteral("lblKontaktlerer"), {0, 13.5, 25, 4.5},
              QStringLiteral("Kontaktlærer:"));
    ReportItem* lerere = Ledetekst(hode, QStringLiteral("Kontaktlerere"), {25, 13.5, 100, 4.5}, {});
    Ledetekst(hode, QStringLiteral("lblFag"), {0, 18, 25, 4.5}, QStringLiteral("Fag:"));
    Ledetekst(hode, QStringLiteral("txtFag"), {25, 18, 110, 4.5}, {}, true);
    Ledetekst(hode, QStringLiteral("lblDato"), {bredde - 37, 9, 12, 4.5}, QStringLiteral("Dato:"));
    hode->addSystemValue(QStringLiteral("Dato"), {bredde - 25, 9, 25, 4.5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
    const QList<QPair<const char*, double>> overskrifter = {
        {"Nr", 0}, {"Navn", 10.6}, {"Karakter", 61.9}, {"Merknad", 88.1}};
    for (const auto& [tekst, venstre] : overskrifter)
        Ledetekst(hode, QStringLiteral("lbl") + QString::fromUtf8(tekst), {venstre, 26, 25, 4.5},
                  QString::fromUtf8(tekst), true);
    hode->addLine(QStringLiteral("StrekHode"), {0, 31.3, bredde, 0});
    // The class teachers differ from page to page, so their text is set just before each class
    // header is generated, from the row the pipeline stands at. Without a pipeline the class id is
    // 0.
    hode->setBeforeGenerate([lerere](ReportBand& band) {
        DataPipeline* rader = band.pipeline();
        lerere->setText(
            Kontaktlererlinje(rader ? rader->value(QStringLiteral("KlasseId")).toInt() : 0));
    });

    ReportBand* rad = Rapport.band(BandKind::Detail, 5.5);
    struct Kolonne {
        const char* felt;
        double venstre, bredde;
    };
    // The left edges repeat those of the headings above. The lists are separate because the
    // remark's heading, "Merknad", differs from its field name, "LererMerknad".
    const Kolonne kolonner[] = {{"Nr", 0, 10},
                                {"Navn", 10.6, 50.8},
                                {"Karakter", 61.9, 25.7},
                                {"LererMerknad", 88.1, 79.9}};
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(10);
    for (const Kolonne& k : kolonner) {
        const QString felt = QString::fromUtf8(k.felt);
        ReportItem* item = rad->addDataText(felt, {k.venstre, 0.5, k.bredde, 4.5}, felt);
        item->setFont(arial);
        item->setFormat(Felttekst);
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    ReportItem* merknad = rad->item(QStringLiteral("LererMerknad"));
    merknad->setWordWrap(true);
    merknad->setStretch(true);
    // Follows the band's height, so that the rule stays below a remark of several lines.
    ReportItem* strek = rad->addLine(QStringLiteral("StrekRad"), {0, 5.3, bredde, 0});
    strek->setStretchWithBand(true);
}

void TRapp_020::settTekster() {
    QString termin;
    // Any term other than "V" is printed as autumn. Only the autumn word differs between the
    // written forms. A finished title reads, for example, "Karakterliste, våren 2006-2007".
    if (AktivTermin == QStringLiteral("V"))
        termin = QStringLiteral("våren ");
    else
        termin = Nynorsk() ? QStringLiteral("hausten ") : QStringLiteral("høsten ");
    Rapport.findItem(QStringLiteral("lblTittel"))
        ->setText(QStringLiteral("Karakterliste, ") + termin + AktivtSkoleAr);
    QString fag = utvalg().tekst(QStringLiteral("cbVelgFag"));
    if (!m_verdi.isEmpty())
        fag += QStringLiteral(", ") + m_verdi;
    Rapport.findItem(QStringLiteral("txtFag"))->setText(fag);
}

} // namespace

void RegistrerKarakteriettfag() {
    RegistrerRapportskjema(Rapportklasse(20),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_020(eier, u); });
}
