#include "TestKlasser.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestKlasser);

namespace {

const QString kAar = QStringLiteral("2010-2011");

QVariant klasseId(Database& db, const char* navn, const QString& aar = kAar) {
    return db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE KlasseNavn = ? AND SkoleAr = ?"),
                     {QString::fromUtf8(navn), aar});
}

QVariant klasseFelt(Database& db, const QVariant& id, const char* felt) {
    return db.scalar(
        QStringLiteral("SELECT %1 FROM Klasse WHERE Id = ?").arg(QString::fromUtf8(felt)), {id});
}

QStringList klassenavn(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QStringLiteral("KlasseNavn")).toString();
    return ut;
}

// The message boxes and dialogs asked while the object lives; boxes answer OK.
struct Sporsmal {
    Sporsmal()
        : svar([this](const Dialogs::Question& q) {
              stilt << q;
              return dialog ? dialog(q) : 1;
          }) {}
    QStringList tekster(const QString& kind = QStringLiteral("meldingsboks")) const {
        QStringList ut;
        for (const Dialogs::Question& q : stilt)
            if (q.kind == kind)
                ut << q.text;
        return ut;
    }
    QList<Dialogs::Question> stilt;
    std::function<int(const Dialogs::Question&)> dialog;
    Dialogs::ScopedAnswerer svar;
};

// The form with the main window active, so that focus moves as a user's would.
void aktiver(Dokket& d) {
    d.hoved->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
}

void visKlasseside(TFRM_Grunnlagsdata& f) {
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    f.klasser->SiderKlasser->setCurrentIndex(TSideKlasser::KlasseGenerelt);
}

// What the list does when the user picks an item of a closed list.
void velg(QComboBox* kombo, int indeks) {
    kombo->setCurrentIndex(indeks);
    emit kombo->activated(indeks);
}

} // namespace

void TestKlasser::initTestCase() {
    RegistrerAdministrasjon();
}

// ---- The class list ---------------------------------------------------------------------------

void TestKlasser::klasseliste_data() {
    TestDb::addEngineRows();
}

void TestKlasser::klasseliste() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        leggInnKlasse(db, "2010-2011", "2A", 2);
        leggInnKlasse(db, "2010-2011", "10A", 10); // by year level, not by text
        leggInnKlasse(db, "2010-2011", "1B", 1);
        leggInnKlasse(db, "2010-2011", "1A", 1);
        leggInnKlasse(db, "2009-2010", "1A", 1);
        leggInnKlasse(db, "2010-2011", "1A", 1, 2);
        db.exec(QStringLiteral("UPDATE Klasse SET Læreplan = 'LK06' WHERE KlasseNavn = '1A'"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    QCOMPARE(klassenavn(f.klasser->sqlKlasse), QStringList({"1A", "1B", "2A", "10A"}));
    QCOMPARE(AktivKlasseId, klasseId(d.inn.db(), "1A").toInt());
    QCOMPARE(AktivtTrinn, 1);
    QCOMPARE(AktivLereplan, QStringLiteral("LK06"));
    GridView* liste = f.klasser->DBG_KlasselisteView;
    QCOMPARE(liste->toolTip(), QStringLiteral("Skoleår: 2010-2011"));
    QCOMPARE(liste->shownColumns(), QVector<int>{liste->columnIndex(QStringLiteral("KlasseNavn"))});
    QVERIFY(!liste->isEditable());
    QVERIFY(!liste->isSortingAllowed());
    QVERIFY(!liste->isFilteringAllowed());
    QVERIFY(!liste->isGroupingAllowed());
    QVERIFY(!liste->columnsMovable());

    // The chosen class survives a reload; a year without classes clears the user context.
    f.klasser->sqlKlasse.locate(QStringLiteral("KlasseNavn"), QStringLiteral("2A"));
    f.klasser->SettFilterKlasse();
    QCOMPARE(f.klasser->sqlKlasse.text(QStringLiteral("KlasseNavn")), QStringLiteral("2A"));
    QCOMPARE(AktivtTrinn, 2);
    AktivtSkoleAr = QStringLiteral("2011-2012");
    f.FormShow();
    QVERIFY(f.klasser->sqlKlasse.isEmpty());
    QCOMPARE(AktivKlasseId, 0);
    QCOMPARE(AktivtTrinn, 0);
    QCOMPARE(liste->toolTip(), QStringLiteral("Skoleår: 2011-2012"));
}

void TestKlasser::velgKlasse() {
    const TestElevkortRegistrert registrert;
    Dokket d(ServerKind::Local, [](Database& db) {
        leggInnKlasse(db, "2010-2011", "1A", 1);
        leggInnKlasse(db, "2010-2011", "2A", 2);
        leggInnKlasse(db, "2010-2011", "3A", 3);
        db.exec(QStringLiteral("UPDATE Klasse SET Læreplan = 'L97' WHERE KlasseNavn = '3A'"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    TestElevkort* kort = registrert.lag();
    QVERIFY(kort);
    aktiver(d);
    Database& db = d.inn.db();
    GridTable* tabell = f.klasser->DBG_KlasselisteView->table();
    const int kol = f.klasser->DBG_KlasselisteView->columnIndex(QStringLiteral("KlasseNavn"));

    // A click on the third class chooses it; the card, hidden, is left alone.
    QTest::mouseClick(tabell->viewport(), Qt::LeftButton, {},
                      tabell->visualRect(tabell->model()->index(2, kol)).center());
    QCOMPARE(AktivKlasseId, klasseId(db, "3A").toInt());
    QCOMPARE(AktivtTrinn, 3);
    QCOMPARE(AktivLereplan, QStringLiteral("L97"));
    QCOMPARE(kort->sideskift, 0);

    // Up is taken when the key is let go; the visible card follows.
    kort->show();
    tabell->setFocus();
    QTest::keyPress(tabell, Qt::Key_Up);
    QCOMPARE(f.klasser->sqlKlasse.text(QStringLiteral("KlasseNavn")), QStringLiteral("2A"));
    QCOMPARE(AktivKlasseId, klasseId(db, "3A").toInt());
    QTest::keyRelease(tabell, Qt::Key_Up);
    QCOMPARE(AktivKlasseId, klasseId(db, "2A").toInt());
    QCOMPARE(AktivtTrinn, 2);
    QCOMPARE(AktivLereplan, QString());
    QCOMPARE(kort->sideskift, 1);
    QTest::keyClick(tabell, Qt::Key_Down);
    QCOMPARE(AktivKlasseId, klasseId(db, "3A").toInt());
    QCOMPARE(kort->sideskift, 2);
    // Other keys choose nothing.
    QTest::keyClick(tabell, Qt::Key_Home);
    QCOMPARE(AktivKlasseId, klasseId(db, "3A").toInt());
    kort->close();
}

// ---- New class ----------------------------------------------------------------------------------

void TestKlasser::nyKlasse_data() {
    TestDb::addEngineRows();
}

void TestKlasser::nyKlasse() {
    QFETCH_ENGINE(engine);
    // The column the logon's upgrade adds to the template's tables.
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("ALTER TABLE Klasse ADD COLUMN fvo BOOLEAN"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    aktiver(d);
    Database& db = d.inn.db();
    QVERIFY(f.klasser->memIngenKlasse->isVisible());

    f.klasser->K_Ny_Klasse->click();
    const QVariant id = klasseId(db, "<Ny>");
    QVERIFY(!id.isNull());
    QCOMPARE(klasseFelt(db, id, "SkoleId").toInt(), 1);
    QCOMPARE(klasseFelt(db, id, "KlasseTrinn").toInt(), 0);
    QCOMPARE(klasseFelt(db, id, "Læreplan").toString(), QStringLiteral("LK06"));
    QCOMPARE(AktivKlasseId, id.toInt());
    QCOMPARE(AktivtTrinn, 0);
    QVERIFY(f.klasser->memIngenKlasse->isHidden());
    QVERIFY(f.klasser->SiderKlasser->isVisible());
    QCOMPARE(f.klasser->SiderKlasser->currentIndex(), int(TSideKlasser::KlasseGenerelt));
    QTRY_COMPARE(QApplication::focusWidget(), f.klasser->F_KlasseNavn);
    QCOMPARE(f.klasser->F_KlasseNavn->selectedText(), QStringLiteral("<Ny>"));

    // The typed name replaces "<Ny>" and is stored when the field is left.
    QTest::keyClicks(f.klasser->F_KlasseNavn, QStringLiteral("3C"));
    f.klasser->DBG_KlasselisteView->table()->setFocus();
    QCOMPARE(klasseFelt(db, id, "KlasseNavn").toString(), QStringLiteral("3C"));
    // The FVO mark is stored as a yes/no.
    QVERIFY(!f.klasser->chkFvo->isChecked());
    QTest::mouseClick(f.klasser->chkFvo, Qt::LeftButton);
    QCOMPARE(klasseFelt(db, id, "fvo").toBool(), true);

    // A second class, made while the first one's contact teacher is listed: the new one is the
    // chosen one, and its contact-teacher list is its own (empty), so "Slett" there can't take
    // the other class's teacher.
    db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                           "VALUES (?, ?, 1, 1)"),
            {AktivtSkoleAr, id});
    f.klasser->SettFilterKontaktLerer();
    QCOMPARE(f.klasser->DBG_KontaktLererView->table()->model()->rowCount(), 1);
    f.klasser->K_Ny_Klasse->click();
    QCOMPARE(f.klasser->sqlKlasse.rowCount(), 2);
    QCOMPARE(AktivKlasseId, klasseId(db, "<Ny>").toInt());
    QCOMPARE(f.klasser->sqlKlasse.text(QStringLiteral("KlasseNavn")), QStringLiteral("<Ny>"));
    QCOMPARE(f.klasser->DBG_KontaktLererView->table()->model()->rowCount(), 0);
}

// ---- Deleting a class ---------------------------------------------------------------------------

void TestKlasser::slettNektes_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("rader"); // what points at class 1A
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("melding");
    const QString bm = QStringLiteral("Du kan ikke slette klassen så lenge\n");
    const QString nn = QStringLiteral("Du kan ikkje slette klassa så lenge\n");
    const QString elever = bm + QStringLiteral("det er registrert elever på den.");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("pupil") << QStringList{"elev"} << "BM" << elever;
        rad("pupil who left") << QStringList{"sluttet"} << "BM" << elever;
        rad("contact teacher") << QStringList{"kontakt"} << "BM"
                               << bm + QStringLiteral("det er registrert kontaktlærere på den.");
        rad("subject teacher") << QStringList{"fag"} << "BM"
                               << bm + QStringLiteral("det er registrert faglærere på den.");
        rad("all three: pupils first") << QStringList{"fag", "kontakt", "elev"} << "BM" << elever;
        rad("contact before subject teachers")
            << QStringList{"fag", "kontakt"} << "BM"
            << bm + QStringLiteral("det er registrert kontaktlærere på den.");
    });
    QTest::newRow("Nynorsk pupils") << ServerKind::Local << QStringList{"elev"} << "NN"
                                    << nn + QStringLiteral("det er registrert elevar på ho.");
    QTest::newRow("Nynorsk contact teachers")
        << ServerKind::Local << QStringList{"kontakt"} << "NN"
        << nn + QStringLiteral("det er registrert kontaktlærarar på ho.");
    QTest::newRow("Nynorsk subject teachers")
        << ServerKind::Local << QStringList{"fag"} << "NN"
        << nn + QStringLiteral("det er registrert faglærarar på ho.");
    QTest::newRow("other written forms go with Bokmål")
        << ServerKind::Local << QStringList{"fag"} << "XX"
        << bm + QStringLiteral("det er registrert faglærere på den.");
}

void TestKlasser::slettNektes() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, rader);
    QFETCH(QString, malform);
    QFETCH(QString, melding);
    Dokket d(engine, [](Database& db) {
        leggInnKlasse(db, "2010-2011", "1A", 1);
        leggInnKlasse(db, "2010-2011", "1B", 1);
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    const QVariant id = klasseId(db, "1A");
    QCOMPARE(f.klasser->sqlKlasse.value(QStringLiteral("Id")), id);
    // Registered after the form loaded, as another user would.
    for (const QString& rad : rader) {
        if (rad == u"elev" || rad == u"sluttet") {
            const QVariant elev = db.insertReturningId(
                QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn) VALUES ('Berg', 'Ola') "
                               "RETURNING Id"));
            db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Sluttet) "
                                   "VALUES (?, ?, ?, ?)"),
                    {elev, kAar, id, rad == u"sluttet"});
        } else {
            db.exec(QStringLiteral("INSERT INTO %1 (SkoleAr, KlasseId, LererId, SkoleId) "
                                   "VALUES (?, ?, 1, 1)")
                        .arg(rad == u"kontakt" ? QString::fromUtf8("KontaktLerer")
                                               : QString::fromUtf8("LererAr")),
                    {kAar, id});
        }
    }
    AktivMalform = malform;
    QVERIFY(f.klasser->FinsElever() == (rader.contains("elev") || rader.contains("sluttet")));
    QVERIFY(f.klasser->FinsKontaktLerer() == rader.contains("kontakt"));
    QVERIFY(f.klasser->FinsFagLerer() == rader.contains("fag"));

    Sporsmal sporsmal;
    f.klasser->K_Slett_Klasse->click();
    QCOMPARE(sporsmal.tekster(), QStringList{melding});
    QCOMPARE(sporsmal.stilt.constFirst().buttons, 0); // a plain box with OK
    QCOMPARE(klasseFelt(db, id, "KlasseNavn").toString(), QStringLiteral("1A"));
    QCOMPARE(f.klasser->sqlKlasse.rowCount(), 2);
    QCOMPARE(AktivKlasseId, id.toInt());
}

void TestKlasser::slett_data() {
    TestDb::addEngineRows();
}

void TestKlasser::slett() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        leggInnKlasse(db, "2010-2011", "1A", 1);
        leggInnKlasse(db, "2010-2011", "1B", 1);
        leggInnKlasse(db, "2010-2011", "2A", 2);
        leggInnKlasse(db, "2009-2010", "1B", 1);
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    const QVariant b = klasseId(db, "1B");
    const QVariant gammelB = klasseId(db, "1B", QStringLiteral("2009-2010"));
    // Rows of another school year neither stop the delete nor go with it.
    db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, SkoleId) "
                           "VALUES ('2009-2010', ?, 1, 1)"),
            {b});
    db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                           "VALUES ('2009-2010', ?, 1, 1)"),
            {b});
    f.klasser->sqlKlasse.locate(QStringLiteral("Id"), b);
    f.klasser->DBG_KlasselisteViewCellClick();
    QCOMPARE(AktivKlasseId, b.toInt());

    // Another workstation changes the class after the list was read: it stays, the user is
    // told, and the list shows it as now stored.
    TestDb::execElsewhere(db, QStringLiteral("UPDATE Klasse SET FriTekst1 = 'Deres' WHERE Id = ?"),
                          {b});
    {
        Sporsmal svar;
        f.klasser->K_Slett_Klasse->click();
        QCOMPARE(svar.tekster(), QStringList{"Raden er endret eller slettet av en annen bruker. "
                                             "Data leses inn på nytt."});
        QCOMPARE(klasseFelt(db, b, "FriTekst1").toString(), QStringLiteral("Deres"));
        QVERIFY(f.klasser->sqlKlasse.locate(QStringLiteral("Id"), b));
        QCOMPARE(f.klasser->sqlKlasse.text(QStringLiteral("FriTekst1")), QStringLiteral("Deres"));
    }

    Sporsmal sporsmal;
    f.klasser->K_Slett_Klasse->click();
    QCOMPARE(sporsmal.stilt.size(), 0); // no question before the delete
    QVERIFY(klasseId(db, "1B").isNull());
    QVERIFY(!klasseId(db, "1B", QStringLiteral("2009-2010")).isNull());
    QCOMPARE(klasseFelt(db, gammelB, "KlasseNavn").toString(), QStringLiteral("1B"));
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM LererAr WHERE KlasseId = ?"), {b}).toInt(),
        1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE KlasseId = ?"), {b})
                 .toInt(),
             1);
    QCOMPARE(klassenavn(f.klasser->sqlKlasse), QStringList({"1A", "2A"}));
    QCOMPARE(AktivKlasseId, klasseId(db, "1A").toInt());
    QVERIFY(f.klasser->SiderKlasser->isVisible());

    // The last class gone: the memo instead of the sub-pages, no class in the user context.
    f.klasser->K_Slett_Klasse->click();
    f.klasser->K_Slett_Klasse->click();
    QVERIFY(f.klasser->sqlKlasse.isEmpty());
    QVERIFY(f.klasser->SiderKlasser->isHidden());
    QVERIFY(f.klasser->memIngenKlasse->isVisible());
    QCOMPARE(AktivKlasseId, 0);
    QCOMPARE(AktivtTrinn, 0);
    // With no class the button does nothing.
    f.klasser->K_Slett_Klasse->click();
    QCOMPARE(sporsmal.stilt.size(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Klasse")).toInt(), 1);
}

// ---- The class's fields -------------------------------------------------------------------------

void TestKlasser::lereplan_data() {
    QTest::addColumn<QString>("skoleAr");
    QTest::addColumn<QString>("lagret");
    QTest::addColumn<bool>("melding");
    QTest::newRow("before 2008-2009 both are allowed") << "2007-2008"
                                                       << "L97" << false;
    QTest::newRow("2008-2009 refuses L97") << "2008-2009"
                                           << "LK06" << true;
    QTest::newRow("later years refuse L97") << "2012-2013"
                                            << "LK06" << true;
}

void TestKlasser::lereplan() {
    QFETCH(QString, skoleAr);
    QFETCH(QString, lagret);
    QFETCH(bool, melding);
    Dokket d(ServerKind::Local, [&](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId, "
                               "Læreplan) VALUES (?, '1A', 1, 1, 'LK06')"),
                {skoleAr});
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    AktivtSkoleAr = skoleAr;
    f.FormShow();
    visKlasseside(f);
    QCOMPARE(f.klasser->cmbLereplan->currentText(), QStringLiteral("LK06"));
    Sporsmal sporsmal;
    velg(f.klasser->cmbLereplan, 0);
    const QStringList venter =
        melding ? QStringList{"Læreplan L97 er ikke gyldig for klasser fra og med skoleåret "
                              "2008/2009"}
                : QStringList();
    QCOMPARE(sporsmal.tekster(), venter);
    QCOMPARE(f.klasser->cmbLereplan->currentText(), lagret);
    const QVariant id = klasseId(d.inn.db(), "1A", skoleAr);
    QCOMPARE(klasseFelt(d.inn.db(), id, "Læreplan").toString(), lagret);

    // Showing a class already stored with L97 asks nothing.
    d.inn.db().exec(QStringLiteral("UPDATE Klasse SET Læreplan = 'L97'"));
    f.klasser->SettFilterKlasse();
    QCOMPARE(f.klasser->cmbLereplan->currentText(), QStringLiteral("L97"));
    QCOMPARE(sporsmal.tekster(), venter);
}

void TestKlasser::bildemappe_data() {
    QTest::addColumn<QString>("skrevet"); // <tmp> = an existing folder
    QTest::addColumn<QString>("lagret");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("melding");
    QTest::newRow("without separator: one is added") << "<tmp>"
                                                     << "<tmp>/"
                                                     << "BM"
                                                     << "";
    QTest::newRow("with separator: unchanged") << "<tmp>/"
                                               << "<tmp>/"
                                               << "BM"
                                               << "";
    QTest::newRow("Windows separator: unchanged") << "<tmp>\\"
                                                  << "<tmp>\\"
                                                  << "BM"
                                                  << "Mappen som er angitt som bildemappe er "
                                                     "ugyldig!";
    QTest::newRow("missing folder: reported, stored")
        << "/finnes/ikke"
        << "/finnes/ikke/"
        << "BM"
        << "Mappen som er angitt som bildemappe er ugyldig!";
    QTest::newRow("missing folder, Nynorsk") << "/finnes/ikke/"
                                             << "/finnes/ikke/"
                                             << "NN"
                                             << "Mappa som er vald som biletemappe er ugyldig!";
    QTest::newRow("empty: left alone") << ""
                                       << ""
                                       << "BM"
                                       << "";
}

void TestKlasser::bildemappe() {
    QFETCH(QString, skrevet);
    QFETCH(QString, lagret);
    QFETCH(QString, malform);
    QFETCH(QString, melding);
    QTemporaryDir tmp;
    skrevet.replace(QStringLiteral("<tmp>"), tmp.path());
    lagret.replace(QStringLiteral("<tmp>"), tmp.path());
    Dokket d(ServerKind::Local, [](Database& db) {
        leggInnKlasse(db, "2010-2011", "1A", 1);
        db.exec(QStringLiteral("UPDATE Klasse SET BildeMappe = '/gammel/'"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    AktivMalform = malform;
    aktiver(d);
    visKlasseside(f);
    f.klasser->dtxtKlasseBildeMappe->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.klasser->dtxtKlasseBildeMappe);
    f.klasser->dtxtKlasseBildeMappe->selectAll();
    QTest::keyClick(f.klasser->dtxtKlasseBildeMappe, Qt::Key_Delete);
    QTest::keyClicks(f.klasser->dtxtKlasseBildeMappe, skrevet);
    Sporsmal sporsmal;
    f.klasser->F_KlasseNavn->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.klasser->F_KlasseNavn);
    const QVariant id = klasseId(d.inn.db(), "1A");
    QCOMPARE(klasseFelt(d.inn.db(), id, "BildeMappe").toString(), lagret);
    QCOMPARE(f.klasser->dtxtKlasseBildeMappe->text(), lagret);
    QCOMPARE(sporsmal.tekster(), melding.isEmpty() ? QStringList() : QStringList{melding});
    QVERIFY(!f.klasser->sqlKlasse.isEditing());
}

void TestKlasser::velgBildemappe() {
    QTemporaryDir tmp;
    Dokket d(ServerKind::Local, [](Database& db) { leggInnKlasse(db, "2010-2011", "1A", 1); });
    TFRM_Grunnlagsdata& f = *d.skjema;
    aktiver(d);
    visKlasseside(f);
    Sporsmal sporsmal;
    QString startmappe;
    int svar = QDialog::Rejected;
    sporsmal.dialog = [&](const Dialogs::Question& q) {
        auto* dialog = f.findChild<QFileDialog*>(q.text);
        if (!dialog)
            return 0;
        startmappe = dialog->directory().absolutePath();
        dialog->selectFile(tmp.path());
        return svar;
    };
    const QVariant id = klasseId(d.inn.db(), "1A");
    f.klasser->K_VelgKlasseBildeMappe->click();
    QCOMPARE(sporsmal.tekster(QStringLiteral("dialog")), QStringList{"dlgVelgKatalog"});
    QCOMPARE(startmappe + u'/', ExeMappe);
    QVERIFY(f.klasser->sqlKlasse.text(QStringLiteral("BildeMappe")).isEmpty()); // cancelled

    svar = QDialog::Accepted;
    f.klasser->K_VelgKlasseBildeMappe->click();
    QCOMPARE(f.klasser->sqlKlasse.text(QStringLiteral("BildeMappe")), tmp.path());
    QTRY_COMPARE(QApplication::focusWidget(), f.klasser->dtxtKlasseBildeMappe);
    QCOMPARE(f.klasser->dtxtKlasseBildeMappe->selectedText(), tmp.path());
    // Leaving the edit adds the separator and stores the folder.
    f.klasser->F_KlasseNavn->setFocus();
    QTRY_COMPARE(klasseFelt(d.inn.db(), id, "BildeMappe").toString(), tmp.path() + u'/');
    QCOMPARE(sporsmal.tekster(), QStringList());
}

void TestKlasser::romOppslag_data() {
    TestDb::addEngineRows();
}

void TestKlasser::romOppslag() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        db.exec(QStringLiteral("INSERT INTO Rom (Kode, Navn, IkkeBruk, SkoleId) VALUES "
                               "('R1', 'Rom en', FALSE, 1), ('R2', 'Rom to', TRUE, 1), "
                               "(NULL, 'Gymsal', NULL, 1), ('X', 'Annen skole', FALSE, 2)"));
        leggInnKlasse(db, "2010-2011", "1A", 1);
        db.exec(QStringLiteral("UPDATE Klasse SET RomId = (SELECT Id FROM Rom WHERE Kode = 'R1')"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    visKlasseside(f);
    const auto tekster = [&] {
        QStringList ut;
        for (int i = 0; i < f.klasser->DBCB_Rom->count(); ++i)
            ut << f.klasser->DBCB_Rom->itemText(i);
        return ut;
    };
    QCOMPARE(tekster(), QStringList({"Gymsal", "R1 - Rom en"}));
    QCOMPARE(f.klasser->DBCB_Rom->currentText(), QStringLiteral("R1 - Rom en"));

    // The text is chosen, the key stored.
    velg(f.klasser->DBCB_Rom, 0);
    const QVariant id = klasseId(db, "1A");
    QCOMPARE(klasseFelt(db, id, "RomId").toInt(),
             db.scalar(QStringLiteral("SELECT Id FROM Rom WHERE Navn = 'Gymsal'")).toInt());

    // Opening the list shows the rooms in use now.
    db.exec(QStringLiteral("UPDATE Rom SET IkkeBruk = FALSE WHERE Kode = 'R2'"));
    f.klasser->DBCB_Rom->showPopup();
    f.klasser->DBCB_Rom->hidePopup();
    QCOMPARE(tekster(), QStringList({"Gymsal", "R1 - Rom en", "R2 - Rom to"}));
    QCOMPARE(f.klasser->DBCB_Rom->currentText(), QStringLiteral("Gymsal"));
}

void TestKlasser::sletteTast_data() {
    QTest::addColumn<QString>("felt");
    QTest::addColumn<QString>("kolonne");
    QTest::addColumn<QVariant>("etter");
    QTest::newRow("room") << "DBCB_Rom"
                          << "RomId" << QVariant(0);
    QTest::newRow("picture name") << "DBCB_KlasseBildeNavn"
                                  << "BildeNavnKode" << QVariant(0);
    QTest::newRow("picture type") << "DBCB_KlasseBildeType"
                                  << "BildeType" << QVariant(QString());
    QTest::newRow("class name: only text") << "F_KlasseNavn"
                                           << "RomId" << QVariant(7);
}

void TestKlasser::sletteTast() {
    QFETCH(QString, felt);
    QFETCH(QString, kolonne);
    QFETCH(QVariant, etter);
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(
            QStringLiteral("INSERT INTO Rom (Id, Kode, Navn, SkoleId) VALUES (7, 'R7', 'Sju', 1)"));
        leggInnKlasse(db, "2010-2011", "1A", 1);
        db.exec(
            QStringLiteral("UPDATE Klasse SET RomId = 7, BildeNavnKode = 2, BildeType = 'jpg'"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    aktiver(d);
    visKlasseside(f);
    auto* w = f.findChild<QWidget*>(felt);
    QVERIFY(w);
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    if (auto* kombo = qobject_cast<QComboBox*>(w))
        QCOMPARE(kombo->currentIndex() >= 0, true);
    if (w == f.klasser->F_KlasseNavn)
        f.klasser->F_KlasseNavn->home(false);
    QTest::keyClick(w, Qt::Key_Delete);
    const QVariant id = klasseId(d.inn.db(), "1A");
    if (w == f.klasser->F_KlasseNavn) {
        QCOMPARE(f.klasser->F_KlasseNavn->text(), QStringLiteral("A"));
        f.klasser->DBCB_Rom->setFocus(); // leaving stores the name
        QTRY_VERIFY(klasseId(d.inn.db(), "A").isValid());
        QCOMPARE(klasseFelt(d.inn.db(), klasseId(d.inn.db(), "A"), "RomId").toInt(), 7);
        return;
    }
    const QVariant lagret = klasseFelt(d.inn.db(), id, kolonne.toLatin1().constData());
    QVERIFY2(!lagret.isNull() || etter.toString().isEmpty(), "cleared to none, not to null");
    QCOMPARE(lagret.toString(), etter.toString());
    QCOMPARE(qobject_cast<QComboBox*>(w)->currentIndex(), -1);
    QVERIFY(!f.klasser->sqlKlasse.isEditing());
}

// ---- Read-only ----------------------------------------------------------------------------------

void TestKlasser::lesemodus() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("UPDATE Skole SET Termin = 'H'"));
        db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = TRUE "
                               "WHERE SkoleAr = '2010-2011' AND SkoleId = 1"));
        leggInnKlasse(db, "2010-2011", "1A", 1);
        // As the upgrade leaves it (the template has no FVO column: the box is then read-only).
        db.exec(QStringLiteral("ALTER TABLE Klasse ADD COLUMN fvo BOOLEAN"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    visKlasseside(f);
    const QList<QLineEdit*> edits{f.klasser->F_KlasseNavn, f.klasser->dtxtKlasseBildeMappe,
                                  f.klasser->dtxtKlasseFriTekst1, f.klasser->dtxtKlasseFriTekst2};
    const QList<QWidget*> lister{f.klasser->DBCB_Klassetrinn,
                                 f.klasser->cmbLereplan,
                                 f.klasser->DBCB_Rom,
                                 f.klasser->DBCB_KlasseBildeNavn,
                                 f.klasser->DBCB_KlasseBildeType,
                                 f.klasser->chkFvo,
                                 f.klasser->K_Ny_Klasse,
                                 f.klasser->K_Slett_Klasse,
                                 f.klasser->K_VelgKlasseBildeMappe};
    const auto redigerbare = [&] {
        QStringList ut;
        for (QLineEdit* e : edits)
            if (!e->isReadOnly())
                ut << e->objectName();
        for (QWidget* w : lister)
            if (w->isEnabledTo(&f))
                ut << w->objectName();
        return ut;
    };
    QCOMPARE(redigerbare(), QStringList());
    // Even when called, new and delete change nothing.
    f.klasser->K_Ny_KlasseClick();
    f.klasser->K_Slett_KlasseClick();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Klasse")).toInt(), 1);

    db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = FALSE"));
    f.FormShow();
    QCOMPARE(redigerbare().size(), edits.size() + lister.size());
}
