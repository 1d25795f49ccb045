// The diploma protocols from 2007-2008 (reports 75 and 88). All data is read when the form is
// made: the cross table of the pupils' spring grades (one field per grade field), the electives
// of the last three years, the pupils' remarks, the remarks on single grades and the teachers.
// Every page is a section; report 88 prints the module subjects of the preparatory adult
// education in place of the compulsory-school subjects.

#include "reports/Vitnemalsprotokoll.h"

#include "platform/ui/Malform.h"
#include "reports/Protokollgrunnlag.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace {

// Decodes the UTF-8 literals with Norwegian letters. Table fields and the columns bound to them
// are both named through it, so a name such as "Fravær8" comes out the same on both sides.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Reads the active written form at each call. It serves the texts that are picked directly in code
// instead of through a word list.
bool erNynorsk() {
    return malformFraKode(AktivMalform) == Malform::Nynorsk;
}

// A standpoint column and, unless `eks` is below 0, an exam column (0: bound to no field).
Protokollfag Avgangsfag(const QString& navn, const QStringList& tittel, int stp, int eks = 0,
                        const QString& stpTittel = QStringLiteral("St.punkt"),
                        const QString& eksTittel = QStringLiteral("Prøve")) {
    // A grade field's number, written as text, is also its field name in the cross table: 9 gives
    // "9". 0 gives an empty name, so the column is printed but has no field to read.
    const auto felt = [](int id) { return id > 0 ? QString::number(id) : QString(); };
    // Column names are built from `navn`: "Matematikk" with 9 and 10 gives dtxtMatematikk_St bound
    // to "9" and dtxtMatematikk_Pr bound to "10". The names must therefore differ between the
    // subjects of a page.
    Protokollfag f{navn,
                   tittel,
                   {{QStringLiteral("dtxt") + navn + QStringLiteral("_St"), felt(stp), stpTittel,
                     eks < 0 ? 13 : 8.7}}}; // a subject of one column gets room for its title
    if (eks >= 0)                           // below 0: the subject has no exam
        f.kolonner.append(
            {QStringLiteral("dtxt") + navn + QStringLiteral("_Pr"), felt(eks), eksTittel});
    return f;
}

// Report 75 and report 88 share everything but their subject pages.
class TVitnemalsprotokoll : public TProtokollskjema {
protected:
    TVitnemalsprotokoll(QWidget* eier, const Utvalg& u);

    // The three lines are what differs between the two covers; the heading and the school year are
    // added here. It hides the base class's function of the same name, which the body therefore
    // calls with its class name.
    void lagForside(const QString& linje2, const QString& linje3, const QString& linje4);
    Report* ordenside(const QString& adferd);
    const ReportTable& kryss() const { return m_kryss; }
    // Adds the year the school year ends: "Avgangskarakterer " with "2007-2008" gives
    // "Avgangskarakterer 2008". The word has to bring its own trailing space.
    QString sidetittel(const QString& ord) const { return ord + m_ar.right(4); }

    // One to three rows per pupil, since a pupil may have had different electives in different
    // years. It is therefore a table of its own and not fields in the cross table.
    ReportTable m_valgfag;
    // One row per pupil, with all the pupil's remarks gathered in one text.
    ReportTable m_elevMerknad;

private:
    void FyllMemTabellKarakter();
    void FyllMemTabellElevValgfag();
    void FyllMemTabellElevMerknad();

    // One row per pupil. The named fields are fixed; the grade fields are added as grades are
    // read, so a grade field that no pupil in the class has a spring grade in does not become a
    // field here.
    ReportTable m_kryss;
};

// The base class is constructed first, and the class id and school used below come from it. The
// tables are filled here so that they are complete before the constructors of the two reports
// start laying out pages.
TVitnemalsprotokoll::TVitnemalsprotokoll(QWidget* eier, const Utvalg& u)
    : TProtokollskjema(eier, u, QStringLiteral("VelgKlasse3")) {
    FyllMemTabellKarakter();
    m_karMerknad =
        Karaktermerknader(DM_Skjema->dbData, m_klasseId, m_skole.malform, Merknadsart::Varmerknad);
    FyllMemTabellElevValgfag();
    FyllMemTabellElevMerknad();
}

// Works in two passes: first a row per pupil with the fixed fields, then the grades, each set in
// the row its pupil year got in the first pass. A pupil without grades thus still has a row.
void TVitnemalsprotokoll::FyllMemTabellKarakter() {
    m_kryss = ReportTable({s("ElevArId"), s("Nr"), s("Navn"), s("PersNr"), s("ElevFritatt"),
                           s("ElevMerknad"), s("Fravær8"), s("Fravær9"), s("Fravær10")});
    Database& db = DM_Skjema->dbData;
    // Pupil year id to row number in the cross table, the link between the two passes.
    QHash<int, int> rader;
    // The extra columns asked for with the pupils. Each name looked up in `e.felt` below has to be
    // in this list too, spelled the same way.
    const QStringList felt{s("Fritatt"),         s("Merknad"),         s("FravDagerTrinn8"),
                           s("PermisjonTrinn8"), s("FravTimerTrinn8"), s("FravDagerTrinn9"),
                           s("PermisjonTrinn9"), s("FravTimerTrinn9"), s("Term1FravDager"),
                           s("Term2FravDager"),  s("Permisjon"),       s("Term1FravTimer"),
                           s("Term2FravTimer")};
    for (const Protokollelev& e : LesProtokollelever(db, m_klasseId, felt)) {
        const auto t = [&e](const char* f) { return Tallverdi(e.felt[s(f)]); };
        // Absence for years 8 and 9 is stored as a total for the year, while year 10 is the sum of
        // two terms. Leave is subtracted from the days only: 5 and 4 days with 2 days of leave
        // give 7, and the hours are passed on unreduced.
        rader.insert(
            e.elevArId,
            m_kryss.appendRow(
                {e.elevArId, e.nr, e.navn, e.persNr,
                 e.felt[s("Fritatt")].toBool() ? s("x") : QString(),
                 e.felt[s("Merknad")].toString().trimmed().isEmpty() ? QString() : s("x"),
                 Fravarstekst(t("FravDagerTrinn8") - t("PermisjonTrinn8"), t("FravTimerTrinn8")),
                 Fravarstekst(t("FravDagerTrinn9") - t("PermisjonTrinn9"), t("FravTimerTrinn9")),
                 Fravarstekst(t("Term1FravDager") + t("Term2FravDager") - t("Permisjon"),
                              t("Term1FravTimer") + t("Term2FravTimer"))}));
    }
    // Sorting by KarakterId adds the grade fields in number order. Sorting by Id after that means
    // that if a pupil has two spring rows for one field, the row with the higher Id is set last
    // and is the one that stands. A NULL in Sluttet counts as not having left.
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, ElevKarakter.Karakter, "
                    "ElevKarakter.Merknad FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = "
                    "ElevKarakter.ElevArId WHERE ElevAr.KlasseId = ? AND (ElevAr.Sluttet IS NULL "
                    "OR ElevAr.Sluttet = FALSE) AND ElevKarakter.Termin = 'V' ORDER BY "
                    "ElevKarakter.KarakterId, ElevKarakter.Id"),
                {m_klasseId});
    while (q.next()) {
        const auto rad = rader.constFind(q.value(0).toInt());
        // A grade whose pupil got no row in the first pass is passed over, so this query never
        // adds pupils to the protocol.
        if (rad == rader.cend())
            continue;
        // The plain number as text, the same form Avgangsfag gives its columns; the two must stay
        // alike, or the columns would find no grades.
        const QString navn = QString::number(q.value(1).toInt());
        // Runs for every grade and not once per field, so it relies on addField leaving a field
        // that is already there as it is.
        m_kryss.addField(navn);
        // The remark is read along with the grade because the printed cell is made from both.
        m_kryss.setValue(*rad, navn, VaskKarakter(MerketKarakter(q.value(2), q.value(3))));
    }
}

// The electives are stored as pairs of grade fields, the name in the odd one and the grade in the
// next: 155/156 for year 10, 157/158 for year 8 and 159/160 for year 9. The pairs are collected
// per pupil first and then turned into rows.
void TVitnemalsprotokoll::FyllMemTabellElevValgfag() {
    m_valgfag = ReportTable({s("ElevArId"), s("Nr"), s("Navn"), s("ValgfagNavn"), s("Karakter")});
    Database& db = DM_Skjema->dbData;
    QHash<int, QHash<int, QString>> karakterer; // pupil year -> grade field -> grade
    QSqlQuery k = db.exec(
        QStringLiteral("SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, "
                       "ElevKarakter.Karakter FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = "
                       "ElevKarakter.ElevArId WHERE ElevAr.KlasseId = ? AND ElevAr.SkoleId = ? AND "
                       "ElevKarakter.Termin = 'V' AND ElevKarakter.KarakterId IN "
                       "(155, 156, 157, 158, 159, 160) ORDER BY ElevKarakter.Id"),
        {m_klasseId, BrukerTilgang.SkoleId});
    // The rows come in Id order and each assignment replaces the one before, so the last stored
    // value counts. Trimming keeps stray blanks from making two equal elective names look
    // different in the comparisons below.
    while (k.next())
        karakterer[k.value(0).toInt()][k.value(1).toInt()] = k.value(2).toString().trimmed();
    // Every pupil year of the class, leavers too.
    QSqlQuery e = db.exec(
        QStringLiteral("SELECT ElevAr.Id, ElevAr.Nr, Elev.Etternavn, Elev.Fornavn FROM ElevAr "
                       "JOIN Elev ON Elev.Id = ElevAr.ElevId WHERE ElevAr.KlasseId = ? ORDER BY "
                       "ElevAr.Nr, %1")
            .arg(Navnenokkel()),
        {m_klasseId});
    while (e.next()) {
        const int id = e.value(0).toInt();
        // A pupil year without any of these fields gives an empty hash, and each lookup in it an
        // empty text.
        const QHash<int, QString> g = karakterer.value(id);
        const QString n10 = g.value(155), n8 = g.value(157), n9 = g.value(159);
        // The first row is written whether or not there is a year-10 elective, so every pupil is
        // listed with number and name.
        m_valgfag.appendRow(
            {id, e.value(1).toInt(), Personnavn(e.value(2), e.value(3)), n10, g.value(156)});
        // An elective kept over several years is printed once, with the grade of the latest year.
        // With A in years 8 and 9 and B in year 10, the rows are B and then A with the year-9
        // grade; the year-8 row is dropped because year 9 has the same name.
        if (n8 != n10 && n8 != n9)
            m_valgfag.appendRow({id, QVariant(), QString(), n8, g.value(158)});
        // Compared with year 10 only, since the test above has already left out a year-8 row of
        // the same name. Number and name are empty in these follow-up rows, so the pupil is named
        // just once.
        if (n9 != n10)
            m_valgfag.appendRow({id, QVariant(), QString(), n9, g.value(160)});
    }
}

// The left join gives one record per remark and a single record with a NULL remark for a pupil
// without any. The loop folds the records of a pupil into one table row.
void TVitnemalsprotokoll::FyllMemTabellElevMerknad() {
    m_elevMerknad = ReportTable({s("Nr"), s("Navn"), s("Merknad")});
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT ElevAr.Id, ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, "
                       "ElevMerknad.Merknad FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId LEFT "
                       "JOIN ElevMerknad ON ElevMerknad.ElevArId = ElevAr.Id WHERE ElevAr.KlasseId "
                       "= ? AND (ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY "
                       "ElevAr.Nr, %1, ElevAr.Id, ElevMerknad.Id")
            .arg(Navnenokkel()),
        {m_klasseId});
    // 0 stands for "no pupil yet", which works as long as no pupil year has the id 0.
    int forrige = 0;
    int rad = -1;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // A new id starts a new row. This needs all records of a pupil to follow each other, which
        // ElevAr.Id in the ORDER BY secures even when two pupils share number and name.
        if (id != forrige) {
            rad = m_elevMerknad.appendRow(
                {q.value(1).toInt(), Personnavn(q.value(2), q.value(3)), QString()});
            forrige = id;
        }
        const QString merknad = q.value(4).toString();
        // Checked after the row is made, so a pupil without remarks keeps a row with an empty
        // text.
        if (q.value(4).isNull())
            continue;
        const QString hittil = m_elevMerknad.value(rad, s("Merknad")).toString();
        // The line break goes between remarks only: "A" and then "B" become "A", a line break and
        // "B", while a first remark gets none in front of it.
        m_elevMerknad.setValue(rad, s("Merknad"),
                               hittil.isEmpty() ? merknad : hittil + u'\n' + merknad);
    }
}

void TVitnemalsprotokoll::lagForside(const QString& linje2, const QString& linje3,
                                     const QString& linje4) {
    // Each entry is a label's name, text, size and whether it is bold. SettNynorskFov later finds
    // lblAvgangskarakterer by this name, so the two must be changed together.
    TProtokollskjema::lagForside(
        {{"lblProtokollFor", s("Protokoll for"), 24, true},
         {"lblAvgangskarakterer", linje2, 24, true},
         {"lblSkolearet", (erNynorsk() ? s("Skuleåret ") : s("Skoleåret ")) + m_ar, 20, true},
         {"lblSkoletype1", linje3, 12, false},
         {"lblSkoletype2", linje4, 12, false}});
}

// The title of the conduct column is a parameter because the reports use different words,
// "Oppførsel" in report 75 and "Atferd" in report 88. Each word is also a key in that report's
// Nynorsk list and has to match it.
Report* TVitnemalsprotokoll::ordenside(const QString& adferd) {
    // Order and conduct get room for their whole titles.
    Protokollfag orden = Avgangsfag(s("Orden"), {s("Orden")}, 51, -1);
    Protokollfag oppforsel = Avgangsfag(s("Adferd"), {adferd}, 52, -1);
    // Replaces the width of 13 that Avgangsfag gives a subject without an exam column.
    orden.kolonner[0].bredde = oppforsel.kolonner[0].bredde = 14;
    Report* side = karakterside(
        s("Side2"),
        {{s("PersNr"), {s("Fødsels-"), s("nummer")}, {{s("PersNr"), s("PersNr"), QString(), 24}}},
         orden,
         oppforsel,
         {s("Fravar"),
          {s("Fravær")},
          {{s("Fravær8"), s("Fravær8"), s("8. trinn"), 13},
           {s("Fravær9"), s("Fravær9"), s("9. trinn"), 13},
           {s("Fravær10"), s("Fravær10"), s("10. trinn"), 13}}},
         {s("Fritatt"),
          {s("Fritatt for"), s("fagkarakterer"), s("(sett x)")},
          {{s("ElevFritatt"), s("ElevFritatt"), QString(), 18}}},
         {s("Merknad"),
          {s("Merknader"), s("(sett x)")},
          {{s("ElevMerknad"), s("ElevMerknad"), QString(), 14}}}},
        kryss());
    lagSignaturer(side->pageFooter());
    // Has to follow lagSignaturer, which fills the footer. The date and the head's signature, each
    // with its line, are taken out again on this page.
    for (const char* navn : {"linDato", "lblDato", "linRektor", "lblRektorsUnderskrift"})
        side->pageFooter()->removeItem(s(navn));
    return side;
}

// ---- Report 75 -------------------------------------------------------------------------------

class TRapp_075 : public TVitnemalsprotokoll {
public:
    TRapp_075(QWidget* eier, const Utvalg& u);

protected:
    // A virtual call from a base class constructor would not reach this override; it is in effect
    // from the time this class's own constructor body runs.
    Ordliste nynorskOrd() const override;

private:
    void FyllMemTabellLerer();
    void lagSider();
    bool montessori() const { return Montessori(AktivPedagogikk); }
};

// The order matters: the teacher table is filled before lagSider, which ends with the teacher
// page, and the written form and school type are set last, when cover, pages and common texts are
// all in place.
TRapp_075::TRapp_075(QWidget* eier, const Utvalg& u) : TVitnemalsprotokoll(eier, u) {
    FyllMemTabellLerer();
    lagForside(s("avgangskarakterer"), s("for elever i grunnskolen"),
               s("obligatoriske fag og tilvalgsfag/programfag/fremmedspråk"));
    lagSider();
    settFellestekster(sidetittel(erNynorsk() ? s("Avgangskarakterar ") : s("Avgangskarakterer ")),
                      u.tekst(QStringLiteral("txtDatert")));
    SettMalformOgSkoletype();
}

void TRapp_075::FyllMemTabellLerer() {
    // School years are compared as text throughout this class. That gives the order in time
    // because they all have the form "2007-2008", with four digits in each year; "2007-2008"
    // itself is not after 2008 here.
    const bool etter2008 = m_ar > QStringLiteral("2007-2008");
    // The lines are appended in groups, some depending on the year. Each has the subject ids it
    // covers, the Bokmål title and the Nynorsk title, which is empty where none is given.
    QVector<Lererlinje> linjer;
    if (etter2008)
        linjer << Lererlinje{{80}, s("Religion, livssyn og etikk"), {}}
               << Lererlinje{{87}, s("Religion, livssyn og etikk samisk"), {}}
               << Kristendomslinjer(
                      s("Kristendomskunnskap med filosofi-, religions- og livssynskunnskap"));
    else
        linjer << Kristendomslinjer2007();
    linjer << Grunnskolelinjer(m_ar, montessori())
           << Lererlinje{{56},
                         s("Fremmedspråk/språklig fordypning"),
                         s("Framandspråk/språkleg fordjuping")};
    // The optional subjects follow the same divide as the page for them, Side13, which lagSider
    // makes for 2007-2008 only.
    if (!etter2008)
        linjer << Tilvalgslinjer2007();
    linjer << Lererlinje{{81}, s("Utdanningsvalg"), s("Utdanningsval")}
           << Lererlinje{{88}, s("Arbeidslivsfag"), {}}
           << Lererlinje{{90}, s("Valgfag"), s("Valfag")} << Lererlinje{{93}, s("Arbeid"), {}}
           << Lererlinje{{94}, s("Kristendom, religion, livssyn og etikk"), {}}
           << Lererlinje{{95}, s("Religion, livssyn og etikk"), {}}
           << Lererlinje{{96}, s("Kristendom, religion, livssyn og etikk samisk"), {}};
    // Joins the subject teachers found for the class, and the contact teachers, to the lines
    // chosen above.
    m_lerere = Lerertabell(Faglerere(DM_Skjema->dbData, BrukerTilgang.SkoleId, m_klasseId),
                           m_klasseId, m_kontaktlerere, linjer);
}

// The Christianity subject the school shows: title and standpoint and exam fields.
struct Kristendomsfag {
    QString tittel;
    // 0 in both fields means that the school shows none of these subjects; Avgangsfag then makes
    // columns bound to no field.
    int stp = 0;
    int eks = 0;
};

// Reads which subjects the school has set to be shown and returns the first of them in a fixed
// order of preference, because the page has room for one such subject.
Kristendomsfag VistKristendomsfag() {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT DISTINCT FagId FROM FagVis WHERE SkoleId = ? AND Vis = TRUE"),
        {BrukerTilgang.SkoleId});
    QSet<int> vist;
    while (q.next())
        vist.insert(q.value(0).toInt());
    // The order of the entries is the order of preference: a school showing both 82 and 85 gets
    // 82, with fields 138 and 139. A new entry must be placed with that in mind.
    const struct {
        int fag;
        const char* tittel;
        int stp, eks;
    } rekkefolge[] = {{82, "Kristendoms-, religions- og livssynskunnskap", 138, 139},
                      {83, "Kristendomskunnskap", 140, 141},
                      {84, "Kristendomskunnskap for katolske skoler", 143, 144},
                      {85, "Kristendomskunnskap med filosofi-, religions- og livssynsk.", 145, 146},
                      {86, "Kristendoms-, religions- og livssynskunnskap", 147, 148},
                      {89, "Kristendomskunnskap med religions- og livssynsorientering", 153, 154},
                      {97, "Filosofi", 168, 169}};
    for (const auto& r : rekkefolge)
        if (vist.contains(r.fag))
            return {s(r.tittel), r.stp, r.eks};
    // Empty title and zero fields. The column pair on Side12 is still laid out, so the page looks
    // the same for every school but holds no grades there.
    return {};
}

// Makes the pages in print order. The school year and the school's pedagogy decide which grade
// fields, titles and pages are used, since a subject got new field numbers when its curriculum
// changed.
void TRapp_075::lagSider() {
    const QString& ar = m_ar;
    const bool ar0708 = ar == QStringLiteral("2007-2008");
    const bool mont = montessori();
    ordenside(s("Oppførsel"));
    // Religion, by curriculum.
    const bool fra2015 = ar >= QStringLiteral("2015-2016");
    // The standpoint field; the exam field is always the next number. 2007-2008 gives 1 and 2,
    // 2014-2015 gives 135 and 136, and 2015-2016 gives 162 and 163, or 164 and 165 at a Montessori
    // school.
    const int rle = ar0708 ? 1 : !fra2015 ? 135 : mont ? 164 : 162;
    // One string per printed title line. Montessori schools keep the title "Religion, livssyn og
    // etikk" after 2015 although their field numbers change, so title and field do not follow
    // quite the same test.
    const QStringList rleTittel =
        ar0708 ? QStringList{s("Kristendoms-,"), s("religions- og"), s("livssynskunnskap")}
        : (!fra2015 || mont) ? QStringList{s("Religion,"), s("livssyn"), s("og etikk")}
                             : QStringList{s("Kristendom,"), s("religion,"), s("livssyn og etikk")};
    const Protokollfag religion = Avgangsfag(s("RLE"), rleTittel, rle, rle + 1);
    // Mathematics has one standpoint grade and two exams. Avgangsfag makes at most two columns, so
    // the oral exam, field 11, is a subject of its own without a title, placed straight after.
    const Protokollfag matematikk[] = {
        Avgangsfag(s("Matematikk"), {s("Matematikk")}, 9, 10, s("St.punkt"), s("Prøve, skriftlig")),
        {s("MatematikkMuntlig"), {}, {{s("dtxtMatematikkMuntlig"), s("11"), s("Prøve, muntlig")}}}};
    // In 2007-2008 the two written forms of Norwegian share one written exam, field 133, which is
    // given its own column. In the other years each form has an exam field beside its standpoint,
    // 4 and 6.
    if (ar0708)
        karakterside(
            s("Side3"),
            {religion,
             Avgangsfag(s("NorskHoved"), {s("Norsk"), s("Hovedmål"), s("skriftlig")}, 3, -1),
             Avgangsfag(s("NorskSide"), {QString(), s("Sidemål"), s("skriftlig")}, 5, -1),
             {s("NorskEksamen"),
              {QString(), s("Norsk"), s("skriftlig")},
              {{s("dtxtNorskEksamen"), s("133"), s("Prøve")}}},
             Avgangsfag(s("NorskMuntlig"), {QString(), s("Muntlig")}, 7, 8),
             matematikk[0],
             matematikk[1]},
            kryss());
    else
        karakterside(
            s("Side3b"),
            {religion,
             Avgangsfag(s("NorskHoved"), {s("Norsk"), s("Hovedmål"), s("skriftlig")}, 3, 4),
             Avgangsfag(s("NorskSide"), {QString(), s("Sidemål"), s("skriftlig")}, 5, 6),
             Avgangsfag(s("NorskMuntlig"), {QString(), s("Muntlig")}, 7, 8), matematikk[0],
             matematikk[1]},
            kryss());
    const bool fra2021 = ar >= QStringLiteral("2021-2022");
    // Again the exam is the next number: 12 and 13 before 2021-2022, then 237 and 238, or 245 and
    // 246 at Montessori schools. The oral fields, 14 and 15, are the same in all years.
    const int engelsk = !fra2021 ? 12 : mont ? 245 : 237;
    Report* side4 =
        karakterside(s("Side4"),
                     {Avgangsfag(s("EngSkr"), {s("Engelsk"), s("Skriftlig")}, engelsk, engelsk + 1),
                      Avgangsfag(s("EngMuntlig"), {QString(), s("Muntlig")}, 14, 15),
                      Avgangsfag(s("Samfunnsfag"), {s("Samfunnsfag")}, 16, 17),
                      Avgangsfag(s("Naturfag"), {s("Naturfag")}, 105, 106),
                      Avgangsfag(s("KunstHandverk"), {s("Kunst og"), s("håndverk")}, 20, -1),
                      Avgangsfag(s("Musikk"), {s("Musikk")}, 21, -1),
                      Avgangsfag(s("MatHelse"), {s("Mat og"), s("helse")}, 90, -1)},
                     kryss());
    if (fra2021) // one English grade from 2021-2022: no written/oral split
        for (const char* navn : {"lblEngSkr2", "lbldtxtEngMuntlig_St"})
            side4->columnHeader()->item(s(navn))->setVisible(false);
    karakterside(s("Side6"),
                 {Avgangsfag(s("NorskTegnSkr"), {s("Norsk tegnspråk"), s("Skriftlig")}, 92, 93),
                  Avgangsfag(s("NorskTegnMuntlig"), {QString(), s("Muntlig")}, 123, 94),
                  Avgangsfag(s("NorskDove"), {s("Norsk for døve")}, 95, 96),
                  Avgangsfag(s("Drama"), {s("Drama og rytmikk"), s("for døve")}, 100, -1),
                  Avgangsfag(s("EngDoveSkr"), {s("Engelsk for døve"), s("Skriftlig")}, 97, 98),
                  Avgangsfag(s("EngDoveMuntlig"), {QString(), s("Muntlig")}, 99, 108)},
                 kryss());
    // Fields 130 and 131 up to 2008-2009, 149 and 150 up to 2014-2015, and 166 and 167 from
    // 2015-2016. Montessori schools are not treated differently here, unlike for the ordinary
    // subject.
    const int samiskRle = ar < QStringLiteral("2009-2010") ? 130 : !fra2015 ? 149 : 166;
    // Uses the same year limits as the field number above; a change to one must be made in both,
    // or grades would print under the wrong title.
    const QString samiskTittel = ar < QStringLiteral("2009-2010") ? s("KRL")
                                 : !fra2015                       ? s("RLE")
                                                                  : s("KRLE");
    karakterside(s("Side7"),
                 {Avgangsfag(s("RLE_Samisk"), {samiskTittel}, samiskRle, samiskRle + 1),
                  Avgangsfag(s("SamfunnsfagSamisk"), {s("Samfunnsfag")}, 124, 125),
                  Avgangsfag(s("NaturfagSamisk"), {s("Naturfag")}, 126, 127),
                  Avgangsfag(s("Duodji"), {s("Duodji")}, 132, -1),
                  Avgangsfag(s("MusikkSamisk"), {s("Musikk - samisk")}, 128, -1),
                  Avgangsfag(s("MatHelseSamisk"), {s("Mat og"), s("helse")}, 129, -1)},
                 kryss());
    // Not every column here is a grade: field 110 holds the Sami level and field 122 the area or
    // language, which gets a wider column for its text.
    karakterside(
        s("Side8"),
        {Avgangsfag(s("NorskAndreSkr"), {s("Norsk som"), s("andrespråk"), s("Skriftlig")}, 24, 25),
         Avgangsfag(s("NorskAndreMuntlig"), {QString(), QString(), s("Muntlig")}, 26, 27),
         {s("SamiskNiva"), {s("Samisk")}, {{s("dtxtSamiskNiva"), s("110"), s("Nivå 1/2/3")}}},
         Avgangsfag(s("SamiskSkr"), {QString(), s("Skriftlig")}, 111, 112),
         Avgangsfag(s("SamiskMuntlig"), {QString(), s("Muntlig")}, 113, 114),
         {s("Omrade"), {s("Område/språk")}, {{s("dtxtOmrade"), s("122"), QString(), 20}}}},
        kryss());
    // Three level columns on three consecutive grade fields from `forste`: 115 gives "115", "116"
    // and "117" under "Nivå 1" to "Nivå 3". The number is also added to the column name to keep
    // the three apart.
    const auto nivaer = [](const QString& navn, const QStringList& tittel, int forste) {
        Protokollfag f{navn, tittel, {}};
        for (int i = 0; i < 3; ++i)
            f.kolonner.append({QStringLiteral("dtxt%1%2").arg(navn).arg(i + 1),
                               QString::number(forste + i), QStringLiteral("Nivå %1").arg(i + 1)});
        return f;
    };
    karakterside(
        s("Side9"),
        {Avgangsfag(s("FinskSkr"), {s("Finsk som"), s("andrespråk"), s("Skriftlig")}, 41, 42),
         Avgangsfag(s("FinskMuntlig"), {QString(), QString(), s("Muntlig")}, 43, 44),
         nivaer(s("Morsmal"), {s("Språklige minoriteter"), s("Morsmål")}, 115),
         nivaer(s("GrunnlNorsk"), {QString(), s("Grunnl. norsk")}, 118)},
        kryss());
    // Field 101 holds the name of the language, hence the wide column; 107 is the standpoint and
    // 103 the exam. The numbers do not follow each other, so the columns are written out without
    // Avgangsfag.
    Protokollfag sprak{s("Sprak"),
                       {s("Fremmedspråk / språklig fordypning")},
                       {{s("dtxtSprak"), s("101"), s("Språk"), 44.5},
                        {s("dtxtSprak_St"), s("107"), s("St.p.")},
                        {s("dtxtSprak_Pr"), s("103"), s("Prøve")}}};
    karakterside(s("Side10"),
                 {Avgangsfag(s("Kroppsoving"), {s("Kroppsøving")}, 23, -1),
                  Avgangsfag(s("Elevrad"), {s("Elevrådsarbeid")}, 91, -1), sprak},
                 kryss());
    // Bound to the elective table and not the cross table, so a pupil can take up several lines on
    // this page.
    karakterside(s("Side11"),
                 {{s("Valgfag"),
                   {s("Valgfag")},
                   {{s("ValgfagNavn"), s("ValgfagNavn"), QString(), 50},
                    {s("Karakter"), s("Karakter"), s("St.p.")}}}},
                 m_valgfag);
    const Kristendomsfag krl = VistKristendomsfag();
    // Both written forms are chosen here because nynorskOrd has no entry for these titles.
    const QString karriere =
        ar0708 ? (erNynorsk() ? s("Programfag til val") : s("Programfag til valg"))
               : (erNynorsk() ? s("Utdanningsval") : s("Utdanningsvalg"));
    // The work column: "Arbeid" without an exam at Montessori schools from 2015-2016.
    const Protokollfag arbeid = fra2015 && mont
                                    ? Avgangsfag(s("Arbeid"), {s("Arbeid")}, 161, -1)
                                    : Avgangsfag(s("Arbeid"), {s("Arbeidslivsfag")}, 151, 152);
    // `krl` may be the empty subject, whose 0 fields give unbound columns. The career subject
    // changes field with its title, 121 in 2007-2008 and 137 later.
    karakterside(s("Side12"),
                 {Avgangsfag(s("KRL"), {krl.tittel, s("(kun privatskoler)")}, krl.stp, krl.eks),
                  Avgangsfag(s("Dannelse"), {s("Dannelse")}, 170, -1),
                  Avgangsfag(s("Utdanningsvalg"), {karriere}, ar0708 ? 121 : 137, -1), arbeid},
                 kryss());
    // The school's and pupils' own choice and the optional subjects are printed for 2007-2008
    // only. In other years the page names go from Side12 straight to Side14.
    if (ar0708)
        karakterside(s("Side13"),
                     {Avgangsfag(s("SkolensValg"), {s("Skolens og "), s("elevenes valg")}, 134, -1),
                      {s("Tilvalg"),
                       {s("Tilvalgsfag")},
                       {{s("dtxtTilvalgFag"), s("47"), s("Fag"), 49.7},
                        {s("dtxtTilvalgSkr"), s("48"), s("Skriftlig")},
                        {s("dtxtTilvalgMuntlig"), s("49"), s("Muntlig")},
                        {s("dtxtTilvalgProsjekt"), s("50"), s("Praktisk prosj.arbeid"), 14}}}},
                     kryss());
    merknadside(s("Side14"), QString(), m_elevMerknad);
    karaktermerknadside(s("Side15"));
    lererside(s("Side16"));
}

// The keys are the Bokmål captions as the pages above write them, one entry per title line. A
// caption changed there needs the same change here to keep its translation. "skriftlig" and
// "Skriftlig" both occur and have an entry each.
Ordliste TRapp_075::nynorskOrd() const {
    Ordliste ord{{s("Skole"), s("Skule")},
                 {s("Navn"), s("Namn")},
                 {s("for elever i grunnskolen"), s("for elevar i grunnskulen")},
                 {s("obligatoriske fag og tilvalgsfag/programfag/fremmedspråk"),
                  s("obligatoriske fag og tilvalsfag/programfag/framandspråk")},
                 {s("avgangskarakterer"), s("avgangskarakterar")},
                 {s("Fritatt for"), s("Friteken for")},
                 {s("fagkarakterer"), s("fagkarakterar")},
                 {s("(sett x)"), s("(set x)")},
                 {s("Merknader"), s("Merknadar")},
                 {s("Kontaktlærer"), s("Kontaktlærar")},
                 {s("Hovedmål"), s("Hovudmål")},
                 {s("skriftlig"), s("skriftleg")},
                 {s("Skriftlig"), s("Skriftleg")},
                 {s("Muntlig"), s("Munnleg")},
                 {s("Prøve, skriftlig"), s("Prøve, skriftleg")},
                 {s("Prøve, muntlig"), s("Prøve, munnleg")},
                 {s("håndverk"), s("handverk")},
                 {s("Norsk tegnspråk"), s("Norsk teiknspråk")},
                 {s("Språklige minoriteter"), s("Språklege minoritetar")},
                 {s("Fremmedspråk / språklig fordypning"), s("Framandspråk / språkleg fordjuping")},
                 {s("Valgfag"), s("Valfag")},
                 {s("(kun privatskoler)"), s("(kun privatskule)")},
                 {s("elevenes valg"), s("elevanes val")},
                 {s("Tilvalgsfag"), s("Tilvalsfag")},
                 {s("Underskrift lærere"), s("Underskrift lærarar")},
                 {s("Vedlegg: Lærere"), s("Vedlegg: Lærarar")},
                 {s("Lærere"), s("Lærarar")}};
    // Up to and including 2023-2024 the conduct column is "Åtferd" in Nynorsk; from 2024-2025 no
    // entry is added, and "Oppførsel" is kept.
    if (m_ar <= QStringLiteral("2023-2024"))
        ord.append({s("Oppførsel"), s("Åtferd")});
    return ord;
}

// ---- Report 88 -------------------------------------------------------------------------------

class TRapp_088 : public TVitnemalsprotokoll {
public:
    TRapp_088(QWidget* eier, const Utvalg& u);

private:
    void lagSider();
    // Only the cover and the order and conduct page change their captions.
    void SettNynorskFov();
};

// As in report 75, the teacher table is made before the pages. A line may cover several subject
// ids: teachers of 120 and 121 both come under "Norsk".
TRapp_088::TRapp_088(QWidget* eier, const Utvalg& u) : TVitnemalsprotokoll(eier, u) {
    m_lerere = Lerertabell(Faglerere(DM_Skjema->dbData, BrukerTilgang.SkoleId, m_klasseId),
                           m_klasseId, m_kontaktlerere,
                           {{{120, 121}, s("Norsk"), {}},
                            {{108, 109, 110}, s("Matematikk"), {}},
                            {{103, 104}, s("Engelsk"), {}},
                            {{132}, s("Samfunnsfag"), {}},
                            {{115}, s("Naturfag"), {}},
                            {{127, 128}, s("Norsk spr.min"), {}}});
    lagForside(s("avgangskarakterer FOV"),
               s("for elever som har deltatt på forberedende voksenopplæring"),
               s("på nivået under videregående opplæring (FOV)"));
    lagSider();
    settFellestekster(
        sidetittel(erNynorsk() ? s("Avgangskarakterar FVO ") : s("Avgangskarakterer FVO ")),
        u.tekst(QStringLiteral("txtDatert")));
    // Has to come after lagForside and lagSider, since it looks up the pages and the label they
    // have made.
    if (erNynorsk())
        SettNynorskFov();
}

// The module subjects have fixed grade fields, so nothing here depends on the school year or the
// pedagogy. The pages read the same cross table as report 75, by other field numbers.
void TRapp_088::lagSider() {
    ordenside(s("Atferd"));
    karakterside(s("Side3"),
                 {Avgangsfag(s("NorskSkr"), {s("Norsk modul 4"), s("Skriftlig")}, 198, 199),
                  Avgangsfag(s("NorskMuntlig"), {QString(), s("Muntlig")}, 200, 201),
                  Avgangsfag(s("NorskMinSkr"),
                             {s("Norsk for språklige minoriteter"), s("Skriftlig")}, 207, 208),
                  Avgangsfag(s("NorskMinMuntlig"), {QString(), s("Muntlig")}, 209, 210)},
                 kryss());
    karakterside(s("Side4"),
                 {Avgangsfag(s("EngSkr"), {s("Engelsk"), s("Skriftlig")}, 175, 176),
                  Avgangsfag(s("EngMuntlig"), {QString(), s("Muntlig")}, 177, 178),
                  Avgangsfag(s("Samfunnsfag"), {s("Samfunnsfag")}, 214, 215),
                  Avgangsfag(s("Naturfag"), {s("Naturfag")}, 192, 193)},
                 kryss());
    // The three variants of module 4 have a standpoint and a written exam field each, while there
    // is a single oral exam column, field 188, for all of them.
    karakterside(s("Side6"),
                 {Avgangsfag(s("Mat4S"), {s("Matematikk"), s("modul4S")}, 182, 183, s("St.punkt"),
                             s("Skr. prøve")),
                  Avgangsfag(s("Mat4Y"), {s("Matematikk"), s("modul4Y")}, 184, 185),
                  Avgangsfag(s("Mat4F"), {s("Matematikk"), s("modul4 felles")}, 186, 187),
                  {s("MatMuntlig"),
                   {s("Matematikk"), s("muntlig")},
                   {{s("dtxtMatMuntlig"), s("188"), s("M. prøve")}}}},
                 kryss());
    merknadside(s("Side7"), QString(), m_elevMerknad);
    karaktermerknadside(s("Side8"));
    lererside(s("Side9"));
}

void TRapp_088::SettNynorskFov() {
    const Ordliste ord{{s("Skole"), s("Skule")},
                       {s("Navn"), s("Namn")},
                       {s("Atferd"), s("Åtferd")},
                       {s("Fritatt for"), s("Friteken for")},
                       {s("fagkarakterer"), s("fagkarakterar")},
                       {s("(sett x)"), s("(set x)")},
                       {s("Merknader"), s("Merknadar")},
                       {s("Kontaktlærer"), s("Kontaktlærar")}};
    // The result of findItem is used without a test, so both pages must exist under exactly these
    // names when this runs.
    for (const char* navn : {"Side1", "Side2"})
        OversettTekster(*Rapport.findItem(s(navn))->subReport(), ord, true);
    // The FOV lines keep their Bokmål wording; only the title word changes.
    Rapport.findItem(s("lblAvgangskarakterer"))->setText(s("avgangskarakterar FOV"));
}

} // namespace

// The two form classes are local to this file, so these registrations are how the rest of the
// program gets at them. Each function makes a new form on every call and hands the pointer to the
// caller, with `eier` passed on to the form.
void RegistrerVitnemalsprotokoll() {
    RegistrerRapportskjema(QStringLiteral("TRapp_075"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_075(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_088"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_088(eier, u); });
}
