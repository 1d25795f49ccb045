// The diploma protocols of the curricula before 2007-2008. The final (spring) grades of the class,
// one line per pupil, with an asterisk beside every grade that has a deviation remark in any
// term; then the project themes, the deviation remarks, the pupils' remarks, the teachers and the
// printed explanation of the protocol.

#include "reports/VitnemalsprotokollGammel.h"

#include "reports/Dokumentmal.h"

#include "reports/Protokollgrunnlag.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QSet>
#include <QSqlQuery>

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// A grade column and the grade field whose deviation remark puts the asterisk beside it.
struct Avgangskolonne {
    int id;
    const char* tittel;
    double bredde = 6.5;
    bool merke = true; // false: a chosen name, no asterisk
};

class TVitnemalsprotokollGammel : public TProtokollskjema {
public:
    TVitnemalsprotokollGammel(QWidget* eier, const Utvalg& u, bool eldst);

protected:
    Ordliste nynorskOrd() const override;

private:
    // Up to 2001-2002, and in 2002-2003, the class managers sign; later the contact teachers.
    bool styrere() const { return m_eldst || m_ar == QStringLiteral("2002-2003"); }
    void FyllMemTabell();
    void FyllTillegg();
    void lagForside();
    void lagSider();
    void lagForklaring();
    Protokollfag avgangsfag(const QString& navn, const QStringList& tittel,
                            const QVector<Avgangskolonne>& kolonner) const;

    const bool m_eldst;
    const QString m_var;           // the spring year, "2006" of "2005-2006"
    QHash<int, int> m_nyttFelt;    // column's grade field -> the field printed (2006 curriculum)
    QSet<QPair<int, int>> m_avvik; // pupil year, grade field with a deviation remark
    ReportTable m_kryss;
    ReportTable m_elevMerknad;
    ReportTable m_prosjekt;
};

TVitnemalsprotokollGammel::TVitnemalsprotokollGammel(QWidget* eier, const Utvalg& u, bool eldst)
    : TProtokollskjema(eier, u, QStringLiteral("VelgKlasse3")), m_eldst(eldst),
      m_var(m_ar.mid(5, 4)) {
    Database& db = DM_Skjema->dbData;
    if (styrere())
        m_kontaktlerere = Klassestyrere(db, m_klasseId);
    // A class on the curriculum of 2006 prints its new subjects under the old titles.
    if (!m_eldst &&
        db.scalar(QStringLiteral("SELECT Læreplan FROM Klasse WHERE Id = ?"), {m_klasseId})
                .toString()
                .trimmed()
                .compare(QStringLiteral("LK06"), Qt::CaseInsensitive) == 0)
        m_nyttFelt = {{18, 105}, {19, 106}, {22, 90},  {28, 92}, {29, 93},
                      {30, 95},  {31, 96},  {32, 100}, {33, 97}, {34, 98}};
    FyllMemTabell();
    FyllTillegg();
    lagForside();
    lagSider();
    settFellestekster((Nynorsk() ? s("Avgangskarakterar ") : s("Avgangskarakterer ")) + m_var,
                      u.tekst(QStringLiteral("txtDatert")));
    SettMalformOgSkoletype();
}

void TVitnemalsprotokollGammel::FyllMemTabell() {
    m_kryss = ReportTable(
        {s("ElevArId"), s("Nr"), s("Navn"), s("PersNr"), s("ElevFritatt"), s("ElevMerknad")});
    Database& db = DM_Skjema->dbData;
    QHash<int, int> rader;
    for (const Protokollelev& e : LesProtokollelever(db, m_klasseId, {s("Fritatt"), s("Merknad")}))
        rader.insert(
            e.elevArId,
            m_kryss.appendRow(
                {e.elevArId, e.nr, e.navn, e.persNr,
                 e.felt[s("Fritatt")].toBool() ? s("X") : QString(),
                 e.felt[s("Merknad")].toString().trimmed().isEmpty() ? QString() : s("X")}));
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, ElevKarakter.Karakter "
                    "FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId WHERE "
                    "ElevAr.KlasseId = ? AND ElevKarakter.Termin = 'V' AND %1 ORDER BY "
                    "ElevKarakter.KarakterId, ElevKarakter.Id")
                    .arg(Sluttetvilkar(m_eldst)),
                {m_klasseId});
    while (q.next()) {
        const QString felt = QString::number(q.value(1).toInt()) + QStringLiteral("-V");
        m_kryss.addField(felt); // the oldest protocol makes the fields of leavers' grades too
        const auto rad = rader.constFind(q.value(0).toInt());
        if (rad == rader.cend())
            continue;
        QString karakter = q.value(2).toString();
        while (!karakter.isEmpty() && karakter.back().isSpace())
            karakter.chop(1);
        m_kryss.setValue(*rad, felt, karakter);
    }
}

void TVitnemalsprotokollGammel::FyllTillegg() {
    Database& db = DM_Skjema->dbData;
    m_karMerknad =
        Karaktermerknader(db, m_klasseId, m_skole.malform, Merknadsart::Kortmerknad, m_eldst);
    for (int r = 0; r < m_karMerknad.rowCount(); ++r)
        m_avvik.insert({m_karMerknad.value(r, s("ElevArId")).toInt(),
                        m_karMerknad.value(r, s("KarakterId")).toInt()});
    m_elevMerknad = ReportTable({s("Nr"), s("Navn"), s("Merknad")});
    for (const Protokollelev& e : LesProtokollelever(db, m_klasseId, {s("Merknad")}))
        m_elevMerknad.appendRow({e.nr, e.navn, e.felt[s("Merknad")].toString()});
    m_prosjekt = ReportTable({s("Nr"), s("Navn"), s("OverordnetTema"), s("DelTema")});
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, ElevProsjekt.OverordnetTema, "
                    "ElevProsjekt.DelTema FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId LEFT "
                    "JOIN ElevProsjekt ON ElevProsjekt.ElevArId = ElevAr.Id AND "
                    "ElevProsjekt.Termin = 'V' WHERE ElevAr.KlasseId = ? AND %1 ORDER BY "
                    "ElevAr.Nr, %2, ElevProsjekt.Id")
                    .arg(Sluttetvilkar(m_eldst), Navnenokkel()),
                {m_klasseId});
    while (q.next())
        m_prosjekt.appendRow({q.value(0).toInt(), Personnavn(q.value(1), q.value(2)),
                              q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});
    QVector<Lererlinje> linjer = Lererlinjer2007(true);
    linjer.last() = {{27}, s("Tilvalgsfag for 10. Klasse"), s("Tilvalsfag for 10. Klasse")};
    m_lerere = Lerertabell(Faglerere(db, BrukerTilgang.SkoleId, m_klasseId), m_klasseId,
                           m_kontaktlerere, linjer, true);
    if (styrere()) {
        m_lerere.setValue(0, s("FagBM"), s("Klassestyrer"));
        m_lerere.setValue(0, s("FagNN"), s("Klassestyrar"));
    }
}

Protokollfag TVitnemalsprotokollGammel::avgangsfag(const QString& navn, const QStringList& tittel,
                                                   const QVector<Avgangskolonne>& kolonner) const {
    Protokollfag f{navn, tittel, {}};
    for (int i = 0; i < kolonner.size(); ++i) {
        const Avgangskolonne& k = kolonner[i];
        const QString n = navn + QString::number(i + 1);
        const QString felt = QString::number(m_nyttFelt.value(k.id, k.id)) + QStringLiteral("-V");
        // A subject of one grade column gets room for its title.
        const double bredde = kolonner.size() == 1 && k.merke ? 10.8 : k.bredde;
        f.kolonner.append({QStringLiteral("dtxt") + n, felt, s(k.tittel), bredde});
        if (!k.merke)
            continue;
        // The asterisk looks up the column's own grade field, also where a 2006 field prints.
        const QSet<QPair<int, int>>* avvik = &m_avvik;
        f.kolonner.append(
            {QStringLiteral("ast") + n, QString(), QString(), 2.2,
             [avvik, id = k.id](const DataPipeline& p) {
                 return avvik->contains({p.value(s("ElevArId")).toInt(), id}) ? s("*") : QString();
             }});
    }
    return f;
}

void TVitnemalsprotokollGammel::lagForside() {
    TProtokollskjema::lagForside(
        {{"lblProtokollFor", s("Protokoll for"), 24, true},
         {"lblAvgangskarakterer", s("avgangskarakterer"), 24, true},
         {"lblAr", s("År ") + m_var, 20, true},
         {"lblSkoletype1", s("for elever i grunnskolen"), 12, false},
         {"lblSkoletype2", s("obligatoriske fag og tilvalgsfag"), 12, false}});
    ReportBand* b = Rapport.findItem(s("Side1"))->subReport()->detail();
    if (!m_eldst) {
        ReportItem* advarsel = Ledetekst(b, s("lblIkkeGyldig"), {185, 40, 8, 150},
                                         s("Ikke gyldig for skoleåret ") + m_ar, true);
        advarsel->setRotation(90);
        advarsel->setVisible(m_ar > QStringLiteral("2006-2007"));
    }
    const QStringList myndighet =
        m_eldst
            ? QStringList{s("Det kongelige kirke-, utdannings- "), s("og forskningsdepartement")}
        : m_ar >= QStringLiteral("2006-2007")
            ? QStringList{s("Utdanningsdirektoratet")}
            : QStringList{s("Det kongelige utdannings- og forskningsdepartement")};
    for (int i = 0; i < myndighet.size(); ++i)
        Ledetekst(b, QStringLiteral("lblDepartement%1").arg(i + 1), {20, 225.0 + i * 6, 170, 6},
                  myndighet[i]);
}

void TVitnemalsprotokollGammel::lagSider() {
    Report* side2 = karakterside(
        s("Side2"),
        {{s("PersNr"), {s("Fødsels-"), s("nummer")}, {{s("PersNr"), s("PersNr"), QString(), 24}}},
         {s("Orden"), {s("Orden")}, {{s("dtxtOrden"), s("51-V"), QString(), 12}}},
         {s("Atferd"), {s("Atferd")}, {{s("dtxtAtferd"), s("52-V"), QString(), 12}}},
         {s("Fritatt"),
          {s("Fritatt for"), s("fagkarakterer"), s("(sett x)")},
          {{s("ElevFritatt"), s("ElevFritatt"), QString(), 18}}},
         {s("Merknad"),
          {s("Merknader"), s("(sett x)")},
          {{s("ElevMerknad"), s("ElevMerknad"), QString(), 14}}}},
        m_kryss);
    lagSignaturer(side2->pageFooter());
    for (const char* navn : {"linDato", "lblDato", "linRektor", "lblRektorsUnderskrift"})
        side2->pageFooter()->removeItem(s(navn));
    if (styrere())
        side2->findItem(s("lblKontaktlerer"))->setText(s("Klassestyrer"));
    const QStringList religion = Religionstittel2007(m_eldst);
    const char* stp = "St.punkt";
    const char* pr = "Prøve";
    karakterside(
        s("Side3"),
        {avgangsfag(s("Kristendom"), religion, {{1, stp}, {2, "Muntlig prøve"}}),
         avgangsfag(s("NorskHoved"), {s("Norsk"), s("Hovedmål"), s("skriftlig")},
                    {{3, stp}, {4, pr}}),
         avgangsfag(s("NorskSide"), {QString(), s("Sidemål"), s("skriftlig")}, {{5, stp}, {6, pr}}),
         avgangsfag(s("NorskMuntlig"), {QString(), s("Muntlig")}, {{7, stp}, {8, pr}}),
         avgangsfag(s("Matematikk"), {s("Matematikk")},
                    {{9, stp}, {10, "Prøve, skriftlig"}, {11, "Prøve, muntlig"}})},
        m_kryss);
    karakterside(s("Side4"),
                 {avgangsfag(s("EngSkr"), {s("Engelsk"), s("Skriftlig")}, {{12, stp}, {13, pr}}),
                  avgangsfag(s("EngMuntlig"), {QString(), s("Muntlig")}, {{14, stp}, {15, pr}}),
                  avgangsfag(s("Samfunnsfag"), {s("Samfunnsfag")}, {{16, stp}, {17, pr}}),
                  avgangsfag(s("Naturfag"), {s("Natur- og"), s("miljøfag")}, {{18, stp}, {19, pr}}),
                  avgangsfag(s("KunstHandverk"), {s("Kunst og"), s("håndverk")}, {{20, stp}}),
                  avgangsfag(s("Musikk"), {s("Musikk")}, {{21, stp}}),
                  avgangsfag(s("Heimkunnskap"), {s("Heim-"), s("kunnskap")}, {{22, stp}}),
                  avgangsfag(s("Kroppsoving"), {s("Kroppsøving")}, {{23, stp}})},
                 m_kryss);
    karakterside(
        s("Side5"),
        {avgangsfag(s("AndrespSkr"), {s("Norsk som"), s("andrespråk"), s("Skriftlig")},
                    {{24, stp}, {25, pr}}),
         avgangsfag(s("AndrespMuntlig"), {QString(), QString(), s("Muntlig")},
                    {{26, stp}, {27, pr}}),
         avgangsfag(s("Tegnsprak"), {s("Tegnspråk som"), s("førstespråk")}, {{28, stp}, {29, pr}}),
         avgangsfag(s("NorskDove"), {s("Norsk for døve")}, {{30, stp}, {31, pr}}),
         avgangsfag(s("Drama"), {s("Drama og"), s("rytmikk for døve")}, {{32, stp}}),
         avgangsfag(s("EngDove"), {s("Engelsk for døve")}, {{33, stp}, {34, pr}})},
        m_kryss);
    karakterside(s("Side6"),
                 {avgangsfag(s("Samisk"), {s("Samisk")}, {{35, "1= 1.språk, 2=2.språk", 12}}),
                  avgangsfag(s("SamiskSkr"), {QString(), s("Skriftlig")}, {{36, stp}, {37, pr}}),
                  avgangsfag(s("SamiskMuntlig"), {QString(), s("Muntlig")}, {{38, stp}, {39, pr}}),
                  avgangsfag(s("SamiskKultur"), {s("Samisk språk"), s("og kultur")}, {{40, stp}}),
                  avgangsfag(s("FinskSkr"), {s("Finsk som"), s("andrespråk"), s("Skriftlig")},
                             {{41, stp}, {42, pr}}),
                  avgangsfag(s("FinskMuntlig"), {QString(), QString(), s("Muntlig")},
                             {{43, stp}, {44, pr}})},
                 m_kryss);
    QVector<Protokollfag> side7;
    if (m_eldst)
        side7 << avgangsfag(s("Morsmal"), {s("Annet morsmål")},
                            {{45, "Språk", 28.6, false}, {46, stp}});
    side7 << avgangsfag(s("Tilvalg"), {s("Tilvalgsfag")},
                        {{47, "Fag 10. klasse", m_eldst ? 48.4 : 63.8, false},
                         {48, "Skriftlig"},
                         {49, "Muntlig"},
                         {50, "Praktisk prosjektarbeid"}});
    karakterside(s("Side7"), side7, m_kryss);
    karakterside(s("Side8"),
                 {{s("Prosjekt"),
                   {s("Prosjektoppgaven")},
                   {{s("OverordnetTema"), s("OverordnetTema"), s("Overordnet tema"), 60},
                    {s("DelTema"), s("DelTema"), s("Deltema for gruppe/elev"), 75}}}},
                 m_prosjekt);
    karakterside(s("Side9"),
                 {{s("Avvik"),
                   {s("Avvik i forhold til standpunktkarakter")},
                   {{s("FagNavn"), s("Fag"), s("Fag"), 60},
                    {s("Spesifisering"), s("KarMerknad"), s("Spesifisering"), 75}}}},
                 m_karMerknad);
    merknadside(s("Side10"), QString(), m_elevMerknad);
    lererside(s("Side13"))->findItem(s("lblVedleggLerere"))->setText(s("Vedlegg 1: Lærere"));
    lagForklaring();
}

// The explanation of the protocol is the school office's own document text.
void TVitnemalsprotokollGammel::lagForklaring() {
    const QString tekst = LesDokumentmal(11, AktivMalform);
    Report* side = nySide(s("Side15"));
    lagSidehode(side);
    ReportItem* t =
        side->band(BandKind::Detail, 10)->addRichText(s("Forklaring"), {0, 0, 200, 10}, tekst);
    t->setStretch(true);
}

Ordliste TVitnemalsprotokollGammel::nynorskOrd() const {
    Ordliste ord = Protokollord2007();
    ord << qMakePair(s("avgangskarakterer"), s("avgangskarakterar"))
        << qMakePair(s("Fritatt for"), s("Friteken for"))
        << qMakePair(s("fagkarakterer"), s("fagkarakterar"))
        << qMakePair(s("Prøve, skriftlig"), s("Prøve, skriftleg"))
        << qMakePair(s("Prøve, muntlig"), s("Prøve, munnleg"))
        << qMakePair(s("Prosjektoppgaven"), s("Prosjektoppgåva"))
        << qMakePair(s("Overordnet tema"), s("Overordna tema"))
        << qMakePair(s("Avvik i forhold til standpunktkarakter"),
                     s("Avvik i forhold til standpunktkarakterar"))
        << qMakePair(s("Vedlegg 1: Lærere"), s("Vedlegg 1: Lærarar"))
        << qMakePair(s("Det kongelige utdannings- og forskningsdepartement"),
                     s("Det kongelege utdannings- og forskningsdepartement"))
        << qMakePair(s("Det kongelige kirke-, utdannings- "),
                     s("Det kongelege kyrkje-, utdannings- "));
    return ord;
}

} // namespace

void RegistrerVitnemalsprotokollGammel() {
    RegistrerRapportskjema(QStringLiteral("TRapp_017"), [](QWidget* eier, const Utvalg& u) {
        return new TVitnemalsprotokollGammel(eier, u, true);
    });
    RegistrerRapportskjema(QStringLiteral("TRapp_042"), [](QWidget* eier, const Utvalg& u) {
        return new TVitnemalsprotokollGammel(eier, u, false);
    });
}
