#include "TestKarakterregler.h"

#include "TestDb.h"
#include "TestMain.h"
#include "pupils/Karaktertilgang.h"
#include "pupils/Karaktervalidering.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QTest>

SKOLE_TEST(TestKarakterregler);

Q_DECLARE_METATYPE(MenyKontekst)

namespace {

ValglisteRad rad(int liste, const char* verdi, const char* bm, const char* nn, int sortering,
                 const char* fra = "-", const char* til = "-", const char* type = "-") {
    return {liste,
            QString::fromUtf8(verdi),
            QString::fromUtf8(bm),
            QString::fromUtf8(nn),
            double(sortering),
            QString::fromUtf8(fra),
            QString::fromUtf8(til),
            QString::fromUtf8(type)};
}

// Rows as the installed lists have them, a few of each.
QVector<ValglisteRad> lister() {
    return {
        rad(1, "4", "4", "4", 4),
        rad(1, "5", "5", "5", 5),
        rad(1, "FU", "FU: Fulgt underv.", "FU: Følgt underv.", 7, "-", "2006-2007"),
        rad(1, "F", "F: Fritatt", "F: Friteken", 9),
        rad(1, "IV", "IV: Ikke vurderingsgrunnl", "IV: Ikkje vurderingsgrunnl", 14, "2009-2010"),
        rad(5, "G", "G: God", "G: God", 1),
        rad(5, "Ng", "Ng: Nokså god", "Ng: Nokså god", 2),
        rad(10, "Tysk", "Tysk", "Tysk", 1),
        rad(10, "Fransk", "Fransk", "Fransk", 2),
        rad(15, "Godkjent", "Godkjent", "Godkjent", 1, "2017-2018", "-", "VO"),
        rad(15, "Lav måloppnåelse", "Lav måloppnåelse", "Låg måloppnåing", 2, "2024-2025"),
    };
}

} // namespace

// ---- The check of a typed grade -----------------------------------------------------------------

void TestKarakterregler::validator_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("felt");
    QTest::addColumn<int>("liste");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<bool>("godtatt");
    QTest::addColumn<QString>("lagret");
    const auto r = [](const char* navn, const char* ar, int felt, int liste, const char* inn,
                      bool godtatt, const char* lagret, const char* type = "GR") {
        QTest::newRow(navn) << QString::fromUtf8(ar) << QString::fromUtf8(type) << felt << liste
                            << QString::fromUtf8(inn) << godtatt << QString::fromUtf8(lagret);
    };
    r("code with an explanation", "2005-2006", 22, 1, "fu: x", true, "FU");
    r("decimal cut at the point", "2010-2011", 22, 1, "4.5", true, "4");
    r("code in lower case", "2010-2011", 30, 5, "g", true, "G");
    r("mixed-case code", "2010-2011", 30, 5, "Ng", true, "Ng");
    r("name list by text", "2010-2011", 101, 10, "tysk", true, "Tysk");
    r("Nynorsk text kept", "2024-2025", 60, 15, "låg måloppnåing", true, "Låg måloppnåing");
    r("free field 45 unchanged", "2010-2011", 45, 0, "a: b. c", true, "a: b. c");
    r("free field 47 not in its list", "2010-2011", 47, 10, "Gresk", true, "Gresk");
    r("list without rows takes the cut text", "2010-2011", 70, 0, "x y: z", true, "x y");
    r("no such grade", "2010-2011", 22, 1, "7", false, "");
    r("leading blank kept and rejected", "2010-2011", 22, 1, " 4", false, "");
    r("trailing blank dropped", "2010-2011", 22, 1, "4 ", true, "4");
    r("trailing no-break space dropped as a blank", "2010-2011", 22, 1, "4\u00A0", true, "4");
    r("no-break space before the explanation", "2005-2006", 22, 1, "fu\u00A0: x", true, "FU");
    r("code of another year", "2010-2011", 22, 1, "FU", false, "");
    r("row of another school type", "2024-2025", 60, 15, "Godkjent", false, "");
    r("no row left for the school type", "2018-2019", 60, 15, "Godkjent: x", true, "Godkjent");
    r("row of the school type", "2018-2019", 60, 15, "godkjent", true, "Godkjent", "VO");
}

void TestKarakterregler::validator() {
    QFETCH(QString, ar);
    QFETCH(QString, type);
    QFETCH(int, felt);
    QFETCH(int, liste);
    QFETCH(QString, inn);
    QFETCH(bool, godtatt);
    QFETCH(QString, lagret);
    const std::optional<QString> ut = GradeValidator(lister(), ar, type).godta(felt, liste, inn);
    QCOMPARE(ut.has_value(), godtatt);
    if (godtatt)
        QCOMPARE(*ut, lagret);
}

void TestKarakterregler::valgForAret() {
    QCOMPARE(GradeValidator(lister(), QStringLiteral("2010-2011"), QStringLiteral("GR"))
                 .valg(1, Malform::Bokmal),
             QStringList({"4", "5", "F: Fritatt", "IV: Ikke vurderingsgrunnl"}));
    QCOMPARE(GradeValidator(lister(), QStringLiteral("2005-2006"), QStringLiteral("GR"))
                 .valg(1, Malform::Nynorsk),
             QStringList({"4", "5", "FU: Følgt underv.", "F: Friteken"}));
    QCOMPARE(GradeValidator(lister(), QStringLiteral("2024-2025"), QStringLiteral("VO"))
                 .valg(15, Malform::Nynorsk),
             QStringList({"Godkjent", "Låg måloppnåing"}));
}

namespace {

QString nesteAr(const QString& ar) {
    const int start = ar.left(4).toInt() + 1;
    return QStringLiteral("%1-%2").arg(start).arg(start + 1);
}

// The first item that starts with `tekst`, as a person sees it offered; `tekst` when none does.
QString forsteSomStarter(const QStringList& valg, const QString& tekst) {
    for (const QString& v : valg)
        if (v.startsWith(tekst, Qt::CaseInsensitive))
            return v;
    return tekst;
}

} // namespace

// Every code of every list of the installed reference data, typed key by key on a grade
// field's editor, in every school year where the lists change, for both school types and
// written forms: the code stays as typed (in either case) and is stored as itself, also where
// a longer item starts with it ("F" before "FU"); typing the start of a code that is no code
// itself is completed to the first item that starts with it.
void TestKarakterregler::koderFraMalen() {
    TestDb::Scratch mal(ServerKind::Local, TestDb::Scratch::Content::Template);
    const QVector<ValglisteRad> rader = LesValglister(mal.db());
    QSet<QString> arene{QStringLiteral("2000-2001")};
    QSet<int> lister;
    for (const ValglisteRad& r : rader) {
        lister.insert(r.listeId);
        if (r.skoleAr != u"-")
            arene.insert(r.skoleAr);
        if (r.tilSkoleAr != u"-")
            arene.insert(nesteAr(r.tilSkoleAr));
    }
    QVERIFY(lister.size() >= 15);
    QComboBox combo;
    combo.setEditable(true);
    combo.setInsertPolicy(QComboBox::NoInsert);
    const auto skriv = [&combo](const QString& tekst) {
        combo.setEditText(QString());
        // Qt has a key code of its own only for Latin-1 characters; others go as text alone.
        for (const QChar c : tekst)
            QTest::sendKeyEvent(QTest::Click, &combo,
                                Qt::Key(c.unicode() < 0x100 ? c.toUpper().unicode() : 0),
                                QString(c), Qt::NoModifier);
        return combo.currentText();
    };
    const auto gyldig = [](const ValglisteRad& r, const QString& ar, const QString& type) {
        return (r.skoleAr == u"-" || r.skoleAr <= ar) &&
               (r.tilSkoleAr == u"-" || r.tilSkoleAr >= ar) &&
               (r.skoleType == u"-" || r.skoleType.isEmpty() || r.skoleType == type);
    };
    int koder = 0;
    QSet<QString> sett; // years and types whose lists are the same are tried once
    for (const QString& ar : arene)
        for (const QString& type : {QStringLiteral("GR"), QStringLiteral("VO")}) {
            QString merke;
            for (int i = 0; i < rader.size(); ++i)
                if (gyldig(rader[i], ar, type))
                    merke += QString::number(i) + u',';
            if (merke.isEmpty() || sett.contains(merke))
                continue;
            sett.insert(merke);
            const GradeValidator v(rader, ar, type);
            for (const ValglisteRad& r : rader) {
                if (!gyldig(r, ar, type))
                    continue;
                const bool navn = GradeValidator::navneliste(r.listeId);
                QStringList egne{r.verdi};
                if (navn)
                    egne << r.tekstBM << r.tekstNN;
                egne.removeDuplicates();
                for (Malform m : {Malform::Bokmal, Malform::Nynorsk}) {
                    const QStringList valg = v.valg(r.listeId, m);
                    FyllKarakterliste(&combo, v, 22, r.listeId, valg);
                    for (const QString& kode : egne) {
                        const QString sted = QStringLiteral("%1 %2 list %3 %4 «%5»")
                                                 .arg(ar, type)
                                                 .arg(r.listeId)
                                                 .arg(m == Malform::Bokmal ? QStringLiteral("BM")
                                                                           : QStringLiteral("NN"),
                                                      kode);
                        const std::optional<QString> lagres = v.godta(22, r.listeId, kode);
                        QVERIFY2(lagres, qPrintable(sted));
                        // Names are long: as written; codes in either case, and every start.
                        QStringList tastet{kode};
                        if (!navn)
                            tastet << kode.toLower();
                        for (const QString& t : tastet) {
                            const QString fikk = skriv(t);
                            // the code typed, perhaps in the list's own case, never another code
                            QVERIFY2(fikk.compare(t, Qt::CaseInsensitive) == 0,
                                     qPrintable(sted + QStringLiteral(" -> ") + fikk));
                            QVERIFY2(v.godta(22, r.listeId, t) == lagres, qPrintable(sted));
                        }
                        for (qsizetype n = 1; n < (navn ? 2 : kode.size()); ++n) {
                            const QString start = kode.left(n);
                            if (!v.godta(22, r.listeId, start))
                                QVERIFY2(skriv(start) == forsteSomStarter(valg, start),
                                         qPrintable(sted + QStringLiteral(" start ") + start));
                        }
                        ++koder;
                    }
                }
            }
        }
    QVERIFY(koder > 1000);
}

// ---- Locks ------------------------------------------------------------------------------------

void TestKarakterregler::las_data() {
    QTest::addColumn<QString>("for_");
    QTest::addColumn<int>("felt");
    QTest::addColumn<bool>("las");
    QTest::addColumn<QString>("etter");
    QTest::newRow("first lock") << "" << 22 << true << ";22;";
    QTest::newRow("second lock appended") << ";22;" << 47 << true << ";22;;47;";
    QTest::newRow("unlock keeps the rest") << ";22;;47;" << 22 << false << ";47;";
    QTest::newRow("locked already") << ";47;" << 47 << true << ";47;";
    QTest::newRow("every occurrence removed") << ";4;;47;;4;" << 4 << false << ";47;";
    QTest::newRow("no partial match") << ";147;" << 47 << false << ";147;";
}

void TestKarakterregler::las() {
    QFETCH(QString, for_);
    QFETCH(int, felt);
    QFETCH(bool, las);
    QFETCH(QString, etter);
    QCOMPARE(VekslLas(for_, felt, las).value_or(QStringLiteral("(refused)")), etter);
    // 150 characters at most: the lock that would pass them is refused, unlocking never is.
    const QString fullt = QString(145, u'x');
    QVERIFY(VekslLas(fullt, 107, true).has_value());   // exactly 150
    QVERIFY(!VekslLas(fullt, 1007, true).has_value()); // 151
    QVERIFY(VekslLas(fullt + QStringLiteral(";1;"), 1, false).has_value());
}

// ---- The context menu
// ------------------------------------------------------------------------------

namespace {

Rettighetsgrunnlag redaktor() {
    Rettighetsgrunnlag r;
    r.klasseAlleRediger = true;
    return r;
}

MenyKontekst kolonne(int felt, const char* ar = "2010-2011", const char* termin = "H",
                     Malform m = Malform::Bokmal, int trinn = 9) {
    MenyKontekst k;
    k.karakterkolonne = felt > 0;
    k.feltId = felt;
    k.fagId = 1;
    k.kolonneRedigerbar = felt > 0;
    k.tillatMerknad = true;
    k.merknadSideAktiv = true;
    k.skoleAr = QString::fromUtf8(ar);
    k.termin = QString::fromUtf8(termin);
    k.malform = m;
    k.trinn = trinn;
    return k;
}

} // namespace

void TestKarakterregler::meny_data() {
    QTest::addColumn<MenyKontekst>("kontekst");
    QTest::addColumn<QString>("punkt");
    QTest::addColumn<bool>("synlig");
    QTest::addColumn<bool>("aktiv");
    QTest::addColumn<QString>("tekst");
    const auto r = [](const char* navn, const MenyKontekst& k, const char* punkt, bool synlig,
                      bool aktiv, const char* tekst = "") {
        QTest::newRow(navn) << k << QString::fromUtf8(punkt) << synlig << aktiv
                            << QString::fromUtf8(tekst);
    };
    r("music in the autumn", kolonne(21), "popKarakterKopierMusikk", true, true,
      "Kopier musikk fra vår til høst");
    r("music in a Nynorsk spring", kolonne(128, "2010-2011", "V", Malform::Nynorsk),
      "popKarakterKopierMusikk", true, true, "Kopier musikk frå haust til vår");
    r("music entry in another column", kolonne(22), "popKarakterKopierMusikk", false, false);
    r("pupil column hides copies", kolonne(0), "popKarakterKopierMusikk", false, false);
    r("pupil column: option subject disabled", kolonne(0, "2005-2006"),
      "popKarakterKopierTilvalgsfag", true, false);
    r("option subject in its column", kolonne(47, "2005-2006", "V", Malform::Nynorsk),
      "popKarakterKopierTilvalgsfag", true, true, "Kopier tilvalsfag frå haust til vår");
    r("option subject gone from 2012-2013", kolonne(47, "2012-2013"),
      "popKarakterKopierTilvalgsfag", false, true);
    r("home economics before 2012-2013", kolonne(22, "2011-2012"), "popKarakterKopierHeimkunnskap",
      true, true, "Kopier heimkunnskap fra vår til høst");
    r("home economics gone", kolonne(22, "2012-2013"), "popKarakterKopierHeimkunnskap", false,
      false);
    r("arts and crafts, Nynorsk", kolonne(20, "2010-2011", "H", Malform::Nynorsk),
      "popKarakterKopierKunst", true, true, "Kopier kunst og handverk frå vår til haust");
    r("convert electives after 2019-2020", kolonne(155, "2020-2021"), "popKarakterKonvertervalgfag",
      true, true, "Konverter valgfag til ny læreplan");
    r("no conversion in 2019-2020", kolonne(155, "2019-2020"), "popKarakterKonvertervalgfag", false,
      false);
    r("electives of 8 and 9 hidden outside grade 10", kolonne(22),
      "popKarakterKopierValgfagTidligereAr", false, true);
    r("electives of 8 and 9 in a Nynorsk spring of grade 10",
      kolonne(0, "2010-2011", "V", Malform::Nynorsk, 10), "popKarakterKopierValgfagTidligereAr",
      true, true, "Kopier valfag frå 8. og 9. trinn");
    r("electives of 8 and 9: autumn keeps the caption",
      kolonne(0, "2010-2011", "H", Malform::Nynorsk, 10), "popKarakterKopierValgfagTidligereAr",
      true, true, "");
    r("remark on a grade", kolonne(22), "popKarakterMerknadKarakter", true, true);
    r("remark on a grade: pupil column", kolonne(0), "popKarakterMerknadKarakter", true, false);
    r("remark on the pupil: pupil column", kolonne(0), "popKarakterMerknadElev", true, false);
    r("lock: pupil column", kolonne(0), "popKarakterKarakterLast", true, false);
    r("lock: grade column", kolonne(22), "popKarakterKarakterLast", true, true);
}

void TestKarakterregler::meny() {
    QFETCH(MenyKontekst, kontekst);
    QFETCH(QString, punkt);
    QFETCH(bool, synlig);
    QFETCH(bool, aktiv);
    QFETCH(QString, tekst);
    const QVector<MenyPunkt> meny = BeregnKarakterMeny(redaktor(), kontekst);
    QCOMPARE(meny.size(), 15);
    const MenyPunkt p = MenyPunktFor(meny, punkt);
    QCOMPARE(p.navn, punkt);
    QCOMPARE(p.synlig, synlig);
    QCOMPARE(p.aktiv, aktiv);
    if (!tekst.isEmpty() || punkt == u"popKarakterKopierValgfagTidligereAr")
        QCOMPARE(p.tekst, tekst);
}

// ---- Pages, exemption and the lock right -------------------------------------------------------

void TestKarakterregler::sider() {
    Rettighetsgrunnlag larer;
    larer.fagEgenRediger = true;
    larer.underviser = {6, 3};
    QVERIFY(!BeregnSideTilgang(larer, QStringLiteral("2008-2009")).merknad);
    QVERIFY(TillatLasKarakter(larer, 6));
    QVERIFY(!TillatLasKarakter(larer, 7));
    QVERIFY(!FritattTillatt(larer));
    larer.systemLasKarakter = true;
    QVERIFY(!TillatLasKarakter(larer, 6));
    larer.system = true;
    QVERIFY(TillatLasKarakter(larer, 6));

    Rettighetsgrunnlag kontakt;
    kontakt.kontaktlerer = true;
    kontakt.klasseEgenRediger = true;
    SideTilgang s = BeregnSideTilgang(kontakt, QStringLiteral("2008-2009"));
    QVERIFY(s.prosjekt && s.merknad && s.kolonnerRedigerbar);
    QVERIFY(FritattTillatt(kontakt));
    s = BeregnSideTilgang(kontakt, QStringLiteral("2009-2010"));
    QVERIFY(!s.prosjekt && s.merknad);

    // Frozen: nothing takes input, whatever the rights.
    kontakt.frosset = true;
    s = BeregnSideTilgang(kontakt, QStringLiteral("2008-2009"));
    QVERIFY(s.prosjekt && s.merknad && !s.kolonnerRedigerbar);
    QVERIFY(!FritattTillatt(kontakt));
    QVERIFY(!TillatLasKarakter(kontakt, 6));
    const QVector<MenyPunkt> m =
        BeregnKarakterMeny(kontakt, kolonne(0, "2010-2011", "V", Malform::Bokmal, 10));
    QVERIFY(!MenyPunktFor(m, QStringLiteral("popKarakterFritatt")).aktiv);
    QVERIFY(!MenyPunktFor(m, QStringLiteral("popKarakterKopierValgfagTidligereAr")).aktiv);
}
