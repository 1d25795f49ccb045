#include "TestReportRows.h"

#include "TestDb.h"
#include "TestMain.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

SKOLE_TEST(TestReportRows);

namespace {

using Rows = QVector<QVariantList>;

Rows readRows(Database& db, const QString& sql) {
    QSqlQuery q = db.exec(sql);
    Rows out;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        out << row;
    }
    return out;
}

int count(Database& db, const QString& sql) {
    return db.scalar(sql).toInt();
}

// A school year is "-" (open) or two following years, "2010-2011".
bool isSchoolYear(const QString& y) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{4})$"));
    const auto m = form.match(y);
    return m.hasMatch() && m.captured(2).toInt() == m.captured(1).toInt() + 1;
}

// An open start sorts before every year and an open end after every year.
QString spanStart(const QString& y) {
    return y == u"-" ? QStringLiteral("0000") : y;
}
QString spanEnd(const QString& y) {
    return y == u"-" ? QStringLiteral("9999") : y;
}

struct Span {
    QString from, to, schoolType;
    bool overlaps(const Span& o) const {
        const bool years = from <= o.to && o.from <= to;
        const bool types = schoolType == u"-" || o.schoolType == u"-" || schoolType == o.schoolType;
        return years && types;
    }
};

// The report list's class-list catalogue joins (the table aliases its expressions use).
const char* kClassListFrom =
    " FROM Elev"
    " INNER JOIN ElevAr ON ElevAr.ElevId = Elev.Id"
    " INNER JOIN Klasse ON Klasse.Id = ElevAr.KlasseId"
    " LEFT JOIN Skole ON Skole.Id = Elev.SkoleId"
    " LEFT JOIN Poststed ON Poststed.Postnr = Elev.PostNr"
    " LEFT JOIN Kommune ON Kommune.KommuneNr = Elev.KommuneNr"
    " LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id"
    " LEFT JOIN Foresatt F2 ON F2.Id = Elev.Foresatt2Id"
    " LEFT JOIN Poststed Poststed_1 ON Poststed_1.Postnr = F1.PostNr"
    " LEFT JOIN Poststed Poststed_2 ON Poststed_2.Postnr = F2.PostNr"
    " LEFT JOIN Lerer ON Lerer.Id = ElevAr.KontaktLererId"
    " LEFT JOIN ElevGruppe ON ElevGruppe.ElevArId = ElevAr.Id"
    " LEFT JOIN Gruppe ON Gruppe.Id = ElevGruppe.GruppeId";

struct SetupColumn {
    QString field;
    int left = 0;
    int width = 0;
};

// The lines of one section of a list set-up, from the line after its header to the first
// empty line.
QStringList section(const QStringList& lines, const QString& header) {
    const qsizetype at = lines.indexOf(header);
    if (at < 0)
        return {};
    QStringList out;
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        out << lines[i];
    return out;
}

} // namespace

void TestReportRows::rowCounts_data() {
    TestDb::addEngineRows();
}

void TestReportRows::rowCounts() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // Valgliste: the elective lists hold the national electives only (see
    // schema/reference/README-rapporter.md).
    const QList<QPair<const char*, int>> expected = {
        {"Rapporter", 85},
        {"RapportGruppe", 1},
        {"RapportGruppeRad", 68},
        {"Valgliste", 219},
        {"OppsettRapportStandardverdier", 52},
        {"Grunnlag_OppsettRapport", 2},
        {"Grunnlag_Etikett", 1},
        {"Grunnlag_Flyttemelding", 1},
        {"Grunnlag_FlyttemeldingSide", 7},
        {"OppsettRapport", 2},
        {"OppsettEtikett", 1},
        {"OppsettFlyttemelding", 1},
        {"OppsettFlyttemeldingSide", 7},
    };
    for (const auto& [table, rows] : expected) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table));
        QVERIFY2(count(db, sql) == rows, table);
    }
    // Every id-keyed table of these rows keeps its ids apart (OppsettRapport's index allows
    // repeats, so the rows themselves must not).
    for (const char* table : {"Rapporter", "RapportGruppe", "RapportGruppeRad", "Valgliste",
                              "OppsettRapportStandardverdier", "OppsettRapport", "Tips", "Hjelp",
                              "OppsettFlyttemeldingSide", "Grunnlag_FlyttemeldingSide"}) {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Id) FROM %1").arg(QString::fromUtf8(table));
        QVERIFY2(count(db, sql) == 0, table);
    }
}

void TestReportRows::reportGroupOffersRegisteredReports() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // Each member names a report of the registry that is switched on, and a group of its own
    // school.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RapportGruppeRad r"
                                      " LEFT JOIN Rapporter p ON p.Id = r.RapportId"
                                      " WHERE p.Id IS NULL OR p.TaMed <> TRUE")),
             0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RapportGruppeRad r"
                                      " LEFT JOIN RapportGruppe g ON g.Id = r.RapportGruppeId"
                                      " AND g.SkoleId = r.SkoleId WHERE g.Id IS NULL")),
             0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT RapportGruppeId, RapportId"
                                      " FROM RapportGruppeRad GROUP BY RapportGruppeId, RapportId"
                                      " HAVING COUNT(*) > 1) d")),
             0);
    // The first school's standard group is the template group, and its users see reports.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Skole s JOIN RapportGruppe g"
                                      " ON g.Id = s.StdRapportGruppeId AND g.SkoleId = s.Id"
                                      " WHERE s.Id = 1")),
             1);
    QVERIFY(count(db, QStringLiteral(
                          "SELECT COUNT(*) FROM Rapporter p JOIN RapportGruppeRad r"
                          " ON r.RapportId = p.Id JOIN Skole s ON s.StdRapportGruppeId ="
                          " r.RapportGruppeId WHERE s.Id = 1 AND p.TaMed = TRUE"
                          " AND (p.SkoleType = '-' OR p.SkoleType LIKE '%' || s.SkoleType || '%')"
                          " AND (p.Malform = '-' OR p.Malform = s.Malform)"
                          " AND p.SkoleAr <= s.SkoleAr"
                          " AND (p.TilSkoleAr = '-' OR p.TilSkoleAr >= s.SkoleAr)"))
            > 20);
}

void TestReportRows::validitySpansAndSchoolTypes() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    QSet<QString> types;
    for (const QVariantList& row : readRows(db, QStringLiteral("SELECT Kode FROM SkoleType")))
        types.insert(row[0].toString());

    struct Source {
        const char* table;
        const char* sql;
    };
    const Source sources[] = {
        {"Rapporter", "SELECT Id, SkoleAr, TilSkoleAr, SkoleType FROM Rapporter"},
        {"Valgliste", "SELECT Id, Skoleår, TilSkoleår, SkoleType FROM Valgliste"},
    };
    for (const Source& source : sources) {
        for (const QVariantList& row : readRows(db, QString::fromUtf8(source.sql))) {
            const QString where =
                QStringLiteral("%1 Id %2").arg(QString::fromUtf8(source.table), row[0].toString());
            const QString from = row[1].toString(), to = row[2].toString();
            QVERIFY2(from == u"-" || isSchoolYear(from), qPrintable(where + u' ' + from));
            QVERIFY2(to == u"-" || isSchoolYear(to), qPrintable(where + u' ' + to));
            QVERIFY2(spanStart(from) <= spanEnd(to), qPrintable(where + QStringLiteral(" ends before it starts")));
            const QString type = row[3].toString();
            if (type != u"-") {
                for (const QString& code : type.split(u','))
                    QVERIFY2(types.contains(code), qPrintable(where + u' ' + type));
            }
        }
    }
}

void TestReportRows::choiceListValuesUniqueWithinSpan() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // Grade entry compares upper-cased texts and takes the first row that matches, so one value
    // or text may stand only once in a list for any year and school type.
    const Rows rows = readRows(db, QStringLiteral("SELECT ListeId, Verdi, TekstBM, TekstNN,"
                                                  " Skoleår, TilSkoleår, SkoleType, Id"
                                                  " FROM Valgliste ORDER BY ListeId, Sortering"));
    QVERIFY(!rows.isEmpty());
    QHash<QString, QVector<QPair<Span, qint64>>> seen; // list + column + folded text
    for (const QVariantList& row : rows) {
        const Span span{spanStart(row[4].toString()), spanEnd(row[5].toString()),
                        row[6].toString()};
        for (int column = 1; column <= 3; ++column) {
            QVERIFY2(!row[column].toString().isEmpty(),
                     qPrintable(QStringLiteral("Valgliste Id %1 lacks a text").arg(row[7].toInt())));
            const QString key = QStringLiteral("%1/%2/%3")
                                    .arg(row[0].toInt())
                                    .arg(column)
                                    .arg(row[column].toString().toUpper());
            for (const auto& [other, id] : std::as_const(seen[key]))
                QVERIFY2(!span.overlaps(other),
                         qPrintable(QStringLiteral("Valgliste Id %1 and %2: %3")
                                        .arg(id)
                                        .arg(row[7].toInt())
                                        .arg(key)));
            seen[key].append({span, row[7].toLongLong()});
        }
    }
    // The elective lists offer the old names up to the year before their change and the new
    // names from it, as the renaming of electives has them (the grade book converts to them).
    const Rows renamings =
        readRows(db, QStringLiteral("SELECT GammeltNavnBM, NyttNavnBM FROM NyeValgfag"));
    QVERIFY(!renamings.isEmpty());
    const QList<QPair<int, int>> changes = {{13, 2020}, {16, 2021}, {17, 2022}};
    const QString offered = QStringLiteral("SELECT COUNT(*) FROM Valgliste WHERE ListeId = ?"
                                           " AND (Skoleår = '-' OR Skoleår <= ?)"
                                           " AND (TilSkoleår = '-' OR TilSkoleår >= ?)"
                                           " AND TekstBM = ?");
    for (const auto& [list, first] : changes) {
        const QString before = QStringLiteral("%1-%2").arg(first - 1).arg(first);
        const QString after = QStringLiteral("%1-%2").arg(first).arg(first + 1);
        for (const QVariantList& r : renamings) {
            const QString what = QStringLiteral("list %1: ").arg(list);
            QVERIFY2(db.scalar(offered, {list, before, before, r[0]}).toInt() == 1,
                     qPrintable(what + r[0].toString() + u' ' + before));
            QVERIFY2(db.scalar(offered, {list, after, after, r[1]}).toInt() == 1,
                     qPrintable(what + r[1].toString() + u' ' + after));
            if (r[0] != r[1])
                QVERIFY2(db.scalar(offered, {list, after, after, r[0]}).toInt() == 0,
                         qPrintable(what + r[0].toString() + u' ' + after));
        }
    }
}

void TestReportRows::hintsAndHelpExist() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // A report's hint: 0 or NULL is none, every other id has its text in both written forms.
    const Rows missing = readRows(
        db, QStringLiteral("SELECT p.Id, p.TipsId FROM Rapporter p LEFT JOIN Tips t"
                           " ON t.Id = p.TipsId WHERE p.TipsId <> 0 AND (t.Id IS NULL"
                           " OR COALESCE(t.TekstBM, '') = '' OR COALESCE(t.TekstNN, '') = '')"));
    for (const QVariantList& row : missing)
        QFAIL(qPrintable(QStringLiteral("Rapporter Id %1: no hint %2")
                             .arg(row[0].toInt())
                             .arg(row[1].toInt())));
    // The main window's welcome hint and its help topic, the fallback of F1.
    QVERIFY(!db.scalar(QStringLiteral("SELECT TekstBM FROM Tips WHERE Id = 999"))
                 .toString()
                 .isEmpty());
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Hjelp WHERE Id = 6"
                                      " AND Innhold = TRUE AND Skjule = FALSE"
                                      " AND Tittel <> '' AND Tekst <> ''")),
             1);
}

void TestReportRows::classListColumnsRunOnEngine_data() {
    TestDb::addEngineRows();
}

void TestReportRows::classListColumnsRunOnEngine() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // One pupil of school 1 (written form BM) at post number 0001, without guardians or group.
    const qint64 klasse = db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId)"
                       " VALUES ('2010-2011', 10, '10A', 1) RETURNING Id"));
    const qint64 elev = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, PostNr, SkoleId)"
                       " VALUES ('Aas', 'Per', ?, '12345', '0001', 1) RETURNING Id"),
        {QDate(2009, 3, 5)});
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId)"
                           " VALUES (?, '2010-2011', ?, 1, 1)"),
            {elev, klasse});

    // Every catalogue column as the user-defined class list selects it, named by its field.
    const Rows catalogue = readRows(
        db, QStringLiteral("SELECT Felt, SqlSortering FROM OppsettRapportStandardverdier"
                           " WHERE Kode = 1 AND Felt NOT IN ('<Ingen>', '<Rute>') ORDER BY Id"));
    QVERIFY(catalogue.size() > 40);
    QStringList columns;
    for (const QVariantList& row : catalogue) {
        QVERIFY2(!row[1].toString().isEmpty(), qPrintable(row[0].toString()));
        columns << row[1].toString() + u' ' + row[0].toString();
    }
    Rows result;
    try {
        result = readRows(db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                  QString::fromUtf8(kClassListFrom) +
                                  QStringLiteral(" WHERE ElevAr.SkoleId = 1"));
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message() + u' ' + e.detail()));
    }
    QCOMPARE(result.size(), 1);
    auto value = [&](const char* field) {
        for (qsizetype i = 0; i < catalogue.size(); ++i)
            if (catalogue[i][0].toString() == QString::fromUtf8(field))
                return result[0][i];
        return QVariant(QStringLiteral("<no column %1>").arg(QString::fromUtf8(field)));
    };
    QCOMPARE(value("ElevFødselsnr").toString(), QStringLiteral("05030912345"));
    QCOMPARE(value("ElevNavn").toString(), QStringLiteral("Aas, Per"));
    QCOMPARE(value("ElevMålform").toString(), QStringLiteral("BM"));
    QCOMPARE(value("ElevPostNrSted").toString(), QStringLiteral("0001 OSLO"));
    QCOMPARE(value("KlasseNavn").toString(), QStringLiteral("10A"));
    QVERIFY(value("Foresatt1Navn").isNull());
}

void TestReportRows::sampleSetupsUseCatalogueFields() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    QSet<QString> fields;
    for (const QVariantList& row :
         readRows(db, QStringLiteral("SELECT Felt FROM OppsettRapportStandardverdier")))
        fields.insert(row[0].toString());

    const Rows setups =
        readRows(db, QStringLiteral("SELECT Tittel, Oppsett FROM Grunnlag_OppsettRapport"));
    QCOMPARE(setups.size(), 2);
    for (const QVariantList& setup : setups) {
        const QString title = setup[0].toString();
        const QString text = setup[1].toString();
        // Lines end with CR LF, the last one too.
        QVERIFY2(text.endsWith(QStringLiteral("\r\n")), qPrintable(title));
        QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const bool landscape = lines.contains(QStringLiteral("Papirretning=Liggende"));

        const QStringList columns = section(lines, QStringLiteral("[Oppsett]"));
        QVERIFY2(columns.size() == 11, qPrintable(title));
        QCOMPARE(columns.first(), QStringLiteral("Id;Felt;EgenTittel;AvstandVenstre;Bredde;"
                                                 "Justering;Fet;Uthev;Understrek;Skygge;Ramme"));
        int right = 0;
        for (qsizetype i = 1; i < columns.size(); ++i) {
            const QStringList v = columns[i].split(u';');
            QVERIFY2(v.size() == 11, qPrintable(title + QStringLiteral(": ") + columns[i]));
            QCOMPARE(v[0].toInt(), int(i));
            QVERIFY2(fields.contains(v[1]), qPrintable(title + QStringLiteral(": ") + v[1]));
            right += v[3].toInt() + v[4].toInt();
            for (int flag = 6; flag <= 10; ++flag)
                QVERIFY2(v[flag] == u"True" || v[flag] == u"False", qPrintable(columns[i]));
        }
        QVERIFY2(right <= (landscape ? 257 : 170), qPrintable(title + QStringLiteral(" is wider than the page")));

        const QStringList sorting = section(lines, QStringLiteral("[Sortering]"));
        QVERIFY2(sorting.size() >= 2, qPrintable(title));
        QCOMPARE(sorting.first(), QStringLiteral("Felt;Sorter;Retning"));
        for (qsizetype i = 1; i < sorting.size(); ++i) {
            const QStringList v = sorting[i].split(u';');
            QVERIFY2(v.size() == 3 && fields.contains(v[0]) && v[0] != u"<Ingen>",
                     qPrintable(title + QStringLiteral(": ") + sorting[i]));
            QVERIFY(v[2] == u"Opp" || v[2] == u"Ned");
        }
    }
}

void TestReportRows::schoolOneCopiesTheSamples() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // School 1 starts from the same settings that a new school copies.
    struct Pair {
        const char* sample;
        const char* school;
    };
    const Pair pairs[] = {
        {"SELECT Tittel, Oppsett FROM Grunnlag_OppsettRapport ORDER BY Tittel",
         "SELECT Tittel, Oppsett FROM OppsettRapport WHERE SkoleId = 1 ORDER BY Tittel"},
        {"SELECT AntKolonner, MargTopp, MargVenstre, AvstandHorisontalt, AvstandVertikalt,"
         " LappBredde, LappHøyde, MargIndreTopp, MargIndreVenstre, MargIndreHøyre, Melding,"
         " VisRamme, FontStørrelse, FontFet, MargIndreBunn FROM Grunnlag_Etikett",
         "SELECT AntKolonner, MargTopp, MargVenstre, AvstandHorisontalt, AvstandVertikalt,"
         " LappBredde, LappHøyde, MargIndreTopp, MargIndreVenstre, MargIndreHøyre, Melding,"
         " VisRamme, FontStørrelse, FontFet, MargIndreBunn FROM OppsettEtikett WHERE SkoleId = 1"},
        {"SELECT BrukAdressat, BrukPersonNr, BrukMerknad, Underskrift FROM Grunnlag_Flyttemelding",
         "SELECT BrukAdressat, BrukPersonNr, BrukMerknad, Underskrift FROM OppsettFlyttemelding"
         " WHERE SkoleId = 1"},
        {"SELECT Navn, Adressat, ToppVenstre, ToppHoyre, Innledning, Bunn, Sortering"
         " FROM Grunnlag_FlyttemeldingSide ORDER BY Sortering",
         "SELECT Navn, Adressat, ToppVenstre, ToppHoyre, Innledning, Bunn, Sortering"
         " FROM OppsettFlyttemeldingSide WHERE SkoleId = 1 ORDER BY Sortering"},
    };
    for (const Pair& pair : pairs) {
        const Rows sample = readRows(db, QString::fromUtf8(pair.sample));
        QVERIFY2(!sample.isEmpty(), pair.sample);
        QCOMPARE(readRows(db, QString::fromUtf8(pair.school)), sample);
    }
    // The transfer-notice texts use only the placeholders that the notice fills in.
    static const QRegularExpression placeholder(QStringLiteral("\\[[^\\]]*\\]"));
    const QSet<QString> known = {QStringLiteral("[Skole]"), QStringLiteral("[Kommune]"),
                                 QStringLiteral("[NySkole]"), QStringLiteral("[NyKommune]"),
                                 QStringLiteral("[Utskriftsdato]")};
    for (const QVariantList& row : readRows(db, QStringLiteral("SELECT Navn, Innledning, Bunn FROM"
                                                               " Grunnlag_FlyttemeldingSide"))) {
        for (int column = 1; column <= 2; ++column) {
            auto it = placeholder.globalMatch(row[column].toString());
            while (it.hasNext()) {
                const QString found = it.next().captured();
                QVERIFY2(known.contains(found), qPrintable(row[0].toString() + QStringLiteral(": ") + found));
            }
        }
    }
}
