// The grade statistics from 2007-2008. The grades are read once, counted into one table per
// kind of grade, and the three tables are printed one under the other as lines of one in-memory
// table (heading, column headings, rows and the sum row of each), so the frame and the columns
// follow each line's kind.

#include "reports/Karakterstatistikk.h"

#include "reports/Dokumentmal.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Reads the literal as UTF-8, which keeps the Norwegian letters in queries and labels intact.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The first six names stand in grade order, so index `i` belongs to grade `i + 1`; the loops over
// the grades depend on this.
const char* const kKolonner[] = {"Kar1", "Kar2", "Kar3", "Kar4", "Kar5",
                                 "Kar6", "KarF", "KarD", "Kar-"};

} // namespace

// `antall[i]` is the number of grades with the value `i + 1`. The result is text with the decimal
// sign of the default locale, and it is empty when there is nothing to average.
QString Karaktersnitt(const int (&antall)[6], int desimaler) {
    qint64 sum = 0, n = 0;
    for (int i = 0; i < 6; ++i) {
        sum += qint64(i + 1) * antall[i];
        n += antall[i];
    }
    if (n <= 0)
        return {};
    // Ten to the power of the number of decimals; the average is worked out as a whole number of
    // such parts.
    qint64 skala = 1;
    for (int i = 0; i < desimaler; ++i)
        skala *= 10;
    // Rounded half away from zero in whole numbers, so 2.675 is never 2.67.
    const qint64 deler = (2 * skala * sum + n) / (2 * n);
    // The remainder is padded with zeros to the full number of decimals: 305 hundredths give 3 and
    // "05", not 3 and "5".
    QString t = QString::number(deler / skala);
    if (desimaler > 0)
        t += QLocale().decimalPoint() +
             QStringLiteral("%1").arg(deler % skala, desimaler, 10, QChar(u'0'));
    return t;
}

namespace {

// The slot of a grade value: 1 to 6 (order and conduct: LG, NG, G), 7 FU, 8 GF, 9 UF; 0 for none.
int plassFor(int felt, const QString& verdi) {
    // Trimmed and in capitals, so " lg" counts as "LG".
    const QString v = verdi.trimmed().toUpper();
    // Order and conduct accept letters only; a digit in these fields ends as 0 and is not counted.
    if (felt == 51 || felt == 52) {
        const QStringList orden{s("LG"), s("NG"), s("G")};
        if (orden.contains(v))
            return orden.indexOf(v) + 1;
    } else {
        bool tall = false;
        const int n = v.toInt(&tall);
        // The length test rejects forms that `toInt` would accept as numbers, such as "05" or
        // "+5".
        if (tall && n >= 1 && n <= 6 && v.size() == 1)
            return n;
    }
    // For the optional subject fields only "FU" has a slot; "GF" and "UF" there return 0.
    const bool valgfag = felt >= 48 && felt <= 50;
    if (v == s("FU"))
        return 7;
    if (v == s("GF") && !valgfag)
        return 8;
    if (v == s("UF") && !valgfag)
        return 9;
    return 0;
}

// Which set a grade goes in, by the pupil's first or second language (field 35) and the optional
// subject's name (field 47).
int settFor(int felt, const QMap<int, QString>& karakterer) {
    // Set 0 is for pupils with "1" in field 35. Another value, or no such field, gives set 1.
    if ((felt >= 24 && felt <= 27) || (felt >= 36 && felt <= 39))
        return karakterer.value(35).trimmed() == s("1") ? 0 : 1;
    if (felt == 48 || felt == 49) {
        // The name is compared in capitals and in both written forms, so the pupil's form does not
        // affect the set.
        const QString navn = karakterer.value(47).trimmed().toUpper();
        if (navn == s("FORDYPNING I NORSK") || navn == s("FORDJUPNING I NORSK"))
            return 1;
        if (navn == s("FORDYPNING I ENGELSK") || navn == s("FORDJUPNING I ENGELSK"))
            return 2;
    }
    return 0;
}

} // namespace

// Starts again from zero and decides which fields are counted at all. It has to be called before
// `tellElev`, which skips fields that have no row here.
void Karakterstatistikk2006::settFelt(const QList<int>& felt) {
    m_rader.clear();
    for (int f : felt)
        m_rader.insert(f, Rad{});
}

// Takes the whole grade map of one pupil in a single call, because the set of one grade can depend
// on the pupil's fields 35 and 47. Calling it with only some of the grades could put them in the
// wrong set.
void Karakterstatistikk2006::tellElev(const QMap<int, QString>& karakterer) {
    for (auto k = karakterer.cbegin(); k != karakterer.cend(); ++k) {
        auto rad = m_rader.find(k.key());
        const int plass = plassFor(k.key(), k.value());
        // Slots are numbered from 1 and the array from 0. The `plass > 0` test keeps values
        // without a slot from writing before the array.
        if (rad != m_rader.end() && plass > 0)
            ++rad->antall[settFor(k.key(), karakterer)][plass - 1];
    }
}

// Sets are named 'a' to 'c' and slots run from 1 to 9. Arguments outside these, or a field that
// was not set, give 0.
int Karakterstatistikk2006::antall(int felt, char sett, int plass) const {
    const auto rad = m_rader.constFind(felt);
    if (rad == m_rader.cend() || sett < 'a' || sett > 'c' || plass < 1 || plass > 9)
        return 0;
    return rad->antall[sett - 'a'][plass - 1];
}

// Fills placeholders of the form field, set and slot. "[24-3]" is the count of slot 3 for field 24
// in the first set, "[24b-3]" the same in the second, and "[24-S]" the average of the first set.
void Karakterstatistikk2006::fyll(QString& tekst) const {
    for (auto rad = m_rader.cbegin(); rad != m_rader.cend(); ++rad)
        for (int sett = 0; sett < 3; ++sett) {
            // The first set has no letter in its placeholder; the next two get "b" and "c".
            const QString start = u'[' + QString::number(rad.key()) +
                                  (sett == 0 ? QString() : QString(QChar(u'a' + sett))) + u'-';
            const int(&a)[9] = rad->antall[sett];
            // A count of zero is printed as an empty text, so the cell stays blank.
            for (int plass = 1; plass <= 9; ++plass)
                ErstattRtf(tekst, start + QString::number(plass) + u']',
                           a[plass - 1] ? QString::number(a[plass - 1]) : QString());
            // Only slots 1 to 6 enter the average. For order and conduct this means LG, NG and G
            // weigh 1, 2 and 3.
            const int seks[6] = {a[0], a[1], a[2], a[3], a[4], a[5]};
            ErstattRtf(tekst, start + s("S]"), Karaktersnitt(seks, 1));
        }
    // A field the school type has no row for counts nothing.
    static const QRegularExpression rest(s("\\[\\d+[bc]?-[1-9S]\\]"));
    tekst.replace(rest, QString());
}

// `tell` appends its rows by position, so a change in this column order must be made there too.
Karaktertelling::Karaktertelling()
    : m_tabell({s("KarId"), s("FagNavnBM"), s("FagNavnNN"), s("Kar1"), s("Kar2"), s("Kar3"),
                s("Kar4"), s("Kar5"), s("Kar6"), s("KarF"), s("KarD"), s("Kar-")}) {}

// Counts one grade and returns whether it had a column. The names are used only when the field is
// met for the first time; later calls for the same `karId` keep those from the first.
bool Karaktertelling::tell(int karId, const QString& karakter, const QString& navnBM,
                           const QString& navnNN) {
    const QString k = karakter.trimmed().toUpper();
    bool tall = false;
    const int n = k.toInt(&tall);
    // Whole numbers above 6 have no column to count in.
    if (!(tall && n >= 1 && n <= 6) && k != s("F") && k != s("D") && k != s("-"))
        return false;
    // The column name is built from the value: "4" gives "Kar4" and "f" gives "KarF". The number
    // is written anew from `n`, so "05" also lands in "Kar5".
    const QString felt = s("Kar") + (tall ? QString::number(n) : k);
    int rad = -1;
    for (int r = 0; r < m_tabell.rowCount() && rad < 0; ++r)
        if (m_tabell.value(r, s("KarId")).toInt() == karId)
            rad = r;
    // New fields are added at the end, so the rows keep the order in which the caller first
    // delivers them.
    if (rad < 0)
        rad = m_tabell.appendRow({karId, navnBM, navnNN, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    m_tabell.setValue(rad, felt, m_tabell.value(rad, felt).toInt() + 1);
    return true;
}

// A negative `rad` pools the grades of the whole table before averaging. One row with a single 2
// and another with three 4s give 14 / 4 = 3.5, not the mean of the row averages, 3.
QString Karaktertelling::snitt(int rad) const {
    int antall[6] = {};
    for (int r = 0; r < m_tabell.rowCount(); ++r)
        if (rad < 0 || r == rad)
            for (int i = 0; i < 6; ++i)
                antall[i] += m_tabell.value(r, s(kKolonner[i])).toInt();
    return Karaktersnitt(antall);
}

namespace {

// The kind of a printed line, stored in the column "Art" and read back by the print handler of
// `TRapp_077`.
enum Linje { Overskrift = 1, Kolonner, Rad, Sum };

// The school's lines of both statistics: number, contact lines and the principal's name.
struct Skolelinjer {
    QString skolenr, telefon, fax, epost, rektor;
};

// `blantAnsatte`: the principal only when among the school's staff who have not left.
Skolelinjer lesSkolelinjer(bool blantAnsatte) {
    // The fields start out empty, and stay so if the school is not found.
    Skolelinjer l;
    // The staff condition is part of the join and not of the WHERE clause. A principal who fails
    // it leaves the name empty, while the school's own number and contact lines still come
    // through.
    QSqlQuery skole = DM_Skjema->dbData.exec(
        s("SELECT Skole.GSIId, Skole.Telefon, Skole.Telefax, Skole.Epost, Lerer.Fornavn, "
          "Lerer.Etternavn FROM Skole LEFT JOIN Lerer ON Lerer.Id = Skole.RektorId") +
            (blantAnsatte ? s(" AND Lerer.SkoleId = Skole.Id AND "
                              "(Lerer.Sluttet IS NULL OR Lerer.Sluttet = FALSE)")
                          : QString()) +
            s(" WHERE Skole.Id = ?"),
        {BrukerTilgang.SkoleId});
    if (!skole.next())
        return l;
    l.skolenr = skole.value(0).toString().trimmed();
    l.telefon = skole.value(1).toString().trimmed();
    l.fax = skole.value(2).toString().trimmed();
    l.epost = skole.value(3).toString().trimmed();
    // A null surname shows that the join found no principal. Without this test the name would
    // become a lone space.
    if (!skole.value(5).isNull())
        l.rektor = skole.value(4).toString().trimmed() + u' ' + skole.value(5).toString().trimmed();
    return l;
}

struct Tabelldel {
    const char* type;
    const char* overskriftBM;
    const char* overskriftNN;
    bool standpunkt;
};

// Counts in `tell`, turns the counts into lines in `fyllLinjer` and lays the lines out in
// `lagSider`. The layout sees the statistics only through `m_linjer`, and knows the kind of a line
// by its "Art".
class TRapp_077 : public TRappSkjema {
public:
    TRapp_077(QWidget* eier, const Utvalg& u);

private:
    void tell();
    void fyllLinjer();
    void leggTilTabell(const Karaktertelling& t, const QString& overskrift, bool standpunkt);
    void lagSider();
    QString titler(bool standpunkt) const;

    // One count per type of field: `m_st` for "st", `m_sp` for "sp", printed as the written exams,
    // and `m_mp` for "mp", printed as the oral ones.
    Karaktertelling m_st, m_sp, m_mp;
    // The pipeline points at this table, so it must outlive the printing. The columns X1 to X3
    // hold different things in the exam tables and the standpunkt table.
    ReportTable m_linjer{{s("Art"), s("Fag"), s("K1"), s("K2"), s("K3"), s("K4"), s("K5"), s("K6"),
                          s("Snitt"), s("X1"), s("X2"), s("X3")}};
    Skolelinjer m_skole;
};

// The order is binding: the lines need the counts, and the layout needs both the lines and the
// school data that `tell` also reads.
TRapp_077::TRapp_077(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
    tell();
    fyllLinjer();
    lagSider();
}

void TRapp_077::tell() {
    const Utvalg& u = utvalg();
    // Bound by position: school, school year, term and curriculum, then the year four times for
    // the two validity periods.
    QVariantList p{BrukerTilgang.SkoleId, AktivtSkoleAr, AktivTermin,   s("LK06"),
                   AktivtSkoleAr,         AktivtSkoleAr, AktivtSkoleAr, AktivtSkoleAr};
    // The subject and the field each have a first and a last school year, and "-" leaves that end
    // open. A grade counts only if the current year lies within both periods.
    QString sql =
        s("SELECT FagKarakter.KarType, ElevKarakter.Karakter, ElevKarakter.KarakterId, "
          "Fag.SkjermBM, Fag.SkjermNN, FagKarakter.TekstBM, FagKarakter.TekstNN FROM ElevKarakter "
          "JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId JOIN Klasse ON Klasse.Id = "
          "ElevAr.KlasseId JOIN FagKarakter ON FagKarakter.Id = ElevKarakter.KarakterId JOIN Fag "
          "ON Fag.Id = FagKarakter.FagId WHERE ElevAr.SkoleId = ? AND ElevAr.SkoleAr = ? AND "
          "ElevKarakter.Termin = ? AND (Fag.Læreplan = ? OR Fag.Læreplan = '-') AND Fag.Id NOT "
          "IN (1, 58, 79) AND (Fag.SkoleAr = '-' OR Fag.SkoleAr <= ?) AND (Fag.TilSkoleAr = '-' "
          "OR Fag.TilSkoleAr >= ?) AND (FagKarakter.Skoleår = '-' OR FagKarakter.Skoleår <= ?) "
          "AND (FagKarakter.TilSkoleår = '-' OR FagKarakter.TilSkoleår >= ?)");
    // Level and class are independent conditions here and both apply when both are chosen. Their
    // parameters must be added in the order the conditions are.
    if (const auto trinn = u.trinn(s("cbVelgKlasseTrinn7"))) {
        sql += s(" AND Klasse.KlasseTrinn = ?");
        p << *trinn;
    }
    if (const int klasse = u.id(s("cbVelgKlasse6")); klasse > 0) {
        sql += s(" AND ElevAr.KlasseId = ?");
        p << klasse;
    }
    // This order becomes the row order of the tables, since `Karaktertelling` adds a field the
    // first time it meets it.
    sql += s(" ORDER BY FagKarakter.KarType, Fag.Sortering, FagKarakter.Sortering, "
             "FagKarakter.Id, ElevKarakter.Id");
    QSqlQuery q = DM_Skjema->dbData.exec(sql, p);
    while (q.next()) {
        const QString type = q.value(0).toString().trimmed().toLower();
        Karaktertelling* t = type == s("st")   ? &m_st
                             : type == s("sp") ? &m_sp
                             : type == s("mp") ? &m_mp
                                               : nullptr;
        // Grades in fields of other types are in none of the three tables.
        if (!t)
            continue;
        const QString bm =
            q.value(3).toString().trimmed() + s(", ") + q.value(5).toString().trimmed().toLower();
        const QString nn =
            q.value(4).toString().trimmed() + s(", ") + q.value(6).toString().trimmed().toLower();
        // The return value is not used: a grade without a column is just not counted. A field with
        // no countable grade therefore gets no row.
        t->tell(q.value(2).toInt(), q.value(1).toString(), bm, nn);
    }
    // The principal is printed here without the check that `TRapp_014` makes against the school's
    // staff.
    m_skole = lesSkolelinjer(false);
}

// The page title (or, for the standpunkt table, its heading) by term, level and written form.
QString TRapp_077::titler(bool standpunkt) const {
    // The wording for final grades needs both the spring term and the level text "10"; other
    // selections are headed as term grades. The heading of the standpunkt table does not name the
    // season, since the page title does.
    const bool nn = Nynorsk();
    if (AktivTermin == s("V") && utvalg().tekst(s("cbVelgKlasseTrinn7")) == s("10"))
        return standpunkt ? (nn ? s("Standpunktkarakterar") : s("Standpunktkarakterer"))
                          : (nn ? s("Avgangskarakterar i grunnskolen")
                                : s("Avgangskarakterer i grunnskolen"));
    if (standpunkt)
        return nn ? s("Terminkarakterar") : s("Terminkarakterer");
    if (AktivTermin == s("V"))
        return nn ? s("Terminkarakterar vår") : s("Terminkarakterer vår");
    return nn ? s("Terminkarakterar haust") : s("Terminkarakterer høst");
}

// The order of the calls is the printing order: written exams, oral exams, then the standpunkt or
// term grades.
void TRapp_077::fyllLinjer() {
    const bool nn = Nynorsk();
    leggTilTabell(m_sp, nn ? s("Skriftlege avgangsprøvar") : s("Skriftlige avgangsprøver"), false);
    leggTilTabell(m_mp, nn ? s("Munnlege avgangsprøvar") : s("Muntlige avgangsprøver"), false);
    leggTilTabell(m_st, titler(true), true);
}

// Adds a heading, the column headings, one row per field and a sum row. An empty count still gives
// the headings and a sum row of zeros.
void TRapp_077::leggTilTabell(const Karaktertelling& t, const QString& overskrift,
                              bool standpunkt) {
    const bool nn = Nynorsk();
    const QString ikkeSatt = nn ? s("Ikkje satt") : s("Ikke satt");
    const QString ikkeAvlagt = nn ? s("Ikkje avlagt") : s("Ikke avlagt");
    // The text on the right is placed in the first grade column, which the print handler widens
    // for heading lines.
    m_linjer.appendRow(
        {Overskrift, overskrift, nn ? s("Antal karakterar") : s("Antall karakterer")});
    m_linjer.appendRow({Kolonner, s("Fag"), s("1"), s("2"), s("3"), s("4"), s("5"), s("6"),
                        s("Snitt"), standpunkt ? (nn ? s("Delteke") : s("Deltatt")) : ikkeAvlagt,
                        standpunkt ? (nn ? s("Friteken") : s("Fritatt")) : QString(),
                        standpunkt ? ikkeSatt : QString()});
    const ReportTable& tab = t.tabell();
    // Exam tables show only those not taken; standpunkt shows participated, exempt, not set.
    const QStringList ekstra =
        standpunkt ? QStringList{s("KarD"), s("KarF"), s("Kar-")} : QStringList{s("Kar-")};
    // Indexes 0 to 5 are the sums of grades 1 to 6, and 6 to 8 those of the extra columns.
    // `ekstra` must not grow beyond three names without enlarging this array.
    int sum[9] = {};
    for (int r = 0; r < tab.rowCount(); ++r) {
        QVariantList rad{Rad, tab.value(r, nn ? s("FagNavnNN") : s("FagNavnBM"))};
        for (int i = 0; i < 6; ++i) {
            const int n = tab.value(r, s(kKolonner[i])).toInt();
            sum[i] += n;
            rad << n;
        }
        // The average stands between the grades and the extra columns, as in the column order of
        // `m_linjer`. It is empty for a field that has only F, D or "-".
        rad << t.snitt(r);
        for (int i = 0; i < ekstra.size(); ++i) {
            const int n = tab.value(r, ekstra[i]).toInt();
            sum[6 + i] += n;
            rad << n;
        }
        m_linjer.appendRow(rad);
    }
    QVariantList sumrad{Sum, s("Sum")};
    for (int i = 0; i < 6; ++i)
        sumrad << sum[i];
    // The table's average is 0 when it has no grade at all.
    const QString snitt = t.snitt(-1);
    // Written with the decimal sign of the default locale, as `Karaktersnitt` does, so the zero
    // looks like the other averages.
    sumrad << (snitt.isEmpty() ? s("0") + QLocale().decimalPoint() + s("00") : snitt);
    for (int i = 0; i < ekstra.size(); ++i)
        sumrad << sum[6 + i];
    m_linjer.appendRow(sumrad);
}

void TRapp_077::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setMargins(QMarginsF(20, 20, 20, 20));
    // The page header prints "Side 1 av 2", and the total is not known until the pages have been
    // laid out once.
    Rapport.setTwoPass(true);
    Rapport.setPipeline(lagPipeline(&m_linjer, s("pipeLinjer")));
    const DataPipeline* p = Rapport.pipeline();

    ReportBand* hode = Rapport.pageHeader();
    hode->setHeight(18);
    Ledetekst(hode, s("lblTittel"), {0, 0, 130, 6}, titler(false), true)->setFontSize(12);
    hode->addSystemValue(s("sysSide"), {130, 0, 40, 5}, SystemValue::PageNofM, s("Side %1 av %2"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Ledetekst(hode, s("lblSkolearet"), {0, 7, 100, 5}, s("Skoleåret ") + AktivtSkoleAr);
    Ledetekst(hode, s("lblSkolenummer"), {0, 12, 25, 5}, s("Skolenummer:"));
    Ledetekst(hode, s("txtSkolenummer"), {25, 12, 30, 5}, m_skole.skolenr);
    Ledetekst(hode, s("lblSkole"), {60, 12, 15, 5}, s("Skole:"));
    Ledetekst(hode, s("txtSkole"), {75, 12, 95, 5}, AktivtSkolenavn);

    ReportBand* topp = Rapport.title();
    topp->setHeight(16);
    Utvalgslinjer(
        topp, 0, 25,
        {{s("Telefon:"), m_skole.telefon}, {s("Fax:"), m_skole.fax}, {s("Epost:"), m_skole.epost}});
    Ledetekst(topp, s("lblArstrinn"), {90, 0, 20, 4.5}, s("Årstrinn:"));
    Ledetekst(topp, s("txtArstrinn"), {110, 0, 60, 4.5}, utvalg().tekst(s("cbVelgKlasseTrinn7")),
              true);
    Ledetekst(topp, s("lblKlasse"), {90, 4.5, 20, 4.5}, s("Klasse:"));
    Ledetekst(topp, s("txtKlasse"), {110, 4.5, 60, 4.5}, utvalg().tekst(s("cbVelgKlasse6")), true);

    ReportBand* d = Rapport.detail();
    d->setHeight(5);
    ReportItem* ramme = d->addShape(s("shpRad"), {0, 0, 170, 5});
    ramme->setPenWidth(0.2);
    struct Kol {
        const char* felt;
        double x, b;
    };
    // The six grade columns are 9 wide and run from 54 to 108, where the average begins; the last
    // column ends at 169, just inside the frame of 170.
    const Kol kol[] = {{"Fag", 1, 52},  {"K1", 54, 9},   {"K2", 63, 9},  {"K3", 72, 9},
                       {"K4", 81, 9},   {"K5", 90, 9},   {"K6", 99, 9},  {"Snitt", 108, 13},
                       {"X1", 121, 16}, {"X2", 137, 16}, {"X3", 153, 16}};
    QVector<ReportItem*> celler;
    for (const Kol& k : kol) {
        ReportItem* i = d->addDataText(s(k.felt), {k.x, 0.5, k.b, 4}, s(k.felt));
        // The test on `x` singles out the subject column, which starts at 1; the number columns
        // are centred.
        i->setAlignment(k.x < 2 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop);
        QFont f = i->font();
        f.setPointSizeF(8);
        i->setFont(f);
        celler << i;
    }
    // The cells are shared by the lines, so font, size, position and visibility are set anew for
    // each of them.
    d->setBeforePrint([p, celler, ramme](ReportBand& b) {
        const int art = p->value(s("Art")).toInt();
        // A heading line names the table on the left and "Antall karakterer" over the grades.
        celler[1]->setRect(art == Overskrift ? QRectF(54, 0.5, 54, 4) : QRectF(54, 0.5, 9, 4));
        for (ReportItem* c : celler) {
            QFont f = c->font();
            f.setBold(art != Rad);
            c->setFont(f);
        }
        ramme->setVisible(art != Overskrift);
        // Heading lines are higher and have their text further down, which leaves a gap above each
        // table. They have no frame and show just the first two cells.
        b.setHeight(art == Overskrift ? 7 : 5);
        for (int i = 1; i < celler.size(); ++i) {
            celler[i]->setTop(art == Overskrift ? 2.5 : 0.5);
            celler[i]->setVisible(art != Overskrift || i == 1);
        }
        celler[0]->setTop(art == Overskrift ? 2.5 : 0.5);
    });

    ReportBand* slutt = Rapport.summary();
    slutt->setHeight(25);
    Ledetekst(slutt, s("lblDato"), {0, 8, 12, 5}, s("Dato:"));
    slutt->addSystemValue(s("sysDato"), {12, 8, 40, 5}, SystemValue::Date, s("dd.MM.yyyy"));
    Ledetekst(slutt, s("lblRektor"), {70, 8, 40, 5}, s("Rektors underskrift:"));
    slutt->addLine(s("linRektor"), {110, 13, 60, 0});
    HeltNavn(Ledetekst(slutt, s("txtRektor"), {110, 14, 60, 9.5}, m_skole.rektor), 9)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// The grade statistics up to 2006-2007: two pages merged from templates of table Tekst, each
// under a header of its own; outside the official summary of year 10 in spring only the second.
class TRapp_014 : public TRappSkjema {
public:
    // Counts the grades, then builds one or two finished pages of text as rows in `m_sider`; the
    // layout only places these texts.
    TRapp_014(QWidget* eier, const Utvalg& u);

private:
    bool offisiell() const;
    void tell();
    QString fyll(QString tekst) const;
    QString hode(bool side1) const;
    void lagSider();

    Karakterstatistikk2006 m_telling;
    Skolelinjer m_skole;
    ReportTable m_sider{{s("Sidenr"), s("Hode"), s("Tekst"), s("SideAv")}};
};

TRapp_014::TRapp_014(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
    tell();
    // Has to be read before `lagSider`, which merges the school's data into the pages. With
    // `true`, a principal who has left or belongs to another school is not named.
    m_skole = lesSkolelinjer(true);
    lagSider();
}

// Goes by the text shown in the level box. It decides the titles, the description of the selection
// and whether there are two pages or one.
bool TRapp_014::offisiell() const {
    return utvalg().tekst(s("cbVelgKlasseTrinn7")) == s("10") && AktivTermin == s("V");
}

void TRapp_014::tell() {
    const Utvalg& u = utvalg();
    QList<int> felt;
    // Only fields of the current school type are counted; placeholders for other fields end up
    // blank.
    QSqlQuery f = DM_Skjema->dbData.exec(
        s("SELECT FagKarakter.Id FROM FagKarakter JOIN Fag ON Fag.Id = FagKarakter.FagId WHERE "
          "Fag.SkoleType = ? ORDER BY FagKarakter.Id"),
        {AktivSkoleType});
    while (f.next())
        felt << f.value(0).toInt();
    // Must come before the first `tellElev`, which counts nothing for fields that have not been
    // set.
    m_telling.settFelt(felt);

    QVariantList p{BrukerTilgang.SkoleId, AktivtSkoleAr, BrukerTilgang.SkoleId, AktivTermin,
                   BrukerTilgang.SkoleId};
    QString sql = s("SELECT ElevKarakter.ElevArId, ElevKarakter.KarakterId, ElevKarakter.Karakter "
                    "FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId JOIN "
                    "Klasse ON Klasse.Id = ElevAr.KlasseId JOIN Elev ON Elev.Id = ElevAr.ElevId "
                    "WHERE Klasse.SkoleId = ? AND Klasse.SkoleAr = ? AND Elev.SkoleId = ? AND "
                    "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) AND ElevKarakter.Termin "
                    "= ? AND ElevKarakter.SkoleId = ?");
    // A chosen class decides alone and the level is then ignored, unlike in `TRapp_077`, where
    // both conditions can apply.
    if (const int klasse = u.id(s("cbVelgKlasse6")); klasse > 0) {
        sql += s(" AND Klasse.Id = ?");
        p << klasse;
    } else if (const auto trinn = u.trinn(s("cbVelgKlasseTrinn7"))) {
        sql += s(" AND Klasse.KlasseTrinn = ?");
        p << *trinn;
    }
    // The loop below detects a new pupil by a change of `ElevArId`, so the rows of one pupil must
    // lie together.
    sql += s(" ORDER BY ElevKarakter.ElevArId, ElevKarakter.KarakterId, ElevKarakter.Id");
    QSqlQuery q = DM_Skjema->dbData.exec(sql, p);
    int elev = -1;
    QMap<int, QString> karakterer;
    while (q.next()) {
        if (q.value(0).toInt() != elev) {
            // Delivers the previous pupil. On the first row the map is still empty, and the call
            // counts nothing.
            m_telling.tellElev(karakterer);
            karakterer.clear();
            elev = q.value(0).toInt();
        }
        // A field stored twice for a pupil counts once: the row with the highest id comes last and
        // replaces the earlier value.
        karakterer.insert(q.value(1).toInt(), q.value(2).toString());
    }
    // The last pupil has no following row to trigger the count, so it is done here.
    m_telling.tellElev(karakterer);
}

// Every placeholder of a header or a page; the values are plain text, so they are escaped.
QString TRapp_014::fyll(QString tekst) const {
    const bool nn = Nynorsk();
    const bool off = offisiell();
    const Utvalg& u = utvalg();
    // Runs before the other texts are put in. Its last step removes leftover text such as
    // "[12-3]", and should not reach into names inserted later.
    m_telling.fyll(tekst);
    QString arstekst = AktivtSkoleAr;
    // The official summary names the school year alone; the others add the term.
    if (!off)
        arstekst += AktivTermin == s("V") ? s(", vårterminen") : s(", høstterminen");
    QString utvalgt;
    // A chosen class is named first, even in the official summary; then the official level 10,
    // then all classes or the chosen level.
    if (u.id(s("cbVelgKlasse6")) > 0)
        utvalgt = s("klasse ") + u.tekst(s("cbVelgKlasse6"));
    else if (off)
        utvalgt = s("klassetrinn 10");
    else if (!u.trinn(s("cbVelgKlasseTrinn7")))
        utvalgt = s("alle klasser.");
    else
        utvalgt = s("klassetrinn ") + u.tekst(s("cbVelgKlasseTrinn7"));
    // "[Dato]" is not in this list: it stays in the text until `lagSider` fills it during
    // printing.
    const QPair<const char*, QString> verdier[] = {
        {"[Karakterer]", off ? (nn ? s("Standpunktkarakterar") : s("Standpunktkarakterer"))
                             : s("Karakteroversikt")},
        {"[Tittel]",
         off ? (nn ? s("Avgangskarakterar i grunnskolen") : s("Avgangskarakterer i grunnskolen"))
             : (nn ? s("Karakterar i grunnskolen") : s("Karakterer i grunnskolen"))},
        {"[SkoleAr]", arstekst},
        {"[KlasseTrinnKlasse]", utvalgt},
        {"[SkjNr]", s("1")},
        {"[Skole]", AktivtSkolenavn},
        {"[SkNr]", m_skole.skolenr},
        {"[Tlf]", m_skole.telefon},
        {"[Fax]", m_skole.fax},
        {"[Epost]", m_skole.epost},
        {"[Rektor]", m_skole.rektor},
    };
    for (const auto& [plass, verdi] : verdier)
        ErstattRtf(tekst, s(plass), verdi.toHtmlEscaped());
    return tekst;
}

// The page header: title, school year and what the page sums up on the left; the school on the
// right, on the first page with its contact lines, the date and the principal's signature. Its
// words are the same in both written forms (only the title follows the form); the signature
// rule is one piece.
QString TRapp_014::hode(bool side1) const {
    // One line of the school table: a label and a placeholder, which `fyll` replaces afterwards.
    auto rad = [](const char* ledetekst, const char* plass) {
        return s("<tr><td>") + s(ledetekst) + s("</td><td>") + s(plass) + s("</td></tr>");
    };
    QString hoyre = rad("Skolenummer:", "[SkNr]") + rad("Skole:", "[Skole]");
    if (side1)
        hoyre += rad("Telefon:", "[Tlf]") + rad("Fax:", "[Fax]") + rad("E-post:", "[Epost]") +
                 rad("Dato:", "[Dato]") +
                 s("<tr><td style=\"padding-top:12px\">Rektors<br>signatur:</td>"
                   "<td style=\"padding-top:12px; white-space:nowrap\" valign=\"bottom\">"
                   "______________________________<br>[Rektor]</td></tr>");
    return s("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"><tr>"
             "<td width=\"52%\" valign=\"top\"><p style=\"font-size:14pt; font-weight:bold\">"
             "[Tittel]</p><p>Skoleåret [SkoleAr]</p><p>Sammendrag for [KlasseTrinnKlasse]</p>"
             "</td><td width=\"48%\" valign=\"top\"><table cellspacing=\"0\" cellpadding=\"1\">") +
           hoyre + s("</table></td></tr></table>");
}

// The first page exists only for the official summary; the other page is made in both cases and is
// numbered "1 av 1" when it stands alone.
void TRapp_014::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setMargins(QMarginsF(10, 10, 5, 0));
    Rapport.setTwoPass(true);
    // From 2007-2008 the templates 41 and 42 are used, before that 17 and 18. The school years
    // sort correctly as text.
    const bool etter2007 = AktivtSkoleAr >= s("2007-2008");
    const QString malform = AktivMalform;
    const bool begge = offisiell();
    if (begge)
        m_sider.appendRow({1, fyll(hode(true)), fyll(LesDokumentmal(etter2007 ? 41 : 17, malform)),
                           s("Side 1 av 2")});
    m_sider.appendRow({2, fyll(hode(false)), fyll(LesDokumentmal(etter2007 ? 42 : 18, malform)),
                       begge ? s("Side 2 av 2") : s("Side 1 av 1")});
    Rapport.setPipeline(lagPipeline(&m_sider, s("plSider")));
    // The rows have different page numbers, so the grouping starts a new page for the second one.
    Rapport.addGroup(s("grSide"), s("Sidenr")).newPage = true;

    ReportBand* d = Rapport.detail();
    d->setHeight(30);
    // Created empty, because the text comes from the current row and is set in the handler below.
    ReportItem* hodetekst = d->addRichText(s("rtHode"), {0, 0, 165, 12}, QString());
    hodetekst->setStretch(true);
    d->addDataText(s("SideAv"), {165, 0, 30, 5}, s("SideAv"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportItem* tekst = d->addRichText(s("rtTekst"), {0, 14, 195, 12}, QString());
    tekst->setStretch(true);
    for (ReportItem* i : {hodetekst, tekst})
        i->setFont(QFont(s("Arial"), 9));
    // The date is the printing's, set when the page is laid out.
    const QLocale sprak(Nynorsk() ? QLocale::NorwegianNynorsk : QLocale::NorwegianBokmal);
    // The replacement works on a copy of the header text, so the row in `m_sider` keeps its
    // "[Dato]" and can be filled again at a later printing. The month name follows the language
    // chosen above.
    d->setBeforeGenerate([this, sprak, hodetekst, tekst](ReportBand& b) {
        hodetekst->setText(b.pipeline()->value(s("Hode")).toString().replace(
            s("[Dato]"), sprak.toString(Rapport.printTime().date(), s("d. MMMM yyyy"))));
        tekst->setText(b.pipeline()->value(s("Tekst")).toString());
    });
}
} // namespace

// Registers both statistics, each under its own class name, with a function that makes a new form
// from the given choices.
void RegistrerKarakterstatistikk() {
    RegistrerRapportskjema(s("TRapp_014"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_014(eier, u); });
    RegistrerRapportskjema(s("TRapp_077"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_077(eier, u); });
}
