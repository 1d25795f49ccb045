#include "pupils/Klasseoverforing.h"

#include "platform/db/BulkInsert.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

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

// What the pupil-year read of a class gives after ElevId and the copied fields.
const QStringList kLestFravaer =
    QStringList{QStringLiteral("Term1FravDager"), QStringLiteral("Term2FravDager"),
                QStringLiteral("Term1FravTimer"), QStringLiteral("Term2FravTimer"),
                QStringLiteral("Permisjon")} +
    kFravaerTrinn8;

double sum(const QSqlQuery& q, int a) {
    return q.value(a).toDouble() + q.value(a + 1).toDouble();
}

// The absence of the year just ended, as the three carried fields of its level; `i` is the
// place of the first of kLestFravaer in the row.
QVariantList fravaerAvAret(const QSqlQuery& q, int i) {
    return {RundAv(sum(q, i)), RundAv(sum(q, i + 2)), RundAv(q.value(i + 4))};
}

QString plasser(qsizetype antall) {
    return QStringList(antall, QStringLiteral("?")).join(QStringLiteral(", "));
}

QVariantList tomme(int antall) {
    return QVariantList(antall, QVariant());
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
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(verdi.toDouble());
}

// ---- Classes ------------------------------------------------------------------------------------

TKlasseoverforing::TKlasseoverforing(Database& db, TKlassevalg valg)
    : m_db(db), m_valg(std::move(valg)) {}

TKlasseresultat TKlasseoverforing::OverforKlasser() {
    m_resultat = {};
    const int aar = m_valg.tilSkoleAr.left(4).toInt() - m_valg.fraSkoleAr.left(4).toInt();
    Transaction t(m_db);
    lesNyttAr();
    struct Flytting {
        Klasse gammel;
        int nyttTrinn;
        int nyKlasseId;
    };
    QList<Flytting> flyttinger;
    for (const Klasse& klasse : lesKlasser()) {
        const int nyttTrinn = klasse.trinn + aar;
        if (nyttTrinn < kLavesteTrinn || nyttTrinn > kHoyesteTrinn)
            continue;
        const int nyKlasseId = FinnNyKlasse(klasse, nyttTrinn);
        KopierElever(klasse, nyKlasseId);
        flyttinger.append(Flytting{klasse, nyttTrinn, nyKlasseId});
    }
    SkrivElever();
    QList<Klassepar> par;
    for (const Flytting& f : flyttinger) {
        if (f.gammel.trinn == 9 && f.nyttTrinn == 10)
            KopierHeimkunnskap(f.gammel.id, f.nyKlasseId);
        par.append({f.gammel.id, f.nyKlasseId});
    }
    SkrivHeimkunnskap();
    KopierLerere(par);
    t.commit();
    m_db.updateStatistics(); // a new year's rows: the planner should know them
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
    m_eleverNyttAr.clear();
    m_nyeElevAr.clear();
    m_avgivere.clear();
    m_nyHeimkunnskap.clear();
    QSqlQuery k = m_db.exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse "
                                           "WHERE SkoleId = ? AND SkoleAr = ? ORDER BY Id"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    while (k.next())
        if (!m_nyeKlasser.contains(k.value(1).toString()))
            m_nyeKlasser.insert(k.value(1).toString(), k.value(0).toInt());
    QSqlQuery e = m_db.exec(QStringLiteral("SELECT ElevId FROM ElevAr WHERE SkoleId = ? AND "
                                           "SkoleAr = ?"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    while (e.next())
        m_eleverNyttAr.insert(e.value(0).toLongLong());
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

void TKlasseoverforing::KopierElever(const Klasse& gammel, int nyKlasseId) {
    const QString felt = kKopierteFelt.join(QStringLiteral(", "));
    // The class by its own index; the school as an expression, so that no planner walks it.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ElevId, %1, %2 FROM ElevAr WHERE KlasseId = ? "
                                           "AND SkoleId + 0 = ? AND %3 ORDER BY Id")
                                .arg(felt, kLestFravaer.join(QStringLiteral(", ")), kIkkeSluttet),
                            {gammel.id, m_valg.skoleId});
    const int fravaer = 1 + int(kKopierteFelt.size());
    while (q.next()) {
        const QVariant elevId = q.value(0);
        // A pupil who already has a row in the to-year, in any class, left or not, keeps it.
        if (m_eleverNyttAr.contains(elevId.toLongLong()))
            continue;
        QVariantList verdier{elevId, m_valg.tilSkoleAr, nyKlasseId, m_valg.skoleId};
        for (int i = 1; i < fravaer; ++i)
            verdier << q.value(i);
        if (gammel.trinn == 8)
            verdier << fravaerAvAret(q, fravaer) << tomme(3);
        else if (gammel.trinn == 9)
            verdier << RundAv(q.value(fravaer + 5)) << RundAv(q.value(fravaer + 6))
                    << RundAv(q.value(fravaer + 7)) << fravaerAvAret(q, fravaer);
        else
            verdier << tomme(6);
        m_nyeElevAr << verdier;
        if (gammel.trinn == 7)
            m_avgivere << elevId;
        m_eleverNyttAr.insert(elevId.toLongLong());
    }
}

void TKlasseoverforing::SkrivElever() {
    BulkInsert elevAr(m_db, QStringLiteral("ElevAr"),
                      QStringList{QStringLiteral("ElevId"), QStringLiteral("SkoleAr"),
                                  QStringLiteral("KlasseId"), QStringLiteral("SkoleId")} +
                          kKopierteFelt + kFravaerTrinn8 + kFravaerTrinn9);
    for (const QVariantList& rad : std::as_const(m_nyeElevAr))
        elevAr.add(rad);
    elevAr.flush();
    m_resultat.nyeElever = int(m_nyeElevAr.size());
    OppdaterAvgiverskole();
}

void TKlasseoverforing::OppdaterAvgiverskole() {
    // The school attended in year 7 is kept once it is known: only an empty name is filled.
    // Every pupil gets the same values, so a statement takes a hundred pupils.
    constexpr qsizetype kPerSetning = 100;
    for (qsizetype fra = 0; fra < m_avgivere.size(); fra += kPerSetning) {
        const QVariantList elever = m_avgivere.mid(fra, kPerSetning);
        QString sql =
            QStringLiteral("UPDATE Elev SET AvgiverskoleNavn = ?, "); // unchecked: if empty
        m_db.exec(sql + QStringLiteral("AvgiverskoleOrgnr = ? WHERE Id IN (%1) AND "
                                       "(AvgiverskoleNavn IS NULL OR AvgiverskoleNavn = '')")
                            .arg(plasser(elever.size())),
                  QVariantList{m_valg.skolenavn, m_valg.orgNr} + elever);
    }
}

void TKlasseoverforing::KopierHeimkunnskap(int gammelKlasseId, int nyKlasseId) {
    // Read by the two classes' pupil years, never by the field, term or school that most
    // grade rows share: the grade row of the spring term by pupil year, first by id.
    QHash<qint64, QSqlRecord> karakterer;
    QSqlQuery g = m_db.exec(
        QStringLiteral("SELECT k.Id, k.ElevArId, k.%1 FROM ElevAr e JOIN ElevKarakter k ON "
                       "k.ElevArId = e.Id WHERE e.KlasseId IN (?, ?) AND k.SkoleId + 0 = ? AND "
                       "k.KarakterId + 0 = ? AND k.Termin || '' = ? ORDER BY k.Id")
            .arg(kHeimkunnskapFelt.join(QStringLiteral(", k."))),
        {gammelKlasseId, nyKlasseId, m_valg.skoleId, kHeimkunnskap, kVar});
    while (g.next())
        if (!karakterer.contains(g.value(1).toLongLong()))
            karakterer.insert(g.value(1).toLongLong(), g.record());
    // The pupils' rows in the new class, first by id.
    QHash<qint64, int> nyeRader;
    QSqlQuery n = m_db.exec(QStringLiteral("SELECT Id, ElevId FROM ElevAr WHERE KlasseId = ? AND "
                                           "SkoleId + 0 = ? AND SkoleAr || '' = ? ORDER BY Id"),
                            {nyKlasseId, m_valg.skoleId, m_valg.tilSkoleAr});
    while (n.next())
        if (!nyeRader.contains(n.value(1).toLongLong()))
            nyeRader.insert(n.value(1).toLongLong(), n.value(0).toInt());
    QSqlQuery e = m_db.exec(QStringLiteral("SELECT Id, ElevId FROM ElevAr WHERE KlasseId = ? AND "
                                           "SkoleId + 0 = ? AND %1 ORDER BY Id")
                                .arg(kIkkeSluttet),
                            {gammelKlasseId, m_valg.skoleId});
    QList<std::pair<qint64, qint64>> elever; // pupil year, pupil
    while (e.next())
        elever.emplaceBack(e.value(0).toLongLong(), e.value(1).toLongLong());
    e.finish();
    for (const auto& [elevAr, elev] : elever) {
        const auto gammel = karakterer.constFind(elevAr);
        const auto nyRad = nyeRader.constFind(elev);
        if (gammel == karakterer.constEnd() || nyRad == nyeRader.constEnd())
            continue;
        const auto ny = karakterer.constFind(*nyRad);
        if (!kopierHeimkunnskap(*gammel, ny == karakterer.constEnd() ? nullptr : &*ny, *nyRad))
            ++m_resultat.beholdtHeimkunnskap;
    }
}

bool TKlasseoverforing::kopierHeimkunnskap(const QSqlRecord& fra, const QSqlRecord* til,
                                           int nyElevArId) {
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
    return updateIfUnchanged(m_db, QStringLiteral("ElevKarakter"), QStringLiteral("Id"),
                             til->value(QStringLiteral("Id")), endringer);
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

// The classes and their successors as a table Kart (Nr, Gammel, Ny) for the statement after it.
QString klassekart(qsizetype antall) {
    QStringList rader{QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION), CAST(? AS "
                                     "DOUBLE PRECISION))")};
    while (rader.size() < antall)
        rader << QStringLiteral("(?, ?, ?)");
    return QStringLiteral("WITH Kart (Nr, Gammel, Ny) AS (VALUES %1) ")
        .arg(rader.join(QStringLiteral(", ")));
}

// The teacher copies find a class's rows by the class alone: the year, teacher and subject are
// compared as expressions, so that no planner walks an index many classes share.
const QString kKontaktLerer = QStringLiteral(
    "INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) SELECT CAST(? AS "
    "VARCHAR(9)), m.Ny, k.LererId, k.SkoleId FROM Kart m JOIN KontaktLerer k ON k.KlasseId = "
    "m.Gammel WHERE k.SkoleAr || '' = ? AND NOT EXISTS (SELECT 1 FROM KontaktLerer n WHERE "
    "n.SkoleAr || '' = ? AND n.KlasseId = m.Ny AND n.LererId + 0 = k.LererId) ORDER BY m.Nr, k.Id");
const QString kFagLerer = QStringLiteral(
    "INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) SELECT CAST(? AS "
    "VARCHAR(9)), m.Ny, a.LererId, a.FagId, CAST(? AS DOUBLE PRECISION) FROM Kart m JOIN LererAr "
    "a ON a.KlasseId = m.Gammel JOIN Lerer ON Lerer.Id = a.LererId WHERE a.SkoleAr || '' = ? AND "
    "(Lerer.Sluttet IS NULL OR Lerer.Sluttet = FALSE) AND NOT EXISTS (SELECT 1 FROM LererAr n "
    "WHERE n.SkoleAr || '' = ? AND n.KlasseId = m.Ny AND n.LererId + 0 = a.LererId AND n.FagId + "
    "0 = a.FagId) ORDER BY m.Nr, a.Id");

} // namespace

void TKlasseoverforing::KopierLerere(const QList<Klassepar>& par) {
    // All classes by one statement a table; should one fail, each class's own statement is run
    // so that only the class that fails is passed over and told.
    constexpr qsizetype kPerSetning = 500;
    for (qsizetype fra = 0; fra < par.size(); fra += kPerSetning) {
        const QList<Klassepar> del = par.mid(fra, kPerSetning);
        if (!lerersetninger(del, false))
            for (const Klassepar& p : del)
                lerersetninger({p}, true);
    }
}

bool TKlasseoverforing::lerersetninger(const QList<Klassepar>& par, bool fortell) {
    QVariantList kart;
    for (qsizetype i = 0; i < par.size(); ++i)
        kart << int(i) << par[i].first << par[i].second;
    const QString med = klassekart(par.size());
    bool ok = lerersetning(
        med + kKontaktLerer,
        kart + QVariantList{m_valg.tilSkoleAr, m_valg.fraSkoleAr, m_valg.tilSkoleAr}, fortell);
    if (m_valg.fagLerere)
        ok = lerersetning(med + kFagLerer,
                          kart + QVariantList{m_valg.tilSkoleAr, m_valg.skoleId, m_valg.fraSkoleAr,
                                              m_valg.tilSkoleAr},
                          fortell) &&
             ok;
    return ok;
}

bool TKlasseoverforing::lerersetning(const QString& sql, const QVariantList& verdier,
                                     bool fortell) {
    // The teachers are a convenience: a class without them is still worth having, so their
    // failure undoes only this statement and is told after the run.
    try {
        Transaction t(m_db);
        m_db.exec(sql, verdier);
        t.commit();
        return true;
    } catch (const DbError& feil) {
        if (fortell)
            m_resultat.lererFeil.append({sql, feil});
        return false;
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
