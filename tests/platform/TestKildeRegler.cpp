#include "TestKildeRegler.h"

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

SKOLE_TEST(TestKildeRegler);

// Names, captions and field names hold æ, ø and å; reading their UTF-8 bytes as Latin-1 once
// emptied a staff member's birth date ("Født" became "FÃ¸dt"). Only the code-page converter
// may speak Latin-1.
void TestKildeRegler::noLatin1OutsideCodePageConverter() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    const QStringList mapper{
        QStringLiteral("platform"), QStringLiteral("schema"),    QStringLiteral("core"),
        QStringLiteral("admin"),    QStringLiteral("pupils"),    QStringLiteral("reports"),
        QStringLiteral("exchange"), QStringLiteral("installer"), QStringLiteral("app"),
        QStringLiteral("tools"),    QStringLiteral("bench"),     QStringLiteral("tests")};
    const QRegularExpression forbudt(QStringLiteral("QLatin1String|fromLatin1"));
    const QString unntak = QStringLiteral("platform/text/Encoding.");
    const QString denneFila = QStringLiteral("tests/platform/TestKildeRegler.cpp");
    QStringList funn;
    for (const QString& mappe : mapper) {
        if (!rot.exists(mappe))
            continue;
        QDirIterator it(rot.filePath(mappe), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (sti.startsWith(unntak) || sti == denneFila)
                continue;
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            int linje = 0;
            while (!f.atEnd()) {
                ++linje;
                if (forbudt.match(QString::fromUtf8(f.readLine())).hasMatch())
                    funn << QStringLiteral("%1:%2").arg(sti).arg(linje);
            }
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

namespace {

// The school's own records: what users type and see in the forms. A row of these is changed or
// deleted by a Dataset or through platform/db/CheckedUpdate, which check that it still holds
// what was read.
const QStringList kPosttabeller{"Skole",         "SkoleAr",        "Lerer",
                                "LererAr",       "KontaktLerer",   "Rom",
                                "Klasse",        "Gruppe",         "ElevGruppe",
                                "LererGruppe",   "ForesattGruppe", "Elev",
                                "ElevAr",        "Foresatt",       "ElevFlyttemelding",
                                "ElevProsjekt",  "ElevMerknad",    "ElevKarakter",
                                "Eksamen",       "EksamenElev",    "EksamenLerer",
                                "EksamenSensor", "Prove",          "ProveElev",
                                "ProveLerer"};

// The other user tables hold the program's settings and layouts (reports, labels, moving
// notices, subject display, dialling codes, service definitions, the program's own state),
// each edited on its own settings page through a Dataset.
const QStringList kInnstillingstabeller{
    "FagVis",         "Pas2def",        "RapportGruppe",        "RapportGruppeRad",
    "OppsettRapport", "OppsettEtikett", "OppsettFlyttemelding", "OppsettFlyttemeldingSide",
    "Retningsnummer", "System"};

// TEMPORARY, while their owners change them to the checked update: files whose statements the
// rule does not look at yet. Empty this list once those changes are in.
const QStringList kMidlertidigUnntatt{
    "pupils/Karakterlagring.cpp",   "pupils/FRMKarakterElevMerknad.cpp",
    "pupils/Elevmerknader.cpp",     "pupils/Klasseoverforing.cpp",
    "pupils/FRMElevKartotek.cpp",   "admin/grunnlagsdata/SideElever.cpp",
    "admin/oppsett/SideOppsett.cpp"};

// An UPDATE or DELETE whose table is named (group 1), a placeholder ("%1", group 1) or put
// together after the string ends.
const QRegularExpression kEndring(
    QStringLiteral(R"(\b(?:UPDATE|DELETE\s+FROM)\s+(\w+|%\d+)|\b(?:UPDATE|DELETE FROM)\s*")"));
const QRegularExpression kBegrunnet(QStringLiteral(R"(//\s*unchecked:\s*\S)"));
const QRegularExpression
    kEtikett(QStringLiteral(R"(^(case\b.*|default|public|private|protected)\s*:$)"));

bool erKommentar(const QString& linje) {
    const QString t = linje.trimmed();
    return t.startsWith(u"//") || t.startsWith(u'*') || t.startsWith(u"/*");
}

// True when the line changes or deletes rows of one of `tabeller` (or of a table it does not
// name).
bool endrer(const QString& linje, const QSet<QString>& tabeller) {
    if (erKommentar(linje))
        return false;
    for (auto it = kEndring.globalMatch(linje); it.hasNext();) {
        const QString tabell = it.next().captured(1);
        if (tabell.isEmpty() || tabell.startsWith(u'%') || tabeller.contains(tabell.toLower()))
            return true;
    }
    return false;
}

// True when the statement that line `i` belongs to gives its reason: "// unchecked: <reason>"
// on one of its lines (from the one that begins it, or the head of the `if` or loop that runs
// it) or in the comment right above it.
bool begrunnet(const QStringList& linjer, int i) {
    int start = i;
    while (start > 0) {
        const QString forrige = linjer[start - 1];
        if (!erKommentar(forrige)) {
            const QString kode =
                QString(forrige).remove(QRegularExpression(R"(\s+//.*$)")).trimmed();
            if (kode.isEmpty() || kode.endsWith(u';') || kode.endsWith(u'{') ||
                kode.endsWith(u'}') || kEtikett.match(kode).hasMatch())
                break;
        }
        --start;
    }
    for (int j = start; j <= i; ++j)
        if (kBegrunnet.match(linjer[j]).hasMatch())
            return true;
    return false;
}

// The lines (1-based) of `tekst` that change or delete rows of `tabeller` without a reason.
QList<int> utenSjekk(const QString& tekst, const QSet<QString>& tabeller) {
    const QStringList linjer = tekst.split(u'\n');
    QList<int> ut;
    for (int i = 0; i < linjer.size(); ++i)
        if (endrer(linjer[i], tabeller) && !begrunnet(linjer, i))
            ut << i + 1;
    return ut;
}

// The user tables of the schema ("table <Name> U").
QStringList brukertabeller(const QDir& rot) {
    QFile f(rot.filePath(QStringLiteral("schema/tables.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList ut;
    while (!f.atEnd()) {
        const QStringList ord = QString::fromUtf8(f.readLine()).split(u' ', Qt::SkipEmptyParts);
        if (ord.size() == 3 && ord[0] == QStringLiteral("table") &&
            ord[2].trimmed() == QStringLiteral("U"))
            ut << ord[1];
    }
    return ut;
}

} // namespace

// Two workstations on one database: a statement that writes a stale copy of a record back, or
// deletes a row another user has just changed, loses that user's work without a word. In the
// forms' folders such a statement must go through the checked update, or say on its own line
// why it is safe ("// unchecked: <reason>": a set-based change the user confirmed, an import
// inside the transaction that just read the rows, ...).
void TestKildeRegler::userRowsChangedOnlyThroughTheCheck() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    // Every user table of the schema is either a record or a setting.
    QStringList uavklart = brukertabeller(rot);
    QVERIFY(!uavklart.isEmpty());
    for (const QString& t : kPosttabeller + kInnstillingstabeller)
        QVERIFY2(uavklart.removeAll(t) == 1, qPrintable(t + QStringLiteral(" er ikke i skjemaet")));
    QVERIFY2(uavklart.isEmpty(),
             qPrintable(QStringLiteral("Post eller innstilling? ") + uavklart.join(u' ')));

    QSet<QString> tabeller;
    for (const QString& t : kPosttabeller)
        tabeller.insert(t.toLower());
    // The rule itself.
    const QString proeve = QStringLiteral(R"(void f() {
    db.exec(QStringLiteral("UPDATE ElevAr SET Nr = ? WHERE Id = ?"), {nr, id});
    for (const char* t : {"A", "B"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(t), {id});
    sql = QStringLiteral("UPDATE ") + tabell;
    db.exec(QStringLiteral("UPDATE OppsettRapport SET Tittel = ?"), {tittel});
    // one bound UPDATE per row afterwards
    db.exec(QStringLiteral("DELETE FROM Elev WHERE Id = ?"), {id}); // unchecked: the import's
    // unchecked: the rows the user confirmed
    for (const char* t : {"A", "B"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(t), {id});
    if (x)
        a();
    else
        // unchecked: the rows the user confirmed
        db.exec(QStringLiteral("UPDATE Elev SET "
                               "Nr = 1"));
    db.exec(QStringLiteral("UPDATE Elev SET Nr = 2"));
})");
    QCOMPARE(utenSjekk(proeve, tabeller), (QList<int>{2, 4, 5, 18}));
    QStringList funn;
    for (const char* mappe : {"admin", "pupils", "reports", "exchange"}) {
        QDirIterator it(rot.filePath(QString::fromUtf8(mappe)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (kMidlertidigUnntatt.contains(sti))
                continue;
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            for (const int linje : utenSjekk(QString::fromUtf8(f.readAll()), tabeller))
                funn << QStringLiteral("%1:%2").arg(sti).arg(linje);
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}
