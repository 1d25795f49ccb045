#include "TestDataLayer.h"

#include "TestDb.h"
#include "TestMain.h"
#include "platform/sys/PasswordHash.h"
#include "platform/text/NorwegianText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

SKOLE_TEST(TestDataLayer);

// Hashes stored before the change of implementation must keep verifying: the key is the same
// for the same password, salt and iterations.
void TestDataLayer::pbkdf2SameAsBefore_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::newRow("one iteration") << "passord" << QByteArray("salt") << 1;
    QTest::newRow("æøå, binary salt") << "Blåbærsyltetøy" << QByteArray("\x00\xff\x10", 3) << 1000;
    QTest::newRow("empty password") << "" << QByteArray(16, 'x') << 4096;
    QTest::newRow("64 characters") << QString(64, u'ø') << QByteArray(16, '\x7f') << 2000;
}

void TestDataLayer::pbkdf2SameAsBefore() {
    QFETCH(QString, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QCOMPARE(PasswordHash::deriveKey(password.toUtf8(), salt, iterations, 32),
             QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                iterations, 32));
}

void TestDataLayer::storedHashes() {
    // The template's administrator hash, made at 120,000 iterations by the old code.
    const QString old = QStringLiteral("pbkdf2-sha256$120000$pZddRlCWpdnJX/ETtOq/iQ==$"
                                       "H6PjnFqgbgs+pWXCTSVk7L0kJHUp8C8YacWuT04J38o=");
    QVERIFY(PasswordHash::verify(QStringLiteral("Qøv"), old));
    QVERIFY(!PasswordHash::verify(QStringLiteral("qøv"), old));
    QVERIFY(PasswordHash::isWeak(old));
    const QString fresh = PasswordHash::hash(QStringLiteral("Qøv"));
    QVERIFY(fresh.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    QVERIFY(!PasswordHash::isWeak(fresh));
    QVERIFY(fresh != PasswordHash::hash(QStringLiteral("Qøv"))); // a fresh salt each time
    QVERIFY(PasswordHash::verify(QStringLiteral("Qøv"), fresh));
    QVERIFY(fresh.size() <= 120); // fits the column
    // Malformed stored texts never match.
    for (const char* bad :
         {"", "Qøv", "pbkdf2-sha256$0$AA==$AA==", "pbkdf2-sha256$1$AA==$", "md5$1$AA==$AA=="})
        QVERIFY(!PasswordHash::verify(QStringLiteral("Qøv"), QString::fromUtf8(bad)));
    QVERIFY(!PasswordHash::isTooLong(QString(64, u'x')));
    QVERIFY(PasswordHash::isTooLong(QString(65, u'x')));
}

// The order of the database's collation, on the text as strings, as sort keys and as the UTF-8
// bytes the engine hands over, and through SQLite itself.
void TestDataLayer::collationOrder_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("z before æ") << "z"
                                << "æ" << -1;
    QTest::newRow("æ before ø") << "Æ"
                                << "ø" << -1;
    QTest::newRow("ø before å") << "ø"
                                << "Å" << -1;
    QTest::newRow("aa is two a") << "Aase"
                                 << "Abel" << -1;
    QTest::newRow("aa before å") << "aa"
                                 << "å" << -1;
    QTest::newRow("case equal") << "ÆRØ"
                                << "ærø" << 0;
    QTest::newRow("é after e only as tie") << "é"
                                           << "e" << 1;
    QTest::newRow("é before f") << "é"
                                << "f" << -1;
    QTest::newRow("ä with æ, after it") << "ä"
                                        << "æ" << 1;
    QTest::newRow("ä after z") << "ä"
                               << "z" << 1;
    QTest::newRow("ö with ø, after it") << "Öberg"
                                        << "Øberg" << 1;
    QTest::newRow("ö before ø of a later word") << "Öberg"
                                                << "Øbis" << -1;
    QTest::newRow("ü with y") << "ü"
                              << "z" << -1;
    QTest::newRow("prefix first") << "Ås"
                                  << "Åse" << -1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
    QTest::newRow("digits before letters") << "9"
                                           << "a" << -1;
    QTest::newRow("blank before letters") << "Berg A"
                                          << "Bergan" << -1;
    QTest::newRow("beyond the basic plane") << "a😀"
                                            << "a😁" << -1;
    QTest::newRow("other alphabet after latin") << "Ω"
                                                << "å" << 1;
    QTest::newRow("Sami ŋ after n") << "Nyland"
                                    << "Ŋuorra" << -1;
    QTest::newRow("Sami ŋ before o") << "Ŋuorra"
                                     << "Oma" << -1;
    QTest::newRow("Sami ŧ before u") << "Ŧuolja"
                                     << "Udal" << -1;
    QTest::newRow("Sami á with a") << "Árdna"
                                   << "Aune" << -1;
    QTest::newRow("Vietnamese đ with d") << "Đặng"
                                         << "Duun" << -1;
    QTest::newRow("Vietnamese ễ with e") << "Nguyễn"
                                         << "Nguyet" << -1;
    QTest::newRow("Turkish ı with i") << "Yıldız"
                                      << "Young" << -1;
    QTest::newRow("decomposed å after ø") << "A\u030Asen"
                                          << "Øvre" << 1;
    QTest::newRow("decomposed å not read as a") << "A\u030Asen"
                                                << "Azur" << 1;
    QTest::newRow("þ as th") << "Þórsdóttir"
                             << "Thorsen" << -1;
    QTest::newRow("þ after tho") << "Thomassen"
                                 << "Þórsdóttir" << -1;
    QTest::newRow("ß as ss") << "Strauß"
                             << "Strausz" << -1;
    QTest::newRow("ß after s") << "Straus"
                               << "Strauß" << -1;
    QTest::newRow("apostrophe before letters") << "O'Brien"
                                               << "Obe" << -1;
    QTest::newRow("hyphen beside apostrophe") << "O-Brien"
                                              << "O'Brien" << -1;
    QTest::newRow("case of ø equal") << "ØSTBY"
                                     << "østby" << 0;
    QTest::newRow("K and apostrophe among K") << "K'Naan"
                                              << "Kaur" << -1;
    QTest::newRow("K and apostrophe before Q") << "K'Naan"
                                               << "Quist" << -1;
    QTest::newRow("case of K and apostrophe equal") << "K'Naan"
                                                    << "k'naan" << 0;
}

namespace {

// The oracle: ICU's Norwegian Bokmål tailoring without its one rule that reads "aa" as "å",
// over the lower-case forms, equal ones by code point.
class Bokmalsorden {
public:
    Bokmalsorden() {
        UErrorCode e = U_ZERO_ERROR;
        UCollator* nb = ucol_open("nb", &e);
        int32_t n = 0;
        const UChar* r = ucol_getRules(nb, &n);
        QString rules = QString::fromUtf16(reinterpret_cast<const char16_t*>(r), n);
        ucol_close(nb);
        const qsizetype aa = rules.indexOf(QStringLiteral("<<aa<<<Aa<<<AA"));
        Q_ASSERT(aa > 0);
        rules.remove(aa, 14);
        UParseError where;
        m_collator = ucol_openRules(reinterpret_cast<const UChar*>(rules.utf16()),
                                    int32_t(rules.size()), UCOL_ON, UCOL_TERTIARY, &where, &e);
        Q_ASSERT(U_SUCCESS(e));
    }
    ~Bokmalsorden() { ucol_close(m_collator); }
    int compare(const QString& a, const QString& b) const {
        const QString la = a.toLower(), lb = b.toLower();
        const UCollationResult r =
            ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(la.utf16()), int32_t(la.size()),
                         reinterpret_cast<const UChar*>(lb.utf16()), int32_t(lb.size()));
        if (r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
        return (la > lb) - (la < lb);
    }

private:
    UCollator* m_collator = nullptr;
};

} // namespace

// Every pair of a list of names as people write them: the order is the oracle's, and the
// collation's equality is that of the lower-case forms, in each of its three forms.
void TestDataLayer::collationIsBokmalWithoutAa() {
    const QStringList navn{
        "K'Naan",     "k'naan",  "Kaur",    "KAUR",   "Quist",      "Kvam",    "Aasen",  "Åsen",
        "A\u030Asen", "Ŋuorra",  "Nyland",  "Árdna",  "Aune",       "Đặng",    "Duun",   "Nguyễn",
        "Nguyet",     "Trần",    "Tran",    "Ŧuolja", "Ǥuttorm",    "Čáhppes", "Šaltes", "Žieŋa",
        "Ærø",        "Øvrebø",  "Ødegård", "Ülker",  "Þórsdóttir", "Thorsen", "Strauß", "Strauss",
        "O'Brien",    "O-Brien", "Yıldız",  "Zahl",   "Ĳssel",      "İnce",    "ı",      "ĸ"};
    const Bokmalsorden oracle;
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const QString& a : navn)
        for (const QString& b : navn) {
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            const int c = sign(NorwegianText::compare(a, b));
            const QString par = a + QStringLiteral(" / ") + b;
            // ĸ, the old Greenlandic letter, sorts with q as PostgreSQL's collation has it.
            if (a != u"ĸ" && b != u"ĸ")
                QVERIFY2(c == oracle.compare(a, b), qPrintable(par));
            QVERIFY2((c == 0) == (a.toLower() == b.toLower()), qPrintable(par));
            QVERIFY2(sign(NorwegianText::compareUtf8(ua.constData(), ua.size(), ub.constData(),
                                                     ub.size())) == c,
                     qPrintable(par));
            QVERIFY2(sign(NorwegianText::sortKey(a).compare(NorwegianText::sortKey(b))) == c,
                     qPrintable(par));
        }
}

// Plain ASCII is ordered by a table made from the collator's weights, without the collator:
// every pair of texts of up to two characters over blanks, punctuation, digits and letters of
// both cases, and of random longer texts over every printable character, orders as the
// collator orders the same texts.
void TestDataLayer::asciiOrderIsTheCollators() {
    const QString tegn = QStringLiteral(" !\"&'(+-./09:@AKQTZ_`abhkqtyz~");
    QStringList tekster{QString()};
    for (const QChar a : tegn) {
        tekster << QString(a);
        for (const QChar b : tegn)
            tekster << QString(a) + b;
    }
    QRandomGenerator tilfeldig(91);
    for (int i = 0; i < 1000; ++i) {
        QString t;
        for (int n = int(tilfeldig.bounded(9)); n > 0; --n)
            t += QChar(char16_t(0x20 + tilfeldig.bounded(95)));
        tekster << t;
    }
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    QStringList ulike;
    for (const QString& a : std::as_const(tekster)) {
        const QByteArray ua = a.toUtf8();
        for (const QString& b : std::as_const(tekster)) {
            const QByteArray ub = b.toUtf8();
            if (sign(NorwegianText::compareUtf8(ua.constData(), ua.size(), ub.constData(),
                                                ub.size())) != sign(NorwegianText::compare(a, b)) &&
                ulike.size() < 10)
                ulike << QStringLiteral("«%1» / «%2»").arg(a, b);
        }
    }
    QVERIFY2(ulike.isEmpty(), qPrintable(ulike.join(u'\n')));
}

void TestDataLayer::collationOrder() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    auto signOf = [](int c) { return (c > 0) - (c < 0); };
    QCOMPARE(signOf(NorwegianText::compare(a, b)), sign);
    QCOMPARE(signOf(NorwegianText::compare(b, a)), -sign);
    QCOMPARE(signOf(NorwegianText::sortKey(a).compare(NorwegianText::sortKey(b))), sign);
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    QCOMPARE(
        signOf(NorwegianText::compareUtf8(ua.constData(), ua.size(), ub.constData(), ub.size())),
        sign);
    TestDb::Scratch s(ServerKind::Local);
    QCOMPARE(s.db()
                 .scalar(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE NORSK THEN -1 WHEN ? = ? "
                                        "COLLATE NORSK THEN 0 ELSE 1 END"),
                         {a, b, a, b})
                 .toInt(),
             sign);
}

// A file whose index was built by another order of NORSK (an older program's) has it built
// again when opened: a lookup through the index finds its row and the file checks clean.
void TestDataLayer::indexesOfAnOlderOrderRebuiltAtOpen() {
    QTemporaryDir dir;
    ConnectionParams p;
    p.dataFolder = dir.path();
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(p.sqliteFile()).constData(), &h), SQLITE_OK);
    const auto baklengs = [](void*, int na, const void* a, int nb, const void* b) {
        const int c = memcmp(a, b, size_t(std::min(na, nb)));
        return c != 0 ? -c : nb - na;
    };
    sqlite3_create_collation(h, "NORSK", SQLITE_UTF8, nullptr, baklengs);
    QCOMPARE(sqlite3_exec(h,
                          "CREATE TABLE Elev (Id INTEGER PRIMARY KEY, Etternavn VARCHAR(30) "
                          "COLLATE NORSK); CREATE INDEX Elev_Etternavn ON Elev (Etternavn); "
                          "INSERT INTO Elev (Etternavn) VALUES ('Berg'), ('Zahl'), ('Åsen'), "
                          "('Abel'), ('Øvrebø'), ('Dahl')",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(h);

    Database db;
    db.open(p);
    QCOMPARE(db.dialect().integrityProblem(db), QString());
    for (const QString& navn : QStringList{"Abel", "dahl", "ÅSEN", "Zahl"})
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev INDEXED BY Elev_Etternavn "
                                          "WHERE Etternavn = ?"),
                           {navn})
                     .toInt(),
                 1);
    QCOMPARE(TestDb::rowTexts(db, QStringLiteral("SELECT Etternavn FROM Elev INDEXED BY "
                                                 "Elev_Etternavn ORDER BY Etternavn")),
             QStringList({"Abel", "Berg", "Dahl", "Zahl", "Øvrebø", "Åsen"}));
}

void TestDataLayer::roundHalfEvenInSql_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QVariant>("verdi");
    QTest::addColumn<double>("rundet");
    const QVariant tom(QMetaType::fromType<double>());
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("half to even below") << QVariant(2.5) << 2.0;
        row("half to even above") << QVariant(3.5) << 4.0;
        row("half to zero") << QVariant(0.5) << 0.0;
        row("negative half to even") << QVariant(-2.5) << -2.0;
        row("negative half away from zero") << QVariant(-3.5) << -4.0;
        row("below a half") << QVariant(2.4999999) << 2.0;
        row("above a half") << QVariant(2.5000001) << 3.0;
        row("whole number") << QVariant(7) << 7.0;
        row("beyond the fractions") << QVariant(4503599627370497.0) << 4503599627370497.0;
        row("empty counts 0") << tom << 0.0;
    });
}

// A statement computes what the program does: the same rounding, halves to the even neighbour,
// on every engine (PostgreSQL's round() breaks ties as the platform does, SQLite's away from 0).
void TestDataLayer::roundHalfEvenInSql() {
    QFETCH_ENGINE(engine);
    QFETCH(QVariant, verdi);
    QFETCH(double, rundet);
    QCOMPARE(roundHalfEven(verdi.toDouble()), rundet);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    const QVariant svar =
        db.scalar(QStringLiteral("SELECT %1 FROM (SELECT CAST(? AS DOUBLE "
                                 "PRECISION) AS x) v")
                      .arg(db.dialect().roundHalfEvenExpression(QStringLiteral("v.x"))),
                  {verdi});
    QCOMPARE(svar.toDouble(), rundet);
}

void TestDataLayer::newRowWithoutIdRefused_data() {
    TestDb::addEngineRows();
}

// An INSERT whose RETURNING column gives no number (here an Id that is not the table's own
// numbering) fails and keeps nothing; it never reports the id 0.
void TestDataLayer::newRowWithoutIdRefused() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(TableDef{QStringLiteral("Fri"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                             {QStringLiteral("Navn"), FieldType::Character, 10, {}}},
                            {}});
    try {
        const qint64 id = db.insertReturningId(
            QStringLiteral("INSERT INTO Fri (Navn) VALUES (?) RETURNING Id"), {"Kari"});
        QFAIL(qPrintable(QStringLiteral("gave the id %1").arg(id)));
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Ny rad fikk ingen id."));
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Fri")).toInt(), 0);
    QCOMPARE(db.transactionDepth(), 0);
    // A table that numbers its rows gives each new one its id.
    db.createTable(TableDef{QStringLiteral("Nummerert"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("Navn"), FieldType::Character, 10, {}}},
                            {}});
    const QString sql = QStringLiteral("INSERT INTO Nummerert (Navn) VALUES (?) RETURNING Id");
    const qint64 first = db.insertReturningId(sql, {"Kari"});
    QVERIFY(first > 0);
    QCOMPARE(db.insertReturningId(sql, {"Ola"}), first + 1);
}
