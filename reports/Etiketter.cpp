// Address labels: one detail band per label, the report columns filled across the sheet and then
// downwards, a frame (Boks) and a memo of three lines (Felt) in each label.

#include "reports/Etiketter.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

#include <QFont>

#include <functional>

namespace {

QString trimmet(const QVariant& verdi) {
    QString tekst = verdi.toString();
    while (!tekst.isEmpty() && tekst.back().isSpace())
        tekst.chop(1);
    return tekst;
}

// How a person's name prints on a label: the first name alone, "Etternavn, Fornavn" or
// "Fornavn Etternavn"; a missing part is left out with its separator.
QString Etikettnavn(const QVariant& etternavn, const QVariant& fornavn, bool kunFornavn, bool snu) {
    const QString etter = trimmet(etternavn);
    const QString for_ = trimmet(fornavn);
    if (kunFornavn)
        return for_;
    const QString skille = snu ? QStringLiteral(", ") : QStringLiteral(" ");
    const QString forst = snu ? etter : for_;
    const QString sist = snu ? for_ : etter;
    // At most one part has text here, so joining the two gives that part without a separator, or
    // an empty text when both are missing.
    if (forst.isEmpty() || sist.isEmpty())
        return forst + sist;
    return forst + skille + sist;
}

// NULLs first on both engines (PostgreSQL would put them last).
QString NullForst(const QString& uttrykk) {
    // The CASE gives 0 for NULL and 1 otherwise, and the expression then orders the rest. One
    // arg() call fills both places marked %1. The expression goes into the SQL as it stands, so it
    // must be the program's own SQL and not typed text.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(uttrykk);
}

// The frame of all three label reports: the sheet's geometry, the frame and the memo, and the
// start label. The memo prints the query's three calculated lines Linje1 to Linje3.
class TEtikettskjema : public TRappSkjema {
public:
    // The sheet is read in the initialiser list because lagRamme takes its measures from m_ark,
    // and m_start must be set before that call as well. Each report's constructor then builds its
    // query and ends with settData or settTomt.
    TEtikettskjema(QWidget* eier, const Utvalg& u, const QString& startboks)
        : TRappSkjema(eier, u), m_ark(LesEtikettark()) {
        // The page's number box allows 0; the first label is the earliest there is.
        m_start = std::max(1, u.tall(startboks));
        lagRamme();
    }

protected:
    // Feeds the labels from `data`, which must offer Linje1, Linje2 and Linje3.
    void settData(Dataset* data) {
        // The query runs here, so a report must have given the dataset its SQL, its values and its
        // label lines before it calls settData.
        data->open();
        Rapport.setPipeline(lagPipeline(data, QStringLiteral("pipeEtikett")));
    }
    void settTomt() { Rapport.setPipeline(lagPipeline(&m_tom, QStringLiteral("pipeEtikett"))); }

    // Adds the three lines to a query: `linjer` gives them for one row.
    static void leggTilLinjer(Dataset& data,
                              std::function<QStringList(const Dataset&, int)> linjer) {
        // The three lines become one text with line breaks in the field Etikett, which the memo
        // Felt prints. The function is kept with the dataset after this call has returned, so what
        // `linjer` uses must be captured by value.
        data.addCalculatedField(QStringLiteral("Etikett"), [linjer](const Dataset& ds, int rad) {
            return QVariant(linjer(ds, rad).join(u'\n'));
        });
    }

    // The page's check boxes of a person's label.
    struct Navnevalg {
        // The calls below fill these three by position: first name alone, swapped order, no
        // address. Two names in the wrong order would still compile, but the wrong box would be
        // read.
        const char* kunFornavn;
        const char* snu;
        const char* utenAdresse;
    };
    // The lines of a query that reads Etternavn, Fornavn, Adresse, PostNr and Sted: the name
    // between the page's texts `for_` and `etter` (joined without blanks), the address and the
    // post line, or the name alone when the address is to be left out.
    void leggTilPersonlinjer(Dataset& data, const Navnevalg& valg, const QString& for_ = {},
                             const QString& etter = {}) const {
        const Utvalg& u = utvalg();
        const bool kunFornavn = u.avkrysset(QString::fromUtf8(valg.kunFornavn));
        const bool snu = u.avkrysset(QString::fromUtf8(valg.snu));
        const bool utenAdresse = u.avkrysset(QString::fromUtf8(valg.utenAdresse));
        // The ticks and texts are copied in, so the page is not read again for each row. With
        // `for_` as "Til " the line becomes "Til Kari Nordmann"; the blank has to be part of the
        // text.
        leggTilLinjer(data, [=](const Dataset& ds, int rad) {
            const QString navn =
                for_ +
                Etikettnavn(ds.rawRowValue(rad, QStringLiteral("Etternavn")),
                            ds.rawRowValue(rad, QStringLiteral("Fornavn")), kunFornavn, snu) +
                etter;
            // Empty lines stand in for the address and the post line, so the label text has three
            // lines in either case.
            if (utenAdresse)
                return QStringList{navn, QString(), QString()};
            return QStringList{navn, trimmet(ds.rawRowValue(rad, QStringLiteral("Adresse"))),
                               Postlinje(ds.rawRowValue(rad, QStringLiteral("PostNr")),
                                         ds.rawRowValue(rad, QStringLiteral("Sted")))};
        });
    }

private:
    // Column width and band height are the distances from one label to the next, gap included,
    // while the frame has the label's own size. With the defaults that is 68 by 35 mm against 63
    // by 30, which leaves 5 mm between labels both ways. Across the sheet the labels take 5 + 3 ×
    // 68 = 209 of the 210 mm.
    void lagRamme() {
        Rapport.setPaperSize({210, 297});
        Rapport.setLandscape(false);
        // QMarginsF takes left, top, right and bottom. With no bottom margin the defaults leave
        // 297 - 5 = 292 mm, enough for eight bands of 35 mm (280 mm).
        Rapport.setMargins(QMarginsF(m_ark.margVenstre, m_ark.margTopp, 0, 0));
        ReportColumns kolonner;
        // LesEtikettark passes a stored count on as it is; 0 or less becomes one column here.
        kolonner.count = std::max(1, m_ark.kolonner);
        kolonner.widthMm = m_ark.avstandHorisontalt;
        kolonner.order = ColumnOrder::AcrossThenDown;
        // Labels are counted from 1 and across first: with three columns, 5 is the second label of
        // the second row, and the four before it stay empty.
        kolonner.startAt = m_start;
        Rapport.setColumns(kolonner);
        ReportBand* etikett = Rapport.band(BandKind::Detail, m_ark.avstandVertikalt);
        ReportItem* boks =
            etikett->addShape(QStringLiteral("Boks"), {0, 0, m_ark.lappBredde, m_ark.lappHoyde});
        boks->setVisible(m_ark.visRamme);
        ReportItem* felt =
            etikett->addDataText(QStringLiteral("Felt"),
                                 {m_ark.indreVenstre, m_ark.indreTopp,
                                  m_ark.lappBredde - m_ark.indreVenstre - m_ark.indreHoyre,
                                  m_ark.lappHoyde - m_ark.indreTopp - m_ark.indreBunn},
                                 QStringLiteral("Etikett"));
        QFont skrift(QStringLiteral("Arial"));
        // QFont takes only point sizes above 0, so a stored size of 0 or less gives 11.
        skrift.setPointSizeF(m_ark.fontStorrelse > 0 ? m_ark.fontStorrelse : 11);
        skrift.setBold(m_ark.fontFet);
        felt->setFont(skrift);
        felt->setWordWrap(false);
    }

    Etikettark m_ark;
    int m_start = 1;
    // A member and not a local table, because settTomt hands its address to the pipeline, which
    // the report reads after the constructor is done.
    ReportTable m_tom{QStringList{QStringLiteral("Etikett")}};
};

// ---- Report 27: pupils -----------------------------------------------------------------------

class TRapp_027 : public TEtikettskjema {
public:
    TRapp_027(QWidget* eier, const Utvalg& u)
        : TEtikettskjema(eier, u, QStringLiteral("txtStartEtikett")) {
        Elevfilter filter;
        filter.klasseId = u.id(QStringLiteral("cbVelgKlasse4"));
        filter.trinn = u.trinn(QStringLiteral("cbVelgKlasseTrinn5"));
        filter.gruppeId = u.id(QStringLiteral("cbVelgGruppe3"));
        const SqlUtvalg s = StandardElevutvalg(filter);
        // With a group chosen, the number within the group decides the order. ElevGruppe.Nr is
        // valid only when s.fra brings in ElevGruppe, so this relies on StandardElevutvalg doing
        // that for a filter with gruppeId set.
        const QString nr =
            filter.gruppeId > 0 ? QStringLiteral("ElevGruppe.Nr") : QStringLiteral("ElevAr.Nr");
        QString orden;
        switch (u.sortering(QStringLiteral("cbVelgSortering6"))) {
        case 1:
            orden = NullForst(nr) + QStringLiteral(", ") + NorskNavnenokkel(QStringLiteral("Elev"));
            break;
        case 2:
            orden = NullForst(QStringLiteral("Elev.PostNr")) + QStringLiteral(", ") +
                    NorskNavnenokkel(QStringLiteral("Elev"));
            break;
        default:
            orden = Navnenokkel();
        }
        Dataset* data = lagSporring(QStringLiteral("sql"));
        // The aliases are the field names leggTilPersonlinjer reads. The LEFT JOIN keeps a pupil
        // whose post number is not in Poststed; Sted is then NULL and the post line holds the
        // number alone. ElevAr.Id comes last to fix the order of pupils with equal keys.
        data->setSql(QStringLiteral("SELECT Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn, "
                                    "Elev.Adresse AS Adresse, Elev.PostNr AS PostNr, "
                                    "Poststed.Poststed AS Sted FROM %1 LEFT JOIN Poststed ON "
                                    "Poststed.Postnr = Elev.PostNr WHERE %2 ORDER BY %3, ElevAr.Id")
                         .arg(s.fra, s.hvor, orden),
                     s.parametre);
        leggTilPersonlinjer(*data, {"chkKunFornavn", "chkSnuNavn2", "chkFjernPostadresse2"},
                            u.tekst(QStringLiteral("txtForTekst")),
                            u.tekst(QStringLiteral("txtEtterTekst")));
        settData(data);
    }
};

// ---- Report 29: guardians --------------------------------------------------------------------

enum class Foresattadresse { IkkeMed = 0, ElevensAdresse, ForesattesAdresse, ForesatteTil };

// Each guardian switched on gives one SELECT from del, and UNION drops equal rows. A guardian with
// two pupils in the selection thus gets one label at the guardian's own address, and ForesatteTil
// for both guardians gives one label per pupil and not two.
class TRapp_029 : public TEtikettskjema {
public:
    TRapp_029(QWidget* eier, const Utvalg& u)
        : TEtikettskjema(eier, u, QStringLiteral("txtStartEtikett2")) {
        QStringList deler;
        QVariantList verdier;
        const char* valg[] = {"cbEtikettForesatt1Adresse", "cbEtikettForesatt2Adresse"};
        for (int foresatt = 1; foresatt <= 2; ++foresatt) {
            // The chosen value is cast straight to the enum, so the order of Foresattadresse must
            // match the values the two boxes give.
            const auto adresse =
                Foresattadresse(u.sortering(QString::fromUtf8(valg[foresatt - 1])));
            if (adresse != Foresattadresse::IkkeMed)
                deler << del(foresatt, adresse, verdier);
        }
        // With neither guardian wanted there is no SELECT to put inside the brackets of the outer
        // query, so the report gets the empty table and no query is made.
        if (deler.isEmpty()) {
            settTomt();
            return;
        }
        // A column of a UNION carries no collation: Norwegian order is asked for by name.
        QString orden =
            Navnenokkel(QStringLiteral("u.NEtternavn"), QStringLiteral("u.NFornavn"), SorterNorsk);
        if (u.avkrysset(QStringLiteral("chkPostNr2")))
            orden = QStringLiteral("COALESCE(u.PostNr, ''), COALESCE(u.Sted, ''), ") + orden;
        Dataset* data = lagSporring(QStringLiteral("sql"));
        // The union is wrapped as `u` because PostgreSQL lets an ORDER BY directly on a UNION name
        // columns but not use them in expressions. Navn, Til and Adresse come last to settle equal
        // keys.
        data->setSql(QStringLiteral("SELECT * FROM (%1) u ORDER BY %2, u.Navn, u.Til, u.Adresse")
                         .arg(deler.join(QStringLiteral(" UNION ")), orden),
                     verdier);
        const QString til =
            Nynorsk() ? QStringLiteral("Føresette til ") : QStringLiteral("Foresatte til ");
        leggTilLinjer(*data, [til](const Dataset& ds, int rad) {
            const bool erTil = ds.rawRowValue(rad, QStringLiteral("Til")).toInt() == 1;
            return QStringList{(erTil ? til : QString()) +
                                   trimmet(ds.rawRowValue(rad, QStringLiteral("Navn"))),
                               trimmet(ds.rawRowValue(rad, QStringLiteral("Adresse"))),
                               Postlinje(ds.rawRowValue(rad, QStringLiteral("PostNr")),
                                         ds.rawRowValue(rad, QStringLiteral("Sted")))};
        });
        settData(data);
    }

private:
    // One guardian's part of the union: one row per distinct label. "Foresatte til" labels
    // carry the pupil's name and Til = 1, so that the prefix is added in the label text.
    QString del(int foresatt, Foresattadresse adresse, QVariantList& verdier) const {
        const Utvalg& u = utvalg();
        // `person` is whose name prints and `sted` whose address. ElevensAdresse joins the
        // guardian's name with the pupil's address, ForesattesAdresse takes both from the
        // guardian, and ForesatteTil takes both from the pupil.
        const bool egen = adresse == Foresattadresse::ForesattesAdresse;
        const QString person =
            adresse == Foresattadresse::ForesatteTil ? QStringLiteral("Elev") : QStringLiteral("F");
        const QString sted = egen ? QStringLiteral("F") : QStringLiteral("Elev");
        // Guardian 2 joins on Elev.Foresatt2Id. This is an inner join, so a pupil without that
        // guardian gives no row here, not even for ForesatteTil.
        QString fra = QStringLiteral("ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId "
                                     "JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
                                     "JOIN Foresatt F ON F.Id = Elev.Foresatt%1Id")
                          .arg(foresatt);
        // Values are bound by position, so each condition with a `?` is added together with its
        // value, and `fra` must hold no `?` of its own. With just a class chosen and the inactive
        // box unticked, one guardian needs five values: school, year, class and two for the
        // status. Both guardians need ten, the first one's five in front.
        QStringList vilkar{QStringLiteral("Elev.SkoleId = ?"),
                           QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"),
                           QStringLiteral("ElevAr.SkoleAr = ?")};
        verdier << BrukerTilgang.SkoleId << AktivtSkoleAr;
        if (const std::optional<int> trinn = u.trinn(QStringLiteral("cbVelgKlasseTrinn6"))) {
            vilkar << QStringLiteral("Klasse.KlasseTrinn = ?");
            verdier << *trinn;
        }
        if (const int klasse = u.id(QStringLiteral("cbVelgKlasse5")); klasse > 0) {
            vilkar << QStringLiteral("Klasse.Id = ?");
            verdier << klasse;
        }
        if (const int gruppe = u.id(QStringLiteral("cbVelgGruppe4")); gruppe > 0) {
            fra += QStringLiteral(" JOIN ElevGruppe ON ElevGruppe.ElevArId = ElevAr.Id");
            vilkar << QStringLiteral("ElevGruppe.GruppeId = ?");
            verdier << gruppe;
        }
        if (!u.avkrysset(QStringLiteral("chkEtikettForesatteInaktivForesatte"))) {
            vilkar << QStringLiteral("COALESCE(rtrim(F.Status), '') IN (?, ?)");
            verdier << QStringLiteral("") << QStringLiteral("aktiv"); // "" must not bind as NULL
        }
        const QString nokkel = QStringLiteral("COALESCE(rtrim(%1.Etternavn), '') AS NEtternavn, "
                                              "COALESCE(rtrim(%1.Fornavn), '') AS NFornavn")
                                   .arg(person);
        // COALESCE is needed because joining with NULL by || gives NULL, which would lose a name
        // with one part missing. Trailing blanks are cut already in the SQL, so that DISTINCT and
        // UNION treat rows that differ only in them as equal.
        return QStringLiteral(
                   "SELECT DISTINCT rtrim(COALESCE(rtrim(%1.Fornavn), '') || ' ' || "
                   "COALESCE(rtrim(%1.Etternavn), '')) AS Navn, %2 AS Til, "
                   "rtrim(%3.Adresse) AS Adresse, rtrim(%3.PostNr) AS PostNr, P.Poststed AS Sted, "
                   "%4 "
                   "FROM %5 LEFT JOIN Poststed P ON P.Postnr = %3.PostNr WHERE %6")
            .arg(person,
                 adresse == Foresattadresse::ForesatteTil ? QStringLiteral("1")
                                                          : QStringLiteral("0"),
                 sted, nokkel, fra, vilkar.join(QStringLiteral(" AND ")));
    }
};

// ---- Report 32: staff ------------------------------------------------------------------------

class TRapp_032 : public TEtikettskjema {
public:
    // chkSluttet switches the list and does not widen it: ticked, it gives those who have left and
    // no one else.
    TRapp_032(QWidget* eier, const Utvalg& u)
        : TEtikettskjema(eier, u, QStringLiteral("txtStartEtikett3")) {
        // Staff whose Sluttet was never set are still at the school: they count as not left.
        QStringList vilkar{
            QStringLiteral("Lerer.SkoleId = ?"),
            u.avkrysset(QStringLiteral("chkSluttet"))
                ? QStringLiteral("Lerer.Sluttet = TRUE")
                : QStringLiteral("(Lerer.Sluttet IS NULL OR Lerer.Sluttet = FALSE)")};
        QVariantList verdier{BrukerTilgang.SkoleId};
        // EXISTS and not a join, so that a person entered twice in the group still gets one label.
        // The value comes after the school's, as its `?` does.
        if (const int gruppe = u.id(QStringLiteral("cbVelgGruppe8")); gruppe > 0) {
            vilkar << QStringLiteral(
                "EXISTS (SELECT 1 FROM LererGruppe WHERE "
                "LererGruppe.LererId = Lerer.Id AND LererGruppe.GruppeId = ?)");
            verdier << gruppe;
        }
        QString orden = Navnenokkel(QStringLiteral("Lerer"));
        if (u.avkrysset(QStringLiteral("chkPostNr3")))
            orden = NullForst(QStringLiteral("Lerer.PostNr")) + QStringLiteral(", ") + orden;
        Dataset* data = lagSporring(QStringLiteral("sql"));
        data->setSql(QStringLiteral("SELECT Lerer.Etternavn AS Etternavn, Lerer.Fornavn AS "
                                    "Fornavn, Lerer.Adresse AS Adresse, Lerer.PostNr AS PostNr, "
                                    "Poststed.Poststed AS Sted FROM Lerer LEFT JOIN Poststed ON "
                                    "Poststed.Postnr = Lerer.PostNr WHERE %1 ORDER BY %2, Lerer.Id")
                         .arg(vilkar.join(QStringLiteral(" AND ")), orden),
                     verdier);
        leggTilPersonlinjer(*data, {"chkKunFornavn2", "chkSnuNavn", "chkFjernPostadresse"});
        settData(data);
    }
};

// NULL keeps `standard`, while a stored 0 counts as a value and replaces it.
double tall(const Dataset& rad, const char* felt, double standard) {
    const QVariant v = rad.value(QString::fromUtf8(felt));
    return v.isNull() ? standard : v.toDouble();
}

// A stored false replaces a default of true, so a school can switch off the frame or the bold
// type.
bool sann(const Dataset& rad, const char* felt, bool standard) {
    const QVariant v = rad.value(QString::fromUtf8(felt));
    return v.isNull() ? standard : v.toBool();
}

} // namespace

// Starts from the defaults and replaces them column by column: a row with only AntKolonner filled
// in changes the number of columns and leaves every other measure as shipped. Without DM_Skjema
// there is no database to ask, and the defaults are returned.
Etikettark LesEtikettark() {
    Etikettark ark;
    if (!DM_Skjema)
        return ark;
    Dataset rad(QStringLiteral("sqlOppsettEtikett"));
    rad.setDatabase(&DM_Skjema->dbData);
    rad.setReadOnly(true);
    // The three columns with ø in their names get aliases without it. The reads below use the
    // aliases, so the two must be changed together.
    rad.setSql(QStringLiteral("SELECT AntKolonner, MargTopp, MargVenstre, AvstandHorisontalt, "
                              "AvstandVertikalt, LappBredde, LappHøyde AS LappHoyde, "
                              "MargIndreTopp, MargIndreVenstre, MargIndreHøyre AS MargIndreHoyre, "
                              "MargIndreBunn, VisRamme, FontStørrelse AS FontStorrelse, FontFet "
                              "FROM OppsettEtikett WHERE SkoleId = ?"),
               {BrukerTilgang.SkoleId});
    rad.open();
    if (rad.rowCount() == 0)
        return ark; // a school without a sheet prints on the shipped one
    ark.kolonner = int(tall(rad, "AntKolonner", ark.kolonner));
    ark.margTopp = tall(rad, "MargTopp", ark.margTopp);
    ark.margVenstre = tall(rad, "MargVenstre", ark.margVenstre);
    ark.avstandHorisontalt = tall(rad, "AvstandHorisontalt", ark.avstandHorisontalt);
    ark.avstandVertikalt = tall(rad, "AvstandVertikalt", ark.avstandVertikalt);
    ark.lappBredde = tall(rad, "LappBredde", ark.lappBredde);
    ark.lappHoyde = tall(rad, "LappHoyde", ark.lappHoyde);
    ark.indreTopp = tall(rad, "MargIndreTopp", ark.indreTopp);
    ark.indreVenstre = tall(rad, "MargIndreVenstre", ark.indreVenstre);
    ark.indreHoyre = tall(rad, "MargIndreHoyre", ark.indreHoyre);
    ark.indreBunn = tall(rad, "MargIndreBunn", ark.indreBunn);
    ark.visRamme = sann(rad, "VisRamme", ark.visRamme);
    ark.fontStorrelse = tall(rad, "FontStorrelse", ark.fontStorrelse);
    ark.fontFet = sann(rad, "FontFet", ark.fontFet);
    return ark;
}

// "0150 " and "Oslo" give "0150 Oslo". Without a place the joining blank is left at the end, and
// trimmed() removes it, which gives "0150".
QString Postlinje(const QVariant& postNr, const QVariant& sted) {
    if (postNr.isNull())
        return {};
    return (trimmet(postNr) + u' ' + trimmet(sted)).trimmed();
}

// The classes are local to this file, so these functions are how the rest of the program creates
// them. A form reads the selection and builds its query in its constructor, so `u` must be filled
// in before the function is called.
void RegistrerEtiketter() {
    RegistrerRapportskjema(QStringLiteral("TRapp_027"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_027(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_029"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_029(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_032"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_032(eier, u); });
}
