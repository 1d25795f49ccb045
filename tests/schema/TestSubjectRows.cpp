#include "TestSubjectRows.h"

#include "TestDb.h"
#include "TestMain.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

SKOLE_TEST(TestSubjectRows);

namespace {

using Ids = QList<int>;

QVariant value(Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar(sql, params);
}

int count(Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar(sql, params).toInt();
}

QList<QVariantList> read(QSqlQuery q) {
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        out << row;
    }
    return out;
}

QList<QVariantList> rows(Database& db, const QString& sql, const QVariantList& params = {}) {
    return read(db.exec(sql, params));
}

QList<QVariantList> rows(Database& db, const QString& sql, const QVariantMap& params) {
    return read(db.exec(sql, params));
}

// Valid in school year `year`: the span's start is open or not after it, its end open or not
// before it (school years compare as text).
QString validIn(const QString& from, const QString& to) {
    return QStringLiteral("(%1 = '-' OR %1 <= :y) AND (%2 = '-' OR %2 >= :y)").arg(from, to);
}

} // namespace

void TestSubjectRows::rowCounts_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("expected");
    QTest::newRow("Fag") << "Fag" << 145;
    QTest::newRow("FagKarakter") << "FagKarakter" << 246;
    QTest::newRow("FagVis: subjects below 55 and every trigger group") << "FagVis" << 157;
    QTest::newRow("NyeValgfag: the 16 electives renamed in 2020") << "NyeValgfag" << 16;
    QTest::newRow("VitnemalMerknad: every migrated remark code, and VMM40")
        << "VitnemalMerknad" << 20;
    QTest::newRow("SkoleVigo ships empty") << "SkoleVigo" << 0;
}

void TestSubjectRows::rowCounts() {
    QFETCH(QString, table);
    QFETCH(int, expected);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    QCOMPARE(count(s.db(), QStringLiteral("SELECT COUNT(*) FROM ") + table), expected);
}

// The subjects that functions of the program name by id: the name they print or look for, a
// school year the subject must be valid in, its school type, and whether it belongs to
// Montessori schools ("m") or to preparatory adult education (FOV).
void TestSubjectRows::subjectsKeepTheirMeaning_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("pedagogy");
    QTest::addColumn<bool>("fov");
    const QString now = QStringLiteral("2024-2025");
    auto gr = [&](int id, const char* why, const char* text, const QString& year) {
        QTest::addRow("%d %s", id, why) << id << QString::fromUtf8(text) << year << "GR"
                                        << "" << false;
    };
    gr(1, "grade report: order and conduct apart", "Orden og oppførsel", now);
    gr(2, "protocols: religion to 2007-2008", "Kristendoms-, religions- og livssynskunnskap",
       "2007-2008");
    gr(3, "Sami diploma: exam subject 'Norsk'", "Norsk hovedmål, skriftlig", now);
    gr(4, "protocols: Norsk", "Norsk sidemål, skriftlig", now);
    gr(5, "protocols: Norsk", "Norsk, muntlig", now);
    gr(6, "protocols: Matematikk", "Matematikk", now);
    gr(7, "upgrade step 2021.6: English teachers", "Engelsk, skriftlig", "2020-2021");
    gr(8, "protocols: Engelsk from 2021-2022", "Engelsk, muntlig", now);
    gr(9, "protocols: Samfunnsfag", "Samfunnsfag", now);
    gr(10, "diplomas to 2006-2007", "Natur- og miljøfag", "2006-2007");
    gr(11, "protocols", "Kunst og håndverk", now);
    gr(12, "protocols", "Musikk", now);
    gr(13, "diplomas to 2006-2007", "Heimkunnskap", "2006-2007");
    gr(14, "protocols", "Kroppsøving", now);
    gr(15, "protocols: Norsk som andrespråk", "Norsk som andrespråk, skriftlig", now);
    gr(16, "protocols: Norsk som andrespråk", "Norsk som andrespråk, muntlig", now);
    gr(17, "diplomas to 2006-2007", "Tegnspråk som førstespråk", "2006-2007");
    gr(18, "diplomas to 2006-2007", "Norsk for døve", "2006-2007");
    gr(19, "diplomas to 2006-2007", "Drama og rytmikk for døve", "2006-2007");
    gr(20, "diplomas to 2006-2007", "Engelsk for døve", "2006-2007");
    gr(21, "Sami diploma", "Samisk, skriftlig", "2006-2007");
    gr(22, "Sami diploma", "Samisk, muntlig", "2006-2007");
    gr(23, "protocols to 2006-2007", "Samisk språk og kultur", "2006-2007");
    gr(24, "protocols: Finsk som andrespråk", "Finsk som andrespråk, skriftlig", now);
    gr(25, "protocols: Finsk som andrespråk", "Finsk som andrespråk, muntlig", now);
    gr(26, "protocols to 2006-2007", "Annet morsmål", "2006-2007");
    gr(27, "subject-choice lists: field 47", "Tilvalgsfag", "2007-2008");
    gr(56, "subject-choice lists: field 101", "Fremmedspråk/språklig fordypning", now);
    gr(57, "protocols", "Mat og helse", now);
    gr(58, "diploma: left out from 2014-2015", "Elevrådsarbeid", "2013-2014");
    gr(59, "protocols", "Norsk tegnspråk, skriftlig", "2020-2021");
    gr(60, "protocols", "Norsk for døve og sterkt tunghørte", "2020-2021");
    gr(61, "protocols", "Engelsk for døve og sterkt tunghørte, skriftlig", "2020-2021");
    gr(62, "protocols", "Drama og rytmikk for døve og sterkt tunghørte", "2020-2021");
    gr(63, "subject-choice lists: field 109", "Programfag til valg", "2007-2008");
    gr(64, "protocols", "Engelsk for døve og sterkt tunghørte, muntlig", "2020-2021");
    gr(65, "protocols", "Naturfag", now);
    gr(66, "protocols", "Samisk, skriftlig", now);
    gr(67, "protocols", "Samisk, muntlig", now);
    gr(69, "diploma: left out after 2013-2014", "Morsmål for språklige minoriteter", now);
    gr(70, "diploma: left out after 2009-2010", "Grunnleggende norsk for språklige minoriteter",
       now);
    gr(71, "protocols", "Norsk tegnspråk, muntlig", "2020-2021");
    gr(72, "protocols", "Duodji", now);
    gr(73, "protocols to 2007-2008", "Kristendoms-, religions- og livssynskunnskap, samisk",
       "2007-2008");
    gr(74, "protocols", "Mat og helse, samisk", now);
    gr(75, "protocols", "Musikk, samisk", now);
    gr(76, "protocols", "Naturfag, samisk", now);
    gr(77, "protocols", "Samfunnsfag, samisk", now);
    gr(79, "statistics: left out", "Skolens og elevenes valg", "2007-2008");
    gr(80, "data upgrade: 2015-2016 teachers to 94/95", "Religion, livssyn og etikk", "2014-2015");
    gr(81, "protocols: career column", "Utdanningsvalg", now);
    gr(82, "protocols: Christianity column", "Kristendoms-, religions- og livssynskunnskap", now);
    gr(83, "protocols: Christianity column", "Kristendomskunnskap", now);
    gr(84, "protocols: Christianity column", "Kristendomskunnskap for katolske skoler", now);
    gr(85, "protocols: Christianity column",
       "Kristendomskunnskap med filosofi-, religions- og livssynsk.", now);
    gr(86, "protocols: Christianity column",
       "Kristendoms-, religions- og livssynskunnskap (friskoler)", now);
    gr(87, "data upgrade: subject 96 follows it", "Religion, livssyn og etikk, samisk",
       "2014-2015");
    gr(89, "protocols: Christianity column",
       "Kristendomskunnskap med religions- og livssynsorientering", now);
    gr(90, "diploma: elective", "Valgfag", now);
    gr(91, "diploma: elective of year 8", "Valgfag 8.trinn", now);
    gr(92, "diploma: elective of year 9", "Valgfag 9.trinn", now);
    gr(94, "protocols: religion from 2015-2016", "Kristendom, religion, livssyn og etikk", now);
    gr(96, "protocols: Sami religion from 2015-2016",
       "Kristendom, religion, livssyn og etikk, samisk", now);
    gr(153, "upgrade step 2021.6: English", "Engelsk", now);
    auto m = [&](int id, const char* why, const char* text) {
        QTest::addRow("%d %s", id, why) << id << QString::fromUtf8(text) << now << "GR"
                                        << "m" << false;
    };
    m(93, "Montessori protocol: work column", "Arbeid");
    m(95, "Montessori protocol: religion", "Religion, livssyn og etikk");
    m(97, "Montessori protocol: Christianity column", "Filosofi");
    m(98, "Montessori protocol: Dannelse", "Dannelse");
    m(157, "upgrade step 2022.1: Montessori English", "Engelsk");
    auto fov = [&](int id, const char* text) {
        QTest::addRow("%d FOV protocol", id) << id << QString::fromUtf8(text) << now << "VO"
                                             << "" << true;
    };
    fov(103, "Engelsk, skriftlig");
    fov(104, "Engelsk, muntlig");
    fov(108, "Matematikk modul 4S");
    fov(109, "Matematikk modul 4Y");
    fov(110, "Matematikk modul 4 felles");
    fov(115, "Naturfag");
    fov(120, "Norsk, skriftlig");
    fov(121, "Norsk, muntlig");
    fov(127, "Norsk for språklige minoriteter, skriftlig");
    fov(128, "Norsk for språklige minoriteter, muntlig");
    fov(132, "Samfunnsfag");
}

void TestSubjectRows::subjectsKeepTheirMeaning() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, year);
    QFETCH(QString, type);
    QFETCH(QString, pedagogy);
    QFETCH(bool, fov);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    const auto found = rows(s.db(),
                            QStringLiteral("SELECT TekstBM, SkoleType, Pedagogikk, fov FROM Fag "
                                           "WHERE Id = :id AND ") +
                                validIn(QStringLiteral("SkoleAr"), QStringLiteral("TilSkoleAr")),
                            QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("y"), year}});
    QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("no subject valid in ") + year));
    QCOMPARE(found[0][0].toString(), text);
    QCOMPARE(found[0][1].toString(), type);
    QCOMPARE(found[0][2].toString(), pedagogy);
    QCOMPARE(found[0][3].toBool(), fov);
}

void TestSubjectRows::retiredIdsStayFree_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::newRow("subject 68: no trigger group names it") << "Fag" << 68;
    QTest::newRow("subject 88 Arbeidslivsfag: merged into 56 by step 40c") << "Fag" << 88;
    QTest::newRow("field 151: became 107 in step 40c") << "FagKarakter" << 151;
    QTest::newRow("field 152: became 103 in step 40c") << "FagKarakter" << 152;
}

void TestSubjectRows::retiredIdsStayFree() {
    QFETCH(QString, table);
    QFETCH(int, id);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    QCOMPARE(count(s.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id = ?").arg(table), {id}),
             0);
}

// Grade fields named by id: their subject, kind ("st" standpoint, "sp" written exam, "mp" oral
// exam, "" a chosen name) and choice list (0: free text).
void TestSubjectRows::gradeFieldsKeepTheirMeaning_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("list");
    struct F {
        int id, subject;
        const char* kind;
        int list;
        const char* why;
    };
    const F fields[] = {
        {1, 2, "st", 1, "protocols: religion 2007-2008"},
        {2, 2, "mp", 7, "diplomas to 2006-2007: exam"},
        {3, 3, "st", 1, "diplomas"},
        {4, 3, "sp", 7, "exam import: NOR1415"},
        {5, 4, "st", 1, "diplomas"},
        {6, 4, "sp", 7, "diplomas: written exam"},
        {7, 5, "st", 1, "diplomas"},
        {8, 5, "mp", 7, "diplomas"},
        {9, 6, "st", 1, "admission paper report"},
        {10, 6, "sp", 7, "admission paper report"},
        {11, 6, "mp", 7, "diploma: oral-practical form"},
        {12, 7, "st", 1, "upgrade step 2021.7"},
        {13, 7, "sp", 7, "protocols: written English"},
        {14, 8, "st", 1, "admission paper report"},
        {15, 8, "mp", 7, "admission paper report"},
        {16, 9, "st", 1, "admission paper report"},
        {17, 9, "mp", 7, "admission paper report"},
        {18, 10, "st", 1, "bulk move to Naturfag"},
        {19, 10, "mp", 7, "admission paper report"},
        {20, 11, "st", 1, "bulk copy: arts and crafts"},
        {21, 12, "st", 1, "bulk copy: music"},
        {22, 13, "st", 1, "bulk copy: home economics"},
        {23, 14, "st", 1, "admission paper report"},
        {24, 15, "st", 1, "statistics: set a/b"},
        {25, 15, "sp", 7, "statistics: set a/b"},
        {26, 16, "st", 1, "statistics: set a/b"},
        {27, 16, "mp", 7, "statistics: set a/b"},
        {28, 17, "st", 1, "admission paper report"},
        {29, 17, "mp", 7, "admission paper report"},
        {30, 18, "st", 1, "admission paper report"},
        {31, 18, "mp", 7, "admission paper report"},
        {32, 19, "st", 1, "admission paper report"},
        {33, 20, "st", 1, "admission paper report"},
        {34, 20, "mp", 7, "admission paper report"},
        {35, 21, "", 2, "statistics: Sami first or second language"},
        {36, 21, "st", 1, "grade report: Sami rows"},
        {37, 21, "sp", 7, "diplomas to 2001-2002: written exam"},
        {38, 22, "st", 1, "grade report: Sami rows"},
        {39, 22, "mp", 7, "grade report: Sami rows"},
        {40, 23, "st", 1, "admission paper report"},
        {41, 24, "st", 1, "protocols: Finnish"},
        {42, 24, "sp", 7, "diplomas to 2001-2002: written exam"},
        {43, 25, "st", 1, "protocols: Finnish"},
        {44, 25, "mp", 7, "protocols: Finnish"},
        {45, 26, "", 0, "grade book: free text"},
        {46, 26, "st", 1, "grade report: other mother tongue"},
        {47, 27, "", 8, "grade book: free text, subject-choice lists"},
        {48, 27, "st", 6, "statistics: set b/c"},
        {49, 27, "st", 6, "statistics: set b/c"},
        {50, 27, "st", 6, "protocols: optional subject"},
        {51, 1, "st", 5, "admission file: order"},
        {52, 1, "st", 5, "admission file: conduct"},
        {87, 63, "st", 6, "data upgrade: to 121"},
        {88, 63, "st", 6, "data upgrade: to 121"},
        {89, 63, "st", 6, "data upgrade: to 121"},
        {90, 57, "st", 1, "bulk copy: food and health"},
        {91, 58, "st", 9, "admission paper report: ERA"},
        {92, 59, "st", 1, "protocols: sign language"},
        {93, 59, "sp", 7, "protocols: sign language"},
        {94, 71, "mp", 7, "protocols: sign language"},
        {95, 60, "st", 1, "protocols: deaf pupils"},
        {96, 60, "sp", 7, "protocols: deaf pupils"},
        {97, 61, "st", 1, "protocols: deaf pupils"},
        {98, 61, "sp", 7, "protocols: deaf pupils"},
        {99, 64, "st", 1, "protocols: deaf pupils"},
        {100, 62, "st", 1, "protocols: deaf pupils"},
        {101, 56, "", 10, "grade book: language choice"},
        {103, 56, "mp", 7, "diploma: language exam"},
        {105, 65, "st", 1, "bulk move from natur og miljø"},
        {106, 65, "mp", 7, "diploma: oral-practical form"},
        {107, 56, "st", 1, "subject-code list: language codes"},
        {108, 64, "mp", 7, "protocols: deaf pupils"},
        {109, 63, "", 0, "subject-choice lists: programme subject"},
        {110, 66, "", 11, "diploma: Sami level"},
        {111, 66, "st", 1, "admission file: Sami"},
        {112, 66, "sp", 7, "admission file: Sami"},
        {113, 67, "st", 1, "admission file: Sami"},
        {114, 67, "mp", 7, "admission file: Sami"},
        {115, 69, "st", 1, "protocols: mother tongue level 1"},
        {116, 69, "st", 1, "protocols: mother tongue level 2"},
        {117, 69, "st", 1, "protocols: mother tongue level 3"},
        {118, 70, "st", 1, "protocols: basic Norwegian level 1"},
        {119, 70, "st", 1, "protocols: basic Norwegian level 2"},
        {120, 70, "st", 1, "protocols: basic Norwegian level 3"},
        {121, 63, "st", 6, "diploma: programme subject"},
        {122, 66, "", 12, "diploma: Sami language"},
        {123, 71, "st", 1, "protocols: sign language"},
        {124, 77, "st", 1, "protocols: Sami plan"},
        {125, 77, "mp", 7, "protocols: Sami plan"},
        {126, 76, "st", 1, "protocols: Sami plan"},
        {127, 76, "mp", 7, "diploma: oral-practical form"},
        {128, 75, "st", 1, "bulk copy: music, Sami plan"},
        {129, 74, "st", 1, "bulk copy: food and health, Sami plan"},
        {130, 73, "st", 1, "data upgrade: to 135"},
        {131, 73, "mp", 7, "protocols: Sami religion"},
        {132, 72, "st", 1, "protocols: Duodji"},
        {133, 3, "sp", 7, "protocols: common written Norwegian 2007-2008"},
        {134, 79, "st", 9, "diploma: programme subjects"},
        {135, 80, "st", 1, "data upgrade: to 162/164"},
        {136, 80, "mp", 7, "protocols: religion"},
        {137, 81, "st", 9, "protocols: career column"},
        {138, 82, "st", 1, "protocols: Christianity column"},
        {139, 82, "mp", 7, "protocols: Christianity column"},
        {140, 83, "st", 1, "protocols: Christianity column"},
        {141, 83, "mp", 7, "protocols: Christianity column"},
        {143, 84, "st", 1, "protocols: Christianity column"},
        {144, 84, "mp", 7, "protocols: Christianity column"},
        {145, 85, "st", 1, "protocols: Christianity column"},
        {146, 85, "mp", 7, "protocols: Christianity column"},
        {147, 86, "st", 1, "protocols: Christianity column"},
        {148, 86, "mp", 7, "protocols: Christianity column"},
        {149, 87, "st", 1, "upgrade step 39f: to 166"},
        {150, 87, "mp", 7, "upgrade step 39f: to 167"},
        {153, 89, "st", 1, "protocols: Christianity column"},
        {154, 89, "mp", 7, "protocols: Christianity column"},
        {155, 90, "", 13, "grade book: elective of year 10"},
        {156, 90, "st", 1, "subject-code list: electives"},
        {157, 91, "", 17, "grade book: elective of year 8"},
        {158, 91, "st", 1, "diploma: elective of year 8"},
        {159, 92, "", 16, "grade book: elective of year 9"},
        {160, 92, "st", 1, "diploma: elective of year 9"},
        {161, 93, "st", 1, "protocols: Montessori work column"},
        {162, 94, "st", 1, "protocols: religion from 2015-2016"},
        {163, 94, "mp", 7, "protocols: religion from 2015-2016"},
        {164, 95, "st", 1, "protocols: Montessori religion"},
        {165, 95, "mp", 7, "protocols: Montessori religion"},
        {166, 96, "st", 1, "protocols: Sami religion"},
        {167, 96, "mp", 7, "protocols: Sami religion"},
        {168, 97, "st", 1, "protocols: Christianity column"},
        {169, 97, "mp", 7, "protocols: Christianity column"},
        {170, 98, "st", 1, "protocols: Dannelse"},
        {175, 103, "st", 3, "FOV protocol"},
        {176, 103, "sp", 4, "FOV protocol"},
        {177, 104, "st", 3, "FOV protocol"},
        {178, 104, "mp", 4, "FOV protocol"},
        {182, 108, "st", 3, "FOV protocol"},
        {183, 108, "sp", 4, "FOV protocol"},
        {184, 109, "st", 3, "FOV protocol"},
        {185, 109, "sp", 4, "FOV protocol"},
        {186, 110, "st", 3, "FOV protocol"},
        {187, 110, "sp", 4, "FOV protocol"},
        {188, 110, "mp", 4, "FOV protocol"},
        {192, 115, "st", 3, "FOV protocol"},
        {193, 115, "mp", 4, "FOV protocol"},
        {198, 120, "st", 3, "FOV protocol"},
        {199, 120, "sp", 4, "FOV protocol"},
        {200, 121, "st", 3, "FOV protocol"},
        {201, 121, "mp", 4, "FOV protocol"},
        {207, 127, "st", 3, "FOV protocol"},
        {208, 127, "sp", 4, "FOV protocol"},
        {209, 128, "st", 3, "FOV protocol"},
        {210, 128, "mp", 4, "FOV protocol"},
        {214, 132, "st", 3, "FOV protocol"},
        {215, 132, "mp", 4, "FOV protocol"},
        {237, 153, "st", 1, "upgrade step 2021.7"},
        {238, 153, "sp", 7, "diploma protocol: written English"},
        {245, 157, "st", 1, "upgrade step 2022.1"},
        {246, 157, "sp", 7, "diploma protocol: Montessori English"},
    };
    for (const F& f : fields)
        QTest::addRow("%d %s", f.id, f.why) << f.id << f.subject << f.kind << f.list;
}

void TestSubjectRows::gradeFieldsKeepTheirMeaning() {
    QFETCH(int, id);
    QFETCH(int, subject);
    QFETCH(QString, kind);
    QFETCH(int, list);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    const auto found = rows(s.db(),
                            QStringLiteral("SELECT FagId, KarType, ValgListeId, EditType FROM "
                                           "FagKarakter WHERE Id = ?"),
                            {id});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0][0].toInt(), subject);
    QCOMPARE(found[0][1].toString(), kind);
    QCOMPARE(found[0][2].toInt(), list);
    QCOMPARE(found[0][3].toString(), list == 0 ? QStringLiteral("Felt") : QStringLiteral("Valg"));
}

// Grade moves of the upgrade, the data upgrade and the bulk operations carry a grade from one
// field to another: both must exist and be of the same kind, or the grade changes meaning.
void TestSubjectRows::remappedFieldsAreOfTheSameKind_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const int step29[][2] = {{53, 135}, {54, 136}, {55, 3},   {56, 4},   {57, 5},   {58, 6},
                             {59, 7},   {60, 8},   {65, 12},  {66, 13},  {67, 14},  {68, 15},
                             {69, 16},  {70, 17},  {71, 105}, {72, 106}, {73, 24},  {74, 25},
                             {75, 26},  {76, 27},  {77, 92},  {78, 93},  {79, 110}, {80, 111},
                             {81, 112}, {82, 113}, {83, 114}, {84, 9},   {85, 10},  {86, 11}};
    for (const auto& [from, to] : step29)
        QTest::addRow("upgrade step 29: %d to %d", from, to) << from << to;
    const int others[][2] = {{87, 121},  {88, 121},  {89, 121},  {1, 135},   {130, 135}, {149, 166},
                             {150, 167}, {12, 237},  {12, 245},  {237, 245}, {135, 162}, {135, 164},
                             {18, 105},  {155, 157}, {156, 158}, {155, 159}, {156, 160}};
    for (const auto& [from, to] : others)
        QTest::addRow("%d to %d", from, to) << from << to;
}

void TestSubjectRows::remappedFieldsAreOfTheSameKind() {
    QFETCH(int, from);
    QFETCH(int, to);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    const QString sql = QStringLiteral(
        "SELECT COALESCE(KarType, '-') || '/' || EditType FROM FagKarakter WHERE Id = ?");
    const QVariant a = value(s.db(), sql, {from});
    const QVariant b = value(s.db(), sql, {to});
    QVERIFY2(a.isValid() && b.isValid(), "a field is missing");
    QCOMPARE(b.toString(), a.toString());
}

void TestSubjectRows::referencesResolve() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // every grade field belongs to a subject
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM FagKarakter LEFT JOIN Fag ON Fag.Id = "
                                      "FagKarakter.FagId WHERE Fag.Id IS NULL")),
             0);
    // every subject has exactly one visibility row of school 1, so the grade book of school 1
    // and a school copied from it see every subject
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Fag WHERE (SELECT COUNT(*) FROM FagVis "
                                      "WHERE FagVis.FagId = Fag.Id AND FagVis.SkoleId = 1) <> 1")),
             0);
    // the choice lists that grade fields name exist
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM FagKarakter WHERE EditType = 'Valg' "
                                      "AND NOT EXISTS (SELECT 1 FROM Valgliste WHERE "
                                      "Valgliste.ListeId = FagKarakter.ValgListeId)")),
             0);
}

void TestSubjectRows::subjectCodesNameFieldsOfTheirKind() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    // KarakterId names a standpoint field, EksSkriftlig a written and EksMuntlig an oral exam
    const char* checks[][2] = {{"KarakterId", "st"}, {"EksSkriftlig", "sp"}, {"EksMuntlig", "mp"}};
    for (const auto& [column, kind] : checks) {
        const QString sql =
            QStringLiteral("SELECT Fagkode FROM FagKoder WHERE %1 IS NOT NULL AND NOT EXISTS "
                           "(SELECT 1 FROM FagKarakter WHERE FagKarakter.Id = FagKoder.%1 "
                           "AND FagKarakter.KarType = ?)")
                .arg(QString::fromUtf8(column));
        const QVariant bad = value(s.db(), sql, {QString::fromUtf8(kind)});
        QVERIFY2(bad.isNull(), qPrintable(bad.toString() + u' ' + QString::fromUtf8(column)));
    }
    QCOMPARE(
        count(s.db(), QStringLiteral("SELECT COUNT(*) FROM FagKarakterEksamen WHERE NOT EXISTS "
                                     "(SELECT 1 FROM FagKarakter WHERE FagKarakter.Id = "
                                     "FagKarakterEksamen.FagKarakterId AND KarType = 'sp')")),
        0);
}

// The subject-code column of the settings and the admission file need exactly one year-10 code
// per standpoint field of a school that is not Montessori.
void TestSubjectRows::standpointFieldsHaveOneCodeIn2024_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("code");
    const QPair<int, const char*> codes[] = {
        {3, "NOR0218"},   {5, "NOR0219"},   {7, "NOR0220"},   {9, "MAT0015"},
        {237, "ENG0030"}, {16, "SAF0010"},  {105, "NAT0021"}, {162, "RLE0030"},
        {20, "KHV0010"},  {21, "MUS0010"},  {90, "MHE0010"},  {23, "KRO0020"},
        {24, "NOR0041"},  {124, "SAF0020"}, {166, "RLE0040"}, {132, "KHV0020"}};
    for (const auto& [field, code] : codes)
        QTest::addRow("%d %s", field, code) << field << QString::fromUtf8(code);
}

void TestSubjectRows::standpointFieldsHaveOneCodeIn2024() {
    QFETCH(int, field);
    QFETCH(QString, code);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    const auto found =
        rows(s.db(),
             QStringLiteral("SELECT Fagkode FROM FagKoder WHERE KarakterId = :f AND Årstrinn = 10 "
                            "AND (Pedagogikk IS NULL OR Pedagogikk = 'g') AND ") +
                 validIn(QStringLiteral("Skoleår"), QStringLiteral("TilSkoleår")),
             QVariantMap{{QStringLiteral("f"), field},
                         {QStringLiteral("y"), QStringLiteral("2024-2025")}});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0][0].toString(), code);
}

// The exam import stores a written-exam result in the EksSkriftlig field of the code's row
// (NOR1415 is mapped by the import itself); the exam-code table agrees.
void TestSubjectRows::examResultsLandInWrittenExamFields_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("inSubjectCodes");
    QTest::newRow("NOR0218") << "NOR0218" << 4 << true;
    QTest::newRow("NOR0219") << "NOR0219" << 6 << true;
    QTest::newRow("MAT0015") << "MAT0015" << 10 << true;
    QTest::newRow("ENG0030") << "ENG0030" << 238 << true;
    QTest::newRow("NOR0214") << "NOR0214" << 4 << true;
    QTest::newRow("NOR0215") << "NOR0215" << 6 << true;
    QTest::newRow("MAT0010") << "MAT0010" << 10 << true;
    QTest::newRow("ENG0012") << "ENG0012" << 13 << true;
    QTest::newRow("NOR1415") << "NOR1415" << 4 << false;
}

void TestSubjectRows::examResultsLandInWrittenExamFields() {
    QFETCH(QString, code);
    QFETCH(int, field);
    QFETCH(bool, inSubjectCodes);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    QCOMPARE(value(s.db(),
                   QStringLiteral("SELECT FagKarakterId FROM FagKarakterEksamen WHERE FagKode = ?"),
                   {code})
                 .toInt(),
             field);
    const auto found = rows(s.db(),
                            QStringLiteral("SELECT EksSkriftlig FROM FagKoder WHERE Fagkode = ? "
                                           "AND Pedagogikk IS NULL"),
                            {code});
    QCOMPARE(found.isEmpty(), !inSubjectCodes);
    if (inSubjectCodes) {
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0][0].toInt(), field);
    }
}

// The diploma tells the electives' old codes from the new ones through NyeValgfag and finds a
// pupil's elective by its name: every rename names codes of all three elective grades, the old
// code under the old name and the new code under the new name.
void TestSubjectRows::electiveRenamesMatchTheirCodes() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const auto renames =
        rows(db, QStringLiteral("SELECT NyKode, NyttNavnBM, NyttNavnNN, GammelKode, "
                                "GammeltNavnBM, GammeltNavnNN FROM NyeValgfag"));
    QVERIFY(!renames.isEmpty());
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM FagKoder WHERE Fagkode = ? AND KarakterVerdiVilkår = ? AND "
        "KarakterVerdiVilkårNN = ? AND KarakterId IN (156, 158, 160)");
    for (const QVariantList& r : renames) {
        QVERIFY2(r[0] != r[3], qPrintable(r[0].toString()));
        QVERIFY2(count(db, sql, {r[0], r[1], r[2]}) == 3, qPrintable(r[0].toString()));
        QVERIFY2(count(db, sql, {r[3], r[4], r[5]}) == 3, qPrintable(r[3].toString()));
        // the conversion stores the new name, which the year-10 elective list must offer
        for (int name : {1, 4})
            QVERIFY2(count(db,
                           QStringLiteral("SELECT COUNT(*) FROM Valgliste WHERE ListeId = 13 AND "
                                          "TekstBM = ?"),
                           {r[name]}) > 0,
                     qPrintable(r[name].toString()));
    }
    // an elective code that is not an old code counts as new, so every old code is listed
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM FagKoder WHERE KarakterId = 156 AND "
                                      "TilSkoleår = '2019-2020' AND Fagkode NOT IN (SELECT "
                                      "GammelKode FROM NyeValgfag)")),
             0);
}

// The data upgrade gives a school the rows of a trigger group only when it has no row of the
// trigger subject; school 1 has every group already, with the visibility the upgrade would give
// a school that is not Montessori.
void TestSubjectRows::firstLogonAddsNoVisibilityRows_data() {
    QTest::addColumn<Ids>("subjects");
    QTest::addColumn<bool>("shown");
    auto span = [](int first, int last) {
        Ids ids;
        for (int i = first; i <= last; ++i)
            ids << i;
        return ids;
    };
    QTest::newRow("55") << Ids{55} << true;
    QTest::newRow("65: 56 to 65") << span(56, 65) << true;
    QTest::newRow("66: 66, 67, 69, 70") << Ids{66, 67, 69, 70} << true;
    QTest::newRow("71") << Ids{71} << false;
    QTest::newRow("72: 72 to 79") << span(72, 79) << true;
    QTest::newRow("81: 81, 80") << Ids{81, 80} << true;
    QTest::newRow("82: 82, 83") << Ids{82, 83} << false;
    QTest::newRow("84: 84, 85, 86") << Ids{84, 85, 86} << false;
    QTest::newRow("87, 88, 89") << Ids{87, 88, 89} << false;
    QTest::newRow("90, 91, 92") << Ids{90, 91, 92} << true;
    QTest::newRow("93") << Ids{93} << false;
    QTest::newRow("94: shown at a school that is not Montessori") << Ids{94} << true;
    QTest::newRow("95: hidden at a school that is not Montessori") << Ids{95} << false;
    QTest::newRow("96: as 87") << Ids{96} << false;
    QTest::newRow("97: 97, 98") << Ids{97, 98} << false;
    QTest::newRow("99: 99 to 132") << span(99, 132) << false;
    QTest::newRow("133: 133 to 152") << span(133, 152) << false;
    QTest::newRow("153") << Ids{153} << true;
    QTest::newRow("153: 154 to 156") << span(154, 156) << false;
    QTest::newRow("157, 158, 159") << Ids{157, 158, 159} << false;
    QTest::newRow("160: 160 to 163") << span(160, 163) << false;
    QTest::newRow("164: 164 to 169") << span(164, 169) << false;
}

void TestSubjectRows::firstLogonAddsNoVisibilityRows() {
    QFETCH(Ids, subjects);
    QFETCH(bool, shown);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    for (int subject : subjects) {
        const auto found =
            rows(s.db(), QStringLiteral("SELECT Vis FROM FagVis WHERE SkoleId = 1 AND FagId = ?"),
                 {subject});
        QVERIFY2(found.size() == 1, qPrintable(QString::number(subject)));
        QVERIFY2(found[0][0].toBool() == shown, qPrintable(QString::number(subject)));
    }
}

// The remark of the cancelled 2021 exams, which no older remark text stands for. (The rows
// of the migrated codes are checked against the migration's own table in the core tests.)
void TestSubjectRows::cancelledExamRemarkTexts() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    const auto found = rows(
        s.db(), QStringLiteral("SELECT MerknadBM, MerknadNN FROM VitnemalMerknad WHERE Kode = ?"),
        {QStringLiteral("VMM40")});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0][0].toString(),
             QStringLiteral("Eksamen avlyst for elever våren 2021 på grunn av koronavirus"));
    QCOMPARE(found[0][1].toString(),
             QStringLiteral("Eksamen avlyst for elevar våren 2021 som følgje av koronavirus"));
}

void TestSubjectRows::gradeBookOfYear10In2024_data() {
    TestDb::addEngineRows();
}

// The grade book's selection for a year-10 class on the 2020 curriculum in the spring of
// 2024-2025 at school 1: the subjects shown (bands), the grade fields of shown subjects valid in
// the year (columns), and the choice list of every list column.
void TestSubjectRows::gradeBookOfYear10In2024() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const QVariant school = 1;
    const QVariant year = QStringLiteral("2024-2025");
    QSet<int> shown;
    for (const QVariantList& r :
         rows(db,
              QStringLiteral(
                  "SELECT FagVis.FagId FROM FagVis INNER JOIN Fag ON Fag.Id = FagVis.FagId "
                  "WHERE FagVis.SkoleId = :s AND FagVis.Vis = TRUE "
                  "AND (Fag.Læreplan = :p OR Fag.Læreplan = '-') "
                  "AND (Fag.KlasseTrinn = 0 OR Fag.KlasseTrinn = :t) AND ") +
                  validIn(QStringLiteral("Fag.SkoleAr"), QStringLiteral("Fag.TilSkoleAr")),
              QVariantMap{{QStringLiteral("s"), school},
                          {QStringLiteral("y"), year},
                          {QStringLiteral("p"), QStringLiteral("LK20")},
                          {QStringLiteral("t"), 10}}))
        shown.insert(r[0].toInt());

    QMap<int, Ids> columns;
    QMap<int, int> listOf;
    for (const QVariantList& r :
         rows(db,
              QStringLiteral("SELECT FagKarakter.Id, FagKarakter.FagId, FagKarakter.EditType, "
                             "FagKarakter.ValgListeId FROM FagKarakter "
                             "INNER JOIN Fag ON Fag.Id = FagKarakter.FagId "
                             "INNER JOIN FagVis ON FagVis.FagId = Fag.Id "
                             "WHERE FagVis.Vis = TRUE AND FagVis.SkoleId = :s AND ") +
                  validIn(QStringLiteral("FagKarakter.Skoleår"),
                          QStringLiteral("FagKarakter.TilSkoleår")) +
                  QStringLiteral(" ORDER BY Fag.Sortering, FagKarakter.FagId, "
                                 "FagKarakter.Sortering"),
              QVariantMap{{QStringLiteral("s"), school}, {QStringLiteral("y"), year}})) {
        const int subject = r[1].toInt();
        if (!shown.contains(subject))
            continue;
        columns[subject] << r[0].toInt();
        if (r[2].toString() == u"Valg")
            listOf.insert(r[0].toInt(), r[3].toInt());
    }

    const QList<QPair<int, Ids>> expected = {
        {1, {51, 52}},    {3, {3, 4}},      {4, {5, 6}},
        {5, {7, 8}},      {6, {9, 10, 11}}, {153, {237, 238}},
        {8, {15}},        {9, {16, 17}},    {65, {105, 106}},
        {94, {162, 163}}, {11, {20}},       {12, {21}},
        {57, {90}},       {14, {23}},       {56, {101, 107, 103}},
        {90, {155, 156}}, {91, {157, 158}}, {92, {159, 160}},
        {81, {137}}};
    for (const auto& [subject, fields] : expected)
        QVERIFY2(columns.value(subject) == fields, qPrintable(QString::number(subject)));
    // retired subjects and those of another kind of school stay out
    for (int subject : {2, 7, 10, 13, 27, 58, 63, 80, 95, 157})
        QVERIFY2(!shown.contains(subject), qPrintable(QString::number(subject)));

    for (auto it = listOf.cbegin(); it != listOf.cend(); ++it) {
        const int values =
            rows(db,
                 QStringLiteral("SELECT COUNT(*) FROM Valgliste WHERE ListeId = :l AND "
                                "(SkoleType = '-' OR SkoleType = 'GR') AND ") +
                     validIn(QStringLiteral("Skoleår"), QStringLiteral("TilSkoleår")),
                 QVariantMap{{QStringLiteral("l"), it.value()}, {QStringLiteral("y"), year}})
                .value(0)
                .value(0)
                .toInt();
        QVERIFY2(values > 0,
                 qPrintable(QStringLiteral("F%1, list %2").arg(it.key()).arg(it.value())));
    }
}
