#include "TestFRMOppslagForesatt.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestKolonne.h"
#include "TestMain.h"
#include "TestOppslagsliste.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "pupils/FRMOppslagForesatt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestFRMOppslagForesatt);

using TestInnlogging::Innlogget;

namespace {

const QString kNy = QStringLiteral(" <- Ny -> ");

// Guardians of school 1 (and one of school 2, who must never show).
void leggInnForesatte(Database& db) {
    db.runScript(QStringLiteral(
        "INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen');"
        "INSERT INTO Foresatt (Etternavn, Fornavn, PostNr, Født, SkoleId) "
        "VALUES ('Olsen', 'Mor', '0150', '1980-02-24', 1);"
        "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Ødegård', 'Åse', 1);"
        "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Berg', 'Per Olav', 1);"
        "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Lund', 'Per Olav Berg', 1);"
        "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Sand_vik', 'Ola', 1);"
        "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Sandavik', 'Ola', 1);"
        "INSERT INTO Foresatt (Etternavn, SkoleId) VALUES ('Lie', 1);"
        "INSERT INTO Foresatt (SkoleId) VALUES (1);"
        "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Olsen', 'Annen', 2)"));
}

// Chooses the row with this name in the shown guardian list.
void velgNavn(const QString& navn) {
    TFRM_OppslagForesatt& liste = *FRM_OppslagForesatt;
    QVERIFY(liste.sql.locate(QStringLiteral("Navn"), navn));
    liste.btnOk->click();
}

} // namespace

void TestFRMOppslagForesatt::cleanup() {
    NullstillGlobaleData();
}

void TestFRMOppslagForesatt::search_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("sok");
    QTest::addColumn<QStringList>("navn");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("one word, first name") << "mor" << QStringList{"Olsen, Mor"};
        rad("one word, æøå in any case") << "ØDEGåRD" << QStringList{"Ødegård, Åse"};
        rad("last name, comma, first name") << "berg, per" << QStringList{"Berg, Per Olav"};
        rad("three words") << "Per Olav Berg"
                           << QStringList{"Berg, Per Olav", "Lund, Per Olav Berg"};
        rad("underscore is a letter") << "d_v" << QStringList{"Sand_vik, Ola"};
        rad("percent is a letter") << "%" << QStringList{};
        rad("blank search lists the school")
            << "  "
            << QStringList{"<blank>",    "Berg, Per Olav", "Lie",           "Lund, Per Olav Berg",
                           "Olsen, Mor", "Sand_vik, Ola",  "Sandavik, Ola", "Ødegård, Åse"};
    });
}

void TestFRMOppslagForesatt::search() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, sok);
    QFETCH(QStringList, navn);
    Innlogget inn(engine);
    leggInnForesatte(inn.db());
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    QStringList vist;
    Velger velger([&](QDialog&) {
        vist = kolonne(FRM_OppslagForesatt->sql, QStringLiteral("Navn"));
        FRM_OppslagForesatt->btnAvbryt->click();
    });
    QCOMPARE(VisOppslagForesatt(sok), -1);
    QCOMPARE(vist, QStringList{kNy} + navn);
}

void TestFRMOppslagForesatt::newGuardian_data() {
    QTest::addColumn<QString>("sok");
    QTest::addColumn<QString>("etternavn");
    QTest::addColumn<QString>("fornavn");
    QTest::newRow("last name, comma, first name") << "Hansen, Kari Anne"
                                                  << "Hansen"
                                                  << "Kari Anne";
    QTest::newRow("empty search") << ""
                                  << ""
                                  << "";
}

void TestFRMOppslagForesatt::newGuardian() {
    QFETCH(QString, sok);
    QFETCH(QString, etternavn);
    QFETCH(QString, fornavn);
    Innlogget inn(ServerKind::Local);
    leggInnForesatte(inn.db());
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    Velger velger([](QDialog&) { velgNavn(kNy); });
    const int id = VisOppslagForesatt(sok);
    QVERIFY(id > 0);
    QSqlQuery q = inn.db().exec(
        QStringLiteral("SELECT Navn, Etternavn, Fornavn, SkoleId FROM Foresatt WHERE Id = ?"),
        {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), sok);
    QCOMPARE(q.value(1).toString(), etternavn);
    QCOMPARE(q.value(2).toString(), fornavn);
    QCOMPARE(q.value(3).toInt(), 1);
}

void TestFRMOppslagForesatt::closingWithoutChoiceAnswersMinusOne() {
    Innlogget inn(ServerKind::Local);
    leggInnForesatte(inn.db());
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    const int olsen =
        inn.db().scalar(QStringLiteral("SELECT Id FROM Foresatt WHERE Fornavn = 'Mor'")).toInt();
    Velger velger([](QDialog&) { velgNavn(QStringLiteral("Olsen, Mor")); });
    QCOMPARE(VisOppslagForesatt(QStringLiteral("Olsen, Mor")), olsen);
    // The title-bar close is a reject without a choice.
    Velger lukk([](QDialog& dialog) { dialog.reject(); });
    QCOMPARE(VisOppslagForesatt(QStringLiteral("Olsen, Mor")), -1);
}

void TestFRMOppslagForesatt::tooLongNameKeepsListOpen() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    int etterFeil = 0;
    Velger velger([&](QDialog& dialog) {
        velgNavn(kNy);
        etterFeil = dialog.result();
        dialog.reject();
    });
    QCOMPARE(VisOppslagForesatt(QString(60, u'x')), -1);
    QCOMPARE(etterFeil, 0);
    QCOMPARE(velger.meldinger.size(), 1);
    QCOMPARE(inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 0);
}

void TestFRMOppslagForesatt::sameSearchKeepsCurrentRow() {
    Innlogget inn(ServerKind::Local);
    leggInnForesatte(inn.db());
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    Velger velger([](QDialog& dialog) { dialog.reject(); });
    VisOppslagForesatt(QStringLiteral("Olsen"));
    TFRM_OppslagForesatt& liste = *FRM_OppslagForesatt;
    liste.sql.setCurrentRow(1);
    liste.btnSokClick(); // what Enter in the search edit does
    QCOMPARE(liste.sql.currentRow(), 1);
    liste.txtSokeNavn->setText(QStringLiteral("Berg"));
    liste.btnSokClick();
    QCOMPARE(liste.sql.currentRow(), 0);
    QCOMPARE(kolonne(liste.sql, QStringLiteral("Navn")),
             (QStringList{kNy, "Berg, Per Olav", "Lund, Per Olav Berg"}));
}
