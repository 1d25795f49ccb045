/*
 * Checks how a school's stored pupils and guardians are compared with the register rows staged in
 * ImportFreg, on the engines that TestDb supplies. The tests fill a scratch database through Skole
 * and read a list from the Registervask functions; those that write then tick or choose in the
 * returned rows, write them and read the tables again. The last two tests let a second connection
 * change a row between the reading and the writing. That order matters, because a write depends on
 * what the list read.
 */
#include "TestRegistervask.h"

#include "TestDb.h"
#include "TestMain.h"
#include "exchange/Registervask.h"
#include "exchange/Registervaskrapport.h"
#include "platform/report/ReportEngine.h"

#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestRegistervask);

using namespace Registervask;

namespace {

const QString kAr = QStringLiteral("2010-2011");
// The 1 is the same SkoleId that Skole puts in its Klasse, Foresatt, Elev and ElevAr rows; keep
// them equal.
const Utvalg kUtvalg{1, kAr};

// A guardian as the register names it.
struct Registerforesatt {
    // The defaults describe an absent guardian: names and number are bound as empty text, while
    // the invalid `fodt` becomes NULL in register_().
    const char* fornavn = "";
    const char* etternavn = "";
    QDate fodt;
    const char* personNr = "";
};

// A school with one class this year; pupils are added with a pupil year in it.
struct Skole {
    // Borrowed, so the database must outlive this helper.
    Database& db;
    // Id of class 8A. Pupil years from elev() point at it, also those placed in another school
    // year.
    int klasse = 0;

    explicit Skole(Database& d) : db(d) {
        klasse = int(db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES "
                           "(1, ?, 8, '8A') RETURNING Id"),
            {kAr}));
    }

    // Without `fodt` the date is bound as a null of date type, and without `personNr` the number
    // is an empty text. Together they make a guardian without birth data.
    int foresatt(const char* fornavn, const char* etternavn, const QVariant& fodt = {},
                 const char* personNr = "") {
        return int(db.insertReturningId(
            QStringLiteral("INSERT INTO Foresatt (SkoleId, Fornavn, Etternavn, Adresse, PostNr, "
                           "Født, PersonNr) VALUES (1, ?, ?, 'Vei 1', '0150', ?, ?) RETURNING Id"),
            {QString::fromUtf8(fornavn), QString::fromUtf8(etternavn),
             fodt.isValid() ? fodt : QVariant(QMetaType::fromType<QDate>()),
             QString::fromUtf8(personNr)}));
    }

    // A pupil born `fodt` with number `personNr`; `ar` false: no pupil year this year.
    int elev(const char* fornavn, const char* etternavn, const QDate& fodt, const char* personNr,
             const QVariant& f1 = {}, const QVariant& f2 = {}, bool ar = true) {
        // A guardian argument left out is bound as a null of integer type, so a pupil can have a
        // second guardian without a first.
        const int id = int(db.insertReturningId(
            QStringLiteral("INSERT INTO Elev (SkoleId, Fornavn, Etternavn, Adresse, PostNr, Født, "
                           "PersonNr, Foresatt1Id, Foresatt2Id) VALUES (1, ?, ?, 'Vei 1', '0150', "
                           "?, ?, ?, ?) RETURNING Id"),
            {QString::fromUtf8(fornavn), QString::fromUtf8(etternavn), fodt,
             QString::fromUtf8(personNr), f1.isValid() ? f1 : QVariant(QMetaType::fromType<int>()),
             f2.isValid() ? f2 : QVariant(QMetaType::fromType<int>())}));
        // A pupil year is written in either case. With `ar` false it lies in 2009-2010, so the
        // pupil belongs to the school but falls outside kUtvalg.
        db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleId, SkoleAr, KlasseId) VALUES "
                               "(?, 1, ?, ?)"),
                {id, ar ? kAr : QStringLiteral("2009-2010"), klasse});
        return id;
    }

    // Stages one register row. The guardians' addresses are fixed, 'Vei 1' with 0150 for the first
    // and 'Vei 2' with 0151 for the second, and are written even when the guardian is absent.
    // Stored guardians have 0150, so only a second guardian differs in postal code, which
    // foresattvask depends on.
    void register_(const char* fornavn, const char* etternavn, const QDate& fodt,
                   const char* personNr, const char* adresse, const Registerforesatt& f1 = {},
                   const Registerforesatt& f2 = {}) {
        // An invalid date becomes a NULL of date type, so an absent guardian has no birth date in
        // the staged row.
        const auto dato = [](const QDate& d) {
            return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
        };
        db.exec(QStringLiteral(
                    "INSERT INTO ImportFreg (Fødselsdato, Personnummer, Fornavn, Etternavn, "
                    "Adresse, Postnummer, Foresatt1Fornavn, Foresatt1Etternavn, Foresatt1Født, "
                    "Foresatt1Personnr, Foresatt1Adresse, Foresatt1Postnr, Foresatt2Fornavn, "
                    "Foresatt2Etternavn, Foresatt2Født, Foresatt2Personnr, Foresatt2Adresse, "
                    "Foresatt2Postnr) VALUES (?, ?, ?, ?, ?, '0150', ?, ?, ?, ?, 'Vei 1', "
                    "'0150', ?, ?, ?, ?, 'Vei 2', '0151')"),
                {fodt, QString::fromUtf8(personNr), QString::fromUtf8(fornavn),
                 QString::fromUtf8(etternavn), QString::fromUtf8(adresse),
                 QString::fromUtf8(f1.fornavn), QString::fromUtf8(f1.etternavn), dato(f1.fodt),
                 QString::fromUtf8(f1.personNr), QString::fromUtf8(f2.fornavn),
                 QString::fromUtf8(f2.etternavn), dato(f2.fodt), QString::fromUtf8(f2.personNr)});
    }
};

// Shared by the pupils that have a birth date, so their numbers are what tell them apart.
const QDate kFodt(2000, 1, 2);

// Shows each row as the stored first name, '>' and the register's. The order of the rows is kept,
// so comparing the result also checks the sorting.
QStringList navn(const QVector<Vaskrad>& rader) {
    QStringList ut;
    for (const Vaskrad& r : rader)
        ut << r.e[Fornavn].trimmed() + u'>' + r.f[Fornavn].trimmed();
    return ut;
}

// The birth date and number as stored now, with a blank between. A guardian with a NULL date and
// an empty number gives just the blank, which fodselsnr1 uses to show that nothing was written.
QString fodselsnr(Database& db, int foresatt) {
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Født, PersonNr FROM Foresatt WHERE Id = ?"), {foresatt});
    q.next();
    return q.value(0).toDate().toString(Qt::ISODate) + u' ' + q.value(1).toString();
}

} // namespace

void TestRegistervask::eleverFeil_data() {
    TestDb::addEngineRows();
}

// Pupils of this year the register lacks, or who lack a birth date; other years' pupils and
// matched pupils are not listed.
void TestRegistervask::eleverFeil() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Skole sk(s.db());
    // The template itself gives no entries, so what is listed further down comes from the rows
    // inserted here.
    QVERIFY(EleverFeil(s.db(), kUtvalg).isEmpty());
    sk.elev("Med", "Treff", kFodt, "11111");
    sk.elev("Uten", "Treff", kFodt, "22222");
    sk.elev("Ingen", "Dato", {}, "33333");
    // The register has no 44444 either, so only the school year keeps this pupil off the list.
    sk.elev("Gammel", "Elev", kFodt, "44444", {}, {}, false);
    sk.register_("Med", "Treff", kFodt, "11111", "Vei 1");
    QStringList ut;
    for (const ElevFeil& e : EleverFeil(s.db(), kUtvalg))
        ut << e.eFornavn;
    // The order is checked too: "Dato, Ingen" comes before "Treff, Uten" although the rows were
    // inserted the other way round.
    QCOMPARE(ut, QStringList({"Ingen", "Uten"}));

    // The printed list.
    TRegistervaskRapport rapport(EleverFeil(s.db(), kUtvalg));
    const ReportDocument dok = ReportEngine::generate(rapport.rapport());
    QCOMPARE(dok.pageCount(), 1);
    // The date 02.01.2000 is kFodt with the day first. Passing `tekst` as the message makes a
    // failure name the text that was not found.
    for (const char* tekst : {"Datavask - folkeregisteret", "Feil i fødselsnummer, elever",
                              "Etternavn", "Personnr", "Uten", "22222", "02.01.2000", "33333"})
        QVERIFY2(!dok.pagesWithText(QString::fromUtf8(tekst)).isEmpty(), tekst);
    QVERIFY(dok.pagesWithText(QStringLiteral("Gammel")).isEmpty());
}

void TestRegistervask::elevvask_data() {
    TestDb::addEngineRows();
}

// Trailing blanks don't count, letter case does; only marked fields of changed rows are written.
void TestRegistervask::elevvask() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    Skole sk(db);
    QVERIFY(ElevVask(db, kUtvalg).isEmpty()); // no staged rows
    sk.elev("Per ", "Berg", kFodt, "11111");
    const int kasus = sk.elev("åse", "Aas", kFodt, "22222");
    const int adresse = sk.elev("Kari", "Ås", kFodt, "33333");
    sk.register_("Per", "Berg", kFodt, "11111", "Vei 1");
    sk.register_("Åse", "Aas", kFodt, "22222", "Vei 1");
    sk.register_("Kari", "Ås", kFodt, "33333", "Ny vei 9");

    QVector<Vaskrad> rader = ElevVask(db, kUtvalg);
    // "Per " against "Per" is no difference, so that pupil is absent. The second pupil is listed
    // for the capital letter alone, and Kari for the address, 'Vei 1' against 'Ny vei 9'.
    QCOMPARE(navn(rader), QStringList({"åse>Åse", "Kari>Kari"}));
    QCOMPARE(rader[0].Id, kasus);
    // Being listed marks nothing; a row counts as changed only after a field has been ticked.
    QCOMPARE(AntallEndret(rader), 0);

    // Equal values don't toggle; clicking twice returns the marker and empties Status.
    Veksle(rader[1], Fornavn);
    QCOMPARE(rader[1].Status, QString());
    Veksle(rader[1], Adresse);
    QCOMPARE(rader[1].Status, QStringLiteral("endret"));
    Veksle(rader[0], Fornavn);
    Veksle(rader[0], Fornavn);
    QCOMPARE(rader[0].bruk[Fornavn], QChar(u'e'));
    QCOMPARE(rader[0].Status, QString());
    // Only Kari's address is still ticked. The other row was ticked and unticked again, so it is
    // neither counted nor written.
    QCOMPARE(SkrivElever(db, kUtvalg, rader).antall, 1);
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT Adresse FROM Elev WHERE Id = ?"), {adresse}).toString(),
        QStringLiteral("Ny vei 9"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Fornavn FROM Elev WHERE Id = ?"), {kasus}).toString(),
             QStringLiteral("åse"));
    // Kari's address now equals the register's and the row disappears, while the difference that
    // was not accepted is offered again.
    QCOMPARE(navn(ElevVask(db, kUtvalg)), QStringList({"åse>Åse"}));
}

void TestRegistervask::foresattvask_data() {
    TestDb::addEngineRows();
}

// A guardian is paired with the register's guardian of the same birth data; one who is first
// guardian of one pupil and second of another is listed once per part.
void TestRegistervask::foresattvask() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    Skole sk(db);
    const QDate f(1970, 3, 4);
    // The birth date and number equal the register's and the first name does not, which leaves a
    // pair with a difference to list.
    const int mor = sk.foresatt("Mari", "Lie", f, "12345");
    sk.elev("En", "Lie", kFodt, "11111", mor);
    sk.elev("To", "Lie", kFodt, "22222", {}, mor);
    sk.register_("En", "Lie", kFodt, "11111", "Vei 1", {"Marie", "Lie", f, "12345"});
    sk.register_("To", "Lie", kFodt, "22222", "Vei 1", {}, {"Marie", "Lie", f, "12345"});
    QVector<Vaskrad> rader = ForesattVask(db, kUtvalg);
    QCOMPARE(navn(rader), QStringList({"Mari>Marie", "Mari>Marie"}));
    Veksle(rader[1], Fornavn);
    // This row comes from the second guardian's part, where the register has 0151 against the
    // stored 0150. In the other row the postal codes are equal, and equal values don't toggle.
    Veksle(rader[1], Postnr);
    // The same guardian's first name ticked on both rows: the second row expects what the first
    // wrote and is not taken for another user's change.
    Veksle(rader[0], Fornavn);
    const Skrevet skrevet = SkrivForesatte(db, kUtvalg, rader);
    // The count is of list rows, not guardians: two rows were written although both belong to the
    // same Foresatt row.
    QCOMPARE(skrevet.antall, 2);
    QCOMPARE(skrevet.endretAvAndre, QStringList());
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Fornavn, PostNr FROM Foresatt WHERE Id = ?"), {mor});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Marie"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("0151"));
}

void TestRegistervask::fodselsnr1_data() {
    TestDb::addEngineRows();
}

// Guardians without birth data get the register's when it names them exactly, also as the
// second guardian of a pupil without a first one.
void TestRegistervask::fodselsnr1() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    Skole sk(db);
    // Neither date nor number is stored, which is what makes a guardian a candidate for this list.
    const int far = sk.foresatt("Ola", "Lie");
    // The register has "Lie" with a capital, so this is no exact match and the guardian must be
    // left out.
    const int ulikt = sk.foresatt("Kari", "lie");
    // The register names this guardian exactly, but the birth data are already there, so there is
    // nothing to fill in.
    const int har = sk.foresatt("Mari", "Lie", QDate(1971, 1, 1), "99999");
    // The first place is empty although the register names a first guardian for this pupil; the
    // second must still be compared with the register's second.
    sk.elev("En", "Lie", kFodt, "11111", {}, far);
    sk.elev("To", "Lie", kFodt, "22222", ulikt, har);
    sk.register_("En", "Lie", kFodt, "11111", "Vei 1", {"Mari", "Lie", QDate(1971, 1, 1), "99999"},
                 {"Ola", "Lie", QDate(1969, 6, 7), "54321"});
    sk.register_("To", "Lie", kFodt, "22222", "Vei 1", {"Kari", "Lie", QDate(1972, 2, 2), "1"},
                 {"Mari", "Lie", QDate(1971, 1, 1), "99999"});
    const QVector<Fnrrad> rader = ForesatteFodselsnr1(db, kUtvalg);
    QCOMPARE(rader.size(), 1);
    QCOMPARE(rader[0].Id, far);
    PaforFodselsnr1(db, kUtvalg, rader);
    QCOMPARE(fodselsnr(db, far), QStringLiteral("1969-06-07 54321"));
    // Still neither date nor number: a name that differs only in case got nothing.
    QCOMPARE(fodselsnr(db, ulikt), QStringLiteral(" "));
    // One guardian has birth data now and the other still doesn't match, so nothing is left to
    // offer.
    QVERIFY(ForesatteFodselsnr1(db, kUtvalg).isEmpty());
}

void TestRegistervask::fodselsnr2_data() {
    TestDb::addEngineRows();
}

// Guardians whose number the register doesn't hold are listed; the chosen register guardian's
// data are written, and the marked count follows the choices.
void TestRegistervask::fodselsnr2() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    Skole sk(db);
    // Name and birth date agree with the register, but it holds no 00000, so this guardian is
    // listed. The other one's 99999 is found and stays off the list.
    const int feil = sk.foresatt("Ola", "Lie", QDate(1969, 6, 7), "00000");
    const int riktig = sk.foresatt("Mari", "Lie", QDate(1971, 1, 1), "99999");
    sk.elev("En", "Lie", kFodt, "11111", riktig, feil);
    sk.register_("En", "Lie", kFodt, "11111", "Vei 1", {"Mari", "Lie", QDate(1971, 1, 1), "99999"},
                 {"Ola", "Lie", QDate(1969, 6, 7), "54321"});
    QVector<Koblingsrad> rader = ForesattKobling(db, kUtvalg);
    QCOMPARE(rader.size(), 1);
    QCOMPARE(rader[0].fId, feil);
    QCOMPARE(rader[0].wElevNavn, QStringLiteral("Lie, En"));
    QCOMPARE(rader[0].KlasseNavn, QStringLiteral("8A"));
    // The row carries the register's guardians of the same pupil as choices. Ola is the second, so
    // choice 2 is the one that leads to 54321.
    QCOMPARE(rader[0].iForesatt2Navn, QStringLiteral("Lie, Ola"));

    // Velg returns how much the number of marked rows changes: the first choice gives 1, switching
    // to the other guardian 0, and repeating the current choice clears it and gives -1.
    QCOMPARE(Velg(rader[0], QStringLiteral("1")), 1);
    QCOMPARE(Velg(rader[0], QStringLiteral("2")), 0);
    QCOMPARE(rader[0].Status, QStringLiteral("endres"));
    QCOMPARE(Velg(rader[0], QStringLiteral("2")), -1);
    QCOMPARE(rader[0].Status, QString());
    // The choice was just cleared, so the row is passed in but not written.
    QCOMPARE(PaforFodselsnr2(db, kUtvalg, rader).antall, 0);
    Velg(rader[0], QStringLiteral("2"));
    QCOMPARE(PaforFodselsnr2(db, kUtvalg, rader).antall, 1);
    QCOMPARE(fodselsnr(db, feil), QStringLiteral("1969-06-07 54321"));
    // The register does hold 54321, so the guardian no longer belongs in the list.
    QVERIFY(ForesattKobling(db, kUtvalg).isEmpty());
}

namespace {

// A pupil and the pupil's first guardian whose last names and addresses differ from the
// register's (the stored addresses are empty), and a guardian without birth data that the
// register names as the second guardian. The other workstation is a second connection.
struct ToBrukere {
    // Declared before `annen` because members are destroyed in reverse order: the second
    // connection goes first, then the scratch database under it.
    TestDb::Scratch s;
    Database annen;
    int elev = 0, mor = 0, far = 0;

    explicit ToBrukere(ServerKind engine) : s(engine, TestDb::Scratch::Content::Template) {
        Skole sk(s.db());
        const QDate f(1970, 3, 4);
        mor = sk.foresatt("Mari", "Lie", f, "12345");
        // Without birth data this guardian turns up in both lists: by exact name in
        // ForesatteFodselsnr1, and as one whose number the register lacks in ForesattKobling.
        far = sk.foresatt("Ola", "Lie");
        elev = sk.elev("Kari", "Ås", kFodt, "11111", mor, far);
        // NULL makes the old value a hard case for the write: in SQL a plain `=` never matches
        // NULL, so a check against the value read must handle it separately.
        s.db().exec(QStringLiteral("UPDATE Elev SET Adresse = NULL"));
        s.db().exec(QStringLiteral("UPDATE Foresatt SET Adresse = NULL"));
        sk.register_("Kari", "Aas", kFodt, "11111", "Ny vei 9", {"Mari", "Lien", f, "12345"},
                     {"Ola", "Lie", QDate(1969, 6, 7), "54321"});
        // Opened with the scratch database's own parameters, so both connections work on the same
        // rows.
        annen.open(s.params());
    }

    // What the other workstation does, `%1` the table and `?` the row.
    void andre(const QString& sql, const QString& tabell, int id) {
        // An empty statement stands for the case where nobody else changes anything.
        if (!sql.isEmpty())
            annen.exec(sql.arg(tabell), {id});
    }
};

// The columns of one row as a single text with '|' between them, a NULL showing as nothing. A
// deleted row gives no line, and value(0) then returns an empty string, which is what the
// "slettet" case expects.
QString lagret(Database& db, const QString& tabell, const char* kolonner, int id) {
    return TestDb::rowTexts(db,
                            QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?")
                                .arg(QString::fromUtf8(kolonner), tabell),
                            {id})
        .value(0);
}

} // namespace

void TestRegistervask::vaskMotAndreBrukere_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("foresatt");
    QTest::addColumn<QList<int>>("felt"); // ticked
    QTest::addColumn<QString>("andre");   // the other workstation, after the list was read
    QTest::addColumn<QString>("ventet");  // Etternavn|Adresse|PostNr|SkoleId; "R" the register's
    QTest::addColumn<bool>("latt");       // left alone and named
    const QList<int> navn{Etternavn}, begge{Etternavn, Adresse};
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const bool foresatt : {false, true}) {
            // Starts a data row named after the kind of person and the case, and fills the
            // `foresatt` column. The caller must stream the other four in the order they were
            // added: felt, andre, ventet, latt.
            const auto sak = [&](const char* tekst) -> QTestData& {
                return rad(QByteArray(foresatt ? "foresatt: " : "elev: ").append(tekst).constData())
                       << foresatt;
            };
            sak("ingen andre; tom adresse som lest") << begge << QString() << "R|R|0150|1" << false;
            // The other's change is to a field that wasn't ticked, so it is no conflict: 9999
            // stays and the register's last name is written beside it. The address was not ticked
            // and remains NULL, hence the empty place.
            sak("annet felt endret: begge blir")
                << navn << QStringLiteral("UPDATE %1 SET PostNr = '9999' WHERE Id = ?")
                << "R||9999|1" << false;
            sak("samme felt endret: den andres blir")
                << navn << QStringLiteral("UPDATE %1 SET Etternavn = 'Berg' WHERE Id = ?")
                << "Berg||0150|1" << true;
            // The last name is untouched by the other workstation, yet it is not written either,
            // since one conflicting field holds back the whole row.
            sak("ett av to felt endret: ingenting skrevet")
                << begge << QStringLiteral("UPDATE %1 SET Adresse = 'Torget 1' WHERE Id = ?")
                << "old|Torget 1|0150|1" << true;
            // The ticked field still holds what was read. The row is left alone because it no
            // longer belongs to the school the list was made for.
            sak("flyttet til en annen skole")
                << navn << QStringLiteral("UPDATE %1 SET SkoleId = 2 WHERE Id = ?") << "old||0150|2"
                << true;
            // There is no row to read back, so the expected text is empty, but the person is still
            // reported by name.
            sak("slettet") << navn << QStringLiteral("DELETE FROM %1 WHERE Id = ?") << QString()
                           << true;
        }
    });
}

// The wash writes a ticked field only while it still holds the value the list showed; a row
// another workstation changed is left alone, whole, and named in the message.
void TestRegistervask::vaskMotAndreBrukere() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, foresatt);
    QFETCH(QList<int>, felt);
    QFETCH(QString, andre);
    QFETCH(QString, ventet);
    QFETCH(bool, latt);
    ToBrukere b(engine);
    Database& db = b.s.db();
    QVector<Vaskrad> rader = foresatt ? ForesattVask(db, kUtvalg) : ElevVask(db, kUtvalg);
    QCOMPARE(rader.size(), 1);
    // Copied before the ticking and the other workstation's change, so it keeps the names and
    // register values that the list showed.
    const Vaskrad lest = rader[0];
    for (const int f : felt)
        Veksle(rader[0], f);
    const QString tabell = foresatt ? QStringLiteral("Foresatt") : QStringLiteral("Elev");
    const int id = foresatt ? b.mor : b.elev;
    // This must stand between the reading and the writing. Any earlier, the list would already
    // show the new values and there would be no conflict to find.
    b.andre(andre, tabell, id);
    const Skrevet skrevet =
        foresatt ? SkrivForesatte(db, kUtvalg, rader) : SkrivElever(db, kUtvalg, rader);
    // The person is named as the list showed it, since the stored name may have changed or the row
    // may be gone.
    const QString navn = lest.e[Etternavn] + QStringLiteral(", ") + lest.e[Fornavn];
    QCOMPARE(skrevet.antall, latt ? 0 : 1);
    QCOMPARE(skrevet.endretAvAndre, latt ? QStringList{navn} : QStringList());
    const QString melding = Sluttmelding(QStringLiteral("Elever oppdatert"), skrevet);
    QCOMPARE(melding.contains(navn), latt);
    QVERIFY(melding.startsWith(QStringLiteral("Elever oppdatert")));
    // Turns the pattern into real values. For the pupil, "R|R|0150|1" becomes "Aas|R|0150|1" and
    // then "Aas|Ny vei 9|0150|1"; for the guardian the result is "Lien|Vei 1|0150|1".
    ventet.replace(QStringLiteral("old"), lest.e[Etternavn]);
    // "old" is already replaced here, so a stored last name in ToBrukere must not begin with R, or
    // it would be taken for the marker.
    if (ventet.startsWith(u'R'))
        ventet.replace(0, 1, lest.f[Etternavn]);
    ventet.replace(QStringLiteral("|R|"), u'|' + lest.f[Adresse] + u'|');
    QCOMPARE(lagret(db, tabell, "Etternavn, Adresse, PostNr, SkoleId", id), ventet);
}

void TestRegistervask::fodselsnrMotAndreBrukere_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("steg");
    QTest::addColumn<QString>("andre");  // the other workstation, after the list was read
    QTest::addColumn<QString>("ventet"); // Fornavn|Født|PersonNr|SkoleId
    QTest::addColumn<bool>("latt");      // left alone and named
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        // The same cases run for both ways of filling in birth data, and the outcome must be
        // equal: 1 uses the exact name, 2 the chosen register guardian.
        for (const int steg : {1, 2}) {
            const auto sak = [&](const char* tekst) -> QTestData& {
                const QByteArray navn = "steg " + QByteArray::number(steg) + ": " + tekst;
                return rad(navn.constData()) << steg;
            };
            sak("ingen andre") << QString() << "Ola|1969-06-07|54321|1" << false;
            // The birth date is still missing but is not filled in: date and number are written
            // together or not at all.
            sak("personnummer skrevet av en annen")
                << QStringLiteral("UPDATE %1 SET PersonNr = '22222' WHERE Id = ?") << "Ola||22222|1"
                << true;
            sak("fødselsdato skrevet av en annen")
                << QStringLiteral("UPDATE %1 SET Født = '1969-06-08' WHERE Id = ?")
                << "Ola|1969-06-08||1" << true;
            // Step 1 found the guardian by name, but a later change of name does not stop the
            // write, which depends on the birth data still being absent.
            sak("navnet endret: begge blir")
                << QStringLiteral("UPDATE %1 SET Fornavn = 'Olav' WHERE Id = ?")
                << "Olav|1969-06-07|54321|1" << false;
            sak("flyttet til en annen skole")
                << QStringLiteral("UPDATE %1 SET SkoleId = 2 WHERE Id = ?") << "Ola|||2" << true;
        }
    });
}

// A guardian's birth data are written only while the guardian still lacks what the list read.
void TestRegistervask::fodselsnrMotAndreBrukere() {
    QFETCH_ENGINE(engine);
    QFETCH(int, steg);
    QFETCH(QString, andre);
    QFETCH(QString, ventet);
    QFETCH(bool, latt);
    ToBrukere b(engine);
    Database& db = b.s.db();
    Skrevet skrevet;
    if (steg == 1) {
        const QVector<Fnrrad> rader = ForesatteFodselsnr1(db, kUtvalg);
        QCOMPARE(rader.size(), 1);
        b.andre(andre, QStringLiteral("Foresatt"), b.far);
        skrevet = PaforFodselsnr1(db, kUtvalg, rader);
    } else {
        QVector<Koblingsrad> rader = ForesattKobling(db, kUtvalg);
        // Only the father is listed, as the register holds the mother's 12345.
        QCOMPARE(rader.size(), 1);
        // Choice 2 is Ola, the register's second guardian for this pupil; without a choice nothing
        // would be written.
        Velg(rader[0], QStringLiteral("2"));
        b.andre(andre, QStringLiteral("Foresatt"), b.far);
        skrevet = PaforFodselsnr2(db, kUtvalg, rader);
    }
    QCOMPARE(skrevet.antall, latt ? 0 : 1);
    // The fixed name is enough: the one case that renames the guardian is also written, so no name
    // is reported there.
    QCOMPARE(skrevet.endretAvAndre, latt ? QStringList{QStringLiteral("Lie, Ola")} : QStringList());
    QCOMPARE(lagret(db, QStringLiteral("Foresatt"), "Fornavn, Født, PersonNr, SkoleId", b.far),
             ventet);
}
