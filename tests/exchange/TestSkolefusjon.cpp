#include "TestSkolefusjon.h"

#include "Fiendtlig.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Sikkerhetskopi.h"
#include "core/shared/UDataDef.h"
#include "exchange/FRMImportSkole.h"
#include "exchange/Skolefusjon.h"
#include "schema/Catalogue.h"
#include "schema/TemplateWriter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestSkolefusjon);

namespace {

using Felt = QList<QPair<const char*, QVariant>>;

qint64 ny(Database& db, const char* tabell, const Felt& felt) {
    QStringList navn, plass;
    QVariantList verdier;
    for (const auto& [f, v] : felt) {
        navn << QString::fromUtf8(f);
        plass << QStringLiteral("?");
        verdier << v;
    }
    return db.insertReturningId(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING Id")
            .arg(QString::fromUtf8(tabell), navn.join(u','), plass.join(u',')),
        verdier);
}

qint64 nySkole(Database& db, const QString& navn) {
    return ny(db, "Skole", {{"SkoleNavn", navn}, {"SkoleNavnNytt", navn}, {"Malform", "BM"}});
}

// Ids the merged school's references must not keep: they name no copied row on purpose.
constexpr int kUkjentForesatt = 9999;
constexpr int kUkjentRom = 888;

// A small school "Ås skole" with a row in every table the merge copies, after another school
// ("Berg skole") that has rows of its own first, so the old ids differ from the new ones.
int lagKildeskole(Database& db) {
    const qint64 berg = nySkole(db, QStringLiteral("Berg skole"));
    ny(db, "Foresatt", {{"Etternavn", "Berg"}, {"SkoleId", berg}});
    ny(db, "Elev", {{"Etternavn", "Bergelev"}, {"SkoleId", berg}});
    ny(db, "Lerer", {{"Etternavn", "Berglærer"}, {"SkoleId", berg}});
    ny(db, "Rom", {{"Kode", "B1"}, {"SkoleId", berg}});

    const qint64 s = nySkole(db, QStringLiteral("Ås skole"));
    const qint64 mor = ny(db, "Foresatt", {{"Etternavn", "Mor"}, {"SkoleId", s}});
    const qint64 far = ny(db, "Foresatt", {{"Etternavn", "Far"}, {"SkoleId", s}});
    const qint64 elev = ny(db, "Elev",
                           {{"Etternavn", "Øvreås"},
                            {"Fornavn", "Åse"},
                            {"Født", QDate(2010, 5, 17)},
                            {"Foresatt1Id", mor},
                            {"Foresatt2Id", kUkjentForesatt},
                            {"FriJaNei1", true},
                            {"SkoleId", s}});
    const qint64 elev2 =
        ny(db, "Elev", {{"Etternavn", "Ærø"}, {"Foresatt1Id", far}, {"SkoleId", s}});
    const qint64 rapp = ny(db, "RapportGruppe", {{"Navn", "Standard"}, {"SkoleId", s}});
    ny(db, "RapportGruppeRad", {{"RapportGruppeId", rapp}, {"RapportId", 41}, {"SkoleId", s}});
    const qint64 rektor = ny(db, "Lerer",
                             {{"Etternavn", "Rektor"},
                              {"PassordHash", "pbkdf2$abc"},
                              {"RapportGruppeId", rapp},
                              {"SkoleId", s}});
    const qint64 kontakt =
        ny(db, "Lerer", {{"Etternavn", "Kontakt"}, {"Brukernavn", "kontakt"}, {"SkoleId", s}});
    ny(db, "Lerer", {{"Etternavn", "Alleskoler"}, {"SkoleId", 0}});
    db.exec(QStringLiteral("UPDATE Skole SET RektorId = ?, StdRapportGruppeId = ? WHERE Id = ?"),
            {rektor, rapp, s});
    const qint64 rom = ny(db, "Rom", {{"Kode", "R1"}, {"SkoleId", s}});
    const QString ar = QStringLiteral("2024-2025");
    const auto klasse = [&](const char* navn, qint64 romId) {
        return ny(db, "Klasse",
                  {{"SkoleAr", ar},
                   {"KlasseTrinn", 7},
                   {"KlasseNavn", navn},
                   {"KlasseStyrerId1", kontakt},
                   {"RomId", romId},
                   {"SkoleId", s}});
    };
    const qint64 k7a = klasse("7A", rom);
    klasse("7B", rom);
    klasse("8A", kUkjentRom);
    const qint64 ea = ny(db, "ElevAr",
                         {{"ElevId", elev},
                          {"SkoleAr", ar},
                          {"KlasseId", k7a},
                          {"KontaktLererId", kontakt},
                          {"SkoleId", s}});
    ny(db, "ElevAr", {{"ElevId", elev2}, {"SkoleAr", ar}, {"KlasseId", k7a}, {"SkoleId", s}});
    const qint64 gruppe = ny(db, "Gruppe", {{"Navn", "Kor"}, {"SkoleAr", ar}, {"SkoleId", s}});
    ny(db, "ElevGruppe", {{"GruppeId", gruppe}, {"ElevArId", ea}, {"SkoleId", s}});
    ny(db, "LererGruppe", {{"GruppeId", gruppe}, {"LererId", kontakt}, {"SkoleId", s}});
    ny(db, "ForesattGruppe", {{"GruppeId", gruppe}, {"ForesattId", mor}, {"SkoleId", s}});
    ny(db, "FagVis", {{"FagId", 5}, {"Vis", true}, {"SkoleId", s}});
    db.exec(QStringLiteral("INSERT INTO OppsettEtikett (AntKolonner, SkoleId) VALUES (3, ?)"), {s});
    ny(db, "OppsettFlyttemelding", {{"Underskrift", "Rektor"}, {"SkoleId", s}});
    ny(db, "OppsettFlyttemeldingSide", {{"Navn", "Side 1"}, {"SkoleId", s}});
    ny(db, "OppsettRapport", {{"Tittel", "Mitt oppsett"}, {"SkoleId", s}});
    ny(db, "SkoleAr", {{"SkoleAr", ar}, {"SkoleId", s}});
    ny(db, "LererAr",
       {{"SkoleAr", ar}, {"KlasseId", k7a}, {"LererId", kontakt}, {"FagId", 5}, {"SkoleId", s}});
    ny(db, "ElevFlyttemelding", {{"ElevArId", ea}, {"NySkole", "Ny skole"}, {"SkoleId", s}});
    ny(db, "ElevKarakter",
       {{"ElevArId", ea}, {"Termin", "H"}, {"KarakterId", 52}, {"Karakter", "5"}, {"SkoleId", s}});
    ny(db, "ElevMerknad", {{"ElevArId", ea}, {"Merknad", "Flink"}, {"SkoleId", s}});
    ny(db, "ElevProsjekt", {{"ElevArId", ea}, {"Termin", "H"}, {"SkoleId", s}});
    ny(db, "KontaktLerer",
       {{"SkoleAr", ar}, {"KlasseId", k7a}, {"LererId", kontakt}, {"SkoleId", s}});
    return static_cast<int>(s);
}

// Rows in the target's own school, so that new ids are not the old ones.
void fyllMaal(Database& db) {
    for (int i = 0; i < 3; ++i)
        for (const char* t :
             {"Foresatt", "Elev", "Lerer", "Rom", "Klasse", "ElevAr", "Gruppe", "RapportGruppe"})
            ny(db, t, {{"SkoleId", 1}});
    // A user of all schools holds a name a merged school's teacher has.
    ny(db, "Lerer", {{"Etternavn", "Alle"}, {"Brukernavn", "KONTAKT"}, {"SkoleId", 0}});
}

const char* const kTabeller[] = {"Foresatt",
                                 "Elev",
                                 "Lerer",
                                 "Rom",
                                 "Klasse",
                                 "ElevAr",
                                 "Gruppe",
                                 "ElevGruppe",
                                 "LererGruppe",
                                 "ForesattGruppe",
                                 "FagVis",
                                 "OppsettEtikett",
                                 "OppsettFlyttemelding",
                                 "OppsettFlyttemeldingSide",
                                 "OppsettRapport",
                                 "SkoleAr",
                                 "LererAr",
                                 "ElevFlyttemelding",
                                 "ElevKarakter",
                                 "ElevMerknad",
                                 "ElevProsjekt",
                                 "KontaktLerer",
                                 "RapportGruppe",
                                 "RapportGruppeRad"};

QMap<QString, int> antall(Database& db, qint64 skole) {
    QMap<QString, int> ut;
    for (const char* t : kTabeller)
        ut[QString::fromUtf8(t)] =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId = ?")
                          .arg(QString::fromUtf8(t)),
                      {skole})
                .toInt();
    ut[QStringLiteral("Skole")] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Skole")).toInt();
    return ut;
}

// Rows of every merged table and of Skole, whatever the school.
QMap<QString, int> totalt(Database& db) {
    QMap<QString, int> ut;
    for (const char* t : kTabeller)
        ut[QString::fromUtf8(t)] =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(t))).toInt();
    ut[QStringLiteral("Skole")] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Skole")).toInt();
    return ut;
}

// Every reference of the merged school that points into a table of that school; a reference
// left pointing at an old id of the other installation is a fault.
struct Referanse {
    const char* tabell;
    const char* felt;
    const char* via;
};
const Referanse kReferanser[] = {
    {"Elev", "Foresatt1Id", "Foresatt"},
    {"Klasse", "KlasseStyrerId1", "Lerer"},
    {"Klasse", "RomId", "Rom"},
    {"ElevAr", "ElevId", "Elev"},
    {"ElevAr", "KlasseId", "Klasse"},
    {"ElevAr", "KontaktLererId", "Lerer"},
    {"ElevGruppe", "GruppeId", "Gruppe"},
    {"ElevGruppe", "ElevArId", "ElevAr"},
    {"LererGruppe", "GruppeId", "Gruppe"},
    {"LererGruppe", "LererId", "Lerer"},
    {"ForesattGruppe", "GruppeId", "Gruppe"},
    {"ForesattGruppe", "ForesattId", "Foresatt"},
    {"LererAr", "LererId", "Lerer"},
    {"LererAr", "KlasseId", "Klasse"},
    {"ElevFlyttemelding", "ElevArId", "ElevAr"},
    {"ElevKarakter", "ElevArId", "ElevAr"},
    {"ElevMerknad", "ElevArId", "ElevAr"},
    {"ElevProsjekt", "ElevArId", "ElevAr"},
    {"KontaktLerer", "LererId", "Lerer"},
    {"KontaktLerer", "KlasseId", "Klasse"},
    {"RapportGruppeRad", "RapportGruppeId", "RapportGruppe"},
    {"Lerer", "RapportGruppeId", "RapportGruppe"},
};

QStringList loseReferanser(Database& db, qint64 skole) {
    QStringList ut;
    for (const Referanse& r : kReferanser) {
        const int n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId = ? AND %2 "
                                               "IS NOT NULL AND %2 NOT IN (%4, %5) AND %2 NOT IN "
                                               "(SELECT Id FROM %3 WHERE SkoleId = ?)")
                                    .arg(QString::fromUtf8(r.tabell), QString::fromUtf8(r.felt),
                                         QString::fromUtf8(r.via))
                                    .arg(kUkjentForesatt)
                                    .arg(kUkjentRom),
                                {skole, skole})
                          .toInt();
        if (n)
            ut << QStringLiteral("%1.%2").arg(QString::fromUtf8(r.tabell),
                                              QString::fromUtf8(r.felt));
    }
    return ut;
}

QString tekst(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.scalar(sql, verdier).toString();
}

// A source database with the school, backed up into an archive; `forbered` changes the source
// before the backup.
struct Backup {
    TestDb::Scratch kilde{ServerKind::Local, TestDb::Scratch::Content::Template};
    QTemporaryDir mappe;
    QString arkiv;
    int skoleId = 0;
    QString feil; // why the backup could not be made; the test checks it with QVERIFY2
    explicit Backup(const std::function<void(Database&)>& forbered = {}) {
        skoleId = lagKildeskole(kilde.db());
        if (forbered)
            forbered(kilde.db());
        arkiv = mappe.filePath(QStringLiteral("backup.zip"));
        if (!LagBackup(kilde.db(), arkiv, &feil) && feil.isEmpty())
            feil = QStringLiteral("backup failed");
    }
    // Unpacks the archive into the work folder of `dataMappe`, as the wizard does; "" when that
    // fails.
    QString pakkUt(const QString& dataMappe) const {
        const QString arbeid = Skolefusjon::Arbeidsmappe(dataMappe);
        QDir().mkpath(arbeid); // the system dialog's lock folder
        return ExtractZipfile(arbeid, arkiv) ? arbeid : QString();
    }
};

// The backup's school merged into `maal` in Bokmål, unpacked as the wizard unpacks it.
Skolefusjon::Resultat fusjonerBackup(const Backup& b, TestDb::Scratch& maal) {
    const QString arbeid = b.pakkUt(maal.folder());
    if (arbeid.isEmpty()) {
        Skolefusjon::Resultat r;
        r.feil = QStringLiteral("the backup could not be unpacked");
        return r;
    }
    return Skolefusjon::ImporterSkole(arbeid, b.skoleId, maal.db(), Malform::Bokmal);
}

void settGjeldendeVersjon(Database& db) {
    db.exec(QStringLiteral("UPDATE System SET ProgramVersjon = ?"),
            {QString::fromUtf8(Schema::kCurrentVersion)});
}

} // namespace

void TestSkolefusjon::fusjon_data() {
    TestDb::addEngineRows();
}

void TestSkolefusjon::fusjon() {
    QFETCH_ENGINE(engine);
    Backup b;
    QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
    TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
    Database& db = maal.db();
    fyllMaal(db);
    const QString arbeid = b.pakkUt(maal.folder());
    QVERIFY(!arbeid.isEmpty());

    QStringList logg;
    QList<int> steg;
    auto r = Skolefusjon::ImporterSkole(
        arbeid, b.skoleId, db, Malform::Bokmal, [&](const QString& l) { logg << l; },
        [&](int n) { steg << n; });
    QVERIFY2(r.ok, qPrintable(r.feil));
    const qint64 s = r.nySkoleId;
    // The upgrade completes the school years of the work copy; what is merged is what it holds.
    QMap<QString, int> kilde;
    {
        Database utpakket;
        ConnectionParams p;
        p.dataFolder = arbeid;
        utpakket.open(p);
        kilde = antall(utpakket, b.skoleId);
    }
    const int skoleAr = kilde.value(QStringLiteral("SkoleAr"));
    QVERIFY(skoleAr >= 1);

    // The backup was made at the template's version, so the work copy is upgraded first.
    QCOMPARE(logg.mid(0, 4), (QStringList{"Importen starter..", "Oppgraderer importdatabasen...",
                                          "- Oppgradert databasestruktur", "- Oppgradert data"}));
    QCOMPARE(logg.mid(4),
             (QStringList{"2 foresatte er importert..",
                          "2 elever er importert..",
                          "2 personale importert..",
                          "Brukernavnet \"kontakt\" er i bruk av en bruker for alle skoler: "
                          "Kontakt fikk brukernavnet \"kontakt2\".",
                          "1 rom importert..",
                          "3 klasser importert..",
                          "Importerte elever knyttet til sine trinn..",
                          "1 grupper importert..",
                          "Har lagt gruppemedlemmene i riktige grupper..",
                          "Har lagt gruppemedlemmene i riktige grupper..",
                          "Har lagt gruppemedlemmene i riktige grupper..",
                          "Importert diverse systeminnstillinger..",
                          QStringLiteral("%1 skoleår importert..").arg(skoleAr),
                          "Faglærere knyttet til sine fag..",
                          "1 flyttemeldinger importert..",
                          "1 karakterer importert..",
                          "Importert elevenes merknader..",
                          "Importert elevenes prosjekt..",
                          "Importert kontaktlærere..",
                          "1 rapportgrupper er importert.."}));
    QCOMPARE(steg.constLast(), 15);

    QMap<QString, int> fatt = antall(db, s);
    fatt.remove(QStringLiteral("Skole"));
    kilde.remove(QStringLiteral("Skole"));
    kilde[QStringLiteral("Lerer")] = 2; // the user of all schools stays behind
    QCOMPARE(fatt, kilde);
    QCOMPARE(loseReferanser(db, s), QStringList());
    QCOMPARE(
        tekst(db, "SELECT Brukernavn FROM Lerer WHERE SkoleId = ? AND Etternavn = 'Kontakt'", {s}),
        QStringLiteral("kontakt2"));

    // The references point at the right rows, not only at some row of the school.
    QCOMPARE(tekst(db,
                   "SELECT f.Etternavn FROM Elev e JOIN Foresatt f ON f.Id = e.Foresatt1Id "
                   "WHERE e.SkoleId = ? AND e.Etternavn = 'Ærø'",
                   {s}),
             QStringLiteral("Far"));
    QCOMPARE(
        tekst(db, "SELECT Foresatt2Id FROM Elev WHERE SkoleId = ? AND Etternavn = 'Øvreås'", {s})
            .toDouble(),
        double(kUkjentForesatt));
    QCOMPARE(tekst(db, "SELECT RomId FROM Klasse WHERE SkoleId = ? AND KlasseNavn = '8A'", {s})
                 .toDouble(),
             double(kUkjentRom));
    QCOMPARE(tekst(db,
                   "SELECT COUNT(DISTINCT k.RomId) FROM Klasse k JOIN Rom r ON r.Id = k.RomId "
                   "WHERE k.SkoleId = ? AND r.Kode = 'R1'",
                   {s}),
             QStringLiteral("1"));
    QCOMPARE(tekst(db,
                   "SELECT e.Fornavn || ' ' || k.KlasseNavn || ' ' || l.Etternavn || ' ' || "
                   "g.Karakter FROM ElevKarakter g JOIN ElevAr a ON a.Id = g.ElevArId JOIN Elev "
                   "e ON e.Id = a.ElevId JOIN Klasse k ON k.Id = a.KlasseId JOIN Lerer l ON "
                   "l.Id = a.KontaktLererId WHERE g.SkoleId = ?",
                   {s}),
             QStringLiteral("Åse 7A Kontakt 5"));
    QCOMPARE(tekst(db,
                   "SELECT l.Etternavn || ' ' || l.PassordHash || ' ' || r.Navn FROM Skole s "
                   "JOIN Lerer l ON l.Id = s.RektorId JOIN RapportGruppe r ON r.Id = "
                   "s.StdRapportGruppeId WHERE s.Id = ?",
                   {s}),
             QStringLiteral("Rektor pbkdf2$abc Standard"));
    QCOMPARE(tekst(db, "SELECT SkoleNavnNytt FROM Skole WHERE Id = ?", {s}),
             QStringLiteral("Ås skole"));
    QCOMPARE(tekst(db, "SELECT Født FROM Elev WHERE SkoleId = ? AND Fornavn = 'Åse'", {s}),
             QDate(2010, 5, 17).toString(Qt::ISODate));
    QCOMPARE(db.scalar(QStringLiteral("SELECT FriJaNei1 FROM Elev WHERE SkoleId = ? AND "
                                      "Fornavn = 'Åse'"),
                       {s})
                 .toBool(),
             true);
    // The other school of the backup stays behind.
    QCOMPARE(tekst(db, "SELECT COUNT(*) FROM Elev WHERE Etternavn = 'Bergelev'", {}),
             QStringLiteral("0"));

    // A second merge of the same backup makes a second school with the same rows.
    const auto r2 = Skolefusjon::ImporterSkole(arbeid, b.skoleId, db, Malform::Bokmal);
    QVERIFY2(r2.ok, qPrintable(r2.feil));
    QVERIFY(r2.nySkoleId != s);
    QMap<QString, int> andre = antall(db, r2.nySkoleId);
    andre.remove(QStringLiteral("Skole"));
    QCOMPARE(andre, kilde);
    QCOMPARE(loseReferanser(db, r2.nySkoleId), QStringList());
}

void TestSkolefusjon::feilRullerTilbake_data() {
    TestDb::addEngineRows();
}

// Two grades that this database's unique key refuses fail the merge at its grade step: every
// table copied before it is rolled back too.
void TestSkolefusjon::feilRullerTilbake() {
    QFETCH_ENGINE(engine);
    Backup b([](Database& kilde) {
        settGjeldendeVersjon(kilde);
        kilde.dropIndex(QStringLiteral("ElevKarakter"), QStringLiteral("UNIK"));
        kilde.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                                  "Karakter, SkoleId) SELECT ElevArId, Termin, KarakterId, '4', "
                                  "SkoleId FROM ElevKarakter"));
    });
    QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
    TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
    const QMap<QString, int> for1 = totalt(maal.db());
    const QString arbeid = b.pakkUt(maal.folder());
    QVERIFY(!arbeid.isEmpty());
    QStringList logg;
    const auto r = Skolefusjon::ImporterSkole(arbeid, b.skoleId, maal.db(), Malform::Nynorsk,
                                              [&](const QString& l) { logg << l; });
    QVERIFY(!r.ok);
    QVERIFY(!r.feil.isEmpty());
    QVERIFY(logg.contains(QStringLiteral("1 flyttemeldinger importert..")));
    QVERIFY(!logg.contains(QStringLiteral("2 karakterer importert..")));
    QCOMPARE(logg.constLast(), QStringLiteral("Ingenting er lagt inn i databasen."));
    QCOMPARE(totalt(maal.db()), for1);
}

void TestSkolefusjon::verdierSomOmregnes_data() {
    TestDb::addEngineRows();
}

// Values the copy converts are merged as converted, each case in a source of its own:
// - pupils with a name with trailing spaces and a yes/no kept as text, their guardians turned
//   through the map as any others; a guardian's name whose stored bytes are no valid UTF-8
//   written with the bad byte replaced;
// - a letter another program stored decomposed (A and a ring above) is merged composed, as
//   every text the program writes, also in tables whose other values are all as the copy
//   writes them (which the file engine copies table by table as they lie).
void TestSkolefusjon::verdierSomOmregnes() {
    QFETCH_ENGINE(engine);
    const struct {
        QStringList endringer;
        QString sporring; // its ? the new school
        QStringList ventet;
        QString iFilen; // the file engine's bytes of the same, its ? the new school
        QString iFilenVentet;
    } tilfeller[]{
        {{QStringLiteral("UPDATE Elev SET Etternavn = Etternavn || '   ', FriJaNei1 = 'true' "
                         "WHERE Etternavn = 'Ærø'"),
          QStringLiteral("UPDATE Foresatt SET Etternavn = CAST(X'4D6F72FF' AS TEXT) WHERE "
                         "Etternavn = 'Mor'")},
         QStringLiteral("SELECT e.Etternavn, CASE WHEN e.FriJaNei1 THEN 'J' ELSE 'N' END, "
                        "f.Etternavn FROM Elev e JOIN Foresatt f ON f.Id = e.Foresatt1Id AND "
                        "f.SkoleId = e.SkoleId WHERE e.SkoleId = ? ORDER BY e.Id"),
         {QStringLiteral("Øvreås|J|Mor\uFFFD"), QStringLiteral("Ærø|J|Far")},
         QStringLiteral("SELECT hex(Etternavn) FROM Foresatt WHERE SkoleId = ? AND Etternavn "
                        "LIKE 'Mor%'"),
         QStringLiteral("4D6F72EFBFBD")},
        {{QStringLiteral("UPDATE Elev SET Fornavn = CAST(X'41CC8A7365' AS TEXT) WHERE "
                         "Etternavn = 'Ærø'"),
          QStringLiteral("UPDATE Foresatt SET Notat = CAST(X'41CC8A7365' AS TEXT) WHERE "
                         "Etternavn = 'Far'")},
         QStringLiteral("SELECT e.Fornavn, f.Notat FROM Elev e JOIN Foresatt f ON f.Id = "
                        "e.Foresatt1Id AND f.SkoleId = e.SkoleId WHERE e.SkoleId = ? AND "
                        "e.Etternavn = 'Ærø'"),
         {QStringLiteral("\u00C5se|\u00C5se")},
         QStringLiteral("SELECT hex(Fornavn) FROM Elev WHERE SkoleId = ? AND Etternavn = 'Ærø'"),
         QStringLiteral("C3857365")}};
    for (const auto& t : tilfeller) {
        Backup b([&t](Database& kilde) {
            settGjeldendeVersjon(kilde);
            for (const QString& endring : t.endringer)
                kilde.exec(endring);
        });
        QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
        TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
        const auto r = fusjonerBackup(b, maal);
        QVERIFY2(r.ok, qPrintable(r.feil));
        QCOMPARE(TestDb::rowTexts(maal.db(), t.sporring, {r.nySkoleId}), t.ventet);
        if (engine == ServerKind::Local)
            QCOMPARE(maal.db().scalar(t.iFilen, {r.nySkoleId}).toString(), t.iFilenVentet);
    }
}

namespace {

// A value of the source school's rows that a bulk write could store otherwise than one INSERT a
// row: COPY's own characters, an empty text beside a null, a decomposed letter, a name the copy
// trims, fractions, dates and yes/no. Each is the only value of a row marked by `merke`.
struct Verdi {
    const char* tabell;
    const char* felt;
    QVariant verdi;
};

const char* merke(const QString& tabell) {
    return tabell == u"Foresatt" ? "Fornavn" : "Term2Merknad";
}

QVector<Verdi> vanskeligeVerdier() {
    return {{"Foresatt", "Notat", QStringLiteral("C:\\Bråten\\\tfane\r\nlinje\n\\N")},
            {"Foresatt", "Notat", QStringLiteral("")},
            {"Foresatt", "Notat", QVariant()},
            {"Foresatt", "Etternavn", QStringLiteral("A\u030Ase  ")},
            {"Foresatt", "Født", QDate(1975, 12, 31)},
            {"Foresatt", "Type", 2},
            {"ElevAr", "Term1FravTimer", 0.1},
            {"ElevAr", "Term1FravDager", -12345678.25},
            {"ElevAr", "Nr", 7.0},
            {"ElevAr", "SFOStart", QDate(2024, 8, 19)},
            {"ElevAr", "Sluttet", true},
            {"ElevAr", "SFOKost", false}};
}

// A value as a database holds it: its type and text, so that an empty text and a null, or a
// date and its text, differ.
QString lagret(Database& db, const QString& sql, const QVariantList& verdier) {
    QSqlQuery q = db.exec(sql, verdier);
    if (!q.next())
        return QStringLiteral("ingen rad");
    const QVariant v = q.value(0);
    return v.isNull() ? QStringLiteral("NULL")
                      : QString::fromUtf8(v.typeName()) + u':' + v.toString();
}

// More guardians and pupils than one bulk write takes, pupil n with guardian n.
constexpr int kMange = 5003;

} // namespace

void TestSkolefusjon::somEnRadOmGangen_data() {
    TestDb::addEngineRows();
}

// The merged rows hold every value as one INSERT of the converted value stored it, on both
// engines; the pupils of many bulk writes keep their own guardians.
void TestSkolefusjon::somEnRadOmGangen() {
    QFETCH_ENGINE(engine);
    const QVector<Verdi> verdier = vanskeligeVerdier();
    Backup b([&verdier](Database& kilde) {
        settGjeldendeVersjon(kilde);
        const qint64 s = kilde
                             .scalar(QStringLiteral("SELECT Id FROM Skole WHERE SkoleNavn = "
                                                    "'Ås skole'"))
                             .toLongLong();
        for (int i = 0; i < verdier.size(); ++i) {
            const QString tabell = QString::fromUtf8(verdier[i].tabell);
            kilde.exec(QStringLiteral("INSERT INTO %1 (%2, %3, SkoleId) VALUES (?, ?, ?)")
                           .arg(tabell, QString::fromUtf8(verdier[i].felt),
                                QString::fromUtf8(merke(tabell))),
                       {verdier[i].verdi, QStringLiteral("Verdi %1").arg(i), s});
        }
        const qint64 forste =
            kilde.scalar(QStringLiteral("SELECT MAX(Id) FROM Foresatt")).toLongLong() + 1;
        QVector<QVariantList> foresatte, elever;
        for (int n = 0; n < kMange; ++n) {
            foresatte.append({forste + n, QStringLiteral("F%1").arg(n), s});
            elever.append({QStringLiteral("E%1").arg(n), forste + n, s});
        }
        kilde.execMany(QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, SkoleId) VALUES "
                                      "(?, ?, ?)"),
                       foresatte);
        kilde.execMany(QStringLiteral("INSERT INTO Elev (Etternavn, Foresatt1Id, SkoleId) "
                                      "VALUES (?, ?, ?)"),
                       elever);
    });
    QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
    TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
    fyllMaal(maal.db());
    const auto r = fusjonerBackup(b, maal);
    QVERIFY2(r.ok, qPrintable(r.feil));
    // Each value as the merge read it from the work copy, converted, stored by one INSERT in
    // another school of the target.
    Database kilde;
    ConnectionParams p;
    p.dataFolder = Skolefusjon::Arbeidsmappe(maal.folder());
    kilde.open(p);
    Database& db = maal.db();
    constexpr int kEnRad = -7;
    for (int i = 0; i < verdier.size(); ++i) {
        const QString tabell = QString::fromUtf8(verdier[i].tabell);
        const QString felt = QString::fromUtf8(verdier[i].felt);
        const QString navn = QStringLiteral("Verdi %1").arg(i);
        const QString hent = QStringLiteral("SELECT %1 FROM %2 WHERE SkoleId = ? AND %3 = ?")
                                 .arg(felt, tabell, QString::fromUtf8(merke(tabell)));
        QVariant omregnet;
        QString hvorfor;
        QVERIFY2(Schema::convertValue(*db.tableInfo(tabell).field(felt),
                                      kilde.scalar(hent, {b.skoleId, navn}), &omregnet, &hvorfor),
                 qPrintable(hvorfor));
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, SkoleId) VALUES (?, ?, ?)")
                    .arg(tabell, felt, QString::fromUtf8(merke(tabell))),
                {omregnet, navn, kEnRad});
        QCOMPARE(lagret(db, hent, {r.nySkoleId, navn}), lagret(db, hent, {kEnRad, navn}));
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev e JOIN Foresatt f ON f.Id = "
                                      "e.Foresatt1Id WHERE e.SkoleId = ? AND f.SkoleId = ? AND "
                                      "'F' || substr(e.Etternavn, 2) = f.Etternavn"),
                       {r.nySkoleId, r.nySkoleId})
                 .toInt(),
             kMange);
}

// Texts of another installation whose stored bytes are no UTF-8 (a lone continuation byte, a
// sequence cut short, an overlong or surrogate form): every byte that is no UTF-8 is merged as
// U+FFFD, never as a control character or another letter; the rest of the text is kept.
void TestSkolefusjon::ugyldigeBytes_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("navn");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("enslig 0x80") << QByteArray("Mor\x80") << QStringLiteral("Mor\uFFFD");
        row("enslig 0xBF midt i") << QByteArray("M\xBFor") << QStringLiteral("M\uFFFDor");
        row("to enslige") << QByteArray("\x80\xBFMor") << QStringLiteral("\uFFFD\uFFFDMor");
        row("avkuttet tre-byte") << QByteArray("M\xE5\xB8or") << QStringLiteral("M\uFFFD\uFFFDor");
        row("Windows-bokstav") << QByteArray("M\xF8r") << QStringLiteral("M\uFFFDr");
        row("gyldig UTF-8") << QByteArray("M\xC3\xB8r") << QStringLiteral("Mør");
    });
}

void TestSkolefusjon::ugyldigeBytes() {
    QFETCH_ENGINE(engine);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, navn);
    Backup b([&bytes](Database& kilde) {
        settGjeldendeVersjon(kilde);
        kilde.exec(QStringLiteral("UPDATE Foresatt SET Fornavn = 'Merket', Etternavn = CAST(X'%1' "
                                  "AS TEXT), Notat = CAST(X'%1' AS TEXT) WHERE Etternavn = 'Mor'")
                       .arg(QString::fromUtf8(bytes.toHex())));
    });
    QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
    TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
    const auto r = fusjonerBackup(b, maal);
    QVERIFY2(r.ok, qPrintable(r.feil));
    // A name field and a memo field alike.
    QCOMPARE(TestDb::rowTexts(maal.db(),
                              QStringLiteral("SELECT Etternavn, Notat FROM Foresatt WHERE SkoleId "
                                             "= ? AND Fornavn = 'Merket'"),
                              {r.nySkoleId}),
             QStringList{navn + u'|' + navn});
}

void TestSkolefusjon::veiviser_data() {
    TestDb::addEngineRows();
}

// The wizard on a backup with two schools: the previews show the chosen school only, the merge
// runs to its end, and closing gives the work folder back.
void TestSkolefusjon::veiviser() {
    QFETCH_ENGINE(engine);
    Backup b(settGjeldendeVersjon);
    QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
    TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
    const QString arbeid = Skolefusjon::Arbeidsmappe(maal.folder());
    QVERIFY(QDir().mkdir(arbeid));
    AktivMalform = QStringLiteral("BM");
    Meldingssvar svar;
    {
        TFRM_ImportSkole d(maal.db(), maal.folder(), &PakkUtBackup);
        d.FormShow();
        QVERIFY(!d.B_Forrige->isEnabled());
        d.B_Neste->click();
        d.B_Neste->click(); // no file name
        QCOMPARE(svar.meldinger(), QStringList{"Du må gi inn navn på filen som skal importeres!"});
        QCOMPARE(d.tnSteg->currentIndex(), 1);
        d.F_ImportFil->setText(b.arkiv);
        d.B_Neste->click();
        QCOMPARE(d.B_Neste->text(), QStringLiteral("Fullfør"));
        QCOMPARE(d.cbSkole->count(), 3);
        d.cbSkole->setCurrentIndex(d.cbSkole->findText(QStringLiteral("Ås skole")));
        d.VisImportData();
        QCOMPARE(d.pAntall->text(), QStringLiteral("Antall = 2"));
        // Norwegian order: Æ before Ø.
        QCOMPARE(d.DBG_Import->item(0, 0)->text(), QStringLiteral("Ærø"));
        d.pgDataSide->setCurrentIndex(1);
        QCOMPARE(d.pAntall->text(), QStringLiteral("Antall = 3"));
        d.pgDataSide->setCurrentIndex(2);
        QCOMPARE(d.pAntall->text(), QStringLiteral("Antall = 2"));
        d.B_Neste->click();
        QCOMPARE(d.memoLogg->toPlainText().split(u'\n').constLast(),
                 QStringLiteral("Import ferdig!"));
        QVERIFY(d.NySkoleId() > 0);
        QCOMPARE(d.B_Neste->text(), QStringLiteral("Lukk"));
        QVERIFY(d.B_Neste->isEnabled() && d.B_Avbryt->isHidden());
        QCOMPARE(antall(maal.db(), d.NySkoleId()).value(QStringLiteral("ElevKarakter")), 1);
        d.B_Neste->click();
        QVERIFY(!QFileInfo::exists(arbeid));
    }
}

// An archive cut off half-way is not unpacked: the school list stays empty (also after a whole
// archive was looked at first), the merge does nothing, and the work folder goes when the wizard
// closes.
void TestSkolefusjon::skadetArkiv() {
    Backup b;
    QVERIFY2(b.feil.isEmpty(), qPrintable(b.feil));
    const QString halv = b.mappe.filePath(QStringLiteral("halv.zip"));
    QVERIFY(QFile::copy(b.arkiv, halv));
    QFile fil(halv);
    QVERIFY(fil.open(QIODevice::ReadWrite));
    QVERIFY(fil.resize(fil.size() / 2));
    fil.close();
    TestDb::Scratch maal(ServerKind::Local, TestDb::Scratch::Content::Template);
    const QString arbeid = Skolefusjon::Arbeidsmappe(maal.folder());
    QVERIFY(QDir().mkdir(arbeid));
    const QMap<QString, int> for1 = totalt(maal.db());
    AktivMalform = QStringLiteral("NN");
    Meldingssvar svar;
    TFRM_ImportSkole d(maal.db(), maal.folder(), &PakkUtBackup);
    d.FormShow();
    d.B_Neste->click();
    d.F_ImportFil->setText(b.arkiv);
    d.B_Neste->click();
    QCOMPARE(d.cbSkole->count(), 3);
    d.B_Forrige->click();
    d.F_ImportFil->setText(halv);
    d.B_Neste->click();
    QCOMPARE(svar.meldinger(), QStringList{"Fila er ikkje ein backup av ein skoledatabase."});
    QCOMPARE(d.cbSkole->count(), 0);
    QCOMPARE(d.pAntall->text(), QStringLiteral("Antall = 0"));
    QVERIFY(!QFileInfo::exists(QDir(arbeid).filePath(QStringLiteral("Skole.db"))));
    d.B_Neste->click();
    QVERIFY(!d.memoLogg->toPlainText().contains(QStringLiteral("Import ferdig!")));
    QCOMPARE(totalt(maal.db()), for1);
    d.B_Neste->click();
    QVERIFY(!QFileInfo::exists(arbeid));
}

// Whatever file is chosen instead of a backup, the wizard says that it is none, shows no
// school, and the merge changes nothing, on both engines.
void TestSkolefusjon::fiendtligeArkiv_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QByteArray>("innhold");
    Backup b;
    QFile fil(b.arkiv);
    if (!fil.open(QIODevice::ReadOnly))
        qFatal("backup");
    const QByteArray gyldig = fil.readAll();
    // A school database that is no archive.
    QFile db(QDir(b.kilde.folder()).filePath(QStringLiteral("Skole.db")));
    const QByteArray annen = db.open(QIODevice::ReadOnly) ? db.read(1 << 16) : QByteArray();
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const Fiendtlig::Fil& f : Fiendtlig::filer(gyldig, annen))
            rad(qPrintable(f.navn)) << f.innhold;
    });
}

void TestSkolefusjon::fiendtligeArkiv() {
    QFETCH_ENGINE(engine);
    QFETCH(QByteArray, innhold);
    TestDb::Scratch maal(engine, TestDb::Scratch::Content::Template);
    const QString arbeid = Skolefusjon::Arbeidsmappe(maal.folder());
    QVERIFY(QDir().mkdir(arbeid));
    const QMap<QString, int> for_ = totalt(maal.db());
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("valgt.zip"));
    QVERIFY(TestFiles::write(fil, innhold));
    AktivMalform = QStringLiteral("BM");
    Meldingssvar svar;
    TFRM_ImportSkole d(maal.db(), maal.folder(), &PakkUtBackup);
    d.FormShow();
    d.B_Neste->click();
    d.F_ImportFil->setText(fil);
    d.B_Neste->click();
    QCOMPARE(svar.meldinger(), QStringList{"Filen er ikke en backup av en skoledatabase."});
    QCOMPARE(d.cbSkole->count(), 0);
    d.B_Neste->click();
    QCOMPARE(totalt(maal.db()), for_);
    d.B_Neste->click();
}
