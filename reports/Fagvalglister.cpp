// The subject-choice lists: the pupils' choice in one optional subject, stored as the text
// grade of a fixed grade field per pupil year and term. Each kind of choice has a class list
// (a page per class, the choice as a column) and a list grouped by the chosen value.

#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/Dataoppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

#include <vector>

namespace {

// Bokmål and Nynorsk.
struct Tekst {
    const char* bm;
    const char* nn;
    QString operator()() const { return QString::fromUtf8(Nynorsk() ? nn : bm); }
};

struct Fagvalg {
    int karakterId;
    int klasseliste;
    int gruppeliste;
    Tekst klasseTittel; // followed by the school year
    Tekst overskrift;   // the choice's column in the class list
    Tekst gruppeTittel;
    Tekst gruppeEtikett; // the choice's caption and column in the grouped list
    // The grouped list's page and boxes.
    const char* side;
    const char* trinn;
    const char* klasse;
    const char* valg;
};

const std::vector<Fagvalg>& fagvalg() {
    static const std::vector<Fagvalg> f{
        {47,
         57,
         24,
         {"Klasseliste med tilvalgsfag", "Klasseliste med tilvalsfag"},
         {"Tilvalgsfag", "Tilvalgsfag"},
         {"Elever med tilvalgsfag", "Elevar med tilvalsfag"},
         {"Tilvalgsfag", "Tilvalsfag"},
         "Tilvalgsfag",
         "cbVelgKlasseTrinn2",
         "cbVelgKlasse",
         "cbVelgTilvalgsfag"},
        {101,
         68,
         66,
         {"Klasseliste med språkvalg", "Klasseliste med språkval"},
         {"Språkvalg", "Språkval"},
         {"Elever med språkvalg", "Elevar med språkval"},
         {"Språkvalg", "Språkval"},
         "Fremmedsprak",
         "cbVelgKlassetrinn10",
         "cbVelgKlasse11",
         "cbVelgFremmedsprak"},
        {109,
         69,
         70,
         {"Klasseliste med programfag", "Klasseliste med programfag"},
         {"Programfag", "Programfag"},
         {"Elever med programfag", "Elevar med programfag"},
         {"Programfag", "Programfag"},
         "Programfag",
         "cbVelgKlasseTrinn11",
         "cbVelgKlasse12",
         "cbVelgProgramfag"},
        {155,
         85,
         86,
         {"Klasseliste med valgfag", "Klasseliste med valfag"},
         {"Valgfag", "Valfag"},
         {"Elever med valgfag", "Elevar med valfag"},
         {"Valgfag", "Valfag"},
         "Valgfag",
         "cbVelgKlasseTrinn15",
         "cbVelgKlasse19",
         "cbVelgValgfag"},
    };
    return f;
}

const QString kAlle = QStringLiteral("<Alle>");

// What both shapes share: the pupils of the school year with the report's grade field in the
// current term, by class or level, and the title block.
class TRapp_Fagvalg : public TRappSkjema {
public:
    TRapp_Fagvalg(QWidget* eier, const Utvalg& u, const Fagvalg& f)
        : TRappSkjema(eier, u), m_f(f) {}

protected:
    // `filter` picks the class or level; `valgt` (when not empty) the chosen value.
    void lesElever(const Elevfilter& filter, const QString& valgt, const QString& rekkefolge) {
        const SqlUtvalg u = StandardElevutvalg(filter);
        QVariantList verdier = u.parametre;
        verdier << m_f.karakterId << AktivTermin;
        QString hvor = u.hvor + QStringLiteral(" AND ElevKarakter.KarakterId = ? AND "
                                               "ElevKarakter.Termin = ?");
        if (!valgt.isEmpty()) {
            hvor += QStringLiteral(" AND ElevKarakter.Karakter = ?");
            verdier << valgt;
        }
        m_elever = lagSporring(QStringLiteral("sqlElever"));
        m_elever->setSql(QStringLiteral("SELECT ElevAr.KlasseId AS KlasseId, Klasse.KlasseNavn AS "
                                        "KlasseNavn, Klasse.RomId AS RomId, Elev.Født AS Fodt, "
                                        "ElevAr.Nr AS Nr, ElevKarakter.Karakter AS Fag, "
                                        "Elev.Etternavn AS Etternavn, Elev.Fornavn AS Fornavn "
                                        "FROM %1 JOIN ElevKarakter ON ElevKarakter.ElevArId = "
                                        "ElevAr.Id WHERE %2 ORDER BY %3, %4, ElevAr.Id")
                             .arg(u.fra, hvor, rekkefolge, Navnenokkel()),
                         verdier);
        m_elever->addCalculatedField(QStringLiteral("Navn"), [](const Dataset& ds, int rad) {
            return QVariant(Personnavn(ds.rawRowValue(rad, QStringLiteral("Etternavn")),
                                       ds.rawRowValue(rad, QStringLiteral("Fornavn"))));
        });
        m_elever->addCalculatedField(QStringLiteral("Rom"), [](const Dataset& ds, int rad) {
            return QVariant(RomNavn(ds.rawRowValue(rad, QStringLiteral("RomId")).toInt()));
        });
        m_elever->open();
        Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeElev")));
    }

    ReportItem* kolonne(ReportBand* band, const QString& navn, const QRectF& sted,
                        const QString& felt, Qt::Alignment just = Qt::AlignLeft) {
        ReportItem* item = band->addDataText(navn, sted, felt);
        item->setFormat(Felttekst);
        item->setAlignment(just | Qt::AlignTop);
        return item;
    }

    const Fagvalg& m_f;
    Dataset* m_elever = nullptr;
};

// 57, 68, 69, 85: a page per class with its room and contact teachers.
class TRapp_Fagvalgklasse : public TRapp_Fagvalg {
public:
    TRapp_Fagvalgklasse(QWidget* eier, const Utvalg& u, const Fagvalg& f)
        : TRapp_Fagvalg(eier, u, f) {
        Elevfilter filter;
        filter.klasseId = u.id(QStringLiteral("cbVelgKlasse6"));
        filter.trinn = u.trinn(QStringLiteral("cbVelgKlasseTrinn7"));
        lesElever(filter, {},
                  QStringLiteral("Klasse.KlasseTrinn, Klasse.KlasseNavn, Klasse.Id, ElevAr.Nr"));
        LagTittelhode(Rapport, 8.5);
        const double hode = 26.2;
        const Klasseblokk blokk = LagKlasseblokk(Rapport, hode, false);
        ReportBand* rad = Rapport.band(BandKind::Detail, 6.3);
        struct Kol {
            const char* navn;
            QString overskrift;
            double venstre, bredde;
            Qt::Alignment just;
        };
        const Kol kolonner[] = {{"Nr", QStringLiteral("Nr"), 0, 8.5, Qt::AlignRight},
                                {"Navn", QStringLiteral("Navn"), 11.1, 70.0, Qt::AlignLeft},
                                {"Fodt", QStringLiteral("Fødselsdato"), 83.6, 22.5, Qt::AlignLeft},
                                {"Fag", f.overskrift(), 108.0, 61.4, Qt::AlignLeft}};
        for (const Kol& k : kolonner) {
            const QString navn = QString::fromUtf8(k.navn);
            ReportItem* o = blokk.hode->addText(QStringLiteral("lbl") + navn,
                                                {k.venstre, hode - 5, k.bredde, 4.5}, k.overskrift);
            o->setBold(true);
            o->setAlignment(k.just | Qt::AlignTop);
            kolonne(rad, navn, {k.venstre, 0.8, k.bredde, 5}, navn, k.just);
        }
        const double bredde = Rapport.printableWidth();
        blokk.hode->addLine(QStringLiteral("StrekHode"), {0, hode - 0.3, bredde, 0});
        rad->addLine(QStringLiteral("StrekRad"), {0, 6.1, bredde, 0});
        SettTittelblokk(Rapport, f.klasseTittel());
        SettMalformOgSkoletype();
    }
};

// 24, 66, 70, 86: one kept-together group per chosen value.
class TRapp_Fagvalggruppe : public TRapp_Fagvalg {
public:
    TRapp_Fagvalggruppe(QWidget* eier, const Utvalg& u, const Fagvalg& f)
        : TRapp_Fagvalg(eier, u, f) {
        const QString trinnboks = QString::fromUtf8(f.trinn);
        const QString klasseboks = QString::fromUtf8(f.klasse);
        const QString valgboks = QString::fromUtf8(f.valg);
        Elevfilter filter;
        filter.klasseId = u.id(klasseboks);
        if (filter.klasseId <= 0)
            filter.trinn = u.trinn(trinnboks); // a chosen class decides alone
        QString valgt = u.tekst(valgboks).trimmed();
        if (valgt == kAlle)
            valgt.clear();
        lesElever(filter, valgt,
                  QStringLiteral("ElevKarakter.Karakter, Klasse.KlasseTrinn, Klasse.KlasseNavn"));
        lagSider(u.tekst(trinnboks), u.tekst(klasseboks), u.tekst(valgboks));
        SettTittelblokk(Rapport, f.gruppeTittel());
        Rapport.findItem(QStringLiteral("lblTittel"))->setText(f.gruppeTittel());
        SettMalformOgSkoletype();
    }

private:
    void lagSider(const QString& trinn, const QString& klasse, const QString& valg) {
        const double bredde = Rapport.printableWidth();
        ReportBand* topp = LagTittelhode(Rapport, 38.1);
        ReportItem* ar = topp->addText(QStringLiteral("lblSkolear"), {0, 9, 80, 6},
                                       QStringLiteral("Skoleåret ") + AktivtSkoleAr);
        ar->setFontSize(12);
        ar->setBold(true);
        const std::pair<QString, QString> linjer[] = {
            {QStringLiteral("Klassetrinn"), trinn},
            {QStringLiteral("Klasse"), klasse},
            {QStringLiteral("Termin"), QString()},
            {m_f.gruppeEtikett(), valg},
        };
        double y = 15.5;
        for (const auto& [etikett, verdi] : linjer) {
            const QString navn =
                etikett == m_f.gruppeEtikett() ? QStringLiteral("Fagvalg") : etikett;
            topp->addText(QStringLiteral("lblUtvalg") + navn, {0, y, 30, 4.5}, etikett);
            topp->addText(navn == QStringLiteral("Termin") ? QStringLiteral("lblTermin")
                                                           : QStringLiteral("Utvalg") + navn,
                          {30, y, 60, 4.5}, verdi)
                ->setBold(true);
            y += 4.5;
        }
        topp->addText(QStringLiteral("lblDato"), {bredde - 45, 15.5, 12, 4.5},
                      QStringLiteral("Dato:"));
        topp->addSystemValue(QStringLiteral("Dato"), {bredde - 33, 15.5, 33, 4.5},
                             SystemValue::Date, QStringLiteral("dd.MM.yyyy"));
        const std::pair<QString, double> overskrifter[] = {{m_f.gruppeEtikett(), 0},
                                                           {QStringLiteral("Klasse"), 46.3},
                                                           {QStringLiteral("Navn"), 77.5}};
        int i = 0;
        for (const auto& [tekst, x] : overskrifter)
            topp->addText(QStringLiteral("lblKolonne%1").arg(++i), {x, 33.6, 40, 4.2}, tekst)
                ->setBold(true);
        topp->addLine(QStringLiteral("StrekHode"), {0, 37.9, bredde, 0});

        ReportGroup& gruppe =
            Rapport.addGroup(QStringLiteral("grFag"), QStringLiteral("Fag"), 6, 2);
        gruppe.keepTogether = true;
        kolonne(gruppe.header, QStringLiteral("Fag"), {0, 1, 80, 5}, QStringLiteral("Fag"))
            ->setBold(true);
        gruppe.footer->addLine(QStringLiteral("StrekGruppe"), {0, 1, bredde, 0});
        ReportBand* rad = Rapport.band(BandKind::Detail, 5.6);
        kolonne(rad, QStringLiteral("KlasseNavn"), {46.3, 0.5, 30.7, 4.6},
                QStringLiteral("KlasseNavn"));
        kolonne(rad, QStringLiteral("Navn"), {77.5, 0.5, 58.5, 4.6}, QStringLiteral("Navn"));
    }
};

} // namespace

void RegistrerFagvalglister() {
    for (const Fagvalg& f : fagvalg()) {
        RegistrerRapportskjema(Rapportklasse(f.klasseliste), [&f](QWidget* eier, const Utvalg& u) {
            return new TRapp_Fagvalgklasse(eier, u, f);
        });
        RegistrerRapportskjema(Rapportklasse(f.gruppeliste), [&f](QWidget* eier, const Utvalg& u) {
            return new TRapp_Fagvalggruppe(eier, u, f);
        });
    }
}
