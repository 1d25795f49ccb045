// How fast the report engine is on a long list: a class list of many pupils (default 2,000)
// with a page header, a group per class with a new page, a rule under every row and a page
// footer "Side N av M"; generating the pages and writing them as PDF. Prints the figures; run
// offscreen: QT_QPA_PLATFORM=offscreen build/bench/report_bench [rows]

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Runs the work once and takes the elapsed wall time; dividing nanoseconds by 1e6 keeps fractions
// of a millisecond.
double millis(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void figure(const char* what, double ms) {
    std::printf("%-52s %9.1f ms\n", what, ms);
}

// Integer division and remainder give classes of 25: row 24 is number 25 of class 1, row 25 is
// number 1 of class 2, and 2,000 rows make 80 classes. The rows therefore come out already ordered
// by KlasseId, which keeps each class in one unbroken run for the group on that field.
ReportTable pupils(int rows) {
    ReportTable table({"KlasseId", "Nr", "Navn", "Født", "Adresse"});
    // Values follow the column order given above. The birth dates start again after 365 rows.
    for (int i = 0; i < rows; ++i)
        table.appendRow({i / 25 + 1, i % 25 + 1, QStringLiteral("Etternavn%1, Fornavn").arg(i),
                         QDate(2012, 1, 1).addDays(i % 365),
                         QStringLiteral("Skoleveien %1, 1234 Stedet").arg(i)});
    return table;
}

// The field names given to the group and the data items must match the columns made by pupils().
// The layout is 170 wide: the address column ends at 108 + 62, as do the rules.
void buildClassList(Report& report) {
    ReportBand* header = report.band(BandKind::PageHeader, 10);
    ReportItem* title = header->addText("lblTittel", {0, 0, 120, 8}, "Klasseliste 2025-2026");
    title->setFontSize(14);
    title->setBold(true);
    header->addText("lblSkolenavn", {120, 0, 50, 6}, "Skolen")
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportGroup& klasse = report.addGroup("Klasse", "KlasseId", 12, 6);
    klasse.newPage = true;
    klasse.header->addDataText("KlasseId", {0, 0, 40, 6}, "KlasseId")->setBold(true);
    klasse.header->addLine("strek", {0, 10, 170, 0.3});
    klasse.footer->addText("lblSlutt", {0, 0, 40, 5}, "Slutt på klassen");
    ReportBand* detail = report.band(BandKind::Detail, 6.35);
    detail->addDataText("Nr", {1.3, 0, 9, 5}, "Nr")->setAlignment(Qt::AlignRight | Qt::AlignTop);
    detail->addDataText("Navn", {13.8, 0, 68, 5}, "Navn");
    detail->addDataText("Født", {83.6, 0, 22.5, 5}, "Født");
    ReportItem* address = detail->addDataText("Adresse", {108, 0, 62, 5}, "Adresse");
    address->setStretch(true);
    address->setWordWrap(true);
    // The rule ends at 5.8 + 0.265 = 6.065, within the band's height of 6.35.
    detail->addLine("hstrek", {0, 5.8, 170, 0.265});
    report.band(BandKind::PageFooter, 8)
        ->addSystemValue("Side", {120, 2, 50, 5}, SystemValue::PageNofM, "Side %1 av %2");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An argument that is not a number becomes 0 and gives an empty table.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const ReportTable table = pupils(rows);
    // The pipeline takes the table's address and the report the pipeline's, so they are declared
    // in this order and destroyed in reverse.
    TablePipeline pipe(&table);
    Report report;
    report.setPipeline(&pipe);
    buildClassList(report);

    ReportDocument doc;
    figure("generate", millis([&] { doc = ReportEngine::generate(report); }));
    // The second run replaces doc, so the PDF and the page count below come from the two-pass
    // result.
    report.setTwoPass(true);
    figure("generate, two passes", millis([&] { doc = ReportEngine::generate(report); }));
    // The folder and the PDF are deleted when dir goes out of scope, so the file's size is read
    // before main returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("rapport.pdf");
    bool written = false;
    figure("write PDF",
           millis([&] { written = ReportOutput::writePdf(doc, path, "Orv Skole", "Bench"); }));
    std::printf("%d rows, %d pages, PDF %s (%lld bytes)\n", rows, doc.pageCount(),
                written ? "written" : "FAILED", QFileInfo(path).size());
    // A failed PDF write still prints its figures, but gives exit status 1.
    return written ? 0 : 1;
}
