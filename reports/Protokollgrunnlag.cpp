/*
 * Builds a class protocol as one report made of sections: a cover, grade pages, and attachments
 * for remarks and teachers. The readers turn database rows into plain structs and ReportTables,
 * and the page methods bind those tables to report bands through pipelines. The constructor loads
 * the class, the school and the contact teachers first, because the cover, page headings and
 * signature blocks read them from members. Each page is made through nySide, which records it in
 * m_sider. settFellestekster goes through that list, so it has to be called after the pages are
 * made. On grade pages a Kolonnehode fits the titles to their columns again before each print of
 * the header.
 */
#include "reports/Protokollgrunnlag.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/report/ReportEngine.h"
#include "platform/ui/Malform.h"

#include <QSqlQuery>

#include <memory>

namespace {

// A4 with the protocols' margins: 6.35 mm left and bottom, 10 mm top, none right.
constexpr double kBredde = 203.65;
// Height of one table row in mm. The rule under a row is drawn at this same y.
constexpr double kLinje = 5.3;
constexpr double kFagX = 61; // where the grade columns start
// Height of one title line in mm. Three lines fill 0 to 12, which is exactly where kKolonnetittel
// starts.
constexpr double kTittellinje = 4;
// The y of the header's rule. Column titles get the 8 mm from 12 to 20, and the band itself is
// made 1 mm higher so that the rule lies inside it.
constexpr double kKolonnehode = 20;

// Returns the item it was given, so that it can wrap a call that creates one.
ReportItem* liten(ReportItem* item, double punkt = 7) {
    item->setFontSize(punkt);
    return item;
}

// The pupil's name at the start of a row: a name wider than its cell goes on to the next line
// and the row grows with it, its rule under both lines.
void navnecelle(ReportBand* rad, double bredde) {
    // Starts at 8 mm because the number column takes the first 7 mm of the row.
    ReportItem* navn =
        rad->addDataText(QStringLiteral("Navn"), {8, 0, bredde, kLinje}, QStringLiteral("Navn"));
    navn->setWordWrap(true);
    navn->setStretch(true);
}

// ---- The column header's titles --------------------------------------------------------------
//
// A title prints as designed when it fits its box. One that does not is laid anew in the room
// its column has: a subject's own title lines (not the heading of a group of subjects) in the
// subject's columns from its first own line down to the column titles, a column title in its
// column from the lowest title above it down to the header's line. There it is turned a quarter
// to read upwards and wraps onto more turned lines, and gets smaller only when that is not
// enough; where lying and wrapping gives the larger type, it lies. The titles are laid each time
// the header prints, from the texts they have then: the written form changes them after the page
// is made.

constexpr double kKolonnetittel = 12; // where the columns' own titles start
// Largest size of the subjects' title lines and the teachers' title. Fitting starts here and only
// goes down.
constexpr double kLinjepunkt = 7;
constexpr double kKolonnepunkt = 6;
// The floor for all shrinking. A text that does not fit even at this size is still printed, at
// this size.
constexpr double kMinstePunkt = 3;
constexpr double kLuft = 0.05; // mm between wrapped blocks, against rounding

// Takes null, so that missing title lines can be passed directly. A text of only spaces counts as
// not visible and takes no room.
bool synlig(const ReportItem* item) {
    return item && item->isVisible() && !item->text().trimmed().isEmpty();
}

// Measures with a copy of the item's font, so trying a size leaves the item unchanged.
QSizeF tekstmal(const ReportItem* item, double punkt, double lengde) {
    QFont f = item->font();
    f.setPointSizeF(punkt);
    return measureWrappedText(item->text(), f, lengde);
}

// The line length of 1e4 mm is far beyond any page, so the text does not wrap and the width is
// that of the whole text on one line.
double linjebredde(const ReportItem* item, double punkt) {
    return tekstmal(item, punkt, 1e4).width();
}

// The largest size, at most `maks` points, at which the texts, each wrapped to lines as long as
// the room (turned: as high as the room), lie one after the other across the room; 0: none.
double storstePunkt(const QVector<ReportItem*>& tekster, const QRectF& rom, double maks,
                    bool snudd) {
    // Turned text runs along the room's height and stacks across its width, so the two measures
    // change places.
    const double lengde = snudd ? rom.height() : rom.width();
    const double tykkelse = snudd ? rom.width() : rom.height();
    // Steps of 0.25 are exact in binary, so a search from 7 really reaches 3 and tries it too.
    for (double punkt = maks; punkt >= kMinstePunkt; punkt -= 0.25) {
        double sum = 0;
        bool passer = true;
        for (const ReportItem* t : tekster) {
            const QSizeF m = tekstmal(t, punkt, lengde);
            // A measured width above the line length means that the text could not be wrapped into
            // it, typically because of one long word. The size is then refused even if the heights
            // add up.
            passer = passer && m.width() <= lengde;
            sum += m.height() + kLuft;
        }
        // The sum is across the room. Two texts of 2.8 mm each need 5.7 mm with kLuft, so a room
        // of 5.5 mm refuses this size and the next smaller one is tried.
        if (passer && sum <= tykkelse)
            return punkt;
    }
    return 0;
}

// Lays the texts one after the other across `rom`: turned (the first at the left, centred across
// the room, each from the room's bottom) unless lying gives a larger size (then from the room's
// top, with `liggende` as the alignment of each).
void leggBlokk(const QVector<ReportItem*>& tekster, const QRectF& rom, double maks,
               Qt::Alignment liggende, bool kanLigge = true) {
    // Both directions are tried and the larger type wins. A tie goes to turned text, also when
    // neither direction fits and both give 0.
    const double snuddPunkt = storstePunkt(tekster, rom, maks, true);
    const double liggendePunkt = kanLigge ? storstePunkt(tekster, rom, maks, false) : 0;
    const bool snudd = snuddPunkt >= liggendePunkt;
    // A result of 0 means that nothing fits, and the floor size is used instead.
    const double punkt = qMax(kMinstePunkt, snudd ? snuddPunkt : liggendePunkt);
    const double lengde = snudd ? rom.height() : rom.width();
    const double tykkelse = snudd ? rom.width() : rom.height();
    QVector<double> tykk;
    double sum = 0;
    // A single text gets the whole thickness of the room, so that its alignment alone decides
    // where it sits. Several texts get their measured heights and are stacked.
    for (const ReportItem* t : tekster)
        sum += tykk.emplace_back(tekster.size() == 1 ? tykkelse
                                                     : tekstmal(t, punkt, lengde).height() + kLuft);
    // For a single turned text the sum equals the thickness, so it starts at the room's left edge.
    // Several turned texts share the spare room equally on both sides.
    double pos = snudd ? rom.left() + (tykkelse - sum) / 2 : rom.top();
    for (int i = 0; i < tekster.size(); ++i) {
        ReportItem* t = tekster[i];
        // The rectangle is the area taken on the page, also for turned text: a turned block has
        // the full height of the room and is only as wide as its lines need.
        t->setRect(snudd ? QRectF(pos, rom.top(), tykk[i], rom.height())
                         : QRectF(rom.left(), pos, rom.width(), tykk[i]));
        t->setFontSize(punkt);
        t->setRotation(snudd ? 90 : 0);
        t->setWordWrap(true);
        // The alignment follows the reading direction. For text turned to read upwards, left is
        // the bottom of the room, and the vertical centre is the middle across its lines.
        t->setAlignment(snudd ? Qt::AlignLeft | Qt::AlignVCenter : liggende);
        pos += tykk[i];
    }
}

// The title items of one subject of a grade page.
struct Tittelfag {
    double fra = 0; // the subject's columns
    double til = 0;
    QVector<ReportItem*> linjer;   // lbl<navn>1, 2, 3; null where the line has no title
    QVector<ReportItem*> kolonner; // the columns' titles; null where a column has none
    QVector<QRectF> kolonnerom;    // their boxes as designed
};

// Lays the titles of one grade page's column header. It holds pointers to items that belong to the
// report, and changes only those, which is why the methods can be const. The subjects must be in
// order from left to right, and slutt and lererom must be set before legg is called.
class Kolonnehode {
public:
    QVector<Tittelfag> fag;
    double slutt = 0; // the right edge of the last subject
    // May be null; the teachers' title is then skipped.
    ReportItem* lerere = nullptr;
    // The designed box, kept because leggBlokk overwrites the item's own rectangle.
    QRectF lererom;

    // Can be called again and again: it starts from the designed boxes and sizes each time, not
    // from the result of the previous call.
    void legg() const;

private:
    // An area already taken by a title: its left and right edges and its lowest y. Column titles
    // that need more room may rise to the bottom of what lies above them.
    struct Blekk {
        double fra, til, bunn;
    };
    // Gives an empty text both for a line without an item and for an index past the subject's
    // lines, so subjects with different numbers of lines can be compared.
    QString tekst(int n, int i) const {
        const ReportItem* l = fag[n].linjer.value(i);
        return l ? l->text() : QString();
    }
    // A line that heads the subjects after it: the next subject has no title on that line, but
    // one below it.
    bool gruppe(int n, int i) const;
    int forsteEgen(int n) const; // the subject's first own title line; -1: none
    // Where a title line of subject n ends: before the next subject with a title on that line,
    // or laid anew over it.
    double linjeslutt(int n, int i, const QVector<bool>& ny) const;
    QVector<bool> nyeFag() const; // the subjects whose own titles do not fit their lines
    void leggKolonnetitler(const QVector<Blekk>& blekk) const;
};

bool Kolonnehode::gruppe(int n, int i) const {
    if (n + 1 >= fag.size() || !tekst(n + 1, i).isEmpty())
        return false;
    for (int j = i + 1; j < fag[n + 1].linjer.size(); ++j)
        if (!tekst(n + 1, j).isEmpty())
            return true;
    return false;
}

// Goes by the texts alone and does not ask whether an item is visible.
int Kolonnehode::forsteEgen(int n) const {
    for (int i = 0; i < fag[n].linjer.size(); ++i)
        if (!tekst(n, i).isEmpty() && !gruppe(n, i))
            return i;
    return -1;
}

// The 1 mm taken off is the gap that karakterside leaves between subjects. If the next subject
// with a title on this line starts at 83, the line ends at 82. A subject laid anew blocks each
// line from its first own one down, also lines where it has no text.
double Kolonnehode::linjeslutt(int n, int i, const QVector<bool>& ny) const {
    for (int m = n + 1; m < fag.size(); ++m)
        if (!tekst(m, i).isEmpty() || (ny[m] && i >= forsteEgen(m)))
            return fag[m].fra - 1;
    return slutt;
}

// Repeats until nothing changes, because laying one subject anew can shorten the lines of subjects
// before it, so that their titles no longer fit either. Marks are set and never taken back, so the
// loop ends.
QVector<bool> Kolonnehode::nyeFag() const {
    QVector<bool> ny(fag.size(), false);
    for (bool endret = true; endret;) {
        endret = false;
        for (int n = 0; n < fag.size(); ++n) {
            // A subject with no title line of its own has nothing to lay anew; its group headings
            // are handled in legg.
            if (ny[n] || forsteEgen(n) < 0)
                continue;
            for (int i = forsteEgen(n); i < fag[n].linjer.size() && !ny[n]; ++i)
                if (synlig(fag[n].linjer[i]) && !gruppe(n, i) &&
                    linjebredde(fag[n].linjer[i], kLinjepunkt) > linjeslutt(n, i, ny) - fag[n].fra)
                    endret = ny[n] = true;
        }
    }
    return ny;
}

// Works in two passes. The subjects' title lines are placed first and leave their areas in blekk;
// the column titles follow, since their room depends on what ended up above them.
void Kolonnehode::legg() const {
    const QVector<bool> ny = nyeFag();
    QVector<Blekk> blekk;
    for (int n = 0; n < fag.size(); ++n) {
        const Tittelfag& f = fag[n];
        const int egen = forsteEgen(n);
        QVector<ReportItem*> blokk;
        for (int i = 0; i < f.linjer.size(); ++i) {
            ReportItem* l = f.linjer[i];
            if (!l)
                continue;
            // Own lines of a subject laid anew are gathered into one block. Group headings stay on
            // their line, since they stretch over the following subjects as well.
            if (ny[n] && i >= egen && !gruppe(n, i)) {
                if (synlig(l))
                    blokk << l;
                continue;
            }
            const QRectF boks(f.fra, i * kTittellinje, linjeslutt(n, i, ny) - f.fra, kTittellinje);
            l->setRect(boks);
            // Rotation, wrapping, alignment and size are put back because an earlier call may have
            // turned or shrunk this item for a text that has changed since.
            l->setRotation(0);
            l->setWordWrap(false);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setFontSize(kLinjepunkt);
            if (!synlig(l))
                continue;
            if (linjebredde(l, kLinjepunkt) > boks.width()) // a heading too long for its room
                l->setFontSize(qMax(kMinstePunkt, storstePunkt({l}, boks, kLinjepunkt, false)));
            // Only the width of the printed text is recorded, not the whole box, so a column title
            // to the right of a short heading can still rise beside it.
            blekk.append({f.fra, f.fra + qMin(linjebredde(l, l->font().pointSizeF()), boks.width()),
                          (i + 1) * kTittellinje});
        }
        if (blokk.isEmpty())
            continue;
        bool kolonnetitler = false;
        // Without visible column titles the block may use their room as well and goes down to the
        // header's rule.
        for (const ReportItem* k : f.kolonner)
            kolonnetitler = kolonnetitler || synlig(k);
        // With the first own line at index 1 the block starts at y 4. It then has 8 mm of height
        // above column titles, or 16 mm when there are none.
        const double topp = egen * kTittellinje;
        const double bunn = kolonnetitler ? kKolonnetittel : kKolonnehode;
        leggBlokk(blokk, QRectF(f.fra, topp, f.til - f.fra, bunn - topp), kLinjepunkt,
                  Qt::AlignLeft | Qt::AlignTop);
        // A block counts as filling the subject's full width, however narrow its text is.
        blekk.append({f.fra, f.til, bunn});
    }
    // Has to wait until the loop is done, since a column may lie under a heading that belongs to
    // an earlier subject.
    leggKolonnetitler(blekk);
    if (lerere) {
        // The rotation is not put back here: it is set to a quarter turn when the page is made,
        // and leggBlokk keeps it because lying is ruled out.
        lerere->setRect(lererom);
        lerere->setFontSize(kLinjepunkt);
        lerere->setWordWrap(false);
        lerere->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The title is turned, so its line runs along the height of the box and is compared with
        // that.
        if (linjebredde(lerere, kLinjepunkt) > lererom.height())
            leggBlokk({lerere}, lererom, kLinjepunkt, {}, false);
    }
}

// A title that fits its designed box stays there, lying and bottom aligned. Otherwise the box is
// stretched upwards to the lowest title above the column, and leggBlokk finds the direction and
// size. If that title ends at y 4, the room grows from 8 mm to 16 mm.
void Kolonnehode::leggKolonnetitler(const QVector<Blekk>& blekk) const {
    for (const Tittelfag& f : fag)
        for (int k = 0; k < f.kolonner.size(); ++k) {
            ReportItem* t = f.kolonner[k];
            if (!t)
                continue;
            const QRectF boks = f.kolonnerom[k];
            t->setRect(boks);
            t->setFontSize(kKolonnepunkt);
            t->setRotation(0);
            t->setWordWrap(true);
            t->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            const QSizeF m = tekstmal(t, kKolonnepunkt, boks.width());
            if (!synlig(t) || (m.width() <= boks.width() && m.height() <= boks.height()))
                continue;
            double topp = 0;
            // The 0.01 mm keeps areas that merely share an edge with the column from counting as
            // lying above it, also after rounding.
            for (const Blekk& b : blekk)
                if (b.fra < boks.right() - 0.01 && b.til > boks.left() + 0.01)
                    topp = qMax(topp, b.bunn);
            // Taken areas may reach below the top of the designed box. The room still never gets
            // smaller than that box.
            topp = qMin(topp, boks.top());
            leggBlokk({t}, QRectF(boks.left(), topp, boks.width(), boks.bottom() - topp),
                      kKolonnepunkt, Qt::AlignHCenter | Qt::AlignBottom);
        }
}

} // namespace

// ---- Texts -----------------------------------------------------------------------------------

QString MerketKarakter(const QVariant& karakter, const QVariant& merknad) {
    // Only spaces at the end of the grade are removed. A grade "4 " gives "4" without a remark, "4
    // +" with a remark starting with a plus, "4 -" with one starting with a minus, and "4 *" with
    // any other remark.
    QString tekst = karakter.toString();
    while (!tekst.isEmpty() && tekst.back().isSpace())
        tekst.chop(1);
    const QString m = merknad.toString().trimmed();
    if (m.isEmpty())
        return tekst;
    // Only the first character of the trimmed remark decides the mark; the rest of its text is not
    // shown in the grade column.
    if (m.startsWith(u'+'))
        return tekst + QStringLiteral(" +");
    if (m.startsWith(u'-'))
        return tekst + QStringLiteral(" -");
    return tekst + QStringLiteral(" *");
}

// A question mark anywhere empties the grade. A leading minus is doubled, so "-" becomes "--";
// other grades pass unchanged.
QString VaskKarakter(const QString& karakter) {
    if (karakter.contains(u'?'))
        return {};
    if (karakter.startsWith(u'-'))
        return u'-' + karakter;
    return karakter;
}

double Tallverdi(const QVariant& verdi) {
    return verdi.isNull() ? 0 : verdi.toDouble();
}

// Empty only when both numbers are 0. Three days and no hours give "3/0", and 2.5 days with 4
// hours give "2.5/4".
QString Fravarstekst(double dager, double timer) {
    if (dager == 0 && timer == 0)
        return {};
    return QString::number(dager) + u'/' + QString::number(timer);
}

// Reads the current row's fields for both terms, for id 12 "12-H" and "12-V". Grades 4 and 5 give
// "4/5"; two equal grades, or only one, are shown once without the slash.
QString Sammensatt(const DataPipeline& p, const QString& id) {
    const QString h = p.value(id + QStringLiteral("-H")).toString().trimmed();
    const QString v = p.value(id + QStringLiteral("-V")).toString().trimmed();
    if (h == v || v.isEmpty())
        return h;
    if (h.isEmpty())
        return v;
    return h + u'/' + v;
}

// The space is put in even when the personal number is empty, so the result then ends with a
// space.
QString Protokollfodselsnr(const QVariant& fodt, const QVariant& personNr) {
    return Datotekst(fodt, QStringLiteral("ddMMyy")) + u' ' + personNr.toString().trimmed();
}

// True for any text that holds an m, small or capital, wherever it stands.
bool Montessori(const QString& pedagogikk) {
    return pedagogikk.contains(u'm', Qt::CaseInsensitive);
}

QStringList Religionstittel2007(bool eldst) {
    // A grade page has room for three title lines above the column titles.
    if (eldst)
        return {QString::fromUtf8("Kristendomskunnskap"), QString::fromUtf8("med religions- og"),
                QString::fromUtf8("livssynsorientering")};
    return {QString::fromUtf8("Kristendoms-,"), QString::fromUtf8("religions- og"),
            QString::fromUtf8("livssynskunnskap")};
}

// Each pair has the bokmål text first and the nynorsk text second. Small and capital forms such as
// "skriftlig" and "Skriftlig" have entries of their own. The bokmål side has to match the titles
// as the pages write them, for example "Underskrift lærere" in karakterside.
Ordliste Protokollord2007() {
    const auto u = [](const char* t) { return QString::fromUtf8(t); };
    return {{u("for elever i grunnskolen"), u("for elevar i grunnskolen")},
            {u("obligatoriske fag og tilvalgsfag"), u("obligatoriske fag og tilvalsfag")},
            {u("Navn"), u("Namn")},
            {u("Atferd"), u("Åtferd")},
            {u("Kontaktlærer"), u("Kontaktlærar")},
            {u("Klassestyrer"), u("Klassestyrar")},
            {u("Hovedmål"), u("Hovudmål")},
            {u("skriftlig"), u("skriftleg")},
            {u("Skriftlig"), u("Skriftleg")},
            {u("Muntlig"), u("Munnleg")},
            {u("Kunst og håndverk"), u("Kunst og handverk")},
            {u("håndverk"), u("handverk")},
            {u("Tegnspråk som"), u("Teiknspråk som")},
            {u("Annet morsmål"), u("Anna morsmål")},
            {u("Tilvalgsfag"), u("Tilvalsfag")},
            {u("Underskrift lærere"), u("Underskrift lærarar")},
            {u("Lærere"), u("Lærarar")}};
}

// ---- Data ------------------------------------------------------------------------------------

Protokollklasse LesProtokollklasse(Database& db, int skoleId, int klasseId) {
    Protokollklasse k;
    // The id is set before the query, so it is kept even when no row is found; name and level then
    // keep their defaults. A class at another school gives no row.
    k.id = klasseId;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT KlasseNavn, KlasseTrinn FROM Klasse WHERE SkoleId = ? "
                               "AND Id = ?"),
                {skoleId, klasseId});
    if (q.next()) {
        k.navn = q.value(0).toString().trimmed();
        k.trinn = q.value(1).toInt();
    }
    return k;
}

// The left join keeps the school's row when it has no head teacher, or when the one named belongs
// to another school.
Protokollskole LesProtokollskole(Database& db, int skoleId) {
    Protokollskole s;
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT Skole.KommNavn, Skole.KommNr, Skole.Malform, Skole.SkoleType, "
                    "rtrim(COALESCE(Lerer.Fornavn, '')) || ' ' || COALESCE(Lerer.Etternavn, ''), "
                    "Lerer.Id FROM Skole LEFT JOIN Lerer ON Lerer.Id = Skole.RektorId AND "
                    "Lerer.SkoleId = Skole.Id WHERE Skole.Id = ?"),
                {skoleId});
    if (q.next()) {
        s.kommNavn = q.value(0).toString().trimmed();
        s.kommNr = q.value(1).toString().trimmed();
        s.malform = q.value(2).toString().trimmed();
        s.skoleType = q.value(3).toString().trimmed();
        // The name expression is never NULL, since COALESCE turns missing parts into empty text
        // around a space. The teacher's id is what tells whether the join found anyone.
        if (!q.value(5).isNull())
            s.rektor = q.value(4).toString().trimmed();
    }
    return s;
}

// Gives one or two names with a comma between. The first class teacher is required: without that
// one the result is empty, also when a second is registered.
QString Klassestyrere(Database& db, int klasseId) {
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT rtrim(COALESCE(s1.Fornavn, '')) || ' ' || COALESCE(s1.Etternavn, ''), "
                    "s1.Id, rtrim(COALESCE(s2.Fornavn, '')) || ' ' || COALESCE(s2.Etternavn, ''), "
                    "s2.Id FROM Klasse LEFT JOIN Lerer s1 ON s1.Id = Klasse.KlasseStyrerId1 "
                    "LEFT JOIN Lerer s2 ON s2.Id = Klasse.KlasseStyrerId2 WHERE Klasse.Id = ?"),
                {klasseId});
    if (!q.next() || q.value(1).isNull())
        return {};
    QString navn = q.value(0).toString().trimmed();
    if (!q.value(3).isNull())
        navn += QStringLiteral(", ") + q.value(2).toString().trimmed();
    return navn;
}

// Reads the class's teachers for all subjects at once, so navn can be called for each subject line
// without a new query. The order by LererAr.Id decides the order of names within a subject.
Faglerere::Faglerere(Database& db, int skoleId, int klasseId) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT LererAr.FagId, rtrim(COALESCE(Lerer.Fornavn, '')) || ' ' || "
                       "COALESCE(Lerer.Etternavn, '') FROM LererAr JOIN Lerer ON Lerer.Id = "
                       "LererAr.LererId WHERE LererAr.SkoleId = ? AND LererAr.KlasseId = ? "
                       "ORDER BY LererAr.Id"),
        {skoleId, klasseId});
    while (q.next())
        m_rader.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
}

// Names come in the order of the ids given, then in the order of the rows. For {7, 8} the teachers
// of 7 are named first, and one who teaches both is named once. No match gives an empty text.
QString Faglerere::navn(const QList<int>& fagIder) const {
    // Whole names are compared: "Ole Li" is still named next to "Ole Lien".
    QStringList navn;
    for (int fag : fagIder)
        for (const auto& [id, lerer] : m_rader)
            if (id == fag && !lerer.isEmpty() && !navn.contains(lerer))
                navn << lerer;
    return navn.join(QStringLiteral(", "));
}

namespace {
// A function, not the string prefix: u8("...") calls it and gives a QString, while u8"..." without
// parentheses would be a plain UTF-8 literal.
QString u8(const char* t) {
    return QString::fromUtf8(t);
}
} // namespace

// Each line holds subject ids, the bokmål title and the nynorsk title. An empty nynorsk title
// means that the bokmål one serves for both, which Lerertabell fills in. Subjects 82 and 86 have
// the same title but stay separate lines, each with its own teachers.
QVector<Lererlinje> Kristendomslinjer(const QString& tittel85) {
    return {{{82}, u8("Kristendoms-, religions- og livssynskunnskap"), {}},
            {{83}, u8("Kristendomskunnskap"), {}},
            {{84}, u8("Kristendomskunnskap for katolske skoler"), {}},
            {{85}, tittel85, {}},
            {{86}, u8("Kristendoms-, religions- og livssynskunnskap"), {}},
            {{89}, u8("Kristendomskunnskap med religions- og livssynsorientering"), {}}};
}

QVector<Lererlinje> Kristendomslinjer2007() {
    return {{{2}, u8("Kristendoms-, religions- og livssynskunnskap"), {}},
            {{73}, u8("Kristendoms-, religions- og livssynskunnskap samisk"), {}}};
}

QVector<Lererlinje> Grunnskolelinjer(const QString& skoleAr, bool montessori) {
    // School years are compared as text. That gives the order in time because they have a fixed
    // form: "2020-2021" sorts before "2021-2022". Id 8 is in all three choices; only the first id
    // changes with the year and the kind of school.
    const QList<int> engelsk = skoleAr < QStringLiteral("2021-2022") ? QList<int>{7, 8}
                               : montessori                          ? QList<int>{157, 8}
                                                                     : QList<int>{153, 8};
    // A line with several ids, such as {3, 4, 5}, becomes one row in which the teachers of all
    // those subjects are joined.
    return {
        {{3, 4, 5}, u8("Norsk"), {}},
        {{6}, u8("Matematikk"), {}},
        {engelsk, u8("Engelsk"), {}},
        {{9}, u8("Samfunnsfag"), {}},
        {{77}, u8("Samfunnsfag samisk"), {}},
        {{65}, u8("Naturfag"), {}},
        {{76}, u8("Naturfag samisk"), {}},
        {{11}, u8("Kunst og håndverk"), u8("Kunst og handverk")},
        {{72}, u8("Duodji"), {}},
        {{12}, u8("Musikk"), {}},
        {{75}, u8("Musikk samisk"), {}},
        {{57}, u8("Mat og helse"), {}},
        {{74}, u8("Mat og helse samisk"), {}},
        {{14}, u8("Kroppsøving"), {}},
        {{15, 16}, u8("Norsk som andrespråk"), {}},
        {{59, 71}, u8("Norsk tegnspråk"), u8("Norsk teiknspråk")},
        {{60}, u8("Norsk for døve og sterkt tunghørte"), u8("Norsk for døve og sterkt tunghøyrte")},
        {{62},
         u8("Drama og rytmikk for døve og sterkt tunghørte"),
         u8("Drama og rytmikk for døve og sterkt tunghøyrte")},
        {{61, 64},
         u8("Engelsk for døve og sterkt tunghørte"),
         u8("Engelsk for døve og sterkt tunghøyrte")},
        {{66, 67}, u8("Samisk"), {}},
        {{69}, u8("Morsmål for språklige minoriteter"), u8("Morsmål for språklege minoritetar")},
        {{24, 25}, u8("Finsk som andrespråk"), {}},
        {{70},
         u8("Grunnleggende norsk for språklige minoriteter"),
         u8("Grunnleggande norsk for språklege minoritetar")},
        {{58}, u8("Elevrådsarbeid"), {}}};
}

// The first lines are common to both plans, and l97 chooses what follows. The same kind of subject
// can have different ids in the two: "Norsk for døve" is 60 in one and 18 in the other.
QVector<Lererlinje> Lererlinjer2007(bool l97) {
    QVector<Lererlinje> l{
        {{2}, u8("Kristendomskunnskap med religions- og livssynsorientering"), {}},
        {{3, 4, 5}, u8("Norsk"), {}},
        {{6}, u8("Matematikk"), {}},
        {{7, 8}, u8("Engelsk"), {}},
        {{9}, u8("Samfunnsfag"), {}}};
    if (!l97) {
        l << Lererlinje{{65}, u8("Naturfag"), {}}
          << Lererlinje{{11}, u8("Kunst og håndverk"), u8("Kunst og handverk")}
          << Lererlinje{{12}, u8("Musikk"), {}} << Lererlinje{{57}, u8("Mat og helse"), {}}
          << Lererlinje{{14}, u8("Kroppsøving"), {}}
          << Lererlinje{{15, 16}, u8("Norsk som andrespråk"), {}}
          << Lererlinje{{59}, u8("Norsk tegnspråk"), u8("Norsk teiknspråk")}
          << Lererlinje{{60}, u8("Norsk for døve"), {}}
          << Lererlinje{{62}, u8("Drama og rytmikk for døve"), {}}
          << Lererlinje{{61, 64}, u8("Engelsk for døve"), {}}
          << Lererlinje{{21, 22}, u8("Samisk"), {}}
          << Lererlinje{{23}, u8("Samisk språk og kultur"), {}}
          << Lererlinje{{24, 25}, u8("Finsk som andrespråk"), {}}
          << Lererlinje{{58}, u8("Elevrådsarbeid"), {}}
          << Lererlinje{{56},
                        u8("Fremmedspråk/språklig fordypning"),
                        u8("Framandspråk/språkleg fordjuping")}
          << Lererlinje{{63}, u8("Programfag til valg"), u8("Programfag til val")}
          << Lererlinje{{27}, u8("Tilvalgsfag"), u8("Tilvalsfag")};
        return l;
    }
    l << Lererlinje{{10}, u8("Natur- og miljøfag"), {}}
      << Lererlinje{{11}, u8("Kunst og håndverk"), u8("Kunst og handverk")}
      << Lererlinje{{12}, u8("Musikk"), {}} << Lererlinje{{13}, u8("Heimkunnskap"), {}}
      << Lererlinje{{14}, u8("Kroppsøving"), {}}
      << Lererlinje{{15, 16}, u8("Norsk som andrespråk"), {}}
      << Lererlinje{{17}, u8("Tegnspråk som førstespråk"), u8("Teiknspråk som førstespråk")}
      << Lererlinje{{18}, u8("Norsk for døve"), {}}
      << Lererlinje{{19}, u8("Drama og rytmikk for døve"), {}}
      << Lererlinje{{20}, u8("Engelsk for døve"), {}} << Lererlinje{{21, 22}, u8("Samisk"), {}}
      << Lererlinje{{23}, u8("Samisk språk og kultur"), {}}
      << Lererlinje{{24, 25}, u8("Finsk som andrespråk"), {}}
      << Lererlinje{{26}, u8("Annet morsmål"), u8("Anna morsmål")}
      << Lererlinje{{27}, u8("Tilvalgsfag"), u8("Tilvalsfag")};
    return l;
}

QVector<Lererlinje> Tilvalgslinjer2007() {
    return {{{63}, u8("Programfag til valg"), u8("Programfag til val")},
            {{79}, u8("Skolens og elevenes valg"), u8("Skulens og elevenes val")},
            {{27}, u8("Tilvalgsfag"), u8("Tilvalsfag")}};
}

// Both titles go into each row, so the language can be chosen when the page prints. The contact
// teacher's row comes first and is added even when the name is empty.
ReportTable Lerertabell(const Faglerere& lerere, int klasseId, const QString& kontaktlerere,
                        const QVector<Lererlinje>& linjer, bool alleLinjer) {
    ReportTable t({QStringLiteral("FagBM"), QStringLiteral("FagNN"), QStringLiteral("KlasseId"),
                   QStringLiteral("Lerernavn")});
    t.appendRow(
        {QStringLiteral("Kontaktlærer"), QStringLiteral("Kontaktlærar"), klasseId, kontaktlerere});
    for (const Lererlinje& l : linjer) {
        const QString navn = lerere.navn(l.fag);
        // Subjects without a teacher are left out unless alleLinjer asks for the full list.
        if (alleLinjer || !navn.isEmpty())
            t.appendRow({l.bokmal, l.nynorsk.isEmpty() ? l.bokmal : l.nynorsk, klasseId, navn});
    }
    return t;
}

// Gives a condition to be placed after AND in a query that has ElevAr under that name. "1 = 1"
// lets every pupil through, so the surrounding SQL need not change. NULL in Sluttet counts as not
// having left.
QString Sluttetvilkar(bool medSluttede) {
    return medSluttede ? QStringLiteral("1 = 1")
                       : QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)");
}

// Gives one row for each remark that is not blank. The order matters to the page that prints it:
// pupil first for Kortmerknad, otherwise subject first, so that the remarks on one grade come
// together under its heading.
ReportTable Karaktermerknader(Database& db, int klasseId, const QString& skoleMalform,
                              Merknadsart art, bool medSluttede) {
    const bool nn = malformFraKode(skoleMalform) == Malform::Nynorsk;
    const QString skjerm = nn ? QStringLiteral("SkjermNN") : QStringLiteral("SkjermBM");
    const bool lerer = art == Merknadsart::Lerermerknad;
    // The parts filled in are fixed column names and conditions chosen here; the class id is bound
    // as a parameter. The name key is put into the sort order by an inner arg before that text
    // goes into the query, because both use %1 for different things.
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT ElevKarakter.KarakterId, Fag.%1, FagKarakter.%1, ElevAr.Nr, Elev.Etternavn, "
            "Elev.Fornavn, ElevKarakter.Termin, ElevKarakter.%2, ElevAr.Id FROM ElevKarakter "
            "JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId "
            "JOIN Elev ON Elev.Id = ElevAr.ElevId "
            "JOIN FagKarakter ON FagKarakter.Id = ElevKarakter.KarakterId "
            "JOIN Fag ON Fag.Id = FagKarakter.FagId "
            "WHERE ElevAr.KlasseId = ? AND %3%4 "
            "ORDER BY %5")
            .arg(skjerm, lerer ? QStringLiteral("LererMerknad") : QStringLiteral("Merknad"),
                 Sluttetvilkar(medSluttede),
                 art == Merknadsart::Varmerknad ? QStringLiteral(" AND ElevKarakter.Termin = 'V'")
                                                : QString(),
                 (art == Merknadsart::Kortmerknad
                      ? QStringLiteral("ElevAr.Nr, %1, Fag.Sortering, FagKarakter.Sortering")
                      : QStringLiteral("Fag.Sortering, FagKarakter.Sortering, ElevAr.Nr, %1"))
                         .arg(Navnenokkel()) +
                     QStringLiteral(", ElevKarakter.Termin")),
        {klasseId});
    ReportTable t({QStringLiteral("KarakterId"), QStringLiteral("Fag"), QStringLiteral("Nr"),
                   QStringLiteral("Navn"), QStringLiteral("KarMerknad"),
                   QStringLiteral("ElevArId")});
    while (q.next()) {
        const QString merknad = q.value(7).toString();
        // Remarks of only spaces pass the query and are dropped here.
        if (merknad.trimmed().isEmpty())
            continue;
        QString tekst = merknad;
        // Teacher remarks get the term in front. "H" is the first term, and any other value is
        // shown as the second.
        if (lerer)
            tekst = (q.value(6).toString().trimmed() == QStringLiteral("H")
                         ? QStringLiteral("1. term.: ")
                         : QStringLiteral("2. term.: ")) +
                    merknad;
        // Only the end of the subject's name is trimmed, so that the comma follows it directly:
        // "Norsk  " and "Muntlig" give "Norsk, Muntlig".
        QString fag = q.value(1).toString();
        while (!fag.isEmpty() && fag.back().isSpace())
            fag.chop(1);
        t.appendRow(
            {q.value(0).toInt(), fag + QStringLiteral(", ") + q.value(2).toString().trimmed(),
             q.value(3).toInt(), Personnavn(q.value(4), q.value(5)), tekst, q.value(8).toInt()});
    }
    return t;
}

// Reads the pupils in protocol order: by number, then by the name key. The ElevAr columns named in
// elevArFelt are returned in felt under the same names.
QVector<Protokollelev> LesProtokollelever(Database& db, int klasseId, const QStringList& elevArFelt,
                                          bool medSluttede) {
    QString ekstra;
    for (const QString& f : elevArFelt) {
        // Column names cannot be bound as parameters and go straight into the SQL text, so each
        // one is checked before it is added.
        SqlDialect::requireValidName(f);
        ekstra += QStringLiteral(", ElevAr.") + f;
    }
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ElevAr.Id, ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, Elev.Født, "
                       "Elev.PersonNr%1 FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId WHERE "
                       "ElevAr.KlasseId = ? AND %2 ORDER BY ElevAr.Nr, %3")
            .arg(ekstra, Sluttetvilkar(medSluttede), Navnenokkel()),
        {klasseId});
    QVector<Protokollelev> elever;
    while (q.next()) {
        Protokollelev e;
        e.elevArId = q.value(0).toInt();
        e.nr = q.value(1).toInt();
        e.navn = Personnavn(q.value(2), q.value(3));
        e.persNr = Protokollfodselsnr(q.value(4), q.value(5));
        // The fixed columns take positions 0 to 5, so the extra ones start at 6. A new fixed
        // column in the SELECT must move this offset too.
        for (int i = 0; i < elevArFelt.size(); ++i)
            e.felt.insert(elevArFelt[i], q.value(6 + i));
        elever.append(e);
    }
    return elever;
}

// Every pupil gets a row, also those without remarks. With remarks for both terms they stand on
// separate lines in one cell, each with its term in front.
ReportTable Terminmerknader(Database& db, int klasseId, bool medSluttede) {
    ReportTable t({QStringLiteral("Nr"), QStringLiteral("Navn"), QStringLiteral("Merknad")});
    const QString f1 = QStringLiteral("Term1Merknad"), f2 = QStringLiteral("Term2Merknad");
    for (const Protokollelev& e : LesProtokollelever(db, klasseId, {f1, f2}, medSluttede)) {
        QStringList deler;
        const QString t1 = e.felt[f1].toString();
        const QString t2 = e.felt[f2].toString();
        if (!t1.trimmed().isEmpty())
            deler << QStringLiteral("1. term.: ") + t1;
        if (!t2.trimmed().isEmpty())
            deler << QStringLiteral("2. term.: ") + t2;
        t.appendRow({e.nr, e.navn, deler.join(u'\n')});
    }
    return t;
}

// ---- Layout ----------------------------------------------------------------------------------

Protokollfag Terminfag(const QString& navn, const QStringList& tittel, int karakterId,
                       const QString& host, const QString& var) {
    // An id of 0 or less leaves both field names empty. Id 12 gives "12-H" and "12-V", the same
    // field names that Sammensatt reads.
    const QString id = karakterId > 0 ? QString::number(karakterId) : QString();
    return {navn,
            tittel,
            {{QStringLiteral("dtxt") + navn + QStringLiteral("_H"),
              id.isEmpty() ? id : id + QStringLiteral("-H"), host},
             {QStringLiteral("dtxt") + navn + QStringLiteral("_V"),
              id.isEmpty() ? id : id + QStringLiteral("-V"), var}}};
}

// The active school year is used when the selection names none. Class and school are read for the
// logged-in user's school, so a class id from another school leaves the class name empty.
TProtokollskjema::TProtokollskjema(QWidget* eier, const Utvalg& u, const QString& klassevalg)
    : TRappSkjema(eier, u), m_ar(u.skoleAr().isEmpty() ? AktivtSkoleAr : u.skoleAr()),
      m_klasseId(u.nokkel(klassevalg).toInt()) {
    // The order is left, top, right, bottom. On A4 this leaves 210 - 6.35 = 203.65 mm of width,
    // the value of kBredde.
    Rapport.setMargins({6.35, 10, 0, 6.35});
    Database& db = DM_Skjema->dbData;
    m_klasse = LesProtokollklasse(db, BrukerTilgang.SkoleId, m_klasseId);
    m_skole = LesProtokollskole(db, BrukerTilgang.SkoleId);
    m_kontaktlerere = Kontaktlererlinje(m_klasseId);
    // The band has no height of its own; nySide puts the pages into it as sub reports, so it must
    // exist before the first page is made.
    Rapport.band(BandKind::Detail, 0);
}

// The titles take their heights on the page from a table with five entries, so titler may hold at
// most five. Items made here with an empty text, such as the school's name and the date, get it
// later from settFellestekster.
void TProtokollskjema::lagForside(const QVector<Forsidelinje>& titler) {
    Report* side = nySide(QStringLiteral("Side1"));
    ReportBand* b = side->band(BandKind::Detail, 250);
    const double topp[] = {40, 56, 70, 90, 97};
    for (int i = 0; i < titler.size(); ++i) {
        const Forsidelinje& t = titler[i];
        // The box is half a millimetre high for each point. A point is about 0.35 mm, so a title
        // of 24 points is about 8.5 mm high in a box of 12 mm.
        ReportItem* item =
            Ledetekst(b, u8(t.navn), {0, topp[i], 200, t.punkt * 0.5}, t.tekst, t.fet);
        item->setFontSize(t.punkt);
        item->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    const struct {
        const char* etikett;
        const char* tekst;
        const char* verdi;
        QString innhold;
    } linjer[] = {{"lblKommune", "Kommune", "KommNavn", m_skole.kommNavn},
                  {"lblSkoleForside", "Skole", "lblSkolenavn", QString()},
                  {"lblKlasseForside", "Klasse", "KlassenavnForside", m_klasse.navn},
                  {"lblDatert", "Datert", "Datert", QString()},
                  {"lblRektor", "Rektor", "Rektor", m_skole.rektor},
                  {"lblUnderskrift", "Underskrift", "linUnderskrift", QString()}};
    // The rows stand 12 mm apart, from 140 for the municipality to 200 for the signature, whose
    // line is drawn at 205.
    double y = 140;
    for (const auto& l : linjer) {
        Ledetekst(b, u8(l.etikett), {20, y, 30, 6}, u8(l.tekst));
        // A name starting with "lin" asks for a line to write on instead of a text.
        if (u8(l.verdi).startsWith(u"lin"))
            b->addLine(u8(l.verdi), {50, y + 5, 100, 0});
        else
            Ledetekst(b, u8(l.verdi), {50, y, 100, 6}, l.innhold, true);
        y += 12;
    }
    // Stands on the same height as the municipality's row, to the right of its value box, which
    // ends at 150. Moving the start of the rows means moving this as well.
    Ledetekst(b, u8("lblKommNr"), {150, 140, 10, 6}, u8("Nr"));
    Ledetekst(b, u8("KommNr"), {160, 140, 30, 6}, m_skole.kommNr, true);
}

// Adds an empty section in the full width and gives it the main report's margins. Pages must be
// made through here, since only those listed in m_sider get their title and school name.
Report* TProtokollskjema::nySide(const QString& navn) {
    ReportItem* item = Rapport.detail()->addSubReport(navn, {0, 0, kBredde, 0});
    item->setSection(true);
    Report* side = item->subReport();
    side->setMargins(Rapport.margins());
    m_sider.append(side);
    return side;
}

// The title and the school's name are left empty here. settFellestekster finds them by the names
// lblTittel and lblSkolenavn, so these must not be changed in one place only.
void TProtokollskjema::lagSidehode(Report* side) {
    ReportBand* hode = side->band(BandKind::PageHeader, 13);
    Ledetekst(hode, QStringLiteral("lblTittel"), {0, 0, 150, 6}, QString(), true)->setFontSize(12);
    Ledetekst(hode, QStringLiteral("lblSide"), {172, 0, 12, 5}, QStringLiteral("Side:"));
    // Each page is a section of its own; the protocol is numbered through, cover included.
    hode->addSystemValue(QStringLiteral("Sidenr"), {184, 0, 15, 5}, SystemValue::AbsolutePage);
    Ledetekst(hode, QStringLiteral("lblSkole"), {0, 7, 12, 5}, QStringLiteral("Skole"));
    Ledetekst(hode, QStringLiteral("lblSkolenavn"), {13, 7, 90, 5}, QString(), true);
    Ledetekst(hode, QStringLiteral("lblKlasse"), {110, 7, 14, 5}, QStringLiteral("Klasse"));
    Ledetekst(hode, QStringLiteral("Klassenavn"), {125, 7, 40, 5}, m_klasse.navn, true);
}

// Builds header and rows side by side: each grade column gets its title in the header and its cell
// in the row at the same x. The subjects' boxes are collected in a Kolonnehode, which then does
// the fitting.
Report* TProtokollskjema::karakterside(const QString& navn, const QVector<Protokollfag>& fag,
                                       const ReportTable& elever) {
    Report* side = nySide(navn);
    side->setPipeline(lagPipeline(&elever, QStringLiteral("pipe") + navn));
    lagSidehode(side);
    ReportBand* kol = side->band(BandKind::ColumnHeader, kKolonnehode + 1);
    liten(Ledetekst(kol, QStringLiteral("lblNr"), {0, 15, 7, 4}, QStringLiteral("Nr")));
    liten(Ledetekst(kol, QStringLiteral("lblNavn"), {8, 15, 50, 4}, QStringLiteral("Navn")));
    ReportBand* rad = side->band(BandKind::Detail, kLinje);
    rad->addDataText(QStringLiteral("Nr"), {0, 0, 7, kLinje}, QStringLiteral("Nr"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    navnecelle(rad, 52);
    // Shared because the before-print callback needs it long after this method has returned; the
    // callback's copy keeps it alive.
    auto hode = std::make_shared<Kolonnehode>();
    double x = kFagX;
    for (const Protokollfag& f : fag) {
        Tittelfag t;
        t.fra = x;
        // An empty line is stored as null and not skipped, so that the index stays the line
        // number. The items get no box here, since legg gives them one.
        for (int i = 0; i < f.tittel.size(); ++i)
            t.linjer << (f.tittel[i].isEmpty()
                             ? nullptr
                             : liten(Ledetekst(kol,
                                               QStringLiteral("lbl%1%2").arg(f.navn).arg(i + 1), {},
                                               f.tittel[i])));
        for (const Protokollkolonne& k : f.kolonner) {
            const QRectF boks(x, kKolonnetittel, k.bredde, kKolonnehode - kKolonnetittel);
            t.kolonner << (k.tittel.isEmpty()
                               ? nullptr
                               : Ledetekst(kol, QStringLiteral("lbl") + k.navn, boks, k.tittel));
            t.kolonnerom << boks;
            // A column with a calculation prints the result for the pipeline's current row; the
            // others print a field. The function is captured by copy, as the caller's list of
            // subjects may be gone when the page prints.
            ReportItem* celle = k.beregning
                                    ? rad->addCalcText(k.navn, {x, 0, k.bredde, kLinje},
                                                       [b = k.beregning](const ReportItem& i) {
                                                           return b(*i.pipeline());
                                                       })
                                    : rad->addDataText(k.navn, {x, 0, k.bredde, kLinje}, k.felt);
            celle->setAlignment(k.beregning ? Qt::AlignLeft | Qt::AlignTop
                                            : Qt::AlignHCenter | Qt::AlignTop);
            x += k.bredde;
        }
        t.til = x;
        hode->fag << t;
        // Leaves 1 mm between subjects. Two columns of 8 mm from 61 end at 77, and the next
        // subject starts at 78.
        x += 1;
    }
    // Takes off the gap added after the last subject.
    hode->slutt = x - 1;
    kol->addLine(QStringLiteral("linKolonnehode"), {0, kKolonnehode, x, 0});
    rad->addLine(QStringLiteral("linRad"), {0, kLinje, x, 0}, 0.1);
    // The teachers sign in the column after the last subject, on the sheet.
    hode->lererom = QRectF(qMin(x + 1, kBredde - 6), 0, 6, kKolonnehode);
    hode->lerere = Ledetekst(kol, QStringLiteral("lblUnderskriftLerere"), hode->lererom,
                             QStringLiteral("Underskrift lærere"));
    hode->lerere->setRotation(90);
    hode->legg();
    kol->setBeforePrint([hode](ReportBand&) { hode->legg(); });
    ReportBand* fot = side->band(BandKind::PageFooter, 12);
    fot->addLine(QStringLiteral("linDato"), {0, 5, 50, 0});
    Ledetekst(fot, QStringLiteral("lblDato"), {0, 6, 50, 4}, QStringLiteral("Dato"));
    fot->addLine(QStringLiteral("linRektor"), {70, 5, 70, 0});
    Ledetekst(fot, QStringLiteral("lblRektorsUnderskrift"), {70, 6, 70, 4},
              QStringLiteral("Rektors underskrift"));
    return side;
}

void TProtokollskjema::lagSignaturer(ReportBand* fot) {
    // Room for the lowest part, the name box, which ends at 17 + 6.5 = 23.5 mm.
    fot->setHeight(24);
    const struct {
        const char* navn;
        const char* tittel;
        double x;
    } blokker[] = {{"Kontaktlerer", "Kontaktlærer", 0}, {"Rektor", "Rektor", 100}};
    for (const auto& b : blokker) {
        const QString n = QString::fromUtf8(b.navn);
        Ledetekst(fot, QStringLiteral("lbl") + n, {b.x, 1, 90, 5}, QString::fromUtf8(b.tittel),
                  true);
        fot->addLine(QStringLiteral("lin") + n, {b.x, 11, 90, 0});
        Ledetekst(fot, QStringLiteral("lblUnderskrift") + n, {b.x, 11.5, 30, 4},
                  QStringLiteral("Underskrift"));
        Ledetekst(fot, QStringLiteral("lblNavn") + n, {b.x, 17, 12, 4}, QStringLiteral("Navn"));
        // Two contact teachers with long names: smaller, then on two lines, never cut.
        HeltNavn(Ledetekst(fot, n + QStringLiteral("Navn"), {b.x + 12, 17, 78, 6.5},
                           n == QStringLiteral("Rektor") ? m_skole.rektor : m_kontaktlerere),
                 8);
    }
}

// Prints m_karMerknad, which has to be filled before the page is printed.
Report* TProtokollskjema::karaktermerknadside(const QString& navn) {
    Report* side = nySide(navn);
    side->setPipeline(lagPipeline(&m_karMerknad, QStringLiteral("pipeKarakterMerknad")));
    lagSidehode(side);
    ReportBand* kol = side->band(BandKind::ColumnHeader, 8);
    Ledetekst(kol, QStringLiteral("lblVedleggKarakter"), {0, 1, 120, 6},
              QStringLiteral("Vedlegg: Merknad på karakter"), true);
    // A new heading comes each time KarakterId changes from one row to the next. The rows must
    // therefore be sorted by subject, or the same heading would be repeated.
    ReportGroup& g = side->addGroup(QStringLiteral("grFag"), QStringLiteral("KarakterId"), 11);
    Ledetekst(g.header, QStringLiteral("lblFag"), {0, 1, 10, 5}, QStringLiteral("Fag:"), true);
    g.header->addDataText(QStringLiteral("Fag"), {11, 1, 120, 5}, QStringLiteral("Fag"))
        ->setBold(true);
    Ledetekst(g.header, QStringLiteral("lblNr"), {0, 6.5, 7, 4}, QStringLiteral("Nr"));
    Ledetekst(g.header, QStringLiteral("lblNavn"), {8, 6.5, 60, 4}, QStringLiteral("Navn"));
    Ledetekst(g.header, QStringLiteral("lblMerknader"), {70, 6.5, 60, 4},
              QStringLiteral("Merknader"));
    ReportBand* rad = side->band(BandKind::Detail, kLinje);
    rad->addDataText(QStringLiteral("Nr"), {0, 0, 7, kLinje}, QStringLiteral("Nr"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    navnecelle(rad, 60);
    ReportItem* m = rad->addDataText(QStringLiteral("KarMerknad"), {70, 0, 130, kLinje},
                                     QStringLiteral("KarMerknad"));
    // A long remark wraps and the row grows with it; without both settings it would be held to a
    // single row's height.
    m->setWordWrap(true);
    m->setStretch(true);
    return side;
}

// The table must have the fields Nr, Navn and Merknad, as Terminmerknader makes them. An empty
// heading leaves the title out, while the column titles keep their place.
Report* TProtokollskjema::merknadside(const QString& navn, const QString& overskrift,
                                      const ReportTable& merknader) {
    Report* side = nySide(navn);
    side->setPipeline(lagPipeline(&merknader, QStringLiteral("pipe") + navn));
    lagSidehode(side);
    ReportBand* kol = side->band(BandKind::ColumnHeader, 14);
    if (!overskrift.isEmpty())
        Ledetekst(kol, QStringLiteral("lblVedleggMerknader"), {0, 1, 120, 6}, overskrift, true);
    Ledetekst(kol, QStringLiteral("lblNr"), {0, 8, 7, 5}, QStringLiteral("Nr"), true);
    Ledetekst(kol, QStringLiteral("lblNavn"), {8, 8, 60, 5}, QStringLiteral("Navn"), true);
    Ledetekst(kol, QStringLiteral("lblMerknader"), {70, 8, 60, 5}, QStringLiteral("Merknader"),
              true);
    ReportBand* rad = side->band(BandKind::Detail, kLinje);
    rad->addDataText(QStringLiteral("Nr"), {0, 0, 7, kLinje}, QStringLiteral("Nr"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    navnecelle(rad, 60);
    ReportItem* m = rad->addDataText(QStringLiteral("Merknad"), {70, 0, 130, kLinje},
                                     QStringLiteral("Merknad"));
    m->setWordWrap(true);
    m->setStretch(true);
    return side;
}

// Prints m_lerere, whose rows carry the subject's title in both languages, as Lerertabell makes
// them.
Report* TProtokollskjema::lererside(const QString& navn) {
    Report* side = nySide(navn);
    side->setPipeline(lagPipeline(&m_lerere, QStringLiteral("pipeLerer")));
    lagSidehode(side);
    ReportBand* kol = side->band(BandKind::ColumnHeader, 14);
    Ledetekst(kol, QStringLiteral("lblVedleggLerere"), {0, 1, 120, 6},
              QStringLiteral("Vedlegg: Lærere"), true);
    Ledetekst(kol, QStringLiteral("lblFag"), {0, 8, 90, 5}, QStringLiteral("Fag"), true);
    Ledetekst(kol, QStringLiteral("lblLerere"), {92, 8, 100, 5}, QStringLiteral("Lærere"), true);
    ReportBand* rad = side->band(BandKind::Detail, kLinje);
    // A subject title longer than its column is made smaller to fit it.
    ReportItem* fag =
        rad->addCalcText(QStringLiteral("FagTittel"), {0, 0, 90, kLinje}, [](const ReportItem& i) {
            return i.pipeline()
                ->value(Nynorsk() ? QStringLiteral("FagNN") : QStringLiteral("FagBM"))
                .toString();
        });
    // The designed size is captured once and put back for each row. Without that, a title shrunk
    // on one row would leave the following rows small as well.
    fag->setBeforePrint([punkt = fag->font().pointSizeF()](ReportItem& i) {
        i.setFontSize(punkt);
        if (linjebredde(&i, punkt) > i.rect().width())
            i.setFontSize(qMax(kMinstePunkt, storstePunkt({&i}, i.rect(), punkt, false)));
    });
    ReportItem* l = rad->addDataText(QStringLiteral("Lerernavn"), {92, 0, 110, kLinje},
                                     QStringLiteral("Lerernavn"));
    l->setWordWrap(true);
    l->setStretch(true);
    return side;
}

// Sets the texts by item name on every page made so far, the cover's school name included. A page
// added after this call keeps its empty title.
void TProtokollskjema::settFellestekster(const QString& sidetittel, const QString& datert) {
    for (Report* side : m_sider)
        for (ReportBand* band : side->bands())
            for (ReportItem* item : band->items()) {
                if (item->name() == QStringLiteral("lblTittel"))
                    item->setText(sidetittel);
                else if (item->name() == QStringLiteral("lblSkolenavn"))
                    item->setText(AktivtSkolenavn);
            }
    // The date stands only on the cover, so a report without one has no such item and nothing is
    // set.
    if (ReportItem* d = Rapport.findItem(QStringLiteral("Datert")))
        d->setText(datert);
}
