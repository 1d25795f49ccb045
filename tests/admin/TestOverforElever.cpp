/*
 * Tests the dialog that rolls a school's classes and pupils over from one school year to another,
 * and its page for copying one pupil. Most tests build a Skoleaar, which fills a test database
 * with classes, pupils and teachers, then open the dialog, press its button and read the tables
 * back through the small query helpers. Meldingssvar answers the questions and keeps the messages
 * for comparison. The form depends on shared globals such as OverforModus, AktivMalform and
 * AktivSkoleType, so a test sets them before it shows the form.
 */
#include "TestOverforElever.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skolebytte.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "pupils/FRMOverforElever.h"
#include "pupils/Klasseoverforing.h"
#include "pupils/OverforVerdier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestOverforElever);

namespace {

// The year that the fixture's classes and pupils belong to. The step to kTil is one year, so a
// class of level 7 here is expected at level 8 there.
const QString kFra = QStringLiteral("2009-2010");
const QString kTil = QStringLiteral("2010-2011"); // the year the test logon opens on

// Returns the new id, which the pupil and teacher rows need as KlasseId. School 1 is the one under
// test; another number gives a class that must not show up among its classes.
int klasse(Database& db, const QString& aar, const QString& navn, int trinn, int skole = 1) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                       "VALUES (?, ?, ?, ?) RETURNING Id"),
        {aar, navn, trinn, skole}));
}

// All pupils get the surname Test and school 1, so the tests tell them apart by first name. Each
// call makes a new pupil; to give one pupil several classes or years, keep the id and call
// elevAr() again.
int elev(Database& db, const char* fornavn, const char* avgiverskole = "") {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Fornavn, Etternavn, AvgiverskoleNavn, SkoleId) "
                       "VALUES (?, 'Test', ?, 1) RETURNING Id"),
        {QString::fromUtf8(fornavn), QString::fromUtf8(avgiverskole)}));
}

// A pupil year with the fields given beside the keys.
int elevAr(Database& db, int elevId, const QString& aar, int klasseId, const QVariantMap& felt = {},
           int skole = 1) {
    // Names and values grow in step, so the nth placeholder takes the nth value: two extra fields
    // give six names and six question marks. A key that repeats one of the four fixed columns
    // would name that column twice.
    QStringList navn{"ElevId", "SkoleAr", "KlasseId", "SkoleId"};
    QVariantList verdier{elevId, aar, klasseId, skole};
    for (auto f = felt.cbegin(); f != felt.cend(); ++f) {
        navn << f.key();
        verdier << f.value();
    }
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO ElevAr (%1) VALUES (%2) RETURNING Id")
            .arg(navn.join(u','), QStringList(navn.size(), QStringLiteral("?")).join(u',')),
        verdier));
}

// "name:level" of the school's classes of a year, in level and name order.
QStringList klasser(Database& db, const QString& aar) {
    // Level comes before name, so "9A:9" is listed before "10A:10"; a sort on the name alone would
    // turn them round. The expected lists rely on this order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT KlasseNavn, KlasseTrinn FROM Klasse WHERE "
                                         "SkoleId = 1 AND SkoleAr = ? ORDER BY KlasseTrinn, "
                                         "KlasseNavn"),
                          {aar});
    QStringList ut;
    while (q.next())
        ut << q.value(0).toString() + u':' + QString::number(q.value(1).toInt());
    return ut;
}

// "first name:class" of the pupil years of a year, by first name.
QStringList elever(Database& db, const QString& aar) {
    // No school is filtered here, and a pupil with two rows in the year is listed twice, which is
    // how a duplicate shows up in a comparison.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Elev.Fornavn, Klasse.KlasseNavn FROM ElevAr "
                               "JOIN Elev ON Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = "
                               "ElevAr.KlasseId WHERE ElevAr.SkoleAr = ? ORDER BY Elev.Fornavn"),
                {aar});
    QStringList ut;
    while (q.next())
        ut << q.value(0).toString() + u':' + q.value(1).toString();
    return ut;
}

// The class names the base data's class list shows.
QStringList klassenavn(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QStringLiteral("KlasseNavn")).toString();
    return ut;
}

// Counts the rows of all schools and years, so an unexpected row anywhere in the table changes the
// figure. A table name cannot be bound as a parameter and is pasted into the SQL, so pass only
// fixed names.
int antall(Database& db, const char* tabell) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(tabell)))
        .toInt();
}

// The to-year row of a pupil: the fields asked for.
QVariantList nyRad(Database& db, int elevId, const QStringList& felt) {
    // A pupil without a row gives an empty list, not a list of nulls, so callers that index with
    // at() need the row to exist. Only the first row is read; duplicates have to be found through
    // elever() or a count.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM ElevAr WHERE ElevId = ? AND SkoleAr = ?")
                              .arg(felt.join(u',')),
                          {elevId, kTil});
    QVariantList ut;
    if (q.next())
        for (int i = 0; i < felt.size(); ++i)
            ut << q.value(i);
    return ut;
}

// Null becomes -1, so a comparison can tell a field that was never filled from one set to 0.
QList<double> tall(const QVariantList& verdier) {
    QList<double> ut;
    for (const QVariant& v : verdier)
        ut << (v.isNull() ? -1 : v.toDouble());
    return ut;
}

// Chooses an entry as a user would. setCurrentIndex() does not emit activated(), so the signal is
// sent by hand. An entry that is not found fails the test, but QVERIFY2 returns only from this
// helper and the caller goes on.
void velgData(QComboBox* kombo, const QVariant& data) {
    const int i = kombo->findData(data);
    QVERIFY2(i >= 0, qPrintable(data.toString()));
    kombo->setCurrentIndex(i);
    emit kombo->activated(i);
}

// An empty text may be absent from the list: findText() then gives -1, and setCurrentIndex(-1)
// leaves the box with no choice. That is how sjekkerOgSporsmal gets a missing year.
void velgTekst(QComboBox* kombo, const QString& tekst) {
    const int i = kombo->findText(tekst);
    QVERIFY2(i >= 0 || tekst.isEmpty(), qPrintable(tekst));
    kombo->setCurrentIndex(i);
    emit kombo->activated(i);
}

// Lets the rollover go ahead past its question; sjekkerOgSporsmal uses a function that answers no
// instead.
int jaTilAlt(const Dialogs::Question&) {
    return mrYes;
}

// A school with classes of 2009-2010 at every kind of level, pupils with what the rollover
// carries, teachers, and one class of 2010-2011 already in use.
struct Skoleaar {
    // The lambda runs while d is still being constructed. It may assign the fields declared before
    // d, but must not call db(), which goes through d.
    explicit Skoleaar(ServerKind kind, const std::function<void(Database&)>& mer = {})
        : d(kind, [&](Database& db) { fyll(db, mer); }) {}

    void fyll(Database& db, const std::function<void(Database&)>& mer) {
        // The number expected as AvgiverskoleOrgnr on a pupil who leaves level 7 without a known
        // giving school.
        db.exec(QStringLiteral("UPDATE Skole SET OrgNr = '987654321' WHERE Id = 1"));
        // A level 0 name without digits, where the new level is put in front: the successor is
        // "1Gul".
        klasse(db, kFra, QStringLiteral("Gul"), 0);
        const int k1 = klasse(db, kFra, QStringLiteral("1A"), 1);
        k7 = klasse(db, kFra, QStringLiteral("7A"), 7);
        klasse(db, kFra, QStringLiteral("7A/7B"), 7);
        const int k8 = klasse(db, kFra, QStringLiteral("8A"), 8);
        const int k9 = klasse(db, kFra, QStringLiteral("9A"), 9);
        const int k10 = klasse(db, kFra, QStringLiteral("10A"), 10);
        klasse(db, kFra, QStringLiteral("5X"), 5, 2); // another school's
        // A class that is in the to-year beforehand, so "8B:8" stands in the expected class lists
        // for that year whatever is copied.
        const int brukt = klasse(db, kTil, QStringLiteral("8B"), 8);
        // Finding these two values on the new 8A shows that they came over with the class row.
        db.exec(QStringLiteral("UPDATE Klasse SET KlasseStyrerId1 = 1, Læreplan = 'LK20' "
                               "WHERE Id = ?"),
                {k7});

        anne = elev(db, "Anne");
        // A number, a text, a flag and a date that should be carried over, and a remark that
        // should not.
        elevAr(db, anne, kFra, k1,
               {{"Nr", 3},
                {"Malform", "NN"},
                {"Fritatt", true},
                {"SFOFirma", "Solstrålen"},
                {"SFOStart", QDate(2009, 8, 17)},
                {"Merknad", "blir ikke med"}});
        // Has left, so Bjørn must have no row in the to-year.
        elevAr(db, elev(db, "Bjørn"), kFra, k1, {{"Sluttet", true}});
        cato = elev(db, "Cato");
        elevAr(db, cato, kFra, k7);
        // Dina has a giving school already, which must survive her leaving level 7. Cato, in the
        // same class, has none and gets one.
        dina = elev(db, "Dina", "Gamle skole");
        elevAr(db, dina, kFra, k7);
        erik = elev(db, "Erik");
        elevAr(db, erik, kFra, k8,
               {{"Term1FravDager", 2.5},
                {"Term2FravDager", 1.0},
                {"Term1FravTimer", 0.5},
                {"Term2FravTimer", 2.0}});
        frida = elev(db, "Frida");
        // Frida goes from level 9 to 10, so she brings both the stored level 8 figures and those
        // of the year itself. No hours are given, and they have to count as 0.
        const int fridaAr = elevAr(db, frida, kFra, k9,
                                   {{"FravDagerTrinn8", 4.5},
                                    {"PermisjonTrinn8", 1.0},
                                    {"Term1FravDager", 1.0},
                                    {"Term2FravDager", 0.5},
                                    {"Permisjon", 2.5}});
        // The tests find the copy of this grade by the new ElevAr id, KarakterId 22 and term V, so
        // these values must agree with their queries.
        db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, KarakterId, Termin, Karakter, "
                               "Merknad, LererMerknad, SkoleId) VALUES (?, 22, 'V', '5', 'M', "
                               "'bra', 1)"),
                {fridaAr});
        // Geir's to-year row is marked as left, yet it still counts as his row for that year: he
        // must not get a second one in 10A.
        const int geir = elev(db, "Geir");
        elevAr(db, geir, kFra, k9);
        elevAr(db, geir, kTil, brukt, {{"Sluttet", true}});
        // The dialog's limit is level 10, so this class gets no successor and Hege stays behind.
        elevAr(db, elev(db, "Hege"), kFra, k10);
        elevAr(db, elev(db, "Ida"), kFra, klasse(db, kFra, QStringLiteral("Blå"), 0));

        // The conversion to QByteArray makes == compare the text, where a plain char pointer would
        // compare addresses. Only Tre is marked as having left.
        for (const char* navn : {"To", "Tre"})
            db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Sluttet, SkoleId) "
                                   "VALUES (?, ?, 1)"),
                    {QString::fromUtf8(navn), QByteArray(navn) == "Tre"});
        const int lerer2 =
            db.scalar(QStringLiteral("SELECT Id FROM Lerer WHERE Etternavn = 'To'")).toInt();
        sluttetLerer =
            db.scalar(QStringLiteral("SELECT Id FROM Lerer WHERE Etternavn = 'Tre'")).toInt();
        for (int lerer : {1, lerer2})
            db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                                   "VALUES (?, ?, ?, 1)"),
                    {kFra, k7, lerer});
        // Three teachers in subjects 10, 11 and 12. The one in subject 12 has left and must be
        // missing from the successor class.
        for (auto [lerer, fag] :
             {std::pair{1, 10}, std::pair{lerer2, 11}, std::pair{sluttetLerer, 12}})
            db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, "
                                   "SkoleId) VALUES (?, ?, ?, ?, 1)"),
                    {kFra, k7, lerer, fag});
        // What nyeFagLerere() should return for the class that follows 7A. The entries stand in
        // subject order because that query sorts by FagId.
        lerere =
            QStringList{QStringLiteral("1:10"), QString::number(lerer2) + QStringLiteral(":11")};
        // Runs last, so a test's own additions can look up the classes, pupils and teachers above
        // by name.
        if (mer)
            mer(db);
    }

    Database& db() { return d.inn.db(); }

    // The dialog of the classes page, shown for the from-year and to-year.
    std::unique_ptr<TFRM_OverforElever> klassedialog(const QString& fra = kFra,
                                                     const QString& til = kTil) {
        // Set before the form is made and shown: 0 gives the pages for classes and groups, 1 the
        // page for a single pupil.
        OverforModus = 0;
        auto f = std::make_unique<TFRM_OverforElever>(d.hoved);
        f->FormShow();
        velgTekst(f->cboFraSkolear, fra);
        velgTekst(f->cboTilSkolear, til);
        return f;
    }

    // The successor class's teachers as "staff:subject" and its contact teachers.
    QStringList nyeFagLerere(int klasseId) {
        QSqlQuery q = db().exec(QStringLiteral("SELECT LererId, FagId FROM LererAr WHERE "
                                               "KlasseId = ? AND SkoleAr = ? ORDER BY FagId"),
                                {klasseId, kTil});
        QStringList ut;
        while (q.next())
            ut << QString::number(q.value(0).toInt()) + u':' + QString::number(q.value(1).toInt());
        return ut;
    }

    // Filled while `d` prepares the database, so declared before it.
    int k7 = 0;
    int anne = 0, cato = 0, dina = 0, erik = 0, frida = 0;
    int sluttetLerer = 0;
    QStringList lerere;
    Dokket d;
};

} // namespace

void TestOverforElever::initTestCase() {
    // Qt Test calls this once before the first test, so the registration is in place for all of
    // them.
    RegistrerAdministrasjon();
}

// ---- Successor names and rounding -------------------------------------------------------------

void TestOverforElever::klasseNavn_data() {
    // The name is expected to change when its digits, read together, give the old level: "07A"
    // reads 7 and becomes "08A", with the leading zero kept. Only the first occurrence is
    // replaced, and the new level may have more or fewer digits than the old.
    QTest::addColumn<QString>("navn");
    QTest::addColumn<int>("trinn");
    QTest::addColumn<int>("nyttTrinn");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("level in the name") << "7A" << 7 << 8 << "8A";
    QTest::newRow("text after the level") << "1. klasse" << 1 << 2 << "2. klasse";
    QTest::newRow("only the first occurrence") << "0 og 0" << 0 << 1 << "1 og 0";
    QTest::newRow("two digits up") << "9B" << 9 << 10 << "10B";
    QTest::newRow("two digits down") << "10B" << 10 << 9 << "9B";
    QTest::newRow("leading zero") << "07A" << 7 << 8 << "08A";
    // The digits together read 77 and not 7, so the name stays although the level goes up. The
    // rollover tests therefore expect "7A/7B" at level 8.
    QTest::newRow("digits reading another number") << "7A/7B" << 7 << 8 << "7A/7B";
    QTest::newRow("number of another level") << "Klasse 3" << 5 << 6 << "Klasse 3";
    // Putting the level in front belongs to level 0. At a higher level a name without digits stays
    // as it is, like Alfa in sammenslatteKlasser.
    QTest::newRow("level 0 without digits") << "Gul" << 0 << 1 << "1Gul";
    // Twenty-two digits do not fit in a 64-bit integer, so this name can never equal a level and
    // must come back unchanged.
    QTest::newRow("long digit run")
        << "1234567890123456789012" << 1 << 2 << "1234567890123456789012";
}

void TestOverforElever::klasseNavn() {
    QFETCH(QString, navn);
    QFETCH(int, trinn);
    QFETCH(int, nyttTrinn);
    QFETCH(QString, forventet);
    QCOMPARE(FinnKlasseNavn(navn, trinn, nyttTrinn), forventet);
}

void TestOverforElever::rundAv() {
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. A null value counts as 0,
    // which matters for absence that was never entered.
    QCOMPARE(RundAv(2.5), 2.0);
    QCOMPARE(RundAv(3.5), 4.0);
    QCOMPARE(RundAv(2.4), 2.0);
    QCOMPARE(RundAv(QVariant()), 0.0);
}

// ---- The rollover -------------------------------------------------------------------------------

void TestOverforElever::overforing_data() {
    TestDb::addEngineRows();
}

// Every class below the school's highest level gets its successor with the pupils who have not
// left and their carried values; the teachers follow; a second run adds nothing.
void TestOverforElever::overforing() {
    QFETCH_ENGINE(engine);
    Skoleaar s(engine);
    Database& db = s.db();
    // Taken before the run, to show afterwards that pupils are copied and that the from-year keeps
    // its rows.
    const int foranGammelt = int(elever(db, kFra).size());
    // The list shows the current year, which has only 8B so far. The same check after the run
    // shows that the list was refreshed.
    QCOMPARE(klassenavn(s.d.skjema->klasser->sqlKlasse), QStringList{"8B"});

    Meldingssvar svar(jaTilAlt);
    auto f = s.klassedialog();
    QCOMPARE(f->cboKlasseTrinnGrense->currentText(), QStringLiteral("10"));
    // Subject teachers are copied only on request. The box is off when the dialog opens, so it is
    // turned on here to cover LererAr as well.
    QVERIFY(!f->chkFagLerer->isChecked());
    f->chkFagLerer->setChecked(true);
    f->btnOverfor->click();
    QCOMPARE(svar.meldinger(),
             QStringList({"Vil du overføre alle klassene mellom de valgte skoleårene?",
                          "Overføring av klasser fra 2009-2010 til 2010-2011 er ferdig."}));
    QCOMPARE(svar.stilt().first().caption, QStringLiteral("Overføre mellom skoleår"));

    // Each level goes up by one: 1A gives 2A, 7A gives 8A, 8A gives 9A and 9A gives 10A. The old
    // 10A would reach level 11, above the limit, and gives nothing.
    QCOMPARE(klasser(db, kTil), QStringList({"1Blå:1", "1Gul:1", "2A:2", "7A/7B:8", "8A:8", "8B:8",
                                             "9A:9", "10A:10"}));
    // Bjørn and Hege are missing, the one because he has left, the other because 10A has no
    // successor. Geir keeps his place in 8B although his class 9A leads to 10A.
    QCOMPARE(elever(db, kTil), QStringList({"Anne:2A", "Cato:8A", "Dina:8A", "Erik:9A", "Frida:10A",
                                            "Geir:8B", "Ida:1Blå"}));
    QCOMPARE(int(elever(db, kFra).size()), foranGammelt);

    // Copied fields; the remark is the year's own.
    const QVariantList a = nyRad(
        db, s.anne, {"Nr", "Malform", "Fritatt", "SFOFirma", "SFOStart", "Merknad", "Sluttet"});
    QCOMPARE(a.at(0).toInt(), 3);
    QCOMPARE(a.at(1).toString(), QStringLiteral("NN"));
    QVERIFY(a.at(2).toBool());
    QCOMPARE(a.at(3).toString(), QStringLiteral("Solstrålen"));
    QCOMPARE(a.at(4).toDate(), QDate(2009, 8, 17));
    QVERIFY(a.at(5).isNull());
    QVERIFY(!a.at(6).toBool());

    // Absence: out of level 8 the year's sums; out of level 9 also level 8's, rounded to even.
    const QStringList fravaer{"FravDagerTrinn8", "FravTimerTrinn8", "PermisjonTrinn8",
                              "FravDagerTrinn9", "FravTimerTrinn9", "PermisjonTrinn9"};
    // The terms are added before rounding: 2.5 + 1.0 = 3.5 days gives 4, where rounding first
    // would give 2 + 1 = 3. Hours are 0.5 + 2.0 = 2.5, giving 2, and leave that was never entered
    // gives 0. The level 9 fields stay null, shown as -1.
    QCOMPARE(tall(nyRad(db, s.erik, fravaer)), QList<double>({4, 2, 0, -1, -1, -1}));
    // The stored 4.5 days of level 8 become 4, the missing hours 0, and the leave stays 1. The
    // year itself fills level 9: 1.0 + 0.5 = 1.5 days gives 2, hours give 0, and 2.5 of leave
    // gives 2.
    QCOMPARE(tall(nyRad(db, s.frida, fravaer)), QList<double>({4, 0, 1, 2, 0, 2}));

    // The giving school is the school left after level 7, unless one is known.
    const auto avgiver = [&](int elevId) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT AvgiverskoleNavn, AvgiverskoleOrgnr FROM "
                                             "Elev WHERE Id = ?"),
                              {elevId});
        q.next();
        return q.value(0).toString() + u'/' + q.value(1).toString();
    };
    QCOMPARE(avgiver(s.cato), QStringLiteral("Min skole/987654321"));
    // Dina's number stays empty too: the school's own number must not be put beside another
    // school's name.
    QCOMPARE(avgiver(s.dina), QStringLiteral("Gamle skole/"));

    // Home economics goes with the pupil into level 10.
    const QVariant fridaNy = nyRad(db, s.frida, {"Id"}).value(0);
    QSqlQuery karakter = db.exec(QStringLiteral("SELECT Karakter, Merknad, LererMerknad, SkoleId "
                                                "FROM ElevKarakter WHERE ElevArId = ? AND "
                                                "KarakterId = 22 AND Termin = 'V'"),
                                 {fridaNy});
    QVERIFY(karakter.next());
    // Grade 5, remark M, teacher remark "bra" and school 1 run together, so that one comparison
    // covers the whole row.
    QCOMPARE(karakter.value(0).toString() + karakter.value(1).toString() +
                 karakter.value(2).toString() + karakter.value(3).toString(),
             QStringLiteral("5Mbra1"));

    // The successor of 7A: its class leader, curriculum and teachers, without the one who left.
    const int ny7 = db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleAr = ? AND "
                                             "KlasseNavn = '8A'"),
                              {kTil})
                        .toInt();
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT KlasseStyrerId1 FROM Klasse WHERE Id = ?"), {ny7}).toInt(),
        1);
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT Læreplan FROM Klasse WHERE Id = ?"), {ny7}).toString(),
        QStringLiteral("LK20"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE KlasseId = ? AND "
                                      "SkoleAr = ?"),
                       {ny7, kTil})
                 .toInt(),
             2);
    // The class had three subject rows; the one for subject 12 is not carried on.
    QCOMPARE(s.nyeFagLerere(ny7), s.lerere);

    // "Lukk når ferdig": closed, and the base data shows the new classes of the current year.
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QCOMPARE(klassenavn(s.d.skjema->klasser->sqlKlasse),
             QStringList({"1Blå", "1Gul", "2A", "7A/7B", "8A", "8B", "9A", "10A"}));

    // Again: the successors and rows are found, nothing is added.
    const int radKlasser = antall(db, "Klasse");
    const int radElevAr = antall(db, "ElevAr");
    const int radKontakt = antall(db, "KontaktLerer");
    const int radFag = antall(db, "LererAr");
    const int radKarakter = antall(db, "ElevKarakter");
    // A second dialog with the same years. The answerer from the first run is still in force and
    // accepts this question too.
    auto igjen = s.klassedialog();
    igjen->chkFagLerer->setChecked(true);
    igjen->btnOverfor->click();
    QCOMPARE(antall(db, "Klasse"), radKlasser);
    QCOMPARE(antall(db, "ElevAr"), radElevAr);
    QCOMPARE(antall(db, "KontaktLerer"), radKontakt);
    QCOMPARE(antall(db, "LererAr"), radFag);
    QCOMPARE(antall(db, "ElevKarakter"), radKarakter);
}

void TestOverforElever::heimkunnskapIgjen_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("annen"); // another workstation's statement on level 10's row (%1)
    QTest::addColumn<QString>("etter"); // level 10's grade|remark|printout remark after run two
    QTest::addColumn<bool>("beholdt");  // told that level 10's grade was left as it was
    // Leaves %1 standing in the statement, because the row's id is known only after the first
    // rollover; the test fills it in with arg().
    const auto sett = [](const char* kolonner) {
        return QStringLiteral("UPDATE ElevKarakter SET ") + QString::fromUtf8(kolonner) +
               QStringLiteral(" WHERE Id = %1");
    };
    // The grade on level 10 decides. Where there is one and the row differs from level 9's, the
    // row is kept and reported; where the grade is empty or the row is gone, grade and remarks are
    // copied again.
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("untouched") << QString() << "5|M|bra" << false;
        row("grade corrected") << sett("Karakter = '6'") << "6|M|bra" << true;
        // The grade is still 5 here, so a changed remark is enough for the row to be kept.
        row("printout remark corrected")
            << sett("LererMerknad = 'meget bra'") << "5|M|meget bra" << true;
        // The remarks alone do not protect the row: without a grade it is filled again.
        row("grade cleared, remarks kept") << sett("Karakter = ''") << "5|M|bra" << false;
        row("everything cleared") << sett("Karakter = NULL, Merknad = '', LererMerknad = NULL")
                                  << "5|M|bra" << false;
        row("row deleted") << QStringLiteral("DELETE FROM ElevKarakter WHERE Id = %1") << "5|M|bra"
                           << false;
    });
}

// Run again (for pupils who came late), the rollover copies the home-economics grade only where
// level 10 has none of its own: a grade a teacher set there after the first run stays, and the
// user is told.
void TestOverforElever::heimkunnskapIgjen() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, annen);
    QFETCH(QString, etter);
    QFETCH(bool, beholdt);
    Skoleaar s(engine);
    Database& db = s.db(); // the other workstation: the dialog has its own connection
    Meldingssvar svar(jaTilAlt);
    // The temporary dialog lives until the end of this statement, after the click has been
    // handled, so the second run below starts from a new dialog.
    s.klassedialog()->btnOverfor->click();
    // Can be read only after the first run, which creates Frida's row in the to-year.
    const QVariant tiende = nyRad(db, s.frida, {"Id"}).value(0);
    // Queries again at each call and so shows the row as it is now. The id comes first because the
    // other workstation's statement needs it.
    const auto rad = [&] {
        return TestDb::rowTexts(db,
                                QStringLiteral("SELECT Id, Karakter, Merknad, LererMerknad FROM "
                                               "ElevKarakter WHERE ElevArId = ? AND KarakterId = "
                                               "22 AND Termin = 'V'"),
                                {tiende});
    };
    QCOMPARE(rad().size(), 1);
    if (!annen.isEmpty())
        db.exec(annen.arg(rad().first().section(u'|', 0, 0)));

    s.klassedialog()->btnOverfor->click();
    QCOMPARE(rad().size(), 1);
    // Compares from the second field on, since a row that was deleted and copied again may have
    // another id.
    QCOMPARE(rad().first().section(u'|', 1), etter);
    const QString ferdig =
        QStringLiteral("Overføring av klasser fra 2009-2010 til 2010-2011 er ferdig.");
    // The extra paragraph counts 1 because Frida is the only pupil in the fixture with this grade.
    QCOMPARE(svar.meldinger().last(),
             beholdt ? ferdig + QStringLiteral("\n\n1 karakter(er) i heimkunnskap på 10. trinn er "
                                               "endret etter forrige overføring og ble ikke "
                                               "overskrevet.")
                     : ferdig);
}

void TestOverforElever::elevIFlereKlasser_data() {
    TestDb::addEngineRows();
}

// A pupil in more than one of the classes copied gets one row, from the first class by level
// and name, and the giving school only when that class is of level 7; a row the pupil has left
// does not count.
void TestOverforElever::elevIFlereKlasser() {
    QFETCH_ENGINE(engine);
    Skoleaar s(engine, [](Database& db) {
        // Matches the whole name, so "7A" does not also find "7A/7B".
        const auto id = [&](const char* navn) {
            return db
                .scalar(
                    QStringLiteral("SELECT Id FROM Klasse WHERE SkoleAr = ? AND KlasseNavn = ?"),
                    {kFra, QString::fromUtf8(navn)})
                .toInt();
        };
        // The 7A row is put in first, so ending up in 2A shows that the level decides and not the
        // order of insertion.
        const int jon = elev(db, "Jon");
        elevAr(db, jon, kFra, id("7A"));
        elevAr(db, jon, kFra, id("1A"));
        // Both classes are at level 7, so the name decides: "7A" sorts before "7A/7B" although it
        // is put in last, and its successor is 8A.
        const int kari = elev(db, "Kari");
        elevAr(db, kari, kFra, id("7A/7B"));
        elevAr(db, kari, kFra, id("7A"));
        // 1A would come first by level, but Lise has left that class, so 7A is used.
        const int lise = elev(db, "Lise");
        elevAr(db, lise, kFra, id("1A"), {{"Sluttet", true}});
        elevAr(db, lise, kFra, id("7A"));
    });
    Meldingssvar svar(jaTilAlt);
    s.klassedialog()->btnOverfor->click();
    const QStringList nye = elever(s.db(), kTil);
    for (const char* forventet : {"Jon:2A", "Kari:8A", "Lise:8A"})
        QVERIFY2(nye.count(QString::fromUtf8(forventet)) == 1, forventet);
    // The loop finds each expected row once; a total of 3 also rules out a further row in some
    // other class.
    QCOMPARE(nye.filter(QRegularExpression(QStringLiteral("^(Jon|Kari|Lise):"))).size(), 3);
    // Jon gets no giving school although he is in 7A as well, because his new row comes from 1A.
    QCOMPARE(TestDb::rowTexts(
                 s.db(), QStringLiteral("SELECT Fornavn, AvgiverskoleNavn FROM Elev WHERE "
                                        "Fornavn IN ('Jon', 'Kari', 'Lise') ORDER BY Fornavn")),
             QStringList({"Jon|", "Kari|Min skole", "Lise|Min skole"}));
}

void TestOverforElever::utvalg_data() {
    // The last column lists all classes of the to-year after the run, so 8B is there when the
    // target is 2010-2011. A level of -1 means all levels, and a limit of -1 means none.
    QTest::addColumn<QString>("til");
    QTest::addColumn<int>("trinn");
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<int>("grense"); // -2: as shown
    QTest::addColumn<QStringList>("nye");
    // Two years on means two levels up: 8A becomes 10A, while 9A would reach 11 and is stopped.
    // The limit is therefore held against the new level and not the old one.
    QTest::newRow("two years on") << "2011-2012" << -1 << "" << -2
                                  << QStringList{"2Blå:2",  "2Gul:2", "3A:3",
                                                 "7A/7B:9", "9A:9",   "10A:10"};
    // One year back takes each level down by one, so 10A becomes 9A and 1A becomes 0A. Gul and Blå
    // would fall below level 0 and get no successor.
    QTest::newRow("backwards, no limit")
        << "2008-2009" << -1 << "" << -1
        << QStringList{"0A:0", "6A:6", "7A/7B:6", "7A:7", "8A:8", "9A:9"};
    // The level 7 classes would reach 8, above the limit. Only Blå, Gul and 1A are copied; 8B was
    // there before.
    QTest::newRow("highest level 7")
        << "2010-2011" << -1 << "" << 7 << QStringList{"1Blå:1", "1Gul:1", "2A:2", "8B:8"};
    QTest::newRow("one level") << "2010-2011" << 7 << "" << -2
                               << QStringList{"7A/7B:8", "8A:8", "8B:8"};
    QTest::newRow("one class") << "2010-2011" << -1 << "9A" << -2 << QStringList{"8B:8", "10A:10"};
}

void TestOverforElever::utvalg() {
    QFETCH(QString, til);
    QFETCH(int, trinn);
    QFETCH(QString, klasse);
    QFETCH(int, grense);
    QFETCH(QStringList, nye);
    Skoleaar s(ServerKind::Local);
    Meldingssvar svar(jaTilAlt);
    auto f = s.klassedialog(kFra, til);
    velgData(f->cboKlasseTrinn, trinn);
    if (!klasse.isEmpty())
        velgTekst(f->cboKlasse, klasse);
    // -2 leaves the limit as the dialog shows it, whereas -1 is an entry of the list and has to be
    // chosen.
    if (grense > -2)
        velgData(f->cboKlasseTrinnGrense, grense);
    f->btnOverfor->click();
    QCOMPARE(klasser(s.db(), til), nye);
}

// ---- Checks, questions and captions -------------------------------------------------------------

void TestOverforElever::sjekkerOgSporsmal_data() {
    // The last column holds the only text expected: an error in the rows about years, and in the
    // last two the question itself, which is answered no.
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("fra");
    QTest::addColumn<QString>("til");
    QTest::addColumn<int>("trinn");
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<QString>("melding");
    QTest::newRow("no from-year") << "BM"
                                  << "" << kTil << -1 << ""
                                  << "Du må velge skoleår i både \"Fra\" og \"Til\"!";
    QTest::newRow("no to-year, Nynorsk") << "NN" << kFra << "" << -1 << ""
                                         << "Du må velje skoleår i både \"Frå\" og \"Til\"!";
    QTest::newRow("same year") << "BM" << kFra << kFra << -1 << ""
                               << "Du kan ikke ha samme skoleår i \"Fra\" og \"Til\"!";
    QTest::newRow("same year, Nynorsk") << "NN" << kFra << kFra << -1 << ""
                                        << "Du kan ikkje ha same skoleår i \"Frå\" og \"Til\"!";
    QTest::newRow("one level refused") << "BM" << kFra << kTil << 7 << ""
                                       << "Vil du overføre alle 7. klassene mellom de valgte "
                                          "skoleårene?";
    QTest::newRow("one class refused, Nynorsk") << "NN" << kFra << kTil << -1 << "7A"
                                                << "Vil du overføre klasse 7A mellom dei valde "
                                                   "skoleåra?";
}

// A missing or equal year stops before the question; a refused question changes nothing.
void TestOverforElever::sjekkerOgSporsmal() {
    QFETCH(QString, malform);
    QFETCH(QString, fra);
    QFETCH(QString, til);
    QFETCH(int, trinn);
    QFETCH(QString, klasse);
    QFETCH(QString, melding);
    Skoleaar s(ServerKind::Local);
    // Set before the dialog is made, so that its messages come in the written form of the row.
    AktivMalform = malform;
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrNo); });
    auto f = s.klassedialog(fra, til);
    velgData(f->cboKlasseTrinn, trinn);
    if (!klasse.isEmpty())
        velgTekst(f->cboKlasse, klasse);
    const int radKlasser = antall(s.db(), "Klasse");
    f->btnOverfor->click();
    // A list of one also shows that the run ended there, with neither a question after an error
    // nor a completion message after a no.
    QCOMPARE(svar.meldinger(), QStringList{melding});
    QCOMPARE(antall(s.db(), "Klasse"), radKlasser);
    QCOMPARE(f->result(), 0);
    QVERIFY(f->Sider->isTabVisible(f->Sider->indexOf(f->SideKlasser)));
}

void TestOverforElever::tekster_data() {
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("skoletype");
    QTest::addColumn<QStringList>("tekster"); // window, tab, from-year, first explanation line
    QTest::addColumn<bool>("faglerere");
    QTest::newRow("Bokmål") << "BM"
                            << "GR"
                            << QStringList{"Kopiere elever mellom skoleår", "Klasser",
                                           "Fra skoleår:",
                                           "Her kan du kopiere klasser mellom to skoleår."}
                            << true;
    QTest::newRow("Nynorsk") << "NN"
                             << "GR"
                             << QStringList{"Overføre elevar mellom skoleår", "Klasser",
                                            "Frå skoleår:",
                                            "Her kan du overføre klasser mellom to skoleår."}
                             << true;
    // Kindergarten and after-school care expect the same texts, though one row runs in Nynorsk and
    // the other in Bokmål: for these types the written form makes no difference here.
    QTest::newRow("kindergarten, Nynorsk")
        << "NN"
        << "BA"
        << QStringList{"Overføre barn mellom driftsår", "Avdelinger",
                       "Fra driftsår:", "Her kan du overføre avdelinger mellom to driftsår."}
        << false;
    QTest::newRow("after-school care")
        << "BM"
        << "SF"
        << QStringList{"Overføre barn mellom driftsår", "Avdelinger",
                       "Fra driftsår:", "Her kan du overføre avdelinger mellom to driftsår."}
        << false;
}

// The classes page follows the school's written form and type.
void TestOverforElever::tekster() {
    QFETCH(QString, malform);
    QFETCH(QString, skoletype);
    QFETCH(QStringList, tekster);
    QFETCH(bool, faglerere);
    Skoleaar s(ServerKind::Local);
    AktivMalform = malform;
    AktivSkoleType = skoletype;
    // Made without klassedialog(), which would change the year boxes; they are checked below as
    // FormShow() leaves them.
    auto f = std::make_unique<TFRM_OverforElever>(s.d.hoved);
    f->FormShow();
    const QTabWidget* sider = f->Sider;
    QCOMPARE(QStringList({f->windowTitle(), sider->tabText(sider->indexOf(f->SideKlasser)),
                          f->findChild<QLabel*>(QStringLiteral("lblFraSkolear"))->text(),
                          f->memSideKlasser->text().section(u'\n', 0, 0)}),
             tekster);
    // isHidden() asks about the widget itself. isVisible() would also be false whenever the window
    // or the tab around it is not shown.
    QCOMPARE(!f->chkFagLerer->isHidden(), faglerere);
    QCOMPARE(!f->lblFagLerer->isHidden(), faglerere);
    QVERIFY(sider->isTabVisible(sider->indexOf(f->SideGrupper)));
    QVERIFY(!sider->isTabVisible(sider->indexOf(f->SideElev)));
    // All four year lists stand on the current year; the class list starts at "<Alle>".
    for (QComboBox* ar :
         {f->cboFraSkolear, f->cboTilSkolear, f->cboFraSkolearGrupper, f->cboTilSkolearGrupper}) {
        QCOMPARE(ar->count(), int(SkoleArListe().size()));
        QCOMPARE(ar->currentText(), kTil);
    }
    QCOMPARE(f->cboKlasse->currentText(), QStringLiteral("<Alle>"));
}

// ---- Failure ------------------------------------------------------------------------------------

void TestOverforElever::avbruttLagrerIngenting_data() {
    TestDb::addEngineRows();
}

// A successor name too long for its column stops the run after earlier classes were made:
// nothing of the run is kept, and the dialog stays open.
void TestOverforElever::avbruttLagrerIngenting() {
    QFETCH_ENGINE(engine);
    // The name has 25 characters. Its successor begins with "10" in place of "9" and has 26, so
    // the class can be stored in the from-year but not in the to-year.
    Skoleaar s(engine,
               [](Database& db) { klasse(db, kFra, QStringLiteral("9") + QString(24, u'x'), 9); });
    Database& db = s.db();
    // The to-year has 8B and Geir from the start, so the lists are compared before and after
    // instead of being expected empty.
    const QStringList klasserFor = klasser(db, kTil);
    const QStringList eleverFor = elever(db, kTil);
    const int radKontakt = antall(db, "KontaktLerer");
    Meldingssvar svar(jaTilAlt);
    auto f = s.klassedialog();
    f->btnOverfor->click();
    // The question, and then the message that the copying was stopped. The cause follows in the
    // same message, so only its beginning is compared.
    QCOMPARE(svar.meldinger().size(), 2);
    QVERIFY2(svar.meldinger().at(1).startsWith(
                 QStringLiteral("Kopieringen ble stoppet, og ingenting ble lagret:")),
             qPrintable(svar.meldinger().at(1)));
    QCOMPARE(klasser(db, kTil), klasserFor);
    QCOMPARE(elever(db, kTil), eleverFor);
    QCOMPARE(antall(db, "KontaktLerer"), radKontakt);
    QCOMPARE(f->result(), 0);
}

void TestOverforElever::lererFeilStopperIkke_data() {
    TestDb::addEngineRows();
}

// A failing copy of the contact teachers is told by class, and the classes and pupils are kept.
void TestOverforElever::lererFeilStopperIkke() {
    QFETCH_ENGINE(engine);
    Skoleaar s(engine);
    Database& db = s.db();
    // Without the table, any statement on contact teachers fails, while classes and pupils can
    // still be stored. PostgreSQL refuses further statements in a transaction after an error, so
    // the pupil rows must be committed before the teacher copy or guarded by a savepoint.
    db.exec(QStringLiteral("DROP TABLE KontaktLerer"));
    Meldingssvar svar(jaTilAlt);
    auto f = s.klassedialog();
    // One class means one failure, so the three messages are the question, the failure and the
    // completion.
    velgTekst(f->cboKlasse, QStringLiteral("7A"));
    f->chkLukk->setChecked(false);
    f->btnOverfor->click();
    const QStringList meldinger = svar.meldinger();
    QCOMPARE(meldinger.size(), 3);
    QVERIFY2(meldinger.at(1).startsWith(
                 QStringLiteral("Kontaktlærerne i klasse 7A ble ikke kopiert til 8A: ")),
             qPrintable(meldinger.at(1)));
    QCOMPARE(meldinger.at(2),
             QStringLiteral("Overføring av klasser fra 2009-2010 til 2010-2011 er ferdig."));
    // Cato and Dina came over with 7A in spite of the failure; Geir's row was there before.
    QCOMPARE(elever(db, kTil), QStringList({"Cato:8A", "Dina:8A", "Geir:8B"}));
}

namespace {

// Two classes without the level in their name lead to one successor: both have contact teacher
// 1 and teacher 1 in subject 1; the level-4 class has teacher 2 in subject 2 as well.
void leggInnSammenslatteKlasser(Database& db) {
    // At these levels a name without digits is kept, so levels 3 and 4 both lead to a class called
    // Alfa in the to-year.
    const int alfa3 = klasse(db, kFra, QStringLiteral("Alfa"), 3);
    const int alfa4 = klasse(db, kFra, QStringLiteral("Alfa"), 4);
    const int lerer2 =
        db.scalar(QStringLiteral("SELECT Id FROM Lerer WHERE Etternavn = 'To'")).toInt();
    // The rows that meet in the successor: copied from each class without regard to the other,
    // they would be stored twice.
    for (int k : {alfa3, alfa4}) {
        db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                               "VALUES (?, ?, 1, 1)"),
                {kFra, k});
        db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                               "VALUES (?, ?, 1, 1, 1)"),
                {kFra, k});
    }
    db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                           "VALUES (?, ?, ?, 2, 1)"),
            {kFra, alfa4, lerer2});
}

// Contact teachers refused in the class 8A of the to-year, as a failing engine would.
void nektKontaktLerer8A(Database& db, ServerKind engine) {
    // The year is part of the condition because the from-year has a class 8A as well.
    const QString hvem = QStringLiteral("NEW.KlasseId IN (SELECT Id FROM Klasse WHERE "
                                        "KlasseNavn = '8A' AND SkoleAr = '%1')")
                             .arg(kTil);
    if (engine == ServerKind::Local) {
        // SQLite takes the condition directly in WHEN. RAISE(ABORT) undoes the statement that
        // fired the trigger but leaves its transaction open.
        db.exec(QStringLiteral("CREATE TRIGGER feil BEFORE INSERT ON KontaktLerer WHEN %1 "
                               "BEGIN SELECT RAISE(ABORT, 'nektet'); END")
                    .arg(hvem));
        return;
    }
    // PostgreSQL allows no subquery in a trigger's WHEN, so the condition goes into a function.
    // The body is itself a quoted string, so the quotes in the condition are doubled: '8A' becomes
    // ''8A''. RETURN NEW lets the other rows through.
    db.exec(QStringLiteral("CREATE FUNCTION feil() RETURNS trigger AS 'BEGIN IF %1 THEN RAISE "
                           "EXCEPTION ''nektet''; END IF; RETURN NEW; END' LANGUAGE plpgsql")
                .arg(QString(hvem).replace(u'\'', QStringLiteral("''"))));
    db.exec(QStringLiteral("CREATE TRIGGER feil BEFORE INSERT ON KontaktLerer FOR EACH ROW "
                           "EXECUTE FUNCTION feil()"));
}

// What a rollover leaves in the to-year, ids given as class names: the classes, pupil years,
// contact and subject teachers, each row as often as it is stored.
QStringList nyttAr(Database& db) {
    QStringList ut;
    // Class ids may differ between two runs, names do not. The subquery refers to the outer table
    // as t, so each query that uses it must give its table that alias.
    const QString klassenavn =
        QStringLiteral("(SELECT KlasseNavn FROM Klasse WHERE Id = t.KlasseId)");
    for (const QString& sql :
         {QStringLiteral("SELECT 'Klasse', KlasseNavn, KlasseTrinn, KlasseStyrerId1, SkoleId "
                         "FROM Klasse t WHERE SkoleAr = ?"),
          QStringLiteral("SELECT 'ElevAr', ElevId, %1, Nr, SkoleId FROM ElevAr t WHERE SkoleAr = ?")
              .arg(klassenavn),
          QStringLiteral("SELECT 'KontaktLerer', %1, LererId, SkoleId FROM KontaktLerer t "
                         "WHERE SkoleAr = ?")
              .arg(klassenavn),
          QStringLiteral("SELECT 'LererAr', %1, LererId, FagId, SkoleId FROM LererAr t "
                         "WHERE SkoleAr = ?")
              .arg(klassenavn)})
        ut << TestDb::rowTexts(db, sql, {kTil});
    // The queries set no order, so the rows are sorted to let two runs be compared as lists.
    ut.sort();
    return ut;
}

} // namespace

void TestOverforElever::sammenslatteKlasser_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("melding");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        // Holds only the beginning of the failure message; the cause that follows depends on the
        // engine.
        row("Bokmål") << "BM"
                      << "Kontaktlærerne i klasse 7A ble ikke kopiert til 8A: ";
        row("Nynorsk") << "NN"
                       << "Kontaktlærarane i klasse 7A vart ikkje kopierte til 8A: ";
    });
}

// Classes that lead to one successor give it each teacher once. When one class's teachers fail,
// the class is told by name, and the classes copied one by one give the same rows as the run
// of all classes at once, less the failing class's.
void TestOverforElever::sammenslatteKlasser() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QString, melding);
    // Builds a new school at each call, so the two runs start from the same data and differ only
    // in the trigger. The trigger is added after the fixture's own contact teachers and cannot
    // stop them.
    const auto kjor = [&](bool nekt, QStringList* meldinger) {
        Skoleaar s(engine, [&](Database& db) {
            leggInnSammenslatteKlasser(db);
            if (nekt)
                nektKontaktLerer8A(db, engine);
        });
        AktivMalform = malform;
        Meldingssvar svar(jaTilAlt);
        auto f = s.klassedialog();
        f->chkFagLerer->setChecked(true);
        f->btnOverfor->click();
        *meldinger = svar.meldinger();
        return nyttAr(s.db());
    };
    QStringList meldinger;
    const QStringList samlet = kjor(false, &meldinger);
    // The question and the completion: no class failed.
    QCOMPARE(meldinger.size(), 2);
    const auto alfa = [&](const char* tabell) {
        return samlet.filter(
            QRegularExpression(QStringLiteral("^%1\\|Alfa\\|").arg(QString::fromUtf8(tabell))));
    };
    QCOMPARE(alfa("KontaktLerer"), QStringList{"KontaktLerer|Alfa|1|1"});
    // Three source rows give two: teacher 1 in subject 1 comes from both classes and is stored
    // once, and teacher To in subject 2 comes from the level 4 class alone.
    QCOMPARE(alfa("LererAr").size(), 2);
    QCOMPARE(alfa("LererAr").filter(QStringLiteral("LererAr|Alfa|1|1|")).size(), 1);
    QCOMPARE(samlet.filter(QStringLiteral("KontaktLerer|8A|")).size(), 2);

    const QStringList hverForSeg = kjor(true, &meldinger);
    QCOMPARE(meldinger.size(), 3);
    QVERIFY2(meldinger.at(1).startsWith(melding), qPrintable(meldinger.at(1)));
    QVERIFY2(!meldinger.at(1).contains(QStringLiteral("Plass")), qPrintable(meldinger.at(1)));
    QStringList forventet = samlet;
    // Takes out the contact teachers of 8A only; its subject teachers must still be copied, since
    // the trigger is on KontaktLerer. removeIf() keeps the order, so the list stays sorted.
    forventet.removeIf([](const QString& rad) { return rad.startsWith("KontaktLerer|8A|"); });
    QCOMPARE(hverForSeg, forventet);
}

// ---- One pupil ----------------------------------------------------------------------------------

void TestOverforElever::enElev_data() {
    TestDb::addEngineRows();
}

// The pupil search's copy: a row in the chosen year and class, once per school year over all
// schools.
void TestOverforElever::enElev() {
    QFETCH_ENGINE(engine);
    Skoleaar s(engine, [](Database& db) {
        klasse(db, QStringLiteral("2011-2012"), QStringLiteral("3A"), 3);
        // A class of school 2 with a row for Anne in it. This row is what makes the copy to school
        // 1's 3A fail below.
        const int annen = klasse(db, QStringLiteral("2011-2012"), QStringLiteral("3Z"), 3, 2);
        const int anne =
            db.scalar(QStringLiteral("SELECT Id FROM Elev WHERE Fornavn = 'Anne'")).toInt();
        elevAr(db, anne, QStringLiteral("2011-2012"), annen, {}, 2);
    });
    Database& db = s.db();
    OverforModus = 1;
    OverforElevId = s.anne;
    // Anne's from-year row has number 3, so finding 7 in the new row shows that the number is
    // taken from here.
    OverforElevNr = 7;
    OverforElevMalform = QStringLiteral("NN");
    OverforSkoleId = 1;
    AktivMalform = QStringLiteral("NN"); // this page stays in Bokmål
    TFRM_OverforElever f(s.d.hoved);
    f.FormShow();
    // Put back as soon as the form is shown and before a failed check can end the test, so that
    // later forms open on the classes page.
    OverforModus = 0;
    QCOMPARE(f.windowTitle(), QStringLiteral("Kopier elev til skoleår"));
    QVERIFY(!f.Sider->isTabVisible(f.Sider->indexOf(f.SideKlasser)));
    QVERIFY(!f.Sider->isTabVisible(f.Sider->indexOf(f.SideGrupper)));
    QCOMPARE(f.Sider->currentWidget(), f.SideElev);
    QCOMPARE(f.cmbElevSkoleAr->currentText(), kTil);
    QCOMPARE(f.cmbElevKlasse->count(), 1);
    QCOMPARE(f.cmbElevKlasse->currentText(), QStringLiteral("8B"));

    Meldingssvar svar;
    f.btnKopierElev->click();
    f.btnKopierElev->click();
    // setCurrentText() does not emit activated(), so the class list has to follow the change of
    // the year box itself.
    f.cmbElevSkoleAr->setCurrentText(QStringLiteral("2011-2012"));
    QCOMPARE(f.cmbElevKlasse->currentText(), QStringLiteral("3A"));
    f.btnKopierElev->click();
    // The fixture puts no class in this year, so there is nothing to choose and the copy is
    // refused.
    f.cmbElevSkoleAr->setCurrentText(QStringLiteral("2012-2013"));
    f.btnKopierElev->click();
    // One message for each click: copied, already in the same year, already in 2011-2012 through
    // the other school, and no class chosen.
    QCOMPARE(svar.meldinger(),
             QStringList({"Eleven ble kopiert til valgt skoleår og klasse.",
                          "Eleven finnes allerede på valgt skoleår!",
                          "Eleven finnes allerede på valgt skoleår!",
                          "Du må velge skoleår og klasse før du kan fortsette!"}));
    QCOMPARE(elever(db, kTil), QStringList({"Anne:8B", "Geir:8B"}));
    const QVariantList rad = nyRad(db, s.anne, {"Nr", "Malform", "SkoleId"});
    QCOMPARE(rad.at(0).toInt(), 7);
    QCOMPARE(rad.at(1).toString(), QStringLiteral("NN"));
    QCOMPARE(rad.at(2).toInt(), 1);

    // Closing refreshes the forms of the main window.
    f.btnLukkElev->click();
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

// The main window's menu entry opens the dialog once the subsystem has registered it.
void TestOverforElever::menyApnerDialogen() {
    Skoleaar s(ServerKind::Local);
    RegistrerOverforElever();
    Meldingssvar svar;
    s.d.hoved->findChild<QAction*>(QStringLiteral("mnuProgramOverforElever"))->trigger();
    // Clears the registration before the comparison: a failed QCOMPARE returns at once and would
    // leave the dialog registered for later tests.
    RegistrerDialog(QString::fromUtf8(HovedDialog::OverforElever), {});
    QCOMPARE(svar.tekster(), QStringList{"FRM_OverforElever"});
}
