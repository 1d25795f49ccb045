#include "TestGridValg.h"

#include "TestMain.h"
#include "core/shared/DMSkjema.h"
#include "core/mainwindow/GridValg.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridParts.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

SKOLE_TEST(TestGridValg);

namespace {

// A stand-in for the main window: the grid button, a docked list and two plain fields.
struct Vindu {
    Dataset elever{QStringLiteral("memElev")};
    QWidget window;
    QToolButton* btnGridValg = new QToolButton(&window);
    GridView* grid = new GridView(&window);
    QLineEdit* edit = new QLineEdit(&window);
    QLineEdit* tips = new QLineEdit(&window);
    std::unique_ptr<GridValg> valg;

    Vindu() {
        btnGridValg->setObjectName(QStringLiteral("btnGridValg"));
        tips->setObjectName(QStringLiteral("DBRT_Tips"));
        grid->setObjectName(QStringLiteral("dbgElever"));
        edit->setProperty("Tag", 5);
        elever.defineFields({{QStringLiteral("Navn"), FieldType::Character, 20, {}},
                             {QStringLiteral("Klasse"), FieldType::Character, 5, {}}});
        elever.open();
        elever.setLoading(true);
        for (const auto& [navn, klasse] : {std::pair{"Kari", "1A"}, {"Ola", "1B"}}) {
            elever.insert();
            elever.setValue(QStringLiteral("Navn"), QString::fromUtf8(navn));
            elever.setValue(QStringLiteral("Klasse"), QString::fromUtf8(klasse));
            elever.post();
        }
        elever.setLoading(false);
        elever.first();
        grid->setDataset(&elever);
        grid->setColumnsFromFields();
        grid->setTag(12);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(btnGridValg), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(edit), static_cast<QWidget*>(tips)})
            layout->addWidget(w);
        valg = std::make_unique<GridValg>(btnGridValg);
        window.resize(500, 400);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void fokusGrid() { grid->table()->setFocus(); }
};

struct Melding {
    QString tittel;
    QString tekst;
    int stil = 0;
};

} // namespace

void TestGridValg::cleanup() {
    NullstillGlobaleData();
}

void TestGridValg::focusPicksTheGrid() {
    Vindu v;
    QVERIFY(QTest::qWaitForWindowActive(&v.window));
    QSignalSpy tips(v.valg.get(), &GridValg::VisTips);
    v.edit->setFocus();
    QVERIFY(!v.btnGridValg->isEnabled());
    v.fokusGrid();
    QCOMPARE(AktivtGridView, v.grid);
    QCOMPARE(AktivtGrid, static_cast<QWidget*>(v.grid));
    QVERIFY(v.btnGridValg->isEnabled());
    QCOMPARE(tips.last(), QVariantList{12});
    // A cell editor of the grid keeps the grid and shows its hint.
    v.grid->editCell(0, QStringLiteral("Navn"));
    QVERIFY(QApplication::focusWidget() != v.grid->table());
    QCOMPARE(AktivtGridView, v.grid);
    QCOMPARE(tips.last(), QVariantList{12});
    // A plain field empties the active grid and shows its own hint.
    v.edit->setFocus();
    QCOMPARE(AktivtGridView, nullptr);
    QCOMPARE(AktivtGrid, nullptr);
    QVERIFY(!v.btnGridValg->isEnabled());
    QCOMPARE(tips.last(), QVariantList{5});
    // The tips panel itself asks for no hint.
    const int sent = int(tips.count());
    v.tips->setFocus();
    QCOMPARE(tips.count(), sent);
    // A grid that goes away does not stay active.
    v.fokusGrid();
    delete v.grid;
    QCOMPARE(AktivtGridView, nullptr);
    QVERIFY(!v.btnGridValg->isEnabled());
}

void TestGridValg::menuHasEveryEntry() {
    Vindu v;
    QCOMPARE(v.btnGridValg->menu(), v.valg->popGridValg);
    QStringList entries;
    for (QAction* a : v.valg->popGridValg->actions())
        entries << a->objectName() + u'|' + a->text() + u'|' + a->toolTip() + u'|' +
                       (a->isVisible() ? u'v' : u'-') + (a->isCheckable() ? u'x' : u'-');
    QCOMPARE(entries, QStringList({
                          "actGridRediger|Redigere|Redigere tabellen|vx",
                          "actGridKopierAlt|Kopiere alt|Kopier tabellen|v-",
                          "actGridSkrivUt|Skriv ut|Skriv ut tabellen|v-",
                          "actGridEksportExcel|Eksport til Excel|Lag Excel fil|v-",
                          "actGridEksportWord|Eksport til Word|Lage Word fil|--",
                          "actGridEksportHtml|Eksport til HTML|Lag HTML fil|v-",
                          "actGridEksportTekst|Eksport til tekst|Lag tekst fil|v-",
                          "actGridGrupper|Gruppere|Vise grupperingsfelt|vx",
                          "actGridEndreKolonner|Endre innhold|Tilpasse innhold i tabellen|v-",
                          "actGridFilter|Filter|Slå på filter|vx",
                      }));
    QCOMPARE(v.valg->actGridRediger->shortcut(), QKeySequence(Qt::Key_F2));
}

void TestGridValg::togglesActOnTheActiveGrid() {
    Vindu v;
    QVERIFY(QTest::qWaitForWindowActive(&v.window));
    v.grid->setGroupingAllowed(true);
    v.edit->setFocus();
    v.fokusGrid();
    // The ticks mirror the focused grid.
    QVERIFY(v.valg->actGridRediger->isChecked()); // multi-select is off
    QVERIFY(v.valg->actGridGrupper->isChecked());
    QVERIFY(!v.valg->actGridFilter->isChecked());

    // "Redigere" posts the row being edited, then switches multi-select.
    v.elever.setValue(QStringLiteral("Navn"), QStringLiteral("Kari B"));
    v.valg->actGridRediger->trigger();
    QVERIFY(!v.elever.isEditing());
    QVERIFY(v.grid->isMultiSelect());
    QVERIFY(!v.valg->actGridRediger->isChecked());
    QTest::keyClick(v.grid->table(), Qt::Key_F2);
    QVERIFY(!v.grid->isMultiSelect());
    QVERIFY(v.valg->actGridRediger->isChecked());

    // "Gruppere" on a grid that shows the group-by box hides it.
    v.valg->actGridGrupper->trigger();
    QVERIFY(!v.grid->isGroupingAllowed());
    QVERIFY(!v.grid->groupByBox()->isVisible());
    v.valg->actGridGrupper->trigger();
    QVERIFY(v.grid->isGroupingAllowed());
    QVERIFY(v.grid->groupByBox()->isVisible());

    v.valg->actGridFilter->trigger();
    QVERIFY(v.grid->isFilteringAllowed());
    v.valg->actGridFilter->trigger();
    QVERIFY(!v.grid->isFilteringAllowed());

    // Without a focused grid the button is off and "Redigere" does nothing.
    v.edit->setFocus();
    v.valg->actGridRediger->trigger();
    QVERIFY(!v.grid->isMultiSelect());
}

void TestGridValg::columnChooserAtTheGridsTop() {
    Vindu v;
    QVERIFY(QTest::qWaitForWindowActive(&v.window));
    v.fokusGrid();
    v.valg->actGridEndreKolonner->trigger();
    ColumnChooser* chooser = v.grid->columnChooser();
    QVERIFY(chooser && chooser->isVisible());
    // At the grid's top centre, 300 high, and at least 200 wide: wider where an entry needs it.
    QCOMPARE(chooser->geometry().topLeft(), v.grid->mapToGlobal(QPoint(v.grid->width() / 2, 0)));
    QCOMPARE(chooser->height(), 300);
    QVERIFY(chooser->width() >= 200);
    QVERIFY(v.grid->columnsMovable());
    QCOMPARE(AktivtGridView, v.grid); // the chooser belongs to the grid
}

void TestGridValg::copyAll() {
    Vindu v;
    QVERIFY(QTest::qWaitForWindowActive(&v.window));
    v.fokusGrid();
    v.valg->actGridKopierAlt->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Navn\tKlasse\nKari\t1A\nOla\t1B\n"));
}

void TestGridValg::exports_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Excel") << "actGridEksportExcel"
                           << "liste"
                           << "liste.xlsx"
                           << "Excel fil er laget";
    QTest::newRow("HTML") << "actGridEksportHtml"
                          << "liste.htm"
                          << "liste.html"
                          << "HTML fil er laget";
    QTest::newRow("tekst") << "actGridEksportTekst"
                           << "liste.txt"
                           << "liste.txt"
                           << "Tekst fil er laget";
}

void TestGridValg::exports() {
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, caption);
    Vindu v;
    QVERIFY(QTest::qWaitForWindowActive(&v.window));
    v.fokusGrid();
    QTemporaryDir dir;
    QString startFolder;
    QString proposed;
    QList<Melding> meldinger;
    const Dialogs::ScopedAnswerer answerer([&](const Dialogs::Question& q) {
        if (q.kind == QStringLiteral("dialog") && q.text == QStringLiteral("dlgLagre")) {
            startFolder = v.valg->dlgLagre->directory().absolutePath();
            proposed = QFileInfo(v.valg->dlgLagre->selectedFiles().value(0)).fileName();
            v.valg->dlgLagre->selectFile(dir.filePath(typed));
            return 1;
        }
        meldinger << Melding{q.caption, q.text, q.buttons};
        return 1;
    });
    v.valg->findChild<QAction*>(action)->trigger();
    const QString file = dir.filePath(written);
    QVERIFY(QFileInfo(file).size() > 0);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(startFolder,
             QDir(QDir(documents).exists() ? documents : QDir::homePath()).absolutePath());
    // The grid's name with the export's extension is proposed.
    QCOMPARE(proposed, QStringLiteral("dbgElever.") + QFileInfo(written).suffix());
    QCOMPARE(meldinger.size(), 1);
    QCOMPARE(meldinger[0].tittel, caption);
    QCOMPARE(meldinger[0].tekst, QStringLiteral("Filen er lagret til ") + file);
    QCOMPARE(meldinger[0].stil, 64);
}

void TestGridValg::cancelledOrFailedExport() {
    Vindu v;
    QVERIFY(QTest::qWaitForWindowActive(&v.window));
    v.fokusGrid();
    QTemporaryDir dir;
    QString chosen = dir.filePath(QStringLiteral("liste.txt"));
    int answer = 0;
    QList<Melding> meldinger;
    const Dialogs::ScopedAnswerer answerer([&](const Dialogs::Question& q) {
        if (q.kind == QStringLiteral("dialog")) {
            v.valg->dlgLagre->selectFile(chosen);
            return answer;
        }
        meldinger << Melding{q.caption, q.text, q.buttons};
        return 1;
    });
    v.valg->actGridEksportTekst->trigger(); // cancelled
    QVERIFY(meldinger.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    answer = 1;
    chosen = dir.filePath(QStringLiteral("mangler/liste.txt"));
    v.valg->actGridEksportTekst->trigger(); // the folder is not there
    QCOMPARE(meldinger.size(), 1);
    QCOMPARE(meldinger[0].stil, 16);
    QVERIFY(meldinger[0].tekst.contains(chosen));
    QVERIFY(!meldinger[0].tekst.startsWith(QStringLiteral("Filen er lagret")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestGridValg::norwegianSortingSetting() {
    GridView grid;
    SorterNorsk = true;
    SettNorskSortering(&grid);
    QVERIFY(grid.aaAsAa());
    SorterNorsk = false;
    SettNorskSortering(&grid);
    QVERIFY(!grid.aaAsAa());

    // Named styles are the data module's, as it holds them now.
    TDM_Skjema dm;
    DM_Skjema = &dm;
    KobleGridStiler();
    dm.SettSkriveBeskyttFarge(QColor(1, 2, 3));
    QCOMPARE(GridStyles::find(QStringLiteral("SkriveBeskytt")).background, QColor(1, 2, 3));
    QVERIFY(GridStyles::find(QStringLiteral("Finnes ikke")).isEmpty());
    DM_Skjema = nullptr;
    GridStyles::setSource({});
}
