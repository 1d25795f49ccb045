// The grade protocols of the curricula before 2007-2008. One form serves the three members of the
// family; they differ in their pages (the subjects of the curriculum), in whether pupils who left
// are listed, in how an empty absence prints and in who signs for the class (the contact
// teachers, or in the oldest protocol the class managers).

#include "reports/KarakterprotokollGammel.h"

#include "reports/Protokollgrunnlag.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// The literals in this source hold Norwegian letters as UTF-8, so the conversion names that
// encoding instead of leaving it to a default.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The edition steers the branches of the form: eldst() picks out Rapp007, and the local flag b,
// where a method has one, picks out Rapp041b. Rapp041 is what remains when neither holds, so a new
// edition would fall into its branches unless each test is looked at.
enum class Utgave {
    Rapp007,  // to 2001-2002
    Rapp041,  // 2002-2003 to 2006-2007, a class on "L97"
    Rapp041b, // 2002-2003 to 2006-2007, any other class
};

// The absence of a term or the year: days "/" hours with an empty value read as 0. The oldest
// protocol prints nothing when no value is recorded; a recorded value is never hidden because
// the other one is empty.
QString Fravar(Utgave u, const QVariantList& verdier) {
    // Two NULL values give an empty text in Rapp007 but "0/0" in the two other editions. One
    // recorded value is enough to pass this test: {2, NULL} prints "2/0" in all three.
    if (u == Utgave::Rapp007 &&
        std::all_of(verdier.cbegin(), verdier.cend(), [](const QVariant& v) { return v.isNull(); }))
        return {};
    double dager = 0, timer = 0;
    // Even positions are days and odd positions hours, so the caller must pass the values in
    // pairs. The four values 3, 2, 1, 4 give 3+1 days and 2+4 hours, printed as "4/6".
    for (int i = 0; i < verdier.size(); ++i)
        (i % 2 == 0 ? dager : timer) += Tallverdi(verdier[i]);
    // QString::number on a double drops needless decimals: 4.0 prints as "4" and 2.5 as "2.5".
    return QString::number(dager) + u'/' + QString::number(timer);
}

// A subject whose name the pupil chose: the composed name of grade field `id` in one column.
Protokollfag Valgtfag(const QString& navn, const QStringList& tittel, const QString& kolonne,
                      const char* id, double bredde) {
    // The function in the column outlives this call, so it captures its own copy of the field
    // number as text. The column has no field name, because its text is composed from the data row
    // when the function is called.
    const QString felt = s(id);
    return {navn,
            tittel,
            {{QStringLiteral("dtxt") + navn, QString(), kolonne, bredde,
              [felt](const DataPipeline& p) { return Sammensatt(p, felt); }}}};
}

// The whole report is made in the constructor: first the tables, then the front page and the pages
// in print order, and last the texts shared by the pages. After that the members are not refilled,
// so another class or year needs a new form.
class TKarakterprotokollGammel : public TProtokollskjema {
public:
    TKarakterprotokollGammel(QWidget* eier, const Utvalg& u, Utgave utgave);

protected:
    Ordliste nynorskOrd() const override;

private:
    // Decides more than the heading: leavers, the class managers as signers, the title of the
    // religion subject and the mother tongue column on Side8 all hang on this test.
    bool eldst() const { return m_utgave == Utgave::Rapp007; }
    void FyllMemTabell();
    void lagSider();
    void lagFagsider();
    void lagValgsider();

    // Set in the initializer list, before the constructor body runs, because the filling and page
    // methods called there read it.
    const Utgave m_utgave;
    // One row per listed pupil. Beside the fixed columns there is one column per grade field and
    // term, named like "51-H", and the pages refer to the columns by these names.
    ReportTable m_kryss;
    ReportTable m_elevMerknad;
};

// The order matters: the page methods hand over m_kryss and m_elevMerknad, so both must be filled
// before lagSider runs.
TKarakterprotokollGammel::TKarakterprotokollGammel(QWidget* eier, const Utvalg& u, Utgave utgave)
    : TProtokollskjema(eier, u, QStringLiteral("VelgKlasse6")), m_utgave(utgave) {
    Database& db = DM_Skjema->dbData;
    // The oldest protocol lists the pupils who left too, and is signed by the class managers.
    if (eldst())
        m_kontaktlerere = Klassestyrere(db, m_klasseId);
    FyllMemTabell();
    m_karMerknad =
        Karaktermerknader(db, m_klasseId, m_skole.malform, Merknadsart::Lerermerknad, eldst());
    // Takes the same eldst() flag as the grade remarks above and the pupils in FyllMemTabell. A
    // change in who is listed has to be made in all three calls, or remarks and rows would cover
    // different pupils.
    m_elevMerknad = Terminmerknader(db, m_klasseId, eldst());
    // m_kontaktlerere must already have been replaced by the class managers in the oldest
    // protocol, since it is an argument here. Lererlinjer2007 gets true for Rapp007 and Rapp041
    // and false for Rapp041b.
    m_lerere = Lerertabell(Faglerere(db, BrukerTilgang.SkoleId, m_klasseId), m_klasseId,
                           m_kontaktlerere, Lererlinjer2007(m_utgave != Utgave::Rapp041b), true);
    // Row 0 is taken to be the line of those who sign for the class. It is renamed in both
    // language columns, so the word is right whichever language is printed.
    if (eldst()) {
        m_lerere.setValue(0, s("FagBM"), s("Klassestyrer"));
        m_lerere.setValue(0, s("FagNN"), s("Klassestyrar"));
    }
    const bool b = m_utgave == Utgave::Rapp041b;
    lagForside({{"lblKarakterprotokoll", s("Karakterprotokoll"), 28, true},
                {"lblKlassetrinn", QStringLiteral("for %1. klasse").arg(m_klasse.trinn), 14, false},
                {"lblSkolearet", QStringLiteral("Skoleåret ") + m_ar, 22, true},
                {"lblSkoletype1", s("for elever i grunnskolen"), 12, false},
                {"lblSkoletype2",
                 b ? s("obligatoriske fag og tilvalgsfag/programfag/fremmedspråk")
                   : s("obligatoriske fag og tilvalgsfag"),
                 12, false}});
    lagSider();
    settFellestekster(QStringLiteral("Karakterprotokoll for skoleåret ") + m_ar,
                      u.tekst(QStringLiteral("txtDatert2")));
    SettMalformOgSkoletype();
}

// Works in two passes: the pupils first, one row each, then the grades, which find their row
// through the pupil year. A grade cannot be placed before its pupil has a row.
void TKarakterprotokollGammel::FyllMemTabell() {
    m_kryss = ReportTable({s("ElevArId"), s("Nr"), s("Navn"), s("PersNr"), s("Term1Frav"),
                           s("Term2Frav"), s("SumFrav")});
    Database& db = DM_Skjema->dbData;
    // The order is part of the contract with Fravar: days before hours, first term before second.
    // The slices further down, mid(0, 2) and mid(2, 2), cut out one term each.
    const QStringList frav{s("Term1FravDager"), s("Term1FravTimer"), s("Term2FravDager"),
                           s("Term2FravTimer")};
    QHash<int, int> rader; // pupil year -> row
    for (const Protokollelev& e : LesProtokollelever(db, m_klasseId, frav, eldst())) {
        QVariantList v;
        for (const QString& f : frav)
            v << e.felt[f];
        // The sum is made from all four values, not from the two finished texts. In Rapp007 a
        // pupil with 2 days in the first term and nothing else recorded gets "2/0", an empty
        // second term and the sum "2/0".
        rader.insert(
            e.elevArId,
            m_kryss.appendRow({e.elevArId, e.nr, e.navn, e.persNr, Fravar(m_utgave, v.mid(0, 2)),
                               Fravar(m_utgave, v.mid(2, 2)), Fravar(m_utgave, v)}));
    }
    // The query takes the whole class, leavers included, and leaves it to the row lookup to drop
    // those not listed. With Id last in the sorting, the newest of several grades for the same
    // pupil, field and term is the last one written.
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, ElevKarakter.Termin, "
                    "ElevKarakter.Karakter, ElevKarakter.LererMerknad FROM ElevKarakter JOIN "
                    "ElevAr ON ElevAr.Id = ElevKarakter.ElevArId WHERE ElevAr.KlasseId = ? "
                    "ORDER BY ElevKarakter.KarakterId, ElevKarakter.Termin, ElevKarakter.Id"),
                {m_klasseId});
    while (q.next()) {
        const auto rad = rader.constFind(q.value(0).toInt());
        if (rad == rader.cend())
            continue; // a pupil who left, where leavers are not listed
        // The term is trimmed so that padding from the database cannot make a second column: grade
        // field 51 and term "H " become "51-H".
        const QString felt =
            QString::number(q.value(1).toInt()) + u'-' + q.value(2).toString().trimmed();
        // A column comes into being with the first grade that needs it, so a field in which no
        // listed pupil has a grade gets no column in the table.
        m_kryss.addField(felt);
        m_kryss.setValue(*rad, felt, MerketKarakter(q.value(3), q.value(4)));
    }
}

// The section names depend on the edition. Rapp041b uses Side9 to Side11 for the elective subjects
// and starts its attachments at Side12; the others need only Side9 and start them at Side10.
void TKarakterprotokollGammel::lagSider() {
    const bool tomtFravar = utvalg().avkrysset(QStringLiteral("chkIkkeFraver"));
    // With the box ticked the absence columns keep their titles and width but lose their field, so
    // the page layout is the same while the values are left out.
    auto fravar = [tomtFravar](const char* felt, const char* tittel) {
        return Protokollkolonne{s(felt), tomtFravar ? QString() : s(felt), s(tittel), 12};
    };
    Report* side2 = karakterside(
        s("Side2"),
        {{s("PersNr"), {s("Fødsels-"), s("nummer")}, {{s("PersNr"), s("PersNr"), QString(), 24}}},
         Terminfag(s("Orden"), {s("Orden")}, 51),
         Terminfag(s("Atferd"), {s("Atferd")}, 52),
         {s("Fravar"),
          {s("Fravær"), s("Dager/timer")},
          {fravar("Term1Frav", "1. term."), fravar("Term2Frav", "2. term."),
           fravar("SumFrav", "Sum")}}},
        m_kryss);
    // The signature items must be in the footer before the date and the principal's line can be
    // taken out by name, so this call comes ahead of the loop.
    lagSignaturer(side2->pageFooter());
    for (const char* navn : {"linDato", "lblDato", "linRektor", "lblRektorsUnderskrift"})
        side2->pageFooter()->removeItem(s(navn));
    if (eldst())
        if (ReportItem* t = side2->findItem(s("lblKontaktlerer")))
            t->setText(s("Klassestyrer"));
    lagFagsider();
    lagValgsider();
    const bool b = m_utgave == Utgave::Rapp041b;
    merknadside(b ? s("Side12") : s("Side10"), s("Vedlegg: Merknader"), m_elevMerknad);
    // The attachment is asked for on the selection page; it prints even without remarks.
    if (utvalg().avkrysset(QStringLiteral("chkKarakterMerknad")))
        karaktermerknadside(b ? s("Side13") : s("Side11"));
    // The teacher page keeps its name when the page of grade remarks is left out, so the section
    // names may have a gap just before it.
    lererside(b ? s("Side14") : s("Side12"));
}

// The last number of each Terminfag is the grade field. An empty first title line lets a subject
// continue the heading to its left: Sidemål and Muntlig both stand under Norsk.
void TKarakterprotokollGammel::lagFagsider() {
    const bool b = m_utgave == Utgave::Rapp041b;
    const QStringList religion = Religionstittel2007(eldst());
    karakterside(s("Side3"),
                 {Terminfag(s("Kristendom"), religion, 1),
                  Terminfag(s("NorskHoved"), {s("Norsk"), s("Hovedmål"), s("skriftlig")}, 3),
                  Terminfag(s("NorskSide"), {QString(), s("Sidemål"), s("skriftlig")}, 5),
                  Terminfag(s("NorskMuntlig"), {QString(), s("Muntlig")}, 7),
                  Terminfag(s("Matematikk"), {s("Matematikk")}, 9)},
                 m_kryss);
    // Science changes both field and title between the editions, 105 for Rapp041b and 18 for the
    // others. The two must be changed together, or grades would stand under the wrong subject
    // name.
    karakterside(s("Side4"),
                 {Terminfag(s("EngSkr"), {s("Engelsk"), s("Skriftlig")}, 12),
                  Terminfag(s("EngMuntlig"), {QString(), s("Muntlig")}, 14),
                  Terminfag(s("Samfunnsfag"), {s("Samfunnsfag")}, 16),
                  b ? Terminfag(s("Naturfag"), {s("Naturfag")}, 105)
                    : Terminfag(s("Naturfag"), {s("Natur- og"), s("miljøfag")}, 18),
                  Terminfag(s("KunstHandverk"), {s("Kunst og"), s("håndverk")}, 20)},
                 m_kryss);
    karakterside(s("Side5"),
                 {Terminfag(s("Musikk"), {s("Musikk")}, 21),
                  b ? Terminfag(s("MatHelse"), {s("Mat og helse")}, 90)
                    : Terminfag(s("MatHelse"), {s("Heim-"), s("kunnskap")}, 22),
                  Terminfag(s("Kroppsoving"), {s("Kroppsøving")}, 23),
                  Terminfag(s("Andresprak"), {s("Norsk som"), s("andrespråk"), s("Skriftlig")}, 24),
                  Terminfag(s("AndrespMuntlig"), {QString(), QString(), s("Muntlig")}, 26)},
                 m_kryss);
    // Both branches make a Side6, so the pages that follow have the same names in all editions
    // although the subjects for deaf pupils differ in fields and number.
    if (b)
        karakterside(s("Side6"),
                     {Terminfag(s("NorskTegn"), {s("Norsk tegnspråk")}, 92),
                      Terminfag(s("NorskDove"), {s("Norsk for døve")}, 95),
                      Terminfag(s("Drama"), {s("Drama og rytmikk for døve")}, 100),
                      Terminfag(s("EngDoveSkr"), {s("Engelsk for døve"), s("Skriftlig")}, 97),
                      Terminfag(s("EngDoveMuntlig"), {QString(), s("Muntlig")}, 99)},
                     m_kryss);
    else
        karakterside(s("Side6"),
                     {Terminfag(s("Tegnsprak"), {s("Tegnspråk som"), s("førstespråk")}, 28),
                      Terminfag(s("NorskDove"), {s("Norsk for døve")}, 30),
                      Terminfag(s("Drama"), {s("Drama og"), s("rytmikk for døve")}, 32),
                      Terminfag(s("EngDove"), {s("Engelsk for døve")}, 33)},
                     m_kryss);
    // The language column reads the autumn value of field 35 alone; its heading explains the codes
    // 1 and 2.
    karakterside(s("Side7"),
                 {{s("SamiskSprak"),
                   {s("Samisk")},
                   {{s("dtxtSamiskSprak"), s("35-H"), s("1= 1.språk, 2=2.språk"), 16}}},
                  Terminfag(s("SamiskSkr"), {QString(), s("Skriftlig")}, 36),
                  Terminfag(s("SamiskMuntlig"), {QString(), s("Muntlig")}, 38),
                  Terminfag(s("SamiskKultur"), {s("Samisk språk"), s("og kultur")}, 40)},
                 m_kryss);
    QVector<Protokollfag> side8{
        Terminfag(s("FinskSkr"), {s("Finsk som"), s("andrespråk"), s("Skriftlig")}, 41),
        Terminfag(s("FinskMuntlig"), {QString(), QString(), s("Muntlig")}, 43)};
    if (eldst()) {
        // Terminfag makes the term columns of field 46, and the language from field 45 is then put
        // in front of them. Only the oldest protocol has this subject.
        Protokollfag morsmal = Terminfag(s("Morsmal"), {s("Annet morsmål")}, 46);
        morsmal.kolonner.prepend({s("dtxtMorsmalSprak"), s("45-H"), s("Språk"), 20});
        side8 << morsmal;
    }
    karakterside(s("Side8"), side8, m_kryss);
}

void TKarakterprotokollGammel::lagValgsider() {
    const QString terminer = s("Fag (1. termin/2. termin)");
    QVector<Protokollfag> tilvalg{
        Valgtfag(s("TilvalgFag"), {s("Tilvalgsfag")}, s("Fag"), "47", 40),
        Terminfag(s("TilvalgSkr"), {QString(), s("Skriftlig")}, 48),
        Terminfag(s("TilvalgMuntlig"), {QString(), s("Muntlig")}, 49),
        Terminfag(s("TilvalgProsjekt"), {QString(), s("Praktisk prosj.arbeid")}, 50)};
    // For Rapp007 and Rapp041 the elective subjects are the last subject page. In Rapp041b the
    // same list is held back and printed as Side11, after the pages for languages and programme
    // subjects.
    if (m_utgave != Utgave::Rapp041b) {
        karakterside(s("Side9"), tilvalg, m_kryss);
        return;
    }
    // Field 107 gives the term columns. The name of the language is composed from field 101 by a
    // function, so that column has no field name of its own.
    Protokollfag sprak = Terminfag(s("Sprak"), {}, 107);
    sprak.kolonner.prepend({s("dtxtSprak"), QString(), s("Språk (1. termin/2. termin)"), 40,
                            [](const DataPipeline& p) { return Sammensatt(p, s("101")); }});
    sprak.tittel = {s("Fremmedspråk / språklig fordypning")};
    karakterside(s("Side9"), {Terminfag(s("Elevrad"), {s("Elevrådsarbeid")}, 91), sprak}, m_kryss);
    karakterside(s("Side10"),
                 {Valgtfag(s("ProgramFag"), {s("Programfag til valg")}, terminer, "109", 40),
                  Terminfag(s("ProgramSkr"), {QString(), s("Skriftlig")}, 88),
                  Terminfag(s("ProgramMuntlig"), {QString(), s("Muntlig")}, 89),
                  Terminfag(s("ProgramProsjekt"), {QString(), s("Praktisk prosj.arbeid")}, 87)},
                 m_kryss);
    karakterside(s("Side11"), tilvalg, m_kryss);
}

// The left texts repeat the Bokmål wording of the front page and the page titles letter by letter.
// When a title is reworded here or on a page, its pair must follow.
Ordliste TKarakterprotokollGammel::nynorskOrd() const {
    Ordliste ord = Protokollord2007();
    ord << qMakePair(s("obligatoriske fag og tilvalgsfag/programfag/fremmedspråk"),
                     s("obligatoriske fag og tilvalsfag/programfag/språkval"))
        << qMakePair(s("Fravær"), s("Fråvær")) << qMakePair(s("Dager/timer"), s("Dagar/timar"))
        << qMakePair(s("Vedlegg: Lærere"), s("Vedlegg: Lærarar"));
    // These three headings are found only on the pages of Rapp041b, so the other editions do
    // without the pairs.
    if (m_utgave == Utgave::Rapp041b)
        ord << qMakePair(s("Norsk tegnspråk"), s("Norsk teiknspråk"))
            << qMakePair(s("Fremmedspråk / språklig fordypning"),
                         s("Framandspråk / språkleg fordjuping"))
            << qMakePair(s("Programfag til valg"), s("Programfag til val"));
    return ord;
}

} // namespace

void RegistrerKarakterprotokollGammel() {
    const QPair<const char*, Utgave> former[] = {{"TRapp_007", Utgave::Rapp007},
                                                 {"TRapp_041", Utgave::Rapp041},
                                                 {"TRapp_041b", Utgave::Rapp041b}};
    // The edition is copied into the function under a new name: a structured binding cannot be
    // captured directly in C++17, and a reference would not outlast the loop.
    for (const auto& [navn, utgave] : former)
        RegistrerRapportskjema(s(navn), [u = utgave](QWidget* eier, const Utvalg& utvalg) {
            return new TKarakterprotokollGammel(eier, utvalg, u);
        });
}
