#include "reports/Tabeller.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

#include <QFont>

#include <cmath>

double Tabellradhoyde(const QString& tekst) {
    QString t = tekst.trimmed();
    const qsizetype punkt = t.indexOf(u'.');
    if (punkt >= 0)
        t[punkt] = u',';
    bool ok = false;
    const double verdi = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok && verdi > 0 ? verdi : 5.3;
}

QStringList Tabelltitler(const QString& tekst, int antall) {
    QStringList titler = tekst.split(u';').mid(0, 35);
    while (titler.size() < antall)
        titler << QString();
    return titler.mid(0, antall);
}

void LagTabellrad(ReportBand* band, const QString& prefiks, double venstre, double hoyre,
                  int kolonner, double topp, double hoyde) {
    const double bredde = (hoyre - venstre) / kolonner;
    for (int c = 0; c < kolonner; ++c) {
        ReportItem* rute = band->addShape(prefiks + QString::number(c + 1),
                                          {venstre + c * bredde, topp, bredde, hoyde});
        rute->setPenWidth(0.265);
    }
}

namespace {

// A framed box of the name list left of the table.
struct Boks {
    const char* navn;
    const char* tittel;
    double venstre;
    double bredde;
    Qt::Alignment justering;
};
const Boks kNr{"Nr", "Nr", 0.0, 6.0, Qt::AlignRight | Qt::AlignVCenter};
const Boks kNavn{"Navn", "Navn", 6.0, 53.0, Qt::AlignLeft | Qt::AlignVCenter};
const Boks kFodt{"Fodt", "Født", 59.0, 20.0, Qt::AlignHCenter | Qt::AlignVCenter};
const Boks kPersonNr{"PersonNr", "P.nr", 79.0, 12.0, Qt::AlignHCenter | Qt::AlignVCenter};
const Boks kAnsatt{"Navn", "Navn", 0.0, 55.3, Qt::AlignLeft | Qt::AlignVCenter};
constexpr double kOverskriftTopp = 25.665;
constexpr double kOverskriftHoyde = 4.233;

// The controls of a table page.
struct Tabellvalg {
    const char* kolonner;
    const char* titler;
    const char* blanke;
    const char* hoyde;
    const char* liggende;
};

// What the table reports share: the page, the headings and titles, the rows of boxes and
// table, and the blank rows at the end.
class TTabellskjema : public TRappSkjema {
public:
    TTabellskjema(QWidget* eier, const Utvalg& u, const Tabellvalg& valg) : TRappSkjema(eier, u) {
        m_kolonner = std::max(1, u.tekst(QString::fromUtf8(valg.kolonner)).toInt());
        m_blanke = std::max(0, u.sortering(QString::fromUtf8(valg.blanke)));
        m_hoyde = Tabellradhoyde(u.tekst(QString::fromUtf8(valg.hoyde)));
        m_titler = Tabelltitler(u.tekst(QString::fromUtf8(valg.titler)), m_kolonner);
        const bool liggende = u.avkrysset(QString::fromUtf8(valg.liggende));
        m_hoyre = liggende ? 257 : 170;
        Rapport.setPaperSize({210, 297});
        Rapport.setLandscape(liggende);
        Rapport.setMargins(QMarginsF(20, 20, 20, 20));
    }

protected:
    void apneRader(Dataset* data) {
        Rapport.setPipeline(lagPipeline(data, QStringLiteral("pipeRader")));
    }
    // The headings of the boxes and the table's titles, `tillegg` mm right of each column.
    void lagOverskrifter(ReportBand* topp, double tillegg, double kolonneskift = 0) {
        QFont overskrift(QStringLiteral("Arial"));
        overskrift.setPointSizeF(10);
        overskrift.setBold(true);
        for (const Boks& b : m_bokser)
            Ledetekst(topp, QStringLiteral("lbl") + QString::fromUtf8(b.navn),
                      {b.venstre, kOverskriftTopp, b.bredde, kOverskriftHoyde},
                      QString::fromUtf8(b.tittel))
                ->setFont(overskrift);
        const double bredde = (m_hoyre - m_tabellVenstre) / m_kolonner;
        for (int c = 0; c < m_kolonner; ++c) {
            ReportItem* tittel =
                Ledetekst(topp, QStringLiteral("lbl%1").arg(c + 1),
                          {std::round(m_tabellVenstre + (c + kolonneskift) * bredde) + tillegg,
                           kOverskriftTopp, bredde - tillegg, kOverskriftHoyde},
                          m_titler.at(c));
            tittel->setFont(overskrift);
            // A typed title longer than its column wraps, and is made smaller where it must.
            tittel->setWordWrap(true);
            tittel->setShrinkToFit(true);
        }
    }
    // A framed box per left column, then the ruled table row; consecutive rows overlap by
    // 0.25 mm.
    void lagRader() {
        ReportBand* rad = Rapport.detail();
        rad->setHeight(m_hoyde - 0.25);
        for (const Boks& b : m_bokser) {
            const QString navn = QString::fromUtf8(b.navn);
            rad->addShape(QStringLiteral("shp") + navn, {b.venstre, 0, b.bredde, m_hoyde})
                ->setPenWidth(0.265);
            ReportItem* d =
                rad->addDataText(navn, {b.venstre + 0.5, 0, b.bredde - 1, m_hoyde}, navn);
            d->setAlignment(b.justering);
            d->setFormat(Felttekst);
        }
        LagTabellrad(rad, QStringLiteral("shpKolonne"), m_tabellVenstre, m_hoyre, m_kolonner, 0,
                     m_hoyde);
    }
    // Blank rows under the list: the left columns and the table, all of one height.
    void lagBlankeRader(ReportBand* slutt = nullptr) {
        if (m_blanke <= 0)
            return;
        if (!slutt)
            slutt = Rapport.summary();
        slutt->setHeight(m_blanke * m_hoyde);
        for (int r = 0; r < m_blanke; ++r) {
            const QString n = QString::number(r + 1);
            for (const Boks& b : m_bokser)
                slutt
                    ->addShape(QStringLiteral("shpBlank%1%2").arg(QString::fromUtf8(b.navn), n),
                               {b.venstre, r * m_hoyde, b.bredde, m_hoyde})
                    ->setPenWidth(0.265);
            LagTabellrad(slutt, QStringLiteral("shpBlank") + n + u'_', m_tabellVenstre, m_hoyre,
                         m_kolonner, r * m_hoyde, m_hoyde);
        }
    }

    QList<Boks> m_bokser;
    double m_tabellVenstre = 0;
    double m_hoyre = 170;
    double m_hoyde = 5.3;
    int m_kolonner = 1;
    int m_blanke = 0;
    QStringList m_titler;
};

// Report 19: the pupils of one class.
class TRapp_019 : public TTabellskjema {
public:
    TRapp_019(QWidget* eier, const Utvalg& u)
        : TTabellskjema(eier, u,
                        {"cbKlasseTabellKolonner", "txtKlasseTabellTitler",
                         "cbKlasseTabellBlankeRader", "txtLinjeHoyde", "chkLiggende3"}) {
        m_klasseId = u.nokkel(QStringLiteral("VelgKlasse8")).toInt();
        settKolonner(u.avkrysset(QStringLiteral("chkFodselsdato3")),
                     u.avkrysset(QStringLiteral("chkPersonNr3")));
        lesElever();
        lagHode();
        lagRader();
        lagBlankeRader();
        SettTittelblokk(Rapport,
                        Barnehage() ? QStringLiteral("Barnetabell") : QStringLiteral("Elevtabell"));
        SettMalformOgSkoletype();
    }

private:
    // A hidden column moves the later ones and the table left by its width.
    void settKolonner(bool fodt, bool personNr) {
        double skift = 0;
        m_bokser = {kNr, kNavn};
        if (fodt)
            m_bokser << kFodt;
        else
            skift += kFodt.bredde;
        if (personNr) {
            Boks p = kPersonNr;
            p.venstre -= skift;
            m_bokser << p;
        } else {
            skift += kPersonNr.bredde;
        }
        m_tabellVenstre = 90.8 - skift;
    }
    void lesElever();
    void lagHode();

    int m_klasseId = 0;
};

void TRapp_019::lesElever() {
    Elevfilter filter;
    filter.klasseId = m_klasseId;
    SqlUtvalg s = StandardElevutvalg(filter);
    // Only the chosen class: no class chosen prints no pupils, not every class.
    s.hvor += QStringLiteral(" AND ElevAr.KlasseId = ? AND Elev.SkoleId = ?");
    s.parametre << m_klasseId << BrukerTilgang.SkoleId;
    const QString orden = utvalg().sortering(QStringLiteral("cbVelgSortering2")) == 1
                              ? QStringLiteral("ElevAr.Nr")
                              : Navnenokkel();
    Dataset* elever = lagSporring(QStringLiteral("sqlElevAr"));
    elever->setSql(QStringLiteral("SELECT ElevAr.Nr, %4 AS Navn, Elev.Født AS Fodt, "
                                  "Elev.PersonNr FROM %1 WHERE %2 ORDER BY %3, ElevAr.Id")
                       .arg(s.fra, s.hvor, orden, EtternavnFornavnSql(QStringLiteral("Elev"))),
                   s.parametre);
    elever->open();
    apneRader(elever);
}

void TRapp_019::lagHode() {
    ReportBand* topp = LagTittelhode(Rapport, kOverskriftTopp + kOverskriftHoyde + 1);
    Database& db = DM_Skjema->dbData;
    const QString klasse =
        db.scalar(QStringLiteral("SELECT KlasseNavn FROM Klasse WHERE Id = ?"), {m_klasseId})
            .toString()
            .trimmed();
    const int romId =
        db.scalar(QStringLiteral("SELECT RomId FROM Klasse WHERE Id = ?"), {m_klasseId}).toInt();
    Ledetekst(topp, QStringLiteral("lblKlasse"), {0, 9, 25, 5}, QStringLiteral("Klasse:"));
    Ledetekst(topp, QStringLiteral("Klasse"), {25, 9, 40, 5}, klasse, true);
    Ledetekst(topp, QStringLiteral("lblKontaktlerer"), {0, 14, 25, 5},
              QStringLiteral("Kontaktlærer:"));
    Ledetekst(topp, QStringLiteral("Kontaktlerere"), {25, 14, 100, 5},
              m_klasseId > 0 ? Kontaktlererlinje(m_klasseId) : QString());
    Ledetekst(topp, QStringLiteral("lblTerminTekst"), {70, 9, 15, 5}, QStringLiteral("Termin:"));
    Ledetekst(topp, QStringLiteral("lblTermin"), {85, 9, 15, 5}, {});
    Ledetekst(topp, QStringLiteral("lblRomTekst"), {0, 19, 25, 5}, QStringLiteral("Rom:"));
    Ledetekst(topp, QStringLiteral("Rom"), {25, 19, 60, 5}, romId > 0 ? RomNavn(romId) : QString());
    Ledetekst(topp, QStringLiteral("lblDato"), {m_hoyre - 40, 9, 10, 5}, QStringLiteral("Dato:"));
    topp->addSystemValue(QStringLiteral("Dato"), {m_hoyre - 30, 9, 30, 5}, SystemValue::Date);
    lagOverskrifter(topp, 2);
}

// Report 21: the staff, active or left, of one staff code or all.
class TRapp_021 : public TTabellskjema {
public:
    TRapp_021(QWidget* eier, const Utvalg& u)
        : TTabellskjema(eier, u,
                        {"cbPersonalTabellKolonner", "txtPersonalTabellTitler",
                         "cbPersonalTabellBlankeRader", "txtLinjeHoyde3", "chkLiggende4"}) {
        m_bokser = {kAnsatt};
        m_tabellVenstre = 54.8;
        const bool sluttet = u.avkrysset(QStringLiteral("chkPersonaleSluttet2"));
        const int antall = lesPersonale(sluttet);
        ReportBand* topp = LagTittelhode(Rapport, kOverskriftTopp + kOverskriftHoyde + 1);
        Utvalgslinjer(topp, 9, 16,
                      {{QStringLiteral("Status:"),
                        sluttet ? QStringLiteral("Sluttet") : QStringLiteral("Aktive")},
                       {QStringLiteral("Kode:"), u.tekst(QStringLiteral("cbPersonalAnsattKode2"))},
                       {QStringLiteral("Antall:"), QString::number(antall)}});
        Ledetekst(topp, QStringLiteral("lblDato"), {m_hoyre - 40, 9, 10, 5},
                  QStringLiteral("Dato:"));
        topp->addSystemValue(QStringLiteral("Dato"), {m_hoyre - 30, 9, 30, 5}, SystemValue::Date);
        lagOverskrifter(topp, 1);
        lagRader();
        lagBlankeRader();
        SettTittelblokk(Rapport, QStringLiteral("Personaltabell"));
        SettMalformOgSkoletype();
    }

private:
    int lesPersonale(bool sluttet) {
        QStringList vilkar{
            QStringLiteral("Lerer.SkoleId = ?"),
            sluttet ? QStringLiteral("Lerer.Sluttet = TRUE")
                    : QStringLiteral("(Lerer.Sluttet IS NULL OR Lerer.Sluttet = FALSE)")};
        QVariantList verdier{BrukerTilgang.SkoleId};
        const QString kodeboks = QStringLiteral("cbPersonalAnsattKode2");
        if (utvalg().sortering(kodeboks) > 0) { // the first item is every code
            vilkar << QStringLiteral("Lerer.Kode = ?");
            verdier << utvalg().tekst(kodeboks);
        }
        Dataset* personale = lagSporring(QStringLiteral("sqlPersonale"));
        personale->setSql(
            QStringLiteral("SELECT COALESCE(rtrim(Lerer.Etternavn), '') || CASE WHEN "
                           "Lerer.Fornavn IS NULL THEN '' ELSE ', ' || rtrim(Lerer.Fornavn) END "
                           "AS Navn FROM Lerer WHERE %1 ORDER BY %2, Lerer.Id")
                .arg(vilkar.join(QStringLiteral(" AND ")), Navnenokkel(QStringLiteral("Lerer"))),
            verdier);
        personale->open();
        apneRader(personale);
        return personale->rowCount();
    }
};

// Report 25: the members of groups (guardians, staff and pupils), a new page per group.
class TRapp_025 : public TTabellskjema {
public:
    TRapp_025(QWidget* eier, const Utvalg& u)
        : TTabellskjema(eier, u,
                        {"cbGruppeTabellKolonner", "txtGruppeTabellTitler",
                         "cbGruppeTabellBlankeRader", "txtLinjehoyde2", "chkLiggende2"}) {
        const bool fodt = u.avkrysset(QStringLiteral("chkVisFodt"));
        m_bokser = {kGNr, kGKlasse, kGNavn};
        if (fodt)
            m_bokser << kGFodt;
        m_tabellVenstre = fodt ? kGFodt.venstre + kGFodt.bredde : kGFodt.venstre;
        lesMedlemmer();
        ReportGroup& gruppe =
            Rapport.addGroup(QStringLiteral("grGruppe"), QStringLiteral("GruppeId"),
                             kOverskriftTopp + kOverskriftHoyde + 1, 0);
        gruppe.newPage = true;
        gruppe.reprintHeader = true;
        lagHode(gruppe.header);
        lagRader();
        lagBlankeRader(gruppe.footer);
        SettMalformOgSkoletype();
    }

protected:
    Ordliste nynorskOrd() const override {
        return TRappSkjema::nynorskOrd()
               << qMakePair(QStringLiteral("Gruppenavn:"), QStringLiteral("Gruppenamn:"));
    }
    Ordliste skoletypeOrd() const override {
        return {{QStringLiteral("Klasse"), QStringLiteral("Avdeling:")},
                {QStringLiteral("Klasse "), QStringLiteral("Avd.")}};
    }

private:
    static constexpr Boks kGNr{"Nr", "Nr", 0.0, 7.0, Qt::AlignRight | Qt::AlignVCenter};
    static constexpr Boks kGKlasse{"KlasseNavn", "Klasse ", 7.0, 14.8,
                                   Qt::AlignLeft | Qt::AlignVCenter};
    static constexpr Boks kGNavn{"Navn", "Navn", 21.8, 51.1, Qt::AlignLeft | Qt::AlignVCenter};
    static constexpr Boks kGFodt{"Fodt", "Født", 72.9, 19.3, Qt::AlignHCenter | Qt::AlignVCenter};

    void lesMedlemmer();
    void lagHode(ReportBand* hode);
};

// Guardians and staff have no class: a chosen class or level leaves them out.
void TRapp_025::lesMedlemmer() {
    const auto navn = [](const char* tabell) {
        return EtternavnFornavnSql(QString::fromUtf8(tabell));
    };
    const QString felles = QStringLiteral(
        "SELECT Gruppe.Id AS GruppeId, Gruppe.Navn AS GruppeNavn, Gruppe.Merknad AS "
        "GruppeMerknad, %1 AS Klassetrinn, %2 AS KlasseId, %3 AS KlasseNavn, %4 AS Navn, "
        "%5.Født AS Fodt, %5.Etternavn AS NEtternavn, %5.Fornavn AS NFornavn, M.Nr AS Nr, "
        "%6 AS Sluttet FROM Gruppe JOIN %7 M ON M.GruppeId = "
        "Gruppe.Id ");
    const QString foresatte =
        felles.arg(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("''"), navn("F"),
                   QStringLiteral("F"), QStringLiteral("FALSE"), QStringLiteral("ForesattGruppe")) +
        QStringLiteral("JOIN Foresatt F ON F.Id = M.ForesattId");
    const QString personale =
        felles.arg(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("''"), navn("L"),
                   QStringLiteral("L"), QStringLiteral("FALSE"), QStringLiteral("LererGruppe")) +
        QStringLiteral("JOIN Lerer L ON L.Id = M.LererId");
    const QString elever =
        felles.arg(QStringLiteral("Klasse.KlasseTrinn"), QStringLiteral("Klasse.Id"),
                   QStringLiteral("rtrim(Klasse.KlasseNavn)"), navn("Elev"), QStringLiteral("Elev"),
                   QStringLiteral("COALESCE(ElevAr.Sluttet, FALSE)"),
                   QStringLiteral("ElevGruppe")) +
        QStringLiteral("JOIN ElevAr ON ElevAr.Id = M.ElevArId JOIN Elev ON Elev.Id = "
                       "ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId");

    QStringList vilkar{QStringLiteral("u.Sluttet = FALSE")};
    QVariantList verdier;
    const QString deler = QStringLiteral("%1 WHERE Gruppe.SkoleId = ? AND Gruppe.SkoleAr = ?");
    for (int i = 0; i < 3; ++i)
        verdier << BrukerTilgang.SkoleId << AktivtSkoleAr;
    if (const int gruppeId = utvalg().id(QStringLiteral("cbVelgGruppe2")); gruppeId > 0) {
        vilkar << QStringLiteral("u.GruppeId = ?");
        verdier << gruppeId;
    }
    if (const int klasseId = utvalg().id(QStringLiteral("cbVelgKlasse3")); klasseId > 0) {
        vilkar << QStringLiteral("u.KlasseId = ?");
        verdier << klasseId;
    } else if (const auto trinn = utvalg().trinn(QStringLiteral("cbVelgKlasseTrinn4"))) {
        vilkar << QStringLiteral("u.Klassetrinn = ?");
        verdier << *trinn;
    }
    const QString orden = utvalg().sortering(QStringLiteral("cbVelgSortering10")) == 1
                              ? QStringLiteral("u.Nr")
                              : Navnenokkel(QStringLiteral("u.NEtternavn"),
                                            QStringLiteral("u.NFornavn"), SorterNorsk);
    Dataset* medlemmer = lagSporring(QStringLiteral("sqlGruppe"));
    medlemmer->setSql(
        QStringLiteral("SELECT * FROM (%1 UNION ALL %2 UNION ALL %3) u WHERE %4 ORDER BY "
                       "u.GruppeNavn, u.GruppeId, %5, u.Navn, u.KlasseNavn")
            .arg(deler.arg(foresatte), deler.arg(personale), deler.arg(elever),
                 vilkar.join(QStringLiteral(" AND ")), orden),
        verdier);
    medlemmer->open();
    apneRader(medlemmer);
}

void TRapp_025::lagHode(ReportBand* hode) {
    Rapport.pageHeader()->setHeight(0);
    ReportItem* lbl = Ledetekst(hode, QStringLiteral("lblGruppenavn"), {0, 0, 35, 7},
                                QStringLiteral("Gruppenavn:"), true);
    lbl->setFontSize(14);
    ReportItem* navn = hode->addDataText(QStringLiteral("GruppeNavn"), {35, 0, 80, 7},
                                         QStringLiteral("GruppeNavn"));
    navn->setFontSize(14);
    navn->setBold(true);
    navn->setFormat(Felttekst);
    ReportItem* ar =
        Ledetekst(hode, QStringLiteral("lblSkoleAr"), {m_hoyre - 60, 0, 60, 6},
                  (Barnehage() ? QStringLiteral("Driftsåret ") : QStringLiteral("Skoleåret ")) +
                      AktivtSkoleAr,
                  true);
    ar->setFontSize(12);
    ar->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Ledetekst(hode, QStringLiteral("lblMerknad"), {0, 8, 20, 5}, QStringLiteral("Merknad:"));
    ReportItem* merknad = hode->addDataText(QStringLiteral("GruppeMerknad"), {20, 8, 120, 5},
                                            QStringLiteral("GruppeMerknad"));
    merknad->setFormat(Felttekst);
    merknad->setWordWrap(true);
    Ledetekst(hode, QStringLiteral("lblTrinn"), {0, 14, 20, 5}, QStringLiteral("Årstrinn:"));
    Ledetekst(hode, QStringLiteral("Trinn"), {20, 14, 20, 5},
              utvalg().tekst(QStringLiteral("cbVelgKlasseTrinn4")));
    Ledetekst(hode, QStringLiteral("lblKlasse"), {45, 14, 15, 5}, QStringLiteral("Klasse"));
    Ledetekst(hode, QStringLiteral("Klasse"), {60, 14, 30, 5},
              utvalg().tekst(QStringLiteral("cbVelgKlasse3")));
    Ledetekst(hode, QStringLiteral("lblDato"), {m_hoyre - 40, 14, 10, 5}, QStringLiteral("Dato:"));
    hode->addSystemValue(QStringLiteral("Dato"), {m_hoyre - 30, 14, 30, 5}, SystemValue::Date);
    lagOverskrifter(hode, 2, -0.1);
}

} // namespace

void RegistrerTabeller() {
    RegistrerRapportskjema(QStringLiteral("TRapp_025"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_025(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_019"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_019(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_021"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_021(eier, u); });
}
