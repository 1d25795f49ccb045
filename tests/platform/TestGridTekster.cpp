#include "TestGridTekster.h"

#include "TestMain.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridParts.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

Q_DECLARE_METATYPE(Malform)

SKOLE_TEST(TestGridTekster);

namespace {

const CaptionTable kSkjemaTekster{{"vindu", "Liste", "Liste"}};

// The texts of the menu `vis` opens, in order (separators left out); the menu is closed again.
QStringList menytekster(const std::function<void()>& vis) {
    QStringList tekster;
    QTimer::singleShot(0, [&tekster] {
        auto* meny = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!meny)
            return;
        for (const QAction* a : meny->actions())
            if (!a->isSeparator())
                tekster << a->text();
        meny->close();
    });
    vis();
    return tekster;
}

} // namespace

void TestGridTekster::ownTextsFollowTheForm_data() {
    QTest::addColumn<Malform>("malform");
    QTest::addColumn<QStringList>("kolonnemeny");
    QTest::addColumn<QStringList>("filtermeny");
    QTest::addColumn<QStringList>("deler"); // filter bar, group-by hint, column chooser
    QTest::newRow("bokmål") << Malform::Bokmal
                            << QStringList{"Sorter stigende", "Sorter synkende", "Fjern sortering",
                                           "Grupper etter denne kolonnen", "Kolonner …"}
                            << QStringList{"(Alle)", "(Tomme)", "(Ikke tomme)", "Kari", "Ola"}
                            << QStringList{"Navn er ikke tom",
                                           "Dra en kolonneoverskrift hit for å gruppere etter "
                                           "den kolonnen",
                                           "Kolonner"};
    QTest::newRow("nynorsk") << Malform::Nynorsk
                             << QStringList{"Sorter stigande", "Sorter søkkjande",
                                            "Fjern sortering", "Grupper etter denne kolonnen",
                                            "Kolonnar …"}
                             << QStringList{"(Alle)", "(Tomme)", "(Ikkje tomme)", "Kari", "Ola"}
                             << QStringList{"Navn er ikkje tom",
                                            "Dra ei kolonneoverskrift hit for å gruppere etter "
                                            "den kolonnen",
                                            "Kolonnar"};
}

// The form's SettSprak (brukTekster) gives its grids the written form: the header's menu, a
// column's filter menu, the filter bar, the group-by box and the column chooser speak it.
void TestGridTekster::ownTextsFollowTheForm() {
    QFETCH(Malform, malform);
    QFETCH(QStringList, kolonnemeny);
    QFETCH(QStringList, filtermeny);
    QFETCH(QStringList, deler);
    Dataset elever{QStringLiteral("memElev")};
    elever.defineFields({{QStringLiteral("Navn"), FieldType::Character, 10, {}},
                         {QStringLiteral("Klasse"), FieldType::Character, 4, {}}});
    elever.open();
    for (const char* navn : {"Ola", "Kari"})
        elever.appendRead({QString::fromUtf8(navn), QStringLiteral("1A")});
    QWidget vindu;
    vindu.setObjectName(QStringLiteral("vindu"));
    auto* grid = new GridView(&vindu);
    (new QVBoxLayout(&vindu))->addWidget(grid);
    grid->setDataset(&elever);
    grid->setColumns({GridColumn(QStringLiteral("Navn")), GridColumn(QStringLiteral("Klasse"))});
    grid->setFilteringAllowed(true);
    grid->setGroupingAllowed(true);
    vindu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vindu));
    brukTekster(&vindu, kSkjemaTekster, malform);

    grid->sortBy(QStringLiteral("Navn"));
    GridHeader* header = grid->header();
    const QPoint klasse(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QCOMPARE(menytekster([&] { emit header->customContextMenuRequested(klasse); }), kolonnemeny);
    QCOMPARE(menytekster([&] { grid->showFilterMenu(0, vindu.mapToGlobal(QPoint(10, 10))); }),
             filtermeny);

    grid->setColumnFilter(QStringLiteral("Navn"), GridFilter::nonBlanks());
    grid->showColumnChooser(vindu.mapToGlobal(QPoint(0, 0)), QSize(200, 300));
    QCOMPARE(
        (QStringList{grid->filterBar()->text(), grid->groupByBox()->findChild<QLabel*>()->text(),
                     grid->columnChooser()->windowTitle()}),
        deler);
    grid->columnChooser()->close();
}
