// The diploma of the school years 2002-2003 to 2006-2007 (report 38): two laid-out pages per
// pupil with one fixed item per subject row and grade field. Every page is one page-high detail
// row; all its texts are worked out when the form is made, so a printed page only ever shows what
// was read for that pupil (every grade item starts at "-----").

#include "reports/Vitnemal2002.h"
#include "platform/ui/Malform.h"
#include "reports/Vitnemal2002Samisk.h"

#include "reports/Dokumentmal.h"
#include "reports/Grunnskolevitnemal.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Navn.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"

#include <QHash>
#include <QSqlQuery>

namespace {

using namespace Grunnskolevitnemal;

// The height of the single detail band that carries both page layouts. The lowest items, placed at
// 272 and at most 4 high, end at 276, so anything added below them has little room left.
constexpr double kSidehoyde = 280;
// Row r of the subject grid starts at kRadTopp + kRadAvstand * r. The last of the 24 rows (r = 23)
// starts at 49.7 + 164.22 = 213.92 and its line lies at 220.42, just clear of the conduct row at
// 228.
constexpr double kRadTopp = 49.7;
constexpr double kRadAvstand = 7.14;
// The grade column ends at 97.4 + 67.5 = 164.9. The Sami language marks start there and are 15
// wide, which takes them to 179.9 of the 180 that the ruled lines span.
constexpr double kKarakterX = 97.4;
constexpr double kKarakterBredde = 67.5;
const QString kTom = QStringLiteral("-----");

// The subject caption items in row order (subjects 2 to 25) and the note number each carries.
struct Fagrad {
    // Serves both as the item name in lagSide1 and as the text key in side1, so the two stay in
    // step through this table.
    const char* element;
    // Zero means no note mark; medNote adds one from 1 upwards.
    int note;
};
// The position in this table is the row on the page. It must keep the same length and order as
// kKarakterrader, because lagSide1 walks the two lists separately and pairs a caption with its
// grade by row number alone. Position 0 goes with grade field 1, position 19
// (rtfLedetekst_SamiskSkr) with field 36.
constexpr Fagrad kFagrader[] = {
    {"rtfLedetekst_KRL", 0},           {"rtfLedetekstNorskHSkr", 0},
    {"rtfLedetekst_NorskSSkr", 0},     {"rtfLedetekst_NorskMuntl", 0},
    {"rtfLedetekst_Matematikk", 0},    {"rtfLedetekst_EngelskSkr", 0},
    {"rtfLedetekst_EngelskMuntl", 0},  {"rtfLedetekst_Samf", 0},
    {"rtfLedetekst_Natur", 0},         {"rtfLedetekst_Kunst", 0},
    {"rtfLedetekst_Musikk", 0},        {"rtfLedetekst_Heimkunnskap", 0},
    {"rtfLedetekst_Kroppsoving", 0},   {"rtfLedetekst_Norsk2Skriftlig", 3},
    {"rtfLedetekst_Norsk2Muntlig", 3}, {"rtfLedetekst_Tegnspraak", 4},
    {"rtfLedetekst_NorskDove", 4},     {"rtfLedetekst_Drama", 0},
    {"rtfLedetekst_EngelskDove", 4},   {"rtfLedetekst_SamiskSkr", 5},
    {"rtfLedetekst_SamiskMuntl", 5},   {"rtfLedetekst_SamiskSpraak", 5},
    {"rtfLedetekst_Finsk2Skr", 6},     {"rtfLedetekst_Finsk2Muntl", 6},
};
// Subtracted from a subject id to get its row: id 2 gives row 0 and id 25 gives row 23, the last
// one in kFagrader.
constexpr int kForsteFag = 2;

// The grade fields of the subject rows, one row each.
constexpr int kKarakterrader[] = {1,  3,  5,  7,  9,  12, 14, 16, 18, 20, 21, 22,
                                  23, 24, 26, 28, 30, 32, 33, 36, 38, 40, 41, 43};

// The exam fields of this diploma: the older ones and those of the subjects that replaced them.
bool erEksamen(int felt) {
    // The result decides whether side2 puts a grade in one of the three exam lines. The five
    // fields listed here have no grade item on page 1, so side1 passes over them.
    return ErEksamensfelt(felt) || felt == 93 || felt == 94 || felt == 96 || felt == 98 ||
           felt == 106;
}

// This test and erNynorsk go through different lookups, so neither should be replaced by the
// negation of the other.
bool erBokmal(const QString& malform) {
    return malformOmKode(malform) == Malform::Bokmal;
}
bool erNynorsk(const QString& malform) {
    return malformFraKode(malform) == Malform::Nynorsk;
}
// Bokmål is the fallback here: a code that does not come out as Nynorsk gets the bm text.
// bmEllerAnnet falls the other way, so the choice of helper matters for codes that are neither.
QString nnEllerBm(const QString& malform, const char* nn, const char* bm) {
    return QString::fromUtf8(erNynorsk(malform) ? nn : bm);
}
// The second text is the fallback: it is used for whatever code erBokmal does not accept, not just
// for Nynorsk.
QString bmEllerAnnet(const QString& malform, const char* bm, const char* annet) {
    return QString::fromUtf8(erBokmal(malform) ? bm : annet);
}

// A rich-text caption with a superscript note mark.
QString medNote(const QString& tekst, int note) {
    // Escaping comes before the mark is added, so that "&" or "<" in a subject or school name
    // shows as text while the sup tag stays markup. For example, "Tilvalgsfag" with note 8 becomes
    // "Tilvalgsfag <sup>8)</sup>".
    QString html = tekst.toHtmlEscaped();
    if (note >= 1)
        html += QStringLiteral(" <sup>%1)</sup>").arg(note);
    return html;
}

// The grade items a grade field fills: the rows of the subjects that were replaced in 2006-2007
// take the grades of their successors, and the Sami language mark shows beside both Sami rows.
QStringList karakterelementer(int felt) {
    // Field 90 lands in lblKar22, the item that field 22 also fills. When a pupil has grades in
    // both, side1 writes them in list order and the last one stands.
    switch (felt) {
    case 90:
        return {QStringLiteral("lblKar22")};
    case 92:
        return {QStringLiteral("lblKar28")};
    case 95:
        return {QStringLiteral("lblKar30")};
    case 97:
        return {QStringLiteral("lblKar33")};
    case 100:
        return {QStringLiteral("lblKar32")};
    case 105:
        return {QStringLiteral("lblKar18")};
    // These two items sit beside rows 19 and 20 of the grid, the written and oral Sami subjects,
    // and show the same text.
    case 35:
        return {QStringLiteral("lblKar35_1"), QStringLiteral("lblKar35_2")};
    default:
        // A name is built for whatever field comes in, also when no such item was laid out. The
        // caller must therefore check the name before using it, as side1 does against
        // m_elementer[1].
        return {QStringLiteral("lblKar%1").arg(felt)};
    }
}

// Blanks around the code are ignored. A code other than P or F, an empty one included, gives the
// 1998 act.
QString lovtekst(const QString& skoleLov) {
    const QString lov = skoleLov.trimmed();
    if (lov == QStringLiteral("P"))
        return QStringLiteral("privatskulelova av 14. juni 1985");
    if (lov == QStringLiteral("F"))
        return QStringLiteral("Friskolelova av 4. juli 2003");
    return QStringLiteral("Opplæringslova av 17. juli 1998");
}

// Years written as "2006-2007" have a fixed width, so plain string comparison also orders them in
// time. The other year tests in this form rely on the same thing.
QString godkjentlinje(const QString& skoleAr) {
    return skoleAr >= QStringLiteral("2006-2007")
               ? QStringLiteral("Formularet er godkjent av Utdanningsdirektoratet")
               : QStringLiteral("Formularet er godkjent av Utdannings- og forskningsdepartementet");
}

// The captions of the subjects valid this school year: subject id, Bokmål, Nynorsk.
struct Fagtekst {
    int id;
    QString bm;
    QString nn;
};
// A "-" in SkoleAr or TilSkoleAr leaves that end of the validity period open, and the year is
// bound twice, once for each end. A missing Læreplan counts as "-", but a NULL in either year
// column fails its comparison and drops the row. If an id occurs twice, the later row in sort
// order wins in side1.
QVector<Fagtekst> fagtekster(const QString& skoleAr) {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Id, TekstBM, TekstNN FROM Fag WHERE COALESCE(Læreplan, '-') IN "
                       "('L97', '-') AND SkoleType = 'GR' AND (SkoleAr = '-' OR SkoleAr <= ?) AND "
                       "(TilSkoleAr = '-' OR TilSkoleAr >= ?) ORDER BY Sortering, Id"),
        {skoleAr, skoleAr});
    QVector<Fagtekst> ut;
    while (q.next())
        ut.append(
            {q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    return ut;
}

// Both layouts lie on top of each other in one detail band. The constructor builds the items,
// works out one Side per printed page and feeds the report a table of indexes into m_sider;
// visSide then shows the layout that belongs to the row and fills in its texts.
class TRapp_038 : public TRappSkjema {
public:
    // The order of the steps matters. The layouts must exist before side1 runs, since it looks up
    // item names in m_elementer, and the place and date, school and subject captions must be read
    // before the pupil loop, which copies them into the pages.
    TRapp_038(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u), m_ar(valgtSkoleAr(u)) {
        BusyCursor opptatt;
        Rapport.setTwoSided(u.avkrysset(QStringLiteral("chkDuplex")));
        Rapport.setMargins({20, 10, 10, 0});
        // The group value is different for each row, so each row breaks to a new page. With two
        // rows per pupil, duplex printing puts a pupil's pages on the two sides of one sheet.
        Rapport.addGroup(QStringLiteral("grSide"), QStringLiteral("Sidenr")).newPage = true;
        ReportBand* d = Rapport.detail();
        d->setHeight(kSidehoyde);
        d->setBeforeGenerate([this](ReportBand& b) { visSide(b); });
        const Qt::Alignment justering =
            (u.avkrysset(QStringLiteral("chkMidtstillKarakter")) ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft) |
            Qt::AlignVCenter;
        lagSide1(d, justering);
        lagSide2(d, justering);
        m_stedDato = u.tekst(QStringLiteral("Dato")).trimmed();
        m_skole = lesSkole();
        m_fag = fagtekster(m_ar);
        // The grades are read once per pupil and shared by both pages. Calling side1 before side2
        // is what puts the pages in printing order.
        for (const Elevrad& e : lesElever(u, false)) {
            const QVector<Karakter> karakterer = varkarakterer(e.elevArId);
            side1(e, karakterer);
            side2(e, karakterer);
        }
        // The value is the index into m_sider counted from 0, not the page number on the diploma.
        // The second pupil has indexes 2 and 3, while Side::nr is 1 and 2.
        for (int i = 0; i < m_sider.size(); ++i)
            m_rader.appendRow({i});
        // The pipeline gets the address of m_rader, so the table is a member that lives as long as
        // the form and is filled before it is handed over.
        Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("plSider")));
    }

private:
    struct Side {
        // Selects the layout, 1 or 2, and is also the suffix of the item names the two pages have
        // in common.
        int nr = 1;
        // Item name to text. An item without an entry keeps the text it already has, which suits
        // fixed captions. Texts that vary between pupils need an entry on each page, even an empty
        // one, or the previous pupil's text would remain.
        QHash<QString, QString> tekster;
    };

    // Besides creating the item, this records its name under the page. An item added straight to
    // the band would be unknown to visSide and print on both pages. QFont takes whole points in
    // its constructor, so the size, a double, is set separately.
    ReportItem* tekst(ReportBand* d, int side, const QString& navn, const QRectF& sted,
                      const QString& t = QString(), double punkt = 11) {
        ReportItem* item = d->addText(navn, sted, t);
        item->setFont(QFont(QStringLiteral("Times New Roman"), 11));
        item->setFontSize(punkt);
        m_elementer[side] << navn;
        return item;
    }
    // Starts empty; its text is treated as markup, so what is put here should come through
    // medNote, which escapes it.
    ReportItem* rik(ReportBand* d, int side, const QString& navn, const QRectF& sted) {
        ReportItem* item = d->addRichText(navn, sted, QString());
        item->setFont(QFont(QStringLiteral("Times New Roman"), 11));
        m_elementer[side] << navn;
        return item;
    }
    // Lines and frames hold no text but are recorded all the same, so that they disappear when the
    // other page is printed.
    void strek(ReportBand* d, int side, const QString& navn, const QRectF& sted) {
        d->addLine(navn, sted);
        m_elementer[side] << navn;
    }
    void ramme(ReportBand* d, int side, const QString& navn, const QRectF& sted) {
        d->addShape(navn, sted);
        m_elementer[side] << navn;
    }

    // Name, birth number, approval line and page number: on both pages.
    void felles(ReportBand* d, int s) {
        // The page number is part of the names because both copies lie in the same band and must
        // be told apart: Navn1 and Navn2. nySide builds its keys in the same way.
        const QString n = QString::number(s);
        tekst(d, s, QStringLiteral("Navn") + n, {0, 18, 120, 7}, {}, 14)
            ->setFont(QFont(QStringLiteral("Times New Roman"), 14, -1, true));
        strek(d, s, QStringLiteral("linNavn") + n, {0, 25, 120, 0});
        ramme(d, s, QStringLiteral("shpFodselsnr") + n, {130, 0, 50, 12});
        tekst(d, s, QStringLiteral("lblFodselsnr") + n, {132, 1, 46, 5},
              QStringLiteral("Fødselsnummer:"));
        tekst(d, s, QStringLiteral("Fodselsnr") + n, {132, 6, 46, 5});
        // This notice lies across the middle of the page, over other items. It starts hidden, and
        // visSide decides for each page whether it shows.
        auto* ugyldig = tekst(d, s, QStringLiteral("lblIkkeGyldig") + n, {0, 140, 180, 10}, {}, 20);
        ugyldig->setVisible(false);
        tekst(d, s, QStringLiteral("Godkjent") + n, {0, 272, 150, 3}, {}, 6);
        tekst(d, s, QStringLiteral("SideAv") + n, {150, 272, 30, 4},
              QStringLiteral("Side %1 av 2").arg(s), 8);
    }

    void lagSide1(ReportBand* d, Qt::Alignment justering) {
        tekst(d, 1, QStringLiteral("lblTittel1"), {0, 0, 120, 13}, QStringLiteral("VITNEMÅL"), 28)
            ->setBold(true);
        felles(d, 1);
        rik(d, 1, QStringLiteral("rtInnledning"), {0, 28, 180, 11});
        tekst(d, 1, QStringLiteral("lblObligatoriske"), {0, 41, 90, 6},
              QStringLiteral("Obligatoriske fag"))
            ->setBold(true);
        rik(d, 1, QStringLiteral("rtKaraktertittel"), {kKarakterX, 41, kKarakterBredde, 6});
        int rad = 0;
        for (const Fagrad& f : kFagrader)
            rik(d, 1, QString::fromUtf8(f.element),
                {0, kRadTopp + kRadAvstand * rad++, kKarakterX - 2, 6.5});
        // Starting again from 0 lines the grades up with the captions placed by the loop above.
        rad = 0;
        for (int felt : kKarakterrader) {
            // The counter is raised here, before the line is named, so the row at index 0 gets
            // linRad1 and the last one linRad24.
            const double y = kRadTopp + kRadAvstand * rad++;
            tekst(d, 1, QStringLiteral("lblKar%1").arg(felt), {kKarakterX, y, kKarakterBredde, 6})
                ->setAlignment(justering);
            strek(d, 1, QStringLiteral("linRad%1").arg(rad), {0, y + 6.5, 180, 0});
        }
        // The first- or second-language mark beside the two Sami rows.
        for (int i = 1; i <= 2; ++i)
            tekst(d, 1, QStringLiteral("lblKar35_%1").arg(i),
                  {kKarakterX + kKarakterBredde, kRadTopp + kRadAvstand * (18 + i), 15, 6}, {}, 8);
        tekst(d, 1, QStringLiteral("lblOrden"), {0, 228, 20, 6}, QStringLiteral("Orden"));
        // Fields 51 and 52 stand outside the subject grid and are missing from kKarakterrader,
        // which is why side1 gives them their dashes separately.
        tekst(d, 1, QStringLiteral("lblKar51"), {20, 228, 60, 6})->setAlignment(justering);
        tekst(d, 1, QStringLiteral("lblAtferd"), {95, 228, 20, 6});
        tekst(d, 1, QStringLiteral("lblKar52"), {115, 228, 60, 6})->setAlignment(justering);
    }

    void lagSide2(ReportBand* d, Qt::Alignment justering) {
        tekst(d, 2, QStringLiteral("lblTittel2"), {0, 0, 120, 10}, {}, 20)->setBold(true);
        felles(d, 2);
        rik(d, 2, QStringLiteral("rtEksamen"), {0, 30, 180, 6});
        for (int k = 1; k <= 3; ++k) {
            // The three exam lines start at 37, 44 and 51. A fourth would run from 58 to 64 and
            // collide with the elective heading at 62, so more exams would need a new layout as
            // well as a higher limit in side2.
            const double y = 37 + 7 * (k - 1);
            tekst(d, 2, QStringLiteral("lblEksamenFagnavn%1").arg(k), {0, y, 95, 6});
            tekst(d, 2, QStringLiteral("lblEksamenType%1").arg(k), {kKarakterX, y, 30, 6})
                ->setAlignment(justering);
            tekst(d, 2, QStringLiteral("lblEksamenKar%1").arg(k), {130, y, 50, 6})
                ->setAlignment(justering);
        }
        rik(d, 2, QStringLiteral("rtTilvalg"), {0, 62, 90, 6});
        rik(d, 2, QStringLiteral("rtTilvalgKarakter"), {kKarakterX, 62, 82, 6});
        tekst(d, 2, QStringLiteral("lblFag"), {0, 69, 15, 6}, QStringLiteral("Fag"));
        tekst(d, 2, QStringLiteral("lblTilvalgsfagNavn"), {0, 75, 95, 6});
        tekst(d, 2, QStringLiteral("lblSkriftlig"), {kKarakterX, 69, 27, 6});
        tekst(d, 2, QStringLiteral("lblMuntlig"), {125, 69, 27, 6});
        tekst(d, 2, QStringLiteral("lblProsjekt"), {153, 69, 27, 6}, QStringLiteral("Prosjekt"));
        tekst(d, 2, QStringLiteral("lblTilvalgsfagSkriftlig"), {kKarakterX, 75, 27, 6})
            ->setAlignment(justering);
        tekst(d, 2, QStringLiteral("lblTilvalgsfagMuntlig"), {125, 75, 27, 6})
            ->setAlignment(justering);
        tekst(d, 2, QStringLiteral("lblTilvalgsfagProsjekt"), {153, 75, 27, 6})
            ->setAlignment(justering);
        rik(d, 2, QStringLiteral("rtProsjekt"), {0, 88, 180, 6});
        tekst(d, 2, QStringLiteral("lblProsjektInnledning"), {0, 95, 180, 10})->setWordWrap(true);
        tekst(d, 2, QStringLiteral("lblTema"), {0, 107, 70, 6});
        tekst(d, 2, QStringLiteral("Tema"), {70, 107, 110, 6});
        tekst(d, 2, QStringLiteral("lblDeltema"), {0, 114, 70, 6});
        tekst(d, 2, QStringLiteral("Deltema"), {70, 114, 110, 6});
        ramme(d, 2, QStringLiteral("shpMerknad"), {0, 160, 180, 40});
        tekst(d, 2, QStringLiteral("Merknad"), {2, 161, 176, 38})->setWordWrap(true);
        tekst(d, 2, QStringLiteral("StedDato"), {0, 210, 90, 5});
        tekst(d, 2, QStringLiteral("Rektor"), {0, 240, 70, 5});
        strek(d, 2, QStringLiteral("linRektor"), {0, 246, 70, 0});
        tekst(d, 2, QStringLiteral("lblRektor"), {0, 247, 70, 5}, QStringLiteral("Rektor"));
        tekst(d, 2, QStringLiteral("Lerer"), {95, 240, 85, 5});
        strek(d, 2, QStringLiteral("linLerer"), {95, 246, 85, 0});
        tekst(d, 2, QStringLiteral("LererTekst"), {95, 247, 85, 5});
    }

    // The returned reference points into m_sider and is valid only until the next append, which
    // may move the elements. side1 and side2 each finish with theirs before another page is made.
    Side& nySide(int nr, const Elevrad& e) {
        m_sider.append(Side{nr, {}});
        Side& s = m_sider.last();
        const QString n = QString::number(nr);
        s.tekster[QStringLiteral("Navn") + n] =
            SnuNavn(e.etternavn + QStringLiteral(", ") + e.fornavn);
        s.tekster[QStringLiteral("Fodselsnr") + n] = e.fodselsnr;
        s.tekster[QStringLiteral("Godkjent") + n] = godkjentlinje(m_ar);
        // The entry exists only for years after 2006-2007, so 2007-2008 gets the notice and
        // 2006-2007 does not. Its mere presence is the signal visSide uses to show the item.
        if (m_ar > QStringLiteral("2006-2007"))
            s.tekster[QStringLiteral("lblIkkeGyldig") + n] =
                QStringLiteral("Ikke gyldig som vitnemål for skoleåret ") + m_ar;
        return s;
    }

    void side1(const Elevrad& e, const QVector<Karakter>& karakterer) {
        Side& s = nySide(1, e);
        const QString& w = e.malform;
        // mid(5, 4) takes the closing year, so "2005-2006" gives "2006". All four values go into
        // one arg call, which fills the markers in a single pass; a "%1" inside a school name is
        // then left as it is.
        s.tekster[QStringLiteral("rtInnledning")] = medNote(
            QStringLiteral("har i %1 som elev ved %2, %3 kommune, gjennomgått grunnskolen "
                           "etter %4.")
                .arg(m_ar.mid(5, 4), AktivtSkolenavn, m_skole.kommune, lovtekst(m_skole.lov)),
            1);
        s.tekster[QStringLiteral("rtKaraktertittel")] =
            medNote(nnEllerBm(w, "Standpunktkarakterar", "Standpunktkarakterer"), 2);
        s.tekster[QStringLiteral("lblAtferd")] = nnEllerBm(w, "Åtferd", "Atferd");
        for (const Fagtekst& f : m_fag) {
            // Ids outside the table are skipped: id 26 would give row 24, one past the end. A row
            // whose subject is not valid this year keeps an empty caption.
            const int rad = f.id - kForsteFag;
            if (rad < 0 || rad >= int(std::size(kFagrader)))
                continue;
            // A blank code gives Bokmål here, and any other code that is not Bokmål gives the
            // Nynorsk caption.
            const bool nynorsk = !w.trimmed().isEmpty() && !erBokmal(w);
            s.tekster[QString::fromUtf8(kFagrader[rad].element)] =
                medNote(nynorsk ? f.nn : f.bm, kFagrader[rad].note);
        }
        // The dashes go in before the grades, so a subject without a grade prints as such and does
        // not keep the previous pupil's grade.
        for (int felt : kKarakterrader)
            s.tekster[QStringLiteral("lblKar%1").arg(felt)] = kTom;
        for (const char* navn : {"lblKar35_1", "lblKar35_2", "lblKar51", "lblKar52"})
            s.tekster[QString::fromUtf8(navn)] = kTom;
        // The whole grade list passes through here, including exam and elective fields. Those
        // without an item on page 1 drop out at the name check: field 93 gives lblKar93, which is
        // not laid out. A grade with blank text is written as dashes.
        for (const Karakter& k : karakterer) {
            const QString t = KarakterTekst(k.felt, k.verdi, w, k.merknad);
            for (const QString& navn : karakterelementer(k.felt))
                if (m_elementer[1].contains(navn))
                    s.tekster[navn] = t.trimmed().isEmpty() ? kTom : t;
        }
    }

    void side2(const Elevrad& e, const QVector<Karakter>& karakterer) {
        Side& s = nySide(2, e);
        const QString& w = e.malform;
        // Writes to the page record, not to the report item; the text reaches the item when
        // visSide runs.
        auto sett = [&s](const char* navn, const QString& t) {
            s.tekster[QString::fromUtf8(navn)] = t;
        };
        sett("lblTittel2", QStringLiteral("VITNEMÅL ") + m_ar.mid(5, 4));
        sett("rtEksamen", medNote(bmEllerAnnet(w, "Eleven har gått opp til avgangsprøve i:",
                                               "Eleven har teke del i avgangsprøve i:"),
                                  7));
        sett("rtTilvalg", medNote(bmEllerAnnet(w, "Tilvalgsfag", "Tilvalsfag"), 8));
        sett("rtTilvalgKarakter", medNote(bmEllerAnnet(w, "Eventuell(e) standpunktkarakter(er)",
                                                       "Eventuell(e) standpunktkarakter(ar)"),
                                          9));
        sett("lblSkriftlig", bmEllerAnnet(w, "Skriftlig", "Skriftleg"));
        sett("lblMuntlig", bmEllerAnnet(w, "Muntlig", "Munnleg"));
        sett("rtProsjekt", medNote(bmEllerAnnet(w, "Prosjektoppgaven", "Prosjektoppgåva"), 10));
        sett("lblProsjektInnledning",
             bmEllerAnnet(w,
                          "Eleven har deltatt i arbeidet med og gjennomført en avsluttende "
                          "prosjektoppgave i 10. klasse.",
                          "Eleven har teke del i arbeidet med og gjennomført ei avsluttande "
                          "prosjektoppgåve i 10. klasse."));
        sett("lblTema", bmEllerAnnet(w, "Overordnet tema for oppgaven:",
                                     "Overordna tema for oppgåva har våre:"));
        sett("lblDeltema",
             bmEllerAnnet(w, "Gruppens/elevens deltema:", "Gruppa/eleven sitt deltema har vore:"));
        // Both texts are stored even when no project is found, so that the empty strings replace
        // what the previous pupil's page showed.
        const auto [tema, deltema] = prosjekt(e.elevArId);
        sett("Tema", tema);
        sett("Deltema", deltema);
        sett("Merknad", e.merknad);
        sett("StedDato", m_stedDato);
        sett("Rektor", m_skole.rektor);
        // Up to 2002-2003 the signature line names the teachers found for the class; from
        // 2003-2004 it names the pupil's own contact teacher.
        if (m_ar <= QStringLiteral("2002-2003")) {
            sett("Lerer", klassestyrere(e.klasseId));
            sett("LererTekst", nnEllerBm(w, "Klassestyrar", "Klassestyrer"));
        } else {
            sett("Lerer", Personalnavn(e.kontaktlerer));
            sett("LererTekst", nnEllerBm(w, "Kontaktlærar", "Kontaktlærer"));
        }
        for (int k = 1; k <= 3; ++k)
            for (const char* p : {"lblEksamenFagnavn", "lblEksamenType", "lblEksamenKar"})
                s.tekster[QString::fromUtf8(p) + QString::number(k)] = kTom;
        for (const char* p : {"lblTilvalgsfagNavn", "lblTilvalgsfagSkriftlig",
                              "lblTilvalgsfagMuntlig", "lblTilvalgsfagProsjekt"})
            sett(p, kTom);
        // Counts exams that have a text. Blank grades are skipped before the count, so they use up
        // none of the three lines, and the lines fill from the top in the order of the list.
        int prove = 0;
        for (const Karakter& k : karakterer) {
            const QString t = KarakterTekst(k.felt, k.verdi, w, k.merknad);
            if (t.trimmed().isEmpty())
                continue;
            if (erEksamen(k.felt)) {
                // Room for three exams; a fourth is not printed.
                if (++prove > 3)
                    continue;
                const QString n = QString::number(prove);
                s.tekster[QStringLiteral("lblEksamenFagnavn") + n] =
                    Eksamensfag(erBokmal(w) ? k.fagBM : k.fagNN);
                s.tekster[QStringLiteral("lblEksamenType") + n] = Eksamensform(k.felt, w);
                // A "?" prints as an empty space in place of the dashes, while the subject and
                // exam form on the same line are still shown.
                s.tekster[QStringLiteral("lblEksamenKar") + n] =
                    t == QStringLiteral("?") ? QString() : t;
            } else if (k.felt == 47) {
                // Field 47 supplies the name of the elective subject as its text; fields 48 to 50
                // supply the grades under it.
                sett("lblTilvalgsfagNavn", t);
            } else if (k.felt == 48) {
                sett("lblTilvalgsfagSkriftlig", t);
            } else if (k.felt == 49) {
                sett("lblTilvalgsfagMuntlig", t);
            } else if (k.felt == 50) {
                sett("lblTilvalgsfagProsjekt", t);
            }
        }
    }

    // Reads the spring term ('V') at the current school. With several projects the one with the
    // lowest Id is used; with none the result is two empty strings.
    static std::pair<QString, QString> prosjekt(int elevArId) {
        QSqlQuery q = DM_Skjema->dbData.exec(
            QStringLiteral("SELECT OverordnetTema, DelTema FROM ElevProsjekt WHERE ElevArId = ? "
                           "AND SkoleId = ? AND Termin = 'V' ORDER BY Id"),
            {elevArId, BrukerTilgang.SkoleId});
        if (!q.next())
            return {};
        return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    }

    void visSide(ReportBand& b) {
        const int rad = b.pipeline()->value(QStringLiteral("Sidenr")).toInt();
        // An index outside m_sider leaves the band as it was.
        if (rad < 0 || rad >= m_sider.size())
            return;
        const Side& s = m_sider[rad];
        // Both layouts are gone through for each row, because the items are reused from page to
        // page: those of the other page must be hidden as well as this page's shown.
        for (int side = 1; side <= 2; ++side)
            for (const QString& navn : m_elementer[side]) {
                ReportItem* item = b.item(navn);
                if (!item)
                    continue;
                item->setVisible(side == s.nr);
                if (s.tekster.contains(navn))
                    item->setText(s.tekster.value(navn));
            }
        // Must come after the loop, which has just made this item visible along with the rest of
        // its page. Here it is hidden again unless nySide stored a text for it.
        const QString n = QString::number(s.nr);
        if (ReportItem* ugyldig = b.item(QStringLiteral("lblIkkeGyldig") + n))
            ugyldig->setVisible(s.tekster.contains(QStringLiteral("lblIkkeGyldig") + n));
    }

    // Two entries per pupil, page 1 and then page 2; the values in m_rader point into this list by
    // position.
    QVector<Side> m_sider;
    // Item names by page, indexed directly with the page numbers 1 and 2.
    QStringList m_elementer[3];
    ReportTable m_rader{QStringList{QStringLiteral("Sidenr")}};
    const QString m_ar; // the school year printed
    QString m_stedDato;
    Skoledata m_skole;
    // Read once and used for each pupil, since the captions depend on the school year and not on
    // the pupil.
    QVector<Fagtekst> m_fag;
};

} // namespace

// Registers the Sami variant along with this form, so one call covers both. The factory makes a
// new form on each call, and the database reading for the whole selection takes place in that
// constructor.
void RegistrerVitnemal2002() {
    RegistrerVitnemal2002Samisk();
    RegistrerRapportskjema(QStringLiteral("TRapp_038"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_038(eier, u); });
}
