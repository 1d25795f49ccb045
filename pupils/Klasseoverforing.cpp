#include "pupils/Klasseoverforing.h"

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

QList<QSqlRecord> alleRader(QSqlQuery q) {
    QList<QSqlRecord> rader;
    while (q.next())
        rader << q.record();
    return rader;
}

double sum(const QSqlRecord& r, const char* a, const char* b) {
    return r.value(QString::fromUtf8(a)).toDouble() + r.value(QString::fromUtf8(b)).toDouble();
}

// The absence of the year just ended, as the three carried fields of its level.
QVariantList fravaerAvAret(const QSqlRecord& r) {
    return {RundAv(sum(r, "Term1FravDager", "Term2FravDager")),
            RundAv(sum(r, "Term1FravTimer", "Term2FravTimer")),
            RundAv(r.value(QStringLiteral("Permisjon")))};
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

QString TKlasseoverforing::elevNokkel(const QVariant& elevId, const QVariant& klasseId) {
    return QString::number(elevId.toLongLong()) + u' ' + QString::number(klasseId.toLongLong());
}

TKlasseresultat TKlasseoverforing::OverforKlasser() {
    m_resultat = {};
    const int aar = m_valg.tilSkoleAr.left(4).toInt() - m_valg.fraSkoleAr.left(4).toInt();
    Transaction t(m_db);
    lesNyttAr();
    for (const Klasse& klasse : lesKlasser()) {
        const int nyttTrinn = klasse.trinn + aar;
        if (nyttTrinn < kLavesteTrinn || nyttTrinn > kHoyesteTrinn)
            continue;
        const int nyKlasseId = FinnNyKlasse(klasse, nyttTrinn);
        KopierElever(klasse, nyKlasseId);
        if (klasse.trinn == 9 && nyttTrinn == 10)
            KopierHeimkunnskap(klasse.id, nyKlasseId);
        KopierKontaktLerer(klasse.id, nyKlasseId);
        if (m_valg.fagLerere)
            KopierFagLerer(klasse.id, nyKlasseId);
    }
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
    for (const QSqlRecord& r : alleRader(m_db.exec(sql, verdier)))
        klasser << Klasse{r.value(0).toInt(), trinnAv(r.value(1)), r.value(2).toString(),
                          r.value(3),         r.value(4),          r.value(5)};
    return klasser;
}

void TKlasseoverforing::lesNyttAr() {
    m_nyeKlasser.clear();
    m_eleverNyttAr.clear();
    m_elevArNyKlasse.clear();
    QSqlQuery k = m_db.exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse "
                                           "WHERE SkoleId = ? AND SkoleAr = ? ORDER BY Id"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    while (k.next())
        if (!m_nyeKlasser.contains(k.value(1).toString()))
            m_nyeKlasser.insert(k.value(1).toString(), k.value(0).toInt());
    QSqlQuery e = m_db.exec(QStringLiteral("SELECT Id, ElevId, KlasseId FROM ElevAr "
                                           "WHERE SkoleId = ? AND SkoleAr = ? ORDER BY Id"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    while (e.next()) {
        m_eleverNyttAr.insert(e.value(1).toLongLong());
        const QString nokkel = elevNokkel(e.value(1), e.value(2));
        if (!m_elevArNyKlasse.contains(nokkel))
            m_elevArNyKlasse.insert(nokkel, e.value(0).toInt());
    }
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
    const QList<QSqlRecord> rader = alleRader(m_db.exec(
        QStringLiteral("SELECT ElevId, %1, Term1FravDager, Term2FravDager, Term1FravTimer, "
                       "Term2FravTimer, Permisjon, FravDagerTrinn8, FravTimerTrinn8, "
                       "PermisjonTrinn8 FROM ElevAr WHERE SkoleId = ? AND KlasseId = ? AND %2 "
                       "ORDER BY Id")
            .arg(felt, kIkkeSluttet),
        {m_valg.skoleId, gammel.id}));
    const QString sql =
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, %1, %2, %3) "
                       "VALUES (?, ?, ?, ?, %4) RETURNING Id")
            .arg(felt, kFravaerTrinn8.join(QStringLiteral(", ")),
                 kFravaerTrinn9.join(QStringLiteral(", ")),
                 QStringList(kKopierteFelt.size() + 6, QStringLiteral("?"))
                     .join(QStringLiteral(", ")));
    for (const QSqlRecord& r : rader) {
        const QVariant elevId = r.value(QStringLiteral("ElevId"));
        // A pupil who already has a row in the to-year, in any class, left or not, keeps it.
        if (m_eleverNyttAr.contains(elevId.toLongLong()))
            continue;
        QVariantList verdier{elevId, m_valg.tilSkoleAr, nyKlasseId, m_valg.skoleId};
        for (const QString& f : kKopierteFelt)
            verdier << r.value(f);
        if (gammel.trinn == 8)
            verdier << fravaerAvAret(r) << tomme(3);
        else if (gammel.trinn == 9)
            verdier << RundAv(r.value(kFravaerTrinn8[0])) << RundAv(r.value(kFravaerTrinn8[1]))
                    << RundAv(r.value(kFravaerTrinn8[2])) << fravaerAvAret(r);
        else
            verdier << tomme(6);
        const int id = int(m_db.insertReturningId(sql, verdier));
        if (gammel.trinn == 7)
            OppdaterAvgiverskole(elevId);
        m_eleverNyttAr.insert(elevId.toLongLong());
        m_elevArNyKlasse.insert(elevNokkel(elevId, nyKlasseId), id);
        ++m_resultat.nyeElever;
    }
}

void TKlasseoverforing::OppdaterAvgiverskole(const QVariant& elevId) {
    // The school attended in year 7 is kept once it is known: only an empty name is filled.
    QString sql = QStringLiteral("UPDATE Elev SET AvgiverskoleNavn = ?, "); // unchecked: if empty
    m_db.exec(sql +
                  QStringLiteral("AvgiverskoleOrgnr = ? WHERE Id = ? AND (AvgiverskoleNavn IS NULL "
                                 "OR AvgiverskoleNavn = '')"),
              {m_valg.skolenavn, m_valg.orgNr, elevId});
}

void TKlasseoverforing::KopierHeimkunnskap(int gammelKlasseId, int nyKlasseId) {
    // Grade row of the spring term by pupil year, read once for the school.
    QHash<qint64, QSqlRecord> karakterer;
    for (const QSqlRecord& r : alleRader(
             m_db.exec(QStringLiteral("SELECT Id, ElevArId, %1 FROM ElevKarakter WHERE SkoleId = "
                                      "? AND KarakterId = ? AND Termin = ? ORDER BY Id")
                           .arg(kHeimkunnskapFelt.join(QStringLiteral(", "))),
                       {m_valg.skoleId, kHeimkunnskap, kVar})))
        if (!karakterer.contains(r.value(1).toLongLong()))
            karakterer.insert(r.value(1).toLongLong(), r);
    QSqlQuery elever = m_db.exec(
        QStringLiteral("SELECT Id, ElevId FROM ElevAr WHERE SkoleId = ? AND KlasseId = ? AND %1 "
                       "ORDER BY Id")
            .arg(kIkkeSluttet),
        {m_valg.skoleId, gammelKlasseId});
    for (const QSqlRecord& elev : alleRader(std::move(elever))) {
        const auto gammel = karakterer.constFind(elev.value(0).toLongLong());
        const auto nyRad = m_elevArNyKlasse.constFind(elevNokkel(elev.value(1), nyKlasseId));
        if (gammel == karakterer.constEnd() || nyRad == m_elevArNyKlasse.constEnd())
            continue;
        const auto ny = karakterer.constFind(*nyRad);
        if (!kopierHeimkunnskap(*gammel, ny == karakterer.constEnd() ? nullptr : &*ny, *nyRad))
            ++m_resultat.beholdtHeimkunnskap;
    }
}

bool TKlasseoverforing::kopierHeimkunnskap(const QSqlRecord& fra, const QSqlRecord* til,
                                           int nyElevArId) {
    // A row made meanwhile on another workstation stays as it is.
    if (!til)
        return insertIfAbsent(
            m_db, QStringLiteral("ElevKarakter"),
            kHeimkunnskapFelt + QStringList{QStringLiteral("SkoleId"), QStringLiteral("ElevArId"),
                                            QStringLiteral("Termin"), QStringLiteral("KarakterId")},
            feltverdier(fra) + QVariantList{m_valg.skoleId, nyElevArId, kVar, kHeimkunnskap});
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

void TKlasseoverforing::KopierKontaktLerer(int gammelKlasseId, int nyKlasseId) {
    lerersetning(
        QStringLiteral(
            "INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
            "SELECT CAST(? AS VARCHAR(9)), CAST(? AS DOUBLE PRECISION), k.LererId, k.SkoleId "
            "FROM KontaktLerer k WHERE k.SkoleAr = ? AND k.KlasseId = ? AND NOT EXISTS "
            "(SELECT 1 FROM KontaktLerer n WHERE n.SkoleAr = ? AND n.KlasseId = ? "
            "AND n.LererId = k.LererId)"),
        {m_valg.tilSkoleAr, nyKlasseId, m_valg.fraSkoleAr, gammelKlasseId, m_valg.tilSkoleAr,
         nyKlasseId});
}

void TKlasseoverforing::KopierFagLerer(int gammelKlasseId, int nyKlasseId) {
    lerersetning(
        QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                       "SELECT CAST(? AS VARCHAR(9)), CAST(? AS DOUBLE PRECISION), a.LererId, "
                       "a.FagId, CAST(? AS DOUBLE PRECISION) FROM LererAr a "
                       "JOIN Lerer ON Lerer.Id = a.LererId "
                       "WHERE a.SkoleAr = ? AND a.KlasseId = ? "
                       "AND (Lerer.Sluttet IS NULL OR Lerer.Sluttet = FALSE) AND NOT EXISTS "
                       "(SELECT 1 FROM LererAr n WHERE n.SkoleAr = ? AND n.KlasseId = ? "
                       "AND n.LererId = a.LererId AND n.FagId = a.FagId)"),
        {m_valg.tilSkoleAr, nyKlasseId, m_valg.skoleId, m_valg.fraSkoleAr, gammelKlasseId,
         m_valg.tilSkoleAr, nyKlasseId});
}

void TKlasseoverforing::lerersetning(const QString& sql, const QVariantList& verdier) {
    // The teachers are a convenience: a class without them is still worth having, so their
    // failure undoes only this statement and is told after the run.
    try {
        Transaction t(m_db);
        m_db.exec(sql, verdier);
        t.commit();
    } catch (const DbError& feil) {
        m_resultat.lererFeil.append({sql, feil});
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
