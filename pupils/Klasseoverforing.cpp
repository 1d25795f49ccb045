#include "pupils/Klasseoverforing.h"

#include "platform/db/BulkInsert.h"
#include "platform/db/Database.h"
#include "platform/db/WrittenRows.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// The grade field of home economics: given in level 9 and carried into level 10.
constexpr int kHeimkunnskap = 22;
const QString kVar = QStringLiteral("V");
constexpr int kLavesteTrinn = 0;
constexpr int kHoyesteTrinn = 10;

// What the home-economics grade takes with it into level 10.
const QStringList kHeimkunnskapFelt{QStringLiteral("Karakter"), QStringLiteral("Merknad"),
                                    QStringLiteral("LererMerknad")};

// The fields a successor row takes over unchanged.
const QStringList kKopierteFelt{QStringLiteral("Nr"),
                                QStringLiteral("Fritatt"),
                                QStringLiteral("Malform"),
                                QStringLiteral("KontaktLererId"),
                                QStringLiteral("SFOPlasstørrelse"),
                                QStringLiteral("SFOStart"),
                                QStringLiteral("SFOEndret"),
                                QStringLiteral("SFOSlutt"),
                                QStringLiteral("SFOKost"),
                                QStringLiteral("SFOModerasjon"),
                                QStringLiteral("SFOFirma")};
// The absence a pupil carries out of level 8 and level 9.
const QStringList kFravaerTrinn8{QStringLiteral("FravDagerTrinn8"),
                                 QStringLiteral("FravTimerTrinn8"),
                                 QStringLiteral("PermisjonTrinn8")};
const QStringList kFravaerTrinn9{QStringLiteral("FravDagerTrinn9"),
                                 QStringLiteral("FravTimerTrinn9"),
                                 QStringLiteral("PermisjonTrinn9")};

int trinnAv(const QVariant& verdi) {
    return int(std::lround(verdi.toDouble()));
}

} // namespace

QString ExtractNumberInString(const QString& tekst) {
    QString sifre;
    for (const QChar c : tekst)
        if (c >= u'0' && c <= u'9')
            sifre += c;
    return sifre;
}

QString FinnKlasseNavn(const QString& navn, int trinn, int nyttTrinn) {
    bool ok = false;
    const qlonglong tall = (u'0' + ExtractNumberInString(navn)).toLongLong(&ok);
    // "7A/7B" reads 77: a name that does not carry the level keeps it.
    if (!ok || tall != trinn)
        return navn;
    const QString gammelt = QString::number(trinn);
    const QString nytt = QString::number(nyttTrinn);
    const qsizetype i = navn.indexOf(gammelt);
    if (i < 0)
        return nytt + navn;
    return navn.left(i) + nytt + navn.mid(i + gammelt.size());
}

double RundAv(const QVariant& verdi) {
    return roundHalfEven(verdi.toDouble());
}

// ---- Classes ------------------------------------------------------------------------------------

TKlasseoverforing::TKlasseoverforing(Database& db, TKlassevalg valg)
    : m_db(db), m_valg(std::move(valg)) {}

TKlasseresultat TKlasseoverforing::OverforKlasser() {
    m_resultat = {};
    m_skrevet.clear();
    const int aar = m_valg.tilSkoleAr.left(4).toInt() - m_valg.fraSkoleAr.left(4).toInt();
    Transaction t(m_db);
    const WrittenRows vedStart = rowsWritten(m_db);
    lesNyttAr();
    QList<Flytting> flyttinger;
    for (const Klasse& klasse : lesKlasser()) {
        const int nyttTrinn = klasse.trinn + aar;
        if (nyttTrinn < kLavesteTrinn || nyttTrinn > kHoyesteTrinn)
            continue;
        flyttinger.append(
            Flytting{klasse, nyttTrinn, FinnKlasseNavn(klasse.navn, klasse.trinn, nyttTrinn)});
    }
    FinnNyeKlasser(flyttinger);
    lagKart(flyttinger);
    KopierElever(flyttinger);
    if (std::any_of(flyttinger.cbegin(), flyttinger.cend(),
                    [](const Flytting& f) { return f.gammel.trinn == 9 && f.nyttTrinn == 10; }))
        KopierHeimkunnskap();
    KopierLerere(flyttinger);
    m_db.exec(QStringLiteral("DROP TABLE Klassekart"));
    WrittenRows skrevet = rowsWritten(m_db, vedStart);
    if (skrevet.isEmpty()) // the engine counts no writes: the tables written, as the run knows
        skrevet = m_skrevet;
    t.commit();
    updateStatistics(m_db, skrevet); // a new year's rows: the planner should know them
    return m_resultat;
}

QList<TKlasseoverforing::Klasse> TKlasseoverforing::lesKlasser() {
    QString sql = QStringLiteral("SELECT Id, KlasseTrinn, KlasseNavn, KlasseStyrerId1, "
                                 "KlasseStyrerId2, Læreplan FROM Klasse "
                                 "WHERE SkoleId = ? AND SkoleAr = ?");
    QVariantList verdier{m_valg.skoleId, m_valg.fraSkoleAr};
    if (m_valg.klasseTrinn >= 0) {
        sql += QStringLiteral(" AND KlasseTrinn = ?");
        verdier << m_valg.klasseTrinn;
    }
    if (m_valg.hoyesteTrinn >= 0) {
        sql += QStringLiteral(" AND KlasseTrinn < ?");
        verdier << m_valg.hoyesteTrinn;
    }
    if (m_valg.klasseId > 0) {
        sql += QStringLiteral(" AND Id = ?");
        verdier << m_valg.klasseId;
    }
    sql += QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn");
    QList<Klasse> klasser;
    QSqlQuery q = m_db.exec(sql, verdier);
    while (q.next())
        klasser << Klasse{q.value(0).toInt(), trinnAv(q.value(1)), q.value(2).toString(),
                          q.value(3),         q.value(4),          q.value(5)};
    return klasser;
}

void TKlasseoverforing::lesNyttAr() {
    m_nyeKlasser.clear();
    QSqlQuery k = m_db.exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse "
                                           "WHERE SkoleId = ? AND SkoleAr = ? ORDER BY Id"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    while (k.next())
        if (!m_nyeKlasser.contains(k.value(1).toString()))
            m_nyeKlasser.insert(k.value(1).toString(), k.value(0).toInt());
}

void TKlasseoverforing::FinnNyeKlasser(QList<Flytting>& flyttinger) {
    QList<qsizetype> lages; // the classes that make a successor, in the run's order
    for (qsizetype i = 0; i < flyttinger.size(); ++i)
        if (!m_nyeKlasser.contains(flyttinger[i].nyttNavn)) {
            m_nyeKlasser.insert(flyttinger[i].nyttNavn, 0);
            lages << i;
        }
    const QVector<qint64> ider = insertReturningIds(
        m_db, QStringLiteral("Klasse"),
        {QStringLiteral("SkoleAr"), QStringLiteral("KlasseTrinn"), QStringLiteral("KlasseNavn"),
         QStringLiteral("KlasseStyrerId1"), QStringLiteral("KlasseStyrerId2"),
         QStringLiteral("SkoleId"), QStringLiteral("Læreplan")},
        lages.size(), [&](qsizetype n) {
            const Flytting& f = flyttinger[lages[n]];
            return QVariantList{m_valg.tilSkoleAr, f.nyttTrinn,      f.nyttNavn,
                                f.gammel.styrer1,  f.gammel.styrer2, m_valg.skoleId,
                                f.gammel.lereplan};
        });
    for (qsizetype n = 0; n < lages.size(); ++n)
        m_nyeKlasser.insert(flyttinger[lages[n]].nyttNavn, int(ider[n]));
    m_resultat.nyeKlasser += int(lages.size());
    m_skrevet[QStringLiteral("Klasse")] += lages.size();
    for (Flytting& f : flyttinger)
        f.nyKlasseId = m_nyeKlasser.value(f.nyttNavn);
}

namespace {

// The run's pupil years are found by their classes (Klassekart). Whether one has left is
// compared as an expression: the index on Sluttet holds the pupil years of every year and
// school, and a planner without statistics would walk them all by it.
#define E_IKKE_SLUTTET "COALESCE(e.Sluttet, FALSE) = FALSE"
// The run's pupil years e in their classes m, the classes first: a planner that knows nothing of
// the run's few classes (a table of the run) would read every pupil year, or every grade, and
// look its class up. SQLite takes the tables of a CROSS JOIN in the order written; PostgreSQL
// plans it as any join.
#define FRA_KLASSENE "Klassekart m CROSS JOIN ElevAr e"
#define I_KLASSEN "e.KlasseId = m.Gammel"

// The pupil years of the classes of Klassekart that get a successor row, each by the columns %1
// taking %2: those who have not left and have no row in the to-year at the school (in any class,
// left or not, they keep it). A pupil in more than one of the classes goes by the first class in
// the run's order and the first row in it: a row is passed over where the pupil has one of the
// run before it. Both are asked in one look at the pupil's own rows, found by the pupil, so
// nothing is numbered or sorted over all the run's rows but the order they are written in. Of the
// rows that belong to no pupil, which no to-year row holds back, the first goes over. The bound
// values: those of %2, the school, the school and the to-year, then kForan's.
const QString kNyeElevAr = QStringLiteral(
    "INSERT INTO ElevAr (%1) SELECT %2 FROM " FRA_KLASSENE " WHERE " I_KLASSEN " AND "
    "e.SkoleId + 0 = ? AND " E_IKKE_SLUTTET " AND NOT EXISTS (SELECT 1 FROM ElevAr n LEFT JOIN "
    "Klassekart f ON f.Gammel = n.KlasseId WHERE n.ElevId = e.ElevId AND n.SkoleId + 0 = ? AND "
    "(n.SkoleAr || '' = ? OR (n.Sluttet IS NULL OR n.Sluttet = FALSE) AND (f.Plass < m.Plass OR "
    "f.Plass = m.Plass AND n.Id < e.Id))) AND (e.ElevId IS NOT NULL OR NOT EXISTS (SELECT 1 FROM "
    "Klassekart fm JOIN ElevAr f ON f.KlasseId = fm.Gammel WHERE f.ElevId IS NULL AND %3)) "
    "ORDER BY m.Plass, e.Id");

// A row f of the run's class fm that comes before e of class m, of the school and not left. The
// bound value: the school.
const QString kForan = QStringLiteral(
    "f.SkoleId + 0 = ? AND (f.Sluttet IS NULL OR f.Sluttet = FALSE) AND (fm.Plass < m.Plass OR "
    "fm.Plass = m.Plass AND f.Id < e.Id)");

// The school attended in year 7 is kept once it is known: only an empty name is filled, in the
// pupils who get their successor row out of a level-7 class of Klassekart. The run takes the
// classes by level, so that is a pupil in such a class unless he or she has a row in the
// to-year at the school already or is in a class of a lower level as well. The bound values:
// the school's name and number, the school twice, the to-year and the school.
const QString kAvgivere = QStringLiteral(
    "UPDATE Elev SET AvgiverskoleNavn = ?, AvgiverskoleOrgnr = ? " // unchecked: if empty
    "WHERE Id IN (SELECT e.ElevId FROM " FRA_KLASSENE " WHERE " I_KLASSEN " AND m.Trinn = 7 AND "
    "e.SkoleId + 0 = ? AND " E_IKKE_SLUTTET ") AND (AvgiverskoleNavn IS NULL OR "
    "AvgiverskoleNavn = '') AND NOT EXISTS (SELECT 1 FROM ElevAr f WHERE f.ElevId = Elev.Id AND "
    "(f.SkoleId + 0 = ? AND f.SkoleAr || '' = ? OR f.KlasseId IN (SELECT Gammel FROM Klassekart "
    "WHERE Trinn < 7) AND f.SkoleId + 0 = ? AND (f.Sluttet IS NULL OR f.Sluttet = FALSE)))");

QString summert(const char* termin1, const char* termin2) {
    return QStringLiteral("COALESCE(e.%1, 0) + COALESCE(e.%2, 0)")
        .arg(QString::fromUtf8(termin1), QString::fromUtf8(termin2));
}

// The absence a successor row carries, by the old class's level m.Trinn: out of level 8 the
// year's sums as level 8's; out of level 9 level 8's carried on and the year's as level 9's;
// rounded as RundAv does.
QString fravaersfelt(const SqlDialect& d) {
    const QString aret[] = {summert("Term1FravDager", "Term2FravDager"),
                            summert("Term1FravTimer", "Term2FravTimer"),
                            QStringLiteral("e.Permisjon")};
    QStringList ut;
    for (int i = 0; i < 3; ++i)
        ut << QStringLiteral("CASE m.Trinn WHEN 8 THEN %1 WHEN 9 THEN %2 END AS %3")
                  .arg(d.roundHalfEvenExpression(aret[i]),
                       d.roundHalfEvenExpression(QStringLiteral("e.") + kFravaerTrinn8[i]),
                       kFravaerTrinn8[i]);
    for (int i = 0; i < 3; ++i)
        ut << QStringLiteral("CASE m.Trinn WHEN 9 THEN %1 END AS %2")
                  .arg(d.roundHalfEvenExpression(aret[i]), kFravaerTrinn9[i]);
    return ut.join(QStringLiteral(", "));
}

} // namespace

void TKlasseoverforing::lagKart(const QList<Flytting>& flyttinger) {
    // Rolled back with the run should it fail; dropped before it commits. A class is looked up
    // by Gammel for each of the pupil rows the run asks about, hence its index; its place is its
    // key, so that the classes read in that order give their pupil years (found by class, each
    // class's by id) in the order they are written in, with nothing to sort.
    m_db.exec(
        QStringLiteral("CREATE TEMP TABLE Klassekart (Plass INTEGER PRIMARY KEY, Gammel DOUBLE "
                       "PRECISION UNIQUE, Ny DOUBLE PRECISION, Trinn INTEGER)"));
    BulkInsert kart(m_db, QStringLiteral("Klassekart"),
                    {QStringLiteral("Plass"), QStringLiteral("Gammel"), QStringLiteral("Ny"),
                     QStringLiteral("Trinn")});
    for (qsizetype i = 0; i < flyttinger.size(); ++i)
        kart.add({int(i), flyttinger[i].gammel.id, flyttinger[i].nyKlasseId,
                  flyttinger[i].gammel.trinn});
    kart.flush();
    // The planner is told how few the classes are: guessing, it would weigh each lookup of a
    // class's pupil years and grades against reading the whole table once first.
    m_db.exec(QStringLiteral("ANALYZE Klassekart"));
}

void TKlasseoverforing::KopierElever(const QList<Flytting>& flyttinger) {
    if (std::any_of(flyttinger.cbegin(), flyttinger.cend(),
                    [](const Flytting& f) { return f.gammel.trinn == 7; }))
        m_skrevet[QStringLiteral("Elev")] +=
            m_db.exec(kAvgivere, {m_valg.skolenavn, m_valg.orgNr, m_valg.skoleId, m_valg.skoleId,
                                  m_valg.tilSkoleAr, m_valg.skoleId})
                .numRowsAffected();
    const QStringList til = QStringList{QStringLiteral("ElevId"), QStringLiteral("SkoleAr"),
                                        QStringLiteral("KlasseId"), QStringLiteral("SkoleId")} +
                            kKopierteFelt + kFravaerTrinn8 + kFravaerTrinn9;
    const QString fra = QStringLiteral("e.ElevId, CAST(? AS VARCHAR(9)), m.Ny, CAST(? AS DOUBLE "
                                       "PRECISION), e.") +
                        kKopierteFelt.join(QStringLiteral(", e.")) + QStringLiteral(", ") +
                        fravaersfelt(m_db.dialect());
    QSqlQuery q = m_db.exec(kNyeElevAr.arg(til.join(QStringLiteral(", ")), fra, kForan),
                            {m_valg.tilSkoleAr, m_valg.skoleId, m_valg.skoleId, m_valg.skoleId,
                             m_valg.tilSkoleAr, m_valg.skoleId});
    m_resultat.nyeElever += q.numRowsAffected();
    m_skrevet[QStringLiteral("ElevAr")] += q.numRowsAffected();
}

namespace {

// Every character QString::trimmed() takes off (QChar is one UTF-16 unit), for SQL's TRIM: a
// field blank to the program is blank to the statements, and two fields alike are alike.
const QString& blanke() {
    static const QString tegn = [] {
        QString ut;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar::isSpace(c))
                ut += QChar(char16_t(c));
        return ut;
    }();
    return tegn;
}

// `monster` for each home-economics field, %1 the field's name, joined by `skille`. In SQL a field
// as QString::trimmed() leaves it, null as empty, is COALESCE(TRIM(x, ?), ''), bound to blanke().
QString hvertFelt(const QString& monster, const QString& skille = QStringLiteral(", ")) {
    QStringList ut;
    for (const QString& felt : kHeimkunnskapFelt)
        ut << monster.arg(felt);
    return ut.join(skille);
}

// The grade rows of `k` the rollover carries: home economics, spring term, of the school, read
// by the pupil year, never by the field, term or school that most grade rows share, and the term
// as written. The bound values: the school, the field and the term.
QString heimkunnskapI(const char* k) {
    return QStringLiteral("%1.SkoleId + 0 = ? AND %1.KarakterId + 0 = ? AND %1.Termin || '' = ?")
        .arg(QString::fromUtf8(k));
}

// The run's home-economics grade rows of level 9 as Heimkunnskap: Plass and ElevAr the class's
// place and the pupil year (the order the rows are taken in), Fra the grade row, NyttElevAr the
// pupil's row in the successor class (the first by id; a row of no pupil finds one of no pupil),
// Til that row's grade as the run begins (null: none), Rad the row's turn among those that go to
// one pupil year, and the fields of both grades trimmed. Only pupils who have not left; level 10's
// rows whoever they are. The level-9 rows are gathered first (MATERIALIZED: each pupil's successor
// row is looked up once). The bound values: the school and the to-year, the school,
// heimkunnskapI()'s, blanke() six times, then heimkunnskapI()'s again.
QString heimkunnskapsrader() {
    return QStringLiteral(
               "WITH p AS MATERIALIZED (SELECT m.Plass, e.Id AS ElevAr, k.Id AS Fra, %5, (SELECT "
               "MIN(n.Id) FROM ElevAr n WHERE n.KlasseId = m.Ny AND (n.ElevId = e.ElevId OR "
               "n.ElevId IS NULL AND e.ElevId IS NULL) AND n.SkoleId + 0 = ? AND "
               "n.SkoleAr || '' = ?) AS NyttElevAr FROM " FRA_KLASSENE " CROSS JOIN ElevKarakter "
               "k WHERE " I_KLASSEN " AND k.ElevArId = e.Id AND m.Trinn = 9 AND "
               "e.SkoleId + 0 = ? AND " E_IKKE_SLUTTET " AND %6) INSERT INTO Heimkunnskap (Plass, "
               "ElevAr, Fra, NyttElevAr, Til, Rad, %1, %2) SELECT p.Plass, p.ElevAr, p.Fra, "
               "p.NyttElevAr, t.Id, ROW_NUMBER() OVER (PARTITION BY p.NyttElevAr ORDER BY "
               "p.Plass, p.ElevAr), %3, %4 FROM p LEFT JOIN ElevKarakter t ON t.ElevArId = "
               "p.NyttElevAr AND %7 WHERE p.NyttElevAr IS NOT NULL")
        .arg(hvertFelt("Fra%1"), hvertFelt("Til%1"), hvertFelt("COALESCE(TRIM(p.%1, ?), '')"),
             hvertFelt("COALESCE(TRIM(t.%1, ?), '')"), hvertFelt("k.%1"), heimkunnskapI("k"),
             heimkunnskapI("t"));
}

// Level 10 has a value of its own in a field, and it differs from level 9's.
QString egenVerdi() {
    return u'(' + hvertFelt("h.Til%1 <> '' AND h.Til%1 <> h.Fra%1", " OR ") + u')';
}

// Level 10's field is blank and level 9's is not.
const QString kFylles = QStringLiteral("h.Til%1 = '' AND h.Fra%1 <> ''");

} // namespace

void TKlasseoverforing::KopierHeimkunnskap() {
    m_db.exec(QStringLiteral("CREATE TEMP TABLE Heimkunnskap (Plass INTEGER, ElevAr INTEGER, Fra "
                             "INTEGER, NyttElevAr INTEGER, Til INTEGER, Rad INTEGER, %1, %2)")
                  .arg(hvertFelt("Fra%1 TEXT"), hvertFelt("Til%1 TEXT")));
    const QVariantList heimkunnskap{m_valg.skoleId, kHeimkunnskap, kVar};
    m_db.exec(heimkunnskapsrader(),
              QVariantList{m_valg.skoleId, m_valg.tilSkoleAr, m_valg.skoleId} + heimkunnskap +
                  QVariantList(6, blanke()) + heimkunnskap);
    QSqlQuery antall = m_db.exec(QStringLiteral("SELECT MAX(CASE WHEN Til IS NOT NULL THEN Rad "
                                                "END), COUNT(*) - COUNT(Til) FROM Heimkunnskap"));
    antall.next();
    const int turer = antall.value(0).toInt();
    const int nye = antall.value(1).toInt();
    antall.finish();
    // Level 10's own grades take their level-9 rows one turn after the other, as copying row by
    // row did: what an earlier turn filled is level 10's own to a later one.
    for (int rad = 1; rad <= turer; ++rad)
        fyllHeimkunnskap(rad);
    // Where level 10 has none the first turn makes one; a row stored meanwhile (or whose term is
    // written in another case) keeps its place, and a later turn finds one there.
    const QSqlQuery skrevet = m_db.exec(
        QStringLiteral("INSERT INTO ElevKarakter (%1, SkoleId, KarakterId, Termin, ElevArId) "
                       "SELECT %2, CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), "
                       "CAST(? AS VARCHAR(1)), h.NyttElevAr FROM Heimkunnskap h JOIN "
                       "ElevKarakter f ON f.Id = h.Fra WHERE h.Til IS NULL AND h.Rad = 1 ORDER BY "
                       "h.Plass, h.ElevAr ON CONFLICT DO NOTHING")
            .arg(hvertFelt("%1"), hvertFelt("f.%1")),
        heimkunnskap);
    m_resultat.beholdtHeimkunnskap += nye - skrevet.numRowsAffected();
    m_skrevet[QStringLiteral("ElevKarakter")] += skrevet.numRowsAffected();
    m_db.exec(QStringLiteral("DROP TABLE Heimkunnskap"));
}

void TKlasseoverforing::fyllHeimkunnskap(int rad) {
    if (rad > 1) // level 10's grade as the turns before left it
        m_db.exec(QStringLiteral("UPDATE Heimkunnskap SET %1 WHERE Til IS NOT NULL AND Rad = ?")
                      .arg(hvertFelt("Til%1 = (SELECT COALESCE(TRIM(t.%1, ?), '') FROM "
                                     "ElevKarakter t WHERE t.Id = Heimkunnskap.Til)")),
                  QVariantList(kHeimkunnskapFelt.size(), blanke()) + QVariantList{rad});
    // A value of level 10's own that differs was set there after an earlier run copied the
    // grade, and keeps the row as it is.
    m_resultat.beholdtHeimkunnskap +=
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Heimkunnskap h WHERE h.Til IS NOT NULL "
                                   "AND h.Rad = ? AND ") +
                        egenVerdi(),
                    {rad})
            .toInt();
    // unchecked: level 10's fields are read and written by this one statement, each only while
    // blank, so nothing another user set meanwhile is written over
    m_skrevet[QStringLiteral("ElevKarakter")] +=
        m_db.exec(QStringLiteral(
                      "UPDATE ElevKarakter SET %1 FROM Heimkunnskap h JOIN ElevKarakter f "
                      "ON f.Id = h.Fra WHERE h.Til = ElevKarakter.Id AND h.Rad = ? AND NOT "
                      "%2 AND (%3)")
                      .arg(hvertFelt(QStringLiteral("%1 = CASE WHEN ") + kFylles +
                                     QStringLiteral(" THEN f.%1 ELSE ElevKarakter.%1 END")),
                           egenVerdi(), hvertFelt(kFylles, " OR ")),
                  {rad})
            .numRowsAffected();
}

namespace {

// The teacher copies find a class's rows by the class alone: the year, teacher and subject are
// compared as expressions, so that no planner walks an index many classes share. Classes that
// lead to one successor give it each teacher (and subject) once, taken from the first of them in
// the run's order, as one statement per class in that order would: the rows are numbered by
// successor and teacher, since a statement does not see the rows it inserts itself. %1: a
// condition on the class's place m.Plass, or nothing.
const QString kKontaktLererTabell = QStringLiteral("KontaktLerer");
const QString kKontaktLerer = QStringLiteral(
    "INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) SELECT CAST(? AS "
    "VARCHAR(9)), Ny, LererId, SkoleId FROM (SELECT m.Plass, m.Ny, k.Id, k.LererId, k.SkoleId, "
    "ROW_NUMBER() OVER (PARTITION BY m.Ny, k.LererId ORDER BY m.Plass, k.Id) AS Rad FROM "
    "Klassekart m JOIN KontaktLerer k ON k.KlasseId = m.Gammel WHERE %1k.SkoleAr || '' = ? AND "
    "NOT EXISTS (SELECT 1 FROM KontaktLerer n WHERE n.SkoleAr || '' = ? AND n.KlasseId = m.Ny AND "
    "n.LererId + 0 = k.LererId)) v WHERE Rad = 1 ORDER BY Plass, Id");
const QString kFagLererTabell = QStringLiteral("LererAr");
const QString kFagLerer = QStringLiteral(
    "INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) SELECT CAST(? AS "
    "VARCHAR(9)), Ny, LererId, FagId, CAST(? AS DOUBLE PRECISION) FROM (SELECT m.Plass, m.Ny, "
    "a.Id, a.LererId, a.FagId, ROW_NUMBER() OVER (PARTITION BY m.Ny, a.LererId, a.FagId ORDER BY "
    "m.Plass, a.Id) AS Rad FROM Klassekart m JOIN LererAr a ON a.KlasseId = m.Gammel JOIN Lerer "
    "ON Lerer.Id = a.LererId WHERE %1a.SkoleAr || '' = ? AND (Lerer.Sluttet IS NULL OR "
    "Lerer.Sluttet = FALSE) AND NOT EXISTS (SELECT 1 FROM LererAr n WHERE n.SkoleAr || '' = ? AND "
    "n.KlasseId = m.Ny AND n.LererId + 0 = a.LererId AND n.FagId + 0 = a.FagId)) v WHERE Rad = 1 "
    "ORDER BY Plass, Id");

} // namespace

void TKlasseoverforing::KopierLerere(const QList<Flytting>& flyttinger) {
    // All classes by one statement a table; should one fail, each class's own statement is run
    // so that only the class that fails is passed over and told.
    const bool kontakt =
        !lerersetning(kKontaktLererTabell, kKontaktLerer.arg(QString()), kontaktverdier({}));
    const bool fag = !m_valg.fagLerere ||
                     !lerersetning(kFagLererTabell, kFagLerer.arg(QString()), fagverdier({}));
    if (kontakt && fag)
        return;
    const QString enKlasse = QStringLiteral("m.Plass = ? AND ");
    for (int plass = 0; plass < flyttinger.size(); ++plass) {
        const auto fortell = [&](bool fagLerere, const DbError& feil) {
            const Flytting& f = flyttinger[plass];
            m_resultat.lererFeil.append(TLererfeil{f.gammel.navn, f.nyttNavn, fagLerere, feil});
        };
        if (const auto feil = lerersetning(kKontaktLererTabell, kKontaktLerer.arg(enKlasse),
                                           kontaktverdier({plass})))
            fortell(false, *feil);
        if (m_valg.fagLerere)
            if (const auto feil =
                    lerersetning(kFagLererTabell, kFagLerer.arg(enKlasse), fagverdier({plass})))
                fortell(true, *feil);
    }
}

QVariantList TKlasseoverforing::kontaktverdier(const QVariantList& plass) const {
    return QVariantList{m_valg.tilSkoleAr} + plass +
           QVariantList{m_valg.fraSkoleAr, m_valg.tilSkoleAr};
}

QVariantList TKlasseoverforing::fagverdier(const QVariantList& plass) const {
    return QVariantList{m_valg.tilSkoleAr, m_valg.skoleId} + plass +
           QVariantList{m_valg.fraSkoleAr, m_valg.tilSkoleAr};
}

std::optional<DbError> TKlasseoverforing::lerersetning(const QString& tabell, const QString& sql,
                                                       const QVariantList& verdier) {
    // The teachers are a convenience: a class without them is still worth having, so their
    // failure undoes only this statement and is told after the run.
    try {
        Transaction t(m_db);
        const qint64 rader = m_db.exec(sql, verdier).numRowsAffected();
        t.commit();
        m_skrevet[tabell] += rader;
        return std::nullopt;
    } catch (const DbError& feil) {
        return feil;
    }
}

// ---- One pupil ----------------------------------------------------------------------------------

bool KopierElevTilSkoleAr(Database& db, int elevId, const QString& skoleAr, int klasseId, int nr,
                          const QString& malform, int skoleId) {
    Transaction t(db);
    // A pupil is in one school year once, whichever school he or she is at.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE ElevId = ? AND SkoleAr = ?"),
                  {elevId, skoleAr})
            .toInt() > 0)
        return false;
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Malform, SkoleId) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {elevId, skoleAr, klasseId, nr, malform, skoleId});
    t.commit();
    return true;
}
