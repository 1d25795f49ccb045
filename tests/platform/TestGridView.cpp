#include "TestGridView.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "TestTaster.h"
#include "Ventetak.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridParts.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Feltbredde.h"
#include "platform/ui/Skjermsjekk.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <memory>
#include <zlib.h> // comes with libxlsxwriter, which the platform library links

SKOLE_TEST(TestGridView);

namespace {

void addRow(Dataset& ds, const QVariantList& values) {
    ds.setLoading(true);
    ds.insert();
    for (int i = 0; i < values.size(); ++i)
        ds.setValue(ds.fields()[i].name, values[i]);
    ds.post();
    ds.setLoading(false);
}

// A small form: a grid of pupils with a class lookup, and a plain edit beside it.
struct Form {
    Dataset classes{QStringLiteral("memKlasse")};
    Dataset pupils{QStringLiteral("memElev")};
    QWidget window;
    GridView* grid = new GridView(&window);
    QStringList errors;

    Form() {
        classes.defineFields({{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                              {QStringLiteral("KlasseNavn"), FieldType::Character, 10, {}}});
        classes.open();
        addRow(classes, {1, QStringLiteral("1A")});
        addRow(classes, {2, QStringLiteral("1B")});
        pupils.defineFields({{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                             {QStringLiteral("Nr"), FieldType::Integer, 0, {}},
                             {QStringLiteral("Navn"), FieldType::Character, 10, {}},
                             {QStringLiteral("Født"), FieldType::Date, 0, {}},
                             {QStringLiteral("Aktiv"), FieldType::Logical, 0, {}},
                             {QStringLiteral("KlasseId"), FieldType::Integer, 0, {}},
                             {QStringLiteral("Passord"), FieldType::Character, 8, {}},
                             {QStringLiteral("Karakter"), FieldType::Character, 5, {}},
                             {QStringLiteral("Kjonn"), FieldType::Character, 1, {}},
                             {QStringLiteral("Merknad"), FieldType::Memo, 0, {}}});
        pupils.open();
        addRow(pupils, {1, 1, QStringLiteral("Kari"), QDate(2015, 3, 1), true, 1,
                        QStringLiteral("hemmelig"), QStringLiteral("4"), QStringLiteral("J"),
                        QStringLiteral("Gammel merknad")});
        addRow(pupils,
               {2, 2, QStringLiteral("Ola"), QDate(2014, 12, 24), QVariant(), 2, QVariant()});
        addRow(pupils, {3, 3, QStringLiteral("Åse"), QVariant(), false, 1, QStringLiteral("x")});
        pupils.first();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(new QLineEdit(&window));
        grid->setDataset(&pupils);
        grid->setColumns(columns());
        window.resize(700, 300);
        window.show();
        DataWidgets::setErrorHandler([this](const QString& m) { errors << m; });
    }
    ~Form() { DataWidgets::setErrorHandler({}); }

    QVector<GridColumn> columns(const QVector<int>& bands = {}) {
        GridColumn id(QStringLiteral("Id"));
        id.visible = false;
        GridColumn klasse(QStringLiteral("KlasseId"), QStringLiteral("Klasse"));
        klasse.editor = GridEditor::Combo;
        klasse.lookup = &classes;
        klasse.lookupKey = QStringLiteral("Id");
        klasse.lookupText = QStringLiteral("KlasseNavn");
        GridColumn passord(QStringLiteral("Passord"), QStringLiteral("Passord"));
        passord.editor = GridEditor::Password;
        QVector<GridColumn> all{id,
                                {QStringLiteral("Nr"), QStringLiteral("Nr"), 40},
                                {QStringLiteral("Navn"), QStringLiteral("Navn"), 120},
                                {QStringLiteral("Født"), QStringLiteral("Født")},
                                {QStringLiteral("Aktiv"), QStringLiteral("Aktiv")},
                                klasse,
                                passord};
        for (int i = 0; i < bands.size() && i < all.size(); ++i)
            all[i].band = bands[i];
        return all;
    }

    // The columns above and two combos: a grade typed freely with a list to help, and a fixed
    // list of values shown by their texts.
    QVector<GridColumn> columnsWithChoices() {
        GridColumn karakter(QStringLiteral("Karakter"), QStringLiteral("Karakter"));
        karakter.editor = GridEditor::Combo;
        karakter.freeText = true;
        karakter.maxLength = 5;
        for (const char* c : {"4", "5", "6", "Ng", "Nb", "FU: Fulgt", "F: Fri"})
            karakter.choices << GridChoice{QString::fromUtf8(c), QString::fromUtf8(c)};
        GridColumn kjonn(QStringLiteral("Kjonn"), QStringLiteral("Kjønn"));
        kjonn.editor = GridEditor::Combo;
        kjonn.choices = {{QStringLiteral("Jente"), QStringLiteral("J")},
                         {QStringLiteral("Gutt"), QStringLiteral("G")}};
        GridColumn merknad(QStringLiteral("Merknad"), QStringLiteral("Merknad"), 150);
        merknad.editor = GridEditor::Memo;
        return columns() << karakter << kjonn << merknad;
    }

    GridModel& model() const { return *grid->model(); }
    GridTable& table() const { return *grid->table(); }
    QModelIndex cell(int row, const QString& column) const {
        return model().index(model().viewRow(row), grid->columnIndex(column));
    }
    void setCurrent(int row, const QString& column) {
        table().setFocus();
        table().selectionModel()->setCurrentIndex(cell(row, column),
                                                  QItemSelectionModel::ClearAndSelect);
    }
    // The open editor of the current cell.
    QWidget* editor(const GridTable* in = nullptr) const {
        const GridTable* part = in ? in : &table();
        return part->indexWidget(part->currentIndex());
    }
    QString display(int row, const QString& column) const {
        return model().data(cell(row, column)).toString();
    }
    QStringList namesInViewOrder() const {
        QStringList names;
        for (int row : grid->rowsInViewOrder())
            names << pupils.valueAt(row, QStringLiteral("Navn")).toString();
        return names;
    }
};

// ---- Reading an .xlsx back: its members are deflated XML in a ZIP archive ------------------

QByteArray inflateRaw(const QByteArray& packed, int size) {
    QByteArray out(size, '\0');
    z_stream s{};
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    s.avail_in = uInt(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(size);
    inflateInit2(&s, -MAX_WBITS);
    const int result = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return result == Z_STREAM_END ? out : QByteArray();
}

QByteArray zipMember(const QByteArray& zip, const QByteArray& name) {
    const auto u16 = [&zip](qsizetype at) {
        return quint32(uchar(zip[at])) | quint32(uchar(zip[at + 1])) << 8;
    };
    const auto u32 = [&u16](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = u32(end + 16);
    for (quint32 i = 0; i < u16(end + 10); ++i) {
        const quint32 nameLength = u16(at + 28);
        if (zip.mid(at + 46, nameLength) == name) {
            const qsizetype local = u32(at + 42);
            const QByteArray packed =
                zip.mid(local + 30 + u16(local + 26) + u16(local + 28), u32(at + 20));
            return u16(at + 10) == 0 ? packed : inflateRaw(packed, int(u32(at + 24)));
        }
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return {};
}

// Cell reference ("B3") -> the shared string, number or boolean it holds.
QHash<QString, QString> xlsxCells(const QString& path) {
    const QByteArray zip = TestFiles::read(path);
    QStringList shared;
    QXmlStreamReader strings(zipMember(zip, "xl/sharedStrings.xml"));
    // The format writes a character as "_xHHHH_" (its code in hex) where XML can't hold it, and
    // so an underscore that starts such a text as "_x005F_".
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t") {
            const QString text = strings.readElementText();
            QString plain;
            qsizetype at = 0;
            for (auto m = escaped.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch e = m.next();
                plain += text.mid(at, e.capturedStart() - at) +
                         QChar(char16_t(e.captured(1).toUShort(nullptr, 16)));
                at = e.capturedEnd();
            }
            shared << plain + text.mid(at);
        }
    QHash<QString, QString> cells;
    QXmlStreamReader sheet(zipMember(zip, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value(QStringLiteral("r")).toString();
            type = sheet.attributes().value(QStringLiteral("t")).toString();
        } else if (sheet.name() == u"v") {
            const QString v = sheet.readElementText();
            cells[ref] = type == u"s" ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

} // namespace

void TestGridView::cleanup() {
    GridStyles::setSource({});
}

// ---- Editing ------------------------------------------------------------------------------

void TestGridView::editorsWriteThroughDataset_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text, limited by the field's width")
        << "Navn"
        << "Kari Anne" << 10 << QVariant(QStringLiteral("Kari Anne")) << "Kari Anne";
    QTest::newRow("integer") << "Nr"
                             << "42" << 32767 << QVariant(42) << "42";
    QTest::newRow("date typed short")
        << "Født"
        << "1.2.15" << 10 << QVariant(QDate(2015, 2, 1)) << "01.02.2015";
    QTest::newRow("date cleared") << "Født"
                                  << "" << 10 << QVariant() << "";
    QTest::newRow("password shows masked")
        << "Passord"
        << "abc" << 8 << QVariant(QStringLiteral("abc")) << "***";
    QTest::newRow("lookup stores the key, shows the text") << "KlasseId"
                                                           << "1B" << -1 << QVariant(2) << "1B";
}

void TestGridView::editorsWriteThroughDataset() {
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(int, maxLength);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.display(0, QStringLiteral("KlasseId")), QStringLiteral("1A"));
    f.grid->editCell(0, column);
    QWidget* editor = f.editor();
    QVERIFY(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findText(typed));
        QTest::keyClick(combo, Qt::Key_Tab); // on to the next cell, whose editor opens
    } else {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY(line);
        // Typing stops at the width; a date's editor holds its ten characters.
        const int grense = Feltbredde::tastegrense(line);
        QCOMPARE(grense > 0 ? grense : line->maxLength(), maxLength);
        line->setText(typed);
        QTest::keyClick(line, Qt::Key_Return);
    }
    QTRY_VERIFY(f.grid->currentField() != column || !f.editor());
    QCOMPARE(f.pupils.valueAt(0, column), stored);
    QCOMPARE(f.display(0, column), shown);
    QVERIFY(f.errors.isEmpty());
}

void TestGridView::checkBoxTogglesAndNullIsUnticked() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QModelIndex ola = f.cell(1, QStringLiteral("Aktiv"));
    QCOMPARE(f.model().data(ola, Qt::CheckStateRole), QVariant(Qt::Unchecked));
    QVERIFY(f.model().data(ola).isNull()); // no text beside the box
    f.setCurrent(1, QStringLiteral("Aktiv"));
    QTest::keyClick(&f.table(), Qt::Key_Space);
    QCOMPARE(f.pupils.valueAt(1, QStringLiteral("Aktiv")), QVariant(true));
    f.setCurrent(0, QStringLiteral("Aktiv"));
    QTest::keyClick(&f.table(), Qt::Key_Space);
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Aktiv")), QVariant(false));
    // A read-only column keeps its value.
    f.grid->setColumnReadOnly(QStringLiteral("Aktiv"), true);
    QTest::keyClick(&f.table(), Qt::Key_Space);
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Aktiv")), QVariant(false));
}

void TestGridView::refusedValueKeepsEditorOpen() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.pupils.setValidateHook(QStringLiteral("Navn"), [](const QVariant& v, QString* why) {
        if (v.toString() != QStringLiteral("X"))
            return true;
        *why = QStringLiteral("Ugyldig navn");
        return false;
    });
    QSignalSpy failed(f.grid, &GridView::editFailed);
    f.grid->editCell(0, QStringLiteral("Navn"));
    auto* line = qobject_cast<QLineEdit*>(f.editor());
    QVERIFY(line);
    line->setText(QStringLiteral("X"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(failed.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(f.editor(), line); // still open with the refused text
    QCOMPARE(line->text(), QStringLiteral("X"));
    QCOMPARE(f.errors, QStringList{QStringLiteral("Ugyldig navn")}); // told once
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Navn")), QVariant(QStringLiteral("Kari")));
    // A correction goes through; Escape would have given up instead.
    line->setText(QStringLiteral("Kari B"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_VERIFY(!f.editor());
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Navn")), QVariant(QStringLiteral("Kari B")));
}

// Typing on a cell opens its editor with the key: on a filled cell the key replaces the text
// in every kind of editor, and in a list the first item that starts with what was typed is
// picked.
void TestGridView::typingOnCells_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text over a text") << "Navn" << 0 << "Ola" << QVariant("Ola") << "Ola";
    QTest::newRow("memo over a memo") << "Merknad" << 0 << "Ny" << QVariant("Ny") << "Ny";
    QTest::newRow("memo in an empty cell") << "Merknad" << 1 << "Ny" << QVariant("Ny") << "Ny";
    QTest::newRow("grade over a grade") << "Karakter" << 0 << "5" << QVariant("5") << "5";
    QTest::newRow("grade with decimals over a grade")
        << "Karakter" << 0 << "5.7" << QVariant("5.7") << "5.7";
    QTest::newRow("grade in an empty cell") << "Karakter" << 1 << "6" << QVariant("6") << "6";
    QTest::newRow("grade by its first letter") << "Karakter" << 0 << "N" << QVariant("Ng") << "Ng";
    QTest::newRow("grade by its first letters")
        << "Karakter" << 1 << "Nb" << QVariant("Nb") << "Nb";
    // A code of the list is kept as typed, also where a longer item starts with it.
    QTest::newRow("exact code before which a longer one stands")
        << "Karakter" << 0 << "F" << QVariant("F") << "F";
    QTest::newRow("exact code in lower case") << "Karakter" << 1 << "f" << QVariant("f") << "f";
    QTest::newRow("the longer code") << "Karakter" << 1 << "FU" << QVariant("FU") << "FU";
    QTest::newRow("fixed list over a value") << "Kjonn" << 0 << "G" << QVariant("G") << "Gutt";
    QTest::newRow("fixed list in an empty cell") << "Kjonn" << 1 << "j" << QVariant("J") << "Jente";
    QTest::newRow("lookup over a value") << "KlasseId" << 0 << "1B" << QVariant(2) << "1B";
    QTest::newRow("lookup in an empty cell") << "KlasseId" << 2 << "1B" << QVariant(2) << "1B";
}

void TestGridView::typingOnCells() {
    QFETCH(QString, column);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    Form f;
    f.grid->setColumns(f.columnsWithChoices());
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    if (row == 2) { // the lookup's empty cell
        f.pupils.setCurrentRow(2);
        f.pupils.setValue(QStringLiteral("KlasseId"), QVariant());
        f.pupils.post();
    }
    TestTaster::skrivICelle(*f.grid, row, column, keys, 0);
    QVERIFY(f.editor());
    TestTaster::tast({}, Qt::Key_Return);
    QTRY_VERIFY(!f.editor());
    QCOMPARE(f.pupils.valueAt(row, column).toString(), stored.toString());
    QCOMPARE(f.display(row, column), shown);
    QVERIFY(f.errors.isEmpty());
}

// A typed value the field refuses is told, and stays in the editor to be corrected.
void TestGridView::refusedTypedChoiceIsTold() {
    Form f;
    f.grid->setColumns(f.columnsWithChoices());
    f.pupils.setSetTextHook(
        QStringLiteral("Karakter"), [](Dataset& ds, const QString& field, const QString& text) {
            if (text == u"7")
                throw DbError(QStringLiteral("«7» er ingen karakter"), DbError::Kind::Validation);
            ds.setValue(field, text);
        });
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    TestTaster::skrivICelle(*f.grid, 0, QStringLiteral("Karakter"), QStringLiteral("7"), 0);
    auto* combo = qobject_cast<QComboBox*>(f.editor());
    QVERIFY(combo);
    TestTaster::tast({}, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(f.errors, QStringList{QStringLiteral("«7» er ingen karakter")});
    QCOMPARE(f.editor(), combo);
    QCOMPARE(combo->currentText(), QStringLiteral("7"));
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Karakter")), QVariant(QStringLiteral("4")));
    TestTaster::tast(QStringLiteral("6"), Qt::Key_Return); // the refused text is selected

    QTRY_VERIFY(!f.editor());
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Karakter")), QVariant(QStringLiteral("6")));
}

void TestGridView::enterAndTabMoveToNextCell_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("tab") << int(Qt::Key_Tab);
}

void TestGridView::enterAndTabMoveToNextCell() {
    QFETCH(int, key);
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVector<GridColumn> columns = f.columns();
    columns[2].readOnly = true;   // Navn: focusable, for copying, but takes no input
    columns[3].focusable = false; // Født
    f.grid->setColumns(columns);
    f.setCurrent(0, QStringLiteral("Nr"));
    QTest::keyClick(&f.table(), Qt::Key(key)); // past the read-only and the unfocusable column
    QCOMPARE(f.grid->currentField(), QStringLiteral("Aktiv"));
    QTest::keyClick(&f.table(), key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Left);
    QCOMPARE(f.grid->currentField(),
             key == Qt::Key_Tab ? QStringLiteral("Nr") : QStringLiteral("Navn"));
    // From the last cell to the next row's first, past the hidden Id.
    f.setCurrent(0, QStringLiteral("Passord"));
    QTest::keyClick(&f.table(), Qt::Key(key));
    QCOMPARE(f.grid->currentField(), QStringLiteral("Nr"));
    QCOMPARE(f.pupils.currentRow(), 1);
    // Leaving an editor moves on as well.
    f.grid->editCell(1, QStringLiteral("Nr"));
    QVERIFY(f.editor());
    QTest::keyClick(f.editor(), Qt::Key(key));
    QTRY_VERIFY(!f.editor());
    QCOMPARE(f.grid->currentField(), QStringLiteral("Aktiv"));
}

namespace {
// Counts the status-line words that reach a window.
struct Statusord : QObject {
    QStringList ord;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StatusTip)
            ord << static_cast<QStatusTipEvent*>(e)->tip();
        return false;
    }
};
} // namespace

// A key typed on a cell that takes no input (a column left focusable for copying) changes
// nothing, opens nothing and gives the status line a word; Tab from it goes on to input.
void TestGridView::keyOnReadOnlyCellIsRefusedWithASign() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVector<GridColumn> columns = f.columns();
    columns[2].readOnly = true; // Navn
    f.grid->setColumns(columns);
    Statusord status;
    f.window.installEventFilter(&status);
    f.setCurrent(0, QStringLiteral("Navn"));
    QTest::keyClicks(&f.table(), QStringLiteral("Ol"));
    QVERIFY(!f.editor());
    QCOMPARE(f.display(0, QStringLiteral("Navn")), QStringLiteral("Kari"));
    QCOMPARE(f.grid->currentField(), QStringLiteral("Navn"));
    QCOMPARE(status.ord, QStringList(2, QStringLiteral("Denne kolonnen kan ikke endres her.")));
    QTest::keyClick(&f.table(), Qt::Key_Tab);
    QCOMPARE(f.grid->currentField(), QStringLiteral("Født"));
}

// Up and Down in a one-line editor store its value and move a row in the same column; a value
// the set refuses keeps the editor open where it is.
void TestGridView::upAndDownEndALineEditAndMoveARow() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.setCurrent(0, QStringLiteral("Navn"));
    TestTaster::tast(QStringLiteral("Kaja"));
    QVERIFY(f.editor());
    QTest::keyClick(f.editor(), Qt::Key_Down);
    QTRY_VERIFY(!f.editor());
    QCOMPARE(f.pupils.valueAt(0, QStringLiteral("Navn")).toString(), QStringLiteral("Kaja"));
    QCOMPARE(f.pupils.currentRow(), 1);
    QCOMPARE(f.grid->currentField(), QStringLiteral("Navn"));
    TestTaster::tast(QStringLiteral("Per"));
    QTest::keyClick(f.editor(), Qt::Key_Up);
    QTRY_VERIFY(!f.editor());
    QCOMPARE(f.pupils.valueAt(1, QStringLiteral("Navn")).toString(), QStringLiteral("Per"));
    QCOMPARE(f.pupils.currentRow(), 0);
    // Refused: a date that is none stays typed in its editor.
    f.setCurrent(0, QStringLiteral("Født"));
    TestTaster::tast(QStringLiteral("99.99"));
    QTest::keyClick(f.editor(), Qt::Key_Down);
    QVERIFY(f.editor());
    QCOMPARE(f.pupils.currentRow(), 0);
    QCOMPARE(f.errors.size(), 1);
}

void TestGridView::lookupWithoutItsRowShowsNothing_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("look-up: a key with its row") << "KlasseId" << QVariant(2) << "1B";
    QTest::newRow("look-up: a key whose row is gone") << "KlasseId" << QVariant(999) << "";
    QTest::newRow("look-up: no key") << "KlasseId" << QVariant() << "";
    QTest::newRow("fixed list: a value not in it") << "Kjonn" << QVariant("X") << "X";
    QTest::newRow("typed list: a value not in it") << "Karakter" << QVariant("Zz") << "Zz";
}

void TestGridView::lookupWithoutItsRowShowsNothing() {
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    Form f;
    f.grid->setColumns(f.columnsWithChoices());
    f.pupils.setValue(column, stored);
    f.pupils.post();
    QCOMPARE(f.display(0, column), shown);
}

// A value and Enter, cell after cell along a row: each value lands in its own column and the
// current cell moves exactly one further each time, in every kind of editor (line, date,
// lookup, a typed list, a fixed list), over filled and empty cells; the cell is framed. With
// fixed columns only the part that holds the editor takes its value: the other part is never
// handed an editor that is not its own.
void TestGridView::valueAndEnterMoveOneCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fixed"); // the first columns fixed at the left: two table parts
    QTest::newRow("filled cells") << 0 << false;
    QTest::newRow("empty cells") << 1 << false;
    QTest::newRow("filled cells, fixed columns") << 0 << true;
    QTest::newRow("empty cells, fixed columns") << 1 << true;
}

void TestGridView::valueAndEnterMoveOneCell() {
    QFETCH(int, row);
    QFETCH(bool, fixed);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    Form f;
    QVector<GridColumn> columns = f.columnsWithChoices();
    for (int c = 0; c < columns.size(); ++c)
        columns[c].band = fixed && c < 2 ? 0 : 1; // Id and Nr
    f.grid->setColumns(columns, {GridBand{{}, fixed}, GridBand{}});
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    struct Steg {
        const char* column;
        const char* keys;
        QVariant stored; // invalid: not typed into (a check box)
    };
    const Steg steps[] = {
        {"Nr", "7", 7},
        {"Navn", "Per", QStringLiteral("Per")},
        {"Født", "1.2.15", QDate(2015, 2, 1)},
        {"Aktiv", "", {}},
        {"KlasseId", "1B", 2},
        {"Passord", "abc", QStringLiteral("abc")},
        {"Karakter", "5", QStringLiteral("5")},
        {"Kjonn", "G", QStringLiteral("G")},
    };
    f.setCurrent(row, QStringLiteral("Nr"));
    for (const Steg& step : steps) {
        const QString column = QString::fromUtf8(step.column);
        QTRY_VERIFY(!f.editor());
        QCOMPARE(f.grid->currentField(), column);
        TestTaster::tast(QString::fromUtf8(step.keys), Qt::Key_Return);
        QTRY_VERIFY(f.grid->currentField() != column);
        if (step.stored.isValid())
            QCOMPARE(f.pupils.valueAt(row, column).toString(), step.stored.toString());
    }
    QTest::qWait(20); // a second move would come now
    QCOMPARE(f.grid->currentField(), QStringLiteral("Merknad"));
    QCOMPARE(f.pupils.currentRow(), row);
    QVERIFY(f.errors.isEmpty());
    // The current cell stands out from the other cells of its (selected) row by its frame.
    const QImage shown = f.table().viewport()->grab().toImage();
    const auto edge = [&](const char* column) {
        const QRect cell = f.table().visualRect(f.cell(row, QString::fromUtf8(column)));
        return shown.pixelColor(cell.left() + 1, cell.center().y());
    };
    QVERIFY(edge("Merknad") != edge("Kjonn"));
    QCOMPARE(edge("Kjonn"), edge("Karakter"));
}

// A remark cell ends with Enter as every other cell does, and the grid moves on; Shift+Enter
// and Ctrl+Enter break the line inside it.
void TestGridView::remarkEndsWithEnterAndBreaksWithShiftEnter() {
    Form f;
    f.grid->setColumns(f.columnsWithChoices());
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    for (const int row : {0, 1}) { // over a remark and into an empty cell
        TestTaster::skrivICelle(*f.grid, row, QStringLiteral("Merknad"), QStringLiteral("En"), 0);
        QVERIFY(qobject_cast<QPlainTextEdit*>(f.editor()));
        QTest::keyClick(f.editor(), Qt::Key_Return, Qt::ShiftModifier);
        TestTaster::tast(QStringLiteral("To"));
        QTest::keyClick(f.editor(), Qt::Key_Return, Qt::ControlModifier);
        TestTaster::tast(QStringLiteral("Tre"), Qt::Key_Return);
        QTRY_VERIFY(!f.editor());
        QCOMPARE(f.pupils.valueAt(row, QStringLiteral("Merknad")).toString(),
                 QStringLiteral("En\nTo\nTre"));
        // From the last cell of the row to the first of the next.
        QCOMPARE(f.grid->currentField(), QStringLiteral("Nr"));
        QCOMPARE(f.pupils.currentRow(), row + 1);
    }
    QVERIFY(f.errors.isEmpty());
}

// Tab stays in a grid that takes input, also at its very last cell; a grid that only shows
// rows lets Tab go on to the next control and Enter to the window.
void TestGridView::tabLeavesOnlyAGridWithoutInput() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QLineEdit* next = f.window.findChild<QLineEdit*>();
    f.setCurrent(2, QStringLiteral("Passord"));
    QTest::keyClick(&f.table(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &f.table());
    QCOMPARE(f.grid->currentField(), QStringLiteral("Passord"));
    QCOMPARE(f.pupils.currentRow(), 2);
    TestTaster::tast(QStringLiteral("xy"), Qt::Key_Tab); // with the editor open as well
    QTRY_VERIFY(!f.editor());
    QCOMPARE(QApplication::focusWidget(), &f.table());
    QCOMPARE(f.pupils.valueAt(2, QStringLiteral("Passord")).toString(), QStringLiteral("xy"));

    f.grid->setEditable(false);
    f.setCurrent(0, QStringLiteral("Nr"));
    QTest::keyClick(&f.table(), Qt::Key_Return);
    QCOMPARE(f.grid->currentField(), QStringLiteral("Nr"));
    QTest::keyClick(&f.table(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
}

// A list's drop-down shows its widest entry whole, however narrow its column.
void TestGridView::cellListAsWideAsItsWidestEntry() {
    Form f;
    QVector<GridColumn> columns = f.columnsWithChoices();
    for (GridColumn& c : columns)
        if (c.field == u"Karakter" || c.field == u"Kjonn") {
            c.width = 30;
            c.choices << GridChoice{QStringLiteral("UF: Ugyldig fravær i faget"),
                                    QStringLiteral("UF")};
        }
    f.grid->setColumns(columns);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    for (const char* column : {"Karakter", "Kjonn"}) {
        f.grid->editCell(0, QString::fromUtf8(column));
        auto* combo = qobject_cast<QComboBox*>(f.editor());
        QVERIFY(combo);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(column)
                                .arg(list->viewport()->width())
                                .arg(list->sizeHintForColumn(0))));
        combo->hidePopup();
        QTest::keyClick(f.editor(), Qt::Key_Escape);
        QTRY_VERIFY(!f.editor());
    }
}

void TestGridView::newRowStartsAtFirstCell() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.grid->sortBy(QStringLiteral("Navn"));
    f.setCurrent(0, QStringLiteral("Passord"));
    f.pupils.insert();
    const QModelIndex current = f.table().currentIndex();
    QCOMPARE(current.row(), f.model().rowCount() - 1); // at the bottom until posted
    QCOMPARE(f.model().datasetRow(current.row()), f.pupils.currentRow());
    QCOMPARE(f.grid->currentField(), QStringLiteral("Nr"));
    // Posted, it takes its place in the order.
    f.pupils.setValue(QStringLiteral("Navn"), QStringLiteral("Anne"));
    f.pupils.post();
    QCOMPARE(f.namesInViewOrder(), QStringList({"Anne", "Kari", "Ola", "Åse"}));
}

// ---- Columns and bands --------------------------------------------------------------------

void TestGridView::columnsAtRunTime() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.grid->setColumnCaption(QStringLiteral("Navn"), QStringLiteral("Namn"));
    QCOMPARE(f.model().headerData(f.grid->columnIndex(QStringLiteral("Navn")), Qt::Horizontal),
             QVariant(QStringLiteral("Namn")));
    f.grid->setColumnVisible(QStringLiteral("Født"), false);
    QVERIFY(f.table().isColumnHidden(f.grid->columnIndex(QStringLiteral("Født"))));
    f.grid->setColumnReadOnly(QStringLiteral("Navn"), true);
    f.grid->editCell(0, QStringLiteral("Navn"));
    QVERIFY(!f.editor());

    // The chooser offers the columns that may be offered and shows or hides them.
    QVector<GridColumn> columns = f.columns();
    columns[6].inChooser = false; // Passord
    f.grid->setColumns(columns);
    f.grid->showColumnChooser(QPoint(10, 10), QSize(200, 300));
    auto* list = f.grid->columnChooser()->findChild<QListWidget*>(QStringLiteral("lstKolonner"));
    QVERIFY(list);
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked); // Id, hidden
    list->item(2)->setCheckState(Qt::Unchecked);          // Navn
    QVERIFY(!f.grid->isColumnShown(f.grid->columnIndex(QStringLiteral("Navn"))));
    QVERIFY(f.table().isColumnHidden(f.grid->columnIndex(QStringLiteral("Navn"))));

    f.grid->setColumnsFromFields();
    QCOMPARE(f.grid->columns().size(), f.pupils.fields().size());
    QCOMPARE(f.model().headerData(2, Qt::Horizontal), QVariant(QStringLiteral("Navn")));
}

void TestGridView::bandsRebuiltAtRunTime() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const int plainHeight = f.grid->header()->sizeHint().height();
    const QVector<GridBand> bands{{QStringLiteral("Elev"), true, true},
                                  {QStringLiteral("Fag"), false, true},
                                  {QString(), false, true}};
    // Given out of order; placed band by band.
    f.grid->setColumns(f.columns({0, 0, 0, 1, 2, 1, 2}), bands);
    QStringList order;
    for (const GridColumn& c : f.grid->columns())
        order << c.field;
    QCOMPARE(order, QStringList({"Id", "Nr", "Navn", "Født", "KlasseId", "Aktiv", "Passord"}));
    QVERIFY(f.grid->header()->hasBands());
    QCOMPARE(f.grid->header()->sizeHint().height(), 2 * plainHeight);

    // The fixed band's columns stay at the left in a part of their own, where they are edited.
    GridTable* fixed = f.grid->fixedTable();
    QVERIFY(fixed);
    QCOMPARE(f.grid->fixedColumnCount(), 3);
    QVERIFY(!fixed->isColumnHidden(1) && !fixed->isColumnHidden(2));
    QVERIFY(fixed->isColumnHidden(0) && fixed->isColumnHidden(3));
    QCOMPARE(fixed->width(), 40 + 120);
    f.grid->editCell(0, QStringLiteral("Navn"));
    QVERIFY(f.editor(fixed));

    f.grid->setBandVisible(1, false);
    QVERIFY(f.table().isColumnHidden(f.grid->columnIndex(QStringLiteral("Født"))));
    f.grid->setBandCaption(2, QStringLiteral("Annet"));
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("b.html"));
    QVERIFY(GridExport::toHtml(*f.grid, page, nullptr));
    const QString html = QString::fromUtf8(TestFiles::read(page));
    QVERIFY(
        html.contains(QStringLiteral("<th colspan=\"2\">Elev</th><th colspan=\"2\">Annet</th>")));

    // Rebuilt without bands, and with them again.
    f.grid->setColumns(f.columns());
    QVERIFY(!f.grid->fixedTable());
    QVERIFY(!f.grid->header()->hasBands());
    QCOMPARE(f.grid->header()->sizeHint().height(), plainHeight);
    f.grid->setColumns(f.columns({0, 0, 0, 1, 1, 1, 1}), bands);
    QVERIFY(f.grid->fixedTable());

    // A band with a minimum width: its last shown column fills what the columns lack, and
    // gives it back when another column shows; hiding columns in a batch lays out once.
    f.grid->setColumns(f.columns({0, 1, 1, 2, 2, 2, 2}), bands);
    // The fixed part hides the columns it doesn't show; the main part keeps their widths.
    QCOMPARE(f.table().columnWidth(f.grid->columnIndex(QStringLiteral("Navn"))), 120);
    f.grid->beginLayoutChange();
    f.grid->setColumnVisible(QStringLiteral("Navn"), false);
    f.grid->setBandMinWidth(1, 80);
    QVERIFY(!f.table().isColumnHidden(f.grid->columnIndex(QStringLiteral("Navn"))));
    f.grid->endLayoutChange();
    QCOMPARE(f.grid->bandWidth(1), 80);
    QCOMPARE(f.table().columnWidth(f.grid->columnIndex(QStringLiteral("Nr"))), 80);
    f.grid->setColumnVisible(QStringLiteral("Navn"), true);
    QCOMPARE(f.grid->bandWidth(1), 40 + 120);
}

namespace {

// A list of names and addresses in narrow columns, in a window as wide as asked.
struct NameList {
    Dataset people{QStringLiteral("memPerson")};
    QWidget window;
    GridView* grid = new GridView(&window);

    explicit NameList(int width) {
        people.defineFields({{QStringLiteral("Nr"), FieldType::Integer, 0, {}},
                             {QStringLiteral("Navn"), FieldType::Character, 60, {}},
                             {QStringLiteral("Adresse"), FieldType::Character, 60, {}}});
        people.open();
        addRow(people, {1, QStringLiteral("Kristoffersen-Haugeland, Anne-Marthe"),
                        QStringLiteral("Storgata 1")});
        addRow(people, {2, QStringLiteral("Li, Bo"),
                        QStringLiteral("Øvre Kristoffersens gate 112 B, 3. etasje, leil. 4")});
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setDataset(&people);
        grid->setColumns({{QStringLiteral("Nr"), QStringLiteral("Nr"), 40},
                          {QStringLiteral("Navn"), QStringLiteral("Navn"), 80},
                          {QStringLiteral("Adresse"), QStringLiteral("Adresse"), 80}});
        window.resize(width, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    int width(int column) const { return grid->table()->columnWidth(column); }
    // What the column's widest value needs, as the table measures it.
    int need(int column) const {
        return static_cast<const QAbstractItemView*>(grid->table())->sizeHintForColumn(column);
    }
    int room() const {
        return grid->table()->viewport()->width() - grid->table()->horizontalHeader()->length();
    }
    // The grid has laid its columns out after the last change (it does so once the events
    // waiting are done).
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace

// A value cut in its column takes the room the grid has beyond its columns (the smaller lack
// first); with no room the form's widths stay; a column the user has sized keeps his width
// when the window grows. The screen check finds no value cut while the grid has room.
void TestGridView::cutValuesTakeTheRoomTheGridHas() {
    {
        NameList wide(900);
        QTRY_VERIFY_WITH_TIMEOUT(wide.width(1) >= wide.need(1) && wide.width(2) >= wide.need(2),
                                 Ventetak::kMs);
        QCOMPARE(wide.width(0), 40);
        QVERIFY(wide.room() > 0);
        QCOMPARE(Skjermsjekk::sjekk(wide.window, Malform::Bokmal).size(), 0);
    }
    {
        NameList narrow(300);
        narrow.settle();
        const int lackName = narrow.need(1) - 80;
        QVERIFY(lackName + 40 < narrow.need(2) - 80);
        // Room for the name's lack and 40 px more: the name is whole, the address gets the rest.
        const int chrome = narrow.window.width() - narrow.grid->table()->viewport()->width();
        narrow.window.resize(chrome + 40 + 80 + 80 + lackName + 40, 200);
        QTRY_COMPARE_WITH_TIMEOUT(narrow.width(1), narrow.need(1), Ventetak::kMs);
        narrow.settle();
        QCOMPARE(narrow.room(), 0);
        QCOMPARE(narrow.width(2), 80 + 40);
        QCOMPARE(Skjermsjekk::sjekk(narrow.window, Malform::Bokmal).size(), 0);
    }
    {
        NameList none(150);
        none.settle();
        QCOMPARE(none.width(1), 80);
        QCOMPARE(none.width(2), 80);
    }
    {
        NameList sized(500);
        QHeaderView& header = *sized.grid->table()->horizontalHeader();
        QTRY_VERIFY_WITH_TIMEOUT(sized.width(1) > 80, Ventetak::kMs);
        // The user drags the name column's right edge to 60 px.
        const int edge = header.sectionViewportPosition(1) + header.sectionSize(1) - 1;
        const int y = header.height() / 2;
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header.viewport(), QPoint(edge - sized.width(1) / 2, y));
        QTest::mouseMove(header.viewport(), QPoint(header.sectionViewportPosition(1) + 60, y));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {},
                            QPoint(header.sectionViewportPosition(1) + 60, y));
        QTRY_VERIFY_WITH_TIMEOUT(sized.width(1) < 80, Ventetak::kMs);
        const int usersWidth = sized.width(1);
        sized.window.resize(1000, 200);
        QTRY_VERIFY_WITH_TIMEOUT(sized.width(2) >= sized.need(2), Ventetak::kMs);
        QCOMPARE(sized.width(1), usersWidth);
    }
}

// A header keeps what it has measured of its captions (they are asked again at every layout):
// after a change of font, and with the sort indicator on and off, each measure is what a header
// made afresh in that state gives, on one line and wrapped.
void TestGridView::keptCaptionMeasuresFollowTheHeader() {
    QVector<GridColumn> columns{GridColumn(QStringLiteral("Nr")),
                                GridColumn(QStringLiteral("Navn"))};
    columns[0].caption = QStringLiteral("Skriftlig eksamen");
    columns[1].caption = QStringLiteral("Standpunktkarakter i faget");
    struct Measures {
        QVector<QSize> sections;
        int oneLine, twoLines, height, wrappedHeight;
        bool operator==(const Measures&) const = default;
    };
    const auto measure = [&](GridView& grid) {
        GridHeader* h = grid.header();
        Measures m{{},
                   h->sectionWidthFor(columns[1].caption, 1),
                   h->sectionWidthFor(columns[1].caption, 2),
                   h->sizeHint().height(),
                   0};
        for (int c = 0; c < columns.size(); ++c)
            m.sections << h->sectionSizeFromContents(c);
        grid.setHeaderLines(2);
        m.wrappedHeight = h->sizeHint().height();
        m.sections << h->sectionSizeFromContents(1);
        grid.setHeaderLines(0);
        return m;
    };
    QFont big = QApplication::font();
    big.setPointSizeF(big.pointSizeF() * 2);
    const struct {
        const char* state;
        QFont font;
        bool sortIndicator;
    } states[]{{"the program's font", QApplication::font(), false},
               {"twice as large", big, false},
               {"twice as large, sort indicator", big, true},
               {"back to the program's font", QApplication::font(), false}};
    GridView kept;
    kept.setColumns(columns);
    measure(kept);
    QVector<Measures> seen;
    for (const auto& s : states) {
        kept.header()->setFont(s.font);
        kept.header()->setSortIndicatorShown(s.sortIndicator);
        GridView fresh; // the grid sets the indicator with its columns
        fresh.header()->setFont(s.font);
        fresh.setColumns(columns);
        fresh.header()->setSortIndicatorShown(s.sortIndicator);
        const Measures m = measure(kept);
        QVERIFY2(m == measure(fresh), s.state);
        seen << m;
    }
    QVERIFY(seen[1].oneLine > seen[0].oneLine);
    QVERIFY(seen[1].height > seen[0].height);
    QVERIFY(seen[2].sections[0].width() > seen[1].sections[0].width());
    QVERIFY(seen[3] == seen[0]);
}

// Captions too long for their columns break at word boundaries; a column narrower than a word
// of its caption, or than what two lines need, is widened, and so is a band's last column for
// the band's caption. Both parts of the grid get the one header height; the tooltips name
// columns and bands in full.
void TestGridView::wrappedHeaderCaptions() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVector<GridColumn> columns = f.columns({0, 0, 0, 1, 1, 2, 2});
    columns[3].caption = QStringLiteral("Skriftlig eksamen");
    columns[3].width = 40;
    columns[4].caption = QStringLiteral("Standpunktkarakter");
    columns[4].width = 40;
    columns[4].toolTip = QStringLiteral("Standpunktkarakter i faget");
    const QString subject = QStringLiteral("Norsk som andrespråk for voksne, skriftlig");
    const QVector<GridBand> bands{{QStringLiteral("Elev"), true, true},
                                  {subject, false, true, 0, subject + QStringLiteral(" (LK20)")},
                                  {QStringLiteral("Annet"), false, true}};
    f.grid->setColumns(columns, bands);
    GridHeader* header = f.grid->header();
    const int oneLineHeight = header->sizeHint().height();
    const auto width = [&](int c) { return f.table().columnWidth(c); };
    // One line by default, the column as wide as its caption on it.
    QCOMPARE(width(3), header->sectionWidthFor(columns[3].caption, 1));

    f.grid->setHeaderLines(2);
    for (const int c : f.grid->shownColumns()) {
        const QString caption = f.grid->columns()[c].caption;
        QVERIFY2(width(c) >= header->sectionSizeFromContents(c).width(), qPrintable(caption));
        QVERIFY2(header->linesIn(caption, width(c)) <= 2, qPrintable(caption));
    }
    QCOMPARE(width(2), 120); // wide enough already
    // Two words on two lines, not widened to one line; one long word gets its width.
    QCOMPARE(header->linesIn(columns[3].caption, width(3)), 2);
    QVERIFY(width(3) < header->sectionWidthFor(columns[3].caption, 1));
    QVERIFY(width(4) > 40);
    QCOMPARE(header->linesIn(columns[4].caption, width(4)), 1);
    QVERIFY(f.grid->bandWidth(1) >= header->bandWidthFor(subject, 2));
    QCOMPARE(header->bandLinesIn(subject, f.grid->bandWidth(1)), 2);
    QCOMPARE(header->captionLines(), 2);
    QCOMPARE(header->bandLines(), 2);
    QVERIFY(header->sizeHint().height() > oneLineHeight);
    QCOMPARE(f.grid->fixedTable()->horizontalHeader()->sizeHint().height(),
             header->sizeHint().height());

    const int band = header->bandHeight() / 2;
    const int caption = header->bandHeight() + 4;
    const auto at = [&](int c, int y) {
        return header->toolTipAt(QPoint(header->sectionViewportPosition(c) + 4, y));
    };
    QCOMPARE(at(3, band), subject + QStringLiteral(" (LK20)"));
    QCOMPARE(at(5, band), QStringLiteral("Annet"));
    QCOMPARE(at(3, caption), QStringLiteral("Skriftlig eksamen"));
    QCOMPARE(at(4, caption), QStringLiteral("Standpunktkarakter i faget"));

    // A shorter caption at run time needs one line again; switched off, one line as before.
    f.grid->setColumnCaption(QStringLiteral("Født"), QStringLiteral("Født"));
    f.grid->setBandCaption(1, QStringLiteral("Norsk"));
    QCOMPARE(header->captionLines(), 1);
    QCOMPARE(header->bandLines(), 1);
    f.grid->setHeaderLines(0);
    QVERIFY(!header->wrapsCaptions());
    QCOMPARE(header->sizeHint().height(), oneLineHeight);
}

// ---- Selection and looks ------------------------------------------------------------------

void TestGridView::multiSelectKeepsClickOrder() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.grid->setMultiSelect(true);
    const auto click = [&f](int row, Qt::KeyboardModifiers modifiers) {
        const QRect cell = f.table().visualRect(f.cell(row, QStringLiteral("Nr")));
        QTest::mouseClick(f.table().viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    click(2, Qt::NoModifier);
    click(0, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    QCOMPARE(f.grid->selectedRows(), QVector<int>({2, 0, 1}));
    click(0, Qt::ControlModifier); // off again
    QCOMPARE(f.grid->selectedOrCurrentRows(), QVector<int>({2, 1}));
    // Sorting keeps the selection and its order.
    f.grid->sortBy(QStringLiteral("Navn"), Qt::DescendingOrder);
    QCOMPARE(f.grid->selectedRows(), QVector<int>({2, 1}));
    QVERIFY(f.table().selectionModel()->isRowSelected(f.model().viewRow(1), {}));
    // Fewer than two selected: the current row.
    f.grid->setMultiSelect(false);
    QCOMPARE(f.grid->selectedOrCurrentRows(), QVector<int>{f.pupils.currentRow()});
}

void TestGridView::cellsPaintedByRuleAndStyle() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    GridStyles::setSource([](const QString& name) {
        GridCellStyle s;
        if (name == QStringLiteral("Sperret")) {
            s.background = Qt::yellow;
            s.bold = true;
        }
        return s;
    });
    GridCellStyle red;
    red.background = Qt::red;
    f.grid->addStyleRule(
        QStringLiteral("Navn"), [](const Dataset&, int row, const QString&) { return row == 1; },
        red);
    f.grid->addStyleRule(
        QString(),
        [](const Dataset& ds, int row, const QString& field) {
            return field == QStringLiteral("Nr") && ds.valueAt(row, field).toInt() == 3;
        },
        QStringLiteral("Sperret"));
    GridCellStyle grey;
    grey.background = Qt::lightGray;
    f.grid->setContentStyle(grey);
    const auto background = [&f](int row, const QString& column) {
        return f.model().data(f.cell(row, column), Qt::BackgroundRole).value<QColor>();
    };
    QCOMPARE(background(1, QStringLiteral("Navn")), QColor(Qt::red));
    QCOMPARE(background(2, QStringLiteral("Nr")), QColor(Qt::yellow));
    QVERIFY(f.model().data(f.cell(2, QStringLiteral("Nr")), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(background(0, QStringLiteral("Navn")), QColor(Qt::lightGray));
    // And the cell is really drawn so (row 1 is not the current, selected one).
    const QRect cell = f.table().visualRect(f.cell(1, QStringLiteral("Navn")));
    const QImage image = f.table().viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(cell.right() - 3, cell.center().y()), QColor(Qt::red));
}

void TestGridView::emptyTextAndFooterCount() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.grid->setColumnFooter(QStringLiteral("Navn"), QStringLiteral("I listen: #"));
    const int navn = f.grid->columnIndex(QStringLiteral("Navn"));
    QVERIFY(f.grid->footer()->isVisible());
    QCOMPARE(f.grid->footer()->textOf(navn), QStringLiteral("I listen: 3"));
    f.grid->setColumnFilter(QStringLiteral("Navn"), GridFilter::value(QStringLiteral("ola")));
    QCOMPARE(f.grid->footer()->textOf(navn), QStringLiteral("I listen: 1"));
    f.grid->clearColumnFilters();

    f.pupils.setFilter([](const Dataset&, int) { return false; });
    QCOMPARE(f.grid->footer()->textOf(navn), QStringLiteral("I listen: 0"));
    const QImage blank = f.table().viewport()->grab().toImage();
    f.grid->setEmptyText(QStringLiteral("Ingen elever i klassen"));
    QVERIFY(f.table().viewport()->grab().toImage() != blank);
}

// ---- Order, groups, filters ---------------------------------------------------------------

void TestGridView::norwegianSort_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("aaAsAring");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain Norwegian: Aase under A")
        << "Navn" << false << false
        << QStringList({"Aase", "berit", "Zakarias", "Ærlig", "Øyvind", "Åse"});
    QTest::newRow("aa as å: Aase with Åse")
        << "Navn" << true << false
        << QStringList({"berit", "Zakarias", "Ærlig", "Øyvind", "Åse", "Aase"});
    QTest::newRow("descending") << "Navn" << false << true
                                << QStringList(
                                       {"Åse", "Øyvind", "Ærlig", "Zakarias", "berit", "Aase"});
    QTest::newRow("numbers by value")
        << "Nr" << false << false
        << QStringList({"Zakarias", "Øyvind", "Aase", "Åse", "Ærlig", "berit"});
    QTest::newRow("dataset order")
        << "" << false << false
        << QStringList({"Åse", "Aase", "berit", "Zakarias", "Øyvind", "Ærlig"});
}

void TestGridView::norwegianSort() {
    QFETCH(QString, column);
    QFETCH(bool, aaAsAring);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    Dataset ds;
    ds.defineFields({{QStringLiteral("Nr"), FieldType::Integer, 0, {}},
                     {QStringLiteral("Navn"), FieldType::Character, 10, {}}});
    ds.open();
    const QList<std::pair<int, QString>> rows{{10, "Åse"},     {9, "Aase"},   {100, "berit"},
                                              {1, "Zakarias"}, {2, "Øyvind"}, {20, "Ærlig"}};
    for (const auto& [nr, navn] : rows)
        addRow(ds, {nr, navn});
    GridView grid;
    grid.setDataset(&ds);
    grid.setColumnsFromFields();
    grid.setAaAsAa(aaAsAring);
    grid.sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QStringList names;
    for (int row : grid.rowsInViewOrder())
        names << ds.valueAt(row, QStringLiteral("Navn")).toString();
    QCOMPARE(names, expected);
}

void TestGridView::groupingAndColumnFilter() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    GridModel& m = f.model();
    f.grid->setGroupingAllowed(true);
    // A caption dropped on the group-by box groups by its column.
    auto* mime = new QMimeData;
    mime->setData(QString::fromUtf8(GridHeader::kColumnMime),
                  QByteArray::number(f.grid->columnIndex(QStringLiteral("KlasseId"))));
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(f.grid->groupByBox())->event(&drop); // as a drag would deliver it
    delete mime;
    QCOMPARE(f.grid->groupedColumns(), QStringList{"KlasseId"});
    QCOMPARE(m.rowCount(), 5);
    QVERIFY(m.isGroupRow(0) && m.isGroupRow(3));
    QCOMPARE(m.groupText(m.groupOf(0)), QStringLiteral("Klasse: 1A (2)"));
    QCOMPARE(f.namesInViewOrder(), QStringList({"Kari", "Åse", "Ola"}));
    m.setGroupExpanded(0, false);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(f.grid->rowsInViewOrder().size(), 3); // closed groups still count
    f.grid->setGroupsExpanded(true);
    QCOMPARE(m.rowCount(), 5);

    // Filters by the shown text, without regard to case, together with the groups.
    f.grid->setFilteringAllowed(true);
    QCOMPARE(m.distinctTexts(f.grid->columnIndex(QStringLiteral("KlasseId"))),
             QStringList({"1A", "1B"}));
    f.grid->setColumnFilter(QStringLiteral("KlasseId"), GridFilter::value(QStringLiteral("1b")));
    QCOMPARE(f.namesInViewOrder(), QStringList{"Ola"});
    QVERIFY(f.grid->filterBar()->isVisibleTo(&f.window));
    QCOMPARE(f.grid->filterBar()->text(), QStringLiteral("Klasse = 1b"));
    f.grid->clearColumnFilters();
    f.grid->setColumnFilter(QStringLiteral("Passord"), GridFilter::nonBlanks());
    QCOMPARE(f.namesInViewOrder(), QStringList({"Kari", "Åse"}));
    f.grid->setColumnFilter(QStringLiteral("Passord"), GridFilter::blanks());
    QCOMPARE(f.namesInViewOrder(), QStringList{"Ola"});

    // Switching the tools off takes their effect away.
    f.grid->setFilteringAllowed(false);
    QCOMPARE(f.grid->rowsInViewOrder().size(), 3);
    auto* chip = f.grid->groupByBox()->findChild<QToolButton*>(QStringLiteral("gruppe_KlasseId"));
    QVERIFY(chip);
    chip->click();
    QVERIFY(f.grid->groupedColumns().isEmpty());
    f.grid->groupBy({QStringLiteral("KlasseId")});
    f.grid->setGroupingAllowed(false);
    QVERIFY(f.grid->groupedColumns().isEmpty());
    QCOMPARE(m.rowCount(), 3);
}

void TestGridView::keyHookClicksAndCellButton() {
    Form f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QList<int> keys;
    f.grid->setKeyHook([&keys](QKeyEvent* e) {
        keys << e->key();
        return e->key() == Qt::Key_Insert || e->key() == Qt::Key_F10;
    });
    QTest::keyClick(&f.table(), Qt::Key_Insert);
    QCOMPARE(f.pupils.rowCount(), 3);
    QSignalSpy doubleClicked(f.grid, &GridView::cellDoubleClicked);
    const QRect cell = f.table().visualRect(f.cell(1, QStringLiteral("Født")));
    QTest::mouseClick(f.table().viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f.table().viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked[0], QVariantList({1, QStringLiteral("Født")}));

    QVector<GridColumn> columns = f.columns();
    columns[2].editor = GridEditor::Button; // Navn
    f.grid->setColumns(columns);
    QSignalSpy button(f.grid, &GridView::buttonClicked);
    f.grid->editCell(2, QStringLiteral("Navn"));
    QVERIFY(f.editor());
    QTest::keyClick(f.editor(), Qt::Key_F10); // the editors' keys pass the hook too
    QCOMPARE(keys.last(), int(Qt::Key_F10));
    auto* dots = f.editor()->findChild<QAction*>(QStringLiteral("gridEditorButton"));
    QVERIFY(dots);
    dots->trigger();
    QCOMPARE(button.count(), 1);
    QCOMPARE(button[0], QVariantList({2, QStringLiteral("Navn")}));
}

// ---- Copy and exports ---------------------------------------------------------------------

void TestGridView::copyAllText() {
    Form f;
    f.grid->sortBy(QStringLiteral("Navn"), Qt::DescendingOrder);
    GridExport::copyAll(*f.grid);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Nr\tNavn\tFødt\tAktiv\tKlasse\tPassord\n"
                            "3\tÅse\t\tNei\t1A\t*\n"
                            "2\tOla\t24.12.2014\t\t1B\t\n"
                            "1\tKari\t01.03.2015\tJa\t1A\t********\n"));
}

void TestGridView::exports_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("html") << "html";
    QTest::newRow("txt") << "txt";
}

// Every row with the groups open, even the groups the user closed.
void TestGridView::exports() {
    QFETCH(QString, kind);
    Form f;
    f.grid->groupBy({QStringLiteral("KlasseId")});
    f.grid->setGroupsExpanded(false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.") + kind);
    QString error;
    if (kind == QStringLiteral("xlsx")) {
        QVERIFY2(GridExport::toXlsx(*f.grid, path, &error), qPrintable(error));
        const QHash<QString, QString> cells = xlsxCells(path);
        QCOMPARE(cells.value(QStringLiteral("B1")), QStringLiteral("Navn"));
        QCOMPARE(cells.value(QStringLiteral("F1")), QStringLiteral("Passord"));
        QCOMPARE(cells.value(QStringLiteral("A2")), QStringLiteral("Klasse: 1A (2)"));
        QCOMPARE(cells.value(QStringLiteral("A3")), QStringLiteral("1"));
        QCOMPARE(cells.value(QStringLiteral("B3")), QStringLiteral("Kari"));
        QCOMPARE(cells.value(QStringLiteral("C3")), QStringLiteral("42064")); // 01.03.2015
        QCOMPARE(cells.value(QStringLiteral("D3")), QStringLiteral("1"));
        QCOMPARE(cells.value(QStringLiteral("E3")), QStringLiteral("1A"));
        QCOMPARE(cells.value(QStringLiteral("F3")), QStringLiteral("********"));
        QCOMPARE(cells.value(QStringLiteral("B4")), QStringLiteral("Åse"));
        QCOMPARE(cells.value(QStringLiteral("A5")), QStringLiteral("Klasse: 1B (1)"));
        QCOMPARE(cells.value(QStringLiteral("B6")), QStringLiteral("Ola"));
        QVERIFY(!cells.contains(QStringLiteral("D6"))); // null stays empty
    } else if (kind == QStringLiteral("html")) {
        QVERIFY2(GridExport::toHtml(*f.grid, path, &error), qPrintable(error));
        const QString html = QString::fromUtf8(TestFiles::read(path));
        QVERIFY(html.contains(QStringLiteral("<th>Nr</th><th>Navn</th><th>Født</th>")));
        QVERIFY(html.contains(
            QStringLiteral("<td class=\"gruppe\" colspan=\"6\">Klasse: 1A (2)</td>")));
        QVERIFY(html.contains(QStringLiteral("<td align=\"right\">1</td><td>Kari</td>"
                                             "<td>01.03.2015</td><td>Ja</td><td>1A</td>"
                                             "<td>********</td>")));
        QVERIFY(!html.contains(QStringLiteral("hemmelig")));
    } else {
        QVERIFY2(GridExport::toText(*f.grid, path, &error), qPrintable(error));
        QCOMPARE(QString::fromUtf8(TestFiles::read(path)),
                 QStringLiteral("Nr Navn Født       Aktiv Klasse Passord\n"
                                "Klasse: 1A (2)\n"
                                "1  Kari 01.03.2015 Ja    1A     ********\n"
                                "3  Åse             Nei   1A     *\n"
                                "Klasse: 1B (1)\n"
                                "2  Ola  24.12.2014       1B\n"));
    }
}

// The spreadsheet counts days from 1 January 1900 (day 1) and has a 29 February 1900 (day 60):
// the days before it and after it are where a date is easily put a day off. A date before 1900
// has no day there and is written as the grid shows it, never as day 0 or below.
void TestGridView::xlsxDatesOnSpreadsheetCalendar_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("cell");
    QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << "1";
    QTest::newRow("28 February 1900") << QDate(1900, 2, 28) << "59";
    QTest::newRow("1 March 1900") << QDate(1900, 3, 1) << "61";
    QTest::newRow("31 December 1899") << QDate(1899, 12, 31) << "31.12.1899";
    QTest::newRow("1850") << QDate(1850, 5, 17) << "17.05.1850";
}

void TestGridView::xlsxDatesOnSpreadsheetCalendar() {
    QFETCH(QDate, date);
    QFETCH(QString, cell);
    Form f;
    f.pupils.setCurrentRow(0);
    f.pupils.setValue(QStringLiteral("Født"), date);
    f.pupils.post();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    QString error;
    QVERIFY2(GridExport::toXlsx(*f.grid, path, &error), qPrintable(error));
    const QHash<QString, QString> cells = xlsxCells(path);
    QCOMPARE(cells.value(QStringLiteral("B2")), QStringLiteral("Kari"));
    QCOMPARE(cells.value(QStringLiteral("C2")), cell);
}

void TestGridView::textsAsWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("escape of a letter") << "_x0041_";
    QTest::newRow("escape of the underscore") << "a_x005F_b";
    QTest::newRow("escape in capitals") << "_x00C5_X";
    QTest::newRow("capital X is no escape") << "_X0041_";
    QTest::newRow("control character") << "Ola\u0001";
    QTest::newRow("beyond the basic plane") << "Ola 😀";
    QTest::newRow("decomposed") << "A\u030Ase";
}

// A text comes back from the spreadsheet as it was written, whatever it looks like; in the
// plain text the columns after it stay in line, counted in characters.
void TestGridView::textsAsWritten() {
    QFETCH(QString, name);
    Form f;
    f.pupils.setCurrentRow(0);
    f.pupils.setValue(QStringLiteral("Navn"), name);
    f.pupils.post();
    const QString stored = name.normalized(QString::NormalizationForm_C);
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    QString error;
    QVERIFY2(GridExport::toXlsx(*f.grid, xlsx, &error), qPrintable(error));
    QCOMPARE(xlsxCells(xlsx).value(QStringLiteral("B2")), stored);

    const QString txt = dir.filePath(QStringLiteral("liste.txt"));
    QVERIFY2(GridExport::toText(*f.grid, txt, &error), qPrintable(error));
    const QStringList lines = QString::fromUtf8(TestFiles::read(txt)).split(u'\n');
    const auto klasse = [](const QString& line) {
        return QStringView(line).left(line.indexOf(QStringLiteral("1A"))).toUcs4().size();
    };
    QVERIFY2(lines.at(1).contains(stored.simplified()), qPrintable(lines.at(1)));
    QCOMPARE(klasse(lines.at(1)), klasse(lines.at(3)));
}

// The same spreadsheets read by another program (openpyxl, Debian's python3-openpyxl): each
// name comes back as it was written.
void TestGridView::xlsxReadByAnotherProgram() {
    QString python;
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (QProcess::execute(candidate,
                              {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0) {
            python = candidate;
            break;
        }
    if (python.isEmpty())
        QSKIP("openpyxl is not installed (python3-openpyxl)");
    QTemporaryDir dir;
    QStringList files, names;
    // ("a_x005F_b" is left out: openpyxl reads the escaped "_x005F_x005F_" as "_", which the
    // spreadsheet itself does not.)
    for (const QString& name :
         {QStringLiteral("_x0041_"), QStringLiteral("_x00C5_X"), QStringLiteral("_X0041_"),
          QStringLiteral("Ola 😀"), QStringLiteral("A\u030Ase")}) {
        Form f;
        f.pupils.setCurrentRow(0);
        f.pupils.setValue(QStringLiteral("Navn"), name);
        f.pupils.post();
        files << dir.filePath(QStringLiteral("liste%1.xlsx").arg(files.size()));
        QString error;
        QVERIFY2(GridExport::toXlsx(*f.grid, files.back(), &error), qPrintable(error));
        names << name.normalized(QString::NormalizationForm_C);
    }
    QProcess reader;
    reader.start(python,
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral("import sys, json, openpyxl\n"
                                            "print(json.dumps([openpyxl.load_workbook(f)"
                                            ".active['B2'].value for f in sys.argv[1:]]))")} +
                     files);
    QVERIFY(reader.waitForFinished(Ventetak::kMs));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    QStringList back;
    for (const QJsonValue& v : read)
        back << v.toString();
    QCOMPARE(back, names);
}

void TestGridView::failedExportLeavesNoFile() {
    Form f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mangler/liste.txt"));
    for (const auto write : {&GridExport::toXlsx, &GridExport::toHtml, &GridExport::toText}) {
        QString error;
        QVERIFY(!write(*f.grid, path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(GridExport::withExtension(QStringLiteral("/a.b/liste.htm"), QStringLiteral("html")),
             QStringLiteral("/a.b/liste.html"));
    QCOMPARE(GridExport::withExtension(QStringLiteral("/a.b/liste"), QStringLiteral("xlsx")),
             QStringLiteral("/a.b/liste.xlsx"));
}
