#include "TestFregImport.h"

#include "Fiendtlig.h"
#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/Navn.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "exchange/FRMImportFolkeregister.h"
#include "exchange/FregImport.h"
#include "platform/text/Encoding.h"
#include "platform/text/NorDate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestFregImport);

namespace {

const QString kHode = QStringLiteral(
    "Etternavn;Fornavn;Fødselsdato;Personnummer;Adresse;Postnummer;Krets;Status;Foresatt1Født;"
    "Foresatt1Personnr;Foresatt1Navn;Foresatt1Adresse;Foresatt1Postnr;Foresatt2Født;"
    "Foresatt2Personnr;Foresatt2Navn;Foresatt2Adresse;Foresatt2Postnr;Foresatt1Telefon;"
    "Foresatt2Telefon");

// Two siblings with the same two guardians (names written both ways), an empty line, a line
// broken off after the address, and a child with blanks around its values.
const QStringList kFamilie{
    kHode,
    QStringLiteral("Bråten;Kåre Øystein;01022018;12345;Skogveien 1;1234;Ås;Bosatt;01.02.1980;"
                   "11111;Bråten, Ola;Skogveien 1;1234;03041982;22222;Åse Marie Ærlig;Fjordgata "
                   "2;5678;99887766;44556677"),
    QStringLiteral("Bråten;Siri;15.06.2019;23456;Skogveien 1;1234;Ås;Bosatt;01.02.1980;11111;"
                   "Bråten, Ola;Skogveien 1;1234;03041982;22222;Åse Marie Ærlig;Fjordgata 2;5678"),
    QString(),
    QStringLiteral("Brudd;Linje;2019-01-01;34567;Halvveien 3"),
    QStringLiteral("  Dahl  ; Dag ;;45678;;;Nord;;;;Dahl;;;;;;;;;"),
};

// One text per row of ImportFreg, the fields in table order after the id.
QStringList rader(Database& db) {
    QStringList ut;
    for (const QString& rad :
         TestDb::rowTexts(db, QStringLiteral("SELECT * FROM ImportFreg ORDER BY Id")))
        ut << rad.section(u'|', 1);
    return ut;
}

QString skrivFil(const QTemporaryDir& mappe, const QByteArray& innhold) {
    const QString fil = mappe.filePath(QStringLiteral("freg.txt"));
    TestFiles::write(fil, innhold);
    return fil;
}

// Runs the wizard over `fil` as a user would: next, the file name, next.
QStringList kjorVeiviser(const QString& fil) {
    Meldingssvar svar;
    TFRM_ImportFolkeregister dialog;
    dialog.B_NesteClick();
    dialog.F_ImportFil->setText(fil);
    dialog.B_NesteClick();
    return svar.meldinger();
}

} // namespace

void TestFregImport::kolonner_data() {
    QTest::addColumn<QString>("hode");
    QTest::addColumn<QStringList>("ventet");
    QTest::newRow("nynorsk og små/store bokstaver")
        << "ETTERNAMN;Fornamn; Født ;Personnr"
        << QStringList{"Etternavn=1", "Fornavn=2", "Født=3", "PersonNr=4"};
    QTest::newRow("senere kolonne vinner")
        << "Etternavn;Krets;Etternamn" << QStringList{"Etternavn=3", "Krets=2"};
    QTest::newRow("hele navn mellom kommaer") << "Adresse;Navn;Foresatt1;Føresett2Adresse"
                                              << QStringList{"Adresse=1", "Foresatt2Adresse=4"};
    QTest::newRow("ingen kjente kolonner") << "A;B;C" << QStringList{};
}

void TestFregImport::kolonner() {
    QFETCH(QString, hode);
    QFETCH(QStringList, ventet);
    QVector<tData> felt = InitDataArray();
    QCOMPARE(felt.size(), 20);
    LesKolonner(hode, felt);
    QStringList funnet;
    for (const tData& f : felt)
        if (f.Nr > 0)
            funnet << f.Feltnavn + u'=' + QString::number(f.Nr);
    QCOMPARE(funnet, ventet);
}

void TestFregImport::datoerOgNavn_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("dato");
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("ventet");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("åtte sifre, etternavn først") << "24121999"
                                           << "Hansen, Kari Anne"
                                           << "1999-12-24|Hansen|Kari Anne";
        row("punktum, fornavn først") << "24.12.1999"
                                      << "Kari Anne Hansen"
                                      << "1999-12-24|Hansen|Kari Anne";
        row("år først med bindestrek, ett ord") << "1999-12-24"
                                                << "Hansen"
                                                << "|Hansen|";
        row("tom dato, tomt navn") << ""
                                   << ""
                                   << "||";
        row("ugyldig dag") << "31022015"
                           << "Øst, Åge"
                           << "|Øst|Åge";
    });
}

void TestFregImport::datoerOgNavn() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, dato);
    QFETCH(QString, navn);
    QFETCH(QString, ventet);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    QCOMPARE(ImporterFregLinjer(
                 s.db(), {QStringLiteral("Foresatt1Født;Foresatt1Navn"), dato + u';' + navn}),
             1);
    QCOMPARE(TestDb::rowTexts(s.db(), QStringLiteral("SELECT Foresatt1Født, Foresatt1Etternavn, "
                                                     "Foresatt1Fornavn FROM ImportFreg")),
             QStringList{ventet});
}

void TestFregImport::familie_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("koding");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("Windows-1252") << "1252";
        row("UTF-8 med BOM, CR LF") << "utf8";
        row("UTF-16 med BOM") << "utf16";
        row("UTF-16 uten BOM") << "utf16 uten BOM";
        row("Windows-1252 med en linje i UTF-8") << "blandet";
        row("UTF-8 med Å som A og ring") << "dekomponert";
        row("semikolon etter siste felt") << "semikolon";
    });
}

void TestFregImport::familie() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, koding);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    QTemporaryDir mappe;
    const QString tekst = kFamilie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray innhold = encodeWindows1252(kFamilie.join(u'\n'));
    if (koding == QStringLiteral("utf8"))
        innhold = QByteArray("\xEF\xBB\xBF") + tekst.toUtf8();
    // The mark decides: big-endian here, so that a reader guessing little-endian would fail.
    if (koding == QStringLiteral("utf16"))
        innhold = QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(tekst);
    if (koding == QStringLiteral("utf16 uten BOM"))
        innhold = QStringEncoder(QStringEncoder::Utf16LE)(tekst);
    // The header and the last lines from a Windows program, the first child pasted in as UTF-8.
    if (koding == QStringLiteral("blandet"))
        innhold = encodeWindows1252(kFamilie.front() + u'\n') + kFamilie.at(1).toUtf8() + '\n' +
                  encodeWindows1252(kFamilie.mid(2).join(u'\n'));
    if (koding == QStringLiteral("dekomponert"))
        innhold = tekst.normalized(QString::NormalizationForm_D).toUtf8();
    // A ";" after every data line's last field: one field more than the header names.
    if (koding == QStringLiteral("semikolon"))
        innhold = (kFamilie.front() + u'\n' + kFamilie.mid(1).join(QStringLiteral(";\n")) + u';')
                      .toUtf8();
    QCOMPARE(kjorVeiviser(skrivFil(mappe, innhold)), QStringList{"Data er importert"});
    const QStringList ventet{
        "2018-02-01|12345|Bråten|Kåre Øystein|Skogveien 1|1234|Ås|Bosatt|1980-02-01|11111|Bråten|"
        "Ola|Skogveien 1|1234|1982-04-03|22222|Åse Marie|Ærlig|Fjordgata 2|5678|99887766|44556677",
        "2019-06-15|23456|Bråten|Siri|Skogveien 1|1234|Ås|Bosatt|1980-02-01|11111|Bråten|Ola|"
        "Skogveien 1|1234|1982-04-03|22222|Åse Marie|Ærlig|Fjordgata 2|5678||",
        "|||||||||||||||||||||",
        "|34567|Brudd|Linje|Halvveien 3|||||||||||||||||",
        "|45678|Dahl|Dag|||Nord||||Dahl|||||||||||",
    };
    QCOMPARE(rader(inn.db()), ventet);
}

namespace {

// The rows of ImportFreg as stored, each value with its type and whether it is null, so that an
// empty text and a missing one, or a date and its text, differ.
QStringList lagret(Database& db) {
    QStringList ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ImportFreg ORDER BY Id"));
    while (q.next()) {
        QStringList rad;
        for (int i = 1; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            rad << (v.isNull() ? QStringLiteral("NULL")
                               : QString::fromUtf8(v.typeName()) + u':' + v.toString());
        }
        ut << rad.join(QStringLiteral(" | "));
    }
    return ut;
}

// How the import stored a line before it wrote them in bulk: every field found by splitting the
// line anew, one INSERT a line.
void linjeForLinje(Database& db, const QStringList& linjer) {
    QVector<tData> felt = InitDataArray();
    LesKolonner(linjer.front(), felt);
    const auto f = [&](int i, const QString& linje) { return HentFelt(linje, felt[i].Nr); };
    const auto dato = [](const QString& t) {
        const QDate d = parseNorwegianDate(LagDato(t));
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    };
    Transaction t(db);
    db.exec(QStringLiteral("DROP TABLE ImportFreg"));
    db.forgetTableInfo();
    LagImportFregTabell(db);
    for (const QString& l : linjer.mid(1))
        db.exec(QStringLiteral(
                    "INSERT INTO ImportFreg (Etternavn, Fornavn, Fødselsdato, Personnummer, "
                    "Adresse, Postnummer, Krets, Status, Foresatt1Født, Foresatt1Personnr, "
                    "Foresatt1Etternavn, Foresatt1Fornavn, Foresatt1Adresse, Foresatt1Postnr, "
                    "Foresatt1Telefon, Foresatt2Født, Foresatt2Personnr, Foresatt2Etternavn, "
                    "Foresatt2Fornavn, Foresatt2Adresse, Foresatt2Postnr, Foresatt2Telefon) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {f(0, l),
                 f(1, l),
                 dato(f(2, l)),
                 f(3, l),
                 f(4, l),
                 f(5, l),
                 f(6, l),
                 f(7, l),
                 dato(f(8, l)),
                 f(9, l),
                 HentEtternavn(f(10, l)),
                 HentFornavn(f(10, l)),
                 f(11, l),
                 f(12, l),
                 f(18, l),
                 dato(f(13, l)),
                 f(14, l),
                 HentEtternavn(f(15, l)),
                 HentFornavn(f(15, l)),
                 f(16, l),
                 f(17, l),
                 f(19, l)});
    t.commit();
}

} // namespace

void TestFregImport::somLinjeForLinje_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("linjer");
    // What a bulk write could read otherwise than a statement: COPY's own characters (a
    // backslash, "\N", a tab inside a field), blanks and empty fields, a line short of fields
    // and one with more, a decomposed letter, dates in every form and none.
    const QStringList vanskelige{
        kHode,
        QStringLiteral("C:\\Bråten\\;\\N;31129999;\\N;Vei\tmed tabulator;;\"\";x;"
                       "1.1.1980;;Ås, Per\\ Kåre;;;32132000"),
        QStringLiteral("\t Bl\u00E5 \t;A\u030Ase;2019-06-15; ; ;0150"),
        QStringLiteral(";;;;;;;;;;;;;;;;;;;;;;;;"),
        QStringLiteral("Én;To;01022018;1;2;3;4;5;01.02.1980;6;Ola;7;8;03041982;9;Ærlig, Åse "
                       "Marie;10;11;12;13;14;15"),
        QStringLiteral("Kun etternavn"),
        QString(),
    };
    // More lines than one bulk write takes: every line in its place across the writes.
    QStringList mange{kHode};
    for (int i = 0; i < 2345; ++i)
        mange << vanskelige.at(1 + i % (vanskelige.size() - 1)) + QString::number(i);
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("vanskelige linjer") << vanskelige;
        row("familien") << kFamilie;
        row("mange linjer") << mange;
    });
}

// Every line stored in bulk exactly as the import stored it one line at a time.
void TestFregImport::somLinjeForLinje() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, linjer);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    ImporterFregLinjer(s.db(), {kHode});
    linjeForLinje(s.db(), linjer);
    const QStringList ventet = lagret(s.db());
    QCOMPARE(ventet.size(), linjer.size() - 1);
    QCOMPARE(ImporterFregLinjer(s.db(), linjer), int(linjer.size() - 1));
    QCOMPARE(lagret(s.db()), ventet);
}

void TestFregImport::nyFilErstatter_data() {
    TestDb::addEngineRows();
}

void TestFregImport::nyFilErstatter() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    ImporterFregLinjer(s.db(), kFamilie);
    // The second file has no district column and only a header: the table ends up empty; a
    // third with a row but no district leaves the district empty.
    QCOMPARE(ImporterFregLinjer(s.db(), {QStringLiteral("Etternavn;Fornavn")}), 0);
    QCOMPARE(rader(s.db()), QStringList{});
    ImporterFregLinjer(s.db(), {QStringLiteral("Etternavn;Fornavn"), QStringLiteral("Ny;Elev")});
    QCOMPARE(rader(s.db()), QStringList{"||Ny|Elev||||||||||||||||||"});
}

void TestFregImport::feilRorIngenting_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QByteArray>("innhold");
    QTest::addColumn<QString>("melding");
    const QByteArray gyldig = kFamilie.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // UTF-32 without a byte-order mark: read as 8-bit text, three bytes of four a NUL.
    const QByteArray utf32 = QStringEncoder(QStringEncoder::Utf32LE)(kFamilie.join(u'\n'));
    // What each hostile file is refused for.
    const QMap<QString, QString> grunn{{"tom fil", "Filen er tom"},
                                       {"tilfeldige bytes", "Fant ingen kjente kolonner i filen."},
                                       {"avkuttet", "Linje 2 i filen er avkuttet"},
                                       {"feil koding", "Fant ingen kjente kolonner i filen."},
                                       {"linje på 5 MB", "Linje 2 i filen er for lang"},
                                       {"annen filtype", "Fant ingen kjente kolonner i filen."}};
    const QVector<Fiendtlig::Fil> filer = Fiendtlig::filer(gyldig, utf32);
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        for (const Fiendtlig::Fil& f : filer)
            row(qPrintable(f.navn)) << f.innhold << grunn.value(f.navn);
        // The field is named on both engines, in the same words.
        row("for lang verdi") << QByteArray("Krets\nNord\n") + QByteArray(11, 'x')
                              << "Linje 3 i filen kan ikke lagres: Teksten er for lang for "
                                 "feltet Krets.";
        row("kontrolltegn") << QByteArray("Krets;Status\nNord;Bo\x01satt\n")
                            << "Linje 2 i filen har tegn som ikke hører hjemme";
        // A line that is neither UTF-8 nor Windows-1252 (which leaves 0x81 undefined).
        row("linje i ukjent tegnkoding")
            << QByteArray("Krets;Status\nN\xC3\xB8rd;Bosatt\nS\x81\xC3r;Bosatt\n")
            << "Linje 3 i filen har tegn som verken kan leses som UTF-8 eller som Windows-1252.";
        row("kommaseparert") << QByteArray("Krets,Status\nNord,Bosatt\n")
                             << "Fant ingen kjente kolonner i filen.\nKolonnene i filen er skilt "
                                "med komma. Filen må bruke «;» mellom kolonnene.\nImporten "
                                "leser tekstfiler med «;» mellom kolonnene og kolonnenavnene i "
                                "første linje.\nIngen data er importert.";
    });
}

void TestFregImport::feilRorIngenting() {
    QFETCH_ENGINE(engine);
    QFETCH(QByteArray, innhold);
    QFETCH(QString, melding);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    ImporterFregLinjer(inn.db(), kFamilie);
    const QStringList for_ = rader(inn.db());
    QTemporaryDir mappe;
    const QStringList meldinger = kjorVeiviser(skrivFil(mappe, innhold));
    QCOMPARE(meldinger.size(), 1);
    QVERIFY2(meldinger.front().startsWith(melding), qPrintable(meldinger.front()));
    QCOMPARE(rader(inn.db()), for_);
}

void TestFregImport::veiviser() {
    Meldingssvar svar;
    TFRM_ImportFolkeregister dialog;
    QVERIFY(!dialog.B_Forrige->isEnabled());
    dialog.B_NesteClick();
    QCOMPARE(dialog.tnSteg->currentIndex(), int(TFRM_ImportFolkeregister::kSideFinnFil));
    QVERIFY(dialog.B_Forrige->isEnabled());
    dialog.B_NesteClick();
    dialog.F_ImportFil->setText(QStringLiteral("/finnes/ikke.txt"));
    dialog.B_NesteClick();
    QCOMPARE(svar.meldinger(),
             (QStringList{"Du må gi inn navn på filen som skal importeres!",
                          "Filen som er angitt finnes ikke! Sjekk at dette er riktig."}));
    QCOMPARE(dialog.tnSteg->currentIndex(), int(TFRM_ImportFolkeregister::kSideFinnFil));
    dialog.B_ForrigeClick();
    QCOMPARE(dialog.tnSteg->currentIndex(), int(TFRM_ImportFolkeregister::kSideStart));
    QVERIFY(!dialog.B_Forrige->isEnabled());
}
