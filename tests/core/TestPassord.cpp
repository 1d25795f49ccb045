#include "TestPassord.h"
#include "Motorfeil.h"
#include "TestDb.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/help/FRMEndrePassord.h"
#include "core/help/FRMLagPassord.h"
#include "core/help/FRMPassord.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestPassord);

namespace {

// The template's administrator (staff row 1) has the default password.
const QString kGammelt = QStringLiteral("Qøv");

QLineEdit* felt(QWidget& w, const char* navn) {
    return w.findChild<QLineEdit*>(QString::fromUtf8(navn));
}

void klikk(QWidget& w, const char* navn) {
    w.findChild<QPushButton*>(QString::fromUtf8(navn))->click();
}

// The change dialog shown, with the old password and the new one typed twice.
void fyllUt(TFRM_EndrePassord& d, const QString& gammelt, const QString& nytt) {
    d.show();
    felt(d, "txtPassord")->setText(gammelt);
    felt(d, "txtNyttPassord1")->setText(nytt);
    felt(d, "txtNyttPassord2")->setText(nytt);
}

QString lagretHash(Database& db, int id) {
    return db.scalar(QStringLiteral("SELECT PassordHash FROM Lerer WHERE Id = ?"), {id}).toString();
}

// Staff of school 1 besides the administrator: two without a password, one with a hash and
// one with a password from before hashing. Returns their ids in that order.
QList<int> leggTilPersonale(Database& db) {
    const QString& hash = TestDb::passwordHash(QStringLiteral("hemmelig"));
    const QList<QVariantList> rader{{"Aas", "Eva", QVariant(), QVariant()},
                                    {"Berg", "Ola", hash, QVariant()},
                                    {"Dahl", "Kari", QVariant(), QStringLiteral("gml")},
                                    {"Eik", "Per", QStringLiteral(" "), QStringLiteral(" ")}};
    QList<int> ider;
    for (const QVariantList& r : rader) {
        db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, PassordHash, Passord, "
                               "Brukernavn, SkoleId) VALUES (?, ?, ?, ?, ?, 1)"),
                {r[0], r[1], r[2], r[3], r[1].toString().toLower()});
        ider << db.scalar(QStringLiteral("SELECT Id FROM Lerer WHERE Etternavn = ?"), {r[0]})
                    .toInt();
    }
    return ider;
}

// The settings dialog's staff list stands in: a live set of the school's staff.
void aapnePersonale(Dataset& ds) {
    ds.setDatabase(&DM_Skjema->dbData);
    ds.setSql(QStringLiteral("SELECT * FROM Lerer WHERE SkoleId = 1 ORDER BY Id"));
    ds.setBaseTable(QStringLiteral("Lerer"));
    ds.open();
}

} // namespace

void TestPassord::cleanup() {
    FrigiSkjemaer();
    NullstillGlobaleData();
    PassordBekreftet = false;
}

void TestPassord::prompt_data() {
    QTest::addColumn<QString>("skrevet");
    QTest::addColumn<bool>("avbryt");
    QTest::addColumn<bool>("bekreftet");
    QTest::newRow("riktig") << kGammelt << false << true;
    QTest::newRow("feil store bokstaver") << "QØV" << false << false;
    QTest::newRow("blank foran") << " Qøv" << false << false;
    QTest::newRow("avbryt med riktig") << kGammelt << true << false;
}

void TestPassord::prompt() {
    QFETCH(QString, skrevet);
    QFETCH(bool, avbryt);
    QFETCH(bool, bekreftet);
    // The stored hash decides: staff row 1 holds the template's password.
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    PassordBekreftet = !bekreftet;
    Meldingssvar svar;
    TFRM_Passord p;
    felt(p, "F_Passord")->setText(QStringLiteral("fra sist"));
    p.show();
    QVERIFY(felt(p, "F_Passord")->text().isEmpty());
    felt(p, "F_Passord")->setText(skrevet);
    klikk(p, avbryt ? "BtnAvbryt" : "BtnOK");
    QCOMPARE(PassordBekreftet, bekreftet);
    const bool feil = !bekreftet && !avbryt;
    QCOMPARE(svar.meldinger(), feil ? QStringList{"Feil passord"} : QStringList{});
    QCOMPARE(p.isVisible(), feil);
    if (feil)
        QCOMPARE(felt(p, "F_Passord")->selectedText(), skrevet);
}

void TestPassord::promptThroughRegister_data() {
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("bekreftet");
    QTest::newRow("ok") << int(mrOk) << true;
    QTest::newRow("avbryt") << int(mrCancel) << false;
}

void TestPassord::promptThroughRegister() {
    QFETCH(int, svar);
    QFETCH(bool, bekreftet);
    RegistrerPassordSkjema();
    QStringList spurt;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        spurt << q.text;
        return svar;
    });
    QCOMPARE(BekreftPassord(), bekreftet);
    QCOMPARE(PassordBekreftet, bekreftet);
    QCOMPARE(spurt, QStringList{"FRM_Passord"});
    QVERIFY(qobject_cast<TFRM_Passord*>(Skjema(QStringLiteral("FRM_Passord"))));
}

void TestPassord::changeChecks_data() {
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("gammelt");
    QTest::addColumn<QString>("nytt1");
    QTest::addColumn<QString>("nytt2");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QString>("fokus"); // empty: the dialog closed
    QTest::newRow("feil gammelt går foran alt") << "BM"
                                                << "qøv"
                                                << "a"
                                                << "b"
                                                << "Feil passord"
                                                << "txtPassord";
    QTest::newRow("ulike nye") << "BM" << kGammelt << "nytt"
                               << "nyt"
                               << "Det nye passordet er ikke skrevet likt 2 ganger!"
                               << "txtNyttPassord1";
    QTest::newRow("ulike nye, nynorsk") << "NN" << kGammelt << "nytt"
                                        << "nytt "
                                        << "Det nye passordet er ikkje skreve likt 2 gonger!"
                                        << "txtNyttPassord1";
    QTest::newRow("bare blanke") << "BM" << kGammelt << "   "
                                 << "   "
                                 << "Det nye passordet kan ikke være blankt!"
                                 << "txtNyttPassord1";
    QTest::newRow("tomt, nynorsk") << "NN" << kGammelt << ""
                                   << ""
                                   << "Det nye passordet kan ikkje vere blankt!"
                                   << "txtNyttPassord1";
    QTest::newRow("endret, med blank foran") << "BM" << kGammelt << " Nytt1"
                                             << " Nytt1"
                                             << "Passordet er endret!"
                                             << "";
    QTest::newRow("endret, nynorsk") << "NN" << kGammelt << "nytt"
                                     << "nytt"
                                     << "Passordet er endra!"
                                     << "";
    // Hashes have no width: up to 64 characters are kept whole, a longer one is refused.
    const QString fjorten = QStringLiteral("Fjorten-tegn14");
    const QString maks = QString(64, u'ø');
    const QString lang = QString(80, u'x');
    QTest::newRow("14 tegn") << "BM" << kGammelt << fjorten << fjorten << "Passordet er endret!"
                             << "";
    QTest::newRow("64 tegn") << "BM" << kGammelt << maks << maks << "Passordet er endret!"
                             << "";
    QTest::newRow("80 tegn") << "BM" << kGammelt << lang << lang
                             << "Passordet kan ha høyst 64 tegn."
                             << "txtNyttPassord1";
    QTest::newRow("65 tegn, nynorsk")
        << "NN" << kGammelt << maks + u'x' << maks + u'x' << "Passordet kan ha høgst 64 teikn."
        << "txtNyttPassord1";
}

void TestPassord::changeChecks() {
    QFETCH(QString, malform);
    QFETCH(QString, gammelt);
    QFETCH(QString, nytt1);
    QFETCH(QString, nytt2);
    QFETCH(QString, melding);
    QFETCH(QString, fokus);
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    AktivMalform = malform;
    Meldingssvar svar;
    TFRM_EndrePassord d;
    d.show();
    felt(d, "txtPassord")->setText(gammelt);
    felt(d, "txtNyttPassord1")->setText(nytt1);
    felt(d, "txtNyttPassord2")->setText(nytt2);
    klikk(d, "BtnOK");
    QCOMPARE(svar.meldinger(), QStringList{melding});
    const QString lagret = lagretHash(inn.db(), 1);
    if (!fokus.isEmpty()) {
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget()->objectName(), fokus);
        QVERIFY(PasswordHash::verify(kGammelt, lagret));
        return;
    }
    QVERIFY(!d.isVisible());
    QVERIFY(PasswordHash::verify(nytt1, lagret));
    QVERIFY(inn.db().scalar(QStringLiteral("SELECT Passord FROM Lerer WHERE Id = 1")).isNull());
    if (nytt1.startsWith(u' '))
        QVERIFY(!PasswordHash::verify(nytt1.trimmed(), lagret));
}

void TestPassord::changedPasswordReplacesOld_data() {
    TestDb::addEngineRows();
}

void TestPassord::changedPasswordReplacesOld() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    Meldingssvar svar;
    {
        TFRM_EndrePassord d;
        fyllUt(d, kGammelt, QStringLiteral("Ny-123"));
        klikk(d, "BtnOK");
    }
    // The logon checks the stored hash: the old password no longer fits.
    QVERIFY(!PasswordHash::verify(kGammelt, lagretHash(inn.db(), 1)));
    TFRM_Passord p;
    for (const QString& skrevet : {kGammelt, QStringLiteral("Ny-123")}) {
        p.show();
        felt(p, "F_Passord")->setText(skrevet);
        klikk(p, "BtnOK");
        QCOMPARE(PassordBekreftet, skrevet != kGammelt);
    }
    // A second change needs the new password as the old one.
    TFRM_EndrePassord d;
    d.show();
    felt(d, "txtPassord")->setText(kGammelt);
    klikk(d, "BtnOK");
    QCOMPARE(svar.meldinger().last(), QStringLiteral("Feil passord"));
}

void TestPassord::changeRacedByAnotherUser_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("annen");
    QTest::addColumn<QStringList>("etter");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("row deleted") << "DELETE FROM Lerer WHERE Id = 1" << QStringList();
        row("reset by an administrator")
            << "UPDATE Lerer SET PassordHash = NULL, Passord = 'Tilbake' WHERE Id = 1"
            << QStringList{"Tilbake|"};
    });
}

// Between reading the stored hash and writing the new one another user deletes the staff row or
// resets its password: that is told, and what the other wrote stays.
void TestPassord::changeRacedByAnotherUser() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, annen);
    QFETCH(QStringList, etter);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    Meldingssvar svar;
    TFRM_EndrePassord d;
    fyllUt(d, kGammelt, QStringLiteral("Ny-123"));
    {
        Motorfeil::EtterSetning mellom(QStringLiteral("SELECT PassordHash, Passord"),
                                       [&] { TestDb::execElsewhere(inn.db(), annen); });
        klikk(d, "BtnOK");
        QVERIFY(mellom.kjort());
    }
    QCOMPARE(svar.meldinger(),
             QStringList{"Passordet ditt ble endret, eller brukeren slettet, av en annen i "
                         "mellomtiden. Passordet er ikke endret."});
    QVERIFY(d.isVisible());
    QCOMPARE(TestDb::rowTexts(inn.db(), QStringLiteral("SELECT Passord, PassordHash FROM Lerer "
                                                       "WHERE Id = 1")),
             etter);
}

void TestPassord::randomPassword_data() {
    QTest::addColumn<QString>("tegn");
    QTest::addColumn<int>("antall");
    QTest::addColumn<int>("lengde"); // in characters of the set
    QTest::newRow("vanlige") << QString::fromUtf8(TFRM_LagPassord::kVanligeTegn) << 10 << 10;
    QTest::newRow("æøå") << "æøå" << 40 << 40;
    QTest::newRow("utenfor grunnplanet") << QString::fromUtf8("a\xF0\x9F\x98\x80") << 30 << 30;
    QTest::newRow("0 tegn") << "abc" << 0 << 0;
    QTest::newRow("tomt utvalg") << "" << 6 << 0;
}

void TestPassord::randomPassword() {
    QFETCH(QString, tegn);
    QFETCH(int, antall);
    QFETCH(int, lengde);
    const QString passord = TilfeldigPassord(tegn, antall);
    const QList<uint> kodepunkter = passord.toUcs4();
    QCOMPARE(int(kodepunkter.size()), lengde);
    const QList<uint> utvalg = tegn.toUcs4();
    for (uint k : kodepunkter)
        QVERIFY(utvalg.contains(k));
}

void TestPassord::generatorStoresOnlyHashes_data() {
    TestDb::addEngineRows();
}

void TestPassord::generatorStoresOnlyHashes() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    const QList<int> id = leggTilPersonale(inn.db());
    const QString adminHash = lagretHash(inn.db(), 1);
    const QString bergHash = lagretHash(inn.db(), id[1]);
    Dataset personale;
    aapnePersonale(personale);
    personale.setCurrentRow(2);

    const QVector<GenerertPassord> nye =
        LagPassordForAlle(personale, QString::fromUtf8(TFRM_LagPassord::kVanligeTegn), 8);

    QCOMPARE(nye.size(), 2);
    QCOMPARE(nye[0].navn, QStringLiteral("Aas, Eva"));
    QCOMPARE(nye[0].brukernavn, QStringLiteral("eva"));
    QCOMPARE(nye[1].navn, QStringLiteral("Eik, Per"));
    for (int i = 0; i < nye.size(); ++i) {
        QCOMPARE(nye[i].passord.size(), 8);
        const int rad = i == 0 ? id[0] : id[3];
        QVERIFY(PasswordHash::verify(nye[i].passord, lagretHash(inn.db(), rad)));
    }
    QCOMPARE(lagretHash(inn.db(), 1), adminHash);
    QCOMPARE(lagretHash(inn.db(), id[1]), bergHash);
    QVERIFY(lagretHash(inn.db(), id[2]).isEmpty()); // "gml" is hashed by its first logon
    // No password in clear text anywhere but the old one from before hashing.
    QCOMPARE(inn.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE COALESCE(Passord, '') "
                                        "<> ''"))
                 .toInt(),
             1);
    QCOMPARE(personale.currentRow(), 2);
}

void TestPassord::generatorAllOrNothing_data() {
    TestDb::addEngineRows();
}

// A row that can't be saved half-way leaves every row as it was, in the database and in the
// list: nobody is left with a hash of a password that was never shown.
void TestPassord::generatorAllOrNothing() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    const QList<int> id = leggTilPersonale(inn.db());
    Dataset personale;
    aapnePersonale(personale);
    personale.setBeforePost([](Dataset& ds) {
        if (ds.text(QStringLiteral("Etternavn")) == u"Eik")
            throw DbError(QStringLiteral("Disken er full."));
    });

    QVERIFY_THROWS_EXCEPTION(
        DbError, LagPassordForAlle(personale, QString::fromUtf8(TFRM_LagPassord::kVanligeTegn), 8));

    QVERIFY(lagretHash(inn.db(), id[0]).isEmpty()); // Aas came before the failing row
    QVERIFY(personale.locateId(id[0]));
    QVERIFY(personale.text(QStringLiteral("PassordHash")).isEmpty());
    QVERIFY(!personale.isEditing());
    QCOMPARE(inn.db().transactionDepth(), 0);
}

void TestPassord::generatorDialog_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tegn"); // typed for type 3
    QTest::addColumn<QString>("antall");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<int>("nye");
    QTest::newRow("alle tegn") << 1 << ""
                               << "6"
                               << "" << 2;
    QTest::newRow("tilpasset") << 3 << "xyz"
                               << "10"
                               << "" << 2;
    QTest::newRow("ikke et tall") << 2 << ""
                                  << "6a"
                                  << "«6a» er ikke et gyldig heltall." << 0;
    QTest::newRow("for mange tegn") << 2 << ""
                                    << "65"
                                    << "Et passord kan ha høyst 64 tegn." << 0;
    QTest::newRow("0 tegn") << 2 << ""
                            << "0"
                            << "Et passord må ha minst ett tegn." << 0;
    QTest::newRow("tomt utvalg") << 3 << ""
                                 << "6"
                                 << "Skriv inn tegnene passordene skal lages av." << 0;
}

void TestPassord::generatorDialog() {
    QFETCH(int, type);
    QFETCH(QString, tegn);
    QFETCH(QString, antall);
    QFETCH(QString, melding);
    QFETCH(int, nye);
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    leggTilPersonale(inn.db());
    Dataset personale;
    aapnePersonale(personale);
    Meldingssvar svar;
    TFRM_LagPassord d(personale);
    d.show();
    QCOMPARE(felt(d, "txtAntallTegn")->text(), QStringLiteral("6"));
    QCOMPARE(felt(d, "txtTegn")->text(), QString::fromUtf8(TFRM_LagPassord::kAlleTegn));
    QVERIFY(felt(d, "txtTegn")->isReadOnly());
    const char* const typer[] = {"VelgTypeAlle", "VelgTypeVanlige", "VelgTypeTilpasse"};
    d.findChild<QRadioButton*>(QString::fromUtf8(typer[type - 1]))->click();
    QCOMPARE(felt(d, "txtTegn")->isReadOnly(), type != 3);
    if (type == 3)
        felt(d, "txtTegn")->setText(tegn);
    felt(d, "txtAntallTegn")->setText(antall);
    klikk(d, "btnOK");

    QCOMPARE(svar.meldinger(), melding.isEmpty() ? QStringList{} : QStringList{melding});
    QCOMPARE(d.isVisible(), !melding.isEmpty());
    // The new passwords are shown once, in one list.
    QCOMPARE(svar.dialoger(), nye > 0 ? QStringList{"FRM_VisPassord"} : QStringList{});
    QCOMPARE(inn.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE PassordHash LIKE "
                                        "'pbkdf2%'"))
                 .toInt(),
             2 + nye);
    if (nye == 0)
        return;
    // A second round finds every user with a password: it says so instead of closing silently.
    Meldingssvar igjen;
    TFRM_LagPassord d2(personale);
    d2.show();
    klikk(d2, "btnOK");
    QCOMPARE(igjen.meldinger(),
             QStringList{"Ingen fikk nytt passord, for alle brukerne har et passord fra før."});
    QCOMPARE(igjen.dialoger(), QStringList{});
    QVERIFY(!d2.isVisible());
}
