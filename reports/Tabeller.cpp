#include "reports/Tabeller.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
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

// The left columns of the class table: number, name, birth date and personal number.
struct Boks {
    const char* navn;
    const char* felt;
    const char* tittel;
    double venstre;
    double bredde;
    Qt::Alignment justering;
};
const Boks kNr{"Nr", "Nr", "Nr", 0.0, 6.0, Qt::AlignRight | Qt::AlignVCenter};
const Boks kNavn{"Navn", "Navn", "Navn", 6.0, 53.0, Qt::AlignLeft | Qt::AlignVCenter};
const Boks kFodt{"Fodt", "Fodt", "Født", 59.0, 20.0, Qt::AlignHCenter | Qt::AlignVCenter};
const Boks kPersonNr{"PersonNr", "PersonNr", "P.nr",
                     79.0,       12.0,       Qt::AlignHCenter | Qt::AlignVCenter};
constexpr double kTabellVenstre = 90.8;
constexpr double kOverskriftTopp = 25.665;
constexpr double kOverskriftHoyde = 4.233;

class TRapp_019 : public TRappSkjema {
public:
    TRapp_019(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesValg();
        lesElever();
        lagHode();
        lagRader();
        lagBlankeRader();
        SettTittelblokk(Rapport,
                        Barnehage() ? QStringLiteral("Barnetabell") : QStringLiteral("Elevtabell"));
        SettMalformOgSkoletype();
    }

private:
    void lesValg();
    void lesElever();
    void lagHode();
    void lagRader();
    void lagBlankeRader();
    QList<Boks> venstreKolonner() const;

    int m_klasseId = 0;
    bool m_fodt = false;
    bool m_personNr = false;
    int m_kolonner = 1;
    int m_blanke = 0;
    double m_hoyde = 5.3;
    double m_hoyre = 170;
    double m_skift = 0;
    Dataset* m_elever = nullptr;
};

void TRapp_019::lesValg() {
    m_klasseId = utvalg().nokkel(QStringLiteral("VelgKlasse8")).toInt();
    m_fodt = utvalg().avkrysset(QStringLiteral("chkFodselsdato3"));
    m_personNr = utvalg().avkrysset(QStringLiteral("chkPersonNr3"));
    m_kolonner = std::max(1, utvalg().tekst(QStringLiteral("cbKlasseTabellKolonner")).toInt());
    m_blanke = std::max(0, utvalg().sortering(QStringLiteral("cbKlasseTabellBlankeRader")));
    m_hoyde = Tabellradhoyde(utvalg().tekst(QStringLiteral("txtLinjeHoyde")));
    const bool liggende = utvalg().avkrysset(QStringLiteral("chkLiggende3"));
    m_hoyre = liggende ? 257 : 170;
    if (!m_fodt)
        m_skift += kFodt.bredde;
    if (!m_personNr)
        m_skift += kPersonNr.bredde;
    Rapport.setPaperSize({210, 297});
    Rapport.setLandscape(liggende);
    Rapport.setMargins(QMarginsF(20, 20, 20, 20));
}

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
    m_elever = lagSporring(QStringLiteral("sqlElevAr"));
    m_elever->setSql(QStringLiteral("SELECT ElevAr.Nr, rtrim(Elev.Etternavn) || ', ' || "
                                    "Elev.Fornavn AS Navn, Elev.Født AS Fodt, Elev.PersonNr "
                                    "FROM %1 WHERE %2 ORDER BY %3, ElevAr.Id")
                         .arg(s.fra, s.hvor, orden),
                     s.parametre);
    m_elever->open();
    Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeElevAr")));
}

QList<Boks> TRapp_019::venstreKolonner() const {
    QList<Boks> bokser{kNr, kNavn};
    if (m_fodt)
        bokser << kFodt;
    if (m_personNr) {
        Boks p = kPersonNr;
        p.venstre -= m_fodt ? 0 : kFodt.bredde;
        bokser << p;
    }
    return bokser;
}

void TRapp_019::lagHode() {
    ReportBand* topp = LagTittelhode(Rapport, kOverskriftTopp + kOverskriftHoyde + 1);
    const QString klasse =
        DM_Skjema->dbData
            .scalar(QStringLiteral("SELECT KlasseNavn FROM Klasse WHERE Id = ?"), {m_klasseId})
            .toString()
            .trimmed();
    const int romId =
        DM_Skjema->dbData
            .scalar(QStringLiteral("SELECT RomId FROM Klasse WHERE Id = ?"), {m_klasseId})
            .toInt();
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

    QFont overskrift(QStringLiteral("Arial"));
    overskrift.setPointSizeF(10);
    overskrift.setBold(true);
    for (const Boks& b : venstreKolonner()) {
        ReportItem* l = Ledetekst(topp, QStringLiteral("lbl") + QString::fromUtf8(b.navn),
                                  {b.venstre, kOverskriftTopp, b.bredde, kOverskriftHoyde},
                                  QString::fromUtf8(b.tittel));
        l->setFont(overskrift);
    }
    const double venstre = kTabellVenstre - m_skift;
    const double bredde = (m_hoyre - venstre) / m_kolonner;
    const QStringList titler =
        Tabelltitler(utvalg().tekst(QStringLiteral("txtKlasseTabellTitler")), m_kolonner);
    for (int c = 0; c < m_kolonner; ++c) {
        ReportItem* l = Ledetekst(
            topp, QStringLiteral("lbl%1").arg(c + 1),
            {std::round(venstre + c * bredde) + 2, kOverskriftTopp, bredde - 2, kOverskriftHoyde},
            titler.at(c));
        l->setFont(overskrift);
    }
}

// A framed box per left column, then the ruled table row; consecutive rows overlap by 0.25 mm.
void TRapp_019::lagRader() {
    ReportBand* rad = Rapport.detail();
    rad->setHeight(m_hoyde - 0.25);
    for (const Boks& b : venstreKolonner()) {
        const QString navn = QString::fromUtf8(b.navn);
        rad->addShape(QStringLiteral("shp") + navn, {b.venstre, 0, b.bredde, m_hoyde})
            ->setPenWidth(0.265);
        ReportItem* d = rad->addDataText(navn, {b.venstre + 0.5, 0, b.bredde - 1, m_hoyde},
                                         QString::fromUtf8(b.felt));
        d->setAlignment(b.justering);
        d->setFormat(Felttekst);
    }
    LagTabellrad(rad, QStringLiteral("shpKolonne"), kTabellVenstre - m_skift, m_hoyre, m_kolonner,
                 0, m_hoyde);
}

// Blank rows under the list: the left columns and the table, `m_blanke` rows of one height.
void TRapp_019::lagBlankeRader() {
    if (m_blanke <= 0)
        return;
    ReportBand* slutt = Rapport.summary();
    slutt->setHeight(m_blanke * m_hoyde);
    for (int r = 0; r < m_blanke; ++r) {
        const QString n = QString::number(r + 1);
        for (const Boks& b : venstreKolonner())
            slutt
                ->addShape(QStringLiteral("shpBlank%1%2").arg(QString::fromUtf8(b.navn), n),
                           {b.venstre, r * m_hoyde, b.bredde, m_hoyde})
                ->setPenWidth(0.265);
        LagTabellrad(slutt, QStringLiteral("shpBlank") + n + u'_', kTabellVenstre - m_skift,
                     m_hoyre, m_kolonner, r * m_hoyde, m_hoyde);
    }
}

} // namespace

void RegistrerTabeller() {
    RegistrerRapportskjema(QStringLiteral("TRapp_019"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_019(eier, u); });
}
