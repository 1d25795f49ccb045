// The transfer notice: the copy rows of OppsettFlyttemeldingSide drive the report, one page per
// copy; the pupil block is read once from the notice and is the same on every copy.

#include "reports/Flyttemeldingsbrev.h"

#include "reports/FRMPreview.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Navn.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/report/ReportEngine.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QDialog>
#include <QFont>
#include <QMap>
#include <QVBoxLayout>

#include <memory>

void RegistrerDokumentasjon(); // Dokumentasjonsutskrift.cpp

namespace {

const QString kArial = QStringLiteral("Arial");

// "[Utskriftsdato]": the moment the page is made, in the Norwegian date-and-time form.
QString Utskriftstid(const QDateTime& tid) {
    return tid.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString trimmet(const QVariant& verdi) {
    QString tekst = verdi.toString();
    while (!tekst.isEmpty() && tekst.back().isSpace())
        tekst.chop(1);
    return tekst;
}

// An address on one line: the lines joined by ", ", then the post number and place ("<Ukjent>"
// when the number has no place).
QString Adresselinje(const QVariant& adresse, const QVariant& postNr, const QVariant& sted) {
    QStringList deler;
    QString gate = trimmet(adresse);
    gate.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    gate.replace(u'\n', QStringLiteral(", "));
    gate.replace(u'\r', QStringLiteral(", "));
    if (!gate.isEmpty())
        deler << gate;
    const QString nr = trimmet(postNr);
    if (!nr.isEmpty())
        deler << nr + u' ' + (sted.isNull() ? QStringLiteral("<Ukjent>") : trimmet(sted));
    return deler.join(QStringLiteral(", "));
}

QString Fulltnavn(const QVariant& fornavn, const QVariant& etternavn) {
    return (trimmet(fornavn) + u' ' + trimmet(etternavn)).trimmed();
}

// The school's principal as "Fornavn Etternavn".
QString Rektornavn() {
    if (!DM_Skjema)
        return {};
    Dataset rektor(QStringLiteral("sqlRektor"));
    rektor.setDatabase(&DM_Skjema->dbData);
    rektor.setReadOnly(true);
    rektor.setSql(QStringLiteral("SELECT Lerer.Etternavn, Lerer.Fornavn FROM Skole JOIN Lerer ON "
                                 "Lerer.Id = Skole.RektorId WHERE Skole.Id = ?"),
                  {BrukerTilgang.SkoleId});
    rektor.open();
    if (rektor.rowCount() == 0)
        return {};
    return SnuNavn(Personnavn(rektor.value(QStringLiteral("Etternavn")),
                              rektor.value(QStringLiteral("Fornavn"))));
}

struct Elevfelt {
    const char* navn; // item name of the value; the title is "lbl" + navn
    const char* tittel;
    double topp;
    double x = 30; // the value's left edge
    double titteX = 0;
};

class TRapp_004 : public TRappSkjema {
public:
    TRapp_004(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesOppsett();
        lesMelding();
        lesSider();
        lagSider();
        if (Nynorsk())
            OversettTekster(Rapport, nynorskOrd(), true);
    }

protected:
    Ordliste nynorskOrd() const override {
        return {{QStringLiteral("Navn:"), QStringLiteral("Namn:")},
                {QStringLiteral("Foresatte:"), QStringLiteral("Føresette:")},
                {QStringLiteral("Kontaktlærer:"), QStringLiteral("Kontaktlærar:")},
                {QStringLiteral("Ved skolen fra:"), QStringLiteral("Ved skulen frå:")},
                {QStringLiteral("Slutter:"), QStringLiteral("Sluttar:")},
                {QStringLiteral("Kontaktlærer"), QStringLiteral("Kontaktlærar")},
                {QStringLiteral("Skole:"), QStringLiteral("Skule:")},
                {QStringLiteral("Ny skole:"), QStringLiteral("Ny skule:")}};
    }

private:
    void lesOppsett();
    void lesMelding();
    void lesSider();
    void lagSider();
    void lagElevblokk(ReportBand* band);
    QString verdi(const char* navn) const { return m_elev.value(QString::fromUtf8(navn)); }
    Flytteplassholdere plassholdere() const {
        return {AktivtSkolenavn, Kommunenavn(), verdi("NySkole"), verdi("NyKommune"),
                Rapport.printTime()};
    }

    bool m_adressat = false, m_personNr = false, m_merknad = false;
    QString m_underskrift;
    QHash<QString, QString> m_elev;
    QString m_fodtTittel = QStringLiteral("Fødselsdato:");
    Dataset* m_sider = nullptr;
    ReportTable m_ingenSider{QStringList{QStringLiteral("Id")}};
    QMap<int, QString> m_bunnPaaSide; // page index -> the closing text of the copy begun there
};

void TRapp_004::lesOppsett() {
    Dataset* oppsett = lagSporring(QStringLiteral("sqlOppsett"));
    oppsett->setSql(QStringLiteral("SELECT BrukAdressat, BrukPersonNr, BrukMerknad, Underskrift "
                                   "FROM OppsettFlyttemelding WHERE SkoleId = ? ORDER BY Id"),
                    {BrukerTilgang.SkoleId});
    oppsett->open();
    if (oppsett->rowCount() == 0)
        return; // every switch off and no sender block
    m_adressat = oppsett->asBool(QStringLiteral("BrukAdressat"));
    m_personNr = oppsett->asBool(QStringLiteral("BrukPersonNr"));
    m_merknad = oppsett->asBool(QStringLiteral("BrukMerknad"));
    m_underskrift = trimmet(oppsett->value(QStringLiteral("Underskrift")));
}

void TRapp_004::lesMelding() {
    Dataset* m = lagSporring(QStringLiteral("sqlFlyttemelding"));
    m->setSql(
        QStringLiteral(
            "SELECT EF.FlytteDato, EF.StartetDato, EF.SluttetDato, EF.NyAdresse, EF.NyPostNr, "
            "EF.NyKommune, EF.NySkole, EF.Merknad, Elev.Etternavn, Elev.Fornavn, Elev.Født AS "
            "Fodt, Elev.PersonNr, Elev.Adresse, Elev.PostNr, PE.Poststed AS Sted, PN.Poststed AS "
            "NySted, Klasse.KlasseNavn, ElevAr.Malform, L.Fornavn AS LFornavn, L.Etternavn AS "
            "LEtternavn, F1.Fornavn AS F1Fornavn, F1.Etternavn AS F1Etternavn, F1.Status AS "
            "F1Status, F2.Fornavn AS F2Fornavn, F2.Etternavn AS F2Etternavn, F2.Status AS "
            "F2Status FROM ElevFlyttemelding EF LEFT JOIN ElevAr ON ElevAr.Id = EF.ElevArId "
            "LEFT JOIN Elev ON Elev.Id = ElevAr.ElevId LEFT JOIN Lerer L ON L.Id = "
            "ElevAr.KontaktLererId LEFT JOIN Klasse ON Klasse.Id = ElevAr.KlasseId LEFT JOIN "
            "Poststed PE ON PE.Postnr = Elev.PostNr LEFT JOIN Poststed PN ON PN.Postnr = "
            "EF.NyPostNr LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id LEFT JOIN Foresatt F2 "
            "ON F2.Id = Elev.Foresatt2Id WHERE EF.Id = ? AND Klasse.SkoleId = ?"),
        {FlyttemeldingId, BrukerTilgang.SkoleId});
    m->open();
    if (m->rowCount() == 0)
        return; // no such notice at this school: the copies print with an empty pupil block
    auto v = [m](const char* felt) { return m->value(QString::fromUtf8(felt)); };
    const QString etter = trimmet(v("Etternavn"));
    m_elev[QStringLiteral("Navn")] = etter + QStringLiteral(", ") + trimmet(v("Fornavn"));
    const QString personNr = trimmet(v("PersonNr"));
    if (m_personNr) {
        m_fodtTittel = QStringLiteral("Fødselsnummer:");
        m_elev[QStringLiteral("Fodt")] =
            (Datotekst(v("Fodt"), QStringLiteral("ddMMyy")) + u' ' + personNr).trimmed();
    } else {
        m_elev[QStringLiteral("Fodt")] = Felttekst(v("Fodt"));
    }
    m_elev[QStringLiteral("Adresse")] = Adresselinje(v("Adresse"), v("PostNr"), v("Sted"));
    QStringList foresatte;
    for (const char* f : {"F1", "F2"}) {
        const QByteArray p(f);
        if (!v(p + "Fornavn").isNull() || !v(p + "Etternavn").isNull())
            if (ForesattAktiv(v(p + "Status")))
                foresatte << Fulltnavn(v(p + "Fornavn"), v(p + "Etternavn"));
    }
    m_elev[QStringLiteral("Foresatte")] = foresatte.join(QStringLiteral(", "));
    m_elev[QStringLiteral("Klasse")] = trimmet(v("KlasseNavn"));
    m_elev[QStringLiteral("Kontaktlerer")] = Fulltnavn(v("LFornavn"), v("LEtternavn"));
    m_elev[QStringLiteral("Malform")] = trimmet(v("Malform"));
    m_elev[QStringLiteral("StartetDato")] = Felttekst(v("StartetDato"));
    m_elev[QStringLiteral("SluttetDato")] = Felttekst(v("SluttetDato"));
    m_elev[QStringLiteral("NyAdresse")] = Adresselinje(v("NyAdresse"), v("NyPostNr"), v("NySted"));
    m_elev[QStringLiteral("NySkole")] = trimmet(v("NySkole"));
    m_elev[QStringLiteral("NyKommune")] = trimmet(v("NyKommune"));
    m_elev[QStringLiteral("FlytteDato")] = Felttekst(v("FlytteDato"));
    m_elev[QStringLiteral("Merknad")] = trimmet(v("Merknad"));
}

void TRapp_004::lesSider() {
    m_sider = lagSporring(QStringLiteral("sqlSider"));
    m_sider->setSql(QStringLiteral("SELECT Id, Adressat, ToppVenstre, ToppHoyre, Innledning, Bunn "
                                   "FROM OppsettFlyttemeldingSide WHERE SkoleId = ? "
                                   "ORDER BY Sortering, Id"),
                    {BrukerTilgang.SkoleId});
    m_sider->open();
    if (m_sider->rowCount() > 0) {
        Rapport.setPipeline(lagPipeline(m_sider, QStringLiteral("pipeFlyttemelding")));
    } else {
        // Without copies the notice still prints once, with the pupil block and no headings.
        m_ingenSider.appendRow({0});
        Rapport.setPipeline(lagPipeline(&m_ingenSider, QStringLiteral("pipeFlyttemelding")));
    }
}

ReportItem* tekst(ReportBand* band, const QString& navn, const QRectF& sted, const QString& t,
                  double punkt = 10, bool fet = false) {
    ReportItem* item = band->addText(navn, sted, t);
    QFont f(kArial);
    f.setPointSizeF(punkt);
    f.setBold(fet);
    item->setFont(f);
    return item;
}

ReportItem* memo(ReportBand* band, const QString& navn, const QRectF& sted, const QString& t) {
    ReportItem* item = tekst(band, navn, sted, t);
    item->setWordWrap(true);
    item->setStretch(true);
    return item;
}

void TRapp_004::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setLandscape(false);
    Rapport.setMargins(QMarginsF(20, 15, 10, 0));
    const double bredde = Rapport.printableWidth();
    ReportGroup& kopi =
        Rapport.addGroup(QStringLiteral("grKopi"), QStringLiteral("Id"), m_adressat ? 35 : 0);
    kopi.newPage = true;
    if (m_adressat) {
        ReportItem* adressat =
            memo(kopi.header, QStringLiteral("mmoAdressat"), {1, 10, 80, 25}, QString());
        adressat->setBeforePrint([this](ReportItem& item) {
            item.setText(trimmet(Rapport.pipeline()->value(QStringLiteral("Adressat"))));
        });
    }
    ReportBand* detalj = Rapport.band(BandKind::Detail, 155);
    auto felt = [this](const char* navn) {
        return [this, navn](ReportItem& item) {
            item.setText(trimmet(Rapport.pipeline()->value(QString::fromUtf8(navn))));
        };
    };
    tekst(detalj, QStringLiteral("txtToppVenstre"), {0, 0, 100, 6}, {}, 14, true)
        ->setBeforePrint(felt("ToppVenstre"));
    ReportItem* hoyre =
        tekst(detalj, QStringLiteral("txtToppHoyre"), {bredde - 80, 0, 80, 6}, {}, 14, true);
    hoyre->setAlignment(Qt::AlignRight | Qt::AlignTop);
    hoyre->setBeforePrint(felt("ToppHoyre"));
    detalj->addLine(QStringLiteral("StrekTopp"), {0, 7, bredde, 0});
    memo(detalj, QStringLiteral("mmoInnledning"), {0, 9, bredde, 15}, {})
        ->setBeforePrint([this](ReportItem& item) {
            const QString tekst =
                Rapport.pipeline()->value(QStringLiteral("Innledning")).toString();
            item.setText(tekst.isEmpty() ? QString() : FyllInnPlassholdere(tekst, plassholdere()));
            // The closing text belongs to the copy that begins on this page.
            m_bunnPaaSide[Rapport.context().pageIndex] =
                Rapport.pipeline()->value(QStringLiteral("Bunn")).toString();
        });
    lagElevblokk(detalj);
    ReportBand* bunn = Rapport.band(BandKind::PageFooter, 53);
    bunn->addLine(QStringLiteral("StrekBunn"), {0, 0, bredde, 0});
    memo(bunn, QStringLiteral("mmoBunn"), {0, 2, bredde, 50}, {})->setStretch(false);
    bunn->item(QStringLiteral("mmoBunn"))->setBeforePrint([this](ReportItem& item) {
        const auto side = m_bunnPaaSide.upperBound(Rapport.context().pageIndex);
        const QString tekst = side == m_bunnPaaSide.begin() ? QString() : std::prev(side).value();
        item.setText(tekst.isEmpty() ? QString() : FyllInnPlassholdere(tekst, plassholdere()));
    });
}

void TRapp_004::lagElevblokk(ReportBand* band) {
    const Elevfelt felt[] = {
        {"Navn", "Navn:", 30},
        {"Fodt", "", 35},
        {"Adresse", "Adresse", 40},
        {"Foresatte", "Foresatte:", 47.6},
        {"Klasse", "Elev i klasse:", 52.7},
        {"Kontaktlerer", "Kontaktlærer:", 57.7},
        {"Malform", "Målform:", 62.7},
        {"Skole", "Skole:", 67.5},
        {"Kommune", "Kommune:", 72.5},
        {"StartetDato", "Ved skolen fra:", 77.5, 30, 0},
        {"SluttetDato", "Slutter:", 77.5, 75, 60},
        {"NyAdresse", "Ny adresse:", 84.9},
        {"NySkole", "Ny skole:", 95},
        {"NyKommune", "Ny kommune:", 100},
        {"FlytteDato", "Flyttedato:", 105},
        {"Merknad", "Merknad:", 110.1},
    };
    m_elev[QStringLiteral("Skole")] = AktivtSkolenavn;
    m_elev[QStringLiteral("Kommune")] = Kommunenavn();
    const double bredde = Rapport.printableWidth();
    for (const Elevfelt& f : felt) {
        const QString navn = QString::fromUtf8(f.navn);
        const bool slutter = navn == QStringLiteral("SluttetDato");
        const QString tittel =
            navn == QStringLiteral("Fodt") ? m_fodtTittel : QString::fromUtf8(f.tittel);
        ReportItem* t = tekst(band, QStringLiteral("lbl") + navn,
                              {f.titteX, f.topp, slutter ? 15.0 : 30.0, 4.5}, tittel, 10, true);
        const double vb = slutter ? 30 : navn == QStringLiteral("StartetDato") ? 28 : bredde - f.x;
        ReportItem* v =
            memo(band, QStringLiteral("txt") + navn, {f.x, f.topp, vb, 4.5}, m_elev.value(navn));
        if (navn == QStringLiteral("Navn"))
            v->setBold(true);
        if (navn == QStringLiteral("Merknad")) {
            t->setVisible(m_merknad);
            v->setVisible(m_merknad);
        }
    }
    // Under the remark, moving down with it: the sender block and the signatures.
    const double y = 118.3;
    memo(band, QStringLiteral("mmoUnderskrift"), {0, y, bredde, 4.5}, m_underskrift);
    const double s = y + 22;
    band->addLine(QStringLiteral("StrekKontaktlerer"), {4.2, s, 40, 0});
    band->addLine(QStringLiteral("StrekRektor"), {102.1, s, 40, 0});
    tekst(band, QStringLiteral("txtKontaktlererNavn"), {4.2, s + 1, 60, 4.5},
          m_elev.value(QStringLiteral("Kontaktlerer")));
    tekst(band, QStringLiteral("txtRektorNavn"), {102.1, s + 1, 60, 4.5}, Rektornavn());
    tekst(band, QStringLiteral("lblKontaktlererSign"), {4.2, s + 5.5, 40, 4.5},
          QStringLiteral("Kontaktlærer"));
    tekst(band, QStringLiteral("lblRektorSign"), {102.1, s + 5.5, 40, 4.5},
          QStringLiteral("Rektor"));
}

} // namespace

QString FyllInnPlassholdere(const QString& tekst, const Flytteplassholdere& v) {
    QString ut = tekst;
    ut.replace(QStringLiteral("[Skole]"), v.skole, Qt::CaseSensitive);
    ut.replace(QStringLiteral("[Kommune]"), v.kommune, Qt::CaseSensitive);
    ut.replace(QStringLiteral("[NySkole]"), v.nySkole, Qt::CaseSensitive);
    ut.replace(QStringLiteral("[NyKommune]"), v.nyKommune, Qt::CaseSensitive);
    ut.replace(QStringLiteral("[Utskriftsdato]"), Utskriftstid(v.utskrift), Qt::CaseSensitive);
    return ut;
}

namespace {

// The preview window is shown in Bokmål.
const CaptionTable kVindustekster{
    {"Rapp_004", "Flyttemelding", "Flyttemelding"},
};

// Shows the notice in the preview, from which the user prints.
void SkrivFlyttemeldingen() {
    std::unique_ptr<QObject> skjema(
        OpprettRapportskjema(QStringLiteral("TRapp_004"), nullptr, Utvalg()));
    Report* rapport = RapportAv(skjema.get());
    if (!rapport)
        return;
    QDialog vindu;
    vindu.setObjectName(QStringLiteral("Rapp_004"));
    brukTekster(&vindu, kVindustekster, Malform::Bokmal);
    auto* lag = new QVBoxLayout(&vindu);
    auto* forhand = new TFRM_Preview(&vindu);
    lag->addWidget(forhand);
    vindu.resize(900, 1000);
    forhand->VisRapport(rapport);
    Dialogs::execModal(vindu);
}

} // namespace

void RegistrerFlyttemeldingsbrev() {
    RegistrerRapportskjema(QStringLiteral("TRapp_004"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_004(eier, u); });
    Oppslag().SkrivFlyttemelding = SkrivFlyttemeldingen;
    RegistrerDokumentasjon();
}
