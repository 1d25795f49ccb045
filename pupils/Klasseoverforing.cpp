#include "pupils/Klasseoverforing.h"

#include "platform/db/BulkInsert.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/db/WrittenRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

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

QStringList tekster(const QSqlRecord& r) {
    QStringList ut;
    for (const QString& f : kHeimkunnskapFelt)
        ut << r.value(f).toString().trimmed();
    return ut;
}

QVariantList feltverdier(const QSqlRecord& r) {
    QVariantList ut;
    for (const QString& f : kHeimkunnskapFelt)
        ut << r.value(f);
    return ut;
}

const QString kIkkeSluttet = QStringLiteral("(Sluttet IS NULL OR Sluttet = FALSE)");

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

QString plasser(qsizetype antall) {
    return QStringList(antall, QStringLiteral("?")).join(QStringLiteral(", "));
}

// The classes one statement takes at most, each a row of its map.
constexpr qsizetype kKlasserPerSetning = 500;

template <typename T> QList<QList<T>> deler(const QList<T>& alle) {
    QList<QList<T>> ut;
    for (qsizetype fra = 0; fra < alle.size(); fra += kKlasserPerSetning)
        ut << alle.mid(fra, kKlasserPerSetning);
    return ut;
}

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
    const int aar = m_valg.tilSkoleAr.left(4).toInt() - m_valg.fraSkoleAr.left(4).toInt();
    Transaction t(m_db);
    const WrittenRows vedStart = rowsWritten(m_db);
    lesNyttAr();
    QList<Flytting> flyttinger;
    for (const Klasse& klasse : lesKlasser()) {
        const int nyttTrinn = klasse.trinn + aar;
        if (nyttTrinn < kLavesteTrinn || nyttTrinn > kHoyesteTrinn)
            continue;
        flyttinger.append(Flytting{klasse, nyttTrinn, FinnNyKlasse(klasse, nyttTrinn)});
    }
    lagKart(flyttinger);
    KopierElever(flyttinger);
    QList<Flytting> heimkunnskap;
    for (const Flytting& f : std::as_const(flyttinger))
        if (f.gammel.trinn == 9 && f.nyttTrinn == 10)
            heimkunnskap.append(f);
    for (const QList<Flytting>& del : deler(heimkunnskap))
        KopierHeimkunnskap(del);
    SkrivHeimkunnskap();
    KopierLerere(flyttinger);
    m_db.exec(QStringLiteral("DROP TABLE Klassekart"));
    const WrittenRows skrevet = rowsWritten(m_db, vedStart);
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
    m_nyHeimkunnskap.clear();
    QSqlQuery k = m_db.exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse "
                                           "WHERE SkoleId = ? AND SkoleAr = ? ORDER BY Id"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    while (k.next())
        if (!m_nyeKlasser.contains(k.value(1).toString()))
            m_nyeKlasser.insert(k.value(1).toString(), k.value(0).toInt());
}

int TKlasseoverforing::FinnNyKlasse(const Klasse& gammel, int nyttTrinn) {
    const QString navn = FinnKlasseNavn(gammel.navn, gammel.trinn, nyttTrinn);
    const auto funnet = m_nyeKlasser.constFind(navn);
    if (funnet != m_nyeKlasser.constEnd())
        return *funnet;
    const int id = int(m_db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, KlasseStyrerId1, "
                       "KlasseStyrerId2, SkoleId, Læreplan) VALUES (?, ?, ?, ?, ?, ?, ?) "
                       "RETURNING Id"),
        {m_valg.tilSkoleAr, nyttTrinn, navn, gammel.styrer1, gammel.styrer2, m_valg.skoleId,
         gammel.lereplan}));
    m_nyeKlasser.insert(navn, id);
    ++m_resultat.nyeKlasser;
    return id;
}

namespace {

// The pupil years of the classes of Klassekart that get a successor row, as Valgt (Plass, Ny,
// Trinn, Id, ElevId, the columns %1, Rad): those who have not left and have no row in the to-year
// at the school (in any class, left or not, they keep it). A pupil in more than one of the classes
// goes by the first class in the run's order and the first row in it: Rad 1. The bound values:
// the school twice and the to-year.
const QString kValgt = QStringLiteral(
    "WITH Valgt AS (SELECT m.Plass, m.Ny, m.Trinn, e.Id, e.ElevId%1, ROW_NUMBER() OVER (PARTITION "
    "BY e.ElevId ORDER BY m.Plass, e.Id) AS Rad FROM Klassekart m JOIN ElevAr e ON e.KlasseId = "
    "m.Gammel WHERE e.SkoleId + 0 = ? AND (e.Sluttet IS NULL OR e.Sluttet = FALSE) AND NOT EXISTS "
    "(SELECT 1 FROM ElevAr n WHERE n.ElevId = e.ElevId AND n.SkoleId + 0 = ? AND n.SkoleAr || '' = "
    "?)) ");

// The school attended in year 7 is kept once it is known: only an empty name is filled, in the
// pupils who get their successor row out of a level-7 class of Klassekart. The run takes the
// classes by level, so that is a pupil in such a class unless he or she has a row in the
// to-year at the school already or is in a class of a lower level as well. The bound values:
// the school's name and number, the school twice, the to-year and the school.
const QString kAvgivere = QStringLiteral(
    "UPDATE Elev SET AvgiverskoleNavn = ?, AvgiverskoleOrgnr = ? " // unchecked: if empty
    "WHERE Id IN (SELECT e.ElevId FROM Klassekart m JOIN ElevAr e ON e.KlasseId = m.Gammel WHERE "
    "m.Trinn = 7 AND e.SkoleId + 0 = ? AND (e.Sluttet IS NULL OR e.Sluttet = FALSE)) AND "
    "(AvgiverskoleNavn IS NULL OR AvgiverskoleNavn = '') AND NOT EXISTS (SELECT 1 FROM ElevAr f "
    "WHERE f.ElevId = Elev.Id AND (f.SkoleId + 0 = ? AND f.SkoleAr || '' = ? OR f.KlasseId IN "
    "(SELECT Gammel FROM Klassekart WHERE Trinn < 7) AND f.SkoleId + 0 = ? AND "
    "(f.Sluttet IS NULL OR f.Sluttet = FALSE)))");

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
    // Rolled back with the run should it fail; dropped before it commits.
    m_db.exec(QStringLiteral("CREATE TEMP TABLE Klassekart (Plass INTEGER, Gammel DOUBLE "
                             "PRECISION, Ny DOUBLE PRECISION, Trinn INTEGER)"));
    BulkInsert kart(m_db, QStringLiteral("Klassekart"),
                    {QStringLiteral("Plass"), QStringLiteral("Gammel"), QStringLiteral("Ny"),
                     QStringLiteral("Trinn")});
    for (qsizetype i = 0; i < flyttinger.size(); ++i)
        kart.add({int(i), flyttinger[i].gammel.id, flyttinger[i].nyKlasseId,
                  flyttinger[i].gammel.trinn});
    kart.flush();
}

void TKlasseoverforing::KopierElever(const QList<Flytting>& flyttinger) {
    if (std::any_of(flyttinger.cbegin(), flyttinger.cend(),
                    [](const Flytting& f) { return f.gammel.trinn == 7; }))
        m_db.exec(kAvgivere, {m_valg.skolenavn, m_valg.orgNr, m_valg.skoleId, m_valg.skoleId,
                              m_valg.tilSkoleAr, m_valg.skoleId});
    const QStringList til = QStringList{QStringLiteral("ElevId"), QStringLiteral("SkoleAr"),
                                        QStringLiteral("KlasseId"), QStringLiteral("SkoleId")} +
                            kKopierteFelt + kFravaerTrinn8 + kFravaerTrinn9;
    const QStringList fra =
        QStringList{QStringLiteral("ElevId"), QStringLiteral("CAST(? AS VARCHAR(9))"),
                    QStringLiteral("Ny"), QStringLiteral("CAST(? AS DOUBLE PRECISION)")} +
        kKopierteFelt + kFravaerTrinn8 + kFravaerTrinn9;
    const QString lest = QStringLiteral(", e.") + kKopierteFelt.join(QStringLiteral(", e.")) +
                         QStringLiteral(", ") + fravaersfelt(m_db.dialect());
    QSqlQuery q = m_db.exec(
        kValgt.arg(lest) + QStringLiteral("INSERT INTO ElevAr (%1) SELECT %2 FROM Valgt WHERE "
                                          "Rad = 1 ORDER BY Plass, Id")
                               .arg(til.join(QStringLiteral(", ")), fra.join(QStringLiteral(", "))),
        {m_valg.skoleId, m_valg.skoleId, m_valg.tilSkoleAr, m_valg.tilSkoleAr, m_valg.skoleId});
    m_resultat.nyeElever += q.numRowsAffected();
}

void TKlasseoverforing::KopierHeimkunnskap(const QList<Flytting>& del) {
    QVariantList gamle, nye;
    for (const Flytting& f : del) {
        gamle << f.gammel.id;
        nye << f.nyKlasseId;
    }
    // Read by the classes' pupil years, never by the field, term or school that most grade rows
    // share: the grade row of the spring term by pupil year, first by id.
    QSqlQuery g = m_db.exec(
        QStringLiteral("SELECT k.Id, k.ElevArId, k.%1 FROM ElevAr e JOIN ElevKarakter k ON "
                       "k.ElevArId = e.Id WHERE e.KlasseId IN (%2) AND k.SkoleId + 0 = ? AND "
                       "k.KarakterId + 0 = ? AND k.Termin || '' = ? ORDER BY k.Id")
            .arg(kHeimkunnskapFelt.join(QStringLiteral(", k.")), plasser(2 * del.size())),
        gamle + nye + QVariantList{m_valg.skoleId, kHeimkunnskap, kVar});
    QHash<qint64, QSqlRecord> karakterer;
    while (g.next())
        if (!karakterer.contains(g.value(1).toLongLong()))
            karakterer.insert(g.value(1).toLongLong(), g.record());
    // The pupils' rows in each new class, first by id.
    QHash<int, QHash<qint64, int>> nyeRader;
    QSqlQuery n = m_db.exec(QStringLiteral("SELECT Id, ElevId, KlasseId FROM ElevAr WHERE KlasseId "
                                           "IN (%1) AND SkoleId + 0 = ? AND SkoleAr || '' = ? "
                                           "ORDER BY Id")
                                .arg(plasser(nye.size())),
                            nye + QVariantList{m_valg.skoleId, m_valg.tilSkoleAr});
    while (n.next()) {
        QHash<qint64, int>& rader = nyeRader[n.value(2).toInt()];
        if (!rader.contains(n.value(1).toLongLong()))
            rader.insert(n.value(1).toLongLong(), n.value(0).toInt());
    }
    QHash<int, QList<std::pair<qint64, qint64>>> elever; // class → (pupil year, pupil)
    QSqlQuery e = m_db.exec(QStringLiteral("SELECT Id, ElevId, KlasseId FROM ElevAr WHERE KlasseId "
                                           "IN (%1) AND SkoleId + 0 = ? AND %2 ORDER BY Id")
                                .arg(plasser(gamle.size()), kIkkeSluttet),
                            gamle + QVariantList{m_valg.skoleId});
    while (e.next())
        elever[e.value(2).toInt()].emplaceBack(e.value(0).toLongLong(), e.value(1).toLongLong());
    e.finish();
    for (const Flytting& f : del)
        kopierHeimkunnskap(elever.value(f.gammel.id), nyeRader.value(f.nyKlasseId), karakterer);
}

void TKlasseoverforing::kopierHeimkunnskap(const QList<std::pair<qint64, qint64>>& elever,
                                           const QHash<qint64, int>& nyeRader,
                                           QHash<qint64, QSqlRecord>& karakterer) {
    for (const auto& [elevAr, elev] : elever) {
        const auto gammel = karakterer.constFind(elevAr);
        const auto nyRad = nyeRader.constFind(elev);
        if (gammel == karakterer.constEnd() || nyRad == nyeRader.constEnd())
            continue;
        const auto ny = karakterer.find(*nyRad);
        if (!kopierHeimkunnskap(*gammel, ny == karakterer.end() ? nullptr : &*ny, *nyRad))
            ++m_resultat.beholdtHeimkunnskap;
    }
}

bool TKlasseoverforing::kopierHeimkunnskap(const QSqlRecord& fra, QSqlRecord* til, int nyElevArId) {
    // A row made meanwhile on another workstation stays as it is.
    if (!til) {
        m_nyHeimkunnskap << feltverdier(fra) +
                                QVariantList{m_valg.skoleId, nyElevArId, kVar, kHeimkunnskap};
        return true;
    }
    // Level 10 takes what it has nothing of; a value of its own that differs was set there
    // after an earlier run copied the grade, or while this run works, and keeps the row as it is.
    const QStringList mine = tekster(*til);
    const QStringList niende = tekster(fra);
    QVector<ColumnChange> endringer;
    for (int i = 0; i < kHeimkunnskapFelt.size(); ++i) {
        if (mine[i] == niende[i])
            continue;
        if (!mine[i].isEmpty())
            return false;
        const QString& f = kHeimkunnskapFelt[i];
        endringer << ColumnChange{f, til->value(f), fra.value(f)};
    }
    if (!updateIfUnchanged(m_db, QStringLiteral("ElevKarakter"), QStringLiteral("Id"),
                           til->value(QStringLiteral("Id")), endringer))
        return false;
    // The row as it is now, should another class of the run come to it.
    for (const ColumnChange& c : std::as_const(endringer))
        til->setValue(c.column, c.written);
    return true;
}

void TKlasseoverforing::SkrivHeimkunnskap() {
    const int skrevet = insertAllIfAbsent(
        m_db, QStringLiteral("ElevKarakter"),
        kHeimkunnskapFelt + QStringList{QStringLiteral("SkoleId"), QStringLiteral("ElevArId"),
                                        QStringLiteral("Termin"), QStringLiteral("KarakterId")},
        m_nyHeimkunnskap);
    m_resultat.beholdtHeimkunnskap += int(m_nyHeimkunnskap.size()) - skrevet;
    m_nyHeimkunnskap.clear();
}

namespace {

// The teacher copies find a class's rows by the class alone: the year, teacher and subject are
// compared as expressions, so that no planner walks an index many classes share. Classes that
// lead to one successor give it each teacher (and subject) once, taken from the first of them in
// the run's order, as one statement per class in that order would: the rows are numbered by
// successor and teacher, since a statement does not see the rows it inserts itself. %1: a
// condition on the class's place m.Plass, or nothing.
const QString kKontaktLerer = QStringLiteral(
    "INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) SELECT CAST(? AS "
    "VARCHAR(9)), Ny, LererId, SkoleId FROM (SELECT m.Plass, m.Ny, k.Id, k.LererId, k.SkoleId, "
    "ROW_NUMBER() OVER (PARTITION BY m.Ny, k.LererId ORDER BY m.Plass, k.Id) AS Rad FROM "
    "Klassekart m JOIN KontaktLerer k ON k.KlasseId = m.Gammel WHERE %1k.SkoleAr || '' = ? AND "
    "NOT EXISTS (SELECT 1 FROM KontaktLerer n WHERE n.SkoleAr || '' = ? AND n.KlasseId = m.Ny AND "
    "n.LererId + 0 = k.LererId)) v WHERE Rad = 1 ORDER BY Plass, Id");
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
    const bool kontakt = !lerersetning(kKontaktLerer.arg(QString()), kontaktverdier({}));
    const bool fag = !m_valg.fagLerere || !lerersetning(kFagLerer.arg(QString()), fagverdier({}));
    if (kontakt && fag)
        return;
    const QString enKlasse = QStringLiteral("m.Plass = ? AND ");
    for (int plass = 0; plass < flyttinger.size(); ++plass) {
        const auto fortell = [&](bool fagLerere, const DbError& feil) {
            const Flytting& f = flyttinger[plass];
            m_resultat.lererFeil.append(TLererfeil{
                f.gammel.navn, FinnKlasseNavn(f.gammel.navn, f.gammel.trinn, f.nyttTrinn),
                fagLerere, feil});
        };
        if (const auto feil = lerersetning(kKontaktLerer.arg(enKlasse), kontaktverdier({plass})))
            fortell(false, *feil);
        if (m_valg.fagLerere)
            if (const auto feil = lerersetning(kFagLerer.arg(enKlasse), fagverdier({plass})))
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

std::optional<DbError> TKlasseoverforing::lerersetning(const QString& sql,
                                                       const QVariantList& verdier) {
    // The teachers are a convenience: a class without them is still worth having, so their
    // failure undoes only this statement and is told after the run.
    try {
        Transaction t(m_db);
        m_db.exec(sql, verdier);
        t.commit();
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
