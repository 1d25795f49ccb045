// The guardian list (report 72): every guardian of the chosen pupils once, with address,
// telephone numbers and the names of all the children the guardian is registered for.

#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

#include <QHash>

namespace {

// The constructor does all the work in a fixed order: it reads the dialog's choices, lesBarn fills
// m_barn, lesForesatte uses that to fill m_rader, and lagSider builds the bands and hands m_rader
// to the pipeline. The printout therefore runs on rows already held in memory.
class TRapp_072 : public TRappSkjema {
public:
    TRapp_072(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        m_alleAr = u.avkrysset(QStringLiteral("chkVisAlleSkolear"));
        // 0 means no limit to one class. Showing every year forces it, so a class still chosen in
        // the dialog neither narrows the query nor brings out the class line in the page head.
        m_klasseId = m_alleAr ? 0 : u.id(QStringLiteral("cbVelgKlasse16"));
        m_inaktive = u.avkrysset(QStringLiteral("chkForesatteInaktiveForesatte"));
        m_sluttet = u.avkrysset(QStringLiteral("chkForesattUtenElev"));
        // Must run before lesForesatte, which copies the names from m_barn into its rows; the
        // other way round the children's column would be empty.
        lesBarn();
        lesForesatte();
        lagSider();
        // Works on the items of the built report, so it has to follow lagSider.
        settTittel();
        SettMalformOgSkoletype();
    }

protected:
    // Adds to the base class's list instead of replacing it, so the words held there stay in
    // force. The new pair matches the heading of the Barn column in lagSider letter for letter.
    Ordliste nynorskOrd() const override {
        return TRappSkjema::nynorskOrd() +
               Ordliste{{QStringLiteral("Foresatt til"), QStringLiteral("Føresett til")}};
    }

private:
    void lesBarn();
    QString delsporring(int plass, QVariantList& verdier) const;
    void lesForesatte();
    void lagSider();
    void settTittel();

    bool m_alleAr = false;
    int m_klasseId = 0;
    bool m_inaktive = false;
    bool m_sluttet = false;
    QHash<int, QStringList> m_barn; // guardian id -> children's names, in name order
    // The column order must match the values appended in lesForesatte, and the names are those
    // lagSider binds its fields to. The pipeline gets the table's address, so it is a member and
    // not a local.
    ReportTable m_rader{
        {QStringLiteral("ForesattId"), QStringLiteral("ForesattNavn"), QStringLiteral("Adresse"),
         QStringLiteral("PostNr"), QStringLiteral("Arbeid"), QStringLiteral("Privat"),
         QStringLiteral("Mobil"), QStringLiteral("Status"), QStringLiteral("Barn")}};
};

// The children of every guardian: the school's pupils, of the school year unless every year is
// shown, so that a guardian's children in other classes and groups are named too.
void TRapp_072::lesBarn() {
    QString sql = QStringLiteral("SELECT Elev.Etternavn, Elev.Fornavn, Elev.Foresatt1Id, "
                                 "Elev.Foresatt2Id FROM Elev WHERE Elev.SkoleId = ?");
    QVariantList verdier{BrukerTilgang.SkoleId};
    // EXISTS instead of a join keeps one row per pupil even when the pupil has several rows in
    // ElevAr; a join could list the same child twice under a guardian.
    if (!m_alleAr) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ElevAr WHERE ElevAr.ElevId = Elev.Id "
                              "AND ElevAr.SkoleAr = ?%1)")
                   .arg(m_sluttet ? QString()
                                  : QStringLiteral(" AND (ElevAr.Sluttet IS NULL OR "
                                                   "ElevAr.Sluttet = FALSE)"));
        verdier << AktivtSkoleAr;
    }
    // The names are appended in row order, so this sorting is what puts each list in m_barn in
    // name order.
    sql += QStringLiteral(" ORDER BY Elev.Etternavn, Elev.Fornavn, Elev.Id");
    Dataset* barn = lagSporring(QStringLiteral("sqlElev"));
    barn->setSql(sql, verdier);
    barn->open();
    for (int rad = 0; rad < barn->rowCount(); ++rad) {
        const QString navn = Personnavn(barn->valueAt(rad, QStringLiteral("Etternavn")),
                                        barn->valueAt(rad, QStringLiteral("Fornavn")));
        const int f1 = barn->valueAt(rad, QStringLiteral("Foresatt1Id")).toInt();
        const int f2 = barn->valueAt(rad, QStringLiteral("Foresatt2Id")).toInt();
        // An empty slot is NULL or 0 and becomes 0 here, so it makes no entry.
        if (f1 > 0)
            m_barn[f1] << navn;
        // A child goes under both guardians, but only once when the same guardian fills both
        // slots: ids 12 and 15 give two entries, 12 and 12 give one.
        if (f2 > 0 && f2 != f1)
            m_barn[f2] << navn;
    }
}

// The guardians in slot 1 or 2 of the chosen pupils.
QString TRapp_072::delsporring(int plass, QVariantList& verdier) const {
    // Each condition holding a question mark is followed at once by its value. lesForesatte passes
    // the same list for slot 1 and then slot 2, so the values stand in the order of the
    // placeholders in the joined query.
    QStringList vilkar{QStringLiteral("Foresatt.SkoleId = ?")};
    verdier << BrukerTilgang.SkoleId;
    // A chosen class takes the place of the school-year test; with every year shown, neither is
    // applied.
    if (!m_alleAr && m_klasseId > 0) {
        vilkar << QStringLiteral("ElevAr.KlasseId = ?");
        verdier << m_klasseId;
    } else if (!m_alleAr) {
        vilkar << QStringLiteral("ElevAr.SkoleAr = ?");
        verdier << AktivtSkoleAr;
    }
    if (!m_inaktive)
        vilkar << QStringLiteral("(Foresatt.Status IS NULL OR Foresatt.Status = '' OR "
                                 "Foresatt.Status = 'aktiv')");
    if (!m_sluttet)
        vilkar << QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)");
    const int gruppeId = utvalg().id(QStringLiteral("cbVelgGruppeForesatt"));
    // A guardian passes by being in the group or by having a pupil in it, in either slot. The
    // aliases EA and E keep that pupil apart from the outer Elev, so it may be another child than
    // the one the row was found through. The group id is bound twice, once for each placeholder.
    if (gruppeId > 0) {
        vilkar << QStringLiteral(
            "(Foresatt.Id IN (SELECT ForesattGruppe.ForesattId FROM ForesattGruppe WHERE "
            "ForesattGruppe.GruppeId = ?) OR EXISTS (SELECT 1 FROM ElevGruppe JOIN ElevAr EA "
            "ON EA.Id = ElevGruppe.ElevArId JOIN Elev E ON E.Id = EA.ElevId WHERE "
            "ElevGruppe.GruppeId = ? AND (E.Foresatt1Id = Foresatt.Id OR "
            "E.Foresatt2Id = Foresatt.Id)))");
        verdier << gruppeId << gruppeId;
    }
    // The slot number becomes part of the column name, so 2 joins on Elev.Foresatt2Id. DISTINCT
    // removes the repeats a pupil with several ElevAr rows would give, while a guardian with two
    // differently named children still gets two rows.
    return QStringLiteral("SELECT DISTINCT Foresatt.Id AS ForesattId, Foresatt.Etternavn AS "
                          "FEtternavn, Foresatt.Fornavn AS FFornavn, "
                          "Elev.Etternavn AS EEtternavn, Elev.Fornavn AS EFornavn, "
                          "Foresatt.PostNr AS PostNr, Foresatt.Adresse AS Adresse, "
                          "Foresatt.Dag AS Arbeid, Foresatt.Kveld AS Privat, "
                          "Foresatt.Mobil AS Mobil, Foresatt.Status AS Status "
                          "FROM Foresatt JOIN Elev ON Elev.Foresatt%1Id = Foresatt.Id "
                          "JOIN ElevAr ON ElevAr.ElevId = Elev.Id WHERE %2")
        .arg(plass)
        .arg(vilkar.join(QStringLiteral(" AND ")));
}

// One row per guardian (the query has one per guardian and child); the guardian's fields are
// the same on each, so the first row stands for all.
void TRapp_072::lesForesatte() {
    QStringList deler;
    QVariantList verdier;
    for (int plass : {1, 2})
        if (utvalg().avkrysset(QStringLiteral("chkVisForesatt%1").arg(plass)))
            deler << delsporring(plass, verdier);
    // With neither slot ticked there is no query to build; m_rader stays empty and the pages are
    // still laid out.
    if (deler.isEmpty())
        return;
    Dataset* foresatte = lagSporring(QStringLiteral("sqlForesatte"));
    // A column of a UNION carries no collation: Norwegian order is asked for by name.
    foresatte->setSql(QStringLiteral("SELECT * FROM (%1) u ORDER BY %2, u.ForesattId, "
                                     "u.EEtternavn, u.EFornavn")
                          .arg(deler.join(QStringLiteral(" UNION ")),
                               Navnenokkel(QStringLiteral("u.FEtternavn"),
                                           QStringLiteral("u.FFornavn"), SorterNorsk)),
                      verdier);
    foresatte->open();
    // Comparing with the previous id is enough because the sorting puts a guardian's rows side by
    // side: ids 4, 4, 9 give two rows in the list. A sorting that split them would let the
    // guardian appear twice.
    int forrige = 0;
    for (int rad = 0; rad < foresatte->rowCount(); ++rad) {
        auto verdi = [&](const char* felt) {
            return foresatte->valueAt(rad, QString::fromUtf8(felt));
        };
        const int id = verdi("ForesattId").toInt();
        if (id == forrige)
            continue;
        forrige = id;
        // Without the choice of inactive guardians the status is tested once more, now by
        // ForesattAktiv; a guardian who fails keeps the row but gets no children's names.
        const bool vis = m_inaktive || ForesattAktiv(verdi("Status"));
        m_rader.appendRow({id, Personnavn(verdi("FEtternavn"), verdi("FFornavn")),
                           Felttekst(verdi("Adresse")), Felttekst(verdi("PostNr")),
                           Felttekst(verdi("Arbeid")), Felttekst(verdi("Privat")),
                           Felttekst(verdi("Mobil")), verdi("Status"),
                           vis ? m_barn.value(id).join(u'\n').trimmed() : QString()});
    }
}

void TRapp_072::lagSider() {
    const double bredde = Rapport.printableWidth();
    const bool klasseomrade = m_klasseId > 0;
    // The class line occupies 9 to 14, so the column headings move down to 15 when it is shown.
    // The head is then 20.5 high with its rule at 20.2, against 14.5 and 14.2 without a class.
    const double overskrifter = klasseomrade ? 15 : 9;
    ReportBand* topp = LagTittelhode(Rapport, overskrifter + 5.5);
    if (klasseomrade) {
        topp->addText(QStringLiteral("lblKlasse"), {0, 9, 20, 5}, QStringLiteral("Klasse:"));
        topp->addText(QStringLiteral("Klasse"), {20, 9, 40, 5},
                      utvalg().tekst(QStringLiteral("cbVelgKlasse16")))
            ->setBold(true);
        topp->addText(QStringLiteral("lblTerminTekst"), {62, 9, 16, 5}, QStringLiteral("Termin:"));
        topp->addText(QStringLiteral("lblTermin"), {78, 9, 20, 5}, QString())->setBold(true);
        topp->addText(QStringLiteral("lblDato"), {100, 9, 12, 5}, QStringLiteral("Dato:"));
        topp->addSystemValue(QStringLiteral("Dato"), {112, 9, 25, 5}, SystemValue::Date,
                             QStringLiteral("dd.MM.yyyy"));
    }
    ReportBand* rad = Rapport.band(BandKind::Detail, 4.5);
    // One entry places both the heading and the field below it, so the two cannot drift apart.
    struct Kolonne {
        const char* felt;
        const char* overskrift;
        double venstre, bredde;
        Qt::Alignment just;
    };
    // Positions and widths must be changed together: Adresse ends at 46.0 + 23.5 = 69.5, just
    // before PstNr at 69.8, and the last column ends at 168.8.
    const Kolonne kolonner[] = {
        {"ForesattNavn", "Navn", 0, 45.5, Qt::AlignLeft},
        {"Adresse", "Adresse", 46.0, 23.5, Qt::AlignLeft},
        {"PostNr", "PstNr", 69.8, 9.8, Qt::AlignHCenter},
        {"Arbeid", "Tlf arb.", 80.2, 18.0, Qt::AlignHCenter},
        {"Privat", "Tlf priv.", 98.7, 18.0, Qt::AlignHCenter},
        {"Mobil", "Mobil", 117.2, 18.0, Qt::AlignHCenter},
        {"Barn", "Foresatt til", 136.3, 32.5, Qt::AlignLeft},
    };
    for (const Kolonne& k : kolonner) {
        // The same name identifies the field on the band and picks the column of m_rader, so it
        // has to be spelled as it is there.
        const QString felt = QString::fromUtf8(k.felt);
        ReportItem* o =
            topp->addText(QStringLiteral("lbl") + felt, {k.venstre, overskrifter, k.bredde, 5},
                          QString::fromUtf8(k.overskrift));
        o->setBold(true);
        o->setAlignment(k.just | Qt::AlignTop);
        ReportItem* d = rad->addDataText(felt, {k.venstre, 0.5, k.bredde, 3.6}, felt);
        d->setFontSize(8);
        d->setAlignment(k.just | Qt::AlignTop);
        d->setFormat(Felttekst);
        // Address and children wrap; the row grows to the longer of them.
        if (felt == QStringLiteral("Adresse") || felt == QStringLiteral("Barn")) {
            // The children's names are joined with line breaks, one to a line, so this field needs
            // more than the 3.6 set above as soon as there are several.
            d->setWordWrap(true);
            d->setStretch(true);
        }
    }
    // Looked up by name, so it must come after the loop that creates the fields.
    rad->item(QStringLiteral("ForesattNavn"))->setBold(true);
    topp->addLine(QStringLiteral("StrekHode"), {0, overskrifter + 5.2, bredde, 0});
    Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("pipeElev")));
}

void TRapp_072::settTittel() {
    SettTittelblokk(Rapport, Nynorsk() ? QStringLiteral("Føresatteliste")
                                       : QStringLiteral("Foresatteliste"));
    // When every year is shown the title is set again to the bare name of the list. This has to
    // come after SettTittelblokk, whose text it replaces; a report without the title item is left
    // as it is.
    if (m_alleAr)
        if (ReportItem* t = Rapport.findItem(QStringLiteral("lblTittel")))
            t->setText(Nynorsk() ? QStringLiteral("Føresatteliste")
                                 : QStringLiteral("Foresatteliste"));
}

} // namespace

void RegistrerForesatteliste() {
    RegistrerRapportskjema(Rapportklasse(72),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_072(eier, u); });
}
