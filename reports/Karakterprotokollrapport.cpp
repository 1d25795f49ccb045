// The grade protocol from 2007-2008 (report 73). All data is read once when the form is made:
// the cross table of pupils against grade fields and terms, the remarks and the teachers. The
// report's pages are sections in the order they print; the pages whose subjects changed with the
// later curricula get their columns and titles from the school year.

#include "reports/Karakterprotokollrapport.h"

#include "platform/ui/Malform.h"
#include "reports/Protokollgrunnlag.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace {

// Mother tongue and basic Norwegian have one column pair per subject; the level is a field.
struct Nivafelt {
    // With 115 as the first field, 115, 116 and 117 are levels 1, 2 and 3.
    int forste; // the grade field of level 1; levels 2 and 3 follow
    const char* niva;
    const char* host;
    const char* var;
};
// The two ranges, 115 to 117 and 118 to 120, do not overlap, so a grade matches at most one entry.
// The names must be the same as the fixed columns in FyllMemTabell; Side9 takes its columns from
// this table too.
constexpr Nivafelt kNivafelt[] = {{115, "MorsmalNiva", "MorsmalKarHost", "MorsmalKarVar"},
                                  {118, "NorskNiva", "NorskKarHost", "NorskKarVar"}};

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The constructor fills the tables and then makes the pages from them. The school year, kept as
// text in m_ar, decides which grade field and title a changing subject gets, and the teaching
// approach of the school decides it for religion and written English in the later years.
class TRapp_073 : public TProtokollskjema {
public:
    TRapp_073(QWidget* eier, const Utvalg& u);

protected:
    Ordliste nynorskOrd() const override;

private:
    void FyllMemTabell();
    void FyllMemTabellLerer();
    void FyllElevMerknader();
    void lagForside();
    void lagSider();
    int kristendomsfelt() const;
    // Asks the global setting anew at each call, so the teacher lines, the titles and the grade
    // fields follow the same choice as long as it does not change while the form is being made.
    bool montessori() const { return Montessori(AktivPedagogikk); }
    QStringList religionstittel() const;

    // Holds one row per pupil. Grades are found in columns named by field and term, such as
    // "51-V", except mother tongue and basic Norwegian, which have columns of their own.
    ReportTable m_kryss;
    ReportTable m_elevMerknad;
};

// The three filling steps come before the pages: lagSider hands over the tables and also asks
// whether m_karMerknad has any rows before it makes the page of grade remarks.
TRapp_073::TRapp_073(QWidget* eier, const Utvalg& u)
    : TProtokollskjema(eier, u, QStringLiteral("VelgKlasse6")) {
    FyllMemTabell();
    m_karMerknad = Karaktermerknader(DM_Skjema->dbData, m_klasseId, m_skole.malform,
                                     Merknadsart::Lerermerknad);
    FyllElevMerknader();
    FyllMemTabellLerer();
    lagForside();
    lagSider();
    settFellestekster(QStringLiteral("Karakterprotokoll for skoleåret ") + m_ar,
                      u.tekst(QStringLiteral("txtDatert2")));
    SettMalformOgSkoletype();
}

// Makes a row for each pupil and then spreads the grades over the columns. Most grade columns are
// added as they are met, but the level columns are there from the start, so Side9 finds them even
// when no pupil has such a grade.
void TRapp_073::FyllMemTabell() {
    m_kryss =
        ReportTable({s("ElevArId"), s("Nr"), s("Navn"), s("PersNr"), s("Term1Frav"), s("Term2Frav"),
                     s("SumFrav"), s("Perm"), s("MorsmalNiva"), s("NorskNiva"), s("MorsmalKarHost"),
                     s("MorsmalKarVar"), s("NorskKarHost"), s("NorskKarVar")});
    Database& db = DM_Skjema->dbData;
    QHash<int, int> rader; // pupil year -> row
    for (const Protokollelev& e :
         LesProtokollelever(db, m_klasseId,
                            {s("Term1FravDager"), s("Term1FravTimer"), s("Term2FravDager"),
                             s("Term2FravTimer"), s("Permisjon")})) {
        // The values are kept as numbers until both terms are read, so that the year can be
        // summed. First term 3 days and 2 hours, second term 1 day and 4 hours, give a sum of 4
        // days and 6 hours.
        const double d1 = Tallverdi(e.felt[s("Term1FravDager")]);
        const double t1 = Tallverdi(e.felt[s("Term1FravTimer")]);
        const double d2 = Tallverdi(e.felt[s("Term2FravDager")]);
        const double t2 = Tallverdi(e.felt[s("Term2FravTimer")]);
        const double perm = Tallverdi(e.felt[s("Permisjon")]);
        // The row gets eight values for fourteen columns; the six level columns stay unset until
        // the grades are read. Leave of 0 is shown as an empty text, not as a zero.
        rader.insert(e.elevArId,
                     m_kryss.appendRow({e.elevArId, e.nr, e.navn, e.persNr, Fravarstekst(d1, t1),
                                        Fravarstekst(d2, t2), Fravarstekst(d1 + d2, t1 + t2),
                                        perm == 0 ? QString() : QString::number(perm)}));
    }
    // Sluttet is tested for NULL as well, because NULL = FALSE is not true in SQL and those pupils
    // would lose their grades. The sorting decides which value is written last: the newest Id
    // within one field and term, and the highest field when a pupil has grades at several levels.
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, ElevKarakter.Termin, "
                    "ElevKarakter.Karakter, ElevKarakter.LererMerknad FROM ElevKarakter JOIN "
                    "ElevAr ON ElevAr.Id = ElevKarakter.ElevArId WHERE ElevAr.KlasseId = ? AND "
                    "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY "
                    "ElevKarakter.KarakterId, ElevKarakter.Termin, ElevKarakter.Id"),
                {m_klasseId});
    while (q.next()) {
        const auto rad = rader.constFind(q.value(0).toInt());
        // A grade whose pupil is not in the table is passed over, since there is no row to put it
        // in.
        if (rad == rader.cend())
            continue;
        const int id = q.value(1).toInt();
        const QString termin = q.value(2).toString().trimmed();
        const QString verdi = MerketKarakter(q.value(3), q.value(4));
        bool nivafelt = false;
        // Grade field 119 in the spring falls in the range from 118: NorskNiva becomes 119 - 118 +
        // 1 = 2 and the grade goes to NorskKarVar. A level is stored once per pupil, not once per
        // term.
        for (const Nivafelt& n : kNivafelt)
            if (id >= n.forste && id < n.forste + 3) {
                m_kryss.setValue(*rad, s(n.niva), QString::number(id - n.forste + 1));
                // Any term other than "H" goes to the spring column, which is why the term has to
                // be trimmed before it is compared.
                m_kryss.setValue(*rad, s(termin == QStringLiteral("H") ? n.host : n.var), verdi);
                nivafelt = true;
            }
        // Only grades outside the level ranges get a column by number, so no page can refer to a
        // name such as "115-H".
        if (!nivafelt) {
            const QString felt = QString::number(id) + u'-' + termin;
            m_kryss.addField(felt);
            m_kryss.setValue(*rad, felt, verdi);
        }
    }
}

void TRapp_073::FyllElevMerknader() {
    m_elevMerknad = Terminmerknader(DM_Skjema->dbData, m_klasseId);
}

// The lines are gathered by school year before the table is made from them. The second text of a
// line is the Nynorsk name and is given here only where it differs from the Bokmål one.
void TRapp_073::FyllMemTabellLerer() {
    // School years compare correctly as text because they all have the same form with four-digit
    // years. "2008-2009" is the first year for which this is true.
    const bool etter2008 = m_ar > QStringLiteral("2007-2008");
    const bool fra2015 = m_ar >= QStringLiteral("2015-2016");
    QVector<Lererlinje> linjer;
    // From 2015-2016 a Montessori school gets the line for number 95 and other schools the one for
    // 94, in step with the choice of title in religionstittel().
    if (etter2008 && fra2015)
        linjer << (montessori()
                       ? Lererlinje{{95}, s("Religion, livssyn og etikk"), {}}
                       : Lererlinje{{94}, s("Kristendom, religion, livssyn og etikk"), {}});
    if (etter2008)
        linjer << Lererlinje{{87}, s("Religion, livssyn og etikk samisk"), {}}
               << Lererlinje{{96}, s("Kristendom, religion, livssyn og etikk samisk"), {}}
               << Kristendomslinjer(
                      s("Kristendomskunnskap med filosofi-, religions- og livssynsk."));
    else
        linjer << Kristendomslinjer2007();
    linjer << Grunnskolelinjer(m_ar, montessori())
           << Lererlinje{{56}, s("Språk/tilvalg"), s("Språk/tilval")}
           << Lererlinje{{88}, s("Arbeidslivsfag"), {}}
           << Lererlinje{{90}, s("Valgfag"), s("Valfag")};
    // The elective lines belong to the last year of the old arrangement, the same year in which
    // lagSider makes Side12.
    if (!etter2008)
        linjer << Tilvalgslinjer2007();
    linjer << Lererlinje{{81}, s("Utdanningsvalg"), s("Utdanningsval")};
    // The contact teachers are used as the base class left them; unlike the oldest protocol, this
    // one does not replace them.
    m_lerere = Lerertabell(Faglerere(DM_Skjema->dbData, BrukerTilgang.SkoleId, m_klasseId),
                           m_klasseId, m_kontaktlerere, linjer);
}

// The Christianity subject the school shows and has grades in this year, as its grade field.
int TRapp_073::kristendomsfelt() const {
    // A subject counts when the school has it switched on and at least one grade was given in it
    // this year. The grades are looked for in the whole school, not just in the class, so classes
    // of one school and year get the same answer.
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT DISTINCT FagVis.FagId FROM FagVis WHERE FagVis.SkoleId = ? AND "
                       "FagVis.Vis = TRUE AND FagVis.FagId IN (SELECT FagKarakter.FagId FROM "
                       "ElevKarakter JOIN FagKarakter ON FagKarakter.Id = ElevKarakter.KarakterId "
                       "JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId WHERE ElevAr.SkoleAr = ? "
                       "AND ElevAr.SkoleId = ?)"),
        {BrukerTilgang.SkoleId, m_ar, BrukerTilgang.SkoleId});
    QSet<int> vist;
    while (q.next())
        vist.insert(q.value(0).toInt());
    // The set has no order of its own, so this array decides which subject wins when several are
    // found: with 84 and 83 both present, 83 comes first and field 140 is returned.
    const QPair<int, int> rekkefolge[] = {{82, 138}, {83, 140}, {84, 143},
                                          {85, 145}, {86, 147}, {89, 153}};
    for (const auto& [fag, felt] : rekkefolge)
        if (vist.contains(fag))
            return felt;
    // Zero stands for no such subject. The caller passes it on to Terminfag unchanged, and the
    // column for Kristendom is still made.
    return 0;
}

// The limits must agree with those that choose the grade field for Side3 in lagSider. From
// 2015-2016 a Montessori school keeps the older title but has a grade field of its own.
QStringList TRapp_073::religionstittel() const {
    if (m_ar < QStringLiteral("2008-2009"))
        return {s("Kristendoms-,"), s("religions- og"), s("livssynskunnskap")};
    if (m_ar < QStringLiteral("2015-2016") || montessori())
        return {s("Religion,"), s("livssyn"), s("og etikk")};
    return {s("Kristendom,"), s("religion,"), s("livssyn og etikk")};
}

void TRapp_073::lagForside() {
    const bool vo = m_skole.skoleType.compare(QStringLiteral("VO"), Qt::CaseInsensitive) == 0;
    const bool bm = malformOmKode(AktivMalform) == Malform::Bokmal;
    // For adult education this line is replaced by one that tells the kind of grades. It speaks of
    // leaving grades only for level 10 in the term "V"; level 10 in the autumn has term grades
    // like the other levels.
    QString klasselinje = QStringLiteral("for %1. klasse").arg(m_klasse.trinn);
    // These texts are chosen by language here, because nynorskOrd() has no pairs for them.
    if (vo)
        klasselinje = m_klasse.trinn == 10 && AktivTermin == QStringLiteral("V")
                          ? (bm ? s("for avgangskarakterer") : s("for avgangskarakterar"))
                          : (bm ? s("for terminkarakterer") : s("for terminkarakterar"));
    // The base class must be named, since the method of the same name in this class hides the one
    // that takes the lines.
    TProtokollskjema::lagForside(
        {{"lblKarakterprotokoll", s("Karakterprotokoll"), 28, true},
         {"lblKlassetrinn", klasselinje, 14, false},
         {"lblSkolearet", QStringLiteral("Skoleåret ") + m_ar, 22, true},
         {"lblSkoletype1", vo ? s("for deltakere/privatister") : s("for elever i grunnskolen"), 12,
          false},
         {"lblSkoletype2",
          vo ? s("i grunnskoleopplæring av voksne")
             : s("obligatoriske fag og tilvalgsfag/programfag/fremmedspråk"),
          12, false}});
}

// The calls follow the print order. Pages put in between have names such as Side11_2, which leaves
// the other names as they are, and Side12 is made for 2007-2008 alone.
void TRapp_073::lagSider() {
    const bool ar0708 = m_ar == QStringLiteral("2007-2008");
    const QString& ar = m_ar;
    // Side 2: order, conduct, absence and leave, signed by the contact teachers and principal.
    const bool tomtFravar = utvalg().avkrysset(QStringLiteral("chkIkkeFraver"));
    // A ticked box removes the field from the three absence columns but not their titles or
    // widths. The leave column is built without this helper and so is printed in either case.
    auto fravar = [tomtFravar](const char* felt, const char* tittel, double bredde) {
        return Protokollkolonne{s(felt), tomtFravar ? QString() : s(felt), s(tittel), bredde};
    };
    Report* side2 = karakterside(
        s("Side2"),
        {{s("PersNr"), {s("Fødsels-"), s("nummer")}, {{s("PersNr"), s("PersNr"), QString(), 24}}},
         Terminfag(s("Orden"), {s("Orden")}, 51),
         Terminfag(s("Oppforsel"), {s("Oppførsel")}, 52),
         {s("Fravar"),
          {s("Fravær"), s("Dager/timer")},
          {fravar("Term1Frav", "1. term.", 12), fravar("Term2Frav", "2. term.", 12),
           fravar("SumFrav", "Sum", 12)}},
         {s("Perm"), {s("Perm.")}, {{s("Perm"), s("Perm"), QString(), 10}}}},
        m_kryss);
    lagSignaturer(side2->pageFooter());
    // The items are removed by name, so this must come after lagSignaturer has filled the footer.
    for (const char* navn : {"linDato", "lblDato", "linRektor", "lblRektorsUnderskrift"})
        side2->pageFooter()->removeItem(s(navn));

    // The field follows the curriculum: 2007-2008 gives 1, 2010-2011 gives 135, and 2016-2017
    // gives 164 for a Montessori school and 162 for others. The test for Montessori is reached
    // only from 2015-2016 on.
    const int religion = ar < QStringLiteral("2008-2009")   ? 1
                         : ar < QStringLiteral("2015-2016") ? 135
                         : montessori()                     ? 164
                                                            : 162;
    karakterside(s("Side3"),
                 {Terminfag(s("RLE"), religionstittel(), religion),
                  Terminfag(s("NorskHoved"), {s("Norsk"), s("Hovedmål"), s("skriftlig")}, 3),
                  Terminfag(s("NorskSide"), {QString(), s("Sidemål"), s("skriftlig")}, 5),
                  Terminfag(s("NorskMuntlig"), {QString(), s("Muntlig")}, 7),
                  Terminfag(s("Matematikk"), {s("Matematikk")}, 9)},
                 m_kryss);
    // Only written English changes field, from 2021-2022; the oral grade stays on field 14 in all
    // years.
    const int engelsk = ar < QStringLiteral("2021-2022") ? 12 : montessori() ? 245 : 237;
    karakterside(s("Side4"),
                 {Terminfag(s("EngSkr"), {s("Engelsk"), s("Skriftlig")}, engelsk),
                  Terminfag(s("EngMuntlig"), {QString(), s("Muntlig")}, 14),
                  Terminfag(s("Samfunnsfag"), {s("Samfunnsfag")}, 16),
                  Terminfag(s("Naturfag"), {s("Naturfag")}, 105),
                  Terminfag(s("KunstHandverk"), {s("Kunst og"), s("håndverk")}, 20)},
                 m_kryss);
    // Fields 24 and 26 are headed as Norwegian for pupils with Sami as first language here, while
    // the older protocols print the same fields as Norwegian as a second language.
    karakterside(
        s("Side5"),
        {Terminfag(s("Musikk"), {s("Musikk")}, 21),
         Terminfag(s("MatHelse"), {s("Mat og helse")}, 90),
         Terminfag(s("Kroppsoving"), {s("Kroppsøving")}, 23),
         Terminfag(s("NorskSamiskSkr"),
                   {s("Norsk for elever med"), s("samisk som 1.språk"), s("Skriftlig")}, 24),
         Terminfag(s("NorskSamiskMuntlig"), {QString(), QString(), s("Muntlig")}, 26)},
        m_kryss);
    karakterside(s("Side6"),
                 {Terminfag(s("NorskTegn"), {s("Norsk tegnspråk")}, 92),
                  Terminfag(s("NorskDove"), {s("Norsk for døve")}, 95),
                  Terminfag(s("Drama"), {s("Drama og rytmikk"), s("for døve")}, 100),
                  Terminfag(s("EngDoveSkr"), {s("Engelsk for døve"), s("Skriftlig")}, 97),
                  Terminfag(s("EngDoveMuntlig"), {QString(), s("Muntlig")}, 99)},
                 m_kryss);
    // The level is read from the autumn value of field 110 and stands once, ahead of the grades
    // for both terms.
    karakterside(s("Side7"),
                 {{s("SamiskNiva"),
                   {s("Samisk")},
                   {{s("dtxtSamiskNiva"), s("110-H"), s("Samisk 1/2/3"), 12}}},
                  Terminfag(s("SamiskSkr"), {QString(), s("Skriftlig")}, 111),
                  Terminfag(s("SamiskMuntlig"), {QString(), s("Muntlig")}, 113),
                  Terminfag(s("FinskSkr"), {s("Finsk som andrespråk"), s("Skriftlig")}, 41),
                  Terminfag(s("FinskMuntlig"), {QString(), s("Muntlig")}, 43)},
                 m_kryss);
    // The Sami religion column: its subject and note follow the curriculum of the year.
    const int samiskRle = ar < QStringLiteral("2008-2009")   ? 149
                          : ar < QStringLiteral("2009-2010") ? 0
                          : ar < QStringLiteral("2015-2016") ? 149
                                                             : 166;
    // Title and field do not change at the same limits. For 2008-2009 the title is already RLE
    // while the field is 0, and the note below explains the empty subject; from 2009-2010 the
    // field is 149 again.
    const QString samiskTittel = ar < QStringLiteral("2008-2009")   ? s("KRL")
                                 : ar < QStringLiteral("2015-2016") ? s("RLE")
                                                                    : s("KRLE");
    const QString merknad =
        ar < QStringLiteral("2009-2010") ? s("(ikke aktuelt for 2008-09)") : QString();
    // This page gives Terminfag its own column headings; the other pages leave them out and take
    // what Terminfag gives by default.
    const QString t1 = s("1. termin"), t2 = s("2. termin");
    karakterside(
        s("Side8"),
        {Terminfag(s("RLE_Samisk"), {samiskTittel, s("samisk plan"), merknad}, samiskRle, t1, t2),
         Terminfag(s("SamfunnsfagSamisk"), {s("Samfunnsfag"), s("samisk plan")}, 124, t1, t2),
         Terminfag(s("NaturfagSamisk"), {s("Naturfag"), s("samisk plan")}, 126, t1, t2),
         Terminfag(s("Duodji"), {s("Duodji")}, 132, t1, t2),
         Terminfag(s("MusikkSamisk"), {s("Musikk - samisk")}, 128, t1, t2),
         Terminfag(s("MatHelseSamisk"), {s("Mat og helse"), s("samisk plan")}, 129, t1, t2)},
        m_kryss);
    // The columns are made from the same table that steered the grades in FyllMemTabell, so names
    // and order cannot drift apart. Each subject has one level followed by the grades of the two
    // terms.
    QVector<Protokollfag> minoritet;
    for (const Nivafelt& n : kNivafelt) {
        // Only the first of the two subjects carries the common heading; the second leaves that
        // line empty so that the heading reads across both.
        const bool mors = n.forste == 115;
        minoritet.append({s(n.niva),
                          {mors ? s("Språklige minoriteter") : QString(),
                           mors ? s("Morsmål") : s("Grunnl. norsk")},
                          {{s(n.niva), s(n.niva), s("Nivå"), 8.7},
                           {s(n.host), s(n.host), s("Termin 1"), 8.7},
                           {s(n.var), s(n.var), s("Termin 2"), 8.7}}});
    }
    karakterside(s("Side9"), minoritet, m_kryss);
    // The term columns come from field 107. The name of the language is put before them and is
    // composed from field 101, so it needs a function instead of a field name.
    Protokollfag sprak = Terminfag(s("Sprak"), {}, 107);
    sprak.tittel = {s("Fremmedspråk / språklig fordypning")};
    sprak.kolonner.prepend({s("dtxtSprak"), QString(), s("Språk (1. termin/2. termin)"), 40,
                            [](const DataPipeline& p) { return Sammensatt(p, s("101")); }});
    karakterside(s("Side10"), {Terminfag(s("Elevrad"), {s("Elevrådsarbeid")}, 91), sprak}, m_kryss);
    // The heading changes with both year and language and has no pair in nynorskOrd(), so the
    // Nynorsk form is picked here.
    const bool nn = malformFraKode(AktivMalform) == Malform::Nynorsk;
    const QString karriere = ar0708 ? (nn ? s("Programfag til val") : s("Programfag til valg"))
                                    : (nn ? s("Utdanningsval") : s("Utdanningsvalg"));
    // The Christianity field is looked up in the database at this point. For the other subject the
    // field follows the year together with its heading: 121 for 2007-2008, otherwise 137.
    karakterside(s("Side11"),
                 {Terminfag(s("KRL"), {s("Kristendom")}, kristendomsfelt()),
                  Terminfag(s("Utdanningsvalg"), {karriere}, ar0708 ? 121 : 137)},
                 m_kryss);
    karakterside(s("Side11_2"),
                 {Terminfag(s("Filosofi"), {s("Filosofi")}, 168),
                  Terminfag(s("Dannelse"), {s("Dannelse")}, 170),
                  Terminfag(s("Arbeid"), {s("Arbeid")}, 161)},
                 m_kryss);
    // The elective subjects of the earlier curriculum have their last year in 2007-2008. In other
    // years the section is not made at all, rather than printed with empty columns.
    if (ar0708)
        karakterside(s("Side12"),
                     {{s("Tilvalg"),
                       {s("Tilvalgsfag")},
                       {{s("dtxtTilvalgFag"), QString(), s("Fag (1. termin/2. termin)"), 40,
                         [](const DataPipeline& p) { return Sammensatt(p, s("47")); }}}},
                      Terminfag(s("TilvalgSkr"), {QString(), s("Skriftlig")}, 48),
                      Terminfag(s("TilvalgMuntlig"), {QString(), s("Muntlig")}, 49),
                      Terminfag(s("TilvalgProsjekt"), {QString(), s("Praktisk prosj.arbeid")}, 50)},
                     m_kryss);
    // The name of the subject is read straight from field 155-H and so needs no composing
    // function; the grades beside it come from field 156.
    Protokollfag valgfag = Terminfag(s("Valgfag"), {}, 156);
    valgfag.tittel = {s("Valgfag")};
    valgfag.kolonner.prepend(
        {s("dtxtValgfagNavn"), s("155-H"), s("Fag (1. termin/2. termin)"), 68});
    karakterside(s("Side12_2"), {valgfag}, m_kryss);
    merknadside(s("Side13"), s("Vedlegg: Merknader"), m_elevMerknad);
    // Here the page needs both the ticked box and at least one remark. The older protocols differ:
    // they print it whenever the box is ticked.
    if (utvalg().avkrysset(QStringLiteral("chkKarakterMerknad")) && m_karMerknad.rowCount() > 0)
        karaktermerknadside(s("Side14"));
    lererside(s("Side15"));
}

// The pairs are made for single title lines, not for whole titles: håndverk stands alone because
// the subject name is broken after "Kunst og". Both skriftlig and Skriftlig are listed, since the
// pages use the two spellings. Moving a line break on a page may therefore call for a new pair.
Ordliste TRapp_073::nynorskOrd() const {
    Ordliste ord{{s("for elever i grunnskolen"), s("for elevar i grunnskolen")},
                 {s("obligatoriske fag og tilvalgsfag/programfag/fremmedspråk"),
                  s("obligatoriske fag og tilvalsfag/programfag/språkval")},
                 {s("for deltakere/privatister"), s("for deltakarar/privatistar")},
                 {s("i grunnskoleopplæring av voksne"), s("i grunnskoleopplæring av vaksne")},
                 {s("Navn"), s("Namn")},
                 {s("Fravær"), s("Fråvær")},
                 {s("Dager/timer"), s("Dagar/timar")},
                 {s("Kontaktlærer"), s("Kontaktlærar")},
                 {s("Hovedmål"), s("Hovudmål")},
                 {s("skriftlig"), s("skriftleg")},
                 {s("Skriftlig"), s("Skriftleg")},
                 {s("Muntlig"), s("Munnleg")},
                 {s("håndverk"), s("handverk")},
                 {s("Norsk tegnspråk"), s("Norsk teiknspråk")},
                 {s("Underskrift lærere"), s("Underskrift lærarar")},
                 {s("Språklige minoriteter"), s("Språklege minoritetar")},
                 {s("Fremmedspråk / språklig fordypning"), s("Språk / tilval")},
                 {s("Tilvalgsfag"), s("Tilvalsfag")},
                 {s("Valgfag"), s("Valfag")},
                 {s("Vedlegg: Lærere"), s("Vedlegg: Lærarar")},
                 {s("Lærere"), s("Lærarar")}};
    // Up to and including 2023-2024 the Nynorsk text for conduct is Åtferd. From 2024-2025 the
    // pair is left out, so the word Oppførsel has no replacement in this list.
    if (m_ar <= QStringLiteral("2023-2024"))
        ord.append({s("Oppførsel"), s("Åtferd")});
    return ord;
}

} // namespace

void RegistrerKarakterprotokoll() {
    // Each call of the function makes a new form, and since the constructor does all the reading,
    // the protocol shows the data as they were when the form was made.
    RegistrerRapportskjema(QStringLiteral("TRapp_073"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_073(eier, u); });
}
