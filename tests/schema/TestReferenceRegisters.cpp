#include "TestReferenceRegisters.h"

#include "schema/Catalogue.h"
#include "schema/ReferenceRegisters.h"
#include "schema/TemplateWriter.h"

#include "TestFiles.h"
#include "TestMain.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestReferenceRegisters);

namespace {

const TableRows* findTable(const QVector<TableRows>& tables, const QString& name) {
    for (const TableRows& t : tables) {
        if (t.table == name)
            return &t;
    }
    return nullptr;
}

// The row whose first (key) column equals `key`, as "column=value" pairs.
QString describeRow(const TableRows& t, const QString& key) {
    for (const QVariantList& row : t.rows) {
        if (row.front().toString() != key)
            continue;
        QStringList pairs;
        for (qsizetype c = 0; c < t.columns.size(); ++c)
            pairs << t.columns[c] + u'=' +
                         (row[c].isNull() ? QStringLiteral("∅") : row[c].toString());
        return pairs.join(u' ');
    }
    return QStringLiteral("ingen rad");
}

// One valid row per register; a test replaces or removes a file to break it.
QHash<QString, QByteArray> smallRegisters() {
    return {
        {"poststed.tsv", "Postnr\tPoststed\tKommuneNr\tFylkeNr\n0001\tOSLO\t0301\t03\n"},
        {"kommune.tsv", "KommuneNr\tKommuneNavn\tFylkeNr\tNavnAlt\tNavnPosten\n"
                        "0301\tOslo\t03\tOslo\tOSLO\n"},
        {"fylke.tsv", "FylkeNr\tFylkeNavn\tMerknad\n03\tOslo\t\n"},
        {"retningsnummer.tsv", "Land\tKode\nNorge\t+47\n"},
    };
}

bool writeFolder(const QString& folder, const QHash<QString, QByteArray>& files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!TestFiles::write(QDir(folder).filePath(it.key()), it.value()))
            return false;
    }
    return true;
}

} // namespace

void TestReferenceRegisters::realRegisters_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("row");

    QTest::newRow("Poststed") << "Poststed" << 5122 << "0001"
                              << "Postnr=0001 Poststed=OSLO KommuneNr=0301 FylkeNr=03";
    QTest::newRow("Kommune") << "Kommune" << 359 << "0301"
                             << "KommuneNr=0301 KommuneNavn=Oslo FylkeNr=03";
    QTest::newRow("Kommune, Norwegian name") << "Kommune" << 359 << "5025"
                                             << "KommuneNr=5025 KommuneNavn=Røros FylkeNr=50";
    QTest::newRow("Fylke") << "Fylke" << 17 << "03"
                           << "FylkeNr=03 FylkeNavn=Oslo";
    QTest::newRow("Fylke, Svalbard code") << "Fylke" << 17 << "21"
                                          << "FylkeNr=21 FylkeNavn=Svalbard";
    QTest::newRow("Retningsnummer") << "Retningsnummer" << 248 << "Norge"
                                    << "Land=Norge Kode=+47";
}

void TestReferenceRegisters::realRegisters() {
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QString, key);
    QFETCH(QString, row);
    QVector<TableRows> tables;
    QString error;
    QVERIFY2(readReferenceRegisters(QStringLiteral(SKOLE_REFERENCE_DIR), tables, &error),
             qPrintable(error));
    QCOMPARE(tables.size(), 4);
    const TableRows* t = findTable(tables, table);
    QVERIFY(t);
    QCOMPARE(t->rows.size(), rows);
    QCOMPARE(describeRow(*t, key), row);
}

void TestReferenceRegisters::realRegistersFitTheSchema() {
    QVector<TableRows> tables;
    QString error;
    QVERIFY2(readReferenceRegisters(QStringLiteral(SKOLE_REFERENCE_DIR), tables, &error),
             qPrintable(error));
    for (const TableRows& t : tables) {
        const TableDef* table = Schema::Catalogue::instance().table(t.table);
        QVERIFY2(table, qPrintable(t.table));
        for (qsizetype c = 0; c < t.columns.size(); ++c) {
            const FieldDef* column = table->field(t.columns[c]);
            QVERIFY2(column && column->type == FieldType::Character,
                     qPrintable(t.table + u'.' + t.columns[c]));
            // The rows must load as they are: the loader's own conversion checks the width.
            for (const QVariantList& row : t.rows) {
                QVariant value;
                QString why;
                QVERIFY2(Schema::convertValue(*column, row[c], &value, &why),
                         qPrintable(t.table + u'.' + t.columns[c] + u' ' + why));
                QCOMPARE(value, row[c]);
            }
        }
    }
}

void TestReferenceRegisters::cleansAndKeepsWithinLimits() {
    QTemporaryDir dir;
    auto files = smallRegisters();
    // Header names in another case and order; trailing blanks; a 30-letter name of two-byte
    // letters in a 30-character column; an empty non-key value.
    files["fylke.tsv"] = "Merknad\tfylkenavn\tFYLKENR\n\t" + QByteArray("Ø").repeated(30) +
                         "  \t03\n-\tAgder \t42\n";
    files["retningsnummer.tsv"] = "Land\tKode\nNorge\t\n";
    QVERIFY(writeFolder(dir.path(), files));
    QVector<TableRows> tables;
    QString error;
    QVERIFY2(readReferenceRegisters(dir.path(), tables, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    const TableRows* fylke = findTable(tables, QStringLiteral("Fylke"));
    QVERIFY(fylke);
    QCOMPARE(fylke->columns, QStringList({"FylkeNr", "FylkeNavn"}));
    QCOMPARE(describeRow(*fylke, "03"), "FylkeNr=03 FylkeNavn=" + QString(30, u'Ø'));
    QCOMPARE(describeRow(*fylke, "42"), "FylkeNr=42 FylkeNavn=Agder");
    const TableRows* codes = findTable(tables, QStringLiteral("Retningsnummer"));
    QVERIFY(codes);
    QCOMPARE(describeRow(*codes, "Norge"), "Land=Norge Kode=∅");
}

void TestReferenceRegisters::rejects_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // null: the file is missing
    QTest::addColumn<QString>("message");    // {dir} stands for the folder

    QTest::newRow("missing file") << "kommune.tsv" << QByteArray()
                                  << "Finner ikke filen kommune.tsv i mappen {dir}.";
    QTest::newRow("over-wide value")
        << "fylke.tsv" << QByteArray("FylkeNr\tFylkeNavn\n03\tOslo\n15\t" + QByteArray(31, 'x'))
        << "fylke.tsv, linje 3: verdien «" + QString(31, u'x') +
               "» er for lang for kolonnen FylkeNavn (31 tegn, høyst 30).";
    QTest::newRow("over-wide key") << "poststed.tsv"
                                   << QByteArray("Postnr\tPoststed\tKommuneNr\tFylkeNr\n"
                                                 "00010\tOSLO\t0301\t03\n")
                                   << "poststed.tsv, linje 2: verdien «00010» er for lang for "
                                      "kolonnen Postnr (5 tegn, høyst 4).";
    QTest::newRow("duplicate key")
        << "poststed.tsv"
        << QByteArray("Postnr\tPoststed\tKommuneNr\tFylkeNr\n0001\tOSLO\t0301\t03\n"
                      "0010\tOSLO\t0301\t03\n0001 \tOSLO\t0301\t03\n")
        << "poststed.tsv, linje 4: Postnr «0001» finnes allerede på linje 2.";
    QTest::newRow("duplicate key in another case")
        << "retningsnummer.tsv" << QByteArray("Land\tKode\nNorge\t+47\nNORGE\t+47\n")
        << "retningsnummer.tsv, linje 3: Land «NORGE» finnes allerede på linje 2.";
    QTest::newRow("empty key") << "fylke.tsv" << QByteArray("FylkeNr\tFylkeNavn\n \tOslo\n")
                               << "fylke.tsv, linje 2: FylkeNr mangler.";
    QTest::newRow("missing column")
        << "kommune.tsv" << QByteArray("KommuneNr\tNavn\tFylkeNr\n0301\tOslo\t03\n")
        << "kommune.tsv: kolonnen KommuneNavn mangler i overskriften.";
    QTest::newRow("ragged row") << "retningsnummer.tsv"
                                << QByteArray("Land\tKode\nNorge\t+47\nSverige\n")
                                << "retningsnummer.tsv, Linje 3: raden har 1 felt, men "
                                   "overskriften har 2.";
}

void TestReferenceRegisters::rejects() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    auto files = smallRegisters();
    if (content.isNull())
        files.remove(file);
    else
        files[file] = content;
    QVERIFY(writeFolder(dir.path(), files));
    QVector<TableRows> tables{TableRows{QStringLiteral("old"), {}, {}}};
    QString error;
    QVERIFY(!readReferenceRegisters(dir.path(), tables, &error));
    QCOMPARE(error, QString(message).replace(QStringLiteral("{dir}"),
                                             QDir::toNativeSeparators(dir.path())));
    QVERIFY(tables.isEmpty());
}
