// How fast a GridView is over a large list: filling, showing, scrolling, sorting, filtering,
// grouping, exporting, and rebuilding many banded columns (as the grade book does). Prints
// the figures; run offscreen: QT_QPA_PLATFORM=offscreen build/bench/grid_bench [rows]

#include "platform/data/Dataset.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QStringList kEtternavn{"Aasen",       "Berg",     "Dahl",  "Ødegård", "Ås",
                             "Haaland",     "Johansen", "Lie",   "Ærøy",    "Strøm",
                             "Zakariassen", "Olsen",    "Aakre", "Bråten",  "Nilsen"};
const QStringList kFornavn{"Kari", "Ola", "Åse", "Aase", "Per", "Ingrid", "Øyvind", "Sofie"};

// Paints the table as the screen would (grab paints even where nothing is on screen).
void paint(GridView& grid) {
    (void)grid.table()->viewport()->grab();
}

double millis(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char* what, double ms) {
    std::printf("%-52s %9.1f ms\n", what, ms);
}

void fill(Dataset& ds, int rows) {
    ds.defineFields({{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                     {QStringLiteral("Etternavn"), FieldType::Character, 30, {}},
                     {QStringLiteral("Fornavn"), FieldType::Character, 30, {}},
                     {QStringLiteral("Født"), FieldType::Date, 0, {}},
                     {QStringLiteral("Klasse"), FieldType::Character, 5, {}},
                     {QStringLiteral("Aktiv"), FieldType::Logical, 0, {}}});
    ds.open();
    QRandomGenerator random(42);
    ds.disableControls();
    ds.setLoading(true);
    for (int i = 0; i < rows; ++i) {
        ds.insert();
        ds.setValue(QStringLiteral("Id"), i + 1);
        ds.setValue(QStringLiteral("Etternavn"), kEtternavn[random.bounded(kEtternavn.size())]);
        ds.setValue(QStringLiteral("Fornavn"), kFornavn[random.bounded(kFornavn.size())]);
        ds.setValue(QStringLiteral("Født"), QDate(2010, 1, 1).addDays(random.bounded(3650)));
        ds.setValue(QStringLiteral("Klasse"), QStringLiteral("%1%2")
                                                  .arg(1 + random.bounded(10))
                                                  .arg(QChar(u'A' + random.bounded(3))));
        ds.setValue(QStringLiteral("Aktiv"), random.bounded(2) == 1);
        ds.post();
    }
    ds.setLoading(false);
    ds.enableControls();
    ds.first();
}

// Scrolls through the whole list a page at a time, painting each page.
double scrollThrough(GridView& grid, int* pages) {
    QScrollBar* bar = grid.table()->verticalScrollBar();
    const int step = qMax(1, bar->pageStep());
    *pages = 0;
    return millis([&] {
        for (int value = 0; value <= bar->maximum(); value += step, ++*pages) {
            bar->setValue(value);
            paint(grid);
        }
    });
}

// A grade book: a fixed pupil band and `subjects` bands of three grade columns each.
void rebuildBands(GridView& grid, int subjects) {
    QVector<GridBand> bands{{QStringLiteral("Elev"), true, true}};
    QVector<GridColumn> columns{{QStringLiteral("Id"), QStringLiteral("Nr"), 30},
                                {QStringLiteral("Etternavn"), QStringLiteral("Navn"), 150}};
    columns[0].band = columns[1].band = 0;
    for (int s = 1; s <= subjects; ++s) {
        bands << GridBand{QStringLiteral("Fag %1").arg(s), false, true};
        for (const char* caption : {"H", "V", "St.p."}) {
            GridColumn c(QStringLiteral("F%1").arg(s), QString::fromUtf8(caption), 40);
            c.band = s;
            columns << c;
        }
    }
    grid.setColumns(columns, bands);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    std::printf("GridView with %d rows\n", rows);

    Dataset ds(QStringLiteral("bench"));
    report("fill the in-memory dataset", millis([&] { fill(ds, rows); }));

    GridView grid;
    grid.resize(1000, 700);
    report("attach dataset and columns", millis([&] {
               grid.setDataset(&ds);
               grid.setColumnsFromFields();
           }));
    report("show and first paint", millis([&] {
               grid.show();
               QCoreApplication::processEvents();
               paint(grid);
           }));

    int pages = 0;
    const double scroll = scrollThrough(grid, &pages);
    std::printf("%-52s %9.1f ms (%d pages, %.2f ms a page)\n", "scroll top to bottom", scroll,
                pages, scroll / qMax(1, pages));

    report("sort by last name (Norwegian)",
           millis([&] { grid.sortBy(QStringLiteral("Etternavn")); }));
    report("sort by last name, descending",
           millis([&] { grid.sortBy(QStringLiteral("Etternavn"), Qt::DescendingOrder); }));
    grid.setAaAsAa(true);
    report("sort by last name with \"aa\" as \"å\"",
           millis([&] { grid.sortBy(QStringLiteral("Etternavn")); }));
    report("sort by birth date", millis([&] { grid.sortBy(QStringLiteral("Født")); }));
    // What the user waits for after a click on a caption: the sort and the new page.
    constexpr int kClicks = 20;
    const QStringList captions{QStringLiteral("Etternavn"), QStringLiteral("Fornavn"),
                               QStringLiteral("Født"), QStringLiteral("Klasse")};
    const double clicks = millis([&] {
        for (int i = 0; i < kClicks; ++i) {
            grid.sortBy(captions[i % captions.size()],
                        i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            paint(grid);
        }
    });
    report("sort and paint the first page (average of 20)", clicks / kClicks);
    report("column filter (class = 5B)", millis([&] {
               grid.setColumnFilter(QStringLiteral("Klasse"),
                                    GridFilter::value(QStringLiteral("5B")));
           }));
    grid.clearColumnFilters();
    report("group by class", millis([&] { grid.groupBy({QStringLiteral("Klasse")}); }));
    report("close all groups", millis([&] { grid.setGroupsExpanded(false); }));
    report("open all groups", millis([&] { grid.setGroupsExpanded(true); }));
    report("copy all (text)", millis([&] { (void)GridExport::copyText(grid); }));
    QTemporaryDir dir;
    QString error;
    report("export .xlsx", millis([&] {
               GridExport::toXlsx(grid, dir.filePath(QStringLiteral("a.xlsx")), &error);
           }));
    report("export .html", millis([&] {
               GridExport::toHtml(grid, dir.filePath(QStringLiteral("a.html")), &error);
           }));
    report("export .txt", millis([&] {
               GridExport::toText(grid, dir.filePath(QStringLiteral("a.txt")), &error);
           }));
    grid.groupBy({});

    constexpr int kRebuilds = 20;
    const double rebuild = millis([&] {
        for (int i = 0; i < kRebuilds; ++i) {
            rebuildBands(grid, 40);
            (void)grid.grab();
        }
    });
    std::printf("%-52s %9.1f ms\n", "rebuild 40 bands, 122 columns, and paint (each)",
                rebuild / kRebuilds);
    return 0;
}
