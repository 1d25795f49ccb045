/*
 * Checks the report engine from data to paper. Most tests put rows in a table, read them through a
 * pipeline, lay out bands and items in a report, and let ReportEngine::generate turn it into a
 * document of placed items, whose texts and positions in millimetres are then compared. Later
 * tests send such documents on to PDF files, the print dialog, the preview and text dumps. Table,
 * pipeline and report are handed on by pointer, so each test declares them in that order and they
 * outlive what reads them.
 */
#include "TestReport.h"

#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"

#include "Papirkontroll.h"
#include "PdfOrd.h"
#include "ReferenceFile.h"
#include "TestMain.h"
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

SKOLE_TEST(TestReport);

namespace {

// A4 portrait with 20 mm margins: the printable area runs from 20 to 277 mm.
constexpr double PageTop = 20;
constexpr double PageBottom = 277;

// Rows "Navn 1" ... with a class key that changes every `perClass` rows.
ReportTable namesTable(int rows, int perClass = 1000) {
    ReportTable table({QStringLiteral("Navn"), QStringLiteral("Klasse")});
    // Integer division numbers the classes from 1: with 50 rows per class, row 50 gives 49 / 50 +
    // 1 = 1 and row 51 gives 50 / 50 + 1 = 2. With the default of 1000 the short lists have one
    // class.
    for (int i = 1; i <= rows; ++i)
        table.appendRow({QStringLiteral("Navn %1").arg(i),
                         QStringLiteral("Klasse %1").arg((i - 1) / perClass + 1)});
    return table;
}

// A list with a 10 mm page header, 6 mm rows and a 10 mm footer "Side N av M".
void buildList(Report& report, DataPipeline* pipe) {
    // The pipeline may be null: the detail band then prints once, which a test with only a
    // sub-report in it relies on. Many expected positions below build on the heights set here, so
    // a change of one moves them all.
    report.setPipeline(pipe);
    report.band(BandKind::PageHeader, 10)->addText("lblTittel", {0, 0, 170, 8}, "Liste");
    report.band(BandKind::Detail, 6)->addDataText("Navn", {0, 0, 80, 5}, "Navn");
    report.band(BandKind::PageFooter, 10)
        ->addSystemValue("Side", {120, 2, 50, 5}, SystemValue::PageNofM, "Side %1 av %2");
}

// Texts come page by page and, within a page, in the order they were placed. Comparing the whole
// list therefore shows a row that is lost, doubled or out of order at a page break.
QStringList textsOf(const ReportDocument& doc, const QString& item) {
    QStringList result;
    for (const ReportPage& page : doc.pages()) {
        for (const PlacedItem& placed : page.itemsNamed(item))
            result.append(placed.text);
    }
    return result;
}

// Counts the page objects in the raw bytes. The lookahead keeps out the page tree's own "/Type
// /Pages" entry, which would make the count too high. Binary streams turn into odd characters in
// the conversion, but the plain ASCII dictionary entries are still found.
int pdfPageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromUtf8(pdf).count(page));
}

} // namespace

void TestReport::paginatesWithPageNofM() {
    const ReportTable table = namesTable(100);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    const ReportDocument doc = ReportEngine::generate(report);

    // 237 mm between header and footer hold 39 rows of 6 mm: 39 + 39 + 22.
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(doc.page(0).itemsNamed("Navn").size(), 39);
    QCOMPARE(doc.page(2).itemsNamed("Navn").size(), 22);
    // The full list is compared, not just the counts, since 39 and 22 rows could also come out
    // with one row repeated and another missing.
    QStringList expected;
    for (int i = 1; i <= 100; ++i)
        expected << QStringLiteral("Navn %1").arg(i);
    QCOMPARE(textsOf(doc, "Navn"), expected);
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = doc.page(p);
        // value(0) gives an empty item when the footer is missing, so the comparison fails with a
        // message, where first() on an empty list would stop the whole run.
        QCOMPARE(page.itemsNamed("Side").value(0).text, QStringLiteral("Side %1 av 3").arg(p + 1));
        QCOMPARE(page.itemsNamed("lblTittel").size(), 1);
        QCOMPARE(page.itemsNamed("lblTittel").first().rect.top(), PageTop);
        for (const PlacedItem& row : page.itemsNamed("Navn")) {
            // Positions are sums of floating-point millimetres, so a row may touch the header or
            // footer edge within 0.001 mm without counting as an overlap.
            QVERIFY(row.rect.top() >= PageTop + 10 - 0.001);
            QVERIFY2(row.rect.bottom() <= PageBottom - 10 + 0.001, qPrintable(row.text));
        }
        // The footer sits at the foot of the printable area.
        QCOMPARE(page.itemsNamed("Side").first().rect.top(), PageBottom - 10 + 2);
    }
}

// With no records, page header, summary and page footer still print on a single page, while detail
// rows and the group heading add no text. The expected list also fixes the order: header, summary,
// footer.
void TestReport::emptyPipelineKeepsHeadings() {
    const ReportTable table = namesTable(0);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    report.addGroup("Klasse", "Klasse", 8, 0)
        .header->addDataText("KlasseNavn", {0, 0, 80, 6}, "Klasse");
    report.band(BandKind::Summary, 6)->addText("lblAntall", {0, 0, 50, 5}, "Antall elever: 0");
    const ReportDocument doc = ReportEngine::generate(report);
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.page(0).texts(), (QStringList{"Liste", "Antall elever: 0", "Side 1 av 1"}));
}

void TestReport::skipsRecordsOfADataset() {
    Dataset ds(QStringLiteral("mem"));
    ds.defineFields({{QStringLiteral("Navn"), FieldType::Memo, 0, {}},
                     {QStringLiteral("Sluttet"), FieldType::Logical, 0, {}}});
    ds.open();
    // Every even pupil is marked as having left, so the skip rule below takes out numbers 2 and 4
    // and leaves 1, 3 and 5.
    for (int i = 1; i <= 5; ++i) {
        ds.insert();
        ds.setValue(QStringLiteral("Navn"), QStringLiteral("Elev %1").arg(i));
        ds.setValue(QStringLiteral("Sluttet"), i % 2 == 0);
        ds.post();
    }
    DatasetPipeline pipe(&ds);
    // The rule is asked with the pipeline standing on the record in question; answering true
    // leaves that record out of the report. The rows themselves stay in the dataset.
    pipe.setSkipRecord([](const DataPipeline& p) { return p.value("Sluttet").toBool(); });
    Report report;
    report.setPipeline(&pipe);
    QStringList seenInDataset;
    // The handler reads the dataset directly, not the item. The two lists agree only if skipped
    // records never reach the handler and the dataset stands on the very row being printed.
    ReportItem* navn = report.band(BandKind::Detail, 6)->addDataText("Navn", {0, 0, 80, 5}, "Navn");
    // Handlers may read the dataset itself: its current row follows the report.
    navn->setBeforePrint([&](ReportItem&) { seenInDataset << ds.text(QStringLiteral("Navn")); });
    const ReportDocument doc = ReportEngine::generate(report);
    const QStringList expected{"Elev 1", "Elev 3", "Elev 5"};
    QCOMPARE(textsOf(doc, "Navn"), expected);
    QCOMPARE(seenInDataset, expected);
}

void TestReport::groupsStartNewPagesAndNumberPerGroup() {
    // 3 classes of 50 pupils: each class takes two pages (39 + 11 rows).
    const ReportTable table = namesTable(150, 50);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    // The three settings work together: newPage opens a fresh page for each class,
    // restartPageNumber makes both the page number and the total belong to the class, and
    // reprintHeader repeats the heading when the class runs on to another page.
    ReportGroup& group = report.addGroup("Klasse", "Klasse", 8, 6);
    group.newPage = true;
    group.restartPageNumber = true;
    group.reprintHeader = true;
    group.header->addDataText("KlasseNavn", {0, 0, 80, 6}, "Klasse");
    // The text is worked out each time the header prints. context().reprint is true only for the
    // repeated heading, so the first page of a class gets an empty text here.
    group.header->addCalcText("Forts", {90, 0, 60, 6}, [&report](const ReportItem&) {
        return report.context().reprint ? QStringLiteral("forts.") : QString();
    });
    // The counter lives outside the report and the handlers share it: the group header sets it to
    // zero, each detail row adds one, and the footer reads it after the last row. The engine must
    // call them in that order for the footer to say 50.
    int rows = 0;
    report.detail()->setBeforePrint([&rows](ReportBand&) { ++rows; });
    // A repeated header runs its handlers again; the count must survive it.
    group.header->setBeforeGenerate([&](ReportBand&) {
        // Without this condition the heading repeated on a class's second page would clear the
        // count, and the footer would show only the rows of that page.
        if (!report.context().reprint)
            rows = 0;
    });
    group.footer->addCalcText("Antall", {0, 0, 80, 5}, [&rows](const ReportItem&) {
        return QStringLiteral("Antall: %1").arg(rows);
    });
    report.pageHeader()->addDataText("ToppKlasse", {100, 0, 40, 5}, "Klasse");
    report.pageFooter()->addDataText("FotKlasse", {0, 2, 40, 5}, "Klasse");
    const ReportDocument doc = ReportEngine::generate(report);

    QCOMPARE(doc.pageCount(), 6);
    for (int p = 0; p < 6; ++p) {
        const ReportPage& page = doc.page(p);
        // Two pages per class: page index 3 gives 3 / 2 + 1 = class 2 and 3 % 2 + 1 = page 2 of 2.
        // Odd indexes are the continued pages, where the footer's count is also expected.
        const QString klasse = QStringLiteral("Klasse %1").arg(p / 2 + 1);
        // The header repeats on the group's second page, marked as continued.
        QCOMPARE(page.itemsNamed("KlasseNavn").value(0).text, klasse);
        // Page header and footer show the class of the page, not the next one.
        QCOMPARE(page.itemsNamed("ToppKlasse").value(0).text, klasse);
        QCOMPARE(page.itemsNamed("FotKlasse").value(0).text, klasse);
        QCOMPARE(page.itemsNamed("Forts").value(0).text,
                 p % 2 ? QStringLiteral("forts.") : QString());
        QCOMPARE(page.itemsNamed("Side").value(0).text,
                 QStringLiteral("Side %1 av 2").arg(p % 2 + 1));
        QCOMPARE(page.hasText("Antall: 50"), p % 2 == 1);
        QCOMPARE(page.pageNumber(), p % 2 + 1);
    }
    // Each class's first pupil opens its first page; its last closes the second one.
    QCOMPARE(doc.pagesWithText("Navn 51"), QVector<int>{2});
    QCOMPARE(doc.pagesWithText("Navn 100"), QVector<int>{3});
}

void TestReport::keepTogetherMovesGroup() {
    // Class 1 fills 30 rows; class 2 (12 rows) would not fit under it and moves whole.
    ReportTable table = namesTable(30, 30);
    // These rows carry the next class key, so the group changes right after row 30. Their own
    // names tell them apart from class 1 when pages are looked up by text.
    for (int i = 1; i <= 12; ++i)
        table.appendRow({QStringLiteral("B %1").arg(i), QStringLiteral("Klasse 2")});
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    ReportGroup& group = report.addGroup("Klasse", "Klasse", 8, 0);
    group.header->addDataText("KlasseNavn", {0, 0, 80, 6}, "Klasse");
    {
        // First without keepTogether: class 1 takes 8 + 30 * 6 = 188 of the 237 mm, leaving 49 mm.
        // The heading and some rows of class 2 fit there, so the class is split over the break.
        const ReportDocument doc = ReportEngine::generate(report);
        QCOMPARE(doc.pagesWithText("B 1"), QVector<int>{0});
        QCOMPARE(doc.pagesWithText("B 12"), QVector<int>{1});
    }
    // The same report is generated again with only this setting changed. Class 2 needs 8 + 12 * 6
    // = 80 mm and has 49, so heading and rows all move, and the heading lands right under the page
    // header.
    group.keepTogether = true;
    const ReportDocument doc = ReportEngine::generate(report);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.pagesWithText("Klasse 2"), QVector<int>{1});
    QCOMPARE(doc.pagesWithText("B 1"), QVector<int>{1});
    QCOMPARE(doc.page(1).itemsNamed("KlasseNavn").first().rect.top(), PageTop + 10);
}

void TestReport::twoPassKnowsPageCount() {
    const ReportTable table = namesTable(50);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    QVector<int> seen;
    // Packs two values into one number: pass 1 with an unknown page count gives 1 * 10 + 0 = 10,
    // and pass 2 with two pages gives 22. The footer runs once a page, so each pass adds two
    // numbers.
    report.pageFooter()->setBeforePrint(
        [&](ReportBand&) { seen << report.context().pass * 10 + report.context().pageCount; });
    ReportEngine::generate(report);
    // In a single pass the page count reads 0 in handlers, even though the "Side N av M" text does
    // get its total. Only a handler that needs the count itself requires two passes.
    QCOMPARE(seen, (QVector<int>{10, 10}));
    seen.clear();
    // In two-pass mode handlers run again for every page. One that gathers values, as this one
    // does, therefore sees them twice, and must look at the pass or start over if it wants a
    // single set.
    report.setTwoPass(true);
    const ReportDocument doc = ReportEngine::generate(report);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(seen, (QVector<int>{10, 10, 22, 22}));
}

void TestReport::richTextStretchesOverPageBreak() {
    Report report;
    report.band(BandKind::PageFooter, 10)
        ->addSystemValue("Side", {0, 0, 50, 5}, SystemValue::PageNumber);
    // A title that uses most of page 1, then a diploma text of 40 paragraphs.
    report.band(BandKind::Title, 200)->addText("Topp", {0, 0, 50, 5}, "Topp");
    // Each paragraph is short enough for one line, so 40 paragraphs should give 40 placed lines.
    // Of the 257 mm on page 1 the title takes 200 and the footer 10, which leaves 47 mm for the
    // text to start in.
    QString html;
    for (int i = 1; i <= 40; ++i)
        html += QStringLiteral("<p>Avsnitt <b>%1</b></p>").arg(i);
    ReportBand* detail = report.band(BandKind::Detail, 10);
    ReportItem* text = detail->addRichText("memTekst", {0, 0, 170, 10}, html);
    text->setFontSize(11);
    // Designed to start where the text's 10 mm box ends. The text grows far past that, so this
    // item has to be pushed down, and on to the page where the text ends.
    detail->addText("Etter", {0, 10, 50, 5}, "Etter");
    const ReportDocument doc = ReportEngine::generate(report);

    QVERIFY(doc.pageCount() >= 2);
    QStringList lines;
    for (const ReportPage& page : doc.pages()) {
        // A stretching text is placed as one item per line, all under the item's name. That lets a
        // page break fall between lines, and the bounds below check each line against the page by
        // itself.
        for (const PlacedItem& line : page.itemsNamed("memTekst")) {
            lines << line.text;
            QVERIFY(line.rect.top() >= PageTop - 0.001);
            QVERIFY2(line.rect.bottom() <= PageBottom - 10 + 0.001, qPrintable(line.text));
        }
    }
    QStringList expected;
    for (int i = 1; i <= 40; ++i)
        expected << QStringLiteral("Avsnitt %1").arg(i);
    QCOMPARE(lines, expected); // every line once, in order, none cut in two
    QVERIFY(!doc.page(0).itemsNamed("memTekst").isEmpty());
    QVERIFY(!doc.page(1).itemsNamed("memTekst").isEmpty());
    // The text continues at the top of page 2, and the item under it follows the text.
    QCOMPARE(doc.page(1).itemsNamed("memTekst").first().rect.top(), PageTop);
    const int last = doc.pageCount() - 1;
    QCOMPARE(doc.pagesWithText("Etter"), QVector<int>{last});
    // Both items are on the last page, so their positions can be compared directly: the item may
    // touch the last line but not start above its lower edge.
    QVERIFY(doc.page(last).itemsNamed("Etter").first().rect.top() >=
            doc.page(last).itemsNamed("memTekst").last().rect.bottom() - 0.001);
}

// A name under a signature line (60 mm, two lines high, 11 pt, floor 9 pt): it keeps its size
// when it fits, prints smaller on one line down to the floor, and only then wraps; it is
// never cut.
void TestReport::shrinkFloorShrinksBeforeWrapping_data() {
    QTest::addColumn<QString>("navn");
    QTest::addColumn<bool>("mindre");
    QTest::addColumn<bool>("brutt");
    // The two flags tell which step was taken: smaller print, or a broken line. They are never
    // both true here, because a name that is still too wide at the 9 pt floor goes back to 11 pt
    // before it wraps.
    QTest::newRow("fits") << QStringLiteral("Randi Rektorsen") << false << false;
    QTest::newRow("smaller") << QStringLiteral("Karl-Fredrik Bernhard Johannessen-Rødsten") << true
                             << false;
    QTest::newRow("wrapped") << QStringLiteral("Karl-Fredrik Bernhard Theodor Johannessen-Rødsten")
                             << false << true;
}

void TestReport::shrinkFloorShrinksBeforeWrapping() {
    QFETCH(QString, navn);
    QFETCH(bool, mindre);
    QFETCH(bool, brutt);
    Report report;
    // The box is 60 mm wide and 9.5 mm high, room for two lines at 11 pt. All four settings below
    // play a part: wrapping and shrinking must both be allowed, and the floor decides which of
    // them is used.
    ReportItem* item = report.band(BandKind::Title, 10)->addText("Navn", {0, 0, 60, 9.5}, navn);
    item->setFont(QFont(QStringLiteral("Times New Roman"), 11));
    item->setWordWrap(true);
    item->setShrinkToFit(true);
    item->setShrinkFloor(9);
    const PlacedItem p = ReportEngine::generate(report).page(0).itemsNamed("Navn").value(0);
    QCOMPARE(p.text, navn);
    QCOMPARE(p.wordWrap, brutt);
    QCOMPARE(p.font.pointSizeF() < 11, mindre);
    if (!brutt)
        QVERIFY(p.font.pointSizeF() >= 9);
    // Measures the name in the font it ended up with. A width of 1e6 means no wrapping, so an
    // unbroken name is checked for fitting on one line; a broken one is measured within 60 mm. The
    // limits allow 0.3 mm over the box.
    const QSizeF rom = measureWrappedText(p.text, p.font, brutt ? 60 : 1e6);
    QVERIFY2(rom.width() <= 60.3 && rom.height() <= 9.8, qPrintable(navn));
}

// A value from the data in a box of its own (11 pt Arial): one that fits prints as designed; one
// too wide wraps within the box at its own size, a label's long line as well; only what the box
// cannot hold wrapped prints smaller, as large as the box allows; nothing is cut.
void TestReport::dataTextWrapsBeforeShrinking_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QSizeF>("boks");
    QTest::addColumn<bool>("mindre");
    QTest::addColumn<bool>("brutt");
    // Only the first line is too wide for a 58 mm box. Wrapped at 11 pt the label takes four
    // lines, which a height of 25 mm holds and a height of 14 mm does not.
    const QString adresse = QStringLiteral("Karl-Fredrik Bernhard Johannessen-Rødsten\n"
                                           "Storgata 1\n9999 BYGDA");
    QTest::newRow("fits") << QStringLiteral("Randi Rektorsen") << QSizeF(60, 5) << false << false;
    QTest::newRow("label: long line wraps at its size")
        << adresse << QSizeF(58, 25) << false << true;
    QTest::newRow("label: wraps and shrinks in a low box")
        << adresse << QSizeF(58, 14) << true << true;
    QTest::newRow("one line in a two-line box wraps")
        << QStringLiteral("Karl-Fredrik Bernhard Johannessen-Rødsten") << QSizeF(60, 9.5) << false
        << true;
    // The same name as in the row above, but in a box with the height of one line. Wrapping cannot
    // help there, so the text shrinks and stays on one line.
    QTest::newRow("one line in a one-line box shrinks")
        << QStringLiteral("Karl-Fredrik Bernhard Johannessen-Rødsten") << QSizeF(60, 5) << true
        << false;
    // Two lines of 11 pt are taller than this 5 mm box, yet the text is neither wrapped nor
    // shrunk: each line fits the width, and line breaks in the data itself are left to run below
    // the box.
    QTest::newRow("label lines that fit stay")
        << QStringLiteral("Ola Nordmann\nStorgata 1") << QSizeF(58, 5) << false << false;
}

void TestReport::dataTextWrapsBeforeShrinking() {
    QFETCH(QString, tekst);
    QFETCH(QSizeF, boks);
    QFETCH(bool, mindre);
    QFETCH(bool, brutt);
    ReportTable table({"Felt"});
    table.appendRow({tekst});
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    // No wrap or shrink setting is made on the item, so the test covers what data text does by
    // default.
    ReportItem* item =
        report.band(BandKind::Detail, 30)->addDataText("Felt", QRectF(QPointF(0, 0), boks), "Felt");
    item->setFont(QFont(QStringLiteral("Arial"), 11));
    const PlacedItem p = ReportEngine::generate(report).page(0).itemsNamed("Felt").value(0);
    QCOMPARE(p.text, tekst);
    QCOMPARE(p.font.pointSizeF() < 11, mindre);
    QCOMPARE(p.wordWrap, brutt);
    // Measures the text the way it was laid out: within the box's width if it was wrapped,
    // otherwise with a width so large that only the line breaks in the data count.
    const auto rom = [&](const QFont& font) {
        return measureWrappedText(tekst, font, p.wordWrap ? boks.width() : 1e6);
    };
    const QSizeF trengs = rom(p.font);
    QVERIFY2(trengs.width() <= boks.width() + 0.3, qPrintable(tekst));
    // Height is checked only where the engine changed the layout. Text that keeps its size and its
    // own lines may be taller than the box, as the last data row is.
    if (p.wordWrap || mindre)
        QVERIFY2(trengs.height() <= boks.height() + 0.3, qPrintable(tekst));
    // As large as the box allows: a quarter point more would not fit wrapped.
    if (mindre) {
        // Tries a slightly larger font to show that the shrinking stopped in time. If a quarter
        // point more still fitted, the text would have been made smaller than necessary.
        QFont storre = p.font;
        storre.setPointSizeF(p.font.pointSizeF() + 0.25);
        const QSizeF da = measureWrappedText(tekst, storre, boks.width());
        // The larger text must break the width or the height. The height limit is the larger of
        // the box and the text's unwrapped height, so for a name in a 5 mm box it is the extra
        // line from wrapping that counts, not a single line being a little too tall.
        QVERIFY(da.width() > boks.width() + 0.005 ||
                da.height() >
                    qMax(boks.height(), measureWrappedText(tekst, storre, 1e6).height()) + 0.005);
    }
}

// The paper check finds a line of rich text where its paragraph's alignment draws it: a centred
// or right-aligned title overlaps a text beside it only where its ink is, not at the box's left.
void TestReport::paperCheckPlacesAlignedRichText_data() {
    QTest::addColumn<QString>("justering");
    QTest::addColumn<QRectF>("annen");
    QTest::addColumn<bool>("overlapper");
    // The rich text box is 190 mm wide and starts at 0. A right-aligned title ends at 190, inside
    // the other text's 170 to 190; a centred one lies around 95, inside 88 to 108. Comparing whole
    // boxes would report an overlap in all four rows.
    QTest::newRow("right-aligned into text at the right")
        << QStringLiteral("right") << QRectF(170, 0, 20, 5) << true;
    QTest::newRow("right-aligned clear of text at the left")
        << QStringLiteral("right") << QRectF(0, 0, 20, 5) << false;
    QTest::newRow("centred clear of text at the left")
        << QStringLiteral("center") << QRectF(0, 0, 20, 5) << false;
    QTest::newRow("centred into text in the middle")
        << QStringLiteral("center") << QRectF(88, 0, 20, 5) << true;
}

void TestReport::paperCheckPlacesAlignedRichText() {
    QFETCH(QString, justering);
    QFETCH(QRectF, annen);
    QFETCH(bool, overlapper);
    Report report;
    ReportBand* band = report.band(BandKind::Title, 20);
    // Both items stand at the top of the same band, so only their horizontal places decide whether
    // they meet.
    band->addRichText("rtTittel", {0, 0, 190, 6},
                      QStringLiteral("<p align=\"%1\">Utfall av sensur</p>").arg(justering));
    band->addText("Annen", annen, "Side 1 av 1");
    const QStringList funn = Papirkontroll::funn(ReportEngine::generate(report));
    // The exact number matters: besides a missed overlap, this also catches other findings about
    // the page. The check of the message below is skipped when the list is empty, as funn[0] would
    // not exist.
    QCOMPARE(funn.size(), overlapper ? 1 : 0);
    if (overlapper)
        QVERIFY2(funn[0].contains("overlapper"), qPrintable(funn[0]));
}

void TestReport::stretchingTextPushesItemsDown() {
    ReportTable table({"Merknad"});
    // The first record is one line and fits the designed 5 mm, the second has four lines and
    // grows. In the lists below, index 0 belongs to the short record and index 1 to the long one.
    table.appendRow({QStringLiteral("Kort")});
    table.appendRow({QStringLiteral("Linje 1\nLinje 2\nLinje 3\nLinje 4")});
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    ReportBand* detail = report.band(BandKind::Detail, 15);
    ReportItem* memo = detail->addDataText("Merknad", {0, 0, 100, 5}, "Merknad");
    // Both settings are on: the item may grow with its text and is placed line by line, which is
    // why the two records give 1 + 4 placed items further down.
    memo->setStretch(true);
    memo->setWordWrap(true);
    detail->addText("Under", {0, 6, 50, 4}, "Under");
    detail->addText("Ved", {110, 0, 50, 5}, "Ved"); // beside it: stays
    // Under the one beside: stays too, and what lies under a pushed item is pushed with it.
    detail->addText("UnderVed", {110, 6, 50, 4}, "Under ved");
    // Overlaps both columns in width, but starts at 11 mm, 1 mm under the item at 6 to 10 mm. When
    // that one is pushed down, this one must follow with the same 1 mm gap.
    detail->addText("UnderUnder", {0, 11, 160, 4}, "Under under");
    const ReportDocument doc = ReportEngine::generate(report);
    const ReportPage& page = doc.page(0);
    const QVector<PlacedItem> under = page.itemsNamed("Under");
    const QVector<PlacedItem> ved = page.itemsNamed("Ved");
    QCOMPARE(under.size(), 2);
    QCOMPARE(under[0].rect.top(), PageTop + 6); // short text: nothing moves
    QCOMPARE(ved[1].rect.top(), PageTop + 15);  // second band starts after the 15 mm band
    const double memoBottom = page.itemsNamed("Merknad").last().rect.bottom();
    QCOMPARE(page.itemsNamed("Merknad").size(), 5); // 1 + 4 lines
    // The item under the memo keeps its 1 mm gap below the grown memo.
    QVERIFY(qAbs(under[1].rect.top() - (memoBottom + 1)) < 0.01);
    // The item in the right column keeps its designed 6 mm distance from the one above it: the
    // memo grows to the left of them and has neither in its way.
    QCOMPARE(page.itemsNamed("UnderVed")[1].rect.top(), ved[1].rect.top() + 6);
    QVERIFY(qAbs(page.itemsNamed("UnderUnder")[1].rect.top() - (under[1].rect.bottom() + 1)) <
            0.01);
}

void TestReport::labelColumns_data() {
    QTest::addColumn<int>("startAt");
    QTest::addColumn<int>("order");
    QTest::addColumn<QPointF>("first");  // column, row of the first record
    QTest::addColumn<QPointF>("second"); // of the second
    // The enum travels through the data table as an int and is turned back where the columns are
    // set.
    const int across = int(ColumnOrder::AcrossThenDown);
    const int down = int(ColumnOrder::DownThenAcross);
    QTest::newRow("label 1") << 1 << across << QPointF(0, 0) << QPointF(1, 0);
    // Across first, with three columns: label 5 has (5 - 1) % 3 = column 1 and (5 - 1) / 3 = row
    // 1, both counted from 0. The next record takes column 2 of the same row.
    QTest::newRow("label 5: second row, middle") << 5 << across << QPointF(1, 1) << QPointF(2, 1);
    QTest::newRow("label 3: row wraps") << 3 << across << QPointF(2, 0) << QPointF(0, 1);
    QTest::newRow("down then across") << 1 << down << QPointF(0, 0) << QPointF(0, 1);
}

void TestReport::labelColumns() {
    QFETCH(int, startAt);
    QFETCH(int, order);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    const ReportTable table = namesTable(40);
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    report.setMargins({5, 5, 0, 0});
    // Three columns with 68 mm from one left edge to the next, the filling order, and the number
    // of the first label to use, counted from 1. With the 5 mm left margin this takes 5 + 3 * 68 =
    // 209 of the page's 210 mm.
    report.setColumns({3, 68, ColumnOrder(order), startAt});
    ReportBand* detail = report.band(BandKind::Detail, 35);
    detail->addShape("Boks", {0, 0, 63, 30});
    detail->addDataText("Felt", {5, 5, 58, 25}, "Navn");
    const ReportDocument doc = ReportEngine::generate(report);

    // Turns a position back into column and row. The 10 is the 5 mm margin plus the text's 5 mm
    // inside the label; a left edge of 146 gives (146 - 10) / 68 = column 2. Rounding takes up
    // small floating-point differences.
    auto cellOf = [](const PlacedItem& item) {
        return QPointF(qRound((item.rect.left() - 10) / 68), qRound((item.rect.top() - 10) / 35));
    };
    const QVector<PlacedItem> felt = doc.page(0).itemsNamed("Felt");
    QCOMPARE(felt[0].text, QStringLiteral("Navn 1"));
    QCOMPARE(cellOf(felt[0]), first);
    QCOMPARE(cellOf(felt[1]), second);
    // Skipped labels get neither text nor frame; a sheet holds 8 rows of 3.
    const int perPage = 3 * 8;
    // A start at label 5 leaves 24 - 4 = 20 records on the first sheet. The other 20 go to the
    // second, which starts at its first label: only the first sheet skips any.
    QCOMPARE(felt.size(), perPage - (startAt - 1));
    QCOMPARE(doc.page(0).itemsNamed("Boks").size(), felt.size());
    QCOMPARE(doc.page(1).itemsNamed("Felt").size(), 40 - felt.size());
    QCOMPARE(doc.page(1).itemsNamed("Felt").first().rect.topLeft(), QPointF(10, 10));
}

void TestReport::subReportPerMasterRow() {
    ReportTable pupils({"Id", "Navn"});
    pupils.appendRow({1, "Ada"});
    pupils.appendRow({2, "Bo"}); // no grades
    pupils.appendRow({3, "Cy"});
    ReportTable grades({"ElevId", "Fag", "Karakter"});
    // The rows are mixed on purpose: each pupil's grades must be picked out by key and still come
    // in the order of the table, so Norsk before Matematikk for pupil 1.
    grades.appendRow({1, "Norsk", "5"});
    grades.appendRow({3, "Norsk", "4"});
    grades.appendRow({1, "Matematikk", "6"});
    grades.appendRow({3, "Engelsk", "3"});
    grades.appendRow({3, "Musikk", "2"});
    TablePipeline master(&pupils);
    TablePipeline detailPipe(&grades);
    // Links the pipelines: for each pupil the detail pipeline gives the rows whose ElevId equals
    // the master's current Id. The child report needs no filter of its own.
    detailPipe.setMaster(&master, "Id", "ElevId");

    Report report;
    report.setPipeline(&master);
    ReportBand* detail = report.band(BandKind::Detail, 30);
    detail->addDataText("Navn", {0, 0, 60, 6}, "Navn");
    // The designed height of 10 mm is the room for two 5 mm rows. The items below move by the
    // difference between this and what the child report really fills.
    ReportItem* sub = detail->addSubReport("subFag", {10, 8, 150, 10});
    detail->addText("Slutt", {0, 20, 60, 5}, "Slutt");
    Report* child = sub->subReport();
    child->setPipeline(&detailPipe);
    ReportBand* row = child->band(BandKind::Detail, 5);
    row->addDataText("Fag", {0, 0, 60, 5}, "Fag");
    row->addDataText("Karakter", {70, 0, 20, 5}, "Karakter");
    const ReportDocument doc = ReportEngine::generate(report);

    const ReportPage& page = doc.page(0);
    // The child's rows come between the texts above and below them in the parent band. Bo has no
    // grades, so his two texts follow each other directly.
    QCOMPARE(page.texts(),
             (QStringList{"Ada", "Norsk", "5", "Matematikk", "6", "Slutt", "Bo", "Slutt", "Cy",
                          "Norsk", "4", "Engelsk", "3", "Musikk", "2", "Slutt"}));
    const QVector<PlacedItem> fag = page.itemsNamed("Fag");
    QCOMPARE(fag[0].rect.topLeft(), QPointF(30, PageTop + 8)); // in the item's place
    QCOMPARE(fag[1].rect.top(), PageTop + 13);
    // Band 1: two rows (10 mm, as designed); band 2: none (10 mm less); band 3: three (+5).
    const QVector<PlacedItem> slutt = page.itemsNamed("Slutt");
    QCOMPARE(slutt[0].rect.top(), PageTop + 20);
    QCOMPARE(slutt[1].rect.top(), PageTop + 30 + 10);
    // Bo's band shrinks from 30 to 20 mm, so the third begins 30 + 20 = 50 mm down. Its three rows
    // fill 15 mm instead of 10, which moves the closing text from 20 to 25 mm within the band.
    QCOMPARE(page.itemsNamed("Navn")[2].rect.top(), PageTop + 30 + 20);
    QCOMPARE(slutt[2].rect.top(), PageTop + 50 + 25);
}

void TestReport::subReportKeptTogether_data() {
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("rowsOnFirstPage");
    QTest::newRow("runs over the break") << false << 1;
    QTest::newRow("kept together") << true << 0;
}

void TestReport::subReportKeptTogether() {
    QFETCH(bool, keep);
    QFETCH(int, rowsOnFirstPage);
    ReportTable subjects({"Fag"});
    for (int i = 1; i <= 5; ++i)
        subjects.appendRow({QStringLiteral("Fag %1").arg(i)});
    TablePipeline pipe(&subjects);
    Report report;
    // Without a pipeline the detail band prints once, so the sub-report appears a single time.
    buildList(report, nullptr);
    // Header and title leave 7 mm of the first page: room for one 5 mm row.
    report.band(BandKind::Title, 230);
    // Height 0 and no item of its own make the sub-report the only content of the band. Otherwise
    // the band would take some of the 7 mm, and the count on the first page would depend on it.
    report.detail()->setHeight(0);
    report.detail()->removeItem("Navn");
    ReportItem* sub = report.detail()->addSubReport("subProgramfag", {0, 0, 170, 0});
    // The five rows need 25 mm and 7 mm are left. Allowed to split, one row stays and four move
    // on; kept together, all five start on page 2.
    sub->setKeepTogether(keep);
    sub->subReport()->setPipeline(&pipe);
    sub->subReport()->band(BandKind::Detail, 5)->addDataText("Fag", {0, 0, 60, 5}, "Fag");
    const ReportDocument doc = ReportEngine::generate(report);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.page(0).itemsNamed("Fag").size(), rowsOnFirstPage);
    QCOMPARE(doc.page(1).itemsNamed("Fag").size(), 5 - rowsOnFirstPage);
}

void TestReport::sectionSubReportHasOwnPages() {
    ReportTable pupils({"Id", "Navn"});
    pupils.appendRow({1, "Ada"});
    pupils.appendRow({2, "Bo"});
    ReportTable notes({"ElevId", "Tekst"});
    notes.appendRow({1, "Vedlegg for Ada"});
    notes.appendRow({2, "Vedlegg for Bo"});
    TablePipeline master(&pupils);
    TablePipeline notePipe(&notes);
    // Each pupil's section shows only that pupil's notes, since the section's pipeline follows the
    // record the main report stands on.
    notePipe.setMaster(&master, "Id", "ElevId");
    Report report;
    report.setLandscape(true);
    buildList(report, &master);
    ReportItem* sub = report.detail()->addSubReport("subVedlegg", {0, 6, 170, 0});
    // As a section the sub-report does not print inside the detail band. It gets pages of its own
    // after the page it is called from, and the main report goes on upon a new page afterwards.
    sub->setSection(true);
    Report* section = sub->subReport();
    section->setPipeline(&notePipe);
    section->band(BandKind::Detail, 6)->addDataText("Tekst", {0, 0, 100, 5}, "Tekst");
    section->band(BandKind::PageFooter, 8)
        ->addSystemValue("VedleggSide", {0, 0, 60, 5}, SystemValue::PageNofM, "Vedlegg %1 av %2");
    const ReportDocument doc = ReportEngine::generate(report);

    QCOMPARE(doc.pageCount(), 4);
    // The lookup compares whole texts: with a search inside texts, "Ada" would also be found on
    // page index 1, in "Vedlegg for Ada".
    QCOMPARE(doc.pagesWithText("Ada"), QVector<int>{0});
    QCOMPARE(doc.pagesWithText("Vedlegg for Ada"), QVector<int>{1});
    QCOMPARE(doc.pagesWithText("Bo"), QVector<int>{2});
    QCOMPARE(doc.pagesWithText("Vedlegg for Bo"), QVector<int>{3});
    // Each part has its own footer and numbering; the section follows the main paper.
    QCOMPARE(doc.page(0).itemsNamed("Side").value(0).text, QStringLiteral("Side 1 av 2"));
    QCOMPARE(doc.page(2).itemsNamed("Side").value(0).text, QStringLiteral("Side 2 av 2"));
    QCOMPARE(doc.page(1).itemsNamed("Side").size(), 0);
    QCOMPARE(doc.page(1).itemsNamed("VedleggSide").value(0).text, QStringLiteral("Vedlegg 1 av 1"));
    QCOMPARE(doc.page(3).itemsNamed("lblTittel").size(), 0);
    QCOMPARE(section->pageSize(), QSizeF(297, 210));
    // The section takes over landscape from the main report, so its page is 210 mm high. Its
    // footer starts at 210 less the 20 mm margin and its own 8 mm height, which is 182 mm.
    QCOMPARE(doc.page(1).itemsNamed("VedleggSide").first().rect.top(), 210 - 20 - 8.0);
}

void TestReport::beforePrintHidesBandAndChangesText() {
    const ReportTable table = namesTable(6);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    report.band(BandKind::Summary, 8)->addText("lblSum", {0, 0, 50, 5}, "Sum");
    // Hide every second record's band, and rename the third.
    report.detail()->setBeforeGenerate(
        [&pipe](ReportBand& band) { band.setVisible(pipe.recordNo() % 2 == 0); });
    // Record numbers start at 0, so the handler above shows numbers 0, 2 and 4. It sets visibility
    // both ways on every record, as a band once hidden would otherwise stay hidden.
    report.detail()->item("Navn")->setBeforePrint([](ReportItem& item) {
        if (item.text() == "Navn 3")
            item.setText("Endret");
    });
    report.setBeforePrint([](Report& r) { r.findItem("lblSum")->setVisible(false); });
    report.pageHeader()->setBeforePrint([](ReportBand& band) { band.setVisible(false); });
    const ReportDocument doc = ReportEngine::generate(report);
    // The handler on the item sees the field's value already filled in and may replace it. The new
    // text holds for that record only, as "Navn 5" after it shows.
    QCOMPARE(textsOf(doc, "Navn"), (QStringList{"Navn 1", "Endret", "Navn 5"}));
    // Hidden bands take no room.
    QCOMPARE(doc.page(0).itemsNamed("Navn")[1].rect.top(), PageTop + 6);
    QVERIFY(!doc.page(0).hasText("Liste"));
    QVERIFY(!doc.page(0).hasText("Sum"));
}

void TestReport::missingFieldPrintsNothing() {
    ReportTable table({"52-H"});
    table.appendRow({"4"});
    table.addField("52-V"); // a column added at run time reads as empty for old rows
    // The table has no such field yet; setting a value adds it, as the printed "5" shows.
    table.setValue(0, "53-H", "5");
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    ReportBand* detail = report.band(BandKind::Detail, 6);
    detail->addDataText("H", {0, 0, 10, 5}, "52-H");
    detail->addDataText("V", {10, 0, 10, 5}, "52-V");
    detail->addDataText("Ny", {20, 0, 10, 5}, "53-H");
    detail->addDataText("Mangler", {30, 0, 10, 5}, "99-H");
    const ReportDocument doc = ReportEngine::generate(report);
    // texts() leaves out empty texts, while the item of the unknown field is still placed, only
    // with nothing in it. Both are checked, so an unknown field neither fails the report nor
    // removes the item.
    QCOMPARE(doc.page(0).texts(), (QStringList{"4", "5"}));
    QCOMPARE(doc.page(0).itemsNamed("Mangler").size(), 1);
}

void TestReport::imageKeepsAspect() {
    QTemporaryDir dir;
    const QString file = dir.filePath("bilde.png");
    // Twice as wide as it is high, so that fitting it into a square box shows whether the
    // proportions are kept: 40 mm of width gives 20 mm of height.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file));
    ReportTable table({"Bildefil"});
    table.appendRow({file});
    table.appendRow({dir.filePath("mangler.png")});
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    ReportItem* img = report.band(BandKind::Detail, 40)->addImage("Bilde", {0, 0, 40, 40});
    img->setField("Bildefil");
    const ReportDocument doc = ReportEngine::generate(report);
    // Both records place a picture item, also the one whose file does not exist. The missing file
    // only matters when the page is painted.
    QCOMPARE(doc.page(0).itemsNamed("Bilde").size(), 2);
    // Painting a missing file draws nothing and does not fail; the picture plays back.
    // Played on a device of another resolution than the picture's (127 dpi: 5 pixels/mm),
    // as a printer or PDF writer would.
    QImage target(210 * 5, 297 * 5, QImage::Format_RGB32);
    // 5000 dots per metre is 5 per millimetre, the same scale as given to paint(), so a point in
    // millimetres times 5 is its pixel.
    target.setDotsPerMeterX(5000);
    target.setDotsPerMeterY(5000);
    target.fill(Qt::white);
    QPainter painter(&target);
    doc.page(0).paint(painter, 5);
    // The painter must be finished with the image before its pixels are read.
    painter.end();
    // 40 x 20 mm of red, centred in the 40 x 40 box at (20, 20): from 30 to 50 mm down.
    QCOMPARE(target.pixelColor(5 * 40, 5 * 32), QColor(Qt::red));
    QCOMPARE(target.pixelColor(5 * 40, 5 * 48), QColor(Qt::red));
    QCOMPARE(target.pixelColor(5 * 40, 5 * 28), QColor(Qt::white));
    QCOMPARE(target.pixelColor(5 * 62, 5 * 40), QColor(Qt::white));
}

void TestReport::pdfHasPagesAndMetadata() {
    const ReportTable table = namesTable(100);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    const ReportDocument doc = ReportEngine::generate(report);
    QTemporaryDir dir;
    const QString path = dir.filePath("rapport.pdf");
    {
        // The inner block closes the old file before the PDF is written, as an open file cannot be
        // replaced on every platform.
        QFile old(path); // an earlier file is replaced
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("gammel");
    }
    QString error;
    QVERIFY2(ReportOutput::writePdf(doc, path, "Orv Skole", "Export to PDF!", &error),
             qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The content is checked as raw bytes. The header at the very start shows that nothing of the
    // old content is left in front of it.
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfPageCount(pdf), 3);
    QVERIFY(pdf.contains("Orv Skole"));
    // The folder holds the finished file and nothing else, so no temporary file is left behind
    // after writing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"rapport.pdf"});
}

void TestReport::tabsReachTheirStopsOnPaper_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("stretch");
    QTest::newRow("stretching text") << true << true;
    QTest::newRow("wrapped in its box") << true << false;
    QTest::newRow("one line") << false << false;
}

// A tab on paper moves on to the next 12.5 mm stop, however the text is laid out: the two
// signing places of a closing text stand apart as the user typed them.
void TestReport::tabsReachTheirStopsOnPaper() {
    QFETCH(bool, wrap);
    QFETCH(bool, stretch);
    Report report;
    // Four tabs stand between the two words. The distance is measured on the finished PDF, since a
    // text layout with other tab stops would still give the right text.
    ReportItem* text = report.band(BandKind::Title, 10)
                           ->addText("mmoBunn", {0, 0, 170, 5},
                                     QStringLiteral("Skolekontor.\t\t\t\tUnderskrift."));
    text->setFontSize(10);
    text->setWordWrap(wrap);
    text->setStretch(stretch);
    const ReportDocument doc = ReportEngine::generate(report);
    // The wide gap must not be reported as a fault by the paper check either, in any of the three
    // layouts.
    QVERIFY(Papirkontroll::funn(doc).isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath("rapport.pdf");
    QVERIFY(ReportOutput::writePdf(doc, path, "Orv Skole", "Faner"));
    // Reads the words back from the PDF with their places in millimetres; the page number in the
    // lookups below counts from 1.
    const QVector<PdfOrd> words = OrdIPdf(path);
    const QRectF first = OrdPaSide(words, 1, QStringLiteral("Skolekontor."));
    const QRectF second = OrdPaSide(words, 1, QStringLiteral("Underskrift."));
    // Gathers every word with its left edge, used only as the message when one of the two is not
    // found.
    QStringList all;
    for (const PdfOrd& w : words)
        all << QStringLiteral("%1@%2").arg(w.tekst).arg(w.mm.left());
    QVERIFY2(!first.isNull() && !second.isNull(), qPrintable(all.join(u' ')));
    // The tops must agree, or the second word has been wrapped on to a line of its own and its
    // left edge says nothing about the tabs.
    QCOMPARE_LT(qAbs(first.top() - second.top()), 0.3);
    // From the first word's end the first tab reaches the next stop, each further tab 12.5 mm.
    const double stop = (std::floor(first.width() / 12.5) + 1) * 12.5;
    QCOMPARE_LT(qAbs(second.left() - first.left() - (stop + 3 * 12.5)), 0.5);
}

void TestReport::pdfFailureLeavesNoFile() {
    Report report;
    report.band(BandKind::Title, 10)->addText("x", {0, 0, 10, 5}, "x");
    const ReportDocument doc = ReportEngine::generate(report);
    QTemporaryDir dir;
    // The folder in the path does not exist, so the file cannot be created there. Writing must
    // fail with a message and not make the folder.
    const QString path = dir.filePath("mangler/rapport.pdf");
    QString error;
    QVERIFY(!ReportOutput::writePdf(doc, path, "Orv Skole", "T", &error));
    // Only the end of the message is compared, as what comes before it depends on the temporary
    // folder.
    QVERIFY2(error.endsWith(QStringLiteral("kunne ikke lagres. Mappen finnes ikke.")),
             qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestReport::printGoesThroughDialog() {
    const ReportTable table = namesTable(50);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    const ReportDocument doc = ReportEngine::generate(report);
    QTemporaryDir dir;
    const QString path = dir.filePath("utskrift.pdf");
    QPrinter printer;
    // Printing to a PDF file lets the test run without a printer and gives a result whose pages
    // can be counted.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QString asked;
    {
        // Answers the dialog in place of a user, for as long as the object lives. The block ends
        // that before the next answerer, which accepts, is set up.
        Dialogs::ScopedAnswerer cancel([&](const Dialogs::Question& q) {
            asked = q.text;
            return int(QDialog::Rejected);
        });
        // A rejected dialog gives false, and no output is started: the file must not exist
        // afterwards.
        QVERIFY(!ReportOutput::printWithDialog(doc, printer));
    }
    QCOMPARE(asked, QStringLiteral("dlgSkrivUt"));
    QVERIFY(!QFile::exists(path));
    Dialogs::ScopedAnswerer ok([](const Dialogs::Question&) { return int(QDialog::Accepted); });
    // Filled beforehand so that the check below shows the call clearing the message on success,
    // not just leaving it alone.
    QString error = "x";
    QVERIFY(ReportOutput::printWithDialog(doc, printer, nullptr, &error));
    QVERIFY(error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(pdfPageCount(file.readAll()), 2);
}

// A two-sided report asks for long-edge two-sided printing, a one-sided one for one side (a job
// before it may have left two-sided on); the print dialog opens on that setting.
void TestReport::twoSidedPrinting() {
    const ReportTable table = namesTable(50);
    TablePipeline pipe(&table);
    for (bool twoSided : {true, false}) {
        Report report;
        buildList(report, &pipe);
        report.setTwoSided(twoSided);
        const ReportDocument doc = ReportEngine::generate(report);
        // The setting is read from the document, so it must have been carried over from the report
        // when the pages were made.
        QCOMPARE(ReportOutput::duplexFor(doc),
                 twoSided ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    }
}

void TestReport::previewPagingAndZoom() {
    const ReportTable table = namesTable(100);
    TablePipeline pipe(&table);
    Report report;
    buildList(report, &pipe);
    ReportPreview preview;
    preview.resize(1200, 600);
    preview.show();
    ReportViewer* viewer = preview.viewer();
    // The spy is connected before the report is set, so it records every page change from the
    // first one on.
    QSignalSpy pages(viewer, &ReportViewer::pageChanged);
    viewer->setReport(&report);
    QCOMPARE(viewer->pageCount(), 3);
    QCOMPARE(viewer->currentPage(), 1);
    // A page beyond the end goes to the last page, and going back from page 1 stays there. Page
    // numbers in the viewer start at 1, while those of the document start at 0.
    viewer->gotoPage(9999);
    QCOMPARE(viewer->currentPage(), 3);
    viewer->priorPage();
    QCOMPARE(viewer->currentPage(), 2);
    viewer->firstPage();
    viewer->priorPage();
    QCOMPARE(viewer->currentPage(), 1);
    viewer->lastPage();
    QCOMPARE(pages.last().first().toInt(), 3);
    auto* pageEdit = preview.findChild<QLineEdit*>("txtSide");
    QCOMPARE(pageEdit->text(), QStringLiteral("3"));
    // Typing in the field changes nothing until Return is pressed; only then does the viewer move.
    pageEdit->setText("2");
    QTest::keyClick(pageEdit, Qt::Key_Return);
    QCOMPARE(viewer->currentPage(), 2);
    // What is no page number is told and stays for mending; the page stays ("2,5" is no 25).
    QStringList told;
    // The handler is shared by the program and holds a reference to the local list. It must be
    // taken away again before the list goes out of scope, or a later error would write to a dead
    // object.
    DataWidgets::setErrorHandler([&told](const QString& m) { told << m; });
    for (const QString& typed :
         {QStringLiteral("2,5"), QStringLiteral("1.5"), QStringLiteral("1 000"),
          QStringLiteral("-1"), QStringLiteral("abc"), QStringLiteral("12345678901")}) {
        // Marks the refused text from the round before, so that the new keys replace it. The keys
        // are sent one by one, as a user would type, so a character dropped on the way would show
        // in the comparison of the field's text.
        pageEdit->selectAll();
        QTest::keyClicks(pageEdit, typed);
        QTest::keyClick(pageEdit, Qt::Key_Return);
        // An empty list gives the index -1, for which value() returns an empty text, so a missing
        // message fails the comparison instead of crashing. The longest entry, 12345678901, has
        // digits only but is too large for a 32-bit int.
        QCOMPARE(told.value(told.size() - 1),
                 QStringLiteral("«%1» er ikke et gyldig tall i dette feltet.").arg(typed));
        QCOMPARE(pageEdit->text(), typed);
        QCOMPARE(viewer->currentPage(), 2);
    }
    // Six entries and six messages: each is told once, not a second time when the field is changed
    // again.
    QCOMPARE(told.size(), 6);
    DataWidgets::setErrorHandler({});
    QCOMPARE(preview.findChild<QLabel*>("lblAntallSider")->text(), QStringLiteral("av 3"));

    // A wide window: the whole page is smaller than the page width.
    viewer->setZoomMode(ReportViewer::ZoomMode::WholePage);
    const int whole = viewer->zoomPercent();
    viewer->setZoomMode(ReportViewer::ZoomMode::PageWidth);
    const int width = viewer->zoomPercent();
    QVERIFY2(whole < width, qPrintable(QStringLiteral("%1 %2").arg(whole).arg(width)));
    viewer->setZoomPercent(150);
    // Setting a percentage also leaves the page width mode; otherwise the zoom would still follow
    // the window.
    QCOMPARE(viewer->zoomMode(), ReportViewer::ZoomMode::Percent);
    QCOMPARE(viewer->zoomPercent(), 150);
    // Zooming moves along fixed steps and not by a fixed amount: 150 goes up to 200, then down by
    // way of 150 to 125.
    viewer->zoomIn();
    QCOMPARE(viewer->zoomPercent(), 200);
    viewer->zoomOut();
    viewer->zoomOut();
    QCOMPARE(viewer->zoomPercent(), 125);
    QCOMPARE(preview.findChild<QLabel*>("lblZoom")->text(), QStringLiteral("125 %"));

    // A margin change regenerates on the same page.
    report.setMargins({30, 20, 20, 20});
    // The viewer does not notice a changed report by itself; regenerate() builds the document
    // anew. The first margin is the left one, so the names now start at 30 mm.
    viewer->regenerate();
    QCOMPARE(viewer->currentPage(), 2);
    QCOMPARE(viewer->document().page(0).itemsNamed("Navn").first().rect.left(), 30.0);
}

namespace {

// A table row of a protocol: a memo that grows, framed by a box and cut by a vertical rule that
// both stretch with the band.
void buildFramedRows(Report& report, DataPipeline* pipe) {
    report.setPipeline(pipe);
    ReportBand* detail = report.band(BandKind::Detail, 8);
    // The memo ends at 1 + 5 = 6 mm in a band of 8, so there are 2 mm under it. The tests below
    // expect the same 2 mm under a memo that has grown.
    ReportItem* memo = detail->addDataText("Merknad", {42, 1, 100, 5}, "Merknad");
    memo->setStretch(true);
    memo->setWordWrap(true);
    detail->addShape("Ramme", {0, 0, 150, 8})->setStretchWithBand(true);
    detail->addLine("Strek", {40, 0, 0, 8})->setStretchWithBand(true);
    detail->addLine("Fast", {145, 0, 0, 8}); // does not stretch
}

ReportTable memoTable(const QStringList& memos) {
    ReportTable table({"Merknad"});
    for (const QString& memo : memos)
        table.appendRow({memo});
    return table;
}

// Gives a text of numbered lines, so that a memo's height can be chosen by the number of lines.
QString lines(int count) {
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("Linje %1").arg(i);
    return l.join(u'\n');
}

} // namespace

void TestReport::rulesAndBoxesStretchWithBand() {
    const ReportTable table = memoTable({"Kort", lines(4)});
    TablePipeline pipe(&table);
    Report report;
    buildFramedRows(report, &pipe);
    // The page is held by value, because the document it comes from is gone at the end of this
    // statement.
    const ReportPage page = ReportEngine::generate(report).page(0);
    const QVector<PlacedItem> frames = page.itemsNamed("Ramme");
    const QVector<PlacedItem> rules = page.itemsNamed("Strek");
    QCOMPARE(frames.size(), 2);
    // A short row keeps the designed 8 mm.
    QCOMPARE(frames[0].rect, QRectF(20, PageTop, 150, 8));
    QCOMPARE(rules[0].rect.height(), 8.0);
    // A grown row: frame and rule reach the band's new bottom (2 mm under the memo, as designed),
    // the fixed rule keeps its height.
    const double memoBottom = page.itemsNamed("Merknad").last().rect.bottom();
    // Makes sure the second memo really has outgrown its row, which was designed to end 16 mm
    // down. If it had not, the checks after it would hold without any stretching.
    QVERIFY(memoBottom > PageTop + 8 + 8);
    QVERIFY(qAbs(frames[1].rect.bottom() - (memoBottom + 2)) < 0.01);
    QCOMPARE(rules[1].rect.bottom(), frames[1].rect.bottom());
    QCOMPARE(rules[1].rect.top(), PageTop + 8);
    QCOMPARE(page.itemsNamed("Fast")[1].rect.height(), 8.0);
}

void TestReport::stretchedFrameIsCutAtPageBreak() {
    // A single record whose memo is longer than a page, so the break must fall inside the band.
    // Without page header and footer the whole height from 20 to 277 mm is in use.
    const ReportTable table = memoTable({lines(120)});
    TablePipeline pipe(&table);
    Report report;
    buildFramedRows(report, &pipe);
    const ReportDocument doc = ReportEngine::generate(report);
    QVERIFY(doc.pageCount() >= 2);
    const PlacedItem first = doc.page(0).itemsNamed("Ramme").value(0);
    const PlacedItem second = doc.page(1).itemsNamed("Ramme").value(0);
    QCOMPARE(first.rect.top(), PageTop);
    // The frame is drawn as one piece per page. The first may not pass the printable area and must
    // come within 6 mm of its end; the second starts at the top and closes 2 mm under the last
    // line.
    QVERIFY(first.rect.bottom() <= PageBottom + 0.001);
    QVERIFY(first.rect.bottom() > PageBottom - 6); // cut where the memo's lines are cut
    QCOMPARE(second.rect.top(), PageTop);
    QVERIFY(qAbs(second.rect.bottom() -
                 (doc.page(1).itemsNamed("Merknad").last().rect.bottom() + 2)) < 0.01);
}

void TestReport::pageDumpsMatchReference_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("list with page N of M") << "liste";
    QTest::newRow("labels in columns") << "etiketter";
    QTest::newRow("frames stretch with band") << "rammer";
}

void TestReport::pageDumpsMatchReference() {
    QFETCH(QString, name);
    const ReportTable names = namesTable(45);
    const ReportTable memos = memoTable({"Kort", lines(3), lines(70)});
    TablePipeline namesPipe(&names);
    TablePipeline memoPipe(&memos);
    Report report;
    // A fixed print time is needed because the list prints the date: with the clock's time the
    // dump would differ from the stored file every day.
    report.setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    if (name == "liste") {
        buildList(report, &namesPipe);
        report.pageHeader()->addSystemValue("Dato", {140, 0, 30, 5}, SystemValue::Date);
        // Asked for without a height, the band is the page header that buildList has already made,
        // so the line is added to it.
        report.band(BandKind::PageHeader)->addLine("Linje", {0, 9, 170, 0});
    } else if (name == "etiketter") {
        report.setPipeline(&namesPipe);
        report.setMargins({5, 5, 0, 0});
        // Starts at label 2, so the stored dump also covers a skipped label.
        report.setColumns({3, 68, ColumnOrder::AcrossThenDown, 2});
        report.band(BandKind::Detail, 35)->addShape("Boks", {0, 0, 63, 30});
        report.detail()->addDataText("Felt", {5, 5, 58, 25}, "Navn");
    } else {
        buildFramedRows(report, &memoPipe);
    }
    const ReportDocument doc = ReportEngine::generate(report);
    // The row's name picks both the report to build and the file to compare with, so a new row
    // needs a branch above and a file of the same name.
    SKOLE_COMPARE_REFERENCE(doc.dump(), "tests/platform/data/report/" + name + ".txt");
}

void TestReport::dumpIsStable() {
    ReportTable table({"Navn"});
    // The text holds a line break, a backslash and the dump's own separator. The first two are
    // escaped so that each item stays on one line; the separator is written as it is.
    table.appendRow({QStringLiteral("Ola\nNordmann | \\ jr.")});
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    // With the 20 mm margin the left edge is 20.04 mm and the top 20.06, which round to 200 and
    // 201 tenths. The width of 80.26 mm becomes 803.
    report.band(BandKind::Detail, 6)->addDataText("Navn", {0.04, 0.06, 80.26, 5}, "Navn");
    const ReportDocument doc = ReportEngine::generate(report);
    // Tenths of a millimetre, rounded; a line break and a backslash are escaped.
    QCOMPARE(doc.dump(), QStringLiteral("page 1 (1 of 1)\n"
                                        "1 | Detail | Navn | DataText | 200 201 803 50 | "
                                        "Ola\\nNordmann | \\\\ jr.\n"));
    // A second run over the same report must give the same dump, so generating leaves no trace in
    // the report or its pipeline that changes the next result.
    QCOMPARE(ReportEngine::generate(report).dump(), doc.dump());
}

void TestReport::emptyViewerShowsWhitePaper() {
    ReportViewer viewer;
    viewer.resize(600, 800);
    viewer.show();
    // Takes the picture of the viewport, where the pages are drawn, without the frame and scroll
    // bars around it.
    const QImage shown = viewer.viewport()->grab().toImage();
    // The middle of the paper is white, not the selection colour.
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::white));
    QVERIFY(shown.pixelColor(3, 3) !=
            viewer.palette().color(QPalette::Inactive, QPalette::Highlight));
}

// A linked pipeline over a table finds each master record's rows through an index: the rows
// come in table order, a key stored as text matches as it always did, and a change of the table
// after an earlier open is seen at the next.
void TestReport::linkedTableFollowsItsChanges() {
    ReportTable elever({QStringLiteral("Id")});
    elever.appendRow({1});
    elever.appendRow({2});
    ReportTable karakterer({QStringLiteral("ElevId"), QStringLiteral("Fag")});
    karakterer.appendRow({2, QStringLiteral("Norsk")});
    karakterer.appendRow({1, QStringLiteral("Engelsk")});
    karakterer.appendRow({2, QStringLiteral("Matematikk")});
    // The key is the text "1" here and the number 1 in the other table; the row must still belong
    // to pupil 1.
    karakterer.appendRow({QStringLiteral("1"), QStringLiteral("Kunst")});
    TablePipeline master(&elever);
    TablePipeline detalj(&karakterer);
    detalj.setMaster(&master, QStringLiteral("Id"), QStringLiteral("ElevId"));
    // Opens the pipeline anew on each call. That is when it takes up the master's current record
    // and any change in the table, so the same lambda gives other rows after each step below.
    const auto fag = [&] {
        QStringList ut;
        for (detalj.open(); !detalj.eof(); detalj.next())
            ut << detalj.value(QStringLiteral("Fag")).toString();
        return ut;
    };
    master.open();
    QCOMPARE(fag(), QStringList({QStringLiteral("Engelsk"), QStringLiteral("Kunst")}));
    master.next();
    QCOMPARE(fag(), QStringList({QStringLiteral("Norsk"), QStringLiteral("Matematikk")}));
    // Moves the Norsk row from pupil 2 to pupil 1 and adds a new row for pupil 2. An index kept
    // from the earlier open would still show Norsk here and miss Musikk.
    karakterer.setValue(0, QStringLiteral("ElevId"), 1);
    karakterer.appendRow({2, QStringLiteral("Musikk")});
    QCOMPARE(fag(), QStringList({QStringLiteral("Matematikk"), QStringLiteral("Musikk")}));
    master.first();
    // The moved row comes first for pupil 1, since it is the first row of the table: the order
    // follows the table, not the time of the change.
    QCOMPARE(fag(), QStringList({QStringLiteral("Norsk"), QStringLiteral("Engelsk"),
                                 QStringLiteral("Kunst")}));
}
