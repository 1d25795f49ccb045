/*
 * Tests what the printed reports have in common: which pupils are selected and in what name order,
 * how a class is counted, the contact teacher line, the title block and its wording, and the
 * snapshot of choices made in the print dialog. The tests of pupils and classes insert rows
 * through Elevdata, call loggPaa and then set globals such as AktivtSkoleAr and SorterNorsk,
 * because the functions under test take their context from globals and not from arguments. cleanup
 * resets these between tests. The dialog test sets real controls and reads them back through an
 * Utvalg, and the last test searches the report sources as text.
 */
#include "TestRappSkjema.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Lister.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridView.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Oppslagsboks.h"
#include "reports/RappSkjema.h"
#include "reports/Registrering.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>

SKOLE_TEST(TestRappSkjema);

using TestInnlogging::Innlogget;

namespace {

// The tests also set this as AktivtSkoleAr. Since the year holds just the rows a test inserts
// itself, whole result lists can be compared exactly.
const QString kAr = QStringLiteral("2030-2031");

// Classes and pupils of a school year no template row uses.
struct Elevdata {
    // Held by reference, so the database, here Innlogget's, must outlive this object.
    Database& db;

    // RETURNING makes the INSERT hand back its new key as a one-value result, which scalar reads,
    // so no second query for the id is needed. The statement passed in must therefore be an INSERT
    // without a RETURNING of its own.
    int id(const QString& sql, const QVariantList& verdier) {
        return db.scalar(sql + QStringLiteral(" RETURNING Id"), verdier).toInt();
    }
    // The defaults describe the class most tests here want: school 1, kAr, grade 10. A test
    // overrides one of them to get a class that a filter should leave out or pick out.
    int klasse(const QString& navn, int skole = 1, const QString& ar = kAr, int trinn = 10) {
        return id(QStringLiteral("INSERT INTO Klasse (SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) "
                                 "VALUES (?, ?, ?, ?)"),
                  {skole, ar, trinn, navn});
    }
    // Returns the pupil year's id.
    int elev(int klasseId, const QString& etternavn, const QVariant& sluttet = QVariant(),
             const QVariant& ikkeOffentlig = QVariant(), const QVariant& kjonn = QVariant(),
             const QVariant& malform = QVariant(), const QString& fornavn = QStringLiteral("A")) {
        // Two rows make a pupil: Elev for the person, then ElevAr for the year in a class, which
        // needs the new Elev id. Rows that refer to a pupil year, such as the group membership in
        // pupilFilter, use the second id.
        const int elevId =
            id(QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Kjonn, IkkeOffentlig) "
                              "VALUES (?, ?, ?, ?)"),
               {etternavn, fornavn, kjonn, ikkeOffentlig});
        // The pupil year is stored with kAr and school 1 whatever class it is given. Pupils put in
        // a class of another year or school can therefore be told from the rest only through their
        // Klasse row.
        return id(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Sluttet, "
                                 "Malform, SkoleId) VALUES (?, ?, ?, ?, ?, 1)"),
                  {elevId, kAr, klasseId, sluttet, malform});
    }
};

// Joins the parts of a report statement: FROM and WHERE from StandardElevutvalg, ORDER BY from
// Navnenokkel. u.parametre belongs to the placeholders in u's own parts and must go with them. The
// statement is built anew on each call, so a global changed between two calls takes effect in the
// second.
QStringList navnFra(Database& db, const Elevfilter& filter) {
    const SqlUtvalg u = StandardElevutvalg(filter);
    QSqlQuery q = db.exec(QStringLiteral("SELECT Elev.Etternavn FROM %1 WHERE %2 ORDER BY %3")
                              .arg(u.fra, u.hvor, Navnenokkel()),
                          u.parametre);
    QStringList navn;
    while (q.next())
        navn << q.value(0).toString();
    return navn;
}

// Names whose order a Norwegian reader knows, in no order: Sami, Vietnamese and Turkish letters
// beside their base letters, "Å" written decomposed (A and a combining ring) beside its composed
// twin, double and hyphenated last names, "aa", case, þ, ß and apostrophes (also after a K, which
// Greenlandic sorts after Q).
const QList<std::pair<QString, QString>> kNavneliste{
    {"Zahl", "Tor"},        {"Ŋuorra", "Máret"},   {"Berg Hansen", "Anne"}, {"Đặng", "Linh"},
    {"Aasen", "Ada"},       {"Trần", "Hoa"},       {"Berg", "Ola"},         {"Yıldız", "Ayşe"},
    {"A\u030Amot", "Kari"}, {"Aŋŋel", "Inga"},     {"Berg-Olsen", "Kari"},  {"DAHL", "Per"},
    {"Haaland", "Erling"},  {"Nguyễn", "An"},      {"Ŧuolja", "Ánte"},      {"Þórsdóttir", "Eva"},
    {"Hansen", "Åse"},      {"Strauß", "Jonas"},   {"O'Brien", "Sean"},     {"Phạm", "Minh"},
    {"Ǥuttorm", "Elle"},    {"A\u030Asen", "Ola"}, {"Young", "Emma"},       {"Bergan", "Per"},
    {"Dahl", "Ola"},        {"Árdna", "Biret"},    {"Hansen", "Aasmund"},   {"Nguyet", "Mai"},
    {"Aune", "Eva"},        {"Strauss", "Ina"},    {"O-Brien", "Liam"},     {"Phan", "Lan"},
    {"Trandum", "Jon"},     {"Ærø", "Nils"},       {"Thorsen", "Ida"},      {"Abel", "Bo"},
    {"Duun", "Olav"},       {"Straus", "Ole"},     {"Øvrebø", "Siri"},      {"Thomassen", "Rolf"},
    {"Obe", "Kim"},         {"Åsen", "Liv"},       {"K'Naan", "Kim"},       {"Quist", "Per"},
    {"Kaur", "Jas"},        {"Baardsen", "Per"},   {"Bårdsen", "Per"}};

// Their order by last name and then first name, "aa" two letters. The names are stored composed:
// "Åmot", and the two "Åsen" are one last name.
const QStringList kAaToBokstaver{
    "Aasen, Ada",    "Abel, Bo",        "Aŋŋel, Inga",       "Árdna, Biret",     "Aune, Eva",
    "Baardsen, Per", "Berg, Ola",       "Berg Hansen, Anne", "Berg-Olsen, Kari", "Bergan, Per",
    "Bårdsen, Per",  "Dahl, Ola",       "DAHL, Per",         "Đặng, Linh",       "Duun, Olav",
    "Ǥuttorm, Elle", "Haaland, Erling", "Hansen, Aasmund",   "Hansen, Åse",      "K'Naan, Kim",
    "Kaur, Jas",     "Nguyễn, An",      "Nguyet, Mai",       "Ŋuorra, Máret",    "O-Brien, Liam",
    "O'Brien, Sean", "Obe, Kim",        "Phạm, Minh",        "Phan, Lan",        "Quist, Per",
    "Straus, Ole",   "Strauss, Ina",    "Strauß, Jonas",     "Thomassen, Rolf",  "Þórsdóttir, Eva",
    "Thorsen, Ida",  "Trần, Hoa",       "Trandum, Jon",      "Ŧuolja, Ánte",     "Yıldız, Ayşe",
    "Young, Emma",   "Zahl, Tor",       "Ærø, Nils",         "Øvrebø, Siri",     "Åmot, Kari",
    "Åsen, Liv",     "Åsen, Ola"};

// The same with "aa" read as "å".
const QStringList kAaSomAa{
    "Abel, Bo",          "Aŋŋel, Inga",      "Árdna, Biret",    "Aune, Eva",       "Berg, Ola",
    "Berg Hansen, Anne", "Berg-Olsen, Kari", "Bergan, Per",     "Bårdsen, Per",    "Baardsen, Per",
    "Dahl, Ola",         "DAHL, Per",        "Đặng, Linh",      "Duun, Olav",      "Ǥuttorm, Elle",
    "Hansen, Åse",       "Hansen, Aasmund",  "Haaland, Erling", "K'Naan, Kim",     "Kaur, Jas",
    "Nguyễn, An",        "Nguyet, Mai",      "Ŋuorra, Máret",   "O-Brien, Liam",   "O'Brien, Sean",
    "Obe, Kim",          "Phạm, Minh",       "Phan, Lan",       "Quist, Per",      "Straus, Ole",
    "Strauss, Ina",      "Strauß, Jonas",    "Thomassen, Rolf", "Þórsdóttir, Eva", "Thorsen, Ida",
    "Trần, Hoa",         "Trandum, Jon",     "Ŧuolja, Ánte",    "Yıldız, Ayşe",    "Young, Emma",
    "Zahl, Tor",         "Ærø, Nils",        "Øvrebø, Siri",    "Åmot, Kari",      "Åsen, Liv",
    "Åsen, Ola",         "Aasen, Ada"};

// The list in the order of the platform's Norwegian Bokmål collation, by last name and then first
// name, each lower-cased. Bokmål reads "aa" as "å" by itself; a zero-width space, which the
// collation ignores, keeps the two a's apart when they are two letters. Names alike with "aa"
// read as "å" then stand as Bokmål puts them by itself: the written "å" first.
QStringList bokmalsorden(bool aaSomAa) {
    QCollator bokmal(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // Lower-casing comes first, so that one replace of "aa" also catches "Aa" and "AA". "Haaland"
    // becomes "håland" when "aa" is read as "å", otherwise "ha", the zero-width space and "aland".
    const auto nokkel = [aaSomAa](const QString& s) {
        return s.toLower().replace(QStringLiteral("aa"),
                                   aaSomAa ? QStringLiteral("å") : QStringLiteral("a\u200Ba"));
    };
    QList<std::pair<QString, QString>> navn = kNavneliste;
    // Each comparison is reached only when those before it tie: last name, written form of the
    // last name, first name, written form of the first name. The two "Åsen", one composed and one
    // decomposed, compare equal as last names, so Liv comes before Ola by first name.
    std::stable_sort(navn.begin(), navn.end(), [&](const auto& a, const auto& b) {
        if (const int c = bokmal.compare(nokkel(a.first), nokkel(b.first)))
            return c < 0;
        // Settles last names that are equal only because "aa" is read as "å". "Baardsen" and
        // "Bårdsen" share the key "bårdsen", and this puts "Bårdsen" first. It comes before the
        // first names are looked at, which is why "Aasen, Ada" stands after "Åsen, Ola".
        if (const int c = bokmal.compare(a.first.toLower(), b.first.toLower()); c && aaSomAa)
            return c < 0;
        if (const int c = bokmal.compare(nokkel(a.second), nokkel(b.second)))
            return c < 0;
        // Must be false for equal names, since std::stable_sort needs a strict ordering.
        return aaSomAa && bokmal.compare(a.second.toLower(), b.second.toLower()) < 0;
    });
    // The output is composed to match the expected lists: an "A" with a combining ring in
    // kNavneliste comes out as the single letter "Å".
    QStringList ut;
    for (const auto& [etternavn, fornavn] : navn)
        ut << (etternavn + QStringLiteral(", ") + fornavn).normalized(QString::NormalizationForm_C);
    return ut;
}

// A report form that only has the labels the shared texts work on.
class Etikettskjema : public TRappSkjema {
public:
    // The labels have to exist before the two calls at the end, which set their texts. None of the
    // texts tested comes from the selection, so an empty Utvalg will do.
    Etikettskjema() : TRappSkjema(nullptr, Utvalg()) {
        ReportBand* topp = Rapport.pageHeader();
        topp->setHeight(30);
        // These four start empty, so what a test later reads in them was put there by the shared
        // code. The labels after them start with Bokmål wording for the shared code to adapt.
        for (const char* navn : {"lblSkolenavn", "lblTittel", "lblTermin", "lblKommune"})
            topp->addText(QString::fromUtf8(navn), QRectF(0, 0, 50, 5), QString());
        topp->addText(QStringLiteral("lblNavn"), QRectF(0, 10, 20, 5), QStringLiteral("Navn"));
        topp->addText(QStringLiteral("lblKlasse"), QRectF(20, 10, 20, 5),
                      QStringLiteral("Klasse:"));
        topp->addText(QStringLiteral("lblKontakt"), QRectF(40, 10, 30, 5),
                      QStringLiteral("Kontaktlærer:"));
        // Sub-reports follow the written form too.
        Report* under = topp->addSubReport(QStringLiteral("subElever"), QRectF(0, 20, 100, 5))
                            ->createSubReport();
        under->detail()->addText(QStringLiteral("lblElever"), QRectF(0, 0, 20, 5),
                                 QStringLiteral("Elever"));
        // These calls take school year, term, written form and school type from the globals, so a
        // test must set them before it creates the form.
        SettTittelblokk(Rapport, QStringLiteral("Klasseliste"));
        SettMalformOgSkoletype();
    }
    // The result of findItem is used unchecked, so the name must be one added in the constructor.
    // "lblElever" is reached the same way although it lies in the sub-report.
    QString tekst(const char* navn) const {
        return Rapport.findItem(QString::fromUtf8(navn))->text();
    }
    using TRappSkjema::SettSprak;
};

} // namespace

// Qt Test calls this after each test row, so a changed SorterNorsk or AktivMalform does not carry
// over into the next one.
void TestRappSkjema::cleanup() {
    NullstillGlobaleData();
}

// Qt Test runs a _data function before the test of the same name and then runs that test once per
// row. The rows here stand for the database engines.
void TestRappSkjema::pupilFilter_data() {
    TestDb::addEngineRows();
}

// Each pupil differs from "Aktiv" in one respect, so a wrong list shows by the name which
// condition failed. The same rows are then read through several filters.
void TestRappSkjema::pupilFilter() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Elevdata d{inn.db()};
    const int a = d.klasse(QStringLiteral("10A"));
    const int b = d.klasse(QStringLiteral("9B"), 1, kAr, 9);
    const int annetAr = d.klasse(QStringLiteral("10A"), 1, QStringLiteral("2029-2030"));
    const int annenSkole = d.klasse(QStringLiteral("10A"), 2);
    d.elev(a, QStringLiteral("Aktiv"));
    // An unset Sluttet and a false one both mean an active pupil; only true takes the pupil out.
    // IkkeOffentlig follows the same pattern for the two pupils after these.
    d.elev(a, QStringLiteral("Sluttet"), true);
    d.elev(a, QStringLiteral("Ikkesluttet"), false);
    d.elev(a, QStringLiteral("Hemmelig"), QVariant(), true);
    d.elev(a, QStringLiteral("Offentlig"), QVariant(), false);
    const int iGruppe = d.elev(b, QStringLiteral("Gruppe"));
    d.elev(annetAr, QStringLiteral("Fjor"));
    d.elev(annenSkole, QStringLiteral("Annen"));
    // The membership points to the pupil year's id, not to the Elev row. It puts the pupil of the
    // grade 9 class in group 77, so the grade filter and the group filter both end at "Gruppe".
    inn.db().exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) "
                                 "VALUES (77, ?, 1)"),
                  {iGruppe});
    inn.loggPaa();
    AktivtSkoleAr = kAr;
    Database& db = inn.db();

    // An empty filter means the active year at the active school. "Sluttet" has left, "Fjor" sits
    // in a class of 2029-2030 and "Annen" in a class of school 2, so those three are missing.
    const QStringList skolensAr{"Aktiv", "Gruppe", "Hemmelig", "Ikkesluttet", "Offentlig"};
    QCOMPARE(navnFra(db, {}), skolensAr);
    Elevfilter klasse;
    klasse.klasseId = a;
    QCOMPARE(navnFra(db, klasse), (QStringList{"Aktiv", "Hemmelig", "Ikkesluttet", "Offentlig"}));
    Elevfilter skjul = klasse;
    // Removes "Hemmelig" alone: "Offentlig", stored as false, and the pupils with NULL stay.
    skjul.skjulIkkeOffentlig = true;
    QCOMPARE(navnFra(db, skjul), (QStringList{"Aktiv", "Ikkesluttet", "Offentlig"}));
    Elevfilter trinn;
    trinn.trinn = 9;
    QCOMPARE(navnFra(db, trinn), QStringList{"Gruppe"});
    Elevfilter gruppe;
    gruppe.gruppeId = 77;
    QCOMPARE(navnFra(db, gruppe), QStringList{"Gruppe"});
    Elevfilter medSluttet = klasse;
    medSluttet.medSluttet = true;
    QVERIFY(navnFra(db, medSluttet).contains(QStringLiteral("Sluttet")));
    Elevfilter alleAr;
    // Lifts the year condition and nothing else: "Fjor" comes in, while "Annen" of school 2 and
    // the pupil who has left stay out.
    alleAr.alleSkoleAr = true;
    QCOMPARE(navnFra(db, alleAr),
             (QStringList{"Aktiv", "Fjor", "Gruppe", "Hemmelig", "Ikkesluttet", "Offentlig"}));
}

void TestRappSkjema::nameKey_data() {
    TestDb::addEngineRows();
}

void TestRappSkjema::nameKey() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Elevdata d{inn.db()};
    const int a = d.klasse(QStringLiteral("10A"));
    for (const QString& navn : {QStringLiteral("Zahl"), QStringLiteral("Aasen"),
                                QStringLiteral("Åberg"), QStringLiteral("Abel")})
        d.elev(a, navn);
    inn.loggPaa();
    AktivtSkoleAr = kAr;
    // With the flag off, "Aasen" is read as two a's and comes before "Abel", while a written "Å"
    // still goes after Z.
    SorterNorsk = false;
    QCOMPARE(navnFra(inn.db(), {}), (QStringList{"Aasen", "Abel", "Zahl", "Åberg"}));
    // Aa is read as Å: after Z, among the names beginning with Å.
    SorterNorsk = true;
    // Read as "Åsen", the name goes after "Åberg", because b comes before s.
    QCOMPARE(navnFra(inn.db(), {}), (QStringList{"Abel", "Zahl", "Åberg", "Aasen"}));
}

void TestRappSkjema::nameOrderAgreesEverywhere_data() {
    // A row's values are streamed in column order after the engine, so the engine column has to be
    // added first.
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("aaSomAa");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("aa two letters") << false;
        row("aa as å") << true;
    });
}

// One order in the statements' name key, the grid and the printed class list: the one ICU's
// Norwegian Bokmål collation gives.
void TestRappSkjema::nameOrderAgreesEverywhere() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, aaSomAa);
    const QStringList& forventet = aaSomAa ? kAaSomAa : kAaToBokstaver;
    // Checks the hand-written list against the collation before a database is involved. A failure
    // here points to the expected order or the platform's collation, not to the statement, the
    // grid or the report.
    QCOMPARE(bokmalsorden(aaSomAa), forventet);

    Innlogget inn(engine);
    Elevdata d{inn.db()};
    const int klasse = d.klasse(QStringLiteral("10A"));
    // Inserted in the list's mixed order, so rows that merely come back in id order cannot pass.
    for (const auto& [etternavn, fornavn] : kNavneliste)
        d.elev(klasse, etternavn, {}, {}, {}, {}, fornavn);
    inn.loggPaa();
    AktivtSkoleAr = kAr;
    SorterNorsk = aaSomAa;

    // Shared by the statement here and the dataset below: both read the same pupils and differ in
    // who does the sorting.
    const SqlUtvalg u = StandardElevutvalg({});
    QStringList sql;
    QSqlQuery q = inn.db().exec(
        QStringLiteral("SELECT Elev.Etternavn, Elev.Fornavn FROM %1 WHERE %2 ORDER BY %3")
            .arg(u.fra, u.hvor, Navnenokkel()),
        u.parametre);
    while (q.next())
        sql << q.value(0).toString() + QStringLiteral(", ") + q.value(1).toString();
    QCOMPARE(sql, forventet);

    // The grid grouped by last name and sorted by first name: the same two keys.
    Dataset ds;
    ds.setDatabase(&inn.db());
    // Ordered by id so that the rows reach the grid in insertion order. A right order at the end
    // must then come from the grid's own sorting.
    ds.setSql(QStringLiteral("SELECT Elev.Etternavn, Elev.Fornavn FROM %1 WHERE %2 ORDER BY "
                             "Elev.Id")
                  .arg(u.fra, u.hvor),
              u.parametre);
    ds.open();
    GridView grid;
    grid.setDataset(&ds);
    grid.setColumnsFromFields();
    SettNorskSortering(&grid);
    // Grouping gives the outer key and sorting the inner one, which together equal a sort by last
    // name and then first name.
    grid.groupBy({QStringLiteral("Etternavn")});
    grid.sortBy(QStringLiteral("Fornavn"));
    QStringList rutenett;
    // The view order is given as dataset row numbers, so the values can be read straight from ds.
    for (int rad : grid.rowsInViewOrder())
        rutenett << ds.valueAt(rad, QStringLiteral("Etternavn")).toString() + QStringLiteral(", ") +
                        ds.valueAt(rad, QStringLiteral("Fornavn")).toString();
    QCOMPARE(rutenett, forventet);

    // The printed class list (report 1) by name.
    const Utvalg valg =
        Utvalg::Bygger(QStringLiteral("Klasseliste"), kAr, QStringLiteral("H"), Malform::Bokmal)
            .valg(QStringLiteral("cbVelgKlasse8"), 1, QStringLiteral("10A"), klasse)
            .valg(QStringLiteral("cbVelgSortering"), 0, QStringLiteral("Navn"), QVariant())
            .avkrysning(QStringLiteral("chkKl1OffListe"), false)
            .avkrysning(QStringLiteral("chkFodselsdato"), false)
            .avkrysning(QStringLiteral("chkPersonNr"), false)
            .avkrysning(QStringLiteral("chkMalform2"), false)
            .avkrysning(QStringLiteral("chkKontaktlerer"), false)
            .avkrysning(QStringLiteral("chkAntallKjonn"), false)
            .bygg();
    // Registers the report forms before one of them is created by name through Protokolltest::lag.
    RegistrerRapporter();
    const auto skjema = Protokolltest::lag(QStringLiteral("TRapp_001"), valg);
    // Compares the texts printed for "Navn". The report writes them as last name, comma, first
    // name, the same shape as the expected list.
    QCOMPARE(Protokolltest::tekster(Protokolltest::dump(skjema.get()), QStringLiteral("Navn")),
             forventet);
}

void TestRappSkjema::classHeadCountAndWrittenForm_data() {
    TestDb::addEngineRows();
}

void TestRappSkjema::classHeadCountAndWrittenForm() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    // With Nynorsk as the school's form, pupils without a form of their own count differently from
    // those marked BM, so the fallback shows in the numbers.
    inn.db().exec(QStringLiteral("UPDATE Skole SET Malform = 'NN' WHERE Id = 1"));
    Elevdata d{inn.db()};
    const int a = d.klasse(QStringLiteral("10A"));
    const int b = d.klasse(QStringLiteral("10B"));
    // The first letter of the name tells the gender stored: G, J or unknown. "U1" has NULL and
    // "U2" an empty string, and both must count as unknown.
    d.elev(a, QStringLiteral("G1"), {}, {}, QStringLiteral("G"), QStringLiteral("BM"));
    d.elev(a, QStringLiteral("G2"), false, {}, QStringLiteral("G"), QStringLiteral(""));
    d.elev(a, QStringLiteral("J1"), {}, {}, QStringLiteral("J"), QVariant());
    d.elev(a, QStringLiteral("J2"), {}, true, QStringLiteral("J"), QStringLiteral("NN"));
    d.elev(a, QStringLiteral("U1"), {}, {}, QVariant(), QStringLiteral("BM"));
    d.elev(a, QStringLiteral("U2"), {}, {}, QStringLiteral(""), QStringLiteral("BM"));
    d.elev(a, QStringLiteral("Sluttet"), true, {}, QStringLiteral("G"), QStringLiteral("BM"));
    d.elev(b, QStringLiteral("Annen"), {}, {}, QStringLiteral("G"), QStringLiteral("BM"));
    inn.loggPaa();
    AktivtSkoleAr = kAr;

    // Seven pupils are in 10A, but "Sluttet" has left, which gives 2 + 2 + 2 = 6.
    const Klassetelling t = TellKlasse(a);
    QCOMPARE(t.gutter, 2);
    QCOMPARE(t.jenter, 2);
    QCOMPARE(t.ukjent, 2);
    QCOMPARE(t.totalt, 6);
    // An empty or NULL written form counts as the school's (Nynorsk here).
    QCOMPARE(t.nynorsk, 3);
    // G1, U1 and U2 are marked BM. G2 (empty), J1 (NULL) and J2 (NN) make up the three Nynorsk
    // pupils.
    QCOMPARE(t.bokmal, 3);
    // The second argument hides pupils marked IkkeOffentlig. J2 goes, so jenter drops from 2 to 1
    // and the total from 6 to 5.
    const Klassetelling skjult = TellKlasse(a, true);
    QCOMPARE(skjult.jenter, 1);
    QCOMPARE(skjult.totalt, 5);
    QCOMPARE(TellKlasse(b).totalt, 1);
    // Id 0 and an unknown id count nobody; 0 does not mean all classes here.
    QCOMPARE(TellKlasse(0).totalt + TellKlasse(999999).totalt, 0);

    // A pupil's own written form, else the user's.
    AktivMalform = QStringLiteral("BM");
    Dataset elever(QStringLiteral("sqlElev"));
    elever.setDatabase(&inn.db());
    elever.setSql(QStringLiteral("SELECT Elev.Etternavn, ElevAr.Malform FROM ElevAr JOIN Elev "
                                 "ON Elev.Id = ElevAr.ElevId WHERE ElevAr.KlasseId = ? "
                                 "ORDER BY Elev.Etternavn"),
                  {a});
    // Adds the column ElevMalform, which the statement does not select. It is called before open,
    // so the column is there when the rows are read.
    LeggTilElevMalform(elever);
    elever.open();
    QStringList former;
    for (int rad = 0; rad < elever.rowCount(); ++rad)
        former << elever.valueAt(rad, QStringLiteral("ElevMalform")).toString();
    // The statement has no condition on Sluttet, so seven rows come back: G1, G2, J1, J2, Sluttet,
    // U1, U2. G2 and J1 have no form and get the user's BM although the school is set to NN,
    // whereas TellKlasse counted the same two as Nynorsk.
    QCOMPARE(former, (QStringList{"BM", "BM", "BM", "NN", "BM", "BM", "BM"}));
}

void TestRappSkjema::contactTeacherLine_data() {
    TestDb::addEngineRows();
}

void TestRappSkjema::contactTeacherLine() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Elevdata d{inn.db()};
    const int a = d.klasse(QStringLiteral("10A"));
    // Creates a teacher and links them to class a as contact teacher. The second insert needs the
    // key that d.id returns from the first.
    auto lerer = [&](const QString& fornavn, const QString& etternavn, const QString& init,
                     bool sluttet) {
        const int id = d.id(QStringLiteral("INSERT INTO Lerer (Fornavn, Etternavn, Initialer, "
                                           "Sluttet) VALUES (?, ?, ?, ?)"),
                            {fornavn, etternavn, init, sluttet});
        inn.db().exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, "
                                     "SkoleId) VALUES (?, ?, ?, 1)"),
                      {kAr, a, id});
    };
    // Ås is inserted before Berg, so the expected line cannot come from insertion order.
    lerer(QStringLiteral("Per"), QStringLiteral("Ås"), QStringLiteral("PÅ"), false);
    lerer(QStringLiteral("Kari"), QStringLiteral("Berg"), QStringLiteral("KB"), false);
    // Has left, and is therefore missing from both lines below though still linked to the class.
    lerer(QStringLiteral("Ola"), QStringLiteral("Dal"), QStringLiteral("OD"), true);
    inn.loggPaa();
    QCOMPARE(Kontaktlererlinje(a), QStringLiteral("Kari Berg, Per Ås"));
    // The second argument switches to initials; order and separator stay the same.
    QCOMPARE(Kontaktlererlinje(a, true), QStringLiteral("KB, PÅ"));
    // A class id without contact teachers gives an empty text.
    QCOMPARE(Kontaktlererlinje(a + 1000), QString());
}

void TestRappSkjema::titleBlockAndWording_data() {
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("skoletype");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QStringList>("tekster"); // term, name, class, contact, pupils
    QTest::newRow("BM autumn") << "BM"
                               << "GS"
                               << "H"
                               << QStringList{"Høst", "Navn", "Klasse:", "Kontaktlærer:", "Elever"};
    QTest::newRow("NN autumn") << "NN"
                               << "GS"
                               << "H"
                               << QStringList{"Haust", "Namn",
                                              "Klasse:", "Kontaktlærar:", "Elevar"};
    // Autumn differs between the written forms (Høst, Haust), but spring is Vår in both, so in
    // this row it is the other labels that show Nynorsk.
    QTest::newRow("NN spring") << "NN"
                               << "GS"
                               << "V"
                               << QStringList{"Vår", "Namn", "Klasse:", "Kontaktlærar:", "Elevar"};
    // The class and contact teacher labels change with the school type, while the pupil label
    // keeps its usual wording. "Avdeling:" and "Personale:" are the same in both written forms, as
    // the next row shows.
    QTest::newRow("BM kindergarten")
        << "BM"
        << "BA"
        << "V" << QStringList{"Vår", "Navn", "Avdeling:", "Personale:", "Elever"};
    QTest::newRow("NN after-school")
        << "NN"
        << "SF"
        << "H" << QStringList{"Haust", "Namn", "Avdeling:", "Personale:", "Elevar"};
}

void TestRappSkjema::titleBlockAndWording() {
    QFETCH(QString, malform);
    QFETCH(QString, skoletype);
    QFETCH(QString, termin);
    QFETCH(QStringList, tekster);
    Innlogget inn(ServerKind::Local);
    // No global is set for the municipality: lblKommune gets its text from the Skole row, which is
    // changed before loggPaa.
    inn.db().exec(QStringLiteral("UPDATE Skole SET KommNavn = 'Fjellby' WHERE Id = 1"));
    inn.loggPaa();
    AktivMalform = malform;
    AktivSkoleType = skoletype;
    AktivTermin = termin;
    AktivtSkolenavn = QStringLiteral("Bakken skole");
    AktivtSkoleAr = QStringLiteral("2010-2011");
    // Created last, because the constructor writes the texts from the globals set above.
    const Etikettskjema s;
    QCOMPARE(s.tekst("lblSkolenavn"), QStringLiteral("Bakken skole"));
    // The title is the text given to SettTittelblokk with the school year appended.
    QCOMPARE(s.tekst("lblTittel"), QStringLiteral("Klasseliste 2010-2011"));
    QCOMPARE(s.tekst("lblKommune"), QStringLiteral("Fjellby"));
    QCOMPARE((QStringList{s.tekst("lblTermin"), s.tekst("lblNavn"), s.tekst("lblKlasse"),
                          s.tekst("lblKontakt"), s.tekst("lblElever")}),
             tekster);
}

// When the written form changes from one pupil to the next, a label already changed has to find
// its way back. The test goes from Bokmål to Nynorsk and back on one form, without logging in.
void TestRappSkjema::perPupilWrittenFormSwitchesBack() {
    AktivMalform = QStringLiteral("BM");
    Etikettskjema s;
    // Callable from here through the using-declaration in Etikettskjema.
    s.SettSprak(Malform::Nynorsk);
    QCOMPARE(s.tekst("lblNavn"), QStringLiteral("Namn"));
    s.SettSprak(Malform::Bokmal);
    QCOMPARE(s.tekst("lblNavn"), QStringLiteral("Navn"));
    QCOMPARE(s.tekst("lblKontakt"), QStringLiteral("Kontaktlærer:"));
    // RapportAv must return the form's own Rapport member and not a copy. A QObject that is no
    // report form gives null.
    QVERIFY(RapportAv(&s) == &s.Rapport);
    QObject annet;
    QVERIFY(!RapportAv(&annet));
}

// Goes through one dialog page by page: sets controls, takes a new Utvalgsbilde and asks it. The
// order matters, since a snapshot belongs to the page shown when it is taken.
void TestRappSkjema::selectionSnapshot() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    RegistrerRapporter();
    // Opens the dialog through the main window, after which FRM_Utskrifter() must return it.
    inn.hovedvindu().VisSkjemaTag(0);
    TFRM_Utskrifter* dialog = FRM_Utskrifter();
    QVERIFY(dialog);
    AktivtSkoleAr = QStringLiteral("2026-2027");
    AktivTermin = QStringLiteral("V");
    QVERIFY(dialog->VisSide(QStringLiteral("VelgKlasseTrinn")));
    Utvalg u = dialog->Utvalgsbilde();
    QCOMPARE(u.side(), QStringLiteral("VelgKlasseTrinn"));
    QCOMPARE(u.skoleAr(), QStringLiteral("2026-2027"));
    QCOMPARE(u.termin(), QStringLiteral("V"));
    QCOMPARE(u.trinn(QStringLiteral("cbVelgKlasseTrinn")), std::optional<int>(10));
    // The snapshot does not follow the page afterwards.
    auto* trinn = dialog->findChild<QComboBox*>(QStringLiteral("cbVelgKlasseTrinn"));
    trinn->setCurrentText(QStringLiteral("<Alle>"));
    QCOMPARE(u.trinn(QStringLiteral("cbVelgKlasseTrinn")), std::optional<int>(10));
    // A new snapshot does see "<Alle>", which for a grade reads as an empty optional.
    QVERIFY(!dialog->Utvalgsbilde().trinn(QStringLiteral("cbVelgKlasseTrinn")));

    // A picker: the item's id, "<Alle>" (0) and ids below 1 read as no choice.
    dialog->VisSide(QStringLiteral("Klasseliste"));
    auto* klasse = dialog->findChild<QComboBox*>(QStringLiteral("cbVelgKlasse8"));
    // Replaces the page's own items, so the three indexes have known ids: none chosen, a real one
    // and a negative one.
    klasse->clear();
    klasse->addItem(QStringLiteral("<Alle>"), 0);
    klasse->addItem(QStringLiteral("10A"), 12);
    klasse->addItem(QStringLiteral("Feil"), -3);
    const QList<int> ventet{0, 12, 0};
    for (int i = 0; i < 3; ++i) {
        klasse->setCurrentIndex(i);
        QCOMPARE(dialog->Utvalgsbilde().id(QStringLiteral("cbVelgKlasse8")), ventet[i]);
    }
    // The sort choice is read by index, unlike the class picker, which is read by the id stored on
    // its item.
    dialog->findChild<QComboBox*>(QStringLiteral("cbVelgSortering"))->setCurrentIndex(1);
    dialog->findChild<QCheckBox*>(QStringLiteral("chkPersonNr"))->setChecked(true);
    // u still holds the earlier page, so it has to be taken again before these answers can be
    // read.
    u = dialog->Utvalgsbilde();
    QCOMPARE(u.sortering(QStringLiteral("cbVelgSortering")), 1);
    QVERIFY(u.avkrysset(QStringLiteral("chkPersonNr")));
    QVERIFY(!u.avkrysset(QStringLiteral("chkFodselsdato")));

    // A misspelt name, a control of another page or a question the control can't answer
    // fails loudly instead of reading as "no choice".
    QVERIFY_THROWS_EXCEPTION(UtvalgFeil, u.avkrysset(QStringLiteral("chkPersonnr")));
    QVERIFY_THROWS_EXCEPTION(UtvalgFeil, u.id(QStringLiteral("cbVelgKlasse9")));
    // The control is on the page but is a tick box, so it has no id to give.
    QVERIFY_THROWS_EXCEPTION(UtvalgFeil, u.id(QStringLiteral("chkPersonNr")));
    // An empty Utvalg knows no controls, so reading from it throws too.
    QVERIFY_THROWS_EXCEPTION(UtvalgFeil, Utvalg().tekst(QStringLiteral("txtDatert")));

    // A single-pupil lookup counts only while its box is ticked; edits read as text or date.
    dialog->VisSide(QStringLiteral("Vitnemal"));
    auto* elev = dialog->findChild<TOppslagsboks*>(QStringLiteral("VelgElev"));
    // Replaces the pupil list with one made-up row, so the lookup has key 5 and text "Ola" without
    // any pupil in the database.
    dialog->sqlElevAr.setSql(QStringLiteral("SELECT 5 AS Id, 'Ola' AS Navn"));
    dialog->sqlElevAr.open();
    elev->setKeyValue(5);
    auto* enkelt = dialog->findChild<QCheckBox*>(QStringLiteral("chkEnkeltElev"));
    enkelt->setChecked(false);
    // The field holds place and date together. dato must find the date after the comma and read it
    // as day, month, year: 1 June 2027.
    dialog->findChild<QLineEdit*>(QStringLiteral("Dato"))->setText(QStringLiteral("Bø, 1.6.2027"));
    u = dialog->Utvalgsbilde();
    // With the tick box named, an unticked box makes the answer null although key 5 is still set.
    // Without it, the key is returned as it stands.
    QVERIFY(u.nokkel(QStringLiteral("VelgElev"), QStringLiteral("chkEnkeltElev")).isNull());
    QCOMPARE(u.nokkel(QStringLiteral("VelgElev")).toInt(), 5);
    QCOMPARE(u.tekst(QStringLiteral("VelgElev")), QStringLiteral("Ola"));
    QCOMPARE(u.dato(QStringLiteral("Dato")), QDate(2027, 6, 1));
    enkelt->setChecked(true);
    u = dialog->Utvalgsbilde();
    QCOMPARE(u.nokkel(QStringLiteral("VelgElev"), QStringLiteral("chkEnkeltElev")).toInt(), 5);
    QVERIFY(u.har(QStringLiteral("chkDuplex")));
    QVERIFY(!u.har(QStringLiteral("lblStedOgDato"))); // captions are not choices

    // Lists give their selected items.
    dialog->VisSide(QStringLiteral("Karakterutskrift"));
    auto* fag = dialog->findChild<QListWidget*>(QStringLiteral("lbFag"));
    fag->clear();
    for (const auto& [tekst, id] : {std::pair{"Norsk", 3}, std::pair{"Matematikk", 7}}) {
        auto* rad = new QListWidgetItem(QString::fromUtf8(tekst), fag);
        // ider returns what is stored under Qt::UserRole, while valgte returns the item's text.
        rad->setData(Qt::UserRole, id);
    }
    // Index 1 is "Matematikk", as the items are added in list order. "Norsk" stays unselected and
    // must not appear in either answer.
    fag->item(1)->setSelected(true);
    u = dialog->Utvalgsbilde();
    QCOMPARE(u.valgte(QStringLiteral("lbFag")), QStringList{QStringLiteral("Matematikk")});
    QCOMPARE(u.ider(QStringLiteral("lbFag")), QVariantList{7});
}

// Report forms get the selection only through the snapshot: none includes the dialog's header
// or looks up a control.
void TestRappSkjema::reportFormsNeverSeeTheDialog() {
    // SKOLE_SOURCE_DIR is a string macro joined with "/reports" at compile time, so the source
    // tree must be at that path when the test runs. entryInfoList reads this folder and not its
    // subfolders.
    const QDir mappe(QStringLiteral(SKOLE_SOURCE_DIR "/reports"));
    // The dialog's own files, and the folder's registration list, which registers the dialog too.
    const QStringList dialogensFiler{"FRMUtskrifter", "Utvalgssider", "FRMPreview", "Oppslagsboks",
                                     "Registrering"};
    // Collects the breaches instead of stopping at the first, so a failure lists each file with
    // the text found in it.
    QStringList brudd;
    for (const QFileInfo& fil : mappe.entryInfoList({"*.cpp", "*.h"}, QDir::Files)) {
        // Compares the start of the name, so the .cpp and .h of an exempt name are both skipped,
        // and so is a longer name with the same beginning.
        if (std::any_of(dialogensFiler.begin(), dialogensFiler.end(),
                        [&](const QString& navn) { return fil.baseName().startsWith(navn); }))
            continue;
        QFile f(fil.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString tekst = QString::fromUtf8(f.readAll());
        for (const char* forbudt :
             {"FRMUtskrifter.h", "Utvalgssider.h", "FRM_Utskrifter()", "findChild"}) {
            // A plain text search: a forbidden word in a comment counts as a breach too.
            if (tekst.contains(QString::fromUtf8(forbudt)))
                brudd << fil.fileName() + QStringLiteral(": ") + QString::fromUtf8(forbudt);
        }
    }
    QCOMPARE(brudd, QStringList());
}
