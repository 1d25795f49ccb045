/*
 * Checks the report TRapp_078 from picture files on disk to the generated document: which pupils
 * it lists, in what order, and which picture each one gets. Skole writes pictures to a temporary
 * folder, inserts matching classes and pupils and logs in. Its lag() then picks a class in the
 * report dialog and returns the document. navn() and bilder() read names and picture sizes from
 * that document in the same page order, so the tests can compare the two lists entry by entry.
 */
#include "TestBildeliste.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestUtvalgskontroll.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/Bildeliste.h"
#include "reports/FRMUtskrifter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QImage>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

SKOLE_TEST(TestBildeliste);

using TestInnlogging::Innlogget;

namespace {

// QImage::save picks the file format from the extension in the path and does not create folders. A
// failed QVERIFY marks the test as failed but returns only from this helper, so the caller goes
// on.
void lagBilde(const QString& sti, int bredde, int hoyde) {
    QImage bilde(bredde, hoyde, QImage::Format_RGB32);
    bilde.fill(Qt::gray);
    QVERIFY(bilde.save(sti));
}

// Two classes whose photos are named "Fornavn Etternavn.jpg" (1A, folder without a closing
// separator) and "Id-*" of any type (2A, with one); Per has no photo, Ola's own file is set.
struct Skole {
    // Declared before the login so that it is destroyed after it: the picture files outlive the
    // session that uses them.
    QTemporaryDir mappe;
    Innlogget inn;

    explicit Skole(ServerKind engine) : inn(engine) {
        const QString m1 = mappe.filePath(QStringLiteral("1A"));
        const QString m2 = mappe.filePath(QStringLiteral("2A"));
        QDir().mkpath(m1);
        QDir().mkpath(m2);
        lagBilde(m1 + QStringLiteral("/Kari Ås.jpg"), 40, 30);
        lagBilde(m1 + QStringLiteral("/Ola Berg.jpg"), 40, 30);
        // Ola has two candidate files. They differ in size, 20 x 60 here against 40 x 30 above, so
        // the size in the report tells which one was chosen.
        lagBilde(m1 + QStringLiteral("/ola-egen.png"), 20, 60);
        lagBilde(m2 + QStringLiteral("/9104-1.png"), 2000, 1000);
        Database& db = inn.db();
        db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn, "
                               "BildeMappe, BildeNavnKode, BildeType) VALUES (9001, 1, "
                               "'2010-2011', 1, '1A', ?, 1, 'jpg')"),
                {m1});
        db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn, "
                               "BildeMappe, BildeNavnKode, BildeType) VALUES (9002, 1, "
                               "'2010-2011', 2, '2A', ?, 3, NULL)"),
                {m2 + u'/'});
        // Id, surname, first name, own picture file and class. Dina's Id 9104 is what ties her to
        // "9104-1.png".
        const char* elever[][5] = {{"9101", "Ås", "Kari", "", "9001"},
                                   {"9102", "Berg", "Ola", "ola-egen.png", "9001"},
                                   {"9103", "Aamot", "Per", "", "9001"},
                                   {"9104", "Dahl", "Dina", "", "9002"}};
        for (const auto& e : elever) {
            db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId, BildeFil) "
                                   "VALUES (?, ?, ?, 1, ?)"),
                    {QString::fromUtf8(e[0]).toInt(), QString::fromUtf8(e[1]),
                     QString::fromUtf8(e[2]), QString::fromUtf8(e[3])});
            // The year row gets the pupil's Id plus 100, so pupil 9101 has year row 9201.
            db.exec(
                QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId, "
                               "Sluttet) VALUES (?, ?, '2010-2011', ?, 1, 1, FALSE)"),
                {QString::fromUtf8(e[0]).toInt() + 100, QString::fromUtf8(e[0]).toInt(),
                 QString::fromUtf8(e[4]).toInt()});
        }
        inn.loggPaa();
        RegistrerRapporter();
        inn.hovedvindu().VisSkjemaTag(0);
    }

    // Shows the class page first, since the combo box is looked up on the current page, and sets
    // the class before Utvalgsbilde() supplies the selection for the form. If a step fails the
    // result is an empty document, so the caller's comparison of names fails instead of the run
    // crashing.
    ReportDocument lag(const QString& klasse) {
        TFRM_Utskrifter* dialog = FRM_Utskrifter();
        dialog->FormShow();
        if (!dialog->VisSide(QStringLiteral("VelgKlasseTrinnKlasse")) ||
            !SettKontroll(dialog->TN_Utvalg->currentWidget(), QStringLiteral("cbVelgKlasse6"),
                          klasse))
            return {};
        const std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(QStringLiteral("TRapp_078"), dialog, dialog->Utvalgsbilde()));
        Report* rapport = RapportAv(skjema.get());
        return rapport ? ReportEngine::generate(*rapport) : ReportDocument();
    }
};

QStringList navn(const ReportDocument& dok) {
    QStringList ut;
    for (const ReportPage& side : dok.pages())
        for (const PlacedItem& p : side.items())
            if (p.item == QStringLiteral("txtNavn"))
                ut << p.text;
    return ut;
}

// Gives pixel sizes after any scaling by the report, not the sizes of the files.
QList<QSize> bilder(const ReportDocument& dok) {
    QList<QSize> ut;
    for (const ReportPage& side : dok.pages())
        for (const PlacedItem& p : side.items())
            if (p.item == QStringLiteral("imgBilde"))
                ut << p.image.size();
    return ut;
}

} // namespace

void TestBildeliste::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestBildeliste::initTestCase() {
    RegistrerRapporter();
}

// Qt Test runs this after each test function and each data row, also when the test failed.
void TestBildeliste::cleanup() {
    NullstillGlobaleData();
}

void TestBildeliste::onlyPupilsWithAPhotoInNameOrder() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    const ReportDocument dok = s.lag(QStringLiteral("<Alle>"));
    // Every class, in name order with "aa" read as "å"; Per Aamot has no photo and is left out.
    QCOMPARE(navn(dok),
             (QStringList{QStringLiteral("Berg, Ola, 1A"), QStringLiteral("Dahl, Dina, 2A"),
                          QStringLiteral("Ås, Kari, 1A")}));
    // A large photo is read at print size (300 dpi in the 47.9 x 31.5 mm box), small ones as
    // they are.
    QCOMPARE(bilder(dok), (QList<QSize>{QSize(20, 60), QSize(566, 283), QSize(40, 30)}));
    // One reference text serves every engine, so the dump has to come out the same on all of them.
    SKOLE_COMPARE_REFERENCE(dok.dump(), QStringLiteral("tests/reports/referanse/Bildeliste.txt"));
}

// Choosing 1A also shows the class filter at work: Dina in 2A, who is listed under "<Alle>", drops
// out.
void TestBildeliste::ownFileBeatsTheNamingScheme() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    const ReportDocument dok = s.lag(QStringLiteral("1A"));
    QCOMPARE(navn(dok),
             (QStringList{QStringLiteral("Berg, Ola, 1A"), QStringLiteral("Ås, Kari, 1A")}));
    // Ola's own file (20 x 60), not "Ola Berg.jpg" of the scheme (40 x 30).
    QCOMPARE(bilder(dok), (QList<QSize>{QSize(20, 60), QSize(40, 30)}));
}
