/*
 * Drives the two guardian pages of the pupil card and checks the result in three places: the
 * widgets, the card's datasets and the database rows. A typical test creates guardians, links them
 * to a pupil with knytt, opens the rights with redigerbar, shows the card, clicks, and then reads
 * back through foresattIdFelt, foresattFelt and tilstand. Links and rights must be in place before
 * the card is shown, since the card works from what it read then. Questions and messages are
 * answered and recorded by a Meldingssvar, and pick lists are replaced through Oppslagsfake.
 */
#include "TestElevkortForesatte.h"

#include "ElevkortFixtur.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "pupils/FRMElevKartotek.h"
#include "pupils/RegistrerOppslag.h"
#include "pupils/Registrering.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestElevkortForesatte);

using namespace ElevkortFixtur;

namespace {

// Returns the Id the database generated for the new row. Empty names are allowed: velg uses such a
// row as the guardian without a name.
qint64 nyForesatt(Database& db, const char* etternavn, const char* fornavn) {
    return db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES (?, ?, 1) "
                       "RETURNING Id"),
        {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn)});
}

// Points the pupil of `elevAr` to its guardians (a null QVariant for none).
void knytt(Kort& k, qint64 elevAr, const QVariant& f1, const QVariant& f2) {
    // Both links are written on each call, so adding a guardian 2 means passing guardian 1 again,
    // as kopierAdresse does with berg and dahl. The write goes past the card, which must be shown
    // afterwards to notice it.
    k.db().exec(QStringLiteral("UPDATE Elev SET Foresatt1Id = ?, Foresatt2Id = ? WHERE Id = ?"),
                {f1, f2, k.elevId(elevAr)});
}

// Reads a pupil's link as a number, so that a NULL link comes out as 0.0 and "no guardian" can be
// compared like any other value. Any nr but 1 reads guardian 2.
double foresattIdFelt(Kort& k, qint64 elevAr, int nr) {
    return felt(k.db(), "Elev", nr == 1 ? "Foresatt1Id" : "Foresatt2Id", k.elevId(elevAr))
        .toDouble();
}

// Reads the stored guardian value, not what the card shows. It is trimmed, so padding does not
// matter in comparisons, and a NULL column gives an empty string.
QString foresattFelt(Kort& k, const char* kolonne, qint64 id) {
    return felt(k.db(), "Foresatt", kolonne, id).toString().trimmed();
}

// Searches the card's children by object name and type, with push buttons as the default type. The
// result is null when either does not match, and the callers use it unchecked, so a renamed widget
// must be renamed here too.
template <typename T = QPushButton> T* finn(const Kort& k, const QString& navn) {
    return k.kort->findChild<T*>(navn);
}

QAction* handling(const Kort& k, const char* navn) {
    return finn<QAction>(k, QString::fromUtf8(navn));
}

// The pick lists the card opens, scripted for one test and put back afterwards.
struct Oppslagsfake {
    // Keeps a copy of the whole set of functions, so a test may replace any of them.
    Oppslagsfake() : m_var(Oppslag()) {}
    // Being in the destructor, the restoring also happens when a failed QVERIFY or QCOMPARE
    // returns from the test early.
    ~Oppslagsfake() { Oppslag() = m_var; }
    TOppslagFunksjoner m_var;
};

// The toggle belongs to the main window, so it is searched for there and not under the card as
// finn does.
QToolButton* rediger(const Kort& k) {
    return k.d.hoved->findChild<QToolButton*>(QStringLiteral("btnRediger"));
}

// The user may edit guardians: the edit right, an open term, the main window not read-only.
void redigerbar(Kort& k) {
    // These values live outside the card and outlast a test, so a test that depends on them sets
    // them here instead of relying on what the previous one left. A test that wants an obstacle
    // must set it after this call, or it is undone.
    BrukerTilgang.GrunnlagsdataRediger = true;
    TerminGodkjent = false;
    rediger(k)->setChecked(false);
    k.kort->SettLesemodus(false);
}

// tilstand fills this by position, so the order of the fields must match its return statement.
struct Sidetilstand {
    bool beskyttet; // the page's editors and its remove, release and code buttons
    bool kanVelge;  // "Velg foresatt ..." and the swap
    bool navnLast;  // the two name edits
};

// Takes a snapshot of page nr, 1 or 2; call it again after each click. Because beskyttet needs
// every part to agree, a true value says much, while a false one only says that at least one part
// is open.
Sidetilstand tilstand(const Kort& k, int nr) {
    const QString n = QString::number(nr);
    auto* dag = finn<QLineEdit>(k, QStringLiteral("dtxtF%1Dag").arg(n));
    // The daytime telephone edit stands for the page's text editors. Both its read-only flag and
    // its background colour are read, as a user sees only the colour.
    const bool dagLast = dag->isReadOnly();
    const bool farget = dag->palette().color(QPalette::Base) == FargeSkrivebeskyttet;
    // True only when all four controls are disabled; one enabled control makes it false.
    const bool knapperAv = !finn(k, QStringLiteral("btnFjernForesatt%1").arg(n))->isEnabled() &&
                           !finn(k, QStringLiteral("btnRedF%1").arg(n))->isEnabled() &&
                           !finn(k, QStringLiteral("btnF%1MobilKode").arg(n))->isEnabled() &&
                           !finn<QComboBox>(k, QStringLiteral("dbcF%1Status").arg(n))->isEnabled();
    const Dataset& ds = nr == 1 ? k.kort->sqlForesatt1 : k.kort->sqlForesatt2;
    // Every part of the protection must agree; a mixed page shows as unprotected.
    const bool beskyttet = dagLast && farget && knapperAv && ds.isReadOnly();
    // Both name edits must be read-only to count as locked. The choose button is reported apart
    // from the protection, because an empty page is protected and yet lets the user choose a
    // guardian.
    return {beskyttet, finn(k, QStringLiteral("btnByttForesatt%1").arg(n))->isEnabled(),
            finn<QLineEdit>(k, QStringLiteral("dtxtF%1Fornavn").arg(n))->isReadOnly() &&
                finn<QLineEdit>(k, QStringLiteral("dtxtF%1Etternavn").arg(n))->isReadOnly()};
}

} // namespace

void TestElevkortForesatte::initTestCase() {
    RegistrerElever();
    RegistrerAdministrasjon();
    RegistrerElever();
}

// Qt Test runs this before each test function and each data row, so a test that switches to
// Nynorsk does not affect the next one.
void TestElevkortForesatte::init() {
    AktivMalform = QStringLiteral("BM");
}

// An empty value means that nothing stands in the way. The other values must be spelled as in the
// comparisons in beskyttelse: an unknown word would set no obstacle and still expect a protected
// page.
void TestElevkortForesatte::beskyttelse_data() {
    QTest::addColumn<QString>("hindring");
    QTest::newRow("may edit") << QString();
    QTest::newRow("no edit right") << "rett";
    QTest::newRow("approved term") << "termin";
    QTest::newRow("read-only toggle") << "lesemodus";
}

// The user's rights decide for both pages; with them, the page of a guardian the pupil lacks is
// still protected but may be chosen, and the names stay locked.
void TestElevkortForesatte::beskyttelse() {
    QFETCH(QString, hindring);
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    // Only guardian 1 is linked, so each row covers a filled page and an empty one at once.
    knytt(k, k.nordmann, nyForesatt(k.db(), "Berg", "Anne"), QVariant());
    redigerbar(k);
    // The obstacle comes after redigerbar, which would clear it, and before the card is shown.
    if (hindring == u"rett")
        BrukerTilgang.GrunnlagsdataRediger = false;
    if (hindring == u"termin")
        TerminGodkjent = true;
    k.vis(k.nordmann);
    // The main window's read-only toggle runs the base data's show, which hides the card.
    if (hindring == u"lesemodus") {
        rediger(k)->setChecked(true);
        // Confirms that the toggle reached the card's own dataset before the card is shown again.
        QVERIFY(k.kort->sqlElevKartotek.isReadOnly());
        k.vis(k.nordmann);
    }
    QCOMPARE(k.kort->sqlForesatt1.text(QStringLiteral("Etternavn")).trimmed(),
             QStringLiteral("Berg"));
    const bool kan = hindring.isEmpty();
    const Sidetilstand en = tilstand(k, 1);
    const Sidetilstand to = tilstand(k, 2);
    QCOMPARE(en.beskyttet, !kan);
    // Page 2 has no guardian, so it is protected in every row, also when the user may edit.
    QVERIFY(to.beskyttet);
    QCOMPARE(en.kanVelge, kan);
    QCOMPARE(to.kanVelge, kan);
    // The edit right alone does not open the names; that takes the separate release tested in
    // frigiNavnTekster.
    QVERIFY(en.navnLast);
    QCOMPARE(finn(k, QStringLiteral("btnByttForesatt12_1"))->isEnabled(), kan);
    QCOMPARE(handling(k, "popForesatteBytt")->isEnabled(), kan);
    QCOMPARE(handling(k, "popElevKopierAdresse")->isEnabled(), kan);

    // No way round it: a disabled menu entry does nothing when triggered.
    handling(k, "popElevKopierAdresseF1")->trigger();
    handling(k, "popForesatteBytt")->trigger();
    // With the right to edit, both entries may put their question, so silence is demanded only of
    // the rows with an obstacle.
    if (!kan)
        QCOMPARE(svar.meldinger(), QStringList());
    rediger(k)->setChecked(false);
    k.kort->hide();
}

void TestElevkortForesatte::velg_data() {
    TestDb::addEngineRows();
}

// Choosing: searched by the page's names (nothing for an empty page); a cancelled list changes
// nothing; a chosen guardian is stored and releases the page (its names too when it has none).
void TestElevkortForesatte::velg() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Meldingssvar svar;
    Oppslagsfake fake;
    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    // The guardian without a name is what lets the last check find the name edits open without a
    // release.
    const qint64 uten = nyForesatt(k.db(), "", "");
    knytt(k, k.nordmann, berg, QVariant());
    redigerbar(k);
    k.vis(k.nordmann);
    QVERIFY(tilstand(k, 2).beskyttet);
    QVERIFY(tilstand(k, 2).kanVelge);

    QStringList sok;
    // Stands for a cancelled list until it is changed below.
    int svarId = -1;
    // Captures by reference: each search text is collected in sok, and a later change of svarId
    // changes what the next click gets back.
    Oppslag().Foresatt = [&](const QString& tekst) {
        sok << tekst;
        return svarId;
    };
    finn(k, QStringLiteral("btnByttForesatt1"))->click();
    finn(k, QStringLiteral("btnByttForesatt2"))->click();
    // The search text is built as "surname, first name". Page 2 is empty and sends an empty text
    // rather than a lone comma.
    QCOMPARE(sok, (QStringList{"Berg, Anne", ""}));
    QCOMPARE(foresattIdFelt(k, k.nordmann, 1), double(berg));
    QCOMPARE(foresattIdFelt(k, k.nordmann, 2), 0.0);
    QVERIFY(tilstand(k, 2).beskyttet);

    // From here the same fake answers with a real guardian, as if the user had picked it.
    svarId = int(uten);
    finn(k, QStringLiteral("btnByttForesatt2"))->click();
    QCOMPARE(foresattIdFelt(k, k.nordmann, 2), double(uten));
    // The card's dataset must have moved to the new guardian as well, not only the link in the
    // database.
    QCOMPARE(k.kort->sqlForesatt2.value(QStringLiteral("Id")).toLongLong(), uten);
    const Sidetilstand to = tilstand(k, 2);
    QVERIFY(!to.beskyttet);
    QVERIFY(!to.navnLast);
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

void TestElevkortForesatte::fjern_data() {
    // The rows are written out by hand because each engine row also carries its expected texts.
    // The column is named engine since fjern fetches it by that name. Nynorsk runs on SQLite only.
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("tittel");
    QTest::newRow("sqlite, Bokmål") << ServerKind::Local << "BM"
                                    << "Vil du slette foresatt 1 fra valgt elev?"
                                    << "Slette foresatt 1";
    QTest::newRow("sqlite, Nynorsk") << ServerKind::Local << "NN"
                                     << "Vil du slette føresatt 1 frå vald elev?"
                                     << "Slette føresatt 1";
    QTest::newRow("postgresql, Bokmål") << ServerKind::Remote << "BM"
                                        << "Vil du slette foresatt 1 fra valgt elev?"
                                        << "Slette foresatt 1";
}

// Removing asks first; No keeps the link, Yes clears it and protects the page, and the guardian
// stays in the register.
void TestElevkortForesatte::fjern() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QString, tekst);
    QFETCH(QString, tittel);
    Kort k(engine);
    int svarpaa = mrNo;
    // The answer is read when the question comes, so changing svarpaa lets the same button be
    // tried with No and then with Yes.
    Meldingssvar svar([&](const Dialogs::Question&) { return svarpaa; });
    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    knytt(k, k.nordmann, berg, QVariant());
    redigerbar(k);
    AktivMalform = malform;
    k.vis(k.nordmann);
    auto* fjern = finn(k, QStringLiteral("btnFjernForesatt1"));
    fjern->click();
    QCOMPARE(svar.meldinger(), QStringList{tekst});
    QCOMPARE(svar.stilt().constLast().caption, tittel);
    QCOMPARE(foresattIdFelt(k, k.nordmann, 1), double(berg));
    QVERIFY(!tilstand(k, 1).beskyttet);

    svarpaa = mrYes;
    fjern->click();
    // 0.0 is how foresattIdFelt reports a cleared link.
    QCOMPARE(foresattIdFelt(k, k.nordmann, 1), 0.0);
    QVERIFY(tilstand(k, 1).beskyttet);
    QVERIFY(tilstand(k, 1).kanVelge);
    // An index of -1 means that nothing is selected: the status of the removed guardian must not
    // linger on the empty page.
    QCOMPARE(finn<QComboBox>(k, QStringLiteral("dbcF1Status"))->currentIndex(), -1);
    // Only the pupil's link is cleared. The guardian's row must survive, since siblings may point
    // to it.
    QCOMPARE(foresattFelt(k, "Etternavn", berg), QStringLiteral("Berg"));
    k.kort->hide();
}

// Swapping asks (one caption in both written forms) and exchanges the links: a lone guardian 1
// becomes guardian 2, and the pages follow.
void TestElevkortForesatte::bytt() {
    Kort k(ServerKind::Local);
    int svarpaa = mrNo;
    Meldingssvar svar([&](const Dialogs::Question&) { return svarpaa; });
    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    knytt(k, k.nordmann, berg, QVariant());
    redigerbar(k);
    k.vis(k.nordmann);
    // No is tried through the button and Yes below through the menu entry, so both ways into the
    // swap are covered.
    finn(k, QStringLiteral("btnByttForesatt12_2"))->click();
    QCOMPARE(svar.meldinger(), QStringList{"Vil du bytte rekkefølge på Foresatt 1 og Foresatt 2?"});
    QCOMPARE(svar.stilt().constLast().caption, QStringLiteral("Bytt Føresett 1 og Føresett 2"));
    QCOMPARE(foresattIdFelt(k, k.nordmann, 1), double(berg));

    svarpaa = mrYes;
    // The card is already open when the written form changes, and the next question must still
    // come in Nynorsk. The text is thus chosen when the question is asked, not when the card is
    // shown.
    AktivMalform = QStringLiteral("NN");
    handling(k, "popForesatteBytt")->trigger();
    QCOMPARE(svar.meldinger().constLast(),
             QStringLiteral("Vil du bytte rekkefølgje på Føresett 1 og Føresett 2?"));
    // The links go from (berg, none) to (none, berg), so the empty side is swapped like a filled
    // one.
    QCOMPARE(foresattIdFelt(k, k.nordmann, 1), 0.0);
    QCOMPARE(foresattIdFelt(k, k.nordmann, 2), double(berg));
    QVERIFY(tilstand(k, 1).beskyttet);
    QVERIFY(!tilstand(k, 2).beskyttet);
    QCOMPARE(k.kort->sqlForesatt2.text(QStringLiteral("Etternavn")).trimmed(),
             QStringLiteral("Berg"));
    QVERIFY(k.kort->sqlForesatt1.isEmpty());
    k.kort->hide();
}

void TestElevkortForesatte::frigiNavnTekster_data() {
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("tekst");
    // The texts are compared character for character, line breaks included, and the breaks fall
    // differently in each of the four rows. Keep them in step with the card's own texts.
    QTest::newRow("1, Bokmål")
        << 1 << "BM"
        << "ADVARSEL! Dette vil åpne den valgte foresatte for redigering, og endringer gjort "
           "her\n\nvil slå seg gjennom på andre elever som har samme foresatte.\nEr du helt "
           "sikker på at du ønsker å redigere navn på foresatte?";
    QTest::newRow("1, Nynorsk")
        << 1 << "NN"
        << "ADVARSEL! Dette vil åpne den valgte føresette for redigering, og endringar gjort "
           "her\nvil slå seg gjønnom til andre elevar som har samme føresette.\nEr du heilt "
           "sikker på at du ynskjer å redigere namn på føresette?";
    QTest::newRow("2, Bokmål")
        << 2 << "BM"
        << "ADVARSEL! Dette vil åpne den valgte foresatte for redigering, og endringer gjort "
           "her vil slå seg gjennom på andre elever som har samme foresatte.\nEr du helt sikker "
           "på at du ønsker å redigere navn på foresatte?";
    QTest::newRow("2, Nynorsk")
        << 2 << "NN"
        << "ADVARSEL! Dette vil åpne den valgte føresette for redigering, og endringar gjort "
           "her vil slå seg gjønnom til andre elevar som har samme føresette.Er du heilt sikker "
           "på at du ynskjer å redigere namn på føresette?";
}

// The warning of each page in each written form; No keeps the names locked, Yes opens them.
void TestElevkortForesatte::frigiNavnTekster() {
    QFETCH(int, nr);
    QFETCH(QString, malform);
    QFETCH(QString, tekst);
    Kort k(ServerKind::Local);
    int svarpaa = mrNo;
    Meldingssvar svar([&](const Dialogs::Question&) { return svarpaa; });
    // Both pages get a guardian, so that the release of one can be held against the other.
    knytt(k, k.nordmann, nyForesatt(k.db(), "Berg", "Anne"), nyForesatt(k.db(), "Dahl", "Per"));
    redigerbar(k);
    AktivMalform = malform;
    k.vis(k.nordmann);
    auto* frigi = finn(k, QStringLiteral("btnRedF%1").arg(nr));
    frigi->click();
    QCOMPARE(svar.meldinger(), QStringList{tekst});
    QCOMPARE(svar.stilt().constLast().caption, QStringLiteral("Åpne for redigering"));
    QVERIFY(tilstand(k, nr).navnLast);
    svarpaa = mrYes;
    frigi->click();
    QVERIFY(!tilstand(k, nr).navnLast);
    // 3 - nr is the other page, 2 for 1 and 1 for 2. Releasing one guardian's names must leave the
    // other's locked.
    QVERIFY(tilstand(k, 3 - nr).navnLast);
    k.kort->hide();
}

void TestElevkortForesatte::soskenSerEndring_data() {
    TestDb::addEngineRows();
}

// Siblings share the guardian row: a name changed after the release and a new telephone number
// on one card show on the other's; the names are locked again there.
void TestElevkortForesatte::soskenSerEndring() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    knytt(k, k.nordmann, berg, QVariant());
    // Both pupils point to the same Foresatt row, which is what makes the change visible on the
    // second card.
    knytt(k, k.hansen, berg, QVariant());
    redigerbar(k);
    k.vis(k.nordmann);
    // The names must be released before the first name can be typed; the telephone field needs no
    // release. This raises the one question counted at the end.
    k.kort->btnRedF1Click();
    k.skriv(finn<QLineEdit>(k, QStringLiteral("dtxtF1Fornavn")), QStringLiteral("Åse"));
    k.skriv(finn<QLineEdit>(k, QStringLiteral("dtxtF1Kveld")), QStringLiteral("22 33 44 55"));
    QCOMPARE(foresattFelt(k, "Fornavn", berg), QStringLiteral("Åse"));

    // Moving in the pupil list is enough to make the card follow, without showing it again. The
    // list is searched by the same key knytt takes, while the card's dataset holds the Id of the
    // Elev row, hence elevId in the check.
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.hansen));
    QCOMPARE(k.kort->sqlElevKartotek.value(QStringLiteral("Id")), k.elevId(k.hansen));
    QCOMPARE(finn<QLineEdit>(k, QStringLiteral("dtxtF1Fornavn"))->text().trimmed(),
             QStringLiteral("Åse"));
    QCOMPARE(finn<QLineEdit>(k, QStringLiteral("dtxtF1Kveld"))->text().trimmed(),
             QStringLiteral("22 33 44 55"));
    // The release applied to the card as it stood for the first pupil and does not follow along to
    // the sibling.
    QVERIFY(tilstand(k, 1).navnLast);
    // Only the release asked anything; changing pupil with freshly typed values did not.
    QCOMPARE(svar.meldinger().size(), 1);
    k.kort->hide();
}

void TestElevkortForesatte::kopierAdresse_data() {
    TestDb::addEngineRows();
}

// The address copy: no guardian 1 says so (both written forms); "til begge foresatte" with
// only guardian 1 fills guardian 1; a guardian 2 changed meanwhile by someone else is refused
// with a message while guardian 1 keeps its copy.
void TestElevkortForesatte::kopierAdresse() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    const QVariant elev = k.elevId(k.nordmann);
    // Written straight to the database, so it must come before the card is shown.
    k.db().exec(QStringLiteral("UPDATE Elev SET Adresse = 'Storgata 1', PostNr = '0150', Telefon "
                               "= '12345678' WHERE Id = ?"),
                {elev});
    redigerbar(k);
    k.vis(k.nordmann);
    QAction* begge = handling(k, "popElevKopierAdresseF2");
    // With no guardian 1 the entry gives a message instead of its question, even though the Yes
    // answer is ready.
    begge->trigger();
    AktivMalform = QStringLiteral("NN");
    begge->trigger();
    QCOMPARE(svar.meldinger(), (QStringList{"Foresatt 1 er ikke definert på eleven.",
                                            "Føresatt 1 er ikkje definert på eleven."}));
    AktivMalform = QStringLiteral("BM");
    k.kort->hide();

    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    const qint64 dahl = nyForesatt(k.db(), "Dahl", "Per");
    knytt(k, k.nordmann, berg, QVariant());
    // The card was hidden while the link was written; showing it again makes it read the new
    // guardian.
    k.kort->show();
    begge->trigger();
    QCOMPARE(svar.meldinger().constLast(),
             QStringLiteral("Vil du kopiere elevens adresse og telefon til begge foresatte?"));
    QCOMPARE(svar.stilt().constLast().caption, QStringLiteral("Kopier adresse og telefon"));
    QCOMPARE(foresattFelt(k, "Adresse", berg), QStringLiteral("Storgata 1"));
    QCOMPARE(foresattFelt(k, "PostNr", berg), QStringLiteral("0150"));
    // The pupil's single telephone number goes to the guardian's Kveld field.
    QCOMPARE(foresattFelt(k, "Kveld", berg), QStringLiteral("12345678"));
    // Dahl exists in the register but is not linked yet, so the copy must not touch that row.
    QCOMPARE(foresattFelt(k, "Adresse", dahl), QString());
    k.kort->hide();

    knytt(k, k.nordmann, berg, dahl);
    k.db().exec(QStringLiteral("UPDATE Elev SET Adresse = 'Lillegata 2' WHERE Id = ?"), {elev});
    k.kort->show();
    // The order matters here. The card has just read dahl with an empty address, and the row now
    // changes behind its back to 'Annen vei', so the copy meets a row that is no longer what the
    // card read.
    k.db().exec(QStringLiteral("UPDATE Foresatt SET Adresse = 'Annen vei' WHERE Id = ?"), {dahl});
    const int for_ = svar.meldinger().size();
    begge->trigger();
    QCOMPARE(svar.meldinger().size(), for_ + 2); // the question and the refusal
    QCOMPARE(foresattFelt(k, "Adresse", berg), QStringLiteral("Lillegata 2"));
    QCOMPARE(foresattFelt(k, "Adresse", dahl), QStringLiteral("Annen vei"));
    // After the refusal no half-finished edit may be left on guardian 2.
    QVERIFY(!k.kort->sqlForesatt2.isEditing());

    // To guardian 1 only: guardian 2 is left alone.
    k.db().exec(QStringLiteral("UPDATE Elev SET Adresse = 'Torget 3' WHERE Id = ?"), {elev});
    // Hiding and showing lets the card read 'Torget 3' and the current row of dahl before the next
    // copy.
    k.kort->hide();
    k.kort->show();
    handling(k, "popElevKopierAdresseF1")->trigger();
    QCOMPARE(svar.meldinger().constLast(),
             QStringLiteral("Vil du kopiere eleven si adresse og telefon til foresatt 1?"));
    QCOMPARE(foresattFelt(k, "Adresse", berg), QStringLiteral("Torget 3"));
    QCOMPARE(foresattFelt(k, "Adresse", dahl), QStringLiteral("Annen vei"));
    k.kort->hide();
}

// Each "Landskode" button writes the chosen code into its own field of its own guardian.
void TestElevkortForesatte::landskoder() {
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    Oppslagsfake fake;
    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    const qint64 dahl = nyForesatt(k.db(), "Dahl", "Per");
    knytt(k, k.nordmann, berg, dahl);
    redigerbar(k);
    k.vis(k.nordmann);
    QString kode;
    // The pick list hands over its choice through ValgtRetningsnummer and not as a return value,
    // so the fake sets that variable.
    Oppslag().Retningsnummer = [&] { ValgtRetningsnummer = kode; };
    int n = 0;
    for (const auto& [nr, id] : {std::pair{1, berg}, std::pair{2, dahl}})
        for (const char* felt : {"DagKode", "KveldKode", "MobilKode"}) {
            // The counter runs on across both guardians: berg gets +1, +2 and +3, dahl +4, +5 and
            // +6. As no code repeats, a button that writes to the wrong field or guardian is
            // caught.
            kode = QStringLiteral("+%1").arg(++n);
            finn(k, QStringLiteral("btnF%1%2").arg(nr).arg(QString::fromUtf8(felt)))->click();
            // Inside this loop felt is the column name and hides the function of the same name, so
            // the stored value is read through foresattFelt.
            QCOMPARE(foresattFelt(k, felt, id), kode);
            QCOMPARE(finn<QLineEdit>(k, QStringLiteral("dtxtF%1%2").arg(nr).arg(felt))->text(),
                     kode);
        }
    kode.clear(); // a cancelled list writes nothing
    finn(k, QStringLiteral("btnF1DagKode"))->click();
    // +1 is the code from the first round of the loop, so the empty choice has neither cleared nor
    // replaced it.
    QCOMPARE(foresattFelt(k, "DagKode", berg), QStringLiteral("+1"));
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

// A refused e-mail address or an unreadable birth date says so and keeps the stored value, the
// refused text staying typed in its field; dates are read by the Norwegian rules, two-digit
// years included.
void TestElevkortForesatte::ugyldigInndata() {
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    const qint64 berg = nyForesatt(k.db(), "Berg", "Anne");
    knytt(k, k.nordmann, berg, QVariant());
    redigerbar(k);
    k.vis(k.nordmann);
    auto* epost = finn<QLineEdit>(k, QStringLiteral("dtxtF1Epost"));
    // A valid address is stored first, so that the refusal below has a value to keep.
    k.skriv(epost, QStringLiteral("anne@berg.no"));
    k.skriv(epost, QStringLiteral("anne@@berg"));
    QCOMPARE(svar.meldinger(),
             QStringList{"anne@@berg: Ugyldig epostadresse!\nDet kan være skjulte tegn i "
                         "epostadressen. Prøv å slett den og skriv den inn på nytt."});
    QCOMPARE(foresattFelt(k, "Epost", berg), QStringLiteral("anne@berg.no"));
    QCOMPARE(epost->text().trimmed(), QStringLiteral("anne@@berg"));
    // The refused text holds the row until it is mended: the stored address typed back ends it.
    k.skriv(epost, QStringLiteral("anne@berg.no"));

    auto* fodt = finn<QLineEdit>(k, QStringLiteral("dtxtF1Fodt"));
    // Reads the database anew on each call, so it shows what was stored and not what the field
    // displays.
    const auto dato = [&] { return felt(k.db(), "Foresatt", "Født", berg).toDate(); };
    // The day comes first: 03.04 is 3 April, not 4 March.
    k.skriv(fodt, QStringLiteral("03.04.1975"));
    QCOMPARE(dato(), QDate(1975, 4, 3));
    // Leading zeros may be left out, and the year 50 is read as 1950, not 2050.
    k.skriv(fodt, QStringLiteral("1.2.50"));
    QCOMPARE(dato(), QDate(1950, 2, 1));
    // The one message is still the one about the e-mail address, so both dates were accepted
    // silently.
    QCOMPARE(svar.meldinger().size(), 1);
    // Well formed, but February has no day 31, so it is refused and 1 February 1950 stays stored.
    k.skriv(fodt, QStringLiteral("31.02.2020"));
    QCOMPARE(svar.meldinger().constLast(), QStringLiteral("Ugyldig dato!"));
    QCOMPARE(dato(), QDate(1950, 2, 1));
    QCOMPARE(fodt->text(), QStringLiteral("31.02.2020"));
    // An empty field is a valid entry: it stores NULL without a message and also replaces the
    // refused text.
    k.skriv(fodt, QString());
    QVERIFY(felt(k.db(), "Foresatt", "Født", berg).isNull());
    QCOMPARE(svar.meldinger().size(), 2);
    // Both refusals look as every other does.
    QCOMPARE(svar.ikoner(), (QList<int>{mbStopp, mbStopp}));
    k.kort->hide();
}

// The captions of both pages switch with the written form.
void TestElevkortForesatte::sprak() {
    Kort k(ServerKind::Local);
    // Labels and buttons share no base class with a text, so each kind is tried in turn. The name
    // must belong to one of the two, as the last cast is used unchecked.
    const auto tekst = [&](const char* navn) {
        QWidget* w = finn<QWidget>(k, QString::fromUtf8(navn));
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        return qobject_cast<QAbstractButton*>(w)->text();
    };
    // The language is set on the card directly; no pupil is shown, so the captions cannot depend
    // on one.
    k.kort->SettSprak(Malform::Nynorsk);
    QCOMPARE(tekst("lblF2Navn"), QStringLiteral("Namn:"));
    QCOMPARE(tekst("lblF1Fodt"), QStringLiteral("Fødd:"));
    QCOMPARE(tekst("lblF2PostNr"), QStringLiteral("Postnr/-stad:"));
    QCOMPARE(tekst("btnByttForesatt2"), QStringLiteral("Velj føresett ..."));
    QCOMPARE(tekst("btnFjernForesatt1"), QStringLiteral("Fjern føresett"));
    QCOMPARE(tekst("btnByttForesatt12_2"), QStringLiteral("Bytt føresett 1/2"));
    QCOMPARE(tekst("lblF1Dag"), QStringLiteral("Tlf Arbeid:"));
    // Switching back checks that the Bokmål captions are set anew and do not merely stand from the
    // start.
    k.kort->SettSprak(Malform::Bokmal);
    QCOMPARE(tekst("lblF2Navn"), QStringLiteral("Navn:"));
    QCOMPARE(tekst("btnByttForesatt1"), QStringLiteral("Velg foresatt ..."));
    // Menu entries are actions and not widgets, so they are read through handling instead of
    // tekst.
    QCOMPARE(handling(k, "popForesatteBytt")->text(),
             QStringLiteral("Bytt Foresatt1 og Foresatt2 ..."));
    QCOMPARE(handling(k, "popElevKopierAdresseF2")->text(), QStringLiteral("til begge foresatte"));
}
