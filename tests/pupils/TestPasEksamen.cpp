#include "TestPasEksamen.h"

#include "Fiendtlig.h"
#include "PasFixtur.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "platform/text/XmlSkriver.h"
#include "pupils/EksamenEksport.h"
#include "pupils/EksamenResultater.h"
#include "pupils/PasDiagnostikk.h"
#include "pupils/PasEksamenEksport.h"
#include "pupils/PasEksamenImport.h"
#include "pupils/PasXml.h"
#include "pupils/Provekatalog.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestPasEksamen);

using namespace PasTest;

namespace {

int gruppe(PasFixtur& fx, const QString& navn, const QString& fagkode,
           const QString& variant = QStringLiteral("A")) {
    return fx.id("INSERT INTO Eksamen (SkoleId, SkoleAr, Navn, FagKode, Variant, ProveType, "
                 "TestType, TestPeriode, Årstrinn, Digital, Testeksamen) VALUES "
                 "(1, '2024-2025', ?, ?, ?, 1, 'EG', 'V-2025', 10, FALSE, FALSE)",
                 {navn, fagkode, variant});
}
int kandidat(PasFixtur& fx, int eksamenId, int elevArId) {
    return fx.id("INSERT INTO EksamenElev (EksamenId, ElevArId) VALUES (?, ?)",
                 {eksamenId, elevArId});
}
void ansvarlig(PasFixtur& fx, int eksamenId, int lererId) {
    fx.id("INSERT INTO EksamenLerer (EksamenId, LererId) VALUES (?, ?)", {eksamenId, lererId});
}

QStringList sjekkStatus(PasFixtur& fx) {
    QStringList status;
    SjekkEksamenEksport(fx.k(), status);
    return status;
}

QByteArray referansesvar(const Foresporsel& f) {
    if (f.metode == "POST" && f.sti == "/sas/kandidatpamelding")
        return http(202,
                    "<pa:Svar xmlns:pa=\"urn:x\"><pa:Data><pa:Reference>ref-9</pa:Reference>"
                    "</pa:Data></pa:Svar>",
                    "Accepted");
    return http(404, "", "Not Found");
}

} // namespace

void TestPasEksamen::sjekk_data() {
    TestDb::addEngineRows();
}

// The checks before an upload, ending with the rules for the written Norwegian exams.
void TestPasEksamen::sjekk() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen, referansesvar);
    const QStringList ok{QStringLiteral("Brukers epost OK"),
                         QStringLiteral("Skolens organisasjonsnummer OK")};
    QCOMPARE(sjekkStatus(fx), ok + QStringList{QStringLiteral("Ingen eksamensgrupper finnes.")});

    // A group without subject code stops the check before staff, candidates and rules.
    const int k10 = fx.klasse(QStringLiteral("10A"), 10);
    const int utenFag = gruppe(fx, QStringLiteral("<Ny>"), QString());
    kandidat(fx, utenFag,
             fx.elev(QStringLiteral("Ola"), QStringLiteral("Feil"), k10, QStringLiteral("null")));
    QCOMPARE(sjekkStatus(fx), ok + QStringList{QStringLiteral("Gruppen <Ny> mangler fagkode.")});
    fx.db().exec(QStringLiteral("DELETE FROM EksamenElev"));
    fx.db().exec(QStringLiteral("DELETE FROM Eksamen"));

    const int hoved = gruppe(fx, QStringLiteral("Norsk hoved"), QStringLiteral("NOR0214"));
    const int side = gruppe(fx, QStringLiteral("Norsk side"), QStringLiteral("NOR0215"));
    const int fritak = gruppe(fx, QStringLiteral("Norsk fritak"), QStringLiteral("NOR1415"));
    for (int g : {hoved, side, fritak})
        ansvarlig(fx, g,
                  fx.lerer(QStringLiteral("Kari"), QStringLiteral("Ås"),
                           QStringLiteral("kari@skole.no")));
    const int bare0214 = fx.elev(QStringLiteral("Anne"), QStringLiteral("Bare"), k10);
    const int begge = fx.elev(QStringLiteral("Bo"), QStringLiteral("Begge"), k10);
    const int fritakOgSide = fx.elev(QStringLiteral("Frida"), QStringLiteral("Fri"), k10);
    kandidat(fx, hoved, bare0214);
    kandidat(fx, hoved, begge);
    kandidat(fx, side, begge);
    kandidat(fx, fritak, fritakOgSide);
    kandidat(fx, side, fritakOgSide);
    const QString blokk = QStringLiteral("------------------ FEIL -----------------");
    const QString gjelder = QStringLiteral("Dette gjelder følgende elever:");
    const QStringList regler{blokk,
                             QStringLiteral("Elever på fagkode NOR1415 må fjernes fra NOR0214 og "
                                            "NOR0215."),
                             gjelder,
                             QStringLiteral("- Fri, Frida"),
                             blokk,
                             QStringLiteral("Elever på fagkode NOR0214 må også være registrert "
                                            "på NOR0215."),
                             gjelder,
                             QStringLiteral("- Bare, Anne"),
                             blokk,
                             QStringLiteral("Elever på fagkode NOR0215 må også være registrert "
                                            "på NOR0214."),
                             gjelder,
                             QStringLiteral("- Fri, Frida")};
    QCOMPARE(sjekkStatus(fx), ok + regler);

    fx.db().exec(QStringLiteral("DELETE FROM EksamenElev WHERE ElevArId <> ?"), {begge});
    QCOMPARE(sjekkStatus(fx), ok);
}

void TestPasEksamen::eksport_data() {
    TestDb::addEngineRows();
}

// The upload: the document, the reference the service answers with, kept on every group of
// the period.
void TestPasEksamen::eksport() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen, referansesvar);
    fx.malform = QStringLiteral("NN");
    const int k10 = fx.klasse(QStringLiteral("10A"), 10);
    const int mat = gruppe(fx, QStringLiteral("Matte"), QStringLiteral("MAT0010"), "X");
    const int eng = gruppe(fx, QStringLiteral("Engelsk"), QStringLiteral("ENG0012"));
    ansvarlig(
        fx, mat,
        fx.lerer(QStringLiteral("Kari"), QStringLiteral("Ås"), QStringLiteral("kari@skole.no")));
    const int nils =
        fx.elev(QStringLiteral("Nils"), QStringLiteral("Berg"), k10, {}, QStringLiteral("BM"));
    kandidat(fx, mat, nils);
    kandidat(fx, eng, fx.elev(QStringLiteral("Ida"), QStringLiteral("Dal"), k10));

    QStringList status;
    const std::optional<QString> ref = EksporterEksamen(fx.k(), status);
    QCOMPARE(ref, std::optional<QString>(QStringLiteral("ref-9")));
    QCOMPARE(status.mid(2), (QStringList{QStringLiteral("PAS pålogging OK"),
                                         QStringLiteral("Påmelding opplastet. Last ned "
                                                        "statusrapport..")}));
    QCOMPARE(fx.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Eksamen WHERE PAS_GUID = 'ref-9'"))
                 .toInt(),
             2);

    const Foresporsel& opp = fx.tjener.mottatt.last();
    QCOMPARE(opp.hoder.value("content-type"), QByteArray("application/xml"));
    QCOMPARE(opp.hoder.value("accept"), QByteArray("application/xml"));
    QCOMPARE(opp.hoder.value("authorization"), QByteArray("Bearer tok"));
    const std::optional<PasXmlNode> dok = LesPasXml(opp.kropp);
    QVERIFY(dok);
    QStringList navn;
    for (const PasXmlNode& b : dok->barn)
        navn << b.navn;
    QCOMPARE(navn,
             (QStringList{"pa:BrukernavnPAS", "pa:EksamensPeriodeKode", "pa:Orgnr", "pa:Skolenavn",
                          "pa:Kandidatgrupper", "pa:Opplaeringsniva", "pa:EpostadresseVedFeil"}));
    QCOMPARE(dok->tekstAv("pa:EksamensPeriodeKode"), QStringLiteral("V-2025"));
    QCOMPARE(dok->tekstAv("pa:Skolenavn"), QStringLiteral("Min skole"));
    QCOMPARE(dok->tekstAv("pa:Opplaeringsniva"), QStringLiteral("GS"));
    const PasXmlNode* grupper = dok->forste("pa:Kandidatgrupper");
    QCOMPARE(grupper->barn.size(), 2);
    // Subject-code order: ENG before MAT.
    QCOMPARE(grupper->barn[0].tekstAv("pa:Fagkode"), QStringLiteral("ENG0012"));
    const PasXmlNode& m = grupper->barn[1];
    QCOMPARE(m.tekstAv("pa:Navn"), QStringLiteral("Matte"));
    QCOMPARE(m.tekstAv("pa:Variant"), QStringLiteral("X"));
    const PasXmlNode& l = m.forste("pa:Kandidatgruppeansvarlige")->barn.first();
    QCOMPARE(l.navn, QStringLiteral("ct:Kandidatgruppeansvarlig"));
    QCOMPARE(l.tekstAv("ct:Malform"), QStringLiteral("Nynorsk"));
    QCOMPARE(l.tekstAv("ct:Mobilnr"), QStringLiteral("99887766"));
    const PasXmlNode& c = m.forste("pa:Kandidater")->barn.first();
    QCOMPARE(c.tekstAv("pa:Fodselsnr"), fx.fodselsnr(nils));
    QCOMPARE(c.tekstAv("pa:Malform"), QStringLiteral("Bokmal"));
    QCOMPARE(c.tekstAv("pa:Kandidattype"), QStringLiteral("Elev"));
}

void TestPasEksamen::avvist_data() {
    TestDb::addEngineRows();
}

// A refused registration: the service's message in the status box, the document in the log,
// the groups' reference unchanged.
void TestPasEksamen::avvist() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen, [](const Foresporsel&) {
        return http(400,
                    "<pa:Feil xmlns:pa=\"urn:x\"><pa:Detaljer><pa:Message>Ukjent fagkode"
                    "</pa:Message></pa:Detaljer></pa:Feil>",
                    "Bad Request");
    });
    const int g = gruppe(fx, QStringLiteral("Matte"), QStringLiteral("MAT0010"));
    fx.db().exec(QStringLiteral("UPDATE Eksamen SET PAS_GUID = 'gammel'"));
    ansvarlig(
        fx, g,
        fx.lerer(QStringLiteral("Kari"), QStringLiteral("Ås"), QStringLiteral("kari@skole.no")));
    QStringList status;
    QCOMPARE(EksporterEksamen(fx.k(), status), std::optional<QString>(QString()));
    QCOMPARE(
        status.mid(3),
        (QStringList{QStringLiteral("----------------- PÅMELDING FEILET ---------------------"),
                     QStringLiteral("Eksport feilet med kode: HTTP/1.1 400 Bad Request"),
                     QStringLiteral("Ukjent fagkode")}));
    const QStringList logg = fx.klient.logg();
    const qsizetype xml = logg.indexOf(
        QStringLiteral("-------------------------- XML -------------------------------"));
    QVERIFY(xml > 0);
    QVERIFY(logg.value(xml + 1).contains(QStringLiteral("<pa:Navn>Matte</pa:Navn>")));
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT PAS_GUID FROM Eksamen")),
             QVariant(QStringLiteral("gammel")));
}

void TestPasEksamen::statusoppdatering_data() {
    TestDb::addEngineRows();
}

// The status of a finished registration goes into the candidate rows of the groups it names;
// an unfinished one writes nothing.
void TestPasEksamen::statusoppdatering() {
    QFETCH_ENGINE(engine);
    QByteArray xml;
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen, [&xml](const Foresporsel& f) {
        return f.sti == "/sas/kandidatpamelding/ref-9" ? http(200, xml)
                                                       : http(404, "", "Not Found");
    });
    Meldingssvar svar;
    QStringList status;
    OppdaterEksamenStatus(fx.k(), status);
    QCOMPARE(status, QStringList{QStringLiteral("Ingen grupper er påmeldt")});

    const int k10 = fx.klasse(QStringLiteral("10A"), 10);
    const int mat = gruppe(fx, QStringLiteral("Matte"), QStringLiteral("MAT0010"));
    gruppe(fx, QStringLiteral("Engelsk"), QStringLiteral("ENG0012"));
    fx.db().exec(QStringLiteral("UPDATE Eksamen SET PAS_GUID = 'ref-9'"));
    const int a = kandidat(fx, mat, fx.elev(QStringLiteral("Nils"), QStringLiteral("Berg"), k10));
    const int b = kandidat(fx, mat, fx.elev(QStringLiteral("Ida"), QStringLiteral("Dal"), k10));
    fx.db().exec(QStringLiteral("UPDATE EksamenElev SET PAS_KandidatNr = 'gml', PAS_Status = "
                                "'gml'"));
    const auto nr = [&](int kandidatId) {
        return fx
            .fodselsnr(fx.db()
                           .scalar(QStringLiteral("SELECT ElevArId FROM EksamenElev WHERE Id = ?"),
                                   {kandidatId})
                           .toInt())
            .toUtf8();
    };
    const auto les = [&](int kandidatId) {
        QSqlQuery q = fx.db().exec(QStringLiteral("SELECT PAS_Status, PAS_KandidatNr FROM "
                                                  "EksamenElev WHERE Id = ?"),
                                   {kandidatId});
        q.next();
        return QStringList{q.value(0).toString(), q.value(1).toString()};
    };

    xml = "<pa:S xmlns:pa=\"u\"><pa:Status>IkkeFerdig</pa:Status><pa:SasStatus>ManglerSas"
          "</pa:SasStatus></pa:S>";
    OppdaterEksamenStatus(fx.k(), status);
    QCOMPARE(svar.meldinger().size(), 1);
    QVERIFY(svar.meldinger().first().startsWith(
        QStringLiteral("Det er ikke registrert Skoleadministrativsystem (SAS)")));
    QCOMPARE(les(a), (QStringList{"gml", "gml"}));

    xml = "<pa:S xmlns:pa=\"u\"><pa:Status>Ferdig</pa:Status><pa:Kandidatgrupper>"
          "<pa:G><pa:Navn>Matte</pa:Navn><pa:Fagkode>MAT0010</pa:Fagkode><pa:Variant>A"
          "</pa:Variant><pa:Kandidater><pa:K><pa:Fodselsnr>" +
          nr(a) +
          "</pa:Fodselsnr><pa:Status>Godkjent</pa:Status><pa:Kandidatnr>K-1</pa:Kandidatnr>"
          "</pa:K><pa:K><pa:Fodselsnr>" +
          nr(b) +
          "</pa:Fodselsnr><pa:Status>Venter</pa:Status></pa:K></pa:Kandidater></pa:G>"
          "<pa:G><pa:Navn>Matematikk</pa:Navn><pa:Fagkode>MAT0010</pa:Fagkode><pa:Variant>A"
          "</pa:Variant></pa:G></pa:Kandidatgrupper></pa:S>";
    OppdaterEksamenStatus(fx.k(), status);
    // The token of the earlier request is still held: no logon line.
    QCOMPARE(status, (QStringList{QStringLiteral("Status nedlastet"),
                                  QStringLiteral("Oppdatert status, gruppe Matte"),
                                  QStringLiteral("Fant ikke gruppe: Matematikk"),
                                  QStringLiteral("Oppdatering av påmeldingstatus ferdig!")}));
    QCOMPARE(les(a), (QStringList{"Godkjent", "K-1"}));
    QCOMPARE(les(b), (QStringList{"Venter", ""}));
    QVERIFY(fx.klient.logg().contains(QStringLiteral("--------Status ref-9 -----------")));
}

void TestPasEksamen::import_data() {
    TestDb::addEngineRows();
}

// The results of one download: new spring grades where none is stored, and a line for every
// result that is not written.
void TestPasEksamen::import() {
    QFETCH_ENGINE(engine);
    QByteArray xml;
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen, [&xml](const Foresporsel& f) {
        return f.sti.startsWith("/sas/karakteroversikt?") ? http(200, xml)
                                                          : http(404, "", "Not Found");
    });
    fx.db().exec(
        QStringLiteral("INSERT INTO FagKoder (Fagkode, KarakterId) VALUES ('XYZ0001', 9)"));
    const int k10 = fx.klasse(QStringLiteral("10A"), 10);
    const int k9 = fx.klasse(QStringLiteral("9A"), 9);
    const int nils = fx.elev(QStringLiteral("Nils"), QStringLiteral("Berg"), k10);
    const int ida = fx.elev(QStringLiteral("Ida"), QStringLiteral("Dal"), k10);
    const int niende = fx.elev(QStringLiteral("Per"), QStringLiteral("Ung"), k9);
    fx.db().exec(QStringLiteral("INSERT INTO ElevKarakter (SkoleId, ElevArId, Termin, KarakterId, "
                                "Karakter) VALUES (1, ?, 'V', 4, '2')"),
                 {ida});
    // A row with a remark alone holds no grade: the result fills it in.
    const int eli = fx.elev(QStringLiteral("Eli"), QStringLiteral("Eng"), k10);
    fx.db().exec(QStringLiteral("INSERT INTO ElevKarakter (SkoleId, ElevArId, Termin, KarakterId, "
                                "Karakter, Merknad) VALUES (1, ?, 'V', 4, '', 'Fritak')"),
                 {eli});
    const int uten = fx.elev(QStringLiteral("Ulf"), QStringLiteral("Uten"), k10);
    const auto kand = [&](int elevArId, const char* status, const char* karakter) {
        return "<ko:K><ko:Fodselsnr>" + fx.fodselsnr(elevArId).toUtf8() +
               "</ko:Fodselsnr><ko:Kandidatnr>1</ko:Kandidatnr><ko:Deltakelsesstatus>" + status +
               "</ko:Deltakelsesstatus><ko:Karakter>" + karakter + "</ko:Karakter></ko:K>";
    };
    const auto eksamen = [](const char* fag, const QByteArray& kandidater) {
        return QByteArray("<ko:E><ko:Fagkode>") + fag +
               "</ko:Fagkode><ko:Kandidatgrupper><ko:G><ko:Navn>Gr</ko:Navn><ko:Kandidater>" +
               kandidater + "</ko:Kandidater></ko:G></ko:Kandidatgrupper></ko:E>";
    };
    xml =
        "<ko:R xmlns:ko=\"u\"><ko:eksamener>" +
        eksamen("NOR1415", kand(nils, "D", "5") + kand(ida, "D", "4") + kand(nils, "IM", "") +
                               kand(niende, "D", "3") + kand(eli, "D", "4") + kand(uten, "D", "")) +
        eksamen("XYZ0001", kand(nils, "D", "6")) + eksamen("NOR1415", kand(nils, "D", "5")) +
        "</ko:eksamener></ko:R>";

    QStringList logg;
    ImporterResultater(fx.k(), logg);
    // Results are taken per subject code over the whole answer, so a code listed twice
    // finds its first pass's grades stored.
    const QString nyNils = QStringLiteral("Registrert karakter: Berg, Nils, NOR1415, 5");
    const QString forNils = QStringLiteral("Karakter på elev/fag registrert fra før: Berg, Nils, "
                                           "NOR1415, 5");
    const QString forIda = QStringLiteral("Karakter på elev/fag registrert fra før: Dal, Ida, "
                                          "NOR1415, 4");
    const QString annen = QStringLiteral("Annen status enn deltatt: Berg, Nils, NOR1415, , IM");
    const QString nyEli = QStringLiteral("Registrert karakter: Eng, Eli, NOR1415, 4");
    const QString forEli = QStringLiteral("Karakter på elev/fag registrert fra før: Eng, Eli, "
                                          "NOR1415, 4");
    const QString tomUlf = QStringLiteral("Ingen karakter i resultatet: Uten, Ulf, NOR1415, ");
    QCOMPARE(
        logg,
        (QStringList{QStringLiteral("PAS pålogging OK"), QStringLiteral("Resultater lastet ned"),
                     QStringLiteral("Oppdaterer karakterer ....."), QString(40, u'-'),
                     QStringLiteral("Elev ikke funnet i orv skole: ") + fx.fodselsnr(niende) +
                         QStringLiteral(", NOR1415, 3"),
                     nyNils, forIda, annen, nyEli, tomUlf, forNils, forNils, forIda, annen, forEli,
                     tomUlf, forNils, QString(34, u'-'), QStringLiteral("Oppdatering ferdig!")}));
    QCOMPARE(fx.tjener.mottatt.last().sti,
             QByteArray("/sas/karakteroversikt?orgno=987654321&periodekode=V-2025&"
                        "sasBrukerReferanse=admin"));
    QSqlQuery q = fx.db().exec(QStringLiteral("SELECT e.Fornavn, k.Termin, k.KarakterId, "
                                              "k.Karakter, k.Merknad FROM ElevKarakter k JOIN "
                                              "ElevAr ea ON ea.Id = k.ElevArId JOIN Elev e ON "
                                              "e.Id = ea.ElevId ORDER BY e.Fornavn"));
    QStringList rader;
    while (q.next())
        rader << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toString(), q.value(4).toString())
                     .trimmed();
    QCOMPARE(rader, (QStringList{"Eli V 4 4 Fritak", "Ida V 4 2", "Nils V 4 5"}));
}

void TestPasEksamen::importFeilerHelt_data() {
    TestDb::addEngineRows();
}

// A failure in the middle of the writing leaves no grade of the import behind; a refused
// download writes nothing and says why.
void TestPasEksamen::importFeilerHelt() {
    QFETCH_ENGINE(engine);
    QByteArray xml;
    int kode = 200;
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen, [&](const Foresporsel&) {
        return http(kode, xml, kode == 200 ? "OK" : "Internal Server Error");
    });
    const int k10 = fx.klasse(QStringLiteral("10A"), 10);
    const int nils = fx.elev(QStringLiteral("Nils"), QStringLiteral("Berg"), k10);
    const QByteArray nr = fx.fodselsnr(nils).toUtf8();
    xml = "<ko:R xmlns:ko=\"u\"><ko:eksamener>"
          "<ko:E><ko:Fagkode>NOR1415</ko:Fagkode><ko:Kandidatgrupper><ko:G><ko:Kandidater><ko:K>"
          "<ko:Fodselsnr>" +
          nr +
          "</ko:Fodselsnr><ko:Deltakelsesstatus>D</ko:Deltakelsesstatus>"
          "<ko:Karakter>5</ko:Karakter></ko:K></ko:Kandidater></ko:G></ko:Kandidatgrupper></ko:E>"
          "<ko:E><ko:Fagkode>MAT0010</ko:Fagkode></ko:E></ko:eksamener></ko:R>";
    // The second code's grade field can't be looked up.
    fx.db().exec(QStringLiteral("DROP TABLE FagKoder"));

    Meldingssvar svar;
    QStringList logg;
    ImporterResultater(fx.k(), logg);
    QCOMPARE(logg.last(), QStringLiteral("Ingen karakterer ble lagret."));
    QVERIFY(!logg.join(u'\n').contains(QStringLiteral("Registrert karakter")));
    QCOMPARE(svar.meldinger().size(), 1);
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ElevKarakter")).toInt(), 0);

    kode = 500;
    ImporterResultater(fx.k(), logg);
    QCOMPARE(logg, (QStringList{QStringLiteral("----------------------------"),
                                QStringLiteral("Nedlasting feilet med kode:"),
                                QStringLiteral("HTTP/1.1 500 Internal Server Error")}));
}

// An answer that is not well-formed XML is no answer without results: the user is told that
// the XML could not be read, nothing is written and the run does not say it finished. The
// test catalogue's reader gives the same Norwegian message and nothing else.
void TestPasEksamen::uleseligSvar_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QByteArray>("svar");
    const QByteArray gyldig = "<ko:R xmlns:ko=\"u\"><ko:eksamener><ko:E><ko:Fagkode>NOR1415"
                              "</ko:Fagkode></ko:E></ko:eksamener></ko:R>";
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const Fiendtlig::Fil& f : Fiendtlig::filer(gyldig, gyldig.toBase64()))
            rad(qPrintable(f.navn)) << f.innhold;
        rad("feilside") << QByteArray("<html><body><h1>502 Bad Gateway</h1><hr></body>");
        rad("hel feilside") << QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>");
        rad("JSON") << QByteArray("{\"eksamener\": []}");
    });
}

void TestPasEksamen::uleseligSvar() {
    QFETCH_ENGINE(engine);
    QFETCH(QByteArray, svar);
    PasFixtur fx(engine, PasKlient::Skjema::Eksamen,
                 [&](const Foresporsel&) { return http(200, svar); });
    const int k10 = fx.klasse(QStringLiteral("10A"), 10);
    fx.elev(QStringLiteral("Nils"), QStringLiteral("Berg"), k10);
    const QStringList tabeller{"ElevKarakter", "ElevAr", "Elev"};
    const QMap<QString, qint64> for_ = Fiendtlig::radtall(fx.db(), tabeller);
    Meldingssvar melding;
    QStringList logg;
    ImporterResultater(fx.k(), logg);
    QCOMPARE(melding.meldinger(), QStringList{QStringLiteral("fikk ikke lastet inn xml")});
    QCOMPARE(logg.last(), QStringLiteral("fikk ikke lastet inn xml"));
    QVERIFY(!logg.contains(QStringLiteral("Oppdatering ferdig!")));
    QCOMPARE(Fiendtlig::radtall(fx.db(), tabeller), for_);

    QString feil;
    QVERIFY(!LesProvekatalog(svar, &feil));
    if (!XmlSkriver::velformet(svar)) // a whole page parses: the catalogue then lacks its list
        QCOMPARE(feil, QStringLiteral("fikk ikke lastet inn xml"));
}

void TestPasEksamen::sider_data() {
    TestDb::addEngineRows();
}

// The export and import pages built into the form's pages, driven by their buttons.
void TestPasEksamen::sider() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(
        engine, PasKlient::Skjema::Eksamen,
        [](const Foresporsel& f) {
            return f.sti.startsWith("/sas/karakteroversikt?") ? http(200, "<ko:R xmlns:ko=\"u\"/>")
                                                              : referansesvar(f);
        },
        true);
    fx.loggPaa();
    PasVert vert(fx.klient, fx.orgNr);
    QWidget eksportSide;
    QWidget importSide;
    TPasEksamenEksport eksport(&eksportSide, vert);
    TPasEksamenImport import(&importSide, vert);
    QCOMPARE(eksport.cboGruppeTypeEksport->currentText(), QStringLiteral("Eksamen grunnskole"));

    eksport.btnEksportStart->click();
    QVERIFY(eksport.memEksportStatus->toPlainText().endsWith(
        QStringLiteral("Ingen eksamensgrupper finnes.")));
    QCOMPARE(fx.tjener.antall("/sas/kandidatpamelding"), 0);
    eksport.btnPAS_OppdaterStatus->click();
    QCOMPARE(eksport.memEksportStatus->toPlainText(), QStringLiteral("Ingen grupper er påmeldt"));

    import.btnStartImport->click();
    const QStringList linjer = import.memoStatus->toPlainText().split(u'\n');
    QCOMPARE(linjer.first(), QStringLiteral("PAS pålogging OK"));
    QCOMPARE(linjer.last(), QStringLiteral("Oppdatering ferdig!"));
    // The token stays with the form: the export page's logon needs no new one.
    eksport.diagnostikk->btnLogonPAS2->click();
    QCOMPARE(fx.tjener.antall("/id/connect/token"), 1);
}
