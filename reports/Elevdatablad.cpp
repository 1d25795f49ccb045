// The pupil data sheet. One query row per pupil year carries the pupil and both guardians; the
// report prints it in three bands so that a block that does not apply takes no room: the pupil
// lines (header of the pupil group), the first guardian (header of an inner group on the same
// key), the second guardian (the detail) and the extra information (footer of the inner group),
// closed by a rule (footer of the pupil group).

#include "reports/Elevdatablad.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/Dataset.h"

namespace {

// A null value and a blank one both come out as an empty string, so callers can test isEmpty()
// without asking about null first.
QString trimmet(const QVariant& verdi) {
    return verdi.toString().trimmed();
}

// The school's own title of a free text, or the built-in caption when it is empty.
QString Fritekstetikett(int nr) {
    // The title is read only when the data module exists and the school table is open; otherwise
    // the built-in caption is used. A title stored as " Allergi " becomes "Allergi:", while an
    // empty title for number 2 gives "FriTekst2:".
    const QString tittel =
        DM_Skjema && DM_Skjema->TSkole.isOpen()
            ? DM_Skjema->TSkole.text(QStringLiteral("ElevFriTekst%1Tittel").arg(nr)).trimmed()
            : QString();
    return tittel.isEmpty() ? QStringLiteral("FriTekst%1:").arg(nr) : tittel + u':';
}

// font() gives a copy, so the changed font has to be set back on the item. The item is returned so
// that the call can wrap the one that creates it.
ReportItem* kursiv(ReportItem* item) {
    QFont f = item->font();
    f.setItalic(true);
    item->setFont(f);
    return item;
}

// One printed column. In the pupil lines felt is both field name and item name; in the guardian
// lines it is the part after the F1 or F2 prefix. The memo flag picks a wrapping, growing item for
// the pupil, but for a guardian it decides only whether the item may grow.
struct Kolonne {
    const char* felt;
    double venstre, bredde;
    bool memo;
};

class TRapp_018 : public TRappSkjema {
public:
    // The order matters: lesElever sets m_elever and the pipeline, lagSider creates the heading
    // items, and settOverskrift then looks those items up by name and fills them from the first
    // row.
    TRapp_018(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesElever();
        lagSider();
        settOverskrift();
        SettTittelblokk(Rapport,
                        Barnehage() ? QStringLiteral("Barnedata") : QStringLiteral("Elevdata"));
        SettMalformOgSkoletype();
    }

protected:
    // The left-hand words are spelled exactly as the captions lagSider creates. A caption changed
    // there has to be changed here as well.
    Ordliste nynorskOrd() const override {
        return TRappSkjema::nynorskOrd() +
               Ordliste{{QStringLiteral("Navn, adresse, e-post"),
                         QStringLiteral("Namn, adresse, e-post")},
                        {QStringLiteral("Foresatte"), QStringLiteral("Føresette")}};
    }

private:
    void lesElever();
    void lagSider();
    void lagElevlinjer(ReportBand* band);
    void lagForesattlinje(ReportBand* band, int plass, double y);
    void lagEkstrablokk(ReportBand* band);
    void settOverskrift();
    bool valgt(const char* navn) const { return utvalg().avkrysset(QString::fromUtf8(navn)); }
    // Reads the row the pipeline stands on, so it is meant for the before-generate handlers, where
    // the answer belongs to the band about to be printed.
    QString tekst(const char* felt) const {
        return trimmet(Rapport.pipeline()->value(QString::fromUtf8(felt)));
    }

    // Set by lesElever; settOverskrift reads it afterwards and must not run before it.
    Dataset* m_elever = nullptr;
};

// Both guardian slots get the same columns under a numbered prefix: slot 2 gives F2Etternavn,
// F2Adresse and so on, with the place F2Sted taken from P2. The calculated fields and
// lagForesattlinje build their field names from the same pattern, so an alias renamed here must be
// renamed there too.
QString foresattfelter(int plass) {
    return QStringLiteral(
               "F%1.Etternavn AS F%1Etternavn, F%1.Fornavn AS F%1Fornavn, "
               "F%1.Adresse AS F%1Adresse, F%1.PostNr AS F%1PostNr, "
               "P%1.Poststed AS F%1Sted, F%1.Epost AS F%1Epost, F%1.Status AS F%1Status, "
               "F%1.Dag AS F%1Dag, F%1.Kveld AS F%1Kveld, F%1.Mobil AS F%1Mobil, "
               "F%1.Notat AS F%1Notat")
        .arg(plass);
}

// Only an active guardian is joined: an inactive one prints neither name nor numbers nor note.
QString erAktiv(int plass) {
    // A missing or blank status counts as active, and case and outer blanks are ignored. The test
    // belongs in the ON part of the join: in WHERE it would remove the whole pupil when a guardian
    // is inactive, whereas here only the guardian's columns become null.
    return QStringLiteral("(F%1.Status IS NULL OR TRIM(F%1.Status) = '' OR "
                          "LOWER(TRIM(F%1.Status)) = 'aktiv')")
        .arg(plass);
}

void TRapp_018::lesElever() {
    // The left joins keep a pupil who lacks a class, a known postal place or a guardian. The
    // layout expects one row per ElevAr.Id, which relies on a postal number occurring once in
    // Poststed; a second match would repeat the pupil's row and with it the detail band.
    QString sql =
        QStringLiteral(
            "SELECT ElevAr.Id AS Id, ElevAr.Nr AS Nr, ElevAr.KlasseId AS KlasseId, "
            "Klasse.KlasseNavn AS KlasseNavn, Klasse.RomId AS RomId, Elev.Etternavn AS Etternavn, "
            "Elev.Fornavn AS Fornavn, Elev.Født AS Fodt, Elev.PersonNr AS PersonNr, "
            "Elev.Telefon AS Telefon, Elev.Mobil AS Mobil, Elev.Merknad AS Merknad, "
            "Elev.Adresse AS Adresse, Elev.PostNr AS PostNr, P.Poststed AS Sted, Elev.Epost AS "
            "Epost, "
            "Elev.StartDato AS StartDato, Elev.SluttDato AS SluttDato, "
            "Elev.AvgiverskoleOrgnr AS AvgiverskoleOrgnr, Elev.AvgiverskoleNavn AS "
            "AvgiverSkoleNavn, "
            "Elev.FriTekst1 AS FriTekst1, Elev.FriTekst2 AS FriTekst2, Elev.FriTekst3 AS "
            "FriTekst3, "
            "Elev.TidlSkoler AS TidlSkoler, %1, %2 "
            "FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId "
            "LEFT JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
            "LEFT JOIN Poststed P ON P.Postnr = Elev.PostNr "
            "LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id AND %3 "
            "LEFT JOIN Poststed P1 ON P1.Postnr = F1.PostNr "
            "LEFT JOIN Foresatt F2 ON F2.Id = Elev.Foresatt2Id AND %4 "
            "LEFT JOIN Poststed P2 ON P2.Postnr = F2.PostNr "
            "WHERE ElevAr.SkoleId = ? AND ")
            .arg(foresattfelter(1), foresattfelter(2), erAktiv(1), erAktiv(2));
    // The values are bound by position: the school first, then the pupil or class key added in the
    // branch below. A new placeholder needs its value at the matching place.
    QVariantList verdier{BrukerTilgang.SkoleId};
    const QVariant enElev =
        utvalg().nokkel(QStringLiteral("VelgElev2"), QStringLiteral("chkEnkeltElev2"));
    if (!enElev.isNull()) {
        // The one pupil chosen is printed even when the pupil has left.
        sql += QStringLiteral("ElevAr.Id = ?");
        verdier << enElev;
    } else {
        // Sluttet may be null, and null = FALSE is not true in SQL, so without the IS NULL test
        // pupils with no mark at all would drop out of the class list.
        sql += QStringLiteral("ElevAr.KlasseId = ? AND "
                              "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)");
        verdier << utvalg().nokkel(QStringLiteral("VelgKlasse5")).toInt();
    }
    // Choice 1 sorts by number and then name; any other choice sorts by name alone. ElevAr.Id
    // comes last so that namesakes get a fixed order and the rows of one pupil year stay together,
    // which the groups on Id depend on.
    const bool etterNr = utvalg().sortering(QStringLiteral("cbVelgSortering3")) == 1;
    sql += QStringLiteral(" ORDER BY %1, ElevAr.Id")
               .arg(etterNr ? QStringLiteral("ElevAr.Nr, ") + Navnenokkel() : Navnenokkel());
    m_elever = lagSporring(QStringLiteral("sqlElevData"));
    m_elever->setSql(sql, verdier);
    LeggTilNavnefelt(*m_elever, Personnavn);
    // The values are fetched for the row number handed in, not for the current row, so the result
    // does not depend on where the dataset stands.
    m_elever->addCalculatedField(QStringLiteral("ElevAdresse"), [](const Dataset& ds, int rad) {
        auto felt = [&](const char* navn) { return ds.rawRowValue(rad, QString::fromUtf8(navn)); };
        return QVariant(
            Elevadressetekst(felt("Adresse"), felt("PostNr"), felt("Sted"), felt("Epost")));
    });
    for (int plass : {1, 2}) {
        // The slot number is captured by value because the function is stored and runs after the
        // loop variable is gone.
        m_elever->addCalculatedField(
            QStringLiteral("Foresatt%1").arg(plass), [plass](const Dataset& ds, int rad) {
                auto felt = [&](const char* navn) {
                    return ds.rawRowValue(rad, QStringLiteral("F%1").arg(plass) +
                                                   QString::fromUtf8(navn));
                };
                // With no joined guardian both names are null, and the field is then null too. The
                // handlers in lagSider see that as empty text and hide the bands.
                if (felt("Etternavn").isNull() && felt("Fornavn").isNull())
                    return QVariant(); // no guardian in the slot
                // The join has already left out inactive guardians; this tests the status once
                // more on the row itself.
                if (!ForesattAktiv(felt("Status")))
                    return QVariant();
                return QVariant(Foresattekst(felt("Etternavn"), felt("Fornavn"), felt("Adresse"),
                                             felt("PostNr"), felt("Sted"), felt("Epost")));
            });
    }
    m_elever->open();
    Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeElevData")));
}

// Text that wraps and may grow downwards from its top left corner, so the given height is a
// starting height and not a limit.
ReportItem* memo(ReportBand* band, const QString& navn, const QRectF& sted, const QString& felt) {
    ReportItem* item = band->addDataText(navn, sted, felt);
    item->setFormat(Felttekst);
    item->setWordWrap(true);
    item->setStretch(true);
    item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return item;
}

void TRapp_018::lagElevlinjer(ReportBand* band) {
    // The left edges from 56.0 onwards match the column captions in lagSider; move both together.
    // The widths leave a small gap between columns: the name runs from 5 to 55 and the birth date
    // starts at 56.
    const Kolonne linje1[] = {{"Nr", 0, 5, false},          {"Navn", 5.0, 50, true},
                              {"Fodt", 56.0, 19.5, false},  {"Telefon", 75.9, 27.5, true},
                              {"Mobil", 104.0, 23.2, true}, {"Merknad", 127.8, 48.4, true}};
    for (const Kolonne& k : linje1) {
        const QString felt = QString::fromUtf8(k.felt);
        const QRectF sted{k.venstre, 0.5, k.bredde, 4.2};
        ReportItem* item =
            k.memo ? memo(band, felt, sted, felt) : band->addDataText(felt, sted, felt);
        item->setFormat(Felttekst);
    }
    band->item(QStringLiteral("Nr"))->setBold(true);
    band->item(QStringLiteral("Navn"))->setBold(true);
    ReportItem* adresse =
        memo(band, QStringLiteral("ElevAdresse"), {0, 5, 54, 4.2}, QStringLiteral("ElevAdresse"));
    ReportItem* personNr = band->addDataText(QStringLiteral("PersonNr"), {56.0, 5, 19.5, 4.2},
                                             QStringLiteral("PersonNr"));
    personNr->setFormat(Felttekst);
    // The check box is read once while the report is built and captured by value; only the test
    // for an empty number is made for each pupil.
    const bool medPersonNr = valgt("chkPersonNr2");
    // The same items serve all pupils, so visibility is set both ways each time. Hiding alone
    // would leave an item hidden for the pupils that follow.
    band->setBeforeGenerate([this, adresse, personNr, medPersonNr](ReportBand&) {
        adresse->setVisible(!tekst("ElevAdresse").isEmpty());
        personNr->setVisible(medPersonNr && !tekst("PersonNr").isEmpty());
    });
    // Each list pairs a value item with its caption. The captions are created in lagSider, which
    // therefore has to build the page heading before it calls this method.
    VisKolonne(Rapport, {QStringLiteral("Merknad"), QStringLiteral("lblMerknad")},
               valgt("chkElevMerknad"));
    VisKolonne(Rapport, {QStringLiteral("Mobil"), QStringLiteral("lblMobiltelefon")},
               valgt("chkElevMobil"));
}

// Used for both guardians: slot 1 at height 5, below the captions in the inner header, and slot 2
// at 0.5 in the detail band, which has no captions of its own. The equal left edges line the two
// up.
void TRapp_018::lagForesattlinje(ReportBand* band, int plass, double y) {
    const QString f = QStringLiteral("F%1").arg(plass);
    memo(band, QStringLiteral("Foresatt%1").arg(plass), {8.0, y, 50, 4.2},
         QStringLiteral("Foresatt%1").arg(plass));
    const Kolonne kolonner[] = {{"Dag", 63.2, 21, false},
                                {"Kveld", 84.9, 21, false},
                                {"Mobil", 106.6, 21, false},
                                {"Notat", 128.1, 48, true}};
    for (const Kolonne& k : kolonner) {
        const QString felt = f + QString::fromUtf8(k.felt);
        ReportItem* item = memo(band, felt, {k.venstre, y, k.bredde, 4.2}, felt);
        // memo() has switched growth on; this switches it off again for the three telephone
        // columns, so only the note can make the line higher.
        item->setStretch(k.memo);
    }
    if (ReportItem* notat = band->item(f + QStringLiteral("Notat")))
        notat->setVisible(valgt("chkForesattMerknad"));
}

void TRapp_018::lagEkstrablokk(ReportBand* band) {
    auto ledetekst = [band](const QString& navn, const QRectF& sted, const QString& tekst) {
        ReportItem* item = band->addText(navn, sted, tekst);
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return item;
    };
    auto verdi = [band](const QString& felt, const QRectF& sted) {
        band->addDataText(felt, sted, felt)->setFormat(Felttekst);
    };
    kursiv(ledetekst(QStringLiteral("lblEkstraInfo"), {8.0, 0.5, 60, 4.2},
                     QStringLiteral("Ekstra informasjon ")));

    ledetekst(QStringLiteral("lblStartDato"), {8.0, 5, 22, 4.2}, QStringLiteral("Startdato: "));
    verdi(QStringLiteral("StartDato"), {30, 5, 25, 4.2});
    ledetekst(QStringLiteral("lblSluttDato"), {60, 5, 22, 4.2}, QStringLiteral("Sluttdato: "));
    verdi(QStringLiteral("SluttDato"), {82, 5, 25, 4.2});
    ledetekst(QStringLiteral("lblAvgiverOrgnr"), {8.0, 9.5, 45, 4.2},
              QStringLiteral("Avgiverskolens Org.nr: "));
    verdi(QStringLiteral("AvgiverskoleOrgnr"), {53, 9.5, 40, 4.2});
    ledetekst(QStringLiteral("lblAvgiverNavn"), {8.0, 14, 45, 4.2},
              QStringLiteral("Avgiverskolens navn:"));
    verdi(QStringLiteral("AvgiverSkoleNavn"), {53, 14, 100, 4.2});
    double y = 18.5;
    // The three free texts stand at 18.5, 23 and 27.5. The step also runs after the last round,
    // leaving y at 32, where the note below is placed.
    for (int nr = 1; nr <= 3; ++nr, y += 4.5) {
        ledetekst(QStringLiteral("lblFriTekst%1").arg(nr), {8.0, y, 45, 4.2}, Fritekstetikett(nr));
        verdi(QStringLiteral("FriTekst%1").arg(nr), {53, y, 100, 4.2});
    }
    ledetekst(QStringLiteral("lblNotat"), {8.0, y, 45, 4.2}, QStringLiteral("Notat:"));
    memo(band, QStringLiteral("TidlSkoler"), {53, y, 68.3, 14.8}, QStringLiteral("TidlSkoler"));
}

void TRapp_018::lagSider() {
    Rapport.setMargins(QMarginsF(18, 20, 15, 20));
    // Read after the margins are set, since the rules drawn across the page take their length from
    // this width.
    const double bredde = Rapport.printableWidth();
    ReportBand* topp = LagTittelhode(Rapport, 26);
    Ledetekst(topp, QStringLiteral("lblKlasse"), {0, 9, 24, 4.5}, QStringLiteral("Klasse:"));
    Ledetekst(topp, QStringLiteral("txtKlasse"), {24, 9, 80, 4.5}, QString(), true);
    Ledetekst(topp, QStringLiteral("lblKontaktlerer"), {0, 13.5, 24, 4.5},
              QStringLiteral("Kontaktlærer:"));
    Ledetekst(topp, QStringLiteral("txtKontaktlerere"), {24, 13.5, 90, 4.5}, QString());
    Ledetekst(topp, QStringLiteral("lblDato"), {120, 9, 12, 4.5}, QStringLiteral("Dato:"));
    topp->addSystemValue(QStringLiteral("Dato"), {132, 9, 25, 4.5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
    Ledetekst(topp, QStringLiteral("lblRom"), {120, 13.5, 12, 4.5}, QStringLiteral("Rom:"));
    Ledetekst(topp, QStringLiteral("txtRom"), {132, 13.5, 44, 4.5}, QString(), true);
    const QList<QPair<const char*, double>> overskrifter = {{"Navn, adresse, e-post", 0},
                                                            {"Fødselsnr.", 56.0},
                                                            {"Telefon", 75.9},
                                                            {"Mobiltelefon", 104.0},
                                                            {"Merknad", 127.8}};
    for (const auto& [tekst, venstre] : overskrifter) {
        const QString t = QString::fromUtf8(tekst);
        // The item name comes from the caption up to the first comma, without full stops: "Navn,
        // adresse, e-post" gives lblNavn and "Fødselsnr." gives lblFødselsnr. lagElevlinjer hides
        // lblMerknad and lblMobiltelefon by name, so rewording those captions breaks the link.
        QString navn = t.section(u',', 0, 0).remove(u'.');
        Ledetekst(topp, QStringLiteral("lbl") + navn, {venstre, 20, 50, 4.5}, t, true);
    }
    topp->addLine(QStringLiteral("StrekHode"), {0, 25, bredde, 0});

    ReportGroup& elev = Rapport.addGroup(QStringLiteral("grElev"), QStringLiteral("Id"), 10, 1.5);
    elev.keepTogether = true;
    elev.newPage = valgt("chkEnSidePerElev");
    lagElevlinjer(elev.header);
    elev.footer->addLine(QStringLiteral("StrekElev"), {0, 0.7, bredde, 0});

    const bool foresatte = valgt("chkForesatte");
    // Added after grElev on the same key, which makes it the inner group. The header height 9.2 is
    // the guardian line's start at 5 plus its height of 4.2.
    ReportGroup& forste =
        Rapport.addGroup(QStringLiteral("grForesatt"), QStringLiteral("Id"), 9.2, 46);
    const QList<QPair<const char*, double>> foresattOverskrifter = {{"Foresatte", 8.0},
                                                                    {"Arbeid", 63.2},
                                                                    {"Privat", 84.9},
                                                                    {"Mobil", 106.6},
                                                                    {"Merknad", 128.1}};
    for (const auto& [tekst, venstre] : foresattOverskrifter) {
        const QString t = QString::fromUtf8(tekst);
        kursiv(forste.header->addText(QStringLiteral("lblF") + t, {venstre, 0.5, 21, 4.2}, t));
    }
    // Follows the same check box as the note items in lagForesattlinje, so caption and notes
    // appear or vanish together.
    forste.header->item(QStringLiteral("lblFMerknad"))->setVisible(valgt("chkForesattMerknad"));
    lagForesattlinje(forste.header, 1, 5);
    // The header is shown also when only the second guardian exists, because it carries the
    // captions for both. The first guardian's line is then empty and the second follows in the
    // detail band.
    forste.header->setBeforeGenerate([this, foresatte](ReportBand& band) {
        band.setVisible(foresatte &&
                        (!tekst("Foresatt2").isEmpty() || !tekst("Foresatt1").isEmpty()));
    });
    ReportBand* andre = Rapport.band(BandKind::Detail, 4.7);
    lagForesattlinje(andre, 2, 0.5);
    andre->setBeforeGenerate([this, foresatte](ReportBand& band) {
        band.setVisible(foresatte && !tekst("Foresatt2").isEmpty());
    });
    lagEkstrablokk(forste.footer);
    // Set once for the whole report by the check box; unlike the guardian bands, it does not
    // depend on what the pupil's fields hold.
    forste.footer->setVisible(valgt("chkElevDataEkstraInfo"));
}

// Class, contact teachers and room are those of the pupils printed (the first row's class).
void TRapp_018::settOverskrift() {
    // The chosen class is only a fallback for a report without rows. When a single pupil is
    // printed, the class selector need not show that pupil's class, so the first row takes
    // precedence.
    int klasseId = utvalg().nokkel(QStringLiteral("VelgKlasse5")).toInt();
    QString klasse = utvalg().tekst(QStringLiteral("VelgKlasse5"));
    int romId = 0;
    if (m_elever->first()) {
        klasseId = m_elever->value(QStringLiteral("KlasseId")).toInt();
        klasse = trimmet(m_elever->value(QStringLiteral("KlasseNavn")));
        romId = m_elever->value(QStringLiteral("RomId")).toInt();
    }
    Rapport.findItem(QStringLiteral("txtKlasse"))->setText(klasse);
    Rapport.findItem(QStringLiteral("txtKontaktlerere"))->setText(Kontaktlererlinje(klasseId));
    // A missing room reads as 0, as does a report without rows, and leaves the field blank instead
    // of looking up a name.
    Rapport.findItem(QStringLiteral("txtRom"))->setText(romId > 0 ? RomNavn(romId) : QString());
}

} // namespace

// The e-mail is held back from Adressetekst and added here, so that it gets its own labelled line.
// With no postal address the text starts directly with "E-post: " and has no blank line above it.
QString Elevadressetekst(const QVariant& adresse, const QVariant& postNr, const QVariant& sted,
                         const QVariant& epost) {
    // No empty last line when only the street address is known.
    QString tekst = Adressetekst(adresse, postNr, sted, QString());
    if (tekst.endsWith(u'\n'))
        tekst.chop(1);
    if (!trimmet(epost).isEmpty())
        tekst += (tekst.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("E-post: ") +
                 trimmet(epost);
    return tekst;
}

// Builds the text line by line and skips empty parts, so no blank lines arise between them. The
// place is printed only together with a postal number. A null place means the number had no match
// in Poststed: 9999 without a match prints as "9999 <Ukjent>".
QString Foresattekst(const QVariant& etternavn, const QVariant& fornavn, const QVariant& adresse,
                     const QVariant& postNr, const QVariant& sted, const QVariant& epost) {
    QString tekst = trimmet(etternavn);
    if (!trimmet(fornavn).isEmpty())
        tekst += QStringLiteral(", ") + trimmet(fornavn);
    if (!trimmet(adresse).isEmpty())
        tekst += u'\n' + trimmet(adresse);
    if (!trimmet(postNr).isEmpty())
        tekst += u'\n' + trimmet(postNr) + u' ' +
                 (sted.isNull() ? QStringLiteral("<Ukjent>") : trimmet(sted));
    if (!trimmet(epost).isEmpty())
        tekst += u'\n' + trimmet(epost);
    return tekst;
}

// The form class is local to this source file, so this registration is how the rest of the program
// reaches it. The function creates a new form with the given owner and selection on each call.
void RegistrerElevdatablad() {
    RegistrerRapportskjema(Rapportklasse(18),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_018(eier, u); });
}
