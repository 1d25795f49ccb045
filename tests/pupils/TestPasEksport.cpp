/*
 * Tests the export of test groups to the registration service, from the check before upload to the
 * status that comes back. The free helpers insert groups, pupils and teachers straight into the
 * fixture's database, and a function handed to the fixture plays the service, so a test can state
 * both what the school has and what the service answers. Most tests then call the export functions
 * directly and compare the status lines, the stored PAS_GUID and the requests received. The report
 * test needs no database, and the last test drives the same path through the page's own buttons.
 */
#include "TestPasEksport.h"

#include "Fiendtlig.h"

#include "PasFixtur.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "platform/report/ReportEngine.h"
#include "pupils/PasDiagnostikk.h"
#include "pupils/PasProveEksport.h"
#include "pupils/PasXml.h"
#include "pupils/ProveEksport.h"
#include "pupils/ProveStatusRapport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

SKOLE_TEST(TestPasEksport);

using namespace PasTest;

namespace {

// Plays a service that accepts the upload and has the status ready. Both answers use the same
// reference, so a POST can be followed by a GET for ref-1; other requests get 404, which makes a
// wrong path show up as a failure.
QByteArray svarPaPamelding(const Foresporsel& f) {
    // The reference value carries its own quotation marks: the JSON string decodes to "ref-1" with
    // the quotes included. The export has to strip them, since eksport() expects the bare ref-1
    // both as the result and in the database.
    if (f.metode == "POST" && f.sti == "/sas/pamelding")
        return http(202, "{\"reference\":\"\\\"ref-1\\\"\"}", "Accepted");
    if (f.metode == "GET" && f.sti == "/sas/pamelding/ref-1")
        return http(200, "<pa:S xmlns:pa=\"u\"><pa:Status>Ferdig</pa:Status></pa:S>");
    return http(404, "", "Not Found");
}

// Adds a group to school 1 in the year 2024-2025 and returns its Id for the link helpers below.
// The parameters come as name, code, type but are bound as type, code, name to follow the column
// list, so keep the two orders apart when changing either.
int gruppe(PasFixtur& fx, const QString& navn, const QString& kode, const QString& type = "NP") {
    return fx.id("INSERT INTO Prove (SkoleId, SkoleAr, TestType, Kode, Navn) VALUES "
                 "(1, '2024-2025', ?, ?, ?)",
                 {type, kode, navn});
}
// Takes the Id that fx.elev() returns, which is stored as ElevArId.
void iGruppe(PasFixtur& fx, int proveId, int elevArId) {
    fx.id("INSERT INTO ProveElev (ProveId, ElevArId, SkoleId) VALUES (?, ?, 1)",
          {proveId, elevArId});
}
void ansvarlig(PasFixtur& fx, int proveId, int lererId) {
    fx.id("INSERT INTO ProveLerer (ProveId, LererId) VALUES (?, ?)", {proveId, lererId});
}

// Starts from an empty list on each call, so a comparison sees the complete output of one check.
// The default choice, NP with group 0, covers all groups of that type.
QStringList sjekkStatus(PasFixtur& fx, const ProveValg& valg = {QStringLiteral("NP"), 0}) {
    QStringList status;
    SjekkProveEksport(fx.k(), valg, status);
    return status;
}

// Returns the child with the given name, counting from 0 among children of that name only: i++
// stands after the name test, so other children do not move the counter. The result refers into n,
// which must outlive it.
const PasXmlNode& barn(const PasXmlNode& n, const char* navn, int nr = 0) {
    int i = 0;
    for (const PasXmlNode& b : n.barn)
        if (b.navn == QString::fromUtf8(navn) && i++ == nr)
            return b;
    // A missing child gives this empty node. It is static so that the reference stays valid after
    // the return, and nested calls such as barn(barn(g, ...), ...) end in a failed comparison
    // instead of a crash.
    static const PasXmlNode tom;
    return tom;
}

} // namespace

// Qt Test calls this before sjekk(), which then runs once for each database engine row.
void TestPasEksport::sjekk_data() {
    TestDb::addEngineRows();
}

// The check stops at the first stage that fails, as the school office corrects it step by step.
void TestPasEksport::sjekk() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(engine, PasKlient::Skjema::Prover, svarPaPamelding);
    const QString ok1 = QStringLiteral("Brukers epost OK");
    const QString ok2 = QStringLiteral("Skolens organisasjonsnummer OK");

    // Teacher 1 is the logged-in user, whose address is the first thing checked. The bad address
    // gives a single line, so the organisation number is not reached.
    fx.db().exec(QStringLiteral("UPDATE Lerer SET Epost = 'ikke en adresse' WHERE Id = 1"));
    QCOMPARE(sjekkStatus(fx), QStringList{QStringLiteral("Innlogget bruker må ha gyldig epost")});
    // The spaces around the address must not make it invalid.
    fx.db().exec(QStringLiteral("UPDATE Lerer SET Epost = ' admin@skole.no ' WHERE Id = 1"));
    // Eight digits, one too few. The user's address now passes, so its OK line comes before the
    // error.
    fx.orgNr = QStringLiteral("98765432");
    QCOMPARE(sjekkStatus(fx),
             (QStringList{ok1, QStringLiteral("Skolens organisasjonsnummer må ha 9 siffer.")}));
    // With nine digits the check goes on to the groups, and there are none yet.
    fx.orgNr = QStringLiteral("987654321");
    QCOMPARE(sjekkStatus(fx),
             (QStringList{ok1, ok2, QStringLiteral("Ingen prøvegrupper finnes.")}));

    // Two groups without a responsible teacher: both are named, nothing else is checked.
    const int k8 = fx.klasse(QStringLiteral("8A"), 8);
    const int les = gruppe(fx, QStringLiteral("NPLES_8A"), QStringLiteral("NPLES8"));
    const int reg = gruppe(fx, QStringLiteral("NPREG_8A"), QStringLiteral("NPREG8"));
    // A group of type KP, also without a teacher. It must not appear below, as the check is asked
    // for NP.
    gruppe(fx, QStringLiteral("KPLES_8A"), QStringLiteral("KP1"), QStringLiteral("KP"));
    // The pupil has errors of his own, which stay unreported until the teacher checks pass.
    iGruppe(fx, les,
            fx.elev(QStringLiteral("Ola"), QStringLiteral("Nordmann"), k8, QStringLiteral("null")));
    QCOMPARE(sjekkStatus(fx),
             (QStringList{ok1, ok2,
                          QStringLiteral("Gruppen NPLES_8A mangler "
                                         "gruppeansvarlig."),
                          QStringLiteral("Gruppen NPREG_8A mangler gruppeansvarlig.")}));

    // A teacher with a bad address and number gives both lines, e-mail first; a teacher who
    // has left is not sent and not checked.
    ansvarlig(
        fx, les,
        fx.lerer(QStringLiteral("Kari"), QStringLiteral("Lærer"), QStringLiteral("kari@"), false));
    // Per has neither an e-mail address nor a valid personal number, so he would give two lines if
    // he were checked.
    const int sluttet = fx.lerer(QStringLiteral("Per"), QStringLiteral("Borte"), QString(), false);
    fx.db().exec(QStringLiteral("UPDATE Lerer SET Sluttet = TRUE WHERE Id = ?"), {sluttet});
    ansvarlig(fx, reg, sluttet);
    // Eva is valid, so NPREG_8A gives no line at all, and the only entry comes from Kari in
    // NPLES_8A.
    ansvarlig(
        fx, reg,
        fx.lerer(QStringLiteral("Eva"), QStringLiteral("God"), QStringLiteral("eva@skole.no")));
    // Both of Kari's errors belong to one status entry, with its lines separated by \r\n, so the
    // list has three elements and not four.
    QCOMPARE(sjekkStatus(fx), (QStringList{ok1, ok2,
                                           QStringLiteral("Feil, lærer på gruppe NPLES_8A:\r\n"
                                                          "- ugyldig epost, Kari Lærer\r\n"
                                                          "- ugyldig fødselsnr, Kari Lærer")}));

    // A grade-8 pupil without a personal number and without the school he came from: one entry
    // from each pupil check.
    fx.db().exec(QStringLiteral("UPDATE Lerer SET Epost = 'kari@skole.no', PersonNr = NULL "
                                "WHERE Fornavn = 'Kari'"));
    // The personal number is computed from the birth date stored for Kari, as the two must fit
    // together to be valid. That is why the date is read back from the database.
    fx.db().exec(QStringLiteral("UPDATE Lerer SET PersonNr = ? WHERE Fornavn = 'Kari'"),
                 {gyldigPersonNr(fx.db()
                                     .scalar(QStringLiteral("SELECT Født FROM Lerer WHERE "
                                                            "Fornavn = 'Kari'"))
                                     .toDate())});
    // With Kari corrected, the pupils are reached. The two pupil checks both run even though the
    // first finds an error, and each adds its own entry under the same heading.
    QCOMPARE(sjekkStatus(fx), (QStringList{ok1, ok2,
                                           QStringLiteral("Feil, elever på gruppe NPLES_8A:\r\n"
                                                          "- ugyldig fødselsnr, Ola Nordmann"),
                                           QStringLiteral("Feil, elever på gruppe NPLES_8A:\r\n"
                                                          "- elev mangler AvgiverskoleOrgnr, Ola "
                                                          "Nordmann")}));

    // Only the chosen group is checked.
    QCOMPARE(sjekkStatus(fx, {QStringLiteral("NP"), reg}), (QStringList{ok1, ok2}));
}

// Runs eksport() once for each database engine row.
void TestPasEksport::eksport_data() {
    TestDb::addEngineRows();
}

// One chosen group goes up: the document the service receives, the reference kept on that
// group only, and the closing message.
void TestPasEksport::eksport() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(engine, PasKlient::Skjema::Prover, svarPaPamelding);
    // The school's written form is Nynorsk, which is what Åse should get below, as she has none of
    // her own.
    fx.malform = QStringLiteral("NN");
    const int k8 = fx.klasse(QStringLiteral("8A"), 8);
    const int k9 = fx.klasse(QStringLiteral("9A"), 9);
    const int les = gruppe(fx, QStringLiteral("NPLES_8A"), QStringLiteral("NPLES8"));
    const int annen = gruppe(fx, QStringLiteral("NPREG_8A"), QStringLiteral("NPREG8"));
    // Gives both groups an old reference, so that the test can tell a replaced value from an
    // untouched one.
    fx.db().exec(QStringLiteral("UPDATE Prove SET PAS_GUID = 'gammel'"));
    ansvarlig(
        fx, les,
        fx.lerer(QStringLiteral("Kari"), QStringLiteral("Ås"), QStringLiteral("kari@skole.no")));
    // Bjørn has Bokmål as his own written form and is in grade 9, so he must keep the first and
    // send no previous school.
    const int bm =
        fx.elev(QStringLiteral("Bjørn"), QStringLiteral("Berg"), k9, {}, QStringLiteral("BM"));
    // Åse is the opposite case: an empty written form, grade 8 and a previous school with the
    // number 912345678.
    const int tom = fx.elev(QStringLiteral("Åse"), QStringLiteral("Aal"), k8, {}, QString(),
                            QStringLiteral("912345678"));
    // Bjørn is added to the group first, so the document cannot simply follow the order of
    // insertion.
    iGruppe(fx, les, bm);
    iGruppe(fx, les, tom);
    ansvarlig(fx, annen, 1);

    // Created before the export, so that the closing message is collected here and can be compared
    // afterwards.
    Meldingssvar svar;
    QStringList status;
    const std::optional<QString> ref = EksporterProver(fx.k(), {QStringLiteral("NP"), les}, status);
    QCOMPARE(ref, std::optional<QString>(QStringLiteral("ref-1")));
    // Skips the first two entries; sjekk() already covers the two OK lines a passing check gives.
    QCOMPARE(status.mid(2), (QStringList{QStringLiteral("Pålogging OK"),
                                         QStringLiteral("Opplasting av grupper ferdig!"),
                                         QStringLiteral("Klikk \"Sjekk status\" for å se "
                                                        "resultatet.")}));
    QCOMPARE(svar.meldinger(),
             QStringList{QStringLiteral("Prøver er lastet opp. Vent et minutt og klikk \"Hent "
                                        "påmeldingsstatus\" for å få en rapport over påmeldte "
                                        "elever!")});
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT PAS_GUID FROM Prove WHERE Id = ?"), {les}),
             QVariant(QStringLiteral("ref-1")));
    // The other group of the same type was not chosen, so the update must be limited to the group
    // that was sent.
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT PAS_GUID FROM Prove WHERE Id = ?"), {annen}),
             QVariant(QStringLiteral("gammel")));

    // The last request received is the upload itself, so the export does not ask for the status on
    // its own.
    const Foresporsel& opp = fx.tjener.mottatt.last();
    QCOMPARE(opp.metode, QByteArray("POST"));
    QCOMPARE(opp.hoder.value("authorization"), QByteArray("Bearer tok"));
    const std::optional<PasXmlNode> dok = LesPasXml(opp.kropp);
    QVERIFY(dok);
    QCOMPARE(dok->navn, QStringLiteral("pa:Pamelding"));
    // The parsed names keep the prefix pa: but say nothing of the namespace bound to it, so that
    // is checked in the raw body.
    QVERIFY(opp.kropp.contains("xmlns:pa=\"urn:udir:proverapi:sas:pamelding\""));
    QStringList navn;
    for (const PasXmlNode& b : dok->barn)
        navn << b.navn;
    // Compares the whole list, so both the order of the elements and any extra element count.
    QCOMPARE(navn, (QStringList{"pa:Brukernavn", "pa:Orgnr", "pa:EpostadresseVedFeil",
                                "pa:Provegrupper"}));
    QCOMPARE(dok->tekstAv("pa:Brukernavn"), QStringLiteral("admin"));
    QCOMPARE(dok->tekstAv("pa:Orgnr"), QStringLiteral("987654321"));
    // The address for error reports is that of the logged-in user, not of the teacher responsible
    // for the group.
    QCOMPARE(dok->tekstAv("pa:EpostadresseVedFeil"), QStringLiteral("admin@skole.no"));
    const PasXmlNode& grupper = barn(*dok, "pa:Provegrupper");
    QCOMPARE(grupper.barn.size(), 1);
    const PasXmlNode& g = grupper.barn.first();
    QCOMPARE(g.tekstAv("pa:Navn"), QStringLiteral("NPLES_8A"));
    QCOMPARE(g.tekstAv("pa:Provekode"), QStringLiteral("NPLES8"));
    const PasXmlNode& l = barn(barn(g, "pa:Provegruppeansvarlige"), "pa:Provegruppeansvarlig");
    QCOMPARE(l.tekstAv("pa:Etternavn"), QStringLiteral("Ås"));
    QCOMPARE(l.tekstAv("pa:Epostadresse"), QStringLiteral("kari@skole.no"));
    QCOMPARE(l.tekstAv("pa:Mobilnr"), QStringLiteral("99887766"));
    // Only the length is checked for the teacher; Åse's number is compared in full further down.
    QCOMPARE(l.tekstAv("pa:Fodselsnr").size(), 11);
    // Pupils in name order; the written form of a Nynorsk school stands in for an empty one,
    // and only the grade-8 pupil names the school she came from.
    const PasXmlNode& elever = barn(g, "pa:Elever");
    QCOMPARE(elever.barn.size(), 2);
    const PasXmlNode& aase = elever.barn[0];
    QCOMPARE(aase.tekstAv("pa:Fornavn"), QStringLiteral("Åse"));
    QCOMPARE(aase.tekstAv("pa:Malform"), QStringLiteral("Nynorsk"));
    QCOMPARE(aase.tekstAv("pa:AvgiverskoleOrgnr"), QStringLiteral("912345678"));
    QCOMPARE(aase.tekstAv("pa:Fodselsnr"), fx.fodselsnr(tom));
    const PasXmlNode& bjorn = elever.barn[1];
    QCOMPARE(bjorn.tekstAv("pa:Etternavn"), QStringLiteral("Berg"));
    // The service's value is written without the letter å, unlike the Norwegian word.
    QCOMPARE(bjorn.tekstAv("pa:Malform"), QStringLiteral("Bokmal"));
    // The element must be left out altogether, not sent empty.
    QVERIFY(!bjorn.forste("pa:AvgiverskoleOrgnr"));
}

// Crosses each engine with each bad answer. The columns must be in place before the first row is
// added. Apart from the refusal, the answers come with status 202, so it is the body alone that
// has to make the upload count as failed.
void TestPasEksport::avvistPamelding_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QByteArray>("svar");
    const QByteArray gyldig = "{\"reference\":\"ref-1\"}";
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("refused") << http(400, "{\"error\":\"ugyldig gruppe\"}", "Bad Request");
        // Builds further rows from a valid answer, in plain and Base64 form. Each of them is
        // expected to be rejected, so a variant that still yields a reference would fail the test.
        for (const Fiendtlig::Fil& f : Fiendtlig::filer(gyldig, gyldig.toBase64()))
            rad(qPrintable(f.navn)) << http(202, f.innhold, "Accepted");
        rad("error page") << http(202, "<html><body><h1>502 Bad Gateway</h1></body></html>",
                                  "Accepted");
        rad("no reference") << http(202, "{\"status\":\"mottatt\"}", "Accepted");
        // The value decodes to two quotation marks and nothing between them, so it is empty only
        // once the quotes are stripped.
        rad("empty reference") << http(202, "{\"reference\":\"\\\"\\\"\"}", "Accepted");
    });
}

// A refused upload, or an answer without a reference: said in the status box, the answer in the
// log, the groups' reference unchanged, and no closing message.
void TestPasEksport::avvistPamelding() {
    QFETCH_ENGINE(engine);
    QFETCH(QByteArray, svar);
    // Gives the row's answer whatever the path. The function holds svar by reference, so svar must
    // be declared before the fixture and outlive it.
    PasFixtur fx(engine, PasKlient::Skjema::Prover, [&](const Foresporsel&) { return svar; });
    const int les = gruppe(fx, QStringLiteral("NPLES_5"), QStringLiteral("NPLES5"));
    ansvarlig(fx, les, 1);
    // The user is also the teacher responsible for the group, so his birth date and personal
    // number must be valid. Otherwise the check would stop the export before the upload this test
    // is about.
    fx.db().exec(QStringLiteral("UPDATE Lerer SET Født = ?, PersonNr = ? WHERE Id = 1"),
                 {QDate(1970, 1, 2), gyldigPersonNr(QDate(1970, 1, 2))});
    fx.db().exec(QStringLiteral("UPDATE Prove SET PAS_GUID = 'gammel'"));

    Meldingssvar melding;
    QStringList status;
    // A failed upload gives an optional that holds an empty string. That differs from the empty
    // optional in avvistInnlogging(), where no upload was tried, so callers must not treat the two
    // as one.
    QCOMPARE(EksporterProver(fx.k(), {QStringLiteral("NP"), 0}, status),
             std::optional<QString>(QString()));
    QCOMPARE(status.last(), QStringLiteral("Opplasting av grupper feilet!"));
    QVERIFY(!status.contains(QStringLiteral("Opplasting av grupper ferdig!")));
    // The tag also carries the engine's name in front, hence endsWith. The log is examined for the
    // refused row only.
    if (QByteArray(QTest::currentDataTag()).endsWith("refused"))
        QVERIFY(fx.klient.logg().contains(QStringLiteral("{\"error\":\"ugyldig gruppe\"}")));
    QVERIFY(melding.meldinger().isEmpty());
    // There is a single group, so the query needs no condition.
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT PAS_GUID FROM Prove")),
             QVariant(QStringLiteral("gammel")));
}

// Runs avvistInnlogging() once for each database engine row.
void TestPasEksport::avvistInnlogging_data() {
    TestDb::addEngineRows();
}

// The token service refuses: the upload is not tried.
void TestPasEksport::avvistInnlogging() {
    QFETCH_ENGINE(engine);
    QStringList status;
    PasFixtur uten(engine, PasKlient::Skjema::Prover, svarPaPamelding);
    // The second address points to /ingen, a path for which svarPaPamelding() has nothing but 404.
    uten.klient.settProfil(
        {uten.tjener.url(), uten.tjener.url() + QStringLiteral("/ingen"), {}, {}, {}});
    const int g = gruppe(uten, QStringLiteral("NPLES_5"), QStringLiteral("NPLES5"));
    // The group needs a valid teacher, or the check would end the export before the login.
    ansvarlig(
        uten, g,
        uten.lerer(QStringLiteral("Kari"), QStringLiteral("Ås"), QStringLiteral("kari@skole.no")));
    // The optional holds no value here, as the export stopped before there was any upload to
    // report on.
    QVERIFY(!EksporterProver(uten.k(), {QStringLiteral("NP"), 0}, status));
    QCOMPARE(status.last(), QStringLiteral("Pålogging feilet..."));
    QCOMPARE(uten.tjener.antall("/sas/pamelding"), 0);
}

void TestPasEksport::status_data() {
    TestDb::addEngineRows();
}

// The status answer becomes report rows: pupils and teachers named from the school's
// registers where the number matches, the number itself where no teacher matches.
void TestPasEksport::status() {
    QFETCH_ENGINE(engine);
    QByteArray xml;
    // Holds xml by reference, so the document can be filled in after the numbers are known and
    // replaced later in the test. The reference ref/1 must arrive as ref%2F1: unescaped, the slash
    // would split the path and the answer would be 404.
    PasFixtur fx(engine, PasKlient::Skjema::Prover, [&xml](const Foresporsel& f) {
        if (f.sti == "/sas/pamelding/ref%2F1")
            return http(200, xml);
        return http(404, "", "Not Found");
    });
    const int k5 = fx.klasse(QStringLiteral("5A"), 5);
    // The space after the surname is deliberate; the report must show "Nordmann, Ola" without it.
    const QString ola =
        fx.fodselsnr(fx.elev(QStringLiteral("Ola"), QStringLiteral("Nordmann "), k5));
    const int kari = fx.lerer(QStringLiteral("Kari"), QStringLiteral("Ås"), {});
    // PasFodselsnrSql() builds its SQL expression for the alias l, so the FROM clause must use the
    // same alias.
    const QString kariNr = fx.db()
                               .scalar(QStringLiteral("SELECT %1 FROM Lerer l WHERE Id = ?")
                                           .arg(PasFodselsnrSql(fx.db(), QStringLiteral("l"))),
                                       {kari})
                               .toString();
    // The root and its first child are both named pa:Status, so the status must be read from the
    // child. NPREG_5A comes before NPLES_5A to test the sorting, and NPLES_5A has no list of
    // teachers at all.
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pa:Status xmlns:pa=\"urn:x\">"
          "<pa:Status>Ferdig</pa:Status><pa:StatusMessage>Alt vel</pa:StatusMessage>"
          "<pa:Provegrupper>"
          "<pa:Provegruppe><pa:Navn>NPREG_5A</pa:Navn><pa:Provekode>NPREG5</pa:Provekode>"
          "<pa:Provegruppeansvarlige><pa:Ansvarlig><pa:Fodselsnr>" +
          kariNr.toUtf8() +
          "</pa:Fodselsnr></pa:Ansvarlig><pa:Ansvarlig><pa:Fodselsnr>01017012345</pa:Fodselsnr>"
          "</pa:Ansvarlig></pa:Provegruppeansvarlige><pa:Elever><pa:Elev><pa:Fodselsnr>" +
          ola.toUtf8() +
          "</pa:Fodselsnr><pa:Status>Påmeldt</pa:Status></pa:Elev></pa:Elever></pa:Provegruppe>"
          "<pa:Provegruppe><pa:Navn>NPLES_5A</pa:Navn><pa:Provekode>NPLES5</pa:Provekode>"
          "<pa:Elever><pa:Elev><pa:Fodselsnr>99999999999</pa:Fodselsnr><pa:Status>Feil</pa:Status>"
          "<pa:StatusMessage>Ukjent elev</pa:StatusMessage></pa:Elev></pa:Elever></pa:Provegruppe>"
          "</pa:Provegrupper></pa:Status>";

    Meldingssvar svar;
    QStringList status;
    const std::optional<ProveStatusRapport> r =
        HentProveStatus(fx.k(), QStringLiteral("ref/1"), status);
    QVERIFY(r);
    QCOMPARE(status, (QStringList{QStringLiteral("Status nedlastet"),
                                  QStringLiteral("Oppdatering av påmeldingstatus ferdig!")}));
    QCOMPARE(fx.tjener.mottatt.last().hoder.value("accept"), QByteArray("application/xml"));
    QCOMPARE(r->status, QStringLiteral("Ferdig"));
    QCOMPARE(r->statusMessage, QStringLiteral("Alt vel"));
    QCOMPARE(r->rader.size(), 2);
    const ProveStatusRad& les = r->rader[0]; // sorted by group name
    QCOMPARE(les.gruppenavn, QStringLiteral("NPLES_5A"));
    // No pupil matches 99999999999, so the name stays empty, whereas an unknown teacher is shown
    // by number.
    QCOMPARE(les.elevNavn, QString());
    QCOMPARE(les.pameldtStatusMessage, QStringLiteral("Ukjent elev"));
    QCOMPARE(les.gruppeAnsvarlige, QString());
    const ProveStatusRad& reg = r->rader[1];
    QCOMPARE(reg.elevNavn, QStringLiteral("Nordmann, Ola"));
    QCOMPARE(reg.elevFodselsnr, ola);
    QCOMPARE(reg.pameldtStatus, QStringLiteral("Påmeldt"));
    QCOMPARE(reg.proveKode, QStringLiteral("NPREG5"));
    // Teachers are joined by a comma without a space: the matched Kari by name, then the unmatched
    // number as it came.
    QCOMPARE(reg.gruppeAnsvarlige, QStringLiteral("Ås, Kari,01017012345"));

    // Before any export the reference is empty, and the service knows no such registration.
    QVERIFY(!HentProveStatus(fx.k(), QString(), status));
    // The list still held two lines from the first call, so HentProveStatus() must clear it before
    // adding its own.
    QCOMPARE(status, QStringList{QStringLiteral("Fikk ikke lastet ned status")});
    // An answer that is no XML.
    xml = "<pa:Status>";
    QVERIFY(!HentProveStatus(fx.k(), QStringLiteral("ref/1"), status));
    // Compares all messages of the test, so the first two calls must have shown none; the failed
    // download is told in the status list only.
    QCOMPARE(svar.meldinger(), QStringList{QStringLiteral("fikk ikke lastet inn xml")});
}

// The printed status: a heading per test code and per group, the pupils' lines, and each
// group's count; an answer without groups prints the title alone.
void TestPasEksport::statusrapport() {
    ProveStatusRapport data{QStringLiteral("Ferdig"), QStringLiteral("Alt vel"), {}};
    // Builds a row from the four values that vary here; the registration status and the teacher
    // are the same for each row. The values must follow the field order of ProveStatusRad.
    const auto rad = [](const char* navn, const char* nr, const char* kode, const char* gruppe) {
        return ProveStatusRad{QString::fromUtf8(navn),
                              QString::fromUtf8(nr),
                              QStringLiteral("Påmeldt"),
                              QString::fromUtf8(kode),
                              QString::fromUtf8(gruppe),
                              QStringLiteral("Ås, Kari"),
                              QString()};
    };
    // The rows come grouped by code and group. The first group has three rows, one of them without
    // name and number.
    data.rader = {rad("Berg, Nils", "01011012345", "NPLES5", "NPLES_5A"),
                  rad("Dal, Ida", "02011012345", "NPLES5", "NPLES_5A"),
                  rad("", "", "NPLES5", "NPLES_5A"),
                  rad("Ung, Per", "03011012345", "NPREG5", "NPREG_5A")};
    TProveStatusRapport rapport(data);
    const ReportDocument dok = ReportEngine::generate(rapport.rapport());
    QCOMPARE(dok.pageCount(), 1);
    // The text searched for is also the failure message, so a failed run tells which one is
    // missing.
    for (const char* tekst :
         {"Påmeldingsstatus", "Status:", "Ferdig", "Alt vel", "Prøvekode:", "NPLES5", "NPREG5",
          "Gruppe:", "Ansvarlige:", "Ås, Kari", "Elev", "Dal, Ida", "Antall elever i gruppen: "})
        QVERIFY2(!dok.pagesWithText(QString::fromUtf8(tekst)).isEmpty(), tekst);
    // The row without a number does not count.
    QStringList antall;
    // In the dump the fields of a line are separated by a bar, and the last one is the printed
    // text. Taking that from each AntallIGruppen line gives the counts in print order.
    for (const QString& linje : dok.dump().split(u'\n'))
        if (linje.contains(QStringLiteral("| AntallIGruppen |")))
            antall << linje.section(u'|', -1).trimmed();
    // NPLES_5A has three rows but counts 2, and NPREG_5A counts 1, so the count starts again for
    // each group.
    QCOMPARE(antall, (QStringList{"2", "1"}));

    // Without rows there is still one page with the status text, but no heading for a test code.
    TProveStatusRapport tom(ProveStatusRapport{QStringLiteral("Feil"), {}, {}});
    const ReportDocument tomDok = ReportEngine::generate(tom.rapport());
    QCOMPARE(tomDok.pageCount(), 1);
    QVERIFY(tomDok.pagesWithText(QStringLiteral("Prøvekode:")).isEmpty());
    QVERIFY(!tomDok.pagesWithText(QStringLiteral("Feil")).isEmpty());
}

// Runs side() once for each database engine row.
void TestPasEksport::side_data() {
    TestDb::addEngineRows();
}

// The page as the office uses it: the lists, an export of all groups of a type, the reference
// it leaves in the diagnostics panel, and the panel behind its access code.
void TestPasEksport::side() {
    QFETCH_ENGINE(engine);
    PasFixtur fx(engine, PasKlient::Skjema::Prover, svarPaPamelding, true);
    // 5B is added before 5A, so the list on the page must sort by name to pass.
    const int les = gruppe(fx, QStringLiteral("NPLES_5B"), QStringLiteral("NPLES5"));
    gruppe(fx, QStringLiteral("NPLES_5A"), QStringLiteral("NPLES5"));
    gruppe(fx, QStringLiteral("KPLES_2"), QStringLiteral("KP2"), QStringLiteral("KP"));
    // Only 5B gets a teacher, which leaves 5A to stop the first export.
    ansvarlig(fx, les, 1);
    fx.loggPaa();

    PasVert vert(fx.klient, fx.orgNr);
    // Declared before the page, so that the page is destroyed first, while its parent and vert
    // still exist.
    QWidget side;
    TPasProveEksport eksport(&side, vert);
    eksport.Forbered();
    // KP is preselected as the first type, which puts NP at index 1.
    QCOMPARE(eksport.cbEksportGruppeType->currentText(), QStringLiteral("KP"));
    eksport.cbEksportGruppeType->setCurrentIndex(1);
    // Qt sends activated only when a user makes the choice, not for setCurrentIndex(), so the test
    // has to send it for the group list to be refilled.
    emit eksport.cbEksportGruppeType->activated(1);
    QStringList grupper;
    for (int i = 0; i < eksport.cbEksportGruppe->count(); ++i)
        grupper << eksport.cbEksportGruppe->itemText(i);
    QCOMPARE(grupper, (QStringList{"<Alle>", "NPLES_5A", "NPLES_5B"}));
    // The entry for all groups is selected by default, so the export below covers both NP groups.
    QCOMPARE(eksport.cbEksportGruppe->currentIndex(), 0);

    // NPLES_5A has no responsible teacher: the check stops the export.
    Meldingssvar svar;
    eksport.btnEksportStart->click();
    QVERIFY(eksport.memEksportStatus->toPlainText().endsWith(
        QStringLiteral("Gruppen NPLES_5A mangler gruppeansvarlig.")));
    QCOMPARE(fx.tjener.antall("/sas/pamelding"), 0);
    fx.db().exec(QStringLiteral("INSERT INTO ProveLerer (ProveId, LererId) SELECT Id, 1 FROM "
                                "Prove WHERE Navn = 'NPLES_5A'"));
    // With both groups having the user as teacher, the next stage checks his birth date and
    // personal number, so these must be valid before the second click.
    fx.db().exec(QStringLiteral("UPDATE Lerer SET Født = ?, PersonNr = ? WHERE Id = 1"),
                 {QDate(1970, 1, 2), gyldigPersonNr(QDate(1970, 1, 2))});
    eksport.btnEksportStart->click();
    // One upload carries both groups.
    QCOMPARE(fx.tjener.antall("/sas/pamelding"), 1);
    QCOMPARE(eksport.diagnostikk->txtGuid->text(), QStringLiteral("ref-1"));
    // Three groups exist and two have the new reference; the KP group was not part of the export.
    QCOMPARE(fx.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Prove WHERE PAS_GUID = 'ref-1'"))
                 .toInt(),
             2);

    // The status of that reference, shown in the print preview.
    eksport.btnPAS_OppdaterStatus->click();
    QVERIFY(eksport.memEksportStatus->toPlainText().endsWith(
        QStringLiteral("Oppdatering av påmeldingstatus ferdig!")));
    QCOMPARE(svar.dialoger(), QStringList{QStringLiteral("dlgPameldingsstatus")});

    // The diagnostics panel opens only for the right code, typed as "*".
    QString kode;
    // Answers the access code dialog. If no input dialog goes by that name, or the typed text is
    // not hidden, it returns 0, the same as a cancelled dialog, and the panel stays closed. It
    // reads kode by reference, so the test can change the code between clicks.
    svar.svarMed([&](const Dialogs::Question& q) {
        auto* boks = side.findChild<QInputDialog*>(q.text);
        if (!boks || boks->textEchoMode() != QLineEdit::Password)
            return 0;
        boks->setTextValue(kode);
        return int(QDialog::Accepted);
    });
    kode = QStringLiteral("feil");
    eksport.diagnostikk->chkStatusORV->click();
    // After a wrong code the box must be cleared again, or it would show as ticked with the panel
    // closed.
    QVERIFY(!eksport.diagnostikk->chkStatusORV->isChecked());
    // The parent widget is never shown, so isVisible() would be false in any case; isVisibleTo()
    // tells whether the panel would show along with it.
    QVERIFY(!eksport.diagnostikk->pnlStatusORV->isVisibleTo(&side));
    kode = QStringLiteral("Orv4Pas");
    eksport.diagnostikk->chkStatusORV->click();
    QVERIFY(eksport.diagnostikk->pnlStatusORV->isVisibleTo(&side));
    // The opened panel also shows the client's log from the calls made above.
    QVERIFY(eksport.diagnostikk->memoKlientlogg->toPlainText().contains(QStringLiteral("webRes")));
    // Clearing the box hides the panel again.
    eksport.diagnostikk->chkStatusORV->click();
    QVERIFY(!eksport.diagnostikk->pnlStatusORV->isVisibleTo(&side));
}
