/*
 * Builds the semicolon-separated text file a teacher takes along for offline grading, and loads
 * such a file back into the database. On the way out, LagLumoEksport lets Bygger run queries
 * narrowed by the teacher's rights and append lines to the shared list LumoUtListe, which LumoFil
 * with mode "U" then encodes and writes. On the way in, LumoFil with another mode checks the file
 * and leaves its lines in LumoInnListe, and LesLumoImport parses that list and has Leser store the
 * rows in one transaction. The two steps in each direction meet only through these lists, so the
 * order of calls matters. The procedures at the end help with folders, file names and term dates.
 */
#include "exchange/OfflineKarakterfil.h"
#include "platform/sys/Systemtekst.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/Tilgang.h"
#include "core/shared/UDataDef.h"
#include "core/upgrade/Merknadskode.h"
#include "exchange/OfflineKarakterfilFelles.h"
#include "exchange/Tegnsett.h"
#include "platform/db/Database.h"
#include "platform/sys/PasswordHash.h"
#include "platform/sys/WholeFile.h"
#include "platform/text/Encoding.h"
#include "platform/ui/Malform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// ---- Values as the file holds them ------------------------------------------------------------

enum class Art { Tall, Logisk, Tekst, Merknad };

// Both the line ending of the written file and the pair that verdi folds into one "|".
const QString kCrLf = QStringLiteral("\r\n");

// Numbers in plain decimal, logical values "True"/"False", remarks with "|" for each line
// break. The format has no escape for its separator: a ";" in a text would move every later
// column of the row, so it is written as ",".
QString verdi(const QVariant& v, Art art) {
    // A NULL becomes an empty column before its kind is looked at, so a missing number is not
    // written as 0 and a missing logical value not as "False".
    if (v.isNull())
        return QString();
    switch (art) {
    case Art::Tall: {
        // Whole numbers go through qint64, so a 12.0 from the database is written "12"; the limit
        // of 1e15 keeps the cast well inside the integer's range. Others get up to 15 significant
        // digits, so 2.5 stays "2.5".
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case Art::Logisk:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Art::Merknad: {
        QString t = v.toString();
        // The pair must go before the single characters: otherwise "a\r\nb" would come out as
        // "a||b" and read back as two breaks instead of one.
        t.replace(kCrLf, QStringLiteral("|"));
        t.replace(u'\n', u'|');
        t.replace(u'\r', u'|');
        return t.replace(u';', u',');
    }
    case Art::Tekst:
        break;
    }
    // A row has to stay on one line, so plain text loses its breaks for good: each break character
    // becomes a blank, and "\r\n" becomes two.
    QString t = v.toString();
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t.replace(u';', u',');
}

// "?, ?, ?" for a list bound into IN (...).
QString plasser(int antall) {
    // Zero gives an empty text, and "IN ()" is not valid SQL in most databases. Callers therefore
    // return early, leave the query unrun or use "(NULL)" when their list is empty.
    QStringList p;
    for (int i = 0; i < antall; ++i)
        p << QStringLiteral("?");
    return p.join(QStringLiteral(", "));
}

// Keeps the order and count of the ids, so the result fits the placeholders plasser makes for the
// same list.
QVariantList somVerdier(const QList<int>& ider) {
    QVariantList ut;
    for (int id : ider)
        ut << id;
    return ut;
}

// Reads the first column of each row and drops repeats, keeping the first occurrence and so the
// query's order. Repeats are normal here: a teacher with one subject in three classes has three
// LererAr rows with the same FagId. The value goes through double so that a numeric column
// delivered as 12.0 still gives 12.
QList<int> ider(QSqlQuery q) {
    QList<int> ut;
    while (q.next()) {
        const int id = qRound(q.value(0).toDouble());
        if (!ut.contains(id))
            ut << id;
    }
    return ut;
}

// ---- Building ---------------------------------------------------------------------------------

class Bygger {
public:
    // The rights are loaded here, before bygg, because every later choice of subjects, classes and
    // sections depends on them.
    Bygger(Database& db, int lererId, const TLumoUttak& u) : m_db(db), m_lererId(lererId), m_u(u) {
        HentBrukerTilgang(db, lererId, m_t);
        // Any language form other than Nynorsk takes the BM columns.
        m_nn = malformFraKode(u.Malform) == Malform::Nynorsk;
        m_termnr = u.Termin == u"H" ? QStringLiteral("1") : QStringLiteral("2");
    }
    // False when the teacher has no subject or no class to grade. The shared list then holds only
    // the sections begun so far, without the closing "EOF" line, so the result must be checked
    // before the list is written to a file.
    bool bygg();

private:
    void info();
    // Adds a section: the empty line, the name, the column line and one line per row of `q`,
    // each row's columns formatted by `arter`.
    void seksjon(const char* navn, const QString& kolonner, QSqlQuery q, const QList<Art>& arter,
                 const QString& etterRad = QString());
    // The number and order of `verdier` must match the question marks in `sql` read from left to
    // right, subqueries included.
    QSqlQuery kjor(const QString& sql, const QVariantList& verdier) {
        return m_db.exec(sql, verdier);
    }
    QList<int> fagliste();
    QList<int> klasseliste();
    QList<int> kontaktklasser();
    QList<int> lererArKlasser();
    QString visteFag() const;
    void skrivFagKarakter();
    void skrivElevAr(bool medRader);
    void skrivKlasseFag();

    Database& m_db;
    int m_lererId;
    TLumoUttak m_u;
    TBrukerTilgang m_t;
    bool m_nn = false;
    // "1" for the autumn term "H", otherwise "2"; it completes column names such as
    // Term1FravDager.
    QString m_termnr;
    // The subjects to send, filled first in bygg. It is not empty in the later steps, because bygg
    // returns early when it is.
    QList<int> m_fag;
    // The ids of the grade fields sent. skrivFagKarakter fills it and skrivElevAr picks the grades
    // by it, so the two must run in that order.
    QList<int> m_felt;
    QList<int> m_klasser;
    // The teacher's contact classes, filled only for one who may edit own classes but not all. It
    // stays empty for everyone else, including those who may edit all classes.
    QList<int> m_egne;
    // A reference to the shared list, not a copy: each line added here is at once in what LumoFil
    // writes.
    QStringList& m_ut = LumoUtListe;
};

// The header holds "key=value" lines, not columns, and its values do not pass through verdi.
// BrukerPassord carries the hash chosen by HentBrukerTilgang.
void Bygger::info() {
    const QString orgNr =
        m_db.scalar(QStringLiteral("SELECT OrgNr FROM Skole WHERE Id = ?"), {m_u.SkoleId})
            .toString();
    const QString passord = m_t.PassordHash;
    m_ut << QStringLiteral("[Info]") << QStringLiteral("SkoleId=%1").arg(m_u.SkoleId)
         << QStringLiteral("Navn=") + m_u.Skolenavn << QStringLiteral("OrgNr=") + orgNr
         << QStringLiteral("Skoleår=") + m_u.SkoleAr
         << QStringLiteral("KreverVersjon=") + QString::fromUtf8(kLumoVersjon)
         << QStringLiteral("Termin=") + m_u.Termin << QStringLiteral("Målform=") + m_u.Malform
         << QStringLiteral("DatoUttak=") +
                m_u.Tidspunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
         << QStringLiteral("DatoTilbake=") << QStringLiteral("BrukerId=%1").arg(m_lererId)
         << QStringLiteral("BrukerFulltNavn=") + m_t.Navn
         << QStringLiteral("Brukernavn=") + m_t.BrukerNavn
         << QStringLiteral("BrukerPassord=") + passord;
}

// Columns are matched by position alone: `kolonner`, the SELECT list and `arter` must have the
// same order, and a change to one needs the same change in the others. A query without rows still
// gives the name and column lines. `etterRad` is put after each row but not after the column line.
void Bygger::seksjon(const char* navn, const QString& kolonner, QSqlQuery q,
                     const QList<Art>& arter, const QString& etterRad) {
    m_ut << QString() << QString::fromUtf8(navn) << kolonner;
    while (q.next()) {
        QStringList rad;
        for (int i = 0; i < arter.size(); ++i)
            rad << verdi(q.value(i), arter[i]);
        m_ut << rad.join(u';') + etterRad;
    }
}

// The subjects the school shows, of its type, not ended before the year.
QString Bygger::visteFag() const {
    // Holds three placeholders, which callers bind as school, school type and school year ahead of
    // their own values. The text ends inside the WHERE clause, so callers can go on with AND. A
    // TilSkoleAr of "-" means the subject has no end year.
    return QStringLiteral("FROM Fag JOIN FagVis ON FagVis.FagId = Fag.Id AND FagVis.SkoleId = ? "
                          "WHERE FagVis.Vis = TRUE AND Fag.SkoleType = ? AND (Fag.TilSkoleAr = "
                          "'-' OR Fag.TilSkoleAr >= ?) ");
}

// One of the three wide rights is enough for all shown subjects. For a contact teacher this is
// wider than what may be graded in each class; skrivKlasseFag narrows it class by class. Without
// any editing right the list is empty and bygg stops.
QList<int> Bygger::fagliste() {
    const QVariantList grunn{m_u.SkoleId, m_u.SkoleType, m_u.SkoleAr};
    // Subjects 91 and 92 are the electives of levels 8 and 9, graded elsewhere.
    if (m_t.FagAlleRediger || m_t.KlasseEgenRediger || m_t.KlasseAlleRediger)
        return ider(kjor(QStringLiteral("SELECT Fag.Id ") + visteFag() +
                             QStringLiteral("AND Fag.Id NOT IN (91, 92) ORDER BY Fag.Id"),
                         grunn));
    // The teacher's own subjects come straight from LererAr without the visibility filter; the
    // [Fag] and [FagKarakter] queries apply that filter when they use the ids.
    if (m_t.FagEgenRediger)
        return ider(kjor(QStringLiteral("SELECT FagId FROM LererAr WHERE LererId = ? AND SkoleId = "
                                        "? AND SkoleAr = ? AND FagId NOT IN (91, 92) ORDER BY "
                                        "FagId"),
                         {m_lererId, m_u.SkoleId, m_u.SkoleAr}));
    return {};
}

QList<int> Bygger::kontaktklasser() {
    return ider(kjor(QStringLiteral("SELECT KlasseId FROM KontaktLerer WHERE LererId = ? AND "
                                    "SkoleId = ? AND SkoleAr = ? ORDER BY KlasseId"),
                     {m_lererId, m_u.SkoleId, m_u.SkoleAr}));
}

QList<int> Bygger::lererArKlasser() {
    return ider(kjor(QStringLiteral("SELECT KlasseId FROM LererAr WHERE LererId = ? AND SkoleId = "
                                    "? AND SkoleAr = ? ORDER BY KlasseId"),
                     {m_lererId, m_u.SkoleId, m_u.SkoleAr}));
}

// With the right to all classes, every class of the school and year. Otherwise the union of
// classes taught (with a subject right) and contact classes (with the class right), sorted by id:
// taught 4 and 9 with contact 7 and 9 gives 4, 7, 9. That order shows only in [KlasseFag]; the
// other sections sort in SQL.
QList<int> Bygger::klasseliste() {
    if (m_t.KlasseAlleRediger)
        return ider(kjor(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleId = ? AND SkoleAr = ? "
                                        "ORDER BY KlasseTrinn, KlasseNavn, Id"),
                         {m_u.SkoleId, m_u.SkoleAr}));
    const bool fag = m_t.FagEgenRediger || m_t.FagAlleRediger;
    QList<int> ut = fag ? lererArKlasser() : QList<int>();
    if (m_t.KlasseEgenRediger) {
        for (int k : kontaktklasser())
            if (!ut.contains(k))
                ut << k;
        std::sort(ut.begin(), ut.end());
    }
    return ut;
}

bool Bygger::bygg() {
    // The list outlives this object, so without clearing it a second export would be added after
    // the first.
    m_ut.clear();
    info();
    m_fag = fagliste();
    if (m_fag.isEmpty())
        return false;
    const QString fagIn = QStringLiteral("(") + plasser(int(m_fag.size())) + u')';
    // The three values for visteFag come first and the subject ids after them, as their
    // placeholders stand in the statement.
    QVariantList v{m_u.SkoleId, m_u.SkoleType, m_u.SkoleAr};
    v += somVerdier(m_fag);
    seksjon("[Fag]", QStringLiteral("Id;Navn;Sortering"),
            kjor(QStringLiteral("SELECT Fag.Id, Fag.") +
                     (m_nn ? QStringLiteral("SkjermNN") : QStringLiteral("SkjermBM")) +
                     QStringLiteral(", Fag.Sortering ") + visteFag() +
                     QStringLiteral("AND Fag.Id IN ") + fagIn +
                     QStringLiteral(" ORDER BY Fag.Sortering, Fag.Id"),
                 v),
            {Art::Tall, Art::Tekst, Art::Tall});
    // Has to come before skrivElevAr, which needs the field ids collected here.
    skrivFagKarakter();
    m_klasser = klasseliste();
    if (m_klasser.isEmpty())
        return false;
    if (m_t.KlasseEgenRediger && !m_t.KlasseAlleRediger)
        m_egne = kontaktklasser();
    const QString klasseIn =
        QStringLiteral("(") + plasser(int(m_klasser.size())) + QStringLiteral(")");
    // The extra ";" ends each class row with an empty fourth column, as in "12;8;A;", while the
    // column line names three.
    seksjon("[Klasse]", QStringLiteral("Id;KlasseTrinn;KlasseNavn"),
            kjor(QStringLiteral("SELECT Id, KlasseTrinn, KlasseNavn FROM Klasse WHERE Id IN ") +
                     klasseIn + QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn, Id"),
                 somVerdier(m_klasser)),
            {Art::Tall, Art::Tall, Art::Tekst}, QStringLiteral(";"));
    // Pupils of all the chosen classes, whether the teacher is contact teacher or only teaches
    // there. A NULL in Sluttet counts as not left.
    QSqlQuery elever = kjor(
        QStringLiteral("SELECT ea.Id, ea.Nr, RTRIM(COALESCE(e.Etternavn, '')) || ', ' || "
                       "COALESCE(e.Fornavn, ''), ea.KlasseId "
                       "FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId JOIN Klasse k ON k.Id = "
                       "ea.KlasseId WHERE ea.KlasseId IN ") +
            klasseIn +
            QStringLiteral(" AND COALESCE(ea.Sluttet, FALSE) = FALSE ORDER BY k.KlasseTrinn, "
                           "k.KlasseNavn, ea.Nr, e.Etternavn, e.Fornavn, ea.Id"),
        somVerdier(m_klasser));
    seksjon("[Elev]", QStringLiteral("Id;Nr;Navn;KlasseId"), std::move(elever),
            {Art::Tall, Art::Tall, Art::Tekst, Art::Tall});
    // Pupil-year data and diploma remarks go only to those who may edit all classes, or to contact
    // teachers for their own. A teacher with subject rights alone still gets both sections, but
    // without rows.
    const bool medRader = m_t.KlasseAlleRediger || (m_t.KlasseEgenRediger && !m_egne.isEmpty());
    skrivElevAr(medRader);
    skrivKlasseFag();
    // When `medRader` is true this list has at least one class: either all classes, which bygg has
    // checked, or the contact classes, which the condition above has checked.
    const QList<int>& merknadKlasser = m_t.KlasseAlleRediger ? m_klasser : m_egne;
    QVariantList mv = somVerdier(merknadKlasser);
    // "IN (NULL)" matches no row, so the section keeps its column line. It has no placeholder,
    // which is why no values are bound in that case.
    const QString merknadIn =
        medRader ? QStringLiteral("(") + plasser(int(merknadKlasser.size())) + QStringLiteral(")")
                 : QStringLiteral("(NULL)");
    seksjon("[ElevVitnemalMerknad]", QStringLiteral("Id;ElevArId;Kode;Merknad"),
            kjor(QStringLiteral("SELECT m.Id, m.ElevArId, m.Kode, m.Merknad FROM ElevMerknad m "
                                "JOIN ElevAr ea ON ea.Id = m.ElevArId WHERE ea.KlasseId IN ") +
                     merknadIn +
                     QStringLiteral(" AND COALESCE(ea.Sluttet, FALSE) = FALSE ORDER BY "
                                    "m.ElevArId, m.Id"),
                 medRader ? mv : QVariantList()),
            {Art::Tall, Art::Tall, Art::Tekst, Art::Merknad});
    seksjon("[VitnemalMerknad]", QStringLiteral("Id;Kode;MerknadBM;MerknadNN"),
            kjor(QStringLiteral("SELECT Id, Kode, MerknadBM, MerknadNN FROM VitnemalMerknad ORDER "
                                "BY Id"),
                 {}),
            {Art::Tall, Art::Tekst, Art::Merknad, Art::Merknad});
    // The end mark is the last line and is added only when every section is in place.
    m_ut << QString() << QStringLiteral("EOF");
    return true;
}

// The grade fields of the listed subjects valid in the year; the final-assessment-only fields
// have nothing to enter in the autumn term.
void Bygger::skrivFagKarakter() {
    const QString sql =
        QStringLiteral("SELECT FagKarakter.Id, FagKarakter.FagId, FagKarakter.Sortering, "
                       "FagKarakter.BareAvgang, FagKarakter.TillatMerknad, FagKarakter.FeltType, "
                       "FagKarakter.FeltStorrelse, FagKarakter.BreddeSkjerm, "
                       "FagKarakter.TekstJustering, FagKarakter.EditType, "
                       "FagKarakter.ValgListeId, FagKarakter.") +
        (m_nn ? QStringLiteral("SkjermNN") : QStringLiteral("SkjermBM")) +
        QStringLiteral(" FROM FagKarakter JOIN (SELECT Fag.Id, Fag.Sortering ") + visteFag() +
        QStringLiteral(") f ON f.Id = FagKarakter.FagId WHERE FagKarakter.FagId IN (") +
        plasser(int(m_fag.size())) +
        QStringLiteral(") AND (FagKarakter.Skoleår = '-' OR FagKarakter.Skoleår <= ?) AND "
                       "(FagKarakter.TilSkoleår = '-' OR FagKarakter.TilSkoleår >= ?)") +
        (m_u.Termin == u"H" ? QStringLiteral(" AND COALESCE(FagKarakter.BareAvgang, FALSE) = FALSE")
                            : QString()) +
        QStringLiteral(" ORDER BY f.Sortering, FagKarakter.Sortering, FagKarakter.Id");
    // Subject filter first in the join's parameters, then the field list and the years.
    QVariantList p{m_u.SkoleId, m_u.SkoleType, m_u.SkoleAr};
    p += somVerdier(m_fag);
    // The year is bound twice: once for the first valid year and once for the last.
    p << m_u.SkoleAr << m_u.SkoleAr;
    seksjon("[FagKarakter]",
            QStringLiteral("Id;FagId;Sortering;BareAvgang;TillatMerknad;FeltType;FeltStorrelse;"
                           "BreddeSkjerm;TekstJustering;EditType;ValgListeId;Navn"),
            kjor(sql, p),
            {Art::Tall, Art::Tall, Art::Tall, Art::Logisk, Art::Logisk, Art::Tekst, Art::Tall,
             Art::Tall, Art::Tekst, Art::Tekst, Art::Tall, Art::Tekst});
    // The statement is run a second time because seksjon has read the first result to its end.
    // Using the same text and values makes m_felt match the ids in [FagKarakter] exactly.
    m_felt = ider(kjor(sql, p));

    // The choice lists used by any field of the chosen subjects, also by fields left out of
    // [FagKarakter] for the term or the year.
    QVariantList l = somVerdier(m_fag);
    l << m_u.SkoleAr << m_u.SkoleAr << m_u.SkoleType;
    QSqlQuery liste = kjor(
        QStringLiteral("SELECT ListeId, Verdi, ") +
            (m_nn ? QStringLiteral("TekstNN") : QStringLiteral("TekstBM")) +
            QStringLiteral(", Sortering FROM Valgliste WHERE ListeId IN (SELECT ValgListeId FROM "
                           "FagKarakter WHERE FagId IN (") +
            plasser(int(m_fag.size())) +
            QStringLiteral(")) AND (Skoleår = '-' OR Skoleår <= ?) AND (TilSkoleår = '-' OR "
                           "TilSkoleår >= ?) AND (SkoleType = '-' OR SkoleType = ?) ORDER BY "
                           "ListeId, Sortering, Id"),
        l);
    // One entry per list and value: the first in the list's order.
    m_ut << QString() << QStringLiteral("[ValgListe]")
         << QStringLiteral("ListeId;Verdi;Tekst;Sortering");
    QSet<QString> sett;
    while (liste.next()) {
        // The filter lets in rows for "-" and rows for the school's own type, so one pair can turn
        // up twice. Two rows with ListeId 3 and Verdi "5" both give the key "3;5", and the second
        // is skipped even if its text differs. The key is also the start of the line written.
        const QString nokkel = verdi(liste.value(0), Art::Tall) + u';' + liste.value(1).toString();
        if (sett.contains(nokkel))
            continue;
        sett.insert(nokkel);
        m_ut << nokkel + u';' + verdi(liste.value(2), Art::Tekst) + u';' +
                    verdi(liste.value(3), Art::Tall);
    }
}

// Writes [ElevAr], with rows only when `medRader` is true, and then [ElevKarakter] for all chosen
// classes in either case.
void Bygger::skrivElevAr(bool medRader) {
    const QString t = m_termnr;
    // The term comes first because its placeholder sits in the project subquery, ahead of the
    // WHERE clause.
    QVariantList v{m_u.Termin, m_u.SkoleId, m_u.SkoleAr};
    QString utvalg;
    // Without the right to all classes the rows are limited to the contact classes, whose ids are
    // bound last because this condition ends the WHERE clause.
    if (!m_t.KlasseAlleRediger) {
        utvalg = QStringLiteral(" AND ea.KlasseId IN (") + plasser(int(m_egne.size())) + u')';
        v += somVerdier(m_egne);
    }
    // MIN(Id) joins at most one project per pupil year, so a pupil with two projects in the term
    // still gives one row. lagreProsjekt picks its project in the same way when the file comes
    // back. The term digit replaces every %1, giving Term1Merknad or Term2Merknad.
    const QString sql =
        QStringLiteral("SELECT ea.Id, ea.KlasseId, ea.Merknad, ea.Term%1Merknad, "
                       "ea.Term%1FravTimer, ea.Term%1FravDager, ea.Permisjon, p.OverordnetTema, "
                       "p.DelTema FROM ElevAr ea LEFT JOIN ElevProsjekt p ON p.Id = (SELECT "
                       "MIN(p2.Id) FROM ElevProsjekt p2 WHERE p2.ElevArId = ea.Id AND p2.Termin "
                       "= ?) WHERE ea.SkoleId = ? AND ea.SkoleAr = ? AND COALESCE(ea.Sluttet, "
                       "FALSE) = FALSE")
            .arg(t) +
        utvalg + QStringLiteral(" ORDER BY ea.Id");
    const QString kolonner =
        QStringLiteral("Id;KlasseId;Merknad;TermMerknad;TermFravTimer;TermFravDager;Permisjon;"
                       "ProsjektOverordnet;ProsjektDeltema");
    // Here m_egne is empty and the statement above would contain "IN ()", so it is not run; only
    // the column line is written.
    if (!medRader) {
        m_ut << QString() << QStringLiteral("[ElevAr]") << kolonner;
    } else {
        seksjon("[ElevAr]", kolonner, kjor(sql, v),
                {Art::Tall, Art::Tall, Art::Merknad, Art::Merknad, Art::Tall, Art::Tall, Art::Tall,
                 Art::Tekst, Art::Tekst});
    }

    // Grades of the term in the fields sent, for the pupils of the classes.
    QVariantList g{m_u.SkoleId, m_u.Termin};
    // Classes before fields, in the order of the two IN lists below.
    g += somVerdier(m_klasser);
    g += somVerdier(m_felt);
    // When no grade field was sent, "(NULL)" makes the query return nothing while the section
    // still gets its column line.
    const QString feltIn =
        m_felt.isEmpty() ? QStringLiteral("(NULL)") : u'(' + plasser(int(m_felt.size())) + u')';
    seksjon("[ElevKarakter]",
            QStringLiteral("KarakterId;ElevArId;Karakter;Merknad;MerknadKode;LererMerknad"),
            kjor(QStringLiteral("SELECT ek.KarakterId, ek.ElevArId, ek.Karakter, ek.Merknad, "
                                "ek.MerknadKode, ek.LererMerknad FROM ElevKarakter ek JOIN ElevAr "
                                "ea ON ea.Id = ek.ElevArId JOIN Klasse k ON k.Id = ea.KlasseId "
                                "WHERE ek.SkoleId = ? AND ek.Termin = ? AND ea.KlasseId IN (") +
                     plasser(int(m_klasser.size())) + QStringLiteral(") AND ek.KarakterId IN ") +
                     feltIn +
                     QStringLiteral(" ORDER BY k.KlasseTrinn, k.KlasseNavn, ea.Nr, ek.ElevArId, "
                                    "ek.KarakterId"),
                 g),
            {Art::Tall, Art::Tall, Art::Tekst, Art::Merknad, Art::Tekst, Art::Merknad});
}

// Per class the subjects the teacher may grade there: every subject of the class's curriculum
// for those who grade all subjects or are its contact teacher, else the teacher's own.
void Bygger::skrivKlasseFag() {
    m_ut << QString() << QStringLiteral("[KlasseFag]") << QStringLiteral("KlasseId;FagIdListe");
    for (int klasse : m_klasser) {
        const QString plan =
            m_db.scalar(QStringLiteral("SELECT Læreplan FROM Klasse WHERE Id = ?"), {klasse})
                .toString();
        // Asked for each class, since a contact teacher has all subjects in the own class but only
        // those taught in the others.
        const bool alle = m_t.FagAlleRediger || m_t.KlasseAlleRediger ||
                          (m_t.KlasseEgenRediger && ErKontaktlerer(klasse, m_lererId));
        // Subjects with curriculum "-" belong to every curriculum and are taken along with those
        // of the class's own.
        const QList<int> fag =
            alle ? ider(kjor(QStringLiteral("SELECT Fag.Id ") + visteFag() +
                                 QStringLiteral("AND (Fag.Læreplan = ? OR Fag.Læreplan = '-') "
                                                "ORDER BY Fag.Id"),
                             {m_u.SkoleId, m_u.SkoleType, m_u.SkoleAr, plan}))
                 : ider(kjor(QStringLiteral("SELECT FagId FROM LererAr WHERE LererId = ? AND "
                                            "KlasseId = ? AND SkoleId = ? AND SkoleAr = ? ORDER "
                                            "BY FagId"),
                             {m_lererId, klasse, m_u.SkoleId, m_u.SkoleAr}));
        // Each id stands between commas: class 12 with subjects 10 and 14 gives "12;,10,14,", and
        // a class without subjects "12;,,". A search for ",1," therefore cannot hit subject 10 or
        // 14.
        QString linje = QString::number(klasse) + QStringLiteral(";,");
        for (int f : fag)
            linje += QString::number(f) + u',';
        if (fag.isEmpty())
            linje += u',';
        m_ut << linje;
    }
}

// ---- Reading back ---------------------------------------------------------------------------

using Lumofil::avvis;
using Lumofil::ElevArRad;
using Lumofil::felt;
using Lumofil::fraFil;
using Lumofil::Innhold;
using Lumofil::Karakterrad;

// Stores one parsed file. Without overwrite it mainly fills gaps: new rows are added and empty
// pupil-year values filled in, while grades, themes and remarks already stored stay as they are.
// With overwrite the file's values win, subject to the rules for blanks in each method.
class Leser {
public:
    Leser(Database& db, int skoleId, bool overskriv, Innhold inn)
        : m_db(db), m_skoleId(skoleId), m_overskriv(overskriv), m_inn(std::move(inn)),
          m_termin(m_inn.termin) {
        m_termnr = m_termin == u"H" ? QStringLiteral("1") : QStringLiteral("2");
    }
    void les();

private:
    void lagreKarakter(const Karakterrad& k);
    void lagreElevAr(const ElevArRad& e);
    void lagreProsjekt(const ElevArRad& e);
    void lagreVitnemalMerknader(const QStringList& r);
    void lagreGamleMerknader();
    bool skolensElevAr(int elevArId);
    void leggTilMerknad(int elevArId, const QString& kode, const QString& merknad);

    Database& m_db;
    int m_skoleId;
    bool m_overskriv;
    // Must stay declared ahead of m_termin and m_elevAr: members are initialised in the order of
    // declaration, and both of those are set from this one after the constructor has moved the
    // content into it.
    Innhold m_inn;
    QString m_termin, m_termnr;
    // Refers to this object's own m_inn, so a copied Leser would still point to the list of the
    // first.
    QList<ElevArRad>& m_elevAr = m_inn.elevAr;
    // The answers of skolensElevAr by pupil-year id, both yes and no.
    QHash<int, bool> m_skolens;
};

void Leser::les() {
    // All rows are written in one transaction. The commit at the end is reached only if nothing
    // has thrown on the way, so a file is not committed in part.
    Transaction t(m_db);
    for (const Karakterrad& k : m_inn.karakterer)
        lagreKarakter(k);
    for (const ElevArRad& e : m_inn.elevAr)
        lagreElevAr(e);
    // The test is whether the file had the remark section, not whether it had rows in it. Only
    // without that section are the remarks taken from the pupil years, and with neither the stored
    // remarks are left alone.
    if (m_inn.merknader)
        lagreVitnemalMerknader(*m_inn.merknader);
    else if (m_inn.elevArRader)
        lagreGamleMerknader();
    t.commit();
}

// Only the school's own pupil years are written: the file could name any id.
bool Leser::skolensElevAr(int elevArId) {
    // Many rows name the same pupil year, as each grade is a row of its own, so the database is
    // asked once for each id.
    const auto funnet = m_skolens.constFind(elevArId);
    if (funnet != m_skolens.cend())
        return *funnet;
    const bool ja = !m_db.scalar(QStringLiteral("SELECT Id FROM ElevAr WHERE Id = ? AND "
                                                "SkoleId = ?"),
                                 {elevArId, m_skoleId})
                         .isNull();
    m_skolens.insert(elevArId, ja);
    return ja;
}

void Leser::lagreKarakter(const Karakterrad& k) {
    if (!skolensElevAr(k.elevArId))
        return;
    // Pupil year, grade field, term and school together identify a stored grade; the row id is not
    // in the file.
    const QVariant lagret =
        m_db.scalar(QStringLiteral("SELECT Id FROM ElevKarakter WHERE ElevArId = ? AND KarakterId "
                                   "= ? AND Termin = ? AND SkoleId = ?"),
                    {k.elevArId, k.karakterId, m_termin, m_skoleId});
    // These four come first, in this order, in both the INSERT and the UPDATE, so one list serves
    // both.
    const QVariantList verdier{k.karakter, k.merknad, k.kode, k.lererMerknad};
    // A missing grade is inserted with or without overwrite. An existing one is changed only with
    // it, and then all four columns take the file's values, empty ones included, unlike the
    // pupil-year values below.
    if (lagret.isNull()) {
        m_db.exec(QStringLiteral("INSERT INTO ElevKarakter (Karakter, Merknad, MerknadKode, "
                                 "LererMerknad, ElevArId, KarakterId, Termin, SkoleId) VALUES (?, "
                                 "?, ?, ?, ?, ?, ?, ?)"),
                  verdier + QVariantList{k.elevArId, k.karakterId, m_termin, m_skoleId});
    } else if (m_overskriv) {
        // unchecked: the grade file's import, inside the transaction that just read the rows
        m_db.exec(QStringLiteral("UPDATE ElevKarakter SET Karakter = ?, Merknad = ?, MerknadKode "
                                 "= ?, LererMerknad = ? WHERE Id = ?"),
                  verdier + QVariantList{lagret});
    }
}

void Leser::lagreElevAr(const ElevArRad& e) {
    if (!skolensElevAr(e.id))
        return;
    const QString t = m_termnr;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT Term%1FravDager, Term%1FravTimer, Permisjon, "
                                           "Merknad, Term%1Merknad FROM ElevAr WHERE Id = ?")
                                .arg(t),
                            {e.id});
    // Moves to the single row, which skolensElevAr has found to exist; without this call the
    // values below could not be read.
    q.next();
    // A 0 in the file counts as "nothing entered" and never clears a stored number. With 3 stored
    // and 5 in the file, the result is 5 with overwrite and 3 without; with 0 in the file it is 3
    // either way. Column names cannot be bound, so they are put into the text, from the literals
    // in the calls below.
    const auto settTall = [&](const QString& kolonne, double ny, const QVariant& gml) {
        // unchecked: the grade file's import, inside the transaction that just read the rows
        if (ny != 0 && (m_overskriv || gml.isNull() || gml.toDouble() <= 0))
            m_db.exec(QStringLiteral("UPDATE ElevAr SET %1 = ? WHERE Id = ?").arg(kolonne),
                      {ny, e.id});
    };
    // The value indexes 0 to 4 follow the SELECT list above and must change along with it.
    settTall(QStringLiteral("Term%1FravDager").arg(t), e.dager, q.value(0));
    settTall(QStringLiteral("Term%1FravTimer").arg(t), e.timer, q.value(1));
    settTall(QStringLiteral("Permisjon"), e.permisjon, q.value(2));
    // The same rule for texts: a blank text in the file never erases a stored one. The stored text
    // is not trimmed, so one made up of blanks alone counts as filled.
    const auto settTekst = [&](const QString& kolonne, const QString& ny, const QVariant& gml) {
        // unchecked: the grade file's import, inside the transaction that just read the rows
        if (!ny.trimmed().isEmpty() && (m_overskriv || gml.toString().isEmpty()))
            m_db.exec(QStringLiteral("UPDATE ElevAr SET %1 = ? WHERE Id = ?").arg(kolonne),
                      {ny, e.id});
    };
    settTekst(QStringLiteral("Merknad"), e.merknad, q.value(3));
    settTekst(QStringLiteral("Term%1Merknad").arg(t), e.termMerknad, q.value(4));
    // Relies on the check at the top of this method; lagreProsjekt does not test the school
    // itself.
    lagreProsjekt(e);
}

void Leser::lagreProsjekt(const ElevArRad& e) {
    const bool overordnet = !e.overordnet.trimmed().isEmpty();
    const bool deltema = !e.deltema.trimmed().isEmpty();
    if (!overordnet && !deltema)
        return;
    // MIN gives one row even when no project matches, with NULL as its value, so a null here means
    // there is no project for the term.
    const QVariant prosjekt = m_db.scalar(QStringLiteral("SELECT MIN(Id) FROM ElevProsjekt WHERE "
                                                         "ElevArId = ? AND Termin = ?"),
                                          {e.id, m_termin});
    if (prosjekt.isNull()) {
        // A theme missing from the file is stored as NULL, not as an empty text.
        m_db.exec(QStringLiteral("INSERT INTO ElevProsjekt (ElevArId, Termin, SkoleId, "
                                 "OverordnetTema, DelTema) VALUES (?, ?, ?, ?, ?)"),
                  {e.id, m_termin, m_skoleId, overordnet ? QVariant(e.overordnet) : QVariant(),
                   deltema ? QVariant(e.deltema) : QVariant()});
        return;
    }
    // With overwrite the two themes are updated one by one, so a blank theme in the file leaves
    // the stored one standing.
    if (!m_overskriv)
        return;
    // unchecked: the grade file's import, inside the transaction that just read the rows
    if (overordnet)
        m_db.exec(QStringLiteral("UPDATE ElevProsjekt SET OverordnetTema = ? WHERE Id = ?"),
                  {e.overordnet, prosjekt});
    // unchecked: the grade file's import, inside the transaction that just read the rows
    if (deltema)
        m_db.exec(QStringLiteral("UPDATE ElevProsjekt SET DelTema = ? WHERE Id = ?"),
                  {e.deltema, prosjekt});
}

// Adds without looking for an equal remark; whether the row is wanted is for the caller to settle.
void Leser::leggTilMerknad(int elevArId, const QString& kode, const QString& merknad) {
    m_db.exec(QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Kode, Merknad) VALUES "
                             "(?, ?, ?, ?)"),
              {elevArId, m_skoleId, kode, merknad});
}

void Leser::lagreVitnemalMerknader(const QStringList& r) {
    for (const QString& linje : r) {
        bool ok = false;
        // felt counts columns from 1 here: Id, ElevArId, Kode, Merknad. A pupil-year id that is
        // not a number sets `ok` to false and the row is skipped, as is one from another school.
        const int elevArId = int(felt(linje, 2).toDouble(&ok));
        if (!ok || !skolensElevAr(elevArId))
            continue;
        const QString kode = felt(linje, 3);
        const QString merknad = fraFil(felt(linje, 4));
        // A row the offline program added has no id of ours.
        const int merknadId = int(felt(linje, 1).toDouble());
        // An empty or unreadable id converts to 0 and leads to a new row. So does an id that is no
        // longer stored at this school, for instance a remark deleted while the file was out.
        const QVariant lagret =
            merknadId > 0 ? m_db.scalar(QStringLiteral("SELECT Id FROM ElevMerknad WHERE Id = ? "
                                                       "AND SkoleId = ?"),
                                        {merknadId, m_skoleId})
                          : QVariant();
        if (lagret.isNull())
            leggTilMerknad(elevArId, kode, merknad);
        else if (m_overskriv)
            // unchecked: the grade file's import, inside the transaction that just read the rows
            m_db.exec(QStringLiteral("UPDATE ElevMerknad SET Kode = ?, Merknad = ? WHERE Id = ?"),
                      {kode, merknad, lagret});
    }
}

// Files of older offline programs keep the diploma remarks in the pupil year's remark, one
// remark per line. An empty remark gives no row, and without overwrite a remark the pupil year
// already has is not added twice (reading the same file again changes nothing).
void Leser::lagreGamleMerknader() {
    // With overwrite the stored remarks of the pupil year are deleted before the file's are split
    // up, so a pupil year whose remark is empty in the file ends up with none.
    for (const ElevArRad& e : m_elevAr) {
        if (!skolensElevAr(e.id))
            continue;
        // unchecked: the grade file's import, inside the transaction that just read the rows
        if (m_overskriv)
            m_db.exec(QStringLiteral("DELETE FROM ElevMerknad WHERE ElevArId = ? AND SkoleId = ?"),
                      {e.id, m_skoleId});
        QStringList deler = e.raMerknad.split(u'|');
        // A remark that ends in a line break, "A|B|", splits into "A", "B" and an empty part,
        // which is dropped here. The count then tells how many remarks there are, which the loop
        // uses.
        if (deler.size() > 1 && deler.last().isEmpty())
            deler.removeLast();
        for (QString del : deler) {
            // Only a lone remark is trimmed: " A |" is stored as "A", while " A |B" is stored as "
            // A " and "B". The comparison with stored remarks below uses the text in this final
            // form.
            if (deler.size() == 1)
                del = del.trimmed();
            // Blank lines between remarks give no row either.
            if (del.trimmed().isEmpty())
                continue;
            if (!m_overskriv &&
                !m_db.scalar(QStringLiteral("SELECT Id FROM ElevMerknad WHERE ElevArId = ? AND "
                                            "SkoleId = ? AND Merknad = ?"),
                             {e.id, m_skoleId, del})
                     .isNull())
                continue;
            // The raw remark has no code of its own, so the code is looked up from the text.
            leggTilMerknad(e.id, FinnMerknadKode(del), del);
        }
    }
}

} // namespace

// ---- Public procedures ------------------------------------------------------------------------

TLumoUttak TLumoUttak::Gjeldende() {
    // The values are given by position, so their order has to follow the members of TLumoUttak.
    // The clock is read here once, and info writes that moment as DatoUttak.
    return {BrukerTilgang.SkoleId,
            AktivtSkolenavn,
            AktivtSkoleAr,
            AktivTermin,
            AktivMalform,
            AktivSkoleType,
            QDateTime::currentDateTime()};
}

// The offline program checks the teacher against this: the stored hash (salt and iteration
// count included), never the typed password. A password still kept as typed gets a hash made
// for the file only.
void HentBrukerTilgang(Database& db, int lererId, TBrukerTilgang& t) {
    // Cleared before the query, so when the teacher is not found nothing from an earlier use of
    // `t` remains.
    t = TBrukerTilgang();
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM Lerer WHERE Id = ?"), {lererId});
    if (!q.next())
        return;
    const QSqlRecord r = q.record();
    // A column name missing from the record raises no error: the value is invalid and reads as an
    // empty text or false. A misspelt name here would silently take a right away.
    const auto v = [&](const char* navn) { return r.value(QString::fromUtf8(navn)); };
    t.BrukerId = lererId;
    t.Navn = v("Fornavn").toString().trimmed() + u' ' + v("Etternavn").toString().trimmed();
    t.BrukerNavn = v("Brukernavn").toString();
    const QString hash = v("PassordHash").toString();
    const QString klar = v("Passord").toString();
    // The stored hash wins; only without it is the plain password hashed. With neither, the field
    // stays empty.
    t.PassordHash = !hash.isEmpty() ? hash : klar.isEmpty() ? QString() : PasswordHash::hash(klar);
    t.Utskrifter = v("Utskrifter").toBool();
    t.Karakter = v("Karakter").toBool();
    t.Grunnlagsdata = v("Grunnlagsdata").toBool();
    t.System = v("System").toBool();
    t.FagEgenRediger = v("FagEgenRediger").toBool();
    t.FagAlleVis = v("FagAlleVis").toBool();
    t.FagAlleRediger = v("FagAlleRediger").toBool();
    t.KlasseEgenRediger = v("KlasseEgenRediger").toBool();
    t.KlasseAlleVis = v("KlasseAlleVis").toBool();
    t.KlasseAlleRediger = v("KlasseAlleRediger").toBool();
    t.GrunnlagsdataRediger = v("GrunnlagsdataRediger").toBool();
}

// Leaves its result in LumoUtListe; LumoFil with mode "U" must follow to get a file. On false the
// list is incomplete.
bool LagLumoEksport(Database& db, int lererId, const TLumoUttak& uttak) {
    return Bygger(db, lererId, uttak).bygg();
}

QStringList LumoFil(const QString& modus, const QString& filnavn) {
    // Only "U" writes; every other mode takes the reading path below.
    if (modus == u"U") {
        // The last line gets a line ending too, since join puts one only between lines.
        const QString tekst = LumoUtListe.join(kCrLf) + kCrLf;
        QString grunn;
        if (!writeWholeFile(filnavn, LumoKod(encodeWindows1252(tekst)), &grunn))
            throw FilFeil(grunn);
        return EndredeNavn(LumoUtListe);
    }
    // A missing file is told apart from one that cannot be opened, so the user gets a message that
    // fits.
    QFile fil(filnavn);
    if (!fil.exists())
        throw FilFeil(
            QStringLiteral("Finner ikke filen %1.").arg(QDir::toNativeSeparators(filnavn)));
    if (!fil.open(QIODevice::ReadOnly))
        throw FilFeil(Systemtekst::kanIkkeLese(filnavn, fil));
    const QStringList linjer = LumoLinjer(fil.readAll());
    // The check returns the reason as text; an empty one means the file passed.
    const QString grunn = LumoIkkeHel(linjer);
    if (!grunn.isEmpty())
        avvis(QStringLiteral("Filen %1 er ikke en hel datafil fra L-Umo: %2 Ingenting er hentet "
                             "inn.")
                  .arg(QDir::toNativeSeparators(filnavn), grunn),
              QStringLiteral("Fila %1 er ikkje ei heil datafil frå L-Umo: %2 Ingenting er henta "
                             "inn.")
                  .arg(QDir::toNativeSeparators(filnavn), grunn));
    // Handed over to LesLumoImport through this list; the reading path itself returns an empty
    // list.
    LumoInnListe = linjer;
    return {};
}

// LumoFil must have read a file first. The lines are parsed before les opens its transaction, so a
// file that fails to parse has not touched the database.
void LesLumoImport(Database& db, int skoleId, bool overskriv) {
    Leser(db, skoleId, overskriv, Lumofil::tolk(LumoInnListe)).les();
}

QString SjekkMappe(const QString& mappe) {
    // No folder given is not an error: the result is empty and no message is shown. An empty
    // result after a message means the folder does not exist.
    if (mappe.isEmpty())
        return QString();
    QString ut = mappe;
    // Either separator is accepted at the end, and one is added if both are missing, so callers
    // can append a file name directly.
    if (!ut.endsWith(u'/') && !ut.endsWith(QDir::separator()))
        ut += QDir::separator();
    if (!QFileInfo(ut).isDir()) {
        VisMeldingBoks(iMalform(malformFraKode(AktivMalform), "Mappen som er angitt er ugyldig!",
                                "Mappa som er vald er ugyldig!"),
                       ProgNavn, mbAdvarsel);
        return QString();
    }
    return ut;
}

QString FinnFilIMappe(const QString& mappe, const QString& navn) {
    // An empty `mappe` makes QDir use the program's working directory.
    const QDir dir(mappe);
    // Comparing without regard to case finds "DATA.TXT" for "data.txt" also where the file system
    // tells them apart. The path returned has the name as it is on disk, and is empty when nothing
    // matches.
    for (const QString& fil : dir.entryList(QDir::Files | QDir::Hidden))
        if (fil.compare(navn, Qt::CaseInsensitive) == 0)
            return dir.filePath(fil);
    return QString();
}

bool LumoRiktigTermin(const QDate& idag, const QString& skoleAr, const QString& termin) {
    // The first and last four characters are the two calendar years: "2023/2024" gives 2023 and
    // 2024.
    const int fra = skoleAr.left(4).toInt();
    const int til = skoleAr.right(4).toInt();
    const bool host = termin == u"H";
    const QDate start = host ? QDate(fra, 8, 1) : QDate(til, 2, 1);
    const QDate slutt = host ? QDate(til, 2, 1) : QDate(til, 6, 30);
    // Both limits are exclusive. For "2023/2024" the autumn term runs from 2 August 2023 to 31
    // January 2024 and the spring term from 2 February to 29 June 2024; 1 February itself counts
    // in neither.
    return idag > start && idag < slutt;
}
