/*
 * Fills a new database with a made-up municipality: schools, staff, classes, groups, pupils who
 * move up from year to year, their guardians and their grades. generate hands the work to a
 * Generator, whose run shares the wanted totals out over the school years and then builds one
 * school at a time, inside one transaction. The steps share a seeded random generator, an id
 * counter and a bulk inserter for each table, and a digest of the data. Since the draws come from
 * one sequence, a draw added, removed or moved changes the data that follow it. The functions at
 * the end copy or write a template database and give the paths set at build time.
 */
#include "tools/gendb/MunicipalDb.h"

#include "platform/db/BulkInsert.h"
#include "schema/Catalogue.h"
#include "schema/TemplateData.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <random>

namespace Gendb {

namespace {

// Names are picked by position, so adding, removing or moving one in these lists changes what a
// given seed produces.
const char* const kGutter[] = {
    "Jørgen", "Håkon",  "Øystein", "Ola",    "Kåre",     "Bjørn", "Sindre", "Tore",  "Ådne",
    "Eirik",  "Magnus", "Sølve",   "Henrik", "Jonas",    "Even",  "Øyvind", "Aksel", "Trygve",
    "Mats",   "Sverre", "Lars",    "Brage",  "Torbjørn", "Ivar",  "Emil",   "Gaute", "Ståle"};
const char* const kJenter[] = {
    "Åse",    "Sølvi",   "Ingrid", "Kari",    "Maren",     "Tuva", "Marte",   "Ragnhild", "Bjørg",
    "Sigrid", "Åshild",  "Hanne",  "Nora",    "Ingebjørg", "Mia",  "Frøydis", "Siri",     "Liv",
    "Guro",   "Kjærsti", "Astrid", "Synnøve", "Tiril",     "Hege", "Vår",     "Ylva",     "Malin"};
const char* const kEtternavn[] = {
    "Ødegård", "Sæther", "Løken",    "Åsheim",   "Bråten", "Sørensen",    "Hansen",  "Johansen",
    "Olsen",   "Larsen", "Andersen", "Pedersen", "Nilsen", "Kristiansen", "Jensen",  "Karlsen",
    "Berg",    "Haugen", "Hagen",    "Eriksen",  "Bakken", "Strøm",       "Dahl",    "Lie",
    "Solberg", "Moen",   "Tangen",   "Nygård",   "Sætre",  "Grønli",      "Kjærnes", "Fjærli",
    "Lønning", "Åmodt",  "Bø",       "Rød",      "Næss",   "Mæland",      "Høiland", "Skår"};
// Handed out to the schools in this order, not drawn. From the twenty-first school on the names
// repeat with a number added.
const char* const kSteder[] = {"Bjørkelund", "Søråsen",     "Åsheim",    "Fjellhaug", "Kvernmo",
                               "Nordbø",     "Strømmen",    "Lia",       "Haugerud",  "Bråtå",
                               "Eikenes",    "Møllebakken", "Tårnåsen",  "Vestli",    "Rødberg",
                               "Sjøstrand",  "Grønvoll",    "Solbakken", "Furuly",    "Ørnes"};
const char* const kGater[] = {"Storgata", "Kirkeveien", "Skolebakken", "Fjordgata",  "Bjørkeveien",
                              "Åsveien",  "Løkkeveien", "Sørlia",      "Gårdsvegen", "Tømmerveien"};

// The index may be larger than the list, since the remainder brings it inside: 30 in a list of 27
// names gives number 3, "Ola" among the boys.
template <size_t N> QString velg(const char* const (&liste)[N], size_t i) {
    return QString::fromUtf8(liste[i % N]);
}

// A fixed generator: std::mt19937_64's sequence is the same on every platform; the ranges are
// taken by remainder so no library's distribution code enters.
class Rng {
public:
    explicit Rng(quint64 seed) : m_gen(seed) {}
    // Gives 0 to n - 1. For n of 1 or less the answer is 0 and no number is drawn, so the sequence
    // does not move on.
    int below(int n) { return n <= 1 ? 0 : int(m_gen() % quint64(n)); }
    // chance(90) is true for the draws 0 to 89 of 100. A number is drawn whatever the percentage,
    // so changing it does not by itself shift the sequence.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 m_gen;
};

// Makes a name fit for the local part of an e-mail address. Characters other than the Norwegian
// letters and a to z are dropped, spaces and hyphens too: "Åse Sølvi" becomes "aasesolvi".
QString ascii(const QString& s) {
    QString out;
    for (const QChar c : s.toLower()) {
        if (c == u'æ')
            out += QStringLiteral("ae");
        else if (c == u'ø')
            out += u'o';
        else if (c == u'å')
            out += QStringLiteral("aa");
        else if (c.isLetter() && c.unicode() < 128)
            out += c;
    }
    return out;
}

// 2023 gives "2023-2024". With four-digit years the texts sort in order of time, which
// Karakterfelt::gjelder relies on.
QString skoleAr(int start) {
    return QStringLiteral("%1-%2").arg(start).arg(start + 1);
}

// A grade field and the school years it is in use, first and last included.
struct Karakterfelt {
    int id;
    int fag;
    QString fra; // "-" open
    QString til;
    // Compares school years as text. A field from "2006-2007" to "-" applies to "2020-2021" and
    // onwards; one that ends with "2019-2020" does not. An empty til is not the same as "-": it
    // sorts before each year and matches none.
    bool gjelder(const QString& ar) const {
        return (fra == u"-" || fra <= ar) && (til == u"-" || til >= ar);
    }
};

struct Person {
    QString fornavn, etternavn;
    // Decides which list the first names come from, and whether the pupil is stored as "G" or "J".
    bool gutt;
};

class Generator {
public:
    // The options are kept by reference and must outlive the generator.
    Generator(Database& db, const Options& o) : m_db(db), m_o(o), m_rng(o.seed) {}
    Counts run();

private:
    qint64 nyId(const QString& tabell);
    BulkInsert& til(const QString& tabell, const QStringList& kolonner);
    void lesReferanser();
    QVector<int> lagSkoler();
    void lagSkolear(const QVector<int>& skoler);
    QVector<qint64> lagPersonale(int skole, int nr);
    void lagSkole(int skole, int skoleIndeks, const QVector<qint64>& personale);
    qint64 lagElev(int skole, int trinn, int ar);
    void lagAr(int skole, int ar, const QVector<QVector<qint64>>& trinn,
               const QVector<qint64>& personale);
    void lagKarakterer(int skole, qint64 elevAr, const QVector<Karakterfelt>& felt);
    Person person();
    QString adresse() {
        return velg(kGater, m_rng.below(100)) + u' ' + QString::number(1 + m_rng.below(120));
    }
    // Needs lesReferanser to have run; that method sees to it that the list is not empty.
    QString postNr() { return m_postNr[m_rng.below(int(m_postNr.size()))]; }
    // Eight digits starting with 9, from 90000000 to 99999998.
    QString mobil() { return QString::number(90000000 + m_rng.below(9999999)); }
    void flushAll();

    Database& m_db;
    const Options& m_o;
    Rng m_rng;
    // Fed both by the bulk inserters, which get a pointer to it, and directly by lagSkoler.
    QCryptographicHash m_digest{QCryptographicHash::Sha1};
    Counts m_c;
    // The next free id of each table. Its keys are also the list of tables whose identity run
    // resets at the end.
    QHash<QString, qint64> m_nesteId;
    // Callers keep a reference to an inserter while til adds others. The hash may move its entries
    // when it grows, but the inserters behind the pointers stay put. Declared after m_digest, so
    // the inserters go before the digest they point to.
    QHash<QString, std::shared_ptr<BulkInsert>> m_ut;
    QStringList m_postNr;
    QVector<Karakterfelt> m_felt;
    // Enrolments for each school year, and how many are left over after an even split; set by run
    // before the first pupil is made.
    int m_perSkoleAr = 0;
    int m_rest = 0;
    // Grades for each pupil and term, and how many pupil years are still to get one more. The
    // second counts down past zero, where it has no further effect.
    int m_karakterPerTerm = 0;
    qint64 m_ekstraKarakter = 0;
    // The first m_rest school years take one extra pupil each: 245 enrolments over 6 school years
    // give five of 41 and one of 40. nummer counts from 0 across the schools.
    int eleverISkolear(int nummer) const { return m_perSkoleAr + (nummer < m_rest ? 1 : 0); }
    // Spreads a school year's pupils over years 1 to 10, the lowest taking the remainder: 43
    // pupils give 5 in each of years 1 to 3 and 4 in each of the others.
    static int eleverPaaTrinn(int elever, int trinn) {
        return elever / 10 + (trinn <= elever % 10 ? 1 : 0);
    }
};

// Asks the database once for each table and counts in memory after that, so rows still waiting in
// an inserter cannot have their ids handed out again. An empty table has no MAX(Id); the NULL
// reads as 0 and the first id is 1. Nobody else may add rows to these tables meanwhile.
qint64 Generator::nyId(const QString& tabell) {
    auto it = m_nesteId.find(tabell);
    if (it == m_nesteId.end())
        it = m_nesteId.insert(
            tabell,
            m_db.scalar(QStringLiteral("SELECT MAX(Id) FROM %1").arg(tabell)).toLongLong() + 1);
    return it.value()++;
}

// The columns count only at the first call for a table; later calls get the same inserter whatever
// they pass. The values given to add must stand in the order of that first column list.
BulkInsert& Generator::til(const QString& tabell, const QStringList& kolonner) {
    auto it = m_ut.find(tabell);
    if (it == m_ut.end())
        it = m_ut.insert(tabell, std::make_shared<BulkInsert>(m_db, tabell, kolonner, &m_digest));
    return *it.value();
}

void Generator::flushAll() {
    // A fixed order, so statements (and a failure) come the same way every run.
    QStringList tabeller = m_ut.keys();
    tabeller.sort();
    // The inserters stay in m_ut after this and are used again for the next school.
    for (const QString& t : tabeller)
        m_ut[t]->flush();
}

Person Generator::person() {
    Person p;
    p.gutt = m_rng.chance(50);
    p.fornavn = p.gutt ? velg(kGutter, m_rng.below(1000)) : velg(kJenter, m_rng.below(1000));
    // About 15 in 100 get a second first name from the same list; it may be the same name again.
    if (m_rng.chance(15))
        p.fornavn +=
            u' ' + (p.gutt ? velg(kGutter, m_rng.below(1000)) : velg(kJenter, m_rng.below(1000)));
    p.etternavn = velg(kEtternavn, m_rng.below(1000));
    return p;
}

void Generator::lesReferanser() {
    // Postal codes are later picked by position, so the query needs its fixed order.
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT Postnr FROM Poststed ORDER BY Postnr LIMIT 400"));
    while (q.next())
        m_postNr << q.value(0).toString().trimmed();
    // postNr reads an element without looking at the size, so the list must hold something even
    // when the table is empty.
    if (m_postNr.isEmpty())
        m_postNr << QStringLiteral("0150") << QStringLiteral("5003") << QStringLiteral("7010");
    // Ordered by Id because lagKarakterer picks fields by position, and lagAr takes its subjects
    // in the order the fields come.
    q = m_db.exec(QString::fromUtf8("SELECT Id, FagId, Skoleår, TilSkoleår FROM FagKarakter WHERE "
                                    "KarType IN ('st', 'mp', 'sp') ORDER BY Id"));
    while (q.next())
        m_felt << Karakterfelt{q.value(0).toInt(), q.value(1).toInt(),
                               q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
    if (m_felt.isEmpty())
        throw DbError(QStringLiteral("Maldatabasen har ingen karakterfelt."));
}

// Uses the schools the database already has and makes the rest as copies of the first one, so that
// the settings on its row come along. Then each is given its own name, school year and written
// form.
QVector<int> Generator::lagSkoler() {
    QVector<int> skoler;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT Id FROM Skole ORDER BY Id"));
    while (q.next())
        skoler << q.value(0).toInt();
    if (skoler.isEmpty())
        throw DbError(QStringLiteral("Maldatabasen har ingen skole."));
    // The column names are read from the table itself, so a new column is copied too. Id is left
    // out, since each copy gets its own.
    QStringList kolonner;
    for (const FieldDef& f : m_db.describeTable(QStringLiteral("Skole")).fields)
        if (f.name.compare(u"Id", Qt::CaseInsensitive) != 0)
            kolonner << f.name;
    const QString liste = kolonner.join(QStringLiteral(", "));
    while (skoler.size() < m_o.schools) {
        const int id = int(nyId(QStringLiteral("Skole")));
        m_db.exec(QStringLiteral("INSERT INTO Skole (Id, %1) SELECT ?, %1 FROM Skole WHERE Id = ?")
                      .arg(liste),
                  {id, skoler.first()});
        skoler << id;
    }
    // The list is never shorter than asked for here, so this only cuts. Schools beyond the wanted
    // number keep their rows but get no data.
    skoler.resize(m_o.schools);
    for (int i = 0; i < skoler.size(); ++i) {
        // Number 20, the twenty-first school, becomes "Bjørkelund 20 skole", apart from number 0,
        // "Bjørkelund skole".
        const QString navn =
            velg(kSteder, i) +
            (i >= int(std::size(kSteder)) ? QStringLiteral(" %1").arg(i) : QString()) +
            QStringLiteral(" skole");
        // Schools number 4, 9, 14 and so on get Nynorsk. The id comes last because it fills the
        // WHERE.
        const QVariantList rad{navn, navn, skoleAr(m_o.lastYear), i % 5 == 4 ? "NN" : "BM",
                               skoler[i]};
        m_db.exec(QStringLiteral("UPDATE Skole SET SkoleNavn = ?, SkoleNavnNytt = ?, SkoleAr = ?, "
                                 "Termin = 'H', Malform = ?, StartHjelp = FALSE WHERE Id = ?"),
                  rad);
        // These rows are written with plain statements and not through an inserter, so their
        // values are added to the digest here.
        for (const QVariant& v : rad)
            m_digest.addData(v.toString().toUtf8());
    }
    m_c.schools = skoler.size();
    return skoler;
}

void Generator::lagSkolear(const QVector<int>& skoler) {
    // Holds "school/year" for the rows already there. They are left alone, and schoolYears counts
    // just the rows added.
    QSet<QString> finnes;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT SkoleId, SkoleAr FROM SkoleAr"));
    while (q.next())
        finnes << QString::number(q.value(0).toInt()) + u'/' + q.value(1).toString().trimmed();
    auto& ut =
        til(QStringLiteral("SkoleAr"),
            {QStringLiteral("Id"), QStringLiteral("SkoleAr"), QStringLiteral("GodkjentTerm1"),
             QStringLiteral("GodkjentTerm2"), QStringLiteral("SkoleId")});
    for (int skole : skoler)
        for (int ar = m_o.lastYear - m_o.years + 1; ar <= m_o.lastYear; ++ar)
            if (!finnes.contains(QString::number(skole) + u'/' + skoleAr(ar))) {
                ut.add({nyId(QStringLiteral("SkoleAr")), skoleAr(ar), ar < m_o.lastYear,
                        ar < m_o.lastYear, skole});
                ++m_c.schoolYears;
            }
}

// nr is the school's number from 1 and goes into the mail domain. The ids returned are the pool
// from which lagAr picks teachers.
QVector<qint64> Generator::lagPersonale(int skole, int nr) {
    auto& ut = til(QStringLiteral("Lerer"),
                   {QStringLiteral("Id"), QStringLiteral("Etternavn"), QStringLiteral("Fornavn"),
                    QStringLiteral("Initialer"), QStringLiteral("Brukernavn"),
                    QStringLiteral("Sluttet"), QStringLiteral("Utskrifter"),
                    QStringLiteral("Karakter"), QStringLiteral("KlasseEgenRediger"),
                    QStringLiteral("FagEgenRediger"), QStringLiteral("Pedagogisk"),
                    QStringLiteral("Epost"), QStringLiteral("Mobil"), QStringLiteral("SkoleId")});
    QVector<qint64> ider;
    for (int i = 0; i < m_o.staffPerSchool; ++i) {
        const Person p = person();
        const qint64 id = nyId(QStringLiteral("Lerer"));
        // "Åse Ødegård" becomes "ÅØD". Two people can share initials; the user name is built from
        // the id and cannot clash in the same way.
        const QString initialer = (p.fornavn.left(1) + p.etternavn.left(2)).toUpper();
        ut.add({id, p.etternavn, p.fornavn, initialer, QStringLiteral("l%1").arg(id),
                m_rng.chance(5), true, true, true, true, true,
                QStringLiteral("%1.%2@skole%3.eksempel.no")
                    .arg(ascii(p.fornavn).left(12), ascii(p.etternavn).left(12))
                    .arg(nr),
                mobil(), skole});
        ider << id;
    }
    m_c.staff += ider.size();
    return ider;
}

// Makes one pupil who enters the given year (trinn) in the autumn of ar, with guardians. The id is
// drawn first, because the guardians' rows point to the pupil and the pupil's row points back to
// them.
qint64 Generator::lagElev(int skole, int trinn, int ar) {
    const Person p = person();
    const qint64 id = nyId(QStringLiteral("Elev"));
    const QString adr = adresse();
    const QString post = postNr();
    // A pupil in year 1 in 2022 is born in 2016 and turns six that year. At most 364 days are
    // added, so the date stays inside the year of birth.
    const QDate fodt = QDate(ar - 5 - trinn, 1, 1).addDays(m_rng.below(365));
    const int foresatte = m_rng.chance(90) ? 2 : 1;
    QVariantList foresattIder;
    auto& f = til(QStringLiteral("Foresatt"),
                  {QStringLiteral("Id"), QStringLiteral("Type"), QStringLiteral("Etternavn"),
                   QStringLiteral("Fornavn"), QStringLiteral("Navn"), QStringLiteral("Adresse"),
                   QStringLiteral("PostNr"), QStringLiteral("Epost"), QStringLiteral("Mobil"),
                   QStringLiteral("SkoleId"), QStringLiteral("ElevId")});
    for (int type = 1; type <= 2; ++type) {
        // A pupil with one guardian still gets two entries, the second a NULL, because the row
        // below reads both.
        if (type > foresatte) {
            foresattIder << QVariant();
            continue;
        }
        Person v = person();
        // Seven in ten take the pupil's surname; the others keep the one they drew. Address and
        // postal code are the pupil's own for both.
        if (m_rng.chance(70))
            v.etternavn = p.etternavn;
        const qint64 fid = nyId(QStringLiteral("Foresatt"));
        f.add({fid, type, v.etternavn, v.fornavn, v.fornavn + u' ' + v.etternavn, adr, post,
               QStringLiteral("%1.%2@eksempel.no")
                   .arg(ascii(v.fornavn).left(20), ascii(v.etternavn).left(20)),
               mobil(), skole, id});
        foresattIder << fid;
        ++m_c.guardians;
    }
    til(QStringLiteral("Elev"),
        {QStringLiteral("Id"), QStringLiteral("Etternavn"), QStringLiteral("Fornavn"),
         QString::fromUtf8("Født"), QStringLiteral("Kjonn"), QStringLiteral("Adresse"),
         QStringLiteral("PostNr"), QStringLiteral("SkoleId"), QStringLiteral("Foresatt1Id"),
         QStringLiteral("Foresatt2Id"), QStringLiteral("StartDato"), QStringLiteral("fvo")})
        .add({id, p.etternavn, p.fornavn, fodt, p.gutt ? "G" : "J", adr, post, skole,
              foresattIder[0], foresattIder[1], QDate(ar, 8, 15), false});
    ++m_c.pupils;
    return id;
}

// Gives one pupil year its grades for both terms.
void Generator::lagKarakterer(int skole, qint64 elevAr, const QVector<Karakterfelt>& felt) {
    auto& ut =
        til(QStringLiteral("ElevKarakter"),
            {QStringLiteral("Id"), QStringLiteral("ElevArId"), QStringLiteral("Termin"),
             QStringLiteral("KarakterId"), QStringLiteral("Karakter"), QStringLiteral("SkoleId")});
    // Never more than there are fields, so no field is graded twice in a term. In a year without
    // valid fields this is 0, and the loop that takes remainders by felt.size() is not entered.
    const int antall =
        std::min<int>(m_karakterPerTerm + (m_ekstraKarakter > 0 ? 1 : 0), felt.size());
    --m_ekstraKarakter;
    // Takes antall fields in a row from a random start, going round at the end: start 8 of 10
    // fields with 4 grades gives 8, 9, 0 and 1. Both terms use the same fields.
    const int start = m_rng.below(felt.size());
    for (const char* termin : {"H", "V"}) {
        // The second condition keeps the total from passing the number asked for.
        for (int i = 0; i < antall && m_c.grades < m_o.grades; ++i) {
            // Repeats are weights: a 4 comes three times in ten, 3 and 5 twice, and 1, 2 and 6
            // once.
            static const char* const kKarakter[] = {"1", "2", "3", "3", "4",
                                                    "4", "4", "5", "5", "6"};
            ut.add({nyId(QStringLiteral("ElevKarakter")), elevAr, termin,
                    felt[(start + i) % felt.size()].id, velg(kKarakter, m_rng.below(10)), skole});
            ++m_c.grades;
        }
    }
}

// Writes one school year for one school: classes, teachers, groups, enrolments and grades. trinn
// is indexed by year 1 to 10, and personale must hold at least one id, since teachers are picked
// from it without a check.
void Generator::lagAr(int skole, int ar, const QVector<QVector<qint64>>& trinn,
                      const QVector<qint64>& personale) {
    const QString sAr = skoleAr(ar);
    QVector<Karakterfelt> felt;
    QVector<int> fag;
    // Keeps the fields in use this school year, and their subjects once each.
    for (const Karakterfelt& k : m_felt)
        if (k.gjelder(sAr)) {
            felt << k;
            if (!fag.contains(k.fag))
                fag << k.fag;
        }
    auto& klasse =
        til(QStringLiteral("Klasse"),
            {QStringLiteral("Id"), QStringLiteral("SkoleAr"), QStringLiteral("KlasseTrinn"),
             QStringLiteral("KlasseNavn"), QStringLiteral("KlasseStyrerId1"),
             QStringLiteral("SkoleId"), QString::fromUtf8("Læreplan")});
    auto& kontakt =
        til(QStringLiteral("KontaktLerer"),
            {QStringLiteral("Id"), QStringLiteral("SkoleAr"), QStringLiteral("KlasseId"),
             QStringLiteral("LererId"), QStringLiteral("SkoleId")});
    auto& fagLerer =
        til(QStringLiteral("LererAr"),
            {QStringLiteral("Id"), QStringLiteral("SkoleAr"), QStringLiteral("KlasseId"),
             QStringLiteral("LererId"), QStringLiteral("FagId"), QStringLiteral("SkoleId")});
    auto& elevAr = til(QStringLiteral("ElevAr"),
                       {QStringLiteral("Id"), QStringLiteral("ElevId"), QStringLiteral("SkoleAr"),
                        QStringLiteral("KlasseId"), QStringLiteral("Nr"), QStringLiteral("Fritatt"),
                        QStringLiteral("Malform"), QStringLiteral("Sluttet"),
                        QStringLiteral("KontaktLererId"), QStringLiteral("SkoleId")});
    auto& gruppe = til(QStringLiteral("Gruppe"),
                       {QStringLiteral("Id"), QStringLiteral("SkoleAr"), QStringLiteral("Navn"),
                        QStringLiteral("SkoleId"), QStringLiteral("FagId"),
                        QStringLiteral("Klassetrinn"), QStringLiteral("TilLMS")});
    auto& elevGruppe =
        til(QStringLiteral("ElevGruppe"),
            {QStringLiteral("Id"), QStringLiteral("GruppeId"), QStringLiteral("ElevArId"),
             QStringLiteral("Nr"), QStringLiteral("SkoleId")});
    for (int t = 1; t <= 10; ++t) {
        const QVector<qint64>& elever = trinn[t];
        // Rounds up to classes of at most 28: 56 pupils make 2 classes and 57 make 3. A year
        // without pupils still gets one empty class.
        const int klasser = std::max<int>(1, (elever.size() + 27) / 28);
        QVector<qint64> grupper;
        if (t >= 8) {
            for (int g = 0; g < 3; ++g) {
                const qint64 gid = nyId(QStringLiteral("Gruppe"));
                // With no subjects this year, max keeps the remainder from dividing by zero and
                // value gives 0 as the subject.
                gruppe.add({gid, sAr, QStringLiteral("Valgfag %1%2").arg(t).arg(QChar(u'a' + g)),
                            skole, fag.value(g % std::max<int>(1, fag.size())), t, false});
                grupper << gid;
                ++m_c.groups;
            }
        }
        for (int k = 0; k < klasser; ++k) {
            const qint64 kid = nyId(QStringLiteral("Klasse"));
            // The same teacher heads the class, is its contact teacher and stands as such on each
            // enrolment.
            const qint64 styrer = personale[m_rng.below(personale.size())];
            klasse.add({kid, sAr, t, QStringLiteral("%1%2").arg(t).arg(QChar(u'A' + k)), styrer,
                        skole, QStringLiteral("LK06")});
            ++m_c.classes;
            kontakt.add({nyId(QStringLiteral("KontaktLerer")), sAr, kid, styrer, skole});
            ++m_c.contactTeachers;
            for (int i = 0; i < std::min<int>(8, fag.size()); ++i) {
                fagLerer.add({nyId(QStringLiteral("LererAr")), sAr, kid,
                              personale[m_rng.below(personale.size())], fag[i], skole});
                ++m_c.subjectTeachers;
            }
            int nr = 0;
            // Deals the pupils out like cards, so class sizes differ by one at most: 57 pupils in
            // 3 classes give 19 each. nr starts from 1 in each class.
            for (int e = k; e < elever.size(); e += klasser) {
                const qint64 id = nyId(QStringLiteral("ElevAr"));
                elevAr.add({id, elever[e], sAr, kid, ++nr, false, "BM", false, styrer, skole});
                ++m_c.enrolments;
                // Groups exist just for years 8 to 10, so this also decides who gets grades. run
                // counts the same years when it shares the grades out; change one and the other
                // must follow.
                if (!grupper.isEmpty()) {
                    elevGruppe.add({nyId(QStringLiteral("ElevGruppe")),
                                    grupper[m_rng.below(grupper.size())], id, nr, skole});
                    ++m_c.groupMembers;
                    lagKarakterer(skole, id, felt);
                }
            }
        }
    }
}

// Carries the pupils through the years. trinn holds last year's pupils by year, and neste is built
// from it before taking its place. Index 0 stays empty, so year 1 is always filled with new
// pupils, and those in year 10 go out after it.
void Generator::lagSkole(int skole, int skoleIndeks, const QVector<qint64>& personale) {
    QVector<QVector<qint64>> trinn(11);
    for (int y = 0; y < m_o.years; ++y) {
        const int ar = m_o.lastYear - m_o.years + 1 + y;
        // Numbers the school years across schools, as the loop in run does: the second school's
        // third year out of three is 1 * 3 + 2 = 5. The two must agree, or the totals no longer
        // add up.
        const int nummer = skoleIndeks * m_o.years + y;
        const int elever = eleverISkolear(nummer);
        QVector<QVector<qint64>> neste(11);
        for (int t = 1; t <= 10; ++t) {
            const int onsket = eleverPaaTrinn(elever, t);
            // Last year's pupils move up until the year is full; about 2 in 100 leave on the way.
            // Once it is full, no more numbers are drawn for the rest.
            if (y > 0)
                for (qint64 e : trinn[t - 1])
                    if (neste[t].size() < onsket && !m_rng.chance(2))
                        neste[t] << e;
            // New pupils take the places of those who left, so the year has its planned size
            // exactly.
            while (neste[t].size() < onsket)
                neste[t] << lagElev(skole, t, ar);
        }
        trinn = neste;
        lagAr(skole, ar, trinn, personale);
    }
}

Counts Generator::run() {
    // Rows made twice would be a municipality twice the size, with the same names.
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM Elev LIMIT 1")).isNull())
        throw DbError(
            QStringLiteral("Databasen har alt elever; gendb fyller bare en ny database."));
    lesReferanser();
    // Nothing is committed before the last step, so an exception on the way passes by the commit.
    Transaction t(m_db);
    const QVector<int> skoler = lagSkoler();
    lagSkolear(skoler);
    // At least 1, so that options with no schools or no years do not divide by zero.
    const int skoleAr = std::max(1, m_o.schools * m_o.years);
    m_perSkoleAr = m_o.enrolments / skoleAr;
    m_rest = m_o.enrolments % skoleAr;
    // The pupil years of years 8 to 10 share the grades evenly over both terms; the first ones
    // get one field more each until the total is reached.
    qint64 medKarakter = 0;
    for (int nummer = 0; nummer < skoleAr; ++nummer)
        for (int t = 8; t <= 10; ++t)
            medKarakter += eleverPaaTrinn(eleverISkolear(nummer), t);
    // Divisor in the two lines below, so it must not be 0.
    medKarakter = std::max<qint64>(1, medKarakter);
    // With Options::small() there are 6 school years of 40 pupils, 12 of them in years 8 to 10, so
    // 72 pupil years share 3000 grades: 3000 / 144 gives 20 for each term. 120 are left, so 60
    // pupil years get 21: 60 * 42 + 12 * 40 = 3000.
    m_karakterPerTerm = int(m_o.grades / (2 * medKarakter));
    m_ekstraKarakter = (m_o.grades - 2 * medKarakter * m_karakterPerTerm) / 2;
    for (int i = 0; i < skoler.size(); ++i) {
        // The staff must exist first, since the classes of the school pick their teachers among
        // them.
        const QVector<qint64> personale = lagPersonale(skoler[i], i + 1);
        lagSkole(skoler[i], i, personale);
        flushAll();
    }
    flushAll();
    // The rows brought their own ids, so the identity of each table that got some is reset before
    // the commit. Each name must be in the catalogue, as the pointer is followed without a check.
    for (const QString& tabell : m_nesteId.keys())
        m_db.dialect().resetIdentity(m_db, *Schema::Catalogue::instance().table(tabell));
    t.commit();
    // Read after the last flush, when the inserters have no more rows to write.
    m_c.digest = QString::fromUtf8(m_digest.result().toHex());
    return m_c;
}

} // namespace

// Large enough to fill the lists and small enough for a test: 240 enrolments over 2 * 3 school
// years is 40 pupils each, 4 in each year. The options not set here keep their defaults.
Options Options::small() {
    Options o;
    o.schools = 2;
    o.years = 3;
    o.enrolments = 240;
    o.grades = 3000;
    o.staffPerSchool = 8;
    return o;
}

// Each arg fills the lowest marker left, so the calls must follow the order of the numbers in the
// text. pupils counts persons, enrolments their school years: one pupil through three years is 1
// and 3.
QString Counts::summary() const {
    return QStringLiteral("skoler %1, skoleår %2, klasser %3, elever %4, elevår %5, foresatte %6, "
                          "ansatte %7, faglærere %8, kontaktlærere %9, grupper %10, "
                          "gruppemedlemmer %11, karakterer %12")
        .arg(schools)
        .arg(schoolYears)
        .arg(classes)
        .arg(pupils)
        .arg(enrolments)
        .arg(guardians)
        .arg(staff)
        .arg(subjectTeachers)
        .arg(contactTeachers)
        .arg(groups)
        .arg(groupMembers)
        .arg(grades);
}

// Throws DbError if the database already holds pupils, or lacks the school or the grade fields the
// template should bring.
Counts generate(Database& db, const Options& options) {
    return Generator(db, options).run();
}

// Refuses a folder that already holds a database, so existing data are not overwritten. Each
// failure is thrown as DbError.
void copyTemplate(const QString& templateFile, const QString& folder) {
    const QString target = QDir(folder).filePath(QString::fromUtf8(ConnectionParams::kSqliteFile));
    if (QFileInfo::exists(target))
        throw DbError(QStringLiteral("Mappen har alt en database: %1").arg(target));
    if (!QDir().mkpath(folder) || !QFile::copy(templateFile, target))
        throw DbError(
            QStringLiteral("Kan ikke kopiere maldatabasen %1 til %2").arg(templateFile, target));
    // QFile::copy brings the permissions along, and a write-protected template would give a copy
    // nobody could fill.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A single table is enough to leave the database as it is and return false; true means the
// template was written now.
bool writeTemplateIfEmpty(Database& db, const QString& referenceCsv, const QString& registers) {
    if (!db.tables().isEmpty())
        return false;
    Schema::writeTemplate(db, referenceCsv, registers);
    return true;
}

// This path and the two below are fixed when the program is built, from macros given to the
// compiler.
QString builtTemplate() {
    return QStringLiteral(SKOLE_GENDB_TEMPLATE);
}

QString referenceCsvFolder() {
    return QStringLiteral(SKOLE_GENDB_REFERENCE_CSV);
}

QString registerFolder() {
    return QStringLiteral(SKOLE_GENDB_REGISTERS);
}

} // namespace Gendb
