#include "TestDataset.h"

#include "Motorfeil.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/Feltbredde.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

SKOLE_TEST(TestDataset);

namespace {

void makeTables(Database& db) {
    db.createTable(TableDef{QStringLiteral("Elev"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("Fornavn"), FieldType::Character, 10, {}},
                             {QStringLiteral("Født"), FieldType::Date, 0, {}},
                             {QStringLiteral("Sluttet"), FieldType::Logical, 0, {}},
                             {QStringLiteral("KlasseId"), FieldType::Double, 0, {}}},
                            {}});
    db.createTable(TableDef{QStringLiteral("Klasse"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("KlasseNavn"), FieldType::Character, 25, {}}},
                            {}});
    db.runScript(QStringLiteral(
        "INSERT INTO Klasse (KlasseNavn) VALUES ('1A'); INSERT INTO Klasse (KlasseNavn) VALUES "
        "('1B'); INSERT INTO Elev (Fornavn, Født, Sluttet, KlasseId) VALUES ('Kari', "
        "'2015-03-01', FALSE, 1); INSERT INTO Elev (Fornavn, Sluttet, KlasseId) VALUES ('Ola', "
        "TRUE, 1); INSERT INTO Elev (Fornavn, Sluttet, KlasseId) VALUES ('Åse', FALSE, 2)"));
}

void openPupils(Dataset& ds, Database& db) {
    ds.setDatabase(&db);
    ds.setSql(QStringLiteral("SELECT * FROM Elev ORDER BY Fornavn"));
    ds.setBaseTable(QStringLiteral("Elev"));
    ds.open();
}

QString stored(Database& db, int id) {
    return db.scalar(QStringLiteral("SELECT Fornavn FROM Elev WHERE Id = ?"), {id}).toString();
}

// A shown form with an edit bound to `field` and a plain field after it, for Tab to go to.
struct BoundEdit {
    BoundEdit(Dataset& ds, const QString& field) {
        edit = new DbEdit(&form);
        auto* l = new QVBoxLayout(&form);
        l->addWidget(edit);
        l->addWidget(new QLineEdit(&form));
        edit->bind(&ds, field);
        form.show();
    }
    // Replaces the text as a person does, then Tab.
    void type(const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QWidget form;
    DbEdit* edit = nullptr;
};

} // namespace

void TestDataset::editPostWritesRow_data() {
    TestDb::addEngineRows();
}

void TestDataset::editPostWritesRow() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset ds(QStringLiteral("sqlElev"));
    openPupils(ds, s.db());
    QCOMPARE(ds.rowCount(), 3);
    QCOMPARE(ds.text(QStringLiteral("fornavn")), QStringLiteral("Kari"));
    // Types come out the same on both engines.
    QCOMPARE(ds.value(QStringLiteral("Født")), QVariant(QDate(2015, 3, 1)));
    QCOMPARE(ds.value(QStringLiteral("Sluttet")), QVariant(false));
    QCOMPARE(ds.value(QStringLiteral("Id")).metaType().id(), QMetaType::Int);

    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Karianne  "));
    QVERIFY(ds.isEditing());
    QCOMPARE(stored(s.db(), 1), QStringLiteral("Kari")); // nothing written before the post
    ds.setText(QStringLiteral("Født"), QStringLiteral("2.3.15"));
    ds.next(); // moving posts
    QVERIFY(!ds.isEditing());
    QCOMPARE(stored(s.db(), 1), QStringLiteral("Karianne")); // trailing blanks are not stored
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT Født FROM Elev WHERE Id = 1")).toDate(),
             QDate(2015, 3, 2));
    // Cancel puts the old values back.
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Endret"));
    ds.cancel();
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Ola"));
    QCOMPARE(stored(s.db(), 2), QStringLiteral("Ola"));
}

void TestDataset::refusedValidationKeepsEdit_data() {
    TestDb::addEngineRows();
}

void TestDataset::refusedValidationKeepsEdit() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset ds;
    ds.setValidateHook(QStringLiteral("Fornavn"), [](const QVariant& v, QString* why) {
        if (v.toString().isEmpty()) {
            *why = QStringLiteral("Fornavn må fylles ut");
            return false;
        }
        return true;
    });
    bool before = true;
    ds.setBeforePost([&](Dataset& d) {
        if (!before && d.text(QStringLiteral("Fornavn")) == u"Nei")
            throw DbError(QStringLiteral("Avvist"), DbError::Kind::Validation);
    });
    openPupils(ds, s.db());
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    try {
        ds.setValue(QStringLiteral("Fornavn"), QString());
        QFAIL("an empty name was taken");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Fornavn må fylles ut"));
    }
    QVERIFY(ds.isEditing());
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Kaja"));
    // A refused post keeps the edit open and the row where it was; nothing is written.
    before = false;
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Nei"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.next());
    QVERIFY(ds.isEditing());
    QCOMPARE(ds.currentRow(), 0);
    QCOMPARE(stored(s.db(), 1), QStringLiteral("Kari"));
}

// The server ends the connection in the middle of a save: the save says in Norwegian that the
// connection was lost and nothing was saved, the typed value stays, and the next save works on
// a new connection.
void TestDataset::lostConnectionKeepsEdit() {
    REQUIRE_ENGINE(ServerKind::Remote);
    TestDb::Scratch s(ServerKind::Remote);
    makeTables(s.db());
    Dataset ds;
    openPupils(ds, s.db());
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    try {
        // Once the save has begun its transaction, before it writes.
        const Motorfeil::EtterSetning kutt(QStringLiteral("BEGIN"),
                                           [&] { Motorfeil::kuttForbindelsen(s.db()); });
        ds.post();
        QFAIL("saved over a lost connection");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        QVERIFY2(e.message().startsWith(QStringLiteral("Forbindelsen til databasetjeneren ble "
                                                       "brutt")),
                 qPrintable(e.message()));
    }
    QVERIFY(ds.isEditing());
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Kaja"));
    ds.post();
    QCOMPARE(stored(s.db(), 1), QStringLiteral("Kaja"));
}

void TestDataset::insertRemoveAndWidth_data() {
    TestDb::addEngineRows();
}

void TestDataset::insertRemoveAndWidth() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset ds;
    ds.setAfterInsert([](Dataset& d) { d.setValue(QStringLiteral("Sluttet"), false); });
    openPupils(ds, s.db());
    ds.insert();
    QCOMPARE(ds.state(), Dataset::State::Insert);
    QCOMPARE(ds.value(QStringLiteral("Sluttet")), QVariant(false));
    // Over the width of 10: refused where it is given, the field named as the catalogue spells
    // it, though PostgreSQL gives its columns' names in lower case; the row keeps what it held.
    const TableDef katalog{QStringLiteral("Elev"),
                           TableKind::User,
                           {{QStringLiteral("Fornavn"), FieldType::Character, 10, {}}},
                           {}};
    Database::setCatalogue([&](const QString& t) {
        return t.compare(katalog.name, Qt::CaseInsensitive) == 0 ? &katalog : nullptr;
    });
    s.db().forgetTableInfo();
    try {
        ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Elleve tegn"));
        QFAIL("an over-long name was taken");
    } catch (const DbError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Teksten i feltet Fornavn er for lang: høyst 10 tegn."));
        QCOMPARE(e.kind(), DbError::Kind::TooLong);
    }
    Database::setCatalogue({});
    QVERIFY(ds.isEditing());
    QVERIFY(ds.value(QStringLiteral("Fornavn")).isNull());
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Nils"));
    ds.post();
    const int id = ds.asInt(QStringLiteral("Id"));
    QCOMPARE(id, 4);
    QCOMPARE(stored(s.db(), id), QStringLiteral("Nils"));
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Elev")).toInt(), 4);
    ds.remove();
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Id = 4")).toInt(), 0);
    QCOMPARE(ds.rowCount(), 3);
    // A read-only result set refuses edits.
    Dataset ro;
    ro.setDatabase(&s.db());
    ro.setSql(QStringLiteral("SELECT Fornavn FROM Elev"));
    ro.open();
    QVERIFY(ro.isReadOnly());
    QVERIFY_THROWS_EXCEPTION(DbError, ro.setValue(QStringLiteral("Fornavn"), QStringLiteral("x")));
}

void TestDataset::filterLocateAndRefresh_data() {
    TestDb::addEngineRows();
}

void TestDataset::filterLocateAndRefresh() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset ds;
    openPupils(ds, s.db());
    QVERIFY(ds.locateId(3));
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Åse"));
    ds.setFilter([](const Dataset& d, int raw) {
        return !d.rawRowValue(raw, QStringLiteral("Sluttet")).toBool();
    });
    QCOMPARE(ds.rowCount(), 2);
    QCOMPARE(ds.totalRowCount(), 3);
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Åse")); // stays on its row
    QVERIFY(!ds.locate(QStringLiteral("Fornavn"), QStringLiteral("Ola")));
    ds.clearFilter();
    QVERIFY(ds.locate(QStringLiteral("fornavn"), QStringLiteral("OLA")));

    // A refresh sees other writers' rows and comes back to the same row.
    s.db().exec(QStringLiteral("INSERT INTO Elev (Fornavn) VALUES ('Anne')"));
    ds.refresh();
    QCOMPARE(ds.rowCount(), 4);
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Ola"));
    QCOMPARE(ds.valueAt(0, QStringLiteral("Fornavn")).toString(), QStringLiteral("Anne"));
}

void TestDataset::memoryTableBeforePostFailure() {
    Dataset mem(QStringLiteral("memListe"));
    mem.defineFields({{QStringLiteral("Kode"), FieldType::Integer, 0, {}},
                      {QStringLiteral("Tekst"), FieldType::Character, 20, {}}});
    int reloads = 0;
    QStringList written;
    mem.setBeforePost([&](Dataset& d) {
        if (d.text(QStringLiteral("Tekst")) == u"feil")
            throw DbError(QStringLiteral("Kunne ikke lagre"));
        written << d.text(QStringLiteral("Tekst"));
    });
    auto fill = [&](Dataset& d) {
        ++reloads;
        d.setLoading(true);
        d.open();
        for (const char* t : {"en", "to"}) {
            d.insert();
            d.setValue(QStringLiteral("Tekst"), QString::fromUtf8(t));
            d.post();
        }
        d.setLoading(false);
    };
    mem.setReload(fill);
    fill(mem);
    QVERIFY(written.isEmpty()); // loading runs no hooks
    QCOMPARE(mem.rowCount(), 2);
    mem.first();
    mem.setValue(QStringLiteral("Tekst"), QStringLiteral("ny"));
    mem.post();
    QCOMPARE(written, QStringList{"ny"});
    mem.setValue(QStringLiteral("Tekst"), QStringLiteral("feil"));
    QVERIFY_THROWS_EXCEPTION(DbError, mem.post());
    QVERIFY(!mem.isEditing());
    QCOMPARE(reloads, 2);
    QCOMPARE(mem.valueAt(0, QStringLiteral("Tekst")).toString(), QStringLiteral("en"));
}

// Rows added as a fill reads them: typed as their fields, filtered, no hook run, and edited
// afterwards like any other row.
void TestDataset::memoryTableAppendRead() {
    Dataset mem(QStringLiteral("memListe"));
    mem.defineFields({{QStringLiteral("Kode"), FieldType::Integer, 0, {}},
                      {QStringLiteral("Fodt"), FieldType::Date, 0, {}},
                      {QStringLiteral("Tekst"), FieldType::Character, 3, {}}});
    QStringList posted;
    mem.setBeforePost([&](Dataset& d) { posted << d.text(QStringLiteral("Tekst")); });
    mem.setFilter([](const Dataset& d, int raw) {
        return d.rawRowValue(raw, QStringLiteral("Kode")).toInt() != 2;
    });
    mem.open();
    mem.appendRead({QStringLiteral("1"), QStringLiteral("2010-05-07"), QStringLiteral("lang")});
    mem.appendRead({2});
    mem.appendRead({3});
    QVERIFY(posted.isEmpty());
    QCOMPARE(mem.totalRowCount(), 3);
    QCOMPARE(mem.rowCount(), 2); // the filter hides code 2
    QVERIFY(mem.first());
    QCOMPARE(mem.value(QStringLiteral("Kode")).metaType().id(), QMetaType::Int);
    QCOMPARE(mem.value(QStringLiteral("Fodt")).toDate(), QDate(2010, 5, 7));
    QCOMPARE(mem.valueAt(1, QStringLiteral("Kode")).toInt(), 3);
    QVERIFY(mem.valueAt(1, QStringLiteral("Tekst")).isNull());
    mem.setValue(QStringLiteral("Tekst"), QStringLiteral("ny"));
    QVERIFY_THROWS_EXCEPTION(DbError, mem.appendRead({4}));
    mem.post();
    QCOMPARE(posted, QStringList{"ny"});
    QCOMPARE(mem.totalRowCount(), 3);
}

void TestDataset::calculatedLookupAndMaster_data() {
    TestDb::addEngineRows();
}

void TestDataset::calculatedLookupAndMaster() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset klasser;
    klasser.setDatabase(&s.db());
    klasser.setSql(QStringLiteral("SELECT * FROM Klasse ORDER BY KlasseNavn"));
    klasser.setBaseTable(QStringLiteral("Klasse"));
    klasser.open();

    Dataset elever;
    elever.setDatabase(&s.db());
    elever.setSql(QStringLiteral("SELECT * FROM Elev WHERE KlasseId = ? ORDER BY Fornavn"));
    elever.setBaseTable(QStringLiteral("Elev"));
    elever.addLookupField(QStringLiteral("Klasse"), QStringLiteral("KlasseId"), &klasser,
                          QStringLiteral("Id"), QStringLiteral("KlasseNavn"));
    elever.addCalculatedField(QStringLiteral("Stor"), [](const Dataset& d, int raw) {
        Q_UNUSED(raw);
        Q_UNUSED(d);
        return QVariant();
    });
    elever.setMaster(&klasser,
                     [](const Dataset& m) { return QVariantList{m.value(QStringLiteral("Id"))}; });
    klasser.first();
    elever.setParams({klasser.value(QStringLiteral("Id"))});
    elever.open();
    QCOMPARE(elever.rowCount(), 2);
    QCOMPARE(elever.text(QStringLiteral("Klasse")), QStringLiteral("1A"));
    QVERIFY(elever.field(QStringLiteral("Klasse")).calculated);
    QVERIFY_THROWS_EXCEPTION(DbError,
                             elever.setValue(QStringLiteral("Klasse"), QStringLiteral("x")));
    klasser.next();
    QCOMPARE(elever.rowCount(), 1);
    QCOMPARE(elever.text(QStringLiteral("Fornavn")), QStringLiteral("Åse"));
    QCOMPARE(elever.text(QStringLiteral("Klasse")), QStringLiteral("1B"));

    DatasetModel model(&elever);
    model.setColumns({QStringLiteral("Fornavn"), QStringLiteral("Sluttet"),
                      QStringLiteral("Klasse"), QStringLiteral("Født")});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("Åsa")));
    elever.post();
    QCOMPARE(stored(s.db(), 3), QStringLiteral("Åsa"));
    // Views can't catch exceptions: a refused edit comes back as false with the message.
    QVERIFY(!model.setData(model.index(0, 3), QStringLiteral("31.02.2020")));
    QVERIFY(model.lastError().startsWith(QStringLiteral("Ugyldig verdi")));
}

void TestDataset::boundControls() {
    Dataset mem;
    mem.defineFields({{QStringLiteral("Navn"), FieldType::Character, 5, {}},
                      {QStringLiteral("Født"), FieldType::Date, 0, {}},
                      {QStringLiteral("Aktiv"), FieldType::Logical, 0, {}}});
    mem.open();
    mem.insert();
    mem.setValue(QStringLiteral("Navn"), QStringLiteral("Per"));
    mem.post();

    QStringList errors;
    DataWidgets::setErrorHandler([&](const QString& m) { errors << m; });
    QWidget form;
    auto* navn = new DbEdit(&form);
    auto* fodt = new DbDateEdit(&form);
    auto* aktiv = new DbCheckBox(QStringLiteral("Aktiv"), &form);
    navn->bind(&mem, QStringLiteral("Navn"));
    fodt->bind(&mem, QStringLiteral("Født"));
    aktiv->bind(&mem, QStringLiteral("Aktiv"));
    QCOMPARE(navn->text(), QStringLiteral("Per"));
    QCOMPARE(Feltbredde::tastegrense(navn), 5);
    QVERIFY(!aktiv->isChecked()); // null shows unticked

    fodt->setText(QStringLiteral("24.2.25"));
    QVERIFY(fodt->link().commitAndPost());
    QCOMPARE(mem.asDate(QStringLiteral("Født")), QDate(2025, 2, 24));
    QCOMPARE(fodt->text(), QStringLiteral("24.02.2025"));
    fodt->setText(QStringLiteral("31.02.2020"));
    QVERIFY(!fodt->link().commitAndPost());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(mem.asDate(QStringLiteral("Født")), QDate(2025, 2, 24));
    // While a refusal is on screen its dialog takes the focus, and the field's leaving tries
    // the same save again: the user is told once, and again at the next refusal of his own.
    DataWidgets::setErrorHandler([&](const QString& m) {
        errors << m;
        fodt->setText(QStringLiteral("31.02.2020"));
        QVERIFY(!fodt->link().commitAndPost());
    });
    for (int gang = 1; gang <= 2; ++gang) {
        fodt->setText(QStringLiteral("31.02.2020"));
        QVERIFY(!fodt->link().commitAndPost());
        QCOMPARE(errors.size(), 1 + gang);
    }
    DataWidgets::setErrorHandler([&](const QString& m) { errors << m; });
    // The refused date holds the row until the stored one is back.
    QVERIFY(mem.isRefused(QStringLiteral("Født")));
    fodt->setText(QStringLiteral("24.02.2025"));
    QVERIFY(fodt->link().commitAndPost());

    aktiv->click();
    QCOMPARE(mem.value(QStringLiteral("Aktiv")), QVariant(true));
    QVERIFY(!mem.isEditing());

    mem.setReadOnly(true);
    navn->link().refresh();
    QVERIFY(navn->isReadOnly());
    DataWidgets::setErrorHandler({});
}

// ---- Refusals held by a bound control -----------------------------------------------------------

void TestDataset::refusalEndsWhenMended_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("mend");  // what the user does after the refusal
    QTest::addColumn<QString>("after"); // the first name stored when he has moved on
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("stored value typed back") << "type:Kari"
                                       << "Kari";
        row("valid value typed") << "type:Karina"
                                 << "Karina";
        row("emptied where empty is allowed") << "type:"
                                              << "";
        row("Esc") << "esc"
                   << "Kari";
        row("row cancelled") << "cancel"
                             << "Kari";
        row("form left") << "hide"
                         << "Kari";
    });
}

// A text the field refused holds the row (its message comes again at a move) until the user has
// put it right; then the row moves on at once, with nothing more said and only what he meant
// stored.
void TestDataset::refusalEndsWhenMended() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, mend);
    QFETCH(QString, after);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset ds;
    openPupils(ds, s.db()); // Kari, Ola, Åse
    ds.setValidateHook(QStringLiteral("Fornavn"), [](const QVariant& v, QString* why) {
        if (!v.toString().contains(u'@'))
            return true;
        *why = v.toString() + QStringLiteral(": Ugyldig");
        return false;
    });
    QStringList told;
    DataWidgets::setErrorHandler([&](const QString& m) { told << m; });
    BoundEdit b(ds, QStringLiteral("Fornavn"));
    QVERIFY(QTest::qWaitForWindowActive(&b.form));
    DbEdit* navn = b.edit;

    b.type(QStringLiteral("oy@"));
    QCOMPARE(told, QStringList{QStringLiteral("oy@: Ugyldig")});
    QTRY_COMPARE(QApplication::focusWidget(), navn); // back to the text to mend
    QCOMPARE(navn->text(), QStringLiteral("oy@"));
    QCOMPARE(ds.text(QStringLiteral("Fornavn")), QStringLiteral("Kari"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.next()); // held, and told again at a move
    QCOMPARE(ds.currentRow(), 0);

    told.clear();
    if (mend.startsWith(u"type:"))
        b.type(mend.mid(5));
    else if (mend == u"esc")
        QTest::keyClick(navn, Qt::Key_Escape);
    else if (mend == u"cancel")
        ds.cancel();
    else
        b.form.hide();
    QVERIFY(ds.next());
    QCOMPARE(ds.currentRow(), 1);
    QCOMPARE(told, QStringList());
    QCOMPARE(stored(s.db(), 1), after);
    QCOMPARE(navn->text(), QStringLiteral("Ola"));
    DataWidgets::setErrorHandler({});
}

void TestDataset::postNotStartedInsideAPost_data() {
    TestDb::addEngineRows();
}

// A box shown while a row is posted moves the focus, and the control left then posts the same
// row again, or the user clicks another row: nothing of that starts inside the post, so the row
// is written once and no conflict with itself is reported.
void TestDataset::postNotStartedInsideAPost() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTables(s.db());
    Dataset ds;
    int hooks = 0, writes = 0;
    ds.setBeforePost([&](Dataset& d) {
        ++hooks;
        d.post();
        QVERIFY(!d.next());
    });
    ds.setAfterWrite([&](Dataset&, const QVector<ColumnChange>&) { ++writes; });
    openPupils(ds, s.db());
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    ds.post();
    QCOMPARE(hooks, 1);
    QCOMPARE(writes, 1);
    QVERIFY(!ds.isEditing());
    QCOMPARE(stored(s.db(), 1), QStringLiteral("Kaja"));
    QVERIFY(ds.next()); // after the post, moving works as before
}

// ---- Whole numbers ------------------------------------------------------------------------------

void TestDataset::wholeNumberTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused, the stored 7 stays
    QTest::newRow("2") << "2" << QVariant(2);
    QTest::newRow("blanks around") << " 12 " << QVariant(12);
    QTest::newRow("-1") << "-1" << QVariant(-1);
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("decimal comma") << "2,5" << QVariant();
    QTest::newRow("decimal point") << "1.5" << QVariant();
    QTest::newRow("thousands blank") << "1 000" << QVariant();
    QTest::newRow("letters") << "abc" << QVariant();
    QTest::newRow("plus") << "+3" << QVariant();
    QTest::newRow("too many digits") << "12345678901" << QVariant();
}

// A whole-number field takes a whole number as typed and refuses anything else with a message
// that quotes it, keeping the text typed for mending and the stored value; never the digits
// of what was typed ("2,5" is not 25).
void TestDataset::wholeNumberTyped() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    Dataset mem;
    mem.defineFields({{QStringLiteral("Dager"), FieldType::Integer, 0, {}},
                      {QStringLiteral("Navn"), FieldType::Character, 10, {}}});
    mem.open();
    mem.insert();
    mem.setValue(QStringLiteral("Dager"), 7);
    mem.post();
    QStringList told;
    DataWidgets::setErrorHandler([&](const QString& m) { told << m; });
    BoundEdit b(mem, QStringLiteral("Dager"));
    QVERIFY(QTest::qWaitForWindowActive(&b.form));
    DbEdit* dager = b.edit;
    b.type(typed);
    const bool taken = stored.isValid() || typed.isEmpty();
    if (taken) {
        QCOMPARE(told, QStringList());
        if (typed.isEmpty())
            QVERIFY(mem.value(QStringLiteral("Dager")).isNull());
        else
            QCOMPARE(mem.value(QStringLiteral("Dager")), stored);
        QVERIFY(!mem.isEditing());
    } else {
        QCOMPARE(
            told,
            QStringList{QStringLiteral("«%1» er ikke et gyldig tall i dette feltet.").arg(typed)});
        QCOMPARE(mem.value(QStringLiteral("Dager")), QVariant(7));
        QCOMPARE(dager->text(), typed);
        QTRY_COMPARE(QApplication::focusWidget(), dager);
    }
    DataWidgets::setErrorHandler({});
}
