/*
 * Tests group handling on the registration pages of both forms, from reading the downloaded
 * catalogue or exam plan to the rows stored for groups, pupils and teachers. Passkole fills a
 * fresh database and logs on, a fake server supplies the XML, and the page's own handlers are
 * called as a user would trigger them. Results are read back with direct SQL as well as from the
 * page's datasets, so a correct display can't hide a wrong row. Dialogs and questions are answered
 * by Meldingssvar callbacks, which must be in place before the call that raises them. The database
 * tests run once per engine where a _data slot adds engine rows.
 */
#include "TestPasgrupper.h"

#include "TestDb.h"
#include "TestFalskPasTjener.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "pupils/Eksamensgrupper.h"
#include "pupils/FRMOppslagElev.h"
#include "pupils/FRMPas.h"
#include "pupils/FRMPas2.h"
#include "pupils/FRMVelgProve.h"
#include "pupils/Provegrupper.h"
#include "pupils/Provekatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestPasgrupper);

using TestInnlogging::Innlogget;

namespace {

const QString kAr = QStringLiteral("2024-2025");

// The statement must be a single INSERT without its own RETURNING clause or closing semicolon,
// since the clause is appended here to get the new row's Id.
qint64 ny(Database& db, const char* sql, const QVariantList& verdier) {
    return db.insertReturningId(QString::fromUtf8(sql) + QStringLiteral(" RETURNING Id"), verdier);
}

// This year's classes 5A, 5B (level 5), 9A and 10A, with a pupil of 5A who has left; one
// staff member; the school's organisation number.
struct Passkole {
    explicit Passkole(ServerKind kind) : inn(kind) {
        // The school is built in a fixed order: old rows out, classes before the pupils placed in
        // them, then the logon, and last the year and term.
        Database& d = inn.db();
        // ElevAr refers to pupils and classes, so it is emptied before them.
        for (const char* t : {"ElevAr", "Elev", "Klasse"})
            d.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        d.exec(QStringLiteral("UPDATE Skole SET OrgNr = '987654321' WHERE Id = 1"));
        const qint64 k5a = klasse("5A", 5), k5b = klasse("5B", 5);
        ola = elev("Nordmann", "Ola", k5a);
        kari = elev("Aasen", "Kari", k5a);
        // The id isn't kept. This pupil exists so that 5A has three rows but two current pupils,
        // which the member counts below depend on.
        elev("Borte", "Bo", k5a, true);
        per = elev("Berg", "Per", k5b);
        nils = elev("Ni", "Nils", klasse("9A", 9));
        tor = elev("Ti", "Tor", klasse("10A", 10));
        lerer = int(ny(d, "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId) VALUES (?, ?, 1)",
                       {QStringLiteral("Lærer"), QStringLiteral("Lise")}));
        inn.loggPaa();
        // The logon sets its own school year, so these assignments must come after it.
        AktivtSkoleAr = kAr;
        AktivTermin = QStringLiteral("V");
    }
    qint64 klasse(const char* navn, int trinn) {
        return ny(inn.db(),
                  "INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) VALUES (?, ?, "
                  "?, 1)",
                  {kAr, QString::fromUtf8(navn), trinn});
    }
    // Creates the pupil and the year row that ties it to a class, and returns the Id of the year
    // row. Group membership and the selection list work with that Id, not with Elev.Id.
    int elev(const char* etternavn, const char* fornavn, qint64 klasse, bool sluttet = false) {
        const qint64 e =
            ny(inn.db(), "INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, ?, 1)",
               {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn)});
        return int(ny(inn.db(),
                      "INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Sluttet, SkoleId) "
                      "VALUES (?, ?, ?, ?, 1)",
                      {e, kAr, klasse, sluttet}));
    }
    // Rows of a statement, each row's columns joined by "|".
    QStringList rader(const QString& sql, const QVariantList& verdier = {}) {
        // Values pass through toString(), so a NULL column and an empty text both come out as
        // nothing between the bars.
        QSqlQuery q = inn.db().exec(sql, verdier);
        QStringList ut;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            ut << r.join(u'|');
        }
        return ut;
    }
    // Initialised before the constructor body runs, because the inserts there need its database.
    Innlogget inn;
    // The pupil fields hold ElevAr ids; lerer holds a Lerer id.
    int ola = 0, kari = 0, per = 0, nils = 0, tor = 0, lerer = 0;
};

// Builds one catalogue entry. An empty dato leaves the start element present but empty, which is
// how the tests provoke a date that can't be read.
QByteArray prove(const char* type, const char* ferdighet, const char* fra, const char* til,
                 const char* kode, const char* dato = "2024-09-02T00:00:00",
                 const char* utproving = "false") {
    const QByteArray d(dato);
    return QByteArray("<po:Prove><po:Type>") + type + "</po:Type><po:Ferdighet>" + ferdighet +
           "</po:Ferdighet><po:Sprak>nob</po:Sprak><po:TrinnFra>" + fra +
           "</po:TrinnFra><po:TrinnTil>" + til + "</po:TrinnTil><po:GjennomforingStart>" + d +
           "</po:GjennomforingStart><po:GjennomforingStopp>2024-09-30</po:GjennomforingStopp>"
           "<po:PameldingStart>2024-08-15</po:PameldingStart><po:PameldingStopp>2024-08-30"
           "</po:PameldingStopp><po:Kode>" +
           kode + "</po:Kode><po:ErUtproving>" + utproving +
           "</po:ErUtproving><po:Ar>2024</po:Ar></po:Prove>";
}

// An empty argument still gives a complete document with an empty test list, which is different
// from a document without the list.
QByteArray katalog(const QByteArray& prover) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><po:Proveoversikt "
           "xmlns:po=\"urn:udir:proverapi:sas:proveoversikt\"><po:Prover>" +
           prover + "</po:Prover></po:Proveoversikt>";
}

QByteArray plan(const QByteArray& eksamener) {
    return "<ep:Svar xmlns:ep=\"urn:ep\"><ep:Eksamensplaner><ep:Eksamensplan><ep:Eksamener>" +
           eksamener + "</ep:Eksamener></ep:Eksamensplan></ep:Eksamensplaner></ep:Svar>";
}

// The output is a fragment that uses the ep prefix declared by plan(), so entries are joined and
// wrapped there before they are served.
QByteArray eksamen(const char* fag, const char* variant) {
    return QByteArray("<ep:Eksamen><ep:Fagkode>") + fag + "</ep:Fagkode><ep:Variant>" + variant +
           "</ep:Variant></ep:Eksamen>";
}

// Items come in display order, so comparisons also pin the sorting.
QStringList elementer(const QComboBox* c) {
    QStringList ut;
    for (int i = 0; i < c->count(); ++i)
        ut << c->itemText(i);
    return ut;
}

// Answers the pupil selection list with `valgt`, after noting what it was given.
struct Elevvalg {
    // Keeps the ids the page passed to the dialog, so that a test can check what was preselected.
    QVector<int> gitt;
    QString trinn;
    Dialogs::Answerer svar(const QVector<int>& valgt) {
        // The callback stores this pointer, so the Elevvalg object must outlive the Meldingssvar
        // that uses it.
        return [this, valgt](const Dialogs::Question& q) {
            if (q.kind != u"dialog")
                return 6;
            // ElevValg carries both the input and the result of the dialog. The input has to be
            // noted before the choice overwrites it.
            gitt = ElevValg.arId;
            trinn = ElevValg.Trinn;
            ElevValg.arId = valgt;
            return int(QDialog::Accepted);
        };
    }
};

// Fixes the code and the registration start, leaving as parameters the parts that decide a group's
// name and levels.
Katalogprove lesing(const char* type, const char* ferdighet, int fra, int til, bool utproving) {
    Katalogprove k;
    k.Type = QString::fromUtf8(type);
    k.Ferdighet = QString::fromUtf8(ferdighet);
    k.TrinnFra = fra;
    k.TrinnTil = til;
    k.ErUtproving = utproving;
    k.Kode = QStringLiteral("KODE");
    k.PameldingStart = QDate(2024, 8, 15);
    return k;
}

} // namespace

// ---- The catalogue ------------------------------------------------------------------------------

void TestPasgrupper::katalogLesing_data() {
    QTest::addColumn<QByteArray>("svar");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("prover"); // Type|Ferdighet|Trinn|Kode|ErUtproving|start
    // The second entry has "x" as its lowest level, which is read as 0 and gives "0. - 1.". Its
    // start date also lacks the time part and is still accepted.
    QTest::newRow("two tests") << katalog(
                                      prove("NP", "LES", "5", "7", "NPLES05") +
                                      prove("KP", "REG", "x", "1", "KPREG01", "2024-09-02", "true"))
                               << true
                               << QStringList{"NP|LES|5. - 7.|NPLES05|0|02.09.2024",
                                              "KP|REG|0. - 1.|KPREG01|1|02.09.2024"};
    // No tests is a valid answer, whereas the next row lacks the list itself and counts as a
    // failure.
    QTest::newRow("an empty catalogue") << katalog({}) << true << QStringList{};
    QTest::newRow("no list of tests") << QByteArray("<po:Svar/>") << false << QStringList{};
    QTest::newRow("not XML") << QByteArray("Internal error") << false << QStringList{};
    // The first entry is valid, yet nothing is returned: the result is the whole catalogue or none
    // of it.
    QTest::newRow("an empty date fails the whole catalogue")
        << katalog(prove("NP", "LES", "5", "5", "A") + prove("NP", "ENG", "5", "5", "B", ""))
        << false << QStringList{};
    QTest::newRow("a date that is no date")
        << katalog(prove("NP", "LES", "5", "5", "A", "2024-13-02")) << false << QStringList{};
}

void TestPasgrupper::katalogLesing() {
    QFETCH(QByteArray, svar);
    QFETCH(bool, ok);
    QFETCH(QStringList, prover);
    QString feil;
    const std::optional<QVector<Katalogprove>> k = LesProvekatalog(svar, &feil);
    // Success and error text exclude each other: a result comes with an empty feil, a failure with
    // a filled one.
    QCOMPARE(k.has_value(), ok);
    QCOMPARE(feil.isEmpty(), ok);
    QStringList lest;
    // A failed read becomes an empty list here, so the failing rows can expect no tests at the
    // comparison below.
    for (const Katalogprove& p : k.value_or(QVector<Katalogprove>{}))
        lest << QStringList{p.Type,
                            p.Ferdighet,
                            p.Trinn(),
                            p.Kode,
                            QString::number(p.ErUtproving),
                            p.GjennomforingStart.toString(QStringLiteral("dd.MM.yyyy"))}
                    .join(u'|');
    QCOMPARE(lest, prover);
}

void TestPasgrupper::provegrupper_data() {
    TestDb::addEngineRows();
}

// Groups per class of the test's level with the pupils who have not left, one group without
// pupils, names cut to the column, and the lone "_" of an empty choice.
void TestPasgrupper::provegrupper() {
    QFETCH_ENGINE(engine);
    Passkole s(engine);
    Database& db = s.inn.db();
    // Level 5 has two classes, so two groups are made. The return value is the Id of the last one,
    // NPLES_5B, and 5A counts two pupils because the one who left is skipped.
    const int sist = OpprettProvegrupper(db, lesing("NP", "LES", 5, 5, false), true);
    const QStringList grupper = s.rader(QStringLiteral(
        "SELECT p.Navn, p.TestType, p.Ferdighet, p.TrinnFra, p.PameldingStart, "
        "(SELECT COUNT(*) FROM ProveElev pe WHERE pe.ProveId = p.Id AND pe.SkoleId = 1) "
        "FROM Prove p ORDER BY p.Navn"));
    QCOMPARE(grupper,
             QStringList({"NPLES_5A|NP|LES|5|2024-08-15|2", "NPLES_5B|NP|LES|5|2024-08-15|1"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Navn FROM Prove WHERE Id = ?"), {sist}).toString(),
             QStringLiteral("NPLES_5B"));

    // Without the per-class choice there is one group for the whole range 5 to 7, named after the
    // lowest level and without members.
    const int en = OpprettProvegrupper(db, lesing("NP", "LES", 5, 7, false), false);
    QCOMPARE(s.rader(QStringLiteral("SELECT Navn, TrinnTil FROM Prove WHERE Id = ?"), {en}),
             QStringList{"NPLES_5|7"});
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ProveElev WHERE ProveId = ?"), {en}).toInt(),
        0);
    // The name is type, skill, "_" and level, with "_test" added for a trial: KS + LESLESLESL +
    // _10 + _test.
    const int lang = OpprettProvegrupper(db, lesing("KS", "LESLESLESL", 10, 10, true), false);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Navn FROM Prove WHERE Id = ?"), {lang}).toString(),
             QStringLiteral("KSLESLESLESL_10_test"));
    // The school has no class at level 3, so nothing is created and -1 takes the place of an Id.
    QCOMPARE(OpprettProvegrupper(db, lesing("NP", "LES", 3, 3, false), true), -1);
    // With no test chosen a group is still made; type, skill and level contribute nothing and the
    // separator remains.
    const int tom = OpprettProvegrupper(db, std::nullopt, false);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Navn FROM Prove WHERE Id = ?"), {tom}).toString(),
             QStringLiteral("_"));
    // The prefix "NPENG_" takes 6 characters and the new class name 25, so the name is 31 long
    // before the trial suffix. It is cut to 30, which loses the final "n" and the whole suffix.
    db.exec(QStringLiteral("UPDATE Klasse SET KlasseNavn = 'Klassen med et langt navn' "
                           "WHERE KlasseNavn = '5A'"));
    OpprettProvegrupper(db, lesing("NP", "ENG", 5, 5, true), true);
    QVERIFY(s.rader(QStringLiteral("SELECT Navn FROM Prove"))
                .contains(QStringLiteral("NPENG_Klassen med et langt nav")));
}

void TestPasgrupper::medlemmer_data() {
    TestDb::addEngineRows();
}

// The pupil choice, pupil and teacher removal and group deletion of the tests form, with the
// questions in the school's written form.
void TestPasgrupper::medlemmer() {
    QFETCH_ENGINE(engine);
    Passkole s(engine);
    Database& db = s.inn.db();
    OpprettProvegrupper(db, lesing("NP", "LES", 5, 5, false), true);
    TFRM_Pas f;
    f.FormShow();
    // Choosing the page makes it load its groups, so the datasets are read after this line.
    f.lbSystem->setCurrentRow(TPasRamme::Registrering);
    TSideProvegrupper& side = *f.registrering();
    QCOMPARE(side.sqlGruppe.text(QStringLiteral("Navn")), QStringLiteral("NPLES_5A"));
    QCOMPARE(side.sqlGruppe.asInt(QStringLiteral("Ant")), 2);
    QVERIFY(side.memGruppeInfo->toPlainText().startsWith(
        QStringLiteral("Prøvetype: NP - Nasjonal prøve\nFerdighet: LES - Lesing\nPåmelding: "
                       "15.08.2024 - ")));
    // The Id is kept here because the two helpers below must go on reading this group whatever row
    // is current on the page.
    const int gruppe = side.gruppeId();
    const auto medlemmer = [&] {
        return s.rader(QStringLiteral("SELECT ElevArId, SkoleId FROM ProveElev WHERE ProveId = ? "
                                      "ORDER BY ElevArId"),
                       {gruppe});
    };
    // Row ids reveal more than the member list does: deleting and reinserting the same pupils
    // would keep the list but change these ids.
    const auto ider = [&] {
        return s.rader(QStringLiteral("SELECT Id FROM ProveElev WHERE ProveId = ? ORDER BY Id"),
                       {gruppe});
    };

    // A typed name is stored by Enter, and by the form's show while still being typed.
    side.dtxtGruppeNavn->setText(QStringLiteral("Lesing 5A"));
    QTest::keyClick(side.dtxtGruppeNavn, Qt::Key_Return);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Navn FROM Prove WHERE Id = ?"), {gruppe}).toString(),
             QStringLiteral("Lesing 5A"));
    // No Enter follows this time, so the show must store the pending text before it loads the
    // groups again.
    side.dtxtGruppeNavn->setText(QStringLiteral("NPLES_5A"));
    f.FormShow();
    QCOMPARE(db.scalar(QStringLiteral("SELECT Navn FROM Prove WHERE Id = ?"), {gruppe}).toString(),
             QStringLiteral("NPLES_5A"));

    // "Ny" hands the group's pupils and the test's levels to the selection list; the same
    // choice again changes nothing, another one makes the group exactly that.
    RegistrerOppslagElev();
    // Declared outside the blocks because the callbacks write into it and the checks read it
    // afterwards.
    Elevvalg valg;
    const QStringList forDette = ider();
    {
        // The answerer lives for one block, so the next one starts with its own choice.
        Meldingssvar velger(valg.svar({s.kari, s.ola}));
        side.btnNyElevClick();
    }
    // The levels are passed as a list with a comma after each; the range 5 to 5 gives a single
    // entry.
    QCOMPARE(valg.trinn, QStringLiteral("5,"));
    // Compared as sets, because the order of the preselected pupils isn't part of the contract.
    QCOMPARE(QSet<int>(valg.gitt.begin(), valg.gitt.end()), QSet<int>({s.ola, s.kari}));
    QCOMPARE(ider(), forDette);
    {
        // The new choice drops kari and adds per, who is in 5B: a group named after a class may
        // hold pupils from another one.
        Meldingssvar velger(valg.svar({s.ola, s.per}));
        side.btnNyElevClick();
    }
    QCOMPARE(medlemmer(),
             QStringList({QStringLiteral("%1|1").arg(s.ola), QStringLiteral("%1|1").arg(s.per)}));
    QCOMPARE(side.sqlElev.rowCount(), 2);
    QCOMPARE(side.sqlGruppe.asInt(QStringLiteral("Ant")), 2);

    // The written form is switched in the middle of the test, so the page must look it up when it
    // asks and not when it is built.
    AktivMalform = QStringLiteral("NN");
    // The callback reads this variable by reference, so an assignment changes the next answer. 7
    // declines and 6 accepts: two members remain after the first question and one after the
    // second.
    int svar = 7;
    Meldingssvar spurt([&](const Dialogs::Question&) { return svar; });
    // SlettElev acts on the current row, so the pupil is located first. The refused deletion
    // leaves that row current for the second attempt.
    QVERIFY(side.sqlElev.locate(QStringLiteral("ElevArId"), s.per));
    side.SlettElev();
    QCOMPARE(spurt.meldinger().last(),
             QStringLiteral("Vil du slette eleven Berg, Per frå denne gruppa?"));
    QCOMPARE(spurt.stilt().last().caption, QStringLiteral("Slett elev frå gruppe"));
    QCOMPARE(medlemmer().size(), 2);
    svar = 6;
    side.SlettElev();
    QCOMPARE(medlemmer(), QStringList({QStringLiteral("%1|1").arg(s.ola)}));
    // An empty choice is a valid one and removes the remaining members.
    side.LagreElevvalg({});
    QVERIFY(medlemmer().isEmpty());

    // The click opens the teacher page and leaves a new row in the dataset; filling LererId and
    // posting stores it for the current group, and Navn follows from the id.
    side.btnNySensorClick();
    QCOMPARE(side.SiderElevSensor->currentIndex(), int(TPasGruppeside::Lerere));
    side.sqlLerer.setValue(QStringLiteral("LererId"), s.lerer);
    side.sqlLerer.post();
    QCOMPARE(side.sqlLerer.text(QStringLiteral("Navn")), QStringLiteral("Lærer, Lise"));
    QCOMPARE(s.rader(QStringLiteral("SELECT ProveId, LererId FROM ProveLerer")),
             QStringList{QStringLiteral("%1|%2").arg(gruppe).arg(s.lerer)});
    side.btnSlettSensorClick();
    QCOMPARE(spurt.meldinger().last(),
             QStringLiteral("Vil du slette leraren Lærer, Lise frå denne gruppa?"));
    QVERIFY(s.rader(QStringLiteral("SELECT Id FROM ProveLerer")).isEmpty());

    side.btnNySensorClick();
    // Puts a pupil back, since the earlier steps emptied the group and its deletion should have a
    // member row to remove.
    side.LagreElevvalg({s.kari});
    svar = 7;
    side.SlettGruppe();
    QCOMPARE(spurt.meldinger().last(),
             QStringLiteral("Vil du slette prøvegruppe NPLES_5A for dette skoleåret?"));
    QCOMPARE(spurt.stilt().last().caption, QStringLiteral("Slette prøvegruppe"));
    QCOMPARE(s.rader(QStringLiteral("SELECT Navn FROM Prove")).size(), 2);
    svar = 6;
    // Changed by another workstation after the list was read: kept, and the user is told.
    TestDb::execElsewhere(db, QStringLiteral("UPDATE Prove SET Sprak = 'nn' WHERE Id = ?"),
                          {gruppe});
    // The row no longer matches what the page read, so the deletion is refused although the
    // question was answered with yes, and both groups remain.
    side.btnSlettGruppe->click();
    QCOMPARE(spurt.meldinger().last(),
             QStringLiteral("Rada er endra eller sletta av ein annan brukar. Data blir lesne inn "
                            "på nytt."));
    QCOMPARE(s.rader(QStringLiteral("SELECT Navn FROM Prove")).size(), 2);
    // The second attempt works on freshly read data and succeeds, which shows that the refusal did
    // reload the list.
    side.SlettGruppe();
    QCOMPARE(s.rader(QStringLiteral("SELECT Navn FROM Prove")), QStringList{"NPLES_5B"});
    // Each string holds a table and its condition, so the member rows of the deleted group are
    // checked without touching other groups.
    for (const char* t : {"ProveElev WHERE ProveId = ?", "ProveLerer WHERE ProveId = ?"})
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(t), {gruppe})
                     .toInt(),
                 0);
    // The page moves on to the group that is left.
    QCOMPARE(side.sqlGruppe.text(QStringLiteral("Navn")), QStringLiteral("NPLES_5B"));
}

// "Ny" downloads the catalogue once, without a token, and the groups of the chosen test are
// made and focused.
void TestPasgrupper::katalogdialog() {
    Passkole s(ServerKind::Local);
    FalskTjener tjener([](const Foresporsel&) {
        return http(200, katalog(prove("NP", "LES", "5", "5", "NPLES05") +
                                 prove("KP", "REG", "1", "1", "KPREG01") +
                                 prove("NP", "ENG", "8", "8", "NPENG08") +
                                 prove("NP", "LES", "8", "8", "NPLES08")));
    });
    TFRM_Pas f;
    // The profile must point to the fake server before "Ny" starts the download.
    f.Klient().settProfil(tjener.profil());
    f.FormShow();
    f.lbSystem->setCurrentRow(TPasRamme::Registrering);
    TSideProvegrupper& side = *f.registrering();
    // The callback receives both the dialog and plain messages, told apart by kind. The dialog is
    // fetched inside it because velgProve() has to return the one now being asked about.
    Meldingssvar spurt([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return 1;
        TFRM_VelgProve& d = *side.velgProve();
        // The checks sit in an inner lambda without a return value, because a failing QCOMPARE
        // executes a bare return, which isn't allowed in a lambda that returns int.
        [&] {
            QCOMPARE(elementer(d.cbProveType),
                     QStringList({"NP - Nasjonal prøve", "KP - Kartleggingsprøve"}));
            QCOMPARE(elementer(d.cbTrinn), QStringList({"<Alle>", "5 ", "8 "}));
            // The first type is preselected, so three of the four entries match: levels 5, 8 and
            // 8. That also explains the level list, where 8 appears once and the KP level 1 is
            // missing.
            QCOMPARE(d.memProve.rowCount(), 3);
            QVERIFY(d.chkGruppePerKlasse->isEnabled());
            d.cbTrinn->setCurrentIndex(1);
            // Setting the index from code doesn't run the click handler, so it is called by hand
            // to filter the list down to the level 5 test.
            d.cbTrinnClick();
            QCOMPARE(d.memProve.rowCount(), 1);
        }();
        d.btnOKClick();
        return 1;
    });
    side.OpprettGruppe();
    QCOMPARE(spurt.dialoger(), QStringList{"FRM_VelgProve"});
    QCOMPARE(tjener.mottatt.size(), 1);
    const Foresporsel& r = tjener.mottatt.first();
    QCOMPARE(r.sti, QByteArray("/sas/proveoversikt?skoleorgno=987654321"));
    QVERIFY(!r.hoder.contains("authorization"));
    QCOMPARE(r.hoder.value("accept"), QByteArray("application/xml"));
    QCOMPARE(r.hoder.value("content-type"), QByteArray("application/xml"));
    QCOMPARE(side.sqlGruppe.rowCount(), 2);
    // The page must focus the group the dialog reports, which is the last one created: 5A and 5B
    // are made and 5B is current.
    QCOMPARE(side.gruppeId(), side.velgProve()->intProveId);
    QCOMPARE(side.sqlGruppe.text(QStringLiteral("Navn")), QStringLiteral("NPLES_5B"));
    QVERIFY(side.memIngenGruppe->isHidden());

    // The kind without "NP" makes one group; the catalogue is not asked for again.
    spurt.svarMed([&](const Dialogs::Question& q) {
        if (q.kind == u"dialog") {
            TFRM_VelgProve& d = *side.velgProve();
            d.cbProveType->setCurrentIndex(1);
            d.cbProveTypeClick();
            // Returning here skips btnOKClick, so no group would be made and the name check at the
            // end would fail if the per-class box were still enabled.
            if (d.chkGruppePerKlasse->isEnabled())
                return 0;
            d.btnOKClick();
        }
        return 1;
    });
    side.OpprettGruppe();
    // The count is unchanged from the first round, so the second dialog used the catalogue already
    // held.
    QCOMPARE(tjener.mottatt.size(), 1);
    QCOMPARE(side.sqlGruppe.text(QStringLiteral("Navn")), QStringLiteral("KPREG_1"));
}

// A catalogue that can't be read is told, and the next "Ny" downloads it again.
void TestPasgrupper::katalogFeiler() {
    Passkole s(ServerKind::Local);
    FalskTjener tjener([](const Foresporsel&) {
        // The empty date makes the whole catalogue unreadable although the download itself
        // succeeds.
        return http(200, katalog(prove("NP", "LES", "5", "5", "A", "")));
    });
    TFRM_Pas f;
    f.Klient().settProfil(tjener.profil());
    Meldingssvar spurt;
    f.FormShow();
    f.lbSystem->setCurrentRow(TPasRamme::Registrering);
    f.registrering()->OpprettGruppe();
    f.registrering()->OpprettGruppe();
    // Two attempts give two requests: a catalogue that failed to read must not be kept as if it
    // were loaded.
    QCOMPARE(tjener.mottatt.size(), 2);
    // Each attempt raises two messages, and the second of each pair, at positions 1 and 3, is the
    // one checked.
    QCOMPARE(spurt.meldinger().size(), 4);
    QCOMPARE(spurt.meldinger().at(1), QStringLiteral("Feil i nedlasting av prøver..."));
    QCOMPARE(spurt.meldinger().at(3), QStringLiteral("Feil i nedlasting av prøver..."));
    QVERIFY(spurt.dialoger().isEmpty());
}

void TestPasgrupper::eksamensgrupper_data() {
    TestDb::addEngineRows();
}

// The exam plan is cached per period and the last download is in force; groups take a subject
// code and a variant from it; candidates are listed from grade 10 only; deleting a group takes
// every member row with it.
void TestPasgrupper::eksamensgrupper() {
    QFETCH_ENGINE(engine);
    Passkole s(engine);
    Database& db = s.inn.db();
    // The plan repeats NOR0214 with variant A on purpose. The server callback reads this variable
    // by reference, so assigning to it later changes what the next download returns.
    QByteArray svar = plan(eksamen("NOR0214", "A") + eksamen("ENG0012", "B") +
                           eksamen("NOR0214", "B") + eksamen("NOR0214", "A"));
    FalskTjener tjener([&](const Foresporsel&) { return http(200, svar); });
    TFRM_Pas2 f;
    f.Klient().settProfil(tjener.profil());
    f.FormShow();
    f.lbSystem->setCurrentRow(TPasRamme::Registrering);
    TSideEksamensgrupper& side = *f.registrering();
    QCOMPARE(side.lblStatusPas2Def->text(), QStringLiteral("Ingen definisjoner nedlastet"));
    // A group needs subject codes from a plan, so creation stays disabled until one is stored,
    // while the download is available.
    QVERIFY(!side.btnNyGruppe->isEnabled());
    QVERIFY(side.btnHentPas2Def->isEnabled());

    side.btnHentPas2DefClick();
    // The period is built from the term letter and the later year, so V in 2024-2025 becomes
    // V-2025.
    QCOMPARE(tjener.mottatt.last().sti,
             QByteArray("/sas/eksamensplan?eksamensperiode=V-2025&opplaeringsniva=GS"));
    QCOMPARE(s.rader(QStringLiteral("SELECT Prøvetype, Prøveperiode FROM Pas2def")),
             QStringList{"EG|V-2025"});
    QCOMPARE(side.lblStatusPas2Def->text(),
             QStringLiteral("Sist nedlastet: ") +
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // The four entries give two codes, sorted and without duplicates, although the plan lists
    // NOR0214 first and three times.
    QCOMPARE(elementer(side.cbFag), QStringList({"ENG0012", "NOR0214"}));
    QVERIFY(side.btnNyGruppe->isEnabled());

    side.OpprettGruppe();
    const int gruppe = side.gruppeId();
    // The condition is part of the check: the row is found only if both flags were stored as
    // false.
    QCOMPARE(s.rader(QStringLiteral("SELECT Navn, ProveType, TestType, TestPeriode, Årstrinn "
                                    "FROM Eksamen WHERE Digital = FALSE AND Testeksamen = FALSE")),
             QStringList{"<Ny>|1|EG|V-2025|10"});
    QCOMPARE(side.cbFag->currentIndex(), -1);
    side.cbFag->setCurrentIndex(1);
    side.cbFagClick();
    // Unlike the subject list, the variants keep the plan's order and its duplicate.
    QCOMPARE(elementer(side.cbVariant), QStringList({"A", "B", "A"}));
    side.cbVariant->setCurrentIndex(1);
    side.cbVariantClick();
    QCOMPARE(s.rader(QStringLiteral("SELECT FagKode, Variant FROM Eksamen")),
             QStringList{"NOR0214|B"});
    // Choosing another subject must also drop the stored variant B, which belonged to the old one.
    // COALESCE lets an empty text and NULL both pass.
    side.cbFag->setCurrentIndex(0);
    side.cbFagClick();
    QCOMPARE(s.rader(QStringLiteral("SELECT FagKode, COALESCE(Variant, '') FROM Eksamen")),
             QStringList{"ENG0012|"});

    // A later download of the period is the one in force; a code no longer in it shows no
    // choice and stays stored.
    svar = plan(eksamen("MAT0010", "A"));
    // The variable now holds the new plan, so this click replaces the earlier definitions of the
    // same period.
    side.btnHentPas2DefClick();
    QCOMPARE(elementer(side.cbFag), QStringList{"MAT0010"});
    QCOMPARE(side.cbFag->currentIndex(), -1);
    QCOMPARE(side.cbVariant->count(), 0);
    // The combo box shows no selection, but that must not be written back over the stored code.
    QCOMPARE(side.sqlGruppe.text(QStringLiteral("FagKode")), QStringLiteral("ENG0012"));

    // Both pupils are saved, one from grade 10 and one from grade 9. The table therefore holds two
    // rows while the page lists one, so the grade filter belongs to the listing and not to the
    // saving.
    side.LagreElevvalg({s.tor, s.nils});
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM EksamenElev WHERE EksamenId = ?"), {gruppe})
            .toInt(),
        2);
    QCOMPARE(side.sqlElev.rowCount(), 1); // the grade-9 pupil is not a candidate
    QCOMPARE(side.sqlElev.text(QStringLiteral("ElevNavn")), QStringLiteral("Ti, Tor"));

    // These rows are inserted directly so that each dependent table has something to delete;
    // otherwise a zero count below would prove nothing.
    db.exec(QStringLiteral("INSERT INTO EksamenSensor (EksamenId) VALUES (?)"), {gruppe});
    db.exec(QStringLiteral("INSERT INTO EksamenLerer (EksamenId, LererId) VALUES (?, ?)"),
            {gruppe, s.lerer});
    Meldingssvar spurt([](const Dialogs::Question&) { return 6; });
    side.SlettGruppe();
    QCOMPARE(spurt.meldinger().last(),
             QStringLiteral("Vil du slette eksamensgruppe <Ny> for dette skoleåret?"));
    // Whole tables are counted, which works because this was the one exam group in the database.
    for (const char* t : {"Eksamen", "EksamenElev", "EksamenSensor", "EksamenLerer"})
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(t)).toInt(),
                 0);
    QVERIFY(!side.memIngenGruppe->isHidden());

    // Another school year has its own period.
    AktivtSkoleAr = QStringLiteral("2023-2024");
    // The same form is shown again with the year changed. Its period is now V-2024, for which
    // nothing is stored, so the label must fall back to the empty state.
    f.FormShow();
    QCOMPARE(side.lblStatusPas2Def->text(), QStringLiteral("Ingen definisjoner nedlastet"));
}
