#include "TestElevimport.h"

#include "Fiendtlig.h"
#include "Motorfeil.h"
#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestSvar.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "exchange/Elevimport.h"
#include "exchange/FRMImport.h"
#include "exchange/Oppdateringsimport.h"
#include "exchange/Registrering.h"
#include "platform/db/BulkInsert.h"
#include "platform/sheet/XlsReader.h"
#include "platform/text/Encoding.h"
#include "schema/Catalogue.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

SKOLE_TEST(TestElevimport);

using namespace Elevimport;

namespace {

const QString kAr = QStringLiteral("2010-2011");
// A class list as a spreadsheet program writes it: heading, four pupils, footing.
const QString kKlasseliste = QStringLiteral("tests/exchange/data/klasseliste.xls");

Felttabell felt() {
    return InitDataArray(Malform::Bokmal, kAr);
}

// The entries a header line gives a column, as "entry:column".
QStringList treff(const QString& overskrift) {
    Felttabell f = felt();
    MatchOverskrift(f, overskrift);
    QStringList ut;
    for (int n = 1; n <= kAntallFelt; ++n)
        if (f[n].Nr)
            ut << QStringLiteral("%1:%2").arg(n).arg(f[n].Nr);
    return ut;
}

// Joins lines with CR LF, as files from Windows programs come.
QString linjer(std::initializer_list<const char*> l) {
    QStringList ut;
    for (const char* s : l)
        ut << QString::fromUtf8(s);
    return ut.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString skrivFil(const QTemporaryDir& mappe, const char* navn, const QByteArray& innhold) {
    const QString fil = mappe.filePath(QString::fromUtf8(navn));
    QFile f(fil);
    if (!f.open(QIODevice::WriteOnly) || f.write(innhold) != innhold.size())
        QTest::qFail("could not write the fixture file", __FILE__, __LINE__);
    return fil;
}

int antall(Database& db, const char* tabell) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId = 1")
                    .arg(QString::fromUtf8(tabell)))
        .toInt();
}

// "table rows" of the four tables an import writes.
QString antaller(Database& db) {
    return QStringLiteral("Klasse %1, Elev %2, Foresatt %3, ElevAr %4")
        .arg(antall(db, "Klasse"))
        .arg(antall(db, "Elev"))
        .arg(antall(db, "Foresatt"))
        .arg(antall(db, "ElevAr"));
}

// One text per row of the query, its columns joined by "|" (null as "-", dates ISO, logicals
// and whole numbers plainly).
QStringList rader(Database& db, const QString& sql) {
    QSqlQuery q = db.exec(sql);
    QStringList ut;
    while (q.next()) {
        QStringList rad;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                rad << QStringLiteral("-");
            else if (v.typeId() == QMetaType::QDate)
                rad << v.toDate().toString(Qt::ISODate);
            else
                rad << v.toString();
        }
        ut << rad.join(u'|');
    }
    return ut;
}

Resultat importer(Database& db, const QString& tekst, QStringList* meldinger = nullptr,
                  const std::function<void(Valg&)>& endre = {}) {
    Forhandsvisning kilde = LesTekst(tekst, felt(), kAr);
    Valg valg = StartValg(kilde.felt);
    if (endre)
        endre(valg);
    return OverforData(db, kilde, valg, {1, kAr, Malform::Bokmal}, [&](const QString& m) {
        if (meldinger)
            *meldinger << m;
    });
}

// Two siblings with one guardian, a pupil already in the school, a line cut short, a pupil in
// two classes.
const QString kElevfil = linjer({
    "Skoleår;Klassenavn;Nr;Etternavn;Fornavn;Født;Personnr;Foresatt1Navn;Foresatt1Mobil;Kjønn;"
    "FriJaNei1;Merknad;Adresse",
    "2010-2011;8A;1;Ærlig;Åse;17052000;12345;Øyvind Ærlig;99887766;;True;Én/nTo/NTre;Storgata 1",
    "2010-2011;8A;2;Ærlig;Per;01022002;22344;Øyvind Ærlig;99887766;J;true;;Storgata 1",
    "2010-2011;7B;3;Uten;Dato",
    "2010-2011;8A;4;Gammel;Navn;04032001;55555;;;;;;Ny vei",
    "2010-2011;7B;5;Ærlig;Åse;17052000;12345;Øyvind Ærlig;99887766;;True;Én/nTo/NTre;Storgata 1",
});

const QString kElevSql = QStringLiteral(
    "SELECT Etternavn, Fornavn, Født, PersonNr, Kjonn, CASE WHEN FriJaNei1 THEN 'ja' ELSE 'nei' "
    "END, Merknad, Adresse, CASE WHEN Foresatt1Id > 0 THEN 'F' ELSE '-' END, "
    "CASE WHEN TilVIGO THEN 'VIGO' ELSE '-' END FROM Elev WHERE SkoleId = 1 ORDER BY Id");

// ---- A workbook built by hand: what spreadsheet programs write beyond our fixture files ----

void leggTil16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void leggTil32(QByteArray& b, quint32 v) {
    leggTil16(b, quint16(v & 0xFFFF));
    leggTil16(b, quint16(v >> 16));
}

QByteArray post(quint16 type, const QByteArray& data) {
    QByteArray b;
    leggTil16(b, type);
    leggTil16(b, quint16(data.size()));
    return b + data;
}

QByteArray celle(quint16 rad, quint16 kolonne, quint16 xf = 15) {
    QByteArray b;
    leggTil16(b, rad);
    leggTil16(b, kolonne);
    leggTil16(b, xf);
    return b;
}

QByteArray smal(const char* latin) {
    return QByteArray(latin);
}

QByteArray bred(const QString& tekst) {
    QByteArray b;
    for (QChar c : tekst)
        leggTil16(b, c.unicode());
    return b;
}

// A BIFF8 workbook: shared strings split over a CONTINUE record in the middle of a wide text,
// a date format, and a sheet whose used range starts at row 3, column 2.
QByteArray arbeidsbok() {
    QByteArray bof;
    leggTil16(bof, 0x0600);
    leggTil16(bof, 0x0005);
    bof.append(12, '\0');
    QByteArray sst;
    leggTil32(sst, 3);
    leggTil32(sst, 3);
    leggTil16(sst, 10);
    sst.append('\0').append(smal("Klasse, 7B"));
    leggTil16(sst, 17);
    sst.append('\x01').append(bred(QStringLiteral("Åse Ø")));
    QByteArray fortsatt(1, '\0'); // the rest of the text, narrow
    fortsatt.append(smal("yvindsdatter"));
    leggTil16(fortsatt, 5);
    fortsatt.append('\x08'); // one formatting run after the characters
    leggTil16(fortsatt, 1);
    fortsatt.append("\xC6rlig", 5);
    leggTil32(fortsatt, 0);
    QByteArray xf;
    leggTil16(xf, 0);
    leggTil16(xf, 14); // a built-in date format
    xf.append(16, '\0');

    QByteArray ark = post(0x0809, bof);
    QByteArray dim;
    leggTil32(dim, 2);
    leggTil32(dim, 6);
    leggTil16(dim, 1);
    leggTil16(dim, 3);
    leggTil16(dim, 0);
    ark += post(0x0200, dim);
    const int tekstceller[][3] = {{2, 1, 0}, {3, 1, 1}, {3, 2, 2}}; // row, column, string
    for (const auto& t : tekstceller) {
        QByteArray c = celle(quint16(t[0]), quint16(t[1]));
        leggTil32(c, quint32(t[2]));
        ark += post(0x00FD, c);
    }
    QByteArray formel = celle(2, 2);
    formel.append(char(0)).append(5, '\0').append("\xFF\xFF", 2).append(8, '\0');
    ark += post(0x0006, formel);
    QByteArray streng;
    leggTil16(streng, 3);
    streng.append('\0').append("Sum");
    ark += post(0x0207, streng);
    QByteArray mulrk;
    leggTil16(mulrk, 4);
    leggTil16(mulrk, 1);
    leggTil16(mulrk, 15);
    leggTil32(mulrk, (42u << 2) | 2u);
    leggTil16(mulrk, 15);
    leggTil32(mulrk, (150u << 2) | 3u); // 1.5, stored as 150 hundredths
    leggTil16(mulrk, 2);
    ark += post(0x00BD, mulrk);
    QByteArray dato = celle(5, 1, 0);
    const double serie = 36663;
    dato.append(reinterpret_cast<const char*>(&serie), 8);
    ark += post(0x0203, dato);
    QByteArray sann = celle(5, 2);
    sann.append('\x01').append('\0');
    ark += post(0x0205, sann);
    ark += post(0x000A, {});

    QByteArray globale =
        post(0x0809, bof) + post(0x00E0, xf) + post(0x00FC, sst) + post(0x003C, fortsatt);
    QByteArray arkPost;
    // The sheet starts after this record (4 + 9 bytes) and the EOF record (4 bytes).
    leggTil32(arkPost, quint32(globale.size() + 13 + 4));
    arkPost.append('\0').append('\0').append('\x01').append('\0').append("A", 1);
    globale += post(0x0085, arkPost) + post(0x000A, {});
    return globale + ark;
}

// The workbook stream in a compound file of 512-byte sectors: FAT, directory, stream.
QByteArray sammensattFil(QByteArray strom) {
    strom.append(qMax<qsizetype>(0, 4096 - strom.size()), '\0'); // kept out of the mini stream
    const quint32 storrelse = quint32(strom.size());
    strom.append((512 - strom.size() % 512) % 512, '\0');
    const quint32 sektorer = quint32(strom.size() / 512);
    QByteArray hode("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    hode.append(16, '\0');
    leggTil16(hode, 0x3E);
    leggTil16(hode, 3);
    leggTil16(hode, 0xFFFE);
    leggTil16(hode, 9);
    leggTil16(hode, 6);
    hode.append(10, '\0');
    leggTil32(hode, 1); // FAT sectors
    leggTil32(hode, 1); // first directory sector
    leggTil32(hode, 0);
    leggTil32(hode, 4096);
    leggTil32(hode, 0xFFFFFFFE);
    leggTil32(hode, 0);
    leggTil32(hode, 0xFFFFFFFE);
    leggTil32(hode, 0);
    leggTil32(hode, 0); // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        leggTil32(hode, 0xFFFFFFFF);
    QByteArray fat;
    leggTil32(fat, 0xFFFFFFFD);
    leggTil32(fat, 0xFFFFFFFE);
    for (quint32 i = 0; i < sektorer; ++i)
        leggTil32(fat, i + 1 < sektorer ? i + 3 : 0xFFFFFFFE);
    fat.append(512 - fat.size(), '\xFF');
    const auto oppforing = [](const QString& navn, char type, quint32 start, quint32 lengde) {
        QByteArray e = bred(navn);
        e.append(64 - e.size(), '\0');
        leggTil16(e, quint16((navn.size() + 1) * 2));
        e.append(type).append('\x01');
        e.append(48, '\xFF');
        e.resize(116, '\0');
        leggTil32(e, start);
        leggTil32(e, lengde);
        leggTil32(e, 0);
        return e;
    };
    QByteArray katalog = oppforing(QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0) +
                         oppforing(QStringLiteral("Workbook"), 2, 2, storrelse);
    katalog.append(512 - katalog.size(), '\0');
    return hode + fat + katalog + strom;
}

// A workbook of one column of date cells (built-in format 14) in the 1900 or the 1904
// calendar, the serial days as a spreadsheet program stores them.
QByteArray datobok(const QVector<double>& dager, bool kalender1904) {
    QByteArray bof;
    leggTil16(bof, 0x0600);
    leggTil16(bof, 0x0005);
    bof.append(12, '\0');
    QByteArray xf;
    leggTil16(xf, 0);
    leggTil16(xf, 14);
    xf.append(16, '\0');
    QByteArray kalender;
    leggTil16(kalender, kalender1904 ? 1 : 0);
    QByteArray ark = post(0x0809, bof);
    QByteArray dim;
    leggTil32(dim, 0);
    leggTil32(dim, quint32(dager.size()));
    leggTil16(dim, 0);
    leggTil16(dim, 1);
    leggTil16(dim, 0);
    ark += post(0x0200, dim);
    for (int i = 0; i < dager.size(); ++i) {
        QByteArray c = celle(quint16(i), 0, 0);
        c.append(reinterpret_cast<const char*>(&dager[i]), 8);
        ark += post(0x0203, c);
    }
    ark += post(0x000A, {});
    QByteArray globale = post(0x0809, bof) + post(0x00E0, xf) + post(0x0022, kalender);
    QByteArray arkPost;
    leggTil32(arkPost, quint32(globale.size() + 13 + 4));
    arkPost.append('\0').append('\0').append('\x01').append('\0').append("A", 1);
    globale += post(0x0085, arkPost) + post(0x000A, {});
    return sammensattFil(globale + ark);
}

} // namespace

// ---- Reading ------------------------------------------------------------------------------

void TestElevimport::hjelpere_data() {
    QTest::addColumn<QString>("hva");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("ut");
    const auto rad = [](const char* navn, const char* hva, const char* inn, const char* ut) {
        QTest::newRow(navn) << QString::fromUtf8(hva) << QString::fromUtf8(inn)
                            << QString::fromUtf8(ut);
    };
    rad("antall: one more than the semicolons", "AntallFelt", "a;;b", "3");
    rad("antall: empty line", "AntallFelt", "", "1");
    rad("felt: trimmed", "HentFelt 2", "a; b c ;d", "b c");
    rad("felt: beyond the line", "HentFelt 4", "a;b", "");
    rad("felt: number 0", "HentFelt 0", "a;b", "");
    rad("felt: no quoting", "HentFelt 2", "\"a;b\";c", "b\"");
    rad("trinn: leading digits", "NavnTilTrinn", "10B", "10");
    rad("trinn: none in front", "NavnTilTrinn", "B10", "");
    rad("dato: eight digits", "LagDato", "17052000", "17.05.2000");
    rad("dato: with full stops", "LagDato", "1.5.2000", "1.5.2000");
    rad("dato: year first is cut", "LagDato", "2000-05-17", "20.00.-05-17");
    rad("etternavn: comma", "Etternavn", "Hansen, Per Olav", "Hansen");
    rad("etternavn: blank", "Etternavn", "Hansen Per Olav", "Hansen");
    rad("etternavn: one word", "Etternavn", "Hansen", "");
    rad("fornavn: comma", "Fornavn", "Hansen, Per Olav", "Per Olav");
    rad("fornavn: blank", "Fornavn", "Hansen Per Olav", "Per Olav");
    rad("fornavn: one word", "Fornavn", "Hansen", "Hansen");
}

void TestElevimport::hjelpere() {
    QFETCH(QString, hva);
    QFETCH(QString, inn);
    QFETCH(QString, ut);
    QString svar;
    if (hva == QStringLiteral("AntallFelt"))
        svar = QString::number(AntallFelt(inn));
    else if (hva.startsWith(QStringLiteral("HentFelt")))
        svar = HentFelt(inn, hva.section(u' ', 1).toInt());
    else if (hva == QStringLiteral("NavnTilTrinn"))
        svar = NavnTilTrinn(inn);
    else if (hva == QStringLiteral("LagDato"))
        svar = LagDato(inn);
    else if (hva == QStringLiteral("Etternavn"))
        svar = Etternavn(inn);
    else
        svar = Fornavn(inn);
    QCOMPARE(svar, ut);
}

void TestElevimport::overskrift() {
    // Names are compared whole and without case; "Navn" is no guardian's name and "Malform"
    // is not "Målform".
    QCOMPARE(treff(QStringLiteral("etternavn;FORNAVN;Født;Personnr;Klassenavn;Navn;Malform")),
             QStringList({"3:5", "5:1", "6:2", "7:3", "8:4"}));
    QCOMPARE(treff(QStringLiteral("Målform; føresett1namn ;Nr;E-post")),
             QStringList({"4:3", "12:4", "13:2", "39:1"}));
    // When two columns name one entry, the later wins.
    QCOMPARE(treff(QStringLiteral("Skole;SkoleNavn")), QStringList({"34:2"}));
}

void TestElevimport::forhandsvisning() {
    const Forhandsvisning f = LesTekst(
        linjer({"Skoleår;Klassenavn;Etternavn;Klassetrinn;Adresse", "2009-2010;7B;Ås;;Vei 1", "",
                "2009-201;Gruppe A;Bø", "2009-2010;;Li;9", "   ", "2009-2010;7B;Ny"}),
        felt(), kAr);
    // The blank lines are no pupils; the short line gets the required columns' fixed values.
    QCOMPARE(f.rader.size(), 4);
    const auto kolonner = [&](int rad) {
        const Forhandsrad& r = f.rader[rad];
        return QStringList{r[0], r[1], r[2], r[3], r[4], r[5], r[9]};
    };
    QCOMPARE(kolonner(0), QStringList({"1", "2009-2010", "7", "7B", "", "Ås", "Vei 1"}));
    QCOMPARE(kolonner(1), QStringList({"2", kAr, "10", "Gruppe A", "", "Bø", ""}));
    QCOMPARE(kolonner(2), QStringList({"3", "2009-2010", "9", "<Ny>", "", "Li", ""}));
    QStringList klasser;
    for (const TKlasser& k : f.klasser)
        klasser << QStringLiteral("%1 %2 %3").arg(k.SkoleAr, k.Navn).arg(k.KlasseTrinn);
    QCOMPARE(klasser, QStringList({"2009-2010 7B 7", kAr + " Gruppe A 10", "2009-2010 <Ny> 9"}));
    // Boxes: ticked for the columns the file has and for the required ones.
    const Valg v = StartValg(f.felt);
    QVERIFY(v[1] && v[2] && v[3] && v[5] && v[9]);
    QVERIFY(!v[4] && !v[6] && !v[13]);
    QVERIFY(Tatt(v, 52) == v[11]);
}

void TestElevimport::tegnsett_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString tekst = QStringLiteral("Etternavn;Fornavn\r\nÆrlig;Åse Øy\r\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + tekst.toUtf8();
    QTest::newRow("UTF-8 without BOM") << tekst.toUtf8();
    QTest::newRow("Windows code page") << encodeWindows1252(tekst);
    QTest::newRow("UTF-16 little-endian") << QByteArray(
        QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(tekst));
    QTest::newRow("UTF-16 big-endian") << QByteArray(
        QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(tekst));
    QTest::newRow("UTF-16 little-endian without BOM")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(tekst));
    QTest::newRow("UTF-16 big-endian without BOM")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(tekst));
    // "A" and a combining ring above, as some programs write "Å": read as the one letter.
    QTest::newRow("UTF-8 decomposed")
        << QStringLiteral("Etternavn;Fornavn\r\nÆrlig;A\u030Ase Øy\r\n").toUtf8();
    QTest::newRow("Windows code page with a UTF-8 line")
        << encodeWindows1252(QStringLiteral("Etternavn;Fornavn\r\n")) +
               QStringLiteral("Ærlig;Åse Øy\r\n").toUtf8() +
               encodeWindows1252(QStringLiteral("Bø;Kåre\r\n"));
}

void TestElevimport::tegnsett() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir mappe;
    QString tekst;
    QString feil;
    QVERIFY(LesTekstfil(skrivFil(mappe, "elever.txt", bytes), tekst, &feil));
    const Forhandsvisning f = LesTekst(tekst, felt(), kAr);
    // The BOM must not hide the first header from the field table.
    QCOMPARE(f.felt[5].Nr, 1);
    QVERIFY(!f.rader.isEmpty());
    QCOMPARE(f.rader[0][5] + u'|' + f.rader[0][6], QStringLiteral("Ærlig|Åse Øy"));
    if (f.rader.size() > 1)
        QCOMPARE(f.rader[1][5] + u'|' + f.rader[1][6], QStringLiteral("Bø|Kåre"));
    QCOMPARE(f.hoppetOver.sum(), 0);

    const QString mangler = mappe.filePath(QStringLiteral("finnes.ikke"));
    QVERIFY(!LesTekstfil(mangler, tekst, &feil));
    QCOMPARE(feil, QStringLiteral("Kan ikke lese filen %1: filen finnes ikke.")
                       .arg(QDir::toNativeSeparators(mangler)));
}

void TestElevimport::klasseliste() {
    // Rows 1-5 are the list's heading, the last four its footing.
    QVector<QStringList> celler(12, QStringList(17));
    celler[0][10] = QStringLiteral("Klasse, 5B Solsiden");
    QStringList& elev = celler[5];
    elev[0] = QStringLiteral("Ærlig");
    elev[1] = QStringLiteral("Åse");
    elev[3] = QStringLiteral("05/17/2000");
    elev[4] = QStringLiteral("17050012345");
    elev[5] = QStringLiteral("J");
    elev[9] = QStringLiteral("Storgata 1, 0150 , Oslo");
    elev[11] = QStringLiteral("aase@skole.no");
    elev[13] = QStringLiteral("22 33 44 55");
    elev[15] = QStringLiteral("Øyvind Ærlig: 99887766, oy@ex.no\nEva Ærlig: 44556677");
    elev[16] = QStringLiteral("Bestemor");
    const Forhandsvisning f = LesKlasseliste(celler, felt(), kAr);
    QCOMPARE(f.klasser.size(), 1);
    QCOMPARE(f.klasser[0].Navn + u'|' + QString::number(f.klasser[0].KlasseTrinn),
             QStringLiteral("5B Solsiden|5"));
    // The two rows without a name are no pupils; they are counted for the user.
    QCOMPARE(f.rader.size(), 1);
    QCOMPARE(f.hoppetOver.utenNavn, 2);
    const Forhandsrad& r = f.rader[0];
    const QList<int> kolonner{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 25, 23, 18, 26, 24, 27};
    QStringList ut;
    for (int k : kolonner)
        ut << r[k];
    QCOMPARE(ut, QStringList({"1",
                              kAr,
                              "5",
                              "5B Solsiden",
                              "0",
                              "Ærlig",
                              "Åse",
                              "17.05.2000",
                              "12345",
                              "Storgata 1",
                              "0150",
                              "22 33 44 55",
                              "aase@skole.no",
                              "Øyvind Ærlig",
                              "99887766",
                              "oy@ex.no",
                              "Eva Ærlig",
                              "44556677",
                              "",
                              "J"}));
    QCOMPARE(r[36], QStringLiteral("Kontaktpersoner:\nBestemor"));

    // Nine rows or fewer: no pupils, but the class is there; a class without digits is level 1.
    celler.resize(9);
    celler[0][10] = QStringLiteral("Klasse, Gruppe A");
    const Forhandsvisning liten = LesKlasseliste(celler, felt(), kAr);
    QCOMPARE(liten.rader.size(), 0);
    QCOMPARE(liten.klasser[0].KlasseTrinn, 1);
}

void TestElevimport::klasselisteFodselsdato_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("celle");
    QTest::addColumn<QString>("forhandsvist");
    QTest::addColumn<QString>("melding");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("dato") << "05/17/2000"
                    << "17.05.2000"
                    << "";
        row("dag 0") << "01/00/1900"
                     << "før 01.01.1900"
                     << "Fødselsdatoen før 01.01.1900 på eleven Ærlig, Åse er ugyldig!";
        row("dag under 0") << "-3"
                           << "før 01.01.1900"
                           << "Fødselsdatoen før 01.01.1900 på eleven Ærlig, Åse er ugyldig!";
        row("tom") << ""
                   << ""
                   << "";
    });
}

// The spreadsheet's calendar begins on 1 January 1900: a birth date on its day 0 or before it
// is said to be before 1900, in the preview and in the message, and the pupil comes without it.
void TestElevimport::klasselisteFodselsdato() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, celle);
    QFETCH(QString, forhandsvist);
    QFETCH(QString, melding);
    QVector<QStringList> celler(10, QStringList(17));
    celler[0][10] = QStringLiteral("Klasse, 5B");
    celler[5][0] = QStringLiteral("Ærlig");
    celler[5][1] = QStringLiteral("Åse");
    celler[5][3] = celle;
    Forhandsvisning f = LesKlasseliste(celler, felt(), kAr);
    QCOMPARE(f.rader.size(), 1);
    QCOMPARE(f.rader[0][7], forhandsvist);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    QStringList sagt;
    OverforData(s.db(), f, StartValg(f.felt), {1, kAr, Malform::Bokmal},
                [&](const QString& m) { sagt << m; });
    QCOMPARE(sagt, melding.isEmpty() ? QStringList() : QStringList{melding});
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT Etternavn, Født FROM Elev")),
             QStringList{QStringLiteral("Ærlig|") +
                         (melding.isEmpty() && !celle.isEmpty() ? "2000-05-17" : "-")});
}

// The class cell (row 1, column 11) is "Klasse, <name>" in the list's layout; a cell without
// "," is the class itself, an empty one the class "<Ny>" as an empty class field of a text file.
void TestElevimport::klassecelle_data() {
    QTest::addColumn<QString>("celle");
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<int>("trinn");
    QTest::newRow("med komma") << "Klasse, 5B Solsiden"
                               << "5B Solsiden" << 5;
    QTest::newRow("uten komma") << " 7B "
                                << "7B" << 7;
    QTest::newRow("tom") << ""
                         << "<Ny>" << 1;
    QTest::newRow("tomt etter komma") << "Klasse,"
                                      << "<Ny>" << 1;
}

void TestElevimport::klassecelle() {
    QFETCH(QString, celle);
    QFETCH(QString, klasse);
    QFETCH(int, trinn);
    QVector<QStringList> celler(11, QStringList(17));
    celler[0][10] = celle;
    celler[5][0] = QStringLiteral("Ærlig");
    const Forhandsvisning f = LesKlasseliste(celler, felt(), kAr);
    QCOMPARE(f.klasser.size(), 1);
    QCOMPARE(f.klasser[0].Navn, klasse);
    QCOMPARE(f.klasser[0].KlasseTrinn, trinn);
    QCOMPARE(f.rader.size(), 1);
    QCOMPARE(f.rader[0][3], klasse);
}

void TestElevimport::regneark() {
    QVector<QStringList> celler;
    QString feil;
    QVERIFY2(readXlsFirstSheet(ReferenceFile::path(kKlasseliste), celler, &feil), qPrintable(feil));
    QCOMPARE(celler.size(), 13);
    QCOMPARE(celler[0].size(), 17);
    const Forhandsvisning f = LesKlasseliste(celler, felt(), kAr);
    QCOMPARE(f.klasser[0].Navn, QStringLiteral("7B Ørneredet"));
    QStringList ut;
    for (const Forhandsrad& r : f.rader)
        ut << QStringList{r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[13], r[18]}.join(u'|');
    // Texts from the shared strings, a date cell, numbers as their digits, line feeds kept.
    QCOMPARE(ut, QStringList({"Ærlig|Åse|17.05.2000|12345|Storgata 1|0150|22 33 44 55|Øyvind "
                              "Ærlig|Eva Ærlig",
                              "Bø|Per|03.02.2001|12346||||Kari Bø|", "Li|Tom|||||||",
                              "Sæther|Kåre|24.12.2000|54321|Torget 3|7010|1234.5||"}));

    // So many texts that the shared strings run over several records, wide and narrow.
    QVERIFY(readXlsFirstSheet(ReferenceFile::path(QStringLiteral("tests/exchange/data/mange.xls")),
                              celler, &feil));
    QCOMPARE(celler.size(), 400);
    for (int i = 1; i <= 400; ++i) {
        const QString vent = i % 2
                                 ? QStringLiteral("Elev %1 Ærlig Østby Ålesund langt navn").arg(i)
                                 : QStringLiteral("Pupil %1 plain ascii text that is long").arg(i);
        QCOMPARE(celler[i - 1].value(0), vent);
    }

    // Date cells as two other writers store them: a book small enough for the compound file's
    // mini stream in the 1900 calendar (days 0, 1, 15.75, 59, 60, 61, 36663), and one in the
    // 1904 calendar (days 0, 59, 60, 35201).
    QVERIFY2(
        readXlsFirstSheet(ReferenceFile::path(QStringLiteral("tests/exchange/data/datoer1900.xls")),
                          celler, &feil),
        qPrintable(feil));
    QCOMPARE(celler, (QVector<QStringList>{{"01/00/1900"},
                                           {"01/01/1900"},
                                           {"01/15/1900"},
                                           {"02/28/1900"},
                                           {"02/29/1900"},
                                           {"03/01/1900"},
                                           {"05/17/2000"}}));
    QVERIFY2(
        readXlsFirstSheet(ReferenceFile::path(QStringLiteral("tests/exchange/data/datoer1904.xls")),
                          celler, &feil),
        qPrintable(feil));
    QCOMPARE(celler, (QVector<QStringList>{
                         {"01/01/1904"}, {"02/29/1904"}, {"03/01/1904"}, {"05/17/2000"}}));

    QVERIFY2(readXlsFirstSheet(sammensattFil(arbeidsbok()), celler, &feil), qPrintable(feil));
    QCOMPARE(celler, (QVector<QStringList>{{"Klasse, 7B", "Sum"},
                                           {"Åse Øyvindsdatter", "Ærlig"},
                                           {"42", "1.5"},
                                           {"05/17/2000", "TRUE"}}));

    QFile fil(ReferenceFile::path(kKlasseliste));
    QVERIFY(fil.open(QIODevice::ReadOnly));
    const QByteArray bytes = fil.readAll();
    QVERIFY(!readXlsFirstSheet(bytes.left(bytes.size() / 2), celler, &feil));
    // Damage anywhere gives an answer, never a crash or a hang.
    for (const QByteArray& hel : {bytes, sammensattFil(arbeidsbok())})
        for (qsizetype i = 0; i < hel.size(); i += 7) {
            QByteArray skadet = hel;
            skadet.replace(i, 4, QByteArray(4, '\xFF'));
            readXlsFirstSheet(skadet, celler, &feil);
            skadet.replace(i, 4, QByteArray(4, '\x00'));
            readXlsFirstSheet(skadet, celler, &feil);
        }
    QVERIFY(!readXlsFirstSheet(QByteArray("Etternavn;Fornavn\n"), celler, &feil));
}

// Date cells as another spreadsheet program writes them: the 1900 calendar counts 1 January
// 1900 as day 1 and has a 29 February 1900 (day 60) that never was; the 1904 calendar has no
// such day. Day 0 and day 60 come out as the spreadsheet shows them, which no reader takes for
// a date.
void TestElevimport::regnearkDatoer_data() {
    QTest::addColumn<bool>("kalender1904");
    QTest::addColumn<double>("dag");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("1900: dag 0") << false << 0.0 << "01/00/1900";
    QTest::newRow("1900: 1. januar") << false << 1.0 << "01/01/1900";
    QTest::newRow("1900: 15. januar, med klokkeslett") << false << 15.75 << "01/15/1900";
    QTest::newRow("1900: 28. februar") << false << 59.0 << "02/28/1900";
    QTest::newRow("1900: 29. februar") << false << 60.0 << "02/29/1900";
    QTest::newRow("1900: 1. mars") << false << 61.0 << "03/01/1900";
    QTest::newRow("1900: 17. mai 2000") << false << 36663.0 << "05/17/2000";
    QTest::newRow("1904: dag 0") << true << 0.0 << "01/01/1904";
    QTest::newRow("1904: dag 59") << true << 59.0 << "02/29/1904";
    QTest::newRow("1904: dag 60") << true << 60.0 << "03/01/1904";
}

void TestElevimport::regnearkDatoer() {
    QFETCH(bool, kalender1904);
    QFETCH(double, dag);
    QFETCH(QString, tekst);
    QVector<QStringList> celler;
    QString feil;
    QVERIFY2(readXlsFirstSheet(datobok({dag}, kalender1904), celler, &feil), qPrintable(feil));
    QCOMPARE(celler, QVector<QStringList>{{tekst}});
}

// Rows that are no pupil are left out of the preview and counted by reason; a file in which
// no column is known gives nothing at all.
void TestElevimport::hoppetOver() {
    const QString tekst =
        linjer({"Klassenavn;Etternavn;Fornavn;Adresse", "8A;Ås;Ola;Vei 1", "8A;;;Vei 2", "8A; ; ;",
                "8A;Bø;\x01"
                "Eva;Vei 3",
                "8A;Li;Tor"}) +
        QStringLiteral("8A;Dal");
    const Forhandsvisning f = LesTekst(tekst, felt(), kAr);
    QStringList navn;
    for (const Forhandsrad& r : f.rader)
        navn << r[5] + u' ' + r[6];
    QCOMPARE(navn, QStringList({"Ås Ola", "Li Tor"}));
    QCOMPARE(f.klasser.size(), 1);
    QCOMPARE(HoppetOverTekst(f.hoppetOver, Malform::Bokmal),
             QStringLiteral("4 rader i filen er hoppet over: 2 uten navn, 1 med tegn som ikke "
                            "hører hjemme i en tekstfil, 1 avkuttet på slutten av filen (filen er "
                            "ikke hel)."));
    QCOMPARE(HoppetOverTekst({}, Malform::Bokmal), QString());
    // One row is "1 rad"; lines that no encoding explains are named.
    HoppetOver h;
    h.annenKoding = {3, 7};
    h.forLang = 1;
    QCOMPARE(HoppetOverTekst(h, Malform::Bokmal),
             QStringLiteral("3 rader i filen er hoppet over: 2 med tegn som verken kan leses som "
                            "UTF-8 eller som Windows-1252 (linje 3, 7), 1 med for lang linje."));
    h.forLang = 0;
    h.annenKoding = {12};
    QCOMPARE(HoppetOverTekst(h, Malform::Nynorsk),
             QStringLiteral("1 rad i fila er hoppa over: 1 med teikn som korkje kan lesast som "
                            "UTF-8 eller som Windows-1252 (linje 12)."));
}

// A header naming no known column: what the file looks like instead, and which files the
// import reads, in both written forms.
void TestElevimport::ukjenteKolonner_data() {
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<int>("malform");
    QTest::addColumn<QString>("melding");
    const QString leser = QStringLiteral(
        "Importen leser tekstfiler med «;» mellom kolonnene og kolonnenavnene i første linje, og "
        "klasselister i regnearkformatet .xls.");
    const QString les = QStringLiteral(
        "Importen les tekstfiler med «;» mellom kolonnane og kolonnenamna i første linja, og "
        "klasselister i reknearkformatet .xls.");
    const QString fant = QStringLiteral("Fant ingen kjente kolonner i filen.\n");
    const QString fann = QStringLiteral("Fann ingen kjende kolonnar i fila.\n");
    const int bm = int(Malform::Bokmal);
    const int nn = int(Malform::Nynorsk);
    QTest::newRow("ukjente navn") << QByteArray("Navn;Klasse;Alder\r\nOla;8A;13\r\n") << bm
                                  << fant + leser;
    QTest::newRow("tabulator") << QByteArray("Klassenavn\tEtternavn\tFornavn\r\n8A\tÅs\tOla\r\n")
                               << bm
                               << fant +
                                      "Kolonnene i filen er skilt med tabulator. Filen må bruke "
                                      "«;» mellom kolonnene.\n" +
                                      leser;
    QTest::newRow("tabulator, nynorsk")
        << QByteArray("Klassenavn\tEtternavn\r\n8A\tÅs\r\n") << nn
        << fann +
               "Kolonnane i fila er skilde med tabulator. Fila må bruke «;» mellom kolonnane.\n" +
               les;
    // As Python's csv module writes it by default.
    QTest::newRow("komma") << QByteArray("Klassenavn,Etternavn,Fornavn\r\n8A,Ås,Ola\r\n") << bm
                           << fant +
                                  "Kolonnene i filen er skilt med komma. Filen må bruke «;» "
                                  "mellom kolonnene.\n" +
                                  leser;
    QTest::newRow("komma, nynorsk")
        << QByteArray("Klassenavn,Etternavn\r\n8A,Ås\r\n") << nn
        << fann + "Kolonnane i fila er skilde med komma. Fila må bruke «;» mellom kolonnane.\n" +
               les;
    // The start of an .xlsx file: a ZIP archive.
    const QByteArray xlsx =
        QByteArray::fromHex("504b0304140006000800000021006288e1b36e0100005405000013000802") +
        "[Content_Types].xml \xA2\x04\x02(\xA0\x00\x02";
    QTest::newRow("xlsx") << xlsx << bm
                          << fant + "Filen er et regneark i formatet .xlsx.\n" + leser;
    QTest::newRow("xlsx, nynorsk")
        << xlsx << nn << fann + "Fila er eit rekneark i formatet .xlsx.\n" + les;
}

void TestElevimport::ukjenteKolonner() {
    QFETCH(QByteArray, fil);
    QFETCH(int, malform);
    QFETCH(QString, melding);
    QTemporaryDir mappe;
    QString tekst;
    QVERIFY(LesTekstfil(skrivFil(mappe, "elever.txt", fil), tekst, nullptr));
    const Forhandsvisning f = LesTekst(tekst, felt(), kAr, Malform(malform));
    QCOMPARE(f.feil, melding);
    QVERIFY(f.rader.isEmpty());
    QVERIFY(f.klasser.isEmpty());
    // The update import reads every file as text: no class lists.
    const QString tekstfiler = melding.section(QStringLiteral(", og klasselister"), 0, 0) + u'.';
    QCOMPARE(Oppdateringsimport::LesTekst(tekst, kAr, Malform(malform)).feil, tekstfiler);
}

// Every hostile file gets a message naming the problem, and the transfer of what was read
// writes nothing: the pupil-file import and the update import alike, on both engines.
void TestElevimport::fiendtligeFiler_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("oppdatering");
    QTest::addColumn<QByteArray>("innhold");
    QTest::addColumn<QString>("melding");
    const QString gyldig = linjer(
        {"Etternavn;Fornavn;Adresse;Personnr", "Ærlig;Åse Marie;Storgata 1, 0150 Oslo;12345"});
    const QString ingenKolonner = QStringLiteral(
        "Fant ingen kjente kolonner i filen.\nImporten leser tekstfiler med «;» mellom kolonnene "
        "og kolonnenavnene i første linje");
    const QMap<QString, QString> melding{
        {"tom fil", ingenKolonner},
        {"tilfeldige bytes", ingenKolonner},
        {"avkuttet", "1 rad i filen er hoppet over: 1 avkuttet på slutten av filen (filen er "
                     "ikke hel)."},
        {"feil koding", ingenKolonner},
        {"linje på 5 MB", "1 rad i filen er hoppet over: 1 med for lang linje."},
        {"annen filtype", ingenKolonner}};
    const QVector<Fiendtlig::Fil> filer = Fiendtlig::filer(
        gyldig.toUtf8(), QStringEncoder(QStringEncoder::Utf32LE)(gyldig)); // UTF-32 without mark
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        for (bool oppdatering : {false, true})
            for (const Fiendtlig::Fil& f : filer)
                row(qPrintable(f.navn +
                               (oppdatering ? QStringLiteral(", oppdatering") : QString())))
                    << oppdatering << f.innhold
                    << (melding.value(f.navn) == ingenKolonner
                            ? ingenKolonner + (oppdatering
                                                   ? QStringLiteral(".")
                                                   : QStringLiteral(", og klasselister i "
                                                                    "regnearkformatet .xls."))
                            : melding.value(f.navn));
    });
}

void TestElevimport::fiendtligeFiler() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, oppdatering);
    QFETCH(QByteArray, innhold);
    QFETCH(QString, melding);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    const QStringList tabeller{"Elev", "ElevAr", "Klasse", "Foresatt"};
    const QMap<QString, qint64> for_ = Fiendtlig::radtall(s.db(), tabeller);
    QTemporaryDir mappe;
    QString tekst;
    QString feil;
    QVERIFY(LesTekstfil(skrivFil(mappe, "elever.txt", innhold), tekst, &feil));
    Forhandsvisning f = oppdatering ? Oppdateringsimport::LesTekst(tekst, kAr, Malform::Bokmal)
                                    : LesTekst(tekst, felt(), kAr);
    QCOMPARE(f.feil.isEmpty() ? HoppetOverTekst(f.hoppetOver, Malform::Bokmal) : f.feil, melding);
    const Skolekontekst skole{1, kAr, Malform::Bokmal};
    const auto ingenMelding = [](const QString& m) { QFAIL(qPrintable(m)); };
    if (oppdatering)
        Oppdateringsimport::OverforData(s.db(), f, Oppdateringsimport::StartValg(f.felt), skole,
                                        ingenMelding);
    else
        OverforData(s.db(), f, StartValg(f.felt), skole, ingenMelding);
    QCOMPARE(Fiendtlig::radtall(s.db(), tabeller), for_);
}

// Files that are no spreadsheet are refused by the reader with a reason.
void TestElevimport::fiendtligeRegneark() {
    QFile fil(ReferenceFile::path(kKlasseliste));
    QVERIFY(fil.open(QIODevice::ReadOnly));
    for (const Fiendtlig::Fil& f : Fiendtlig::filer(fil.readAll(), "Etternavn;Fornavn\r\n")) {
        QVector<QStringList> celler;
        QString feil;
        QVERIFY2(!readXlsFirstSheet(f.innhold, celler, &feil), qPrintable(f.navn));
        QVERIFY2(!feil.isEmpty(), qPrintable(f.navn));
    }
}

// ---- Writing ------------------------------------------------------------------------------

void TestElevimport::overforing_data() {
    TestDb::addEngineRows();
}

void TestElevimport::overforing() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    for (int skole : {1, 2})
        db.exec(QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, "
                               "SkoleId) VALUES ('Gammel', 'Gustav', ?, '55555', 'Gammel vei', ?)"),
                {QDate(2001, 3, 4), skole});

    Resultat r = importer(db, kElevfil);
    QCOMPARE(r.nyeElever, 3);
    QCOMPARE(r.oppdaterteElever, 2);
    QCOMPARE(antaller(db), QStringLiteral("Klasse 2, Elev 4, Foresatt 1, ElevAr 5"));
    QCOMPARE(rader(db, kElevSql),
             QStringList({"Gammel|Navn|2001-03-04|55555|G|nei||Ny vei|-|VIGO",
                          "Ærlig|Åse|2000-05-17|12345|G|ja|Én\nTo\nTre|Storgata 1|F|VIGO",
                          "Ærlig|Per|2002-02-01|22344|J|nei||Storgata 1|F|VIGO",
                          "Uten|Dato|-||-|nei|||-|VIGO"}));
    // The siblings share the one guardian, named from "first last".
    QCOMPARE(rader(db, QStringLiteral("SELECT Fornavn, Etternavn, Mobil, Type FROM Foresatt")),
             QStringList({"Øyvind|Ærlig|99887766|1"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Foresatt1Id) FROM Elev WHERE "
                                      "Foresatt1Id > 0"))
                 .toInt(),
             1);
    QCOMPARE(rader(db, QStringLiteral("SELECT Elev.Fornavn, Klasse.KlasseNavn, Klasse.KlasseTrinn, "
                                      "ElevAr.SkoleAr, ElevAr.Nr FROM ElevAr JOIN Elev ON Elev.Id "
                                      "= ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
                                      "ORDER BY ElevAr.Nr")),
             QStringList({"Åse|8A|8|2010-2011|1", "Per|8A|8|2010-2011|2", "Dato|7B|7|2010-2011|3",
                          "Navn|8A|8|2010-2011|4", "Åse|7B|7|2010-2011|5"}));
    // Another school's pupil with the same birth date and number is not touched.
    QCOMPARE(rader(db, QStringLiteral("SELECT Fornavn, Adresse FROM Elev WHERE SkoleId = 2")),
             QStringList({"Gustav|Gammel vei"}));

    // Again: found by birth date and number, not doubled; the pupil without them is new again.
    r = importer(db, kElevfil);
    QCOMPARE(r.nyeElever, 1);
    QCOMPARE(r.nyeForesatte, 0);
    QCOMPARE(antaller(db), QStringLiteral("Klasse 2, Elev 5, Foresatt 1, ElevAr 6"));
}

void TestElevimport::meldinger_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("arTatt");
    QTest::addColumn<QStringList>("meldinger");
    const QString ugyldig = QStringLiteral("I importfilen brukes skoleår 1999-2000.\nDette er et "
                                           "ugyldig skoleår.\nSkoleår 2010-2011 vil bli brukt.");
    const QStringList datoer{"Fødselsdatoen 20.00.-05-17 på eleven Ås, Ole er ugyldig!",
                             "Fødselsdatoen 32.01.1990 på foresatt Kari Ås er ugyldig!"};
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("years from the file") << true << (QStringList{ugyldig, ugyldig} + datoer);
        rad("years not taken") << false << datoer;
    });
}

void TestElevimport::meldinger() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, arTatt);
    QFETCH(QStringList, meldinger);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    QStringList sagt;
    importer(s.db(),
             linjer({"Skoleår;Klassenavn;Etternavn;Fornavn;Født;Foresatt1Navn;Foresatt1Født",
                     "1999-2000;8A;Ås;Ole;2000-05-17;Kari Ås;32011990", "1999-2000;9A;Bø;Eva;;;",
                     "2010-2011;8A;Li;Tom;;;"}),
             &sagt, [&](Valg& v) { v[1] = arTatt; });
    QCOMPARE(sagt, meldinger);
    // Every class falls back to the current year, where the two 8A are one class.
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT Elev.Fornavn, Elev.Født, Klasse.KlasseNavn, "
                                          "Klasse.SkoleAr FROM ElevAr JOIN Elev ON Elev.Id = "
                                          "ElevAr.ElevId JOIN Klasse ON Klasse.Id = "
                                          "ElevAr.KlasseId ORDER BY Elev.Id")),
             QStringList({"Ole|-|8A|2010-2011", "Eva|-|9A|2010-2011", "Tom|-|8A|2010-2011"}));
    QCOMPARE(antall(s.db(), "Klasse"), 2);
}

void TestElevimport::feilRullerTilbake_data() {
    TestDb::addEngineRows();
}

void TestElevimport::feilRullerTilbake() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    importer(s.db(), linjer({"Klassenavn;Etternavn", "8A;Først"}));
    const QString for_ = antaller(s.db());
    // The last row's post number is wider than the column: nothing of this file may stay, and
    // the field is named as the program's catalogue spells it, on both engines.
    Database::setCatalogue(
        [](const QString& tabell) { return Schema::Catalogue::instance().table(tabell); });
    bool feilet = false;
    try {
        importer(s.db(), linjer({"Klassenavn;Etternavn;Postnr;Foresatt1Navn", "9A;Ås;0150;Kari Ås",
                                 "9A;Bø;123456;Per Bø"}));
    } catch (const DbError& feil) {
        feilet = true;
        QCOMPARE(feil.message(), QStringLiteral("Rad 2: Teksten er for lang for feltet PostNr."));
    }
    QVERIFY(feilet);
    QCOMPARE(antaller(s.db()), for_);
    QCOMPARE(s.db().transactionDepth(), 0);
}

void TestElevimport::foresattLaererAvFilen_data() {
    TestDb::addEngineRows();
}

// A guardian is found by what earlier rows of the same file wrote to them: their name in any
// case, and a contact value a row before gave them (while the value it replaced no longer finds
// them).
void TestElevimport::foresattLaererAvFilen() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec(QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, Mobil, Type, SkoleId) "
                           "VALUES ('Kari', 'Ås', '111', 1, 1)"));
    const Resultat r = importer(
        db, linjer({"Klassenavn;Etternavn;Fornavn;Foresatt1Navn;Foresatt1Mobil;Foresatt1TlfDag",
                    "8A;Ås;Ola;KARI ÅS;111;555", "8A;Ås;Per;kari ås;222;555",
                    "8A;Ås;Liv;Kari Ås;111;999"}));
    QCOMPARE(r.nyeForesatte, 1);
    QCOMPARE(rader(db, QStringLiteral("SELECT Fornavn, Etternavn, Mobil, Dag FROM Foresatt ORDER "
                                      "BY Id")),
             QStringList({"kari|ås|222|555", "Kari|Ås|111|999"}));
    QCOMPARE(rader(db, QStringLiteral("SELECT Elev.Fornavn, Foresatt.Mobil FROM Elev JOIN "
                                      "Foresatt ON Foresatt.Id = Elev.Foresatt1Id ORDER BY "
                                      "Elev.Id")),
             QStringList({"Ola|222", "Per|222", "Liv|111"}));
}

void TestElevimport::forsteFeilteRad_data() {
    TestDb::addEngineRows();
}

// With faults in several rows the first row's fault is told, whichever table it lies in.
void TestElevimport::forsteFeilteRad() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    const QString for_ = antaller(s.db());
    QString melding;
    try {
        importer(s.db(), linjer({"Klassenavn;Etternavn;Postnr;Foresatt1Navn;Foresatt1Postnr",
                                 "9A;Ås;0150;Kari Ås;0150", "9A;Bø;123456;Per Bø;0150",
                                 "9A;Li;0150;Eva Li;123456"}));
    } catch (const DbError& feil) {
        melding = feil.message();
    }
    QVERIFY2(melding.startsWith(QStringLiteral("Rad 2: Teksten er for lang")), qPrintable(melding));
    QCOMPARE(antaller(s.db()), for_);
    QCOMPARE(s.db().transactionDepth(), 0);
}

void TestElevimport::databasefeilUnderSkriving_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("kutt");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) { row("full disk") << false; });
    QTest::newRow("postgresql: connection ended by the server") << ServerKind::Remote << true;
}

// The disk fills (SQLite rolls the transaction back by itself) or the server ends the connection
// while the rows are written: nothing of the file stays, no row is blamed, the reason is told in
// Norwegian, and once the fault is gone the same file is imported once, with one pupil year per
// pupil.
void TestElevimport::databasefeilUnderSkriving() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, kutt);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    if (engine == ServerKind::Local)
        db.exec(QStringLiteral("VACUUM")); // no free pages: the file must grow for new rows
    importer(db, linjer({"Klassenavn;Etternavn", "8A;Først"}));
    QStringList fil{QStringLiteral("Klassenavn;Etternavn;Fornavn;Adresse;Merknad;Foresatt1Navn")};
    for (int i = 1; i <= 40; ++i)
        fil << QStringLiteral("9B;Etternavn%1;Fornavn%1;Langveien %1;%2;Foresatt Nummer%1")
                   .arg(i)
                   .arg(QString(400, u'm'));
    const QString tekst = fil.join(QStringLiteral("\r\n"));
    const QStringList tabeller{QStringLiteral("Foresatt"), QStringLiteral("Elev"),
                               QStringLiteral("ElevAr")};
    const QString for_ = antaller(db);
    DbError::Kind sagt = DbError::Kind::General;
    QString melding;
    {
        // Right after the new rows were made, before their values are written in batches.
        Motorfeil::EtterSetning feil(QStringLiteral("INSERT INTO Foresatt"), [&] {
            if (kutt)
                Motorfeil::kuttForbindelsen(db);
            else
                Motorfeil::fyllDisken(db, tabeller);
        });
        try {
            importer(db, tekst);
        } catch (const DbError& e) {
            sagt = e.kind();
            melding = e.message();
        }
        QVERIFY(feil.kjort());
    }
    QCOMPARE(sagt, kutt ? DbError::Kind::ConnectionLost : DbError::Kind::DiskFull);
    QVERIFY2(!melding.startsWith(QStringLiteral("Rad ")), qPrintable(melding));
    for (const char* engelsk :
         {"database or disk", "No space", "FATAL", "terminating", "Feil fra databasen"})
        QVERIFY2(!melding.contains(QString::fromUtf8(engelsk)), qPrintable(melding));
    QCOMPARE(db.transactionDepth(), 0);
    if (!kutt)
        Motorfeil::frigjorDisken(db, tabeller);
    QCOMPARE(antaller(db), for_);

    const Resultat r = importer(db, tekst);
    QCOMPARE(r.nyeElevAr, 40);
    QCOMPARE(antall(db, "ElevAr"), 41);
    QCOMPARE(rader(db, QStringLiteral("SELECT ElevId FROM ElevAr GROUP BY ElevId, SkoleAr HAVING "
                                      "COUNT(*) > 1")),
             QStringList());
}

void TestElevimport::klasserMedSammeNavn_data() {
    TestDb::addEngineRows();
}

void TestElevimport::klasserMedSammeNavn() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    importer(s.db(), linjer({"Klassetrinn;Klassenavn;Etternavn", "7;A;En", "8;A;To", "7;A;Tre"}));
    // Each pupil stays in the class of the level the file gives.
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT Elev.Etternavn, Klasse.KlasseTrinn FROM ElevAr "
                                          "JOIN Elev ON Elev.Id = ElevAr.ElevId JOIN Klasse ON "
                                          "Klasse.Id = ElevAr.KlasseId ORDER BY Elev.Id")),
             QStringList({"|7", "|8", "|7"}));
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT Fornavn FROM Elev ORDER BY Id")),
             QStringList({"En", "To", "Tre"}));
}

namespace {

// Two files in turn, between them every way a row is written: new pupils and guardians with
// and without a birth date, a gender given, taken from the personal number or absent, a pupil
// and a guardian the school has already, siblings sharing guardians, a pupil twice in the file
// (in two classes), a guardian a later row finds by name and gives a new phone, a nameless
// guardian, a number that is no number; then the second file finds most of them again.
const QString kForsteFil = linjer({
    "Skoleår;Klassetrinn;Klassenavn;Nr;Etternavn;Fornavn;Født;Personnr;Kjønn;Adresse;Postnr;"
    "Mobil;MobilKode;Epost;Fritekst1;FriJaNei1;FriJaNei2;Merknad;Målform;Foresatt1Navn;"
    "Foresatt1Mobil;Foresatt1MobilKode;Foresatt1TlfDag;Foresatt1Epost;Foresatt1Født;"
    "Foresatt1Personnr;Foresatt1Merknad;Foresatt2Navn;Foresatt2Mobil;Foresatt2Født",
    "2010-2011;8;8A;1;Ærlig;Åse;17052000;12345;;Storgata 1;0150;911;47;a@b.no;fri;True;False;"
    "Én/nTo;N;Øyvind Ærlig;99887766;47;22;o@b.no;01021970;11111;Merk/nher;Eva Ærlig;"
    "44556677;31021970",
    "2010-2011;8;8A;2;Ærlig;Per;01022002;22344;J;Storgata 1;0150;;;;;true;;;;Øyvind Ærlig;"
    "99887766;;;;;;;Eva Ærlig;44556677;",
    "2010-2011;7;7B;x;Uten;Dato;;;;Vei 3;;;;;;;;;;Kari Bø;;;;;;;;;;",
    "2010-2011;8;8A;4;Gammel;Navn;04032001;55555;;Ny vei;;;;;;;;;;Gamle Far;12121212;;;;;;;;;",
    "2010-2011;7;7B;5;Ærlig;Åse;17052000;12345;G;Storgata 2;0151;;;;;;;;;Øyvind Ærlig;"
    "55555555;;;;;;;;;",
    "2010-2011;9;9C;6;Bø;Liv;99999999;66666;;;;;;;;;;;;KARI BØ;;;;;;;;;;",
    "2010-2011;9;9C;7;Li;Tor;12122003;;K;;;;;;;;;;;Kari Bø;33333333;;;;;;;;;",
});
const QString kAndreFil = linjer({
    "Skoleår;Klassetrinn;Klassenavn;Nr;Etternavn;Fornavn;Født;Personnr;Adresse;Foresatt1Navn;"
    "Foresatt1Mobil",
    "2010-2011;8;8A;1;Ærlig;Åse Marie;17052000;12345;Nyveien 9;Øyvind Ærlig;99887766",
    "2010-2011;9;9A;1;Ærlig;Per;01022002;22344;;Øyvind Ærlig;55555555",
    "2010-2011;7;7B;3;Uten;Dato;;;;Kari Bø;",
    "2010-2011;10;10A;1;Ny;Nils;05052005;77777;Her;Nils Far;10101010",
});

// Every column of the rows an import writes, ids by rank in their table, so that a dump is the
// same on both engines.
QString importertDump(Database& db) {
    const QStringList tabeller{"Klasse", "Foresatt", "Elev", "ElevAr"};
    QHash<QString, QHash<qint64, int>> rang;
    for (const QString& t : tabeller) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(t));
        while (q.next())
            rang[t].insert(q.value(0).toLongLong(), int(rang[t].size()) + 1);
    }
    const QHash<QString, QString> peker{{"id", ""},
                                        {"klasseid", "Klasse"},
                                        {"elevid", "Elev"},
                                        {"foresatt1id", "Foresatt"},
                                        {"foresatt2id", "Foresatt"}};
    QStringList ut;
    for (const QString& t : tabeller) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT * FROM %1 WHERE SkoleId = 1 ORDER BY Id").arg(t));
        QStringList kolonner;
        for (int i = 0; i < q.record().count(); ++i)
            kolonner << q.record().fieldName(i).toLower();
        ut << t + u':' << kolonner.join(u'|');
        while (q.next()) {
            QStringList rad;
            for (int i = 0; i < kolonner.size(); ++i) {
                const QVariant v = q.value(i);
                const auto mal = peker.constFind(kolonner[i]);
                if (v.isNull())
                    rad << QStringLiteral("-");
                else if (mal != peker.cend() && v.toLongLong() > 0)
                    rad << u'#' + QString::number(
                                      rang[mal->isEmpty() ? t : *mal].value(v.toLongLong(), -1));
                else if (v.typeId() == QMetaType::Bool)
                    rad << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                else if (v.typeId() == QMetaType::QDate)
                    rad << v.toDate().toString(Qt::ISODate);
                else
                    rad << v.toString();
            }
            ut << rad.join(u'|').replace(u'\n', QStringLiteral("\\n"));
        }
    }
    return ut.join(u'\n') + u'\n';
}

} // namespace

void TestElevimport::sammeResultat_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("radPerSetning");
    QTest::addColumn<int>("radPerDel");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("a hundred rows a statement") << 0 << 0;
        row("one row a statement") << 1 << 0;
        row("three rows a statement") << 3 << 0;
        row("three rows a statement, two rows at a time") << 3 << 2;
        row("one row at a time") << 0 << 1;
    });
}

// The rows two files leave are, column by column, the rows the import has always left, however
// many new rows each statement inserts (three: full statements and a rest) and however many rows
// are written at a time (a guardian or pupil a row makes found again by a row of the same part
// or of a later one).
void TestElevimport::sammeResultat() {
    QFETCH_ENGINE(engine);
    QFETCH(int, radPerSetning);
    QFETCH(int, radPerDel);
    std::optional<ReturningInsertRows> bunke;
    if (radPerSetning)
        bunke.emplace(radPerSetning);
    std::optional<RaderPerDel> deler;
    if (radPerDel)
        deler.emplace(radPerDel);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec(QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, "
                           "SkoleId) VALUES ('Gammel', 'Gustav', ?, '55555', 'Gammel vei', 1)"),
            {QDate(2001, 3, 4)});
    db.exec(QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, Mobil, Type, SkoleId) "
                           "VALUES ('Gamle', 'Far', '12121212', 2, 1)"));
    QStringList sagt;
    const Resultat forste = importer(db, kForsteFil, &sagt);
    const Resultat andre = importer(db, kAndreFil, &sagt);
    const QString tall = QStringLiteral("%1 %2 %3 %4 %5; %6 %7 %8 %9 %10")
                             .arg(forste.nyeKlasser)
                             .arg(forste.nyeElever)
                             .arg(forste.oppdaterteElever)
                             .arg(forste.nyeForesatte)
                             .arg(forste.nyeElevAr)
                             .arg(andre.nyeKlasser)
                             .arg(andre.nyeElever)
                             .arg(andre.oppdaterteElever)
                             .arg(andre.nyeForesatte)
                             .arg(andre.nyeElevAr);
    SKOLE_COMPARE_REFERENCE(sagt.join(u'\n') + u'\n' + tall + u'\n' + importertDump(db),
                            QStringLiteral("tests/exchange/data/elevimport-resultat.txt"));
}

void TestElevimport::klasselisteOverfores_data() {
    TestDb::addEngineRows();
}

void TestElevimport::klasselisteOverfores() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    QVector<QStringList> celler;
    QVERIFY(readXlsFirstSheet(ReferenceFile::path(kKlasseliste), celler, nullptr));
    Forhandsvisning kilde = LesKlasseliste(celler, felt(), kAr);
    QStringList sagt;
    OverforData(s.db(), kilde, StartValg(kilde.felt), {1, kAr, Malform::Bokmal},
                [&](const QString& m) { sagt << m; });
    // Empty date cells are no invalid dates.
    QCOMPARE(sagt, QStringList());
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT KlasseNavn, KlasseTrinn, SkoleAr FROM Klasse")),
             QStringList({"7B Ørneredet|7|2010-2011"}));
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT Fornavn, Født, Kjonn, Merknad FROM Elev ORDER BY "
                                          "Id")),
             QStringList({"Åse|2000-05-17|J|Kontaktpersoner:\nBestemor", "Per|2001-02-03|G|",
                          "Tom|-|-|", "Kåre|2000-12-24|G|"}));
    QCOMPARE(rader(s.db(), QStringLiteral("SELECT Fornavn, Etternavn, Mobil, Epost FROM Foresatt "
                                          "ORDER BY Id")),
             QStringList({"Øyvind|Ærlig|99887766|oy@ex.no", "Eva|Ærlig|44556677|", "Kari|Bø||"}));
    QCOMPARE(antaller(s.db()), QStringLiteral("Klasse 1, Elev 4, Foresatt 3, ElevAr 4"));

    // A list of nine rows or fewer has no pupils, but its class is made.
    celler.resize(9);
    celler[0][10] = QStringLiteral("Klasse, 8C");
    kilde = LesKlasseliste(celler, felt(), kAr);
    OverforData(s.db(), kilde, StartValg(kilde.felt), {1, kAr, Malform::Bokmal}, {});
    QCOMPARE(antaller(s.db()), QStringLiteral("Klasse 2, Elev 4, Foresatt 3, ElevAr 4"));
}

// ---- The wizard ---------------------------------------------------------------------------

namespace {

// A logged-on user on the current year, a folder for files, the answerer and the wizard.
struct Veiviser {
    explicit Veiviser(ServerKind engine) : inn(engine) {
        AktivtSkoleAr = kAr;
        f.FormShow();
    }
    TestInnlogging::Paalogget inn;
    QTemporaryDir mappe;
    Meldingssvar& svar = inn.svar;
    TFRM_Import f;
};

} // namespace

void TestElevimport::veiviser_data() {
    TestDb::addEngineRows();
}

void TestElevimport::veiviser() {
    QFETCH_ENGINE(engine);
    Veiviser v(engine);
    auto& [inn, mappe, svar, f] = v;
    const QString fil = skrivFil(mappe, "elever.txt", kElevfil.toUtf8());
    QCOMPARE(f.tnSteg->currentIndex(), 0);
    QVERIFY(!f.B_Forrige->isEnabled());
    f.B_Neste->click();
    QCOMPARE(f.tnSteg->currentIndex(), 1);

    f.B_Neste->click();
    QCOMPARE(svar.meldinger(), QStringList{"Du må gi inn navn på filen som skal importeres!"});
    QCOMPARE(f.tnSteg->currentIndex(), 1);

    // A spreadsheet class list that can't be read: said, and the preview has no pupils.
    f.F_ImportFil->setText(skrivFil(mappe, "liste.xls", "ikke et regneark"));
    f.B_Neste->click();
    QCOMPARE(svar.meldinger().last(), QStringLiteral("Kunne ikke lese excel-fil."));
    QCOMPARE(f.tnSteg->currentIndex(), 2);
    QCOMPARE(f.Kilde().rader.size(), 0);
    // One that can: its pupils, and the boxes of the list's columns only.
    f.B_Forrige->click();
    f.F_ImportFil->setText(ReferenceFile::path(kKlasseliste));
    f.B_Neste->click();
    QCOMPARE(f.Kilde().rader.size(), 4);
    QCOMPARE(f.ImportGrid->model()->index(3, 5).data().toString(), QStringLiteral("Sæther"));
    QVERIFY(f.CB[18]->isChecked() && !f.CB[16]->isEnabled() && f.ImportGrid->isColumnHidden(16));
    // With the upper-case extension it is taken for a text file.
    f.B_Forrige->click();
    f.F_ImportFil->setText(skrivFil(mappe, "LISTE.XLS", "Etternavn\nÅs\n"));
    f.B_Neste->click();
    QCOMPARE(f.Kilde().rader.size(), 1);

    // Back, and the text file is read afresh.
    f.B_Forrige->click();
    f.F_ImportFil->setText(fil);
    f.B_Neste->click();
    QCOMPARE(f.tnSteg->currentIndex(), 2);
    QCOMPARE(f.B_Neste->text(), QStringLiteral("Fullfør"));
    QCOMPARE(f.ImportGrid->model()->rowCount(), 5);
    QCOMPARE(f.ImportGrid->model()->index(0, 6).data().toString(), QStringLiteral("Åse"));
    QVERIFY(f.CB[9]->isChecked() && f.CB[9]->isEnabled() && !f.ImportGrid->isColumnHidden(9));
    QVERIFY(!f.CB[16]->isChecked() && !f.CB[16]->isEnabled() && f.ImportGrid->isColumnHidden(16));

    // Unticking the address keeps it out of the pupils.
    f.CB[9]->click();
    QVERIFY(f.ImportGrid->isColumnHidden(9));
    f.B_Neste->click();
    QCOMPARE(svar.meldinger().last(), QStringLiteral("Data er importert"));
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(antaller(inn.db()), QStringLiteral("Klasse 2, Elev 4, Foresatt 1, ElevAr 5"));
    QCOMPARE(rader(inn.db(), QStringLiteral("SELECT Fornavn FROM Elev WHERE Adresse <> ''")),
             QStringList());
}

// A pupil always gets a name: unticking "Fornavn" in a file without a last-name column refuses
// the import before anything is written, and a row the ticks leave nameless is skipped and
// told. The user picks the file, presses on and unticks the box as a person does.
void TestElevimport::veiviserUtenNavn_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("fil");
    QTest::addColumn<bool>("fjernFornavn");
    QTest::addColumn<QStringList>("meldinger");
    QTest::addColumn<QStringList>("elever");
    const QString bareFornavn = linjer({"Klassenavn;Fornavn", "8A;Ola", "8A;Kari"});
    const QString tomtEtternavn =
        linjer({"Klassenavn;Etternavn;Fornavn", "8A;Ås Ola;", "8A;;Kari"});
    const QString importert = QStringLiteral("Data er importert");
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("uten etternavn, fornavn fjernet")
            << bareFornavn << true
            << QStringList{"Importen ble avbrutt, og ingenting er lagt inn:\nIngen kolonne gir "
                           "elevene navn: filen har ingen kolonne «Etternavn», og «Fornavn» er "
                           "ikke krysset av."}
            << QStringList();
        row("uten etternavn, fornavn tatt")
            << bareFornavn << false << QStringList{importert} << QStringList({"|Ola", "|Kari"});
        row("tomt etternavn, fornavn fjernet")
            << tomtEtternavn << true
            << QStringList{"1 rad i filen er hoppet over: 1 uten navn.", importert}
            << QStringList{"Ås|Ola"};
    });
}

void TestElevimport::veiviserUtenNavn() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, fil);
    QFETCH(bool, fjernFornavn);
    QFETCH(QStringList, meldinger);
    QFETCH(QStringList, elever);
    Veiviser v(engine);
    auto& [inn, mappe, svar, f] = v;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QString foer = antaller(inn.db());
    QTest::mouseClick(f.B_Neste, Qt::LeftButton);
    QTest::keyClicks(f.F_ImportFil, skrivFil(mappe, "elever.txt", fil.toUtf8()));
    QTest::mouseClick(f.B_Neste, Qt::LeftButton);
    QCOMPARE(f.tnSteg->currentIndex(), 2);
    QVERIFY(f.CB[6]->isChecked());
    if (fjernFornavn)
        QTest::keyClick(f.CB[6], Qt::Key_Space);
    QCOMPARE(f.CB[6]->isChecked(), !fjernFornavn);
    QTest::mouseClick(f.B_Neste, Qt::LeftButton);
    QCOMPARE(svar.meldinger(), meldinger);
    QCOMPARE(rader(inn.db(), QStringLiteral("SELECT Etternavn, Fornavn FROM Elev WHERE SkoleId = 1 "
                                            "ORDER BY Id")),
             elever);
    if (elever.isEmpty()) {
        // Nothing written, and the wizard waits on its page for the box to be ticked again.
        QCOMPARE(antaller(inn.db()), foer);
        QCOMPARE(f.tnSteg->currentIndex(), 2);
        QCOMPARE(f.result(), 0);
    }
}

void TestElevimport::veiviserBlandetKoding_data() {
    TestDb::addEngineRows();
}

// A Windows file with rows pasted in from UTF-8 programs (one of them with "Å" written as "A"
// and a ring above): each line is read in its own encoding, the header too, so every pupil
// keeps his letters; only the line that neither encoding explains is named and left out, before
// anything is written.
void TestElevimport::veiviserBlandetKoding() {
    QFETCH_ENGINE(engine);
    Veiviser v(engine);
    auto& [inn, mappe, svar, f] = v;
    const QByteArray fil =
        encodeWindows1252(QStringLiteral("Klassenavn;Etternavn;Fornavn;Fødselsdato;Personnr\r\n"
                                         "8A;Müller;René;01022002;22344\r\n")) +
        linjer({"8A;Ærlig;Åse;17052000;12345"}).toUtf8() +
        QByteArray("8A;Br\x81\xC3;Ole;01012001;44455\r\n") +
        QStringLiteral("8A;A\u030Asen;Bjørn;03042001;33345\r\n").toUtf8();
    const QString foer = antaller(inn.db());
    f.B_Neste->click();
    f.F_ImportFil->setText(skrivFil(mappe, "elever.txt", fil));
    f.B_Neste->click();
    QCOMPARE(svar.meldinger(),
             QStringList{"1 rad i filen er hoppet over: 1 med tegn som verken kan leses som UTF-8 "
                         "eller som Windows-1252 (linje 4)."});
    QCOMPARE(antaller(inn.db()), foer);
    QCOMPARE(f.tnSteg->currentIndex(), 2);
    QCOMPARE(f.ImportGrid->model()->rowCount(), 3);
    f.B_Neste->click();
    QCOMPARE(svar.meldinger().last(), QStringLiteral("Data er importert"));
    QCOMPARE(rader(inn.db(), QStringLiteral("SELECT Etternavn, Fornavn, Født, PersonNr FROM Elev "
                                            "WHERE SkoleId = 1 ORDER BY Id")),
             QStringList({"Müller|René|2002-02-01|22344", "Ærlig|Åse|2000-05-17|12345",
                          "Åsen|Bjørn|2001-04-03|33345"}));
    // Found by the name as it is typed, on both engines.
    QCOMPARE(inn.db()
                 .scalar(QStringLiteral("SELECT Fornavn FROM Elev WHERE Etternavn = ?"),
                         {QStringLiteral("åsen")})
                 .toString(),
             QStringLiteral("Bjørn"));
}

void TestElevimport::veiviserFeil_data() {
    TestDb::addEngineRows();
}

void TestElevimport::veiviserFeil() {
    QFETCH_ENGINE(engine);
    Veiviser v(engine);
    auto& [inn, mappe, svar, f] = v;
    f.B_Neste->click();
    f.F_ImportFil->setText(
        skrivFil(mappe, "elever.txt",
                 linjer({"Etternavn;Fornavn;Postnr", "Ås;Ola;0150", "Bø;Eva;123456"}).toUtf8()));
    f.B_Neste->click();
    f.B_Neste->click();
    // Said in Norwegian, with the row; nothing written, and the wizard stays for another try.
    QVERIFY2(svar.meldinger().last().startsWith(
                 QStringLiteral("Importen ble avbrutt, og ingenting er lagt inn:\nRad 2: "
                                "Teksten er for lang")),
             qPrintable(svar.meldinger().last()));
    QCOMPARE(antaller(inn.db()), QStringLiteral("Klasse 0, Elev 0, Foresatt 0, ElevAr 0"));
    QCOMPARE(f.tnSteg->currentIndex(), 2);
    QCOMPARE(f.result(), 0);
}

void TestElevimport::nynorsk() {
    const QString malform = AktivMalform;
    AktivMalform = QStringLiteral("NN");
    Meldingssvar svar;
    TFRM_Import f;
    f.FormShow();
    QCOMPARE(f.lblSideStartTittel->text(), QStringLiteral("Hente inn elevdata frå diskett"));
    QCOMPARE(f.CB[3]->text(), QStringLiteral("Klassenamn"));
    QCOMPARE(f.CB[18]->text(), QStringLiteral("Namn"));
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblF2Info"))->text(),
             QStringLiteral("Føresett 2:"));
    QVERIFY(f.memSideVisFil->toPlainText().startsWith(QStringLiteral("Fila er nå lest inn")));
    f.B_Neste->click();
    f.B_Neste->click();
    QCOMPARE(svar.meldinger(), QStringList{"Du må gi inn namn på fila som skal importerast!"});
    AktivMalform = malform;
}

void TestElevimport::meny() {
    // The main window's "Importer .." opens the wizard through the registered factory.
    RegistrerUtveksling();
    Meldingssvar svar;
    VisDialog(QString::fromUtf8(HovedDialog::Import), nullptr);
    VisDialog(QString::fromUtf8(HovedDialog::ImportUtvidet), nullptr);
    RegistrerDialog(QString::fromUtf8(HovedDialog::Import), {});
    RegistrerDialog(QString::fromUtf8(HovedDialog::ImportUtvidet), {});
    QCOMPARE(svar.dialoger(), QStringList({"FRM_Import", "FRM_ImportUtvidet"}));
}
