#include "reports/Vitnemalsgrunnlag.h"

#include "core/shared/Logg.h"
#include "platform/db/BulkUpdate.h"
#include "platform/db/Database.h"
#include "platform/ui/Malform.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>

namespace {

const QString kStreker = QStringLiteral("------");
const QString kEksStreker = QStringLiteral("--");

// Grade fields with a fixed meaning.
constexpr int kSprakvalg = 101;
constexpr int kSamiskNiva = 110;
constexpr int kSamiskSprak = 122;
constexpr std::array kValgfagNavn{155, 157, 159};
constexpr int kValgfag10 = 156;
constexpr int kValgfag8 = 158;
constexpr int kValgfag9 = 160;
constexpr std::array kProgramfag{48, 49, 50, 121, 134};
constexpr std::array kMuntligMP{11, 106, 127};
constexpr int kMuntligSprak = 103;

bool i(int verdi, const auto& liste) {
    return std::find(liste.begin(), liste.end(), verdi) != liste.end();
}

// A value of a row as text without the padding of fixed-width columns.
QString tekst(const QSqlQuery& q, int kolonne) {
    return q.value(kolonne).toString().trimmed();
}

} // namespace

// ---- Printed values --------------------------------------------------------------------------

QString FinnBokstavkarakter(const QString& karakter, const QString& malform) {
    static const QHash<QString, QString> tall{{QStringLiteral("2"), QStringLiteral("2 to")},
                                              {QStringLiteral("3"), QStringLiteral("3 tre")},
                                              {QStringLiteral("4"), QStringLiteral("4 fire")},
                                              {QStringLiteral("5"), QStringLiteral("5 fem")},
                                              {QStringLiteral("6"), QStringLiteral("6 seks")}};
    const QString k = karakter.trimmed();
    const bool bokmal = malformOmKode(malform) == Malform::Bokmal;
    if (k == QStringLiteral("1"))
        return malformFraKode(malform) == Malform::Nynorsk ? QStringLiteral("1 ein")
                                                           : QStringLiteral("1 en");
    if (const auto t = tall.constFind(k); t != tall.constEnd())
        return *t;
    if (k == QStringLiteral("D"))
        return bokmal ? QStringLiteral("Deltatt") : QStringLiteral("Delteke");
    if (k == QStringLiteral("F"))
        return bokmal ? QStringLiteral("Fritatt") : QStringLiteral("Friteken");
    if (k.isEmpty() || k == QStringLiteral("-") || k == QStringLiteral("A"))
        return kStreker;
    if (k == QStringLiteral("?"))
        return {};
    return k;
}

QString FinnBokstavkarakterEngelsk(const QString& karakter) {
    static const QHash<QString, QString> kjente{
        {QStringLiteral("1"), QStringLiteral("1 one")},
        {QStringLiteral("2"), QStringLiteral("2 two")},
        {QStringLiteral("3"), QStringLiteral("3 three")},
        {QStringLiteral("4"), QStringLiteral("4 four")},
        {QStringLiteral("5"), QStringLiteral("5 five")},
        {QStringLiteral("6"), QStringLiteral("6 six")},
        {QStringLiteral("D"), QStringLiteral("Participated")},
        {QStringLiteral("F"), QStringLiteral("Exempt")},
        {QStringLiteral("-"), kStreker},
        {QStringLiteral("A"), kStreker},
        {QString(), kStreker},
        {QStringLiteral("?"), QString()}};
    const QString k = karakter.trimmed();
    return kjente.value(k, k);
}

QString OrdenAdferdTekst(const QString& verdi) {
    const QString v = verdi.trimmed();
    if (v.compare(QStringLiteral("G"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("God");
    if (v.compare(QStringLiteral("Ng"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Nokså god");
    if (v.compare(QStringLiteral("Lg"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Lite god");
    if (v.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("F");
    // A value outside the scale is printed as stored rather than hidden behind "----".
    return v;
}

QString OrdenAdferdKorr(const QString& verdi, const QString& malform) {
    if (verdi == QStringLiteral("F"))
        return malformFraKode(malform) == Malform::Nynorsk ? QStringLiteral("Friteken")
                                                           : QStringLiteral("Fritatt");
    return verdi.isEmpty() ? QStringLiteral("----") : verdi;
}

int SluttAr(const QString& skoleAr) {
    return skoleAr.right(4).toInt();
}

QString Vitnemalnummertekst(const QString& orgNr, const QString& skoleAr, qint64 nummer) {
    return QStringLiteral("V") + orgNr.trimmed() + skoleAr.right(4) +
           QStringLiteral("%1").arg(nummer, 4, 10, QChar(u'0'));
}

qint64 TildelVitnemalNr(Database& db, int elevId, int skoleId) {
    // A number once given is kept: printing again reads it and writes nothing.
    const qint64 gitt =
        db.scalar(QStringLiteral("SELECT VitnemalNr FROM Elev WHERE Id = ?"), {elevId})
            .toLongLong();
    if (gitt >= 1)
        return gitt;
    Transaction t(db);
    // Writing the school's row (to the value it has) makes a second workstation that numbers a
    // pupil of the same school wait until this number is committed, so that it reads the new
    // highest number and never hands out the same one.
    // unchecked: writes the row unchanged: serialises numbering, no value changes
    db.exec(QStringLiteral("UPDATE Skole SET SkoleAr = SkoleAr WHERE Id = ?"), {skoleId});
    // unchecked: hands out a free number inside the transaction that read the highest
    db.exec(QStringLiteral("UPDATE Elev SET VitnemalNr = (SELECT COALESCE(MAX(Andre.VitnemalNr), "
                           "0) + 1 FROM Elev Andre WHERE Andre.SkoleId = ?) WHERE Id = ? AND "
                           "(VitnemalNr IS NULL OR VitnemalNr < 1)"),
            {skoleId, elevId});
    const qint64 nummer =
        db.scalar(QStringLiteral("SELECT VitnemalNr FROM Elev WHERE Id = ?"), {elevId})
            .toLongLong();
    t.commit();
    return nummer;
}

namespace {

// The stored numbers of the pupils (0 for none); a pupil the database does not have is left out.
QHash<int, qint64> lesVitnemalNumre(Database& db, const QVector<int>& elevIder) {
    constexpr int kPerSetning = 500;
    QHash<int, qint64> nummer;
    for (qsizetype fra = 0; fra < elevIder.size(); fra += kPerSetning) {
        const QVector<int> del = elevIder.mid(fra, kPerSetning);
        QVariantList verdier;
        for (int id : del)
            verdier << id;
        QStringList merker(del.size(), QStringLiteral("?"));
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id, VitnemalNr FROM Elev WHERE Id IN (%1)")
                                  .arg(merker.join(u',')),
                              verdier);
        while (q.next())
            nummer.insert(q.value(0).toInt(), q.value(1).toLongLong());
    }
    return nummer;
}

// The pupils of `elevIder` the database has without a number, each once, in print order.
QVector<int> utenNummer(const QVector<int>& elevIder, const QHash<int, qint64>& nummer) {
    QVector<int> mangler;
    QSet<int> sett;
    for (int id : elevIder) {
        const auto nr = nummer.constFind(id);
        if (nr != nummer.constEnd() && *nr < 1 && !sett.contains(id)) {
            sett.insert(id);
            mangler << id;
        }
    }
    return mangler;
}

} // namespace

QHash<int, qint64> TildelVitnemalNumre(Database& db, const QVector<int>& elevIder, int skoleId) {
    QHash<int, qint64> nummer = lesVitnemalNumre(db, elevIder);
    if (utenNummer(elevIder, nummer).isEmpty())
        return nummer;
    Transaction t(db);
    // The school's row written as in TildelVitnemalNr: a second workstation waits, and what it
    // numbered before is read again below.
    // unchecked: writes the row unchanged: serialises numbering, no value changes
    db.exec(QStringLiteral("UPDATE Skole SET SkoleAr = SkoleAr WHERE Id = ?"), {skoleId});
    nummer = lesVitnemalNumre(db, elevIder);
    qint64 hoyeste =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(VitnemalNr), 0) FROM Elev WHERE SkoleId = ?"),
                  {skoleId})
            .toLongLong();
    BulkUpdate nye(db, QStringLiteral("Elev"));
    for (int id : utenNummer(elevIder, nummer)) {
        nummer[id] = ++hoyeste;
        // unchecked: hands out free numbers inside the transaction that read the highest
        nye.add(id, {QStringLiteral("VitnemalNr")}, {hoyeste});
    }
    nye.flush();
    t.commit();
    return nummer;
}

// ---- The grade table -------------------------------------------------------------------------

struct Karaktertabell::Valg {
    QString samiskNiva;   // S1
    QString samiskSprak;  // S2
    QString sprak;        // L: the last word of the language or in-depth choice, lower case
    QString valgfag10;    // E1
    QString valgfag8;     // E2
    QString valgfag9;     // E3
    QString nyttValgfag8; // N2: the new name of E2 (electives renamed in 2020)
    QString nyttValgfag9; // N3
};

struct Karaktertabell::Rad {
    // The columns both grade queries start with: grade field, the two short names, code, grade
    // type, grade, term and remark.
    explicit Rad(const QSqlQuery& q)
        : fagKarId(q.value(0).toInt()), kortFormBM(tekst(q, 1)), kortFormNN(tekst(q, 2)),
          fagKode(tekst(q, 3)), karType(tekst(q, 4).toLower()), karakter(tekst(q, 5)),
          stpTermin(tekst(q, 6)), merknad(tekst(q, 7)) {}
    int fagKarId = 0;
    QString kortFormBM;
    QString kortFormNN;
    QString fagKode;
    QString karType;
    QString karakter;
    QString stpTermin;
    QString merknad;
    QString navnEngelsk;
    QString merknadKode;
    QString navnSamisk;
};

Karaktertabell::Karaktertabell() {
    for (ReportTable* t : {&m_fellesfag, &m_programfag})
        for (const char* felt : {"ElevArId", "FagKode", "FagNavnBM", "FagNavnNN", "FagNavnEngelsk",
                                 "FagNavnSamiskNord", "stpkarakter", "ekskarakter", "eksform",
                                 "Aar", "Merknader", "FagMerknadKode"})
            t->addField(QString::fromUtf8(felt));
}

namespace {

QString radNokkel(int elevArId, const QString& fagKode) {
    return QString::number(elevArId) + QChar(0x1f) + fagKode;
}

} // namespace

int Karaktertabell::finnRad(const ReportTable& tabell, int elevArId, const QString& fagKode) const {
    const QHash<QString, int>& rader = &tabell == &m_programfag ? m_programRad : m_fellesRad;
    return rader.value(radNokkel(elevArId, fagKode), -1);
}

void Karaktertabell::tom() {
    m_fellesfag.clear();
    m_programfag.clear();
    m_fellesRad.clear();
    m_programRad.clear();
    m_programfagPerElev.clear();
}

namespace {

// Written exam "S"; oral "MP" where the oral exam is a practical one, else "M" (in English "W"
// and "O", without practical exams); "--" when there
// is no grade to have an exam form.
QString eksamensform(const QString& karType, int fagKarId, const QString& karakter,
                     const QString& sprak, const Karakterkontekst& k) {
    if (karakter.isEmpty() || karakter == QStringLiteral("-") || karakter == QStringLiteral("F"))
        return kEksStreker;
    const bool skriftlig = karType.compare(QStringLiteral("sp"), Qt::CaseInsensitive) == 0;
    if (k.engelsk)
        return skriftlig ? QStringLiteral("W") : QStringLiteral("O");
    if (skriftlig)
        return QStringLiteral("S");
    const bool praktisk =
        k.skoleAr >= QStringLiteral("2021-2022") && k.pedagogikk == QStringLiteral("g") &&
        (i(fagKarId, kMuntligMP) ||
         (fagKarId == kMuntligSprak &&
          (sprak == QStringLiteral("arbeidslivsfag") || sprak == QStringLiteral("matematikk"))));
    return praktisk ? QStringLiteral("MP") : QStringLiteral("M");
}

// The term column when the grade carries no term of its own: spring of the year the grade
// belongs to (the electives of years 8 and 9 two and one years before the leaving year).
QString termin(int fagKarId, const QString& stpTermin, const QString& skoleAr) {
    if (!stpTermin.isEmpty())
        return stpTermin;
    int ar = SluttAr(skoleAr);
    if (fagKarId == kValgfag8)
        ar -= 2;
    else if (fagKarId == kValgfag9)
        ar -= 1;
    return u'V' + QStringLiteral("%1").arg(ar % 100, 2, 10, QChar(u'0'));
}

// The pupils' choices of the class, by pupil year.
template <typename Valg>
QHash<int, Valg> lesValg(Database& db, int klasseId, const Karakterkontekst& k) {
    // The column is picked by the school's written form; it is a name, never a value.
    const QString nyttNavn = malformFraKode(k.skoleMalform) == Malform::Nynorsk
                                 ? QStringLiteral("NyttNavnNN")
                                 : QStringLiteral("NyttNavnBM");
    // The English diploma compares the electives by the names they were taken under.
    const QString nytt = k.engelsk
                             ? QStringLiteral("NULL")
                             : QStringLiteral("(SELECT MIN(NyeValgfag.%1) FROM NyeValgfag WHERE "
                                              "NyeValgfag.GammeltNavnBM = ElevKarakter.Karakter OR "
                                              "NyeValgfag.GammeltNavnNN = ElevKarakter.Karakter)")
                                   .arg(nyttNavn);
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT ElevKarakter.ElevArId, ElevKarakter.Karakter, ElevKarakter.KarakterId, %1 "
            "FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId "
            "WHERE ElevKarakter.Termin || '' = 'V' AND ElevKarakter.KarakterId + 0 IN (101, 110, "
            "122, 155, "
            "157, 159) AND ElevAr.KlasseId = ? AND ElevAr.SkoleAr = ? AND ElevAr.SkoleId = ?")
            .arg(nytt),
        {klasseId, k.skoleAr, k.skoleId});
    QHash<int, Valg> valg;
    while (q.next()) {
        Valg& v = valg[q.value(0).toInt()];
        const QString karakter = tekst(q, 1);
        const QString nytt = tekst(q, 3).toLower();
        switch (q.value(2).toInt()) {
        case kSprakvalg:
            // "Fordypning matematikk" is matched by its last word, "matematikk".
            v.sprak = karakter.toLower().section(u' ', -1);
            break;
        case kSamiskNiva:
            v.samiskNiva = karakter;
            break;
        case kSamiskSprak:
            v.samiskSprak = karakter;
            break;
        case kValgfagNavn[0]:
            v.valgfag10 = karakter.toLower();
            break;
        case kValgfagNavn[1]:
            v.valgfag8 = karakter.toLower();
            v.nyttValgfag8 = nytt;
            break;
        case kValgfagNavn[2]:
            v.valgfag9 = karakter.toLower();
            v.nyttValgfag9 = nytt;
            break;
        default:
            break;
        }
    }
    return valg;
}

// Which codes an elective clause takes in a school year: the renamed (old) codes and every code
// that is not an elective, or only codes that were never renamed (new).
QString valgfagkoder(int fagKarId, const QString& ar) {
    bool ny = false;
    if (ar > QStringLiteral("2021-2022"))
        ny = true;
    else if (ar == QStringLiteral("2021-2022"))
        ny = fagKarId != kValgfag8;
    else if (ar == QStringLiteral("2020-2021"))
        ny = fagKarId == kValgfag10;
    return ny ? QStringLiteral("Koder.NyKode IS NULL")
              : QStringLiteral("(Koder.NyKode IS NOT NULL OR Koder.Fagkode NOT LIKE 'VAL0%')");
}

// The same elective taken in two years, under its old and its new name, is printed once: an
// earlier year's clause is used only when its (new) name differs from the later years'.
QString nyttEllerGammelt(const QString& nytt, const QString& gammelt) {
    return !nytt.isEmpty() && nytt != gammelt ? nytt : gammelt;
}

// The spring term, compared case-sensitively. SQLite is kept off the term's index (half the
// grades are spring grades) by comparing `Termin || ''`; PostgreSQL has no statistics for that
// expression, guesses one grade in two hundred, and with the grades estimated at a row it joined
// them to the codes in a loop (every grade against every code). The cast to text compares the
// same way and leaves it the column's statistics, so it hashes the codes.
QString varTermin(const Database& db) {
    return db.kind() == ServerKind::Remote
               ? QStringLiteral("CAST(ElevKarakter.Termin AS TEXT) = 'V'")
               : QStringLiteral("ElevKarakter.Termin || '' = 'V'");
}

// Pupil years per statement of a grade read: a class is read in one.
constexpr int kElevarPerSetning = 250;

// The spring grades of a run's pupil years in one statement rather than one per pupil year.
// The statement has two tables: Karakter, one row per spring grade of the pupil years in the
// school year and school of `k`, with the pupil year's place in the run (Plass), its values
// `navn` (texts, as `verdier(nr)` gives them after the pupil year's id) and the grade's
// KarakterId, Karakter, StpTermin, Merknad, MerknadKode and the pupil year's SkoleAr; and Koder,
// the subject codes the query `koder` gives (with its values `koderVerdier`). `sporring` is the
// SELECT over the two; its last result column is Karakter.Plass. Every row goes to `rad` with
// the place. Both tables are gathered on their own first: the codes' many conditions leave a
// planner no estimate of how few they are, and in one join with the grades PostgreSQL read the
// codes once per grade or the grades once per code. The texts are typed as text columns, so that
// a table's text column compared with one compares as with a bound value (without case).
void lesVarkarakterer(Database& db, const QStringList& navn, int antall,
                      const std::function<QVariantList(int)>& verdier, const Karakterkontekst& k,
                      const QString& koder, const QVariantList& koderVerdier,
                      const QString& sporring,
                      const std::function<void(const QSqlQuery&, int)>& rad) {
    const SqlDialect& dialekt = db.dialect();
    const QString tall =
        dialekt.typedPlaceholder(FieldDef{QStringLiteral("Id"), FieldType::Integer, 0, {}});
    const QString tekst =
        dialekt.typedPlaceholder(FieldDef{QStringLiteral("Tekst"), FieldType::Memo, 0, {}});
    const QString enRad = u'(' + QStringList{tall, tall}.join(u',') +
                          QString(u',' + tekst).repeated(navn.size()) + u')';
    QStringList kolonner{QStringLiteral("Valg.column2 AS Plass")};
    for (int i = 0; i < navn.size(); ++i)
        kolonner << QStringLiteral("Valg.column%1 AS %2").arg(i + 3).arg(navn[i]);
    const QString var = varTermin(db);
    for (int fra = 0; fra < antall; fra += kElevarPerSetning) {
        const int til = std::min(antall, fra + kElevarPerSetning);
        QVariantList alle;
        for (int nr = fra; nr < til; ++nr) {
            QVariantList v = verdier(nr);
            v.insert(1, nr);
            alle += v;
        }
        const QString sql =
            QStringLiteral("WITH Karakter AS MATERIALIZED (SELECT ") + kolonner.join(u',') +
            QStringLiteral(", ElevKarakter.KarakterId, ElevKarakter.Karakter, "
                           "ElevKarakter.StpTermin, ElevKarakter.Merknad, "
                           "ElevKarakter.MerknadKode, ElevAr.SkoleAr FROM (VALUES ") +
            QStringList(til - fra, enRad).join(u',') +
            QStringLiteral(") AS Valg CROSS JOIN ElevKarakter JOIN ElevAr ON ElevAr.Id = "
                           "ElevKarakter.ElevArId WHERE Valg.column1 = ElevKarakter.ElevArId "
                           "AND ") +
            var +
            QStringLiteral(" AND ElevAr.SkoleAr = ? AND ElevAr.SkoleId = ?), Koder AS "
                           "MATERIALIZED (") +
            koder + QStringLiteral(") ") + sporring;
        QSqlQuery q = db.exec(sql, alle + QVariantList{k.skoleAr, k.skoleId} + koderVerdier);
        const int plass = q.record().count() - 1;
        while (q.next())
            rad(q, q.value(plass).toInt());
    }
}

} // namespace

void Karaktertabell::fyll(Database& db, int klasseId, const QVector<Karakterelev>& elever,
                          const Karakterkontekst& k) {
    tom();
    if (elever.isEmpty())
        return;
    SkrivLogg(QStringLiteral("Setter sqlKarakterVilkaar aktiv"), 3);
    const QHash<int, Valg> alleValg = lesValg<Valg>(db, klasseId, k);
    SkrivLogg(QStringLiteral("Satt sqlKarakterVilkaar aktiv"), 3);
    const QString& y = k.skoleAr;
    const bool fra2014 = y >= QStringLiteral("2014-2015");
    const bool koronaAr =
        !k.engelsk && (y == QStringLiteral("2020-2021") || y == QStringLiteral("2021-2022"));
    // Codes that ended in 2019-2020 still name the electives of years 8 and 9 in the two years
    // after the new curriculum came.
    QString forlengetValgfag;
    if (!k.engelsk && y == QStringLiteral("2020-2021"))
        forlengetValgfag = QStringLiteral("FagKarakter.Id IN (158, 160)");
    else if (!k.engelsk && y == QStringLiteral("2021-2022"))
        forlengetValgfag = QStringLiteral("FagKarakter.Id = 158");

    // The subject codes of the year: every code of a year-10 grade field valid in the year.
    QVariantList p;
    QStringList vilkar{
        QStringLiteral("FagKoder.Årstrinn = 10"),
        QStringLiteral("COALESCE(Fag.Læreplan, '-') IN ('LK06', '-')"),
        QStringLiteral("(COALESCE(Fag.TilSkoleAr, '-') = '-' OR Fag.TilSkoleAr >= ?)"),
        QStringLiteral("(COALESCE(Fag.SkoleAr, '-') = '-' OR Fag.SkoleAr <= ?)"),
        QStringLiteral("(COALESCE(FagKarakter.TilSkoleår, '-') = '-' OR "
                       "FagKarakter.TilSkoleår >= ?)"),
        QStringLiteral("(COALESCE(FagKoder.Skoleår, '-') = '-' OR FagKoder.Skoleår <= ?)"),
        QStringLiteral("(COALESCE(FagKarakter.Skoleår, '-') = '-' OR FagKarakter.Skoleår <= "
                       "?)")};
    p << y << y << y << y << (koronaAr ? QStringLiteral("2019-2020") : y);
    QString tilKode =
        QStringLiteral("COALESCE(FagKoder.TilSkoleår, '-') = '-' OR FagKoder.TilSkoleår >= ?");
    p << y;
    if (!forlengetValgfag.isEmpty()) {
        tilKode += QStringLiteral(" OR (%1 AND FagKoder.TilSkoleår >= ?)").arg(forlengetValgfag);
        p << QStringLiteral("2019-2020");
    }
    vilkar << u'(' + tilKode + u')';
    if (fra2014) {
        vilkar << QStringLiteral("Fag.Id <> 58")
               << QStringLiteral("(COALESCE(FagKoder.Pedagogikk, '') = '' OR "
                                 "FagKoder.Pedagogikk = ?)");
        p << k.pedagogikk;
    }
    const QString koder =
        QStringLiteral(
            "SELECT FagKarakter.Id AS FagKarakterId, FagKarakter.KarType, FagKarakter.FagId, "
            "FagKoder.KortformBM, FagKoder.KortformNN, FagKoder.Fagkode, FagKoder.NavnEngelsk, "
            "FagKoder.KarakterVerdiVilkår, FagKoder.KarakterVerdiVilkårNN, FagKoder.VilkårType, "
            "%1 AS NyKode FROM FagKarakter JOIN FagKoder ON (FagKoder.EksSkriftlig = "
            "FagKarakter.Id OR FagKoder.EksMuntlig = FagKarakter.Id OR FagKoder.KarakterId = "
            "FagKarakter.Id) JOIN Fag ON Fag.Id = FagKarakter.FagId %2WHERE %3")
            .arg(k.engelsk ? QStringLiteral("NULL") : QStringLiteral("NyeValgfag.NyKode"))
            .arg(k.engelsk ? QString()
                           : QStringLiteral("LEFT JOIN NyeValgfag ON NyeValgfag.GammelKode = "
                                            "FagKoder.Fagkode "))
            .arg(vilkar.join(QStringLiteral(" AND ")));

    // The code condition: codes without a condition, the pupil's Sami level and variety, the
    // language choice and the electives of each year, each compared with the pupil's own value.
    QStringList kode{
        QStringLiteral("COALESCE(Koder.KarakterVerdiVilkår, '') = ''"),
        QStringLiteral("(Koder.KarakterVerdiVilkår = Karakter.S1 AND Koder.VilkårType = "
                       "Karakter.S2)"),
        QStringLiteral("Koder.KarakterVerdiVilkår = Karakter.L"),
        QStringLiteral("Koder.KarakterVerdiVilkårNN = Karakter.L")};
    const auto valgfag = [&](int felt, const char* kolonne) {
        kode << QStringLiteral("(Koder.FagKarakterId = %1 AND (Koder.KarakterVerdiVilkår = "
                               "Karakter.%3 OR Koder.KarakterVerdiVilkårNN = Karakter.%3) AND %2)")
                    .arg(felt)
                    .arg(k.engelsk ? QStringLiteral("TRUE") : valgfagkoder(felt, y))
                    .arg(QString::fromUtf8(kolonne));
    };
    valgfag(kValgfag10, "E1");
    valgfag(kValgfag8, "E2");
    valgfag(kValgfag9, "E3");

    // Every pupil year's id and values: S1, S2, L and the electives of years 10, 8 and 9. An
    // elective of year 8 or 9 that a later year's clause prints already gets NULL, which no code
    // matches.
    const auto verdier = [&](int nr) {
        const int elevArId = elever[nr].elevArId;
        const Valg valg = alleValg.value(elevArId);
        const QString e3 = nyttEllerGammelt(valg.nyttValgfag9, valg.valgfag9);
        const QString e2 = nyttEllerGammelt(valg.nyttValgfag8, valg.valgfag8);
        return QVariantList{elevArId,
                            valg.samiskNiva,
                            valg.samiskSprak,
                            valg.sprak,
                            valg.valgfag10,
                            e2 != valg.valgfag10 && e2 != e3 ? QVariant(valg.valgfag8) : QVariant(),
                            e3 != valg.valgfag10 ? QVariant(valg.valgfag9) : QVariant()};
    };
    const QString sporring =
        QStringLiteral("SELECT DISTINCT Koder.FagKarakterId, Koder.KortformBM, Koder.KortformNN, "
                       "Koder.Fagkode, Koder.KarType, Karakter.Karakter, Karakter.StpTermin, "
                       "Karakter.Merknad, Koder.NavnEngelsk, Karakter.MerknadKode, Karakter.Plass "
                       "FROM Karakter JOIN Koder ON Koder.FagKarakterId = Karakter.KarakterId "
                       "WHERE NOT (Koder.FagId = 70 AND Karakter.SkoleAr > '2009-2010') "
                       "AND NOT (Koder.FagId = 69 AND Karakter.SkoleAr > '2013-2014') AND (%1) "
                       "ORDER BY Karakter.Plass, Koder.Fagkode, Koder.FagKarakterId")
            .arg(kode.join(QStringLiteral(" OR ")));
    SkrivLogg(QStringLiteral("Setter sqlKarakter aktiv"), 3);
    lesVarkarakterer(db,
                     {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("L"),
                      QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")},
                     int(elever.size()), verdier, k, koder, p, sporring,
                     [&](const QSqlQuery& q, int nr) {
                         Rad rad(q);
                         rad.navnEngelsk = tekst(q, 8);
                         rad.merknadKode = tekst(q, 9);
                         const Karakterelev& elev = elever[nr];
                         leggTil(rad, elev, alleValg.value(elev.elevArId), k);
                     });
    SkrivLogg(QStringLiteral("Fylt minnetabell med fag og karakterer"), 3);
}

void Karaktertabell::leggTil(const Rad& rad, const Karakterelev& elev, const Valg& valg,
                             const Karakterkontekst& k) {
    const QString trykt = k.engelsk ? FinnBokstavkarakterEngelsk(rad.karakter)
                                    : FinnBokstavkarakter(rad.karakter, elev.malform);
    const auto ny = [&](ReportTable& tabell) { return nyRad(tabell, rad, elev.elevArId); };
    if (i(rad.fagKarId, kProgramfag)) {
        // One row per programme subject; a later grade of the same subject is not shown.
        if (finnRad(m_programfag, elev.elevArId, rad.fagKode) >= 0)
            return;
        const int r = ny(m_programfag);
        m_programfag.setValue(r, QStringLiteral("Aar"), termin(0, rad.stpTermin, k.skoleAr));
        // The English diploma has room for the grade's remark beside a programme subject.
        m_programfag.setValue(r, QStringLiteral("Merknader"), k.engelsk ? rad.merknad : QString());
        m_programfag.setValue(r, QStringLiteral("stpkarakter"), trykt);
        m_programfag.setValue(r, QStringLiteral("ekskarakter"), kStreker);
        m_programfag.setValue(r, QStringLiteral("eksform"), kEksStreker);
        return;
    }
    // A value without a grade type (a choice, not a grade) is never printed as a grade.
    if (rad.karType.isEmpty())
        return;
    const bool standpunkt = rad.karType == QStringLiteral("st");
    const QString form = eksamensform(rad.karType, rad.fagKarId, rad.karakter, valg.sprak, k);
    int r = finnRad(m_fellesfag, elev.elevArId, rad.fagKode);
    if (r < 0) {
        r = ny(m_fellesfag);
        m_fellesfag.setValue(r, QStringLiteral("Aar"),
                             termin(rad.fagKarId, rad.stpTermin, k.skoleAr));
        m_fellesfag.setValue(r, QStringLiteral("Merknader"), rad.merknad);
        m_fellesfag.setValue(r, QStringLiteral("FagMerknadKode"), rad.merknadKode);
        // A grade type other than standpoint and exam leaves the grade columns empty.
        const bool eksamen =
            rad.karType == QStringLiteral("sp") || rad.karType == QStringLiteral("mp");
        if (standpunkt || eksamen) {
            m_fellesfag.setValue(r, QStringLiteral("stpkarakter"), standpunkt ? trykt : kStreker);
            m_fellesfag.setValue(r, QStringLiteral("ekskarakter"), standpunkt ? kStreker : trykt);
            m_fellesfag.setValue(r, QStringLiteral("eksform"), standpunkt ? kEksStreker : form);
        }
        return;
    }
    oppdater(r, rad, trykt, form);
}

int Karaktertabell::nyRad(ReportTable& tabell, const Rad& rad, int elevArId) {
    const int r = tabell.appendRow();
    QHash<QString, int>& rader = &tabell == &m_programfag ? m_programRad : m_fellesRad;
    const QString nokkel = radNokkel(elevArId, rad.fagKode);
    if (!rader.contains(nokkel)) // the first row of a code is the one found
        rader.insert(nokkel, r);
    if (&tabell == &m_programfag)
        ++m_programfagPerElev[elevArId];
    tabell.setValue(r, QStringLiteral("ElevArId"), elevArId);
    tabell.setValue(r, QStringLiteral("FagKode"), rad.fagKode);
    tabell.setValue(r, QStringLiteral("FagNavnBM"), rad.kortFormBM);
    tabell.setValue(r, QStringLiteral("FagNavnNN"), rad.kortFormNN);
    tabell.setValue(r, QStringLiteral("FagNavnEngelsk"), rad.navnEngelsk);
    tabell.setValue(r, QStringLiteral("FagNavnSamiskNord"), rad.navnSamisk);
    return r;
}

// A further grade of a subject that has a row: the first remark stays, the grade goes to its
// column.
void Karaktertabell::oppdater(int r, const Rad& rad, const QString& trykt, const QString& form) {
    if (m_fellesfag.value(r, QStringLiteral("Merknader")).toString().isEmpty() &&
        !rad.merknad.isEmpty())
        m_fellesfag.setValue(r, QStringLiteral("Merknader"), rad.merknad);
    if (rad.karType == QStringLiteral("st")) {
        m_fellesfag.setValue(r, QStringLiteral("stpkarakter"), trykt);
    } else {
        m_fellesfag.setValue(r, QStringLiteral("ekskarakter"), trykt);
        m_fellesfag.setValue(r, QStringLiteral("eksform"), form);
    }
}

// ---- The grade table of the Northern Sami diploma ------------------------------------------

namespace {

// "4" is "4 fire" whatever the pupil's written form; any other value prints as stored.
QString samiskKaraktertekst(const QString& karakter) {
    static const QHash<QString, QString> tall{{QStringLiteral("1"), QStringLiteral("1 en")},
                                              {QStringLiteral("2"), QStringLiteral("2 to")},
                                              {QStringLiteral("3"), QStringLiteral("3 tre")},
                                              {QStringLiteral("4"), QStringLiteral("4 fire")},
                                              {QStringLiteral("5"), QStringLiteral("5 fem")},
                                              {QStringLiteral("6"), QStringLiteral("6 seks")}};
    return tall.value(karakter, karakter);
}

} // namespace

void Karaktertabell::fyllSamisk(Database& db, int klasseId, const QVector<int>& elevArIder,
                                const Karakterkontekst& k) {
    tom();
    if (elevArIder.isEmpty())
        return;
    // The pupils' Sami level (S1) and variety (S2) and their language choice (L), whole: a
    // choice of two words matches only a condition of the same two words.
    QHash<int, Valg> alleValg;
    QSqlQuery v = db.exec(
        QStringLiteral("SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, "
                       "ElevKarakter.Karakter FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = "
                       "ElevKarakter.ElevArId WHERE ElevKarakter.Termin || '' = 'V' AND "
                       "ElevKarakter.KarakterId + 0 IN (101, 110, 122) AND ElevAr.KlasseId = ? AND "
                       "ElevAr.SkoleAr = ? AND ElevAr.SkoleId = ?"),
        {klasseId, k.skoleAr, k.skoleId});
    while (v.next()) {
        Valg& valg = alleValg[v.value(0).toInt()];
        const QString verdi = tekst(v, 2);
        switch (v.value(1).toInt()) {
        case kSprakvalg:
            valg.sprak = verdi.toLower();
            break;
        case kSamiskNiva:
            valg.samiskNiva = verdi;
            break;
        case kSamiskSprak:
            valg.samiskSprak = verdi;
            break;
        default:
            break;
        }
    }
    const QString& y = k.skoleAr;
    const QString aar = QStringLiteral("V") + y.right(2);
    // Only the codes valid in the year: a grade field that has had several codes over the years
    // would otherwise print once per code.
    const QString koder = QStringLiteral(
        "SELECT FagKarakter.Id AS FagKarakterId, FagKarakter.KarType, FagKoder.KortformBM, "
        "FagKoder.KortformNN, FagKoder.Fagkode, FagKoder.KortformSamiskNord, "
        "FagKoder.KarakterVerdiVilkår, FagKoder.VilkårType FROM FagKarakter "
        "JOIN FagKoder ON (FagKoder.EksSkriftlig = FagKarakter.Id OR "
        "FagKoder.EksMuntlig = FagKarakter.Id OR FagKoder.KarakterId = FagKarakter.Id) "
        "JOIN Fag ON Fag.Id = FagKarakter.FagId "
        "WHERE FagKoder.Årstrinn = 10 AND COALESCE(Fag.Læreplan, '-') IN ('LK06', '-') "
        "AND (COALESCE(Fag.TilSkoleAr, '-') = '-' OR Fag.TilSkoleAr >= ?) "
        "AND (COALESCE(Fag.SkoleAr, '-') = '-' OR Fag.SkoleAr <= ?) "
        "AND (COALESCE(FagKarakter.TilSkoleår, '-') = '-' OR FagKarakter.TilSkoleår >= ?) "
        "AND (COALESCE(FagKarakter.Skoleår, '-') = '-' OR FagKarakter.Skoleår <= ?) "
        "AND (COALESCE(FagKoder.Skoleår, '-') = '-' OR FagKoder.Skoleår <= ?) "
        "AND (COALESCE(FagKoder.TilSkoleår, '-') = '-' OR FagKoder.TilSkoleår >= ?)");
    const QString sporring = QStringLiteral(
        "SELECT Koder.FagKarakterId, Koder.KortformBM, Koder.KortformNN, Koder.Fagkode, "
        "Koder.KarType, Karakter.Karakter, Karakter.StpTermin, Karakter.Merknad, "
        "Koder.KortformSamiskNord, Karakter.Plass FROM Karakter "
        "JOIN Koder ON Koder.FagKarakterId = Karakter.KarakterId "
        "WHERE COALESCE(Koder.KarakterVerdiVilkår, '') = '' OR (Koder.KarakterVerdiVilkår = "
        "Karakter.S1 AND Koder.VilkårType = Karakter.S2) OR Koder.KarakterVerdiVilkår = "
        "Karakter.L ORDER BY Karakter.Plass, Koder.Fagkode, Koder.FagKarakterId");
    // Every pupil year's id and values: S1, S2 and L.
    const auto verdier = [&](int nr) {
        const Valg valg = alleValg.value(elevArIder[nr]);
        return QVariantList{elevArIder[nr], valg.samiskNiva, valg.samiskSprak, valg.sprak};
    };
    lesVarkarakterer(db, {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("L")},
                     int(elevArIder.size()), verdier, k, koder, {y, y, y, y, y, y}, sporring,
                     [&](const QSqlQuery& q, int nr) {
                         Rad rad(q);
                         // The shipped subject codes carry no Northern Sami form: the Norwegian
                         // name then.
                         rad.navnSamisk = tekst(q, 8).isEmpty() ? rad.kortFormBM : tekst(q, 8);
                         leggTilSamisk(rad, elevArIder[nr], aar);
                     });
}

// As the other diplomas' table, except that every row is of the spring term and the exam form
// is "S" or "M" even for an exempt or missing grade.
void Karaktertabell::leggTilSamisk(const Rad& rad, int elevArId, const QString& aar) {
    const QString trykt = samiskKaraktertekst(rad.karakter);
    const auto ny = [&](ReportTable& tabell) {
        const int r = nyRad(tabell, rad, elevArId);
        tabell.setValue(r, QStringLiteral("Aar"), aar);
        return r;
    };
    if (i(rad.fagKarId, kProgramfag)) {
        if (finnRad(m_programfag, elevArId, rad.fagKode) >= 0)
            return;
        const int r = ny(m_programfag);
        m_programfag.setValue(r, QStringLiteral("Merknader"), QString());
        m_programfag.setValue(r, QStringLiteral("stpkarakter"), trykt);
        m_programfag.setValue(r, QStringLiteral("ekskarakter"), kStreker);
        m_programfag.setValue(r, QStringLiteral("eksform"), kEksStreker);
        return;
    }
    if (rad.karType.isEmpty())
        return;
    const bool standpunkt = rad.karType == QStringLiteral("st");
    const bool skriftlig = rad.karType == QStringLiteral("sp");
    int r = finnRad(m_fellesfag, elevArId, rad.fagKode);
    if (r < 0) {
        r = ny(m_fellesfag);
        m_fellesfag.setValue(r, QStringLiteral("Merknader"), rad.merknad);
        if (standpunkt || skriftlig || rad.karType == QStringLiteral("mp")) {
            m_fellesfag.setValue(r, QStringLiteral("stpkarakter"), standpunkt ? trykt : kStreker);
            m_fellesfag.setValue(r, QStringLiteral("ekskarakter"), standpunkt ? kStreker : trykt);
            m_fellesfag.setValue(r, QStringLiteral("eksform"),
                                 standpunkt  ? kEksStreker
                                 : skriftlig ? QStringLiteral("S")
                                             : QStringLiteral("M"));
        }
        return;
    }
    oppdater(r, rad, trykt, skriftlig ? QStringLiteral("S") : QStringLiteral("M"));
}
