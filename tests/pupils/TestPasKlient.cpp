/*
 * Drives PasKlient against local fake HTTP servers and asserts on the requests they recorded, on
 * the client's log and on captured message boxes. Typically a test builds a FalskTjener from an
 * answer function, gives its profile to a client, logs on and reads mottatt in order of arrival.
 * The tests form has its token judged by a ping, while the exams form uses a stored one unasked,
 * and the logon tests pin that difference. The token stays in the client between calls, so the
 * order of the logons within a test decides which requests are expected.
 */
#include "TestPasKlient.h"

#include "Fiendtlig.h"
#include "TestFalskPasTjener.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/UDataDef.h"
#include "pupils/PasKlient.h"

#include <QHash>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

SKOLE_TEST(TestPasKlient);

namespace {

// A token service that hands out `token` and an API whose ping accepts `gyldig`.
FalskTjener::Svar tjenester(const QByteArray& token, const QByteArray& gyldig) {
    // Both arguments are captured by value because the returned function outlives the call, and
    // callers pass temporaries.
    return [=](const Foresporsel& f) {
        // The token is spliced into the JSON as it stands, so a caller that wants quotes inside it
        // must pass them already escaped.
        if (f.sti == "/id/connect/token")
            return http(200, "{\"access_token\":\"" + token + "\",\"token_type\":\"Bearer\"}");
        // The whole header is compared, so a service issuing "annet" while gyldig is "nytt" has
        // its own token refused with 401.
        if (f.sti == "/api/ping")
            return f.hoder.value("authorization") == "Bearer " + gyldig
                       ? http(200, "pong")
                       : http(401, "", "Unauthorized");
        return http(200, "<svar/>");
    };
}

} // namespace

// Settings are resolved key by key: the first reads show the built-in values, and an ini file then
// replaces just the keys it names. Of the exams profile the secret and the address change while
// klientId stays, and the Prover profile is untouched.
void TestPasKlient::innstillinger() {
    QTemporaryDir mappe;
    // The folder is still empty, so the reads below find no ini file. The slash is needed because
    // the file name is appended to ExeMappe directly.
    ExeMappe = mappe.path() + u'/';
    const PasProfil prod = LesPasProfil(PasSett::Prover);
    QCOMPARE(prod.klientId, QStringLiteral("udir.sas.orvskole-prod"));
    QCOMPARE(prod.klientHemmelighet, QStringLiteral("Qm7pLr2TzXn9KdYf4G"));
    QCOMPARE(prod.scope, QStringLiteral("urn:udir:prover.api-prod"));
    const PasProfil test = LesPasProfil(PasSett::ProverTestmiljo);
    QCOMPARE(test.klientId, QStringLiteral("udir.sas.orvskole-sas"));
    QCOMPARE(test.klientHemmelighet, QStringLiteral("Kvoz"));
    QCOMPARE(test.scope, QStringLiteral("urn:udir:prover.api-sas"));
    const PasProfil eksamen = LesPasProfil(PasSett::Eksamen);
    QCOMPARE(eksamen.scope, QStringLiteral("urn:udir:eksamen.sas.api-prod"));
    QVERIFY(eksamen.apiUrl.startsWith(QStringLiteral("https://")));
    // Request paths are given with a leading slash, as in "/sas/kandidatpamelding", so the base
    // address must not end in one.
    QVERIFY(!eksamen.apiUrl.endsWith(u'/'));
    // With no code configured, an empty entry must not count as a match.
    QVERIFY(!PasLoggkodeRiktig(QString()));
    // Every click on "Testmiljø" puts the test set in force; none switches back.
    PasKlient klient(PasKlient::Skjema::Prover, prod);
    for (int klikk = 0; klikk < 2; ++klikk) {
        klient.BrukTestmiljo();
        QCOMPARE(klient.profil().klientId, test.klientId);
        QCOMPARE(klient.profil().apiUrl, test.apiUrl);
    }

    // The file is written after profiles have already been read, so this also requires
    // LesPasProfil to pick up the settings again on a later call.
    QVERIFY(
        TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"),
                         "[PASEksamen]\nKlientHemmelighet=Ny hemmelighet\nApiUrl=https://x.test\n"
                         "[PAS]\nLoggkode=Abc1234\n"));
    const PasProfil endret = LesPasProfil(PasSett::Eksamen);
    QCOMPARE(endret.klientHemmelighet, QStringLiteral("Ny hemmelighet"));
    QCOMPARE(endret.apiUrl, QStringLiteral("https://x.test"));
    QCOMPARE(endret.klientId, eksamen.klientId);
    QCOMPARE(LesPasProfil(PasSett::Prover).klientHemmelighet, prod.klientHemmelighet);
    QVERIFY(PasLoggkodeRiktig(QStringLiteral("Abc1234")));
    // The comparison is case-sensitive and covers the whole code: this entry differs in one
    // capital, the next lacks the last character.
    QVERIFY(!PasLoggkodeRiktig(QStringLiteral("abc1234")));
    QVERIFY(!PasLoggkodeRiktig(QStringLiteral("Abc123")));
    // ExeMappe is global and would outlive the temporary folder, which is deleted when the test
    // returns, so the globals are reset for the tests that follow.
    NullstillGlobaleData();
}

// The token request as the identity service sees it, the ping that follows, and a log that
// names the service but never carries the secret or the token.
void TestPasKlient::tokenforesporsel() {
    // After the C++ escapes the JSON holds t\"ok\"en, which decodes to t"ok"en. The client has to
    // strip the quotes to send "token", the value the ping accepts.
    FalskTjener tjener(tjenester("t\\\"ok\\\"en", "token"));
    PasKlient klient(PasKlient::Skjema::Prover, tjener.profil());
    QVERIFY(klient.LogonPAS2OK());

    // One logon without a stored token costs two requests, first the token and then the ping. The
    // indexes below rely on that order.
    QCOMPARE(tjener.mottatt.size(), 2);
    const Foresporsel& token = tjener.mottatt[0];
    QCOMPARE(token.metode, QByteArray("POST"));
    QCOMPARE(token.sti, QByteArray("/id/connect/token"));
    QCOMPARE(token.hoder.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(token.hoder.value("accept"), QByteArray("application/json"));
    // Client id and secret in the single-byte code page, as Basic authentication wants them.
    QCOMPARE(token.hoder.value("authorization"),
             "Basic " + QByteArray("klient-\xf8:hemmelig-\xe6").toBase64());
    // The scope is pinned with its colon and space written literally, not percent-encoded.
    QCOMPARE(token.kropp, QByteArray("grant_type=client_credentials&scope=urn:test prover"));

    const Foresporsel& ping = tjener.mottatt[1];
    QCOMPARE(ping.metode, QByteArray("GET"));
    QCOMPARE(ping.sti, QByteArray("/api/ping"));
    QCOMPARE(ping.hoder.value("authorization"), QByteArray("Bearer token"));
    QCOMPARE(ping.hoder.value("accept"), QByteArray("application/json"));
    QCOMPARE(ping.hoder.value("accept-charset"), QByteArray("utf-8"));
    // Qt asks for compressed answers by default. The client must either leave the header out or
    // ask for identity.
    QVERIFY(!ping.hoder.contains("accept-encoding") ||
            ping.hoder.value("accept-encoding") == "identity");

    const QStringList logg = klient.logg();
    QCOMPARE(logg.first(), QStringLiteral("ressurs: ") + tjener.url());
    // One header block for the token request and one for the ping.
    QCOMPARE(logg.count(QStringLiteral("--------Headers-----------------------------")), 2);
    QVERIFY(logg.contains(QStringLiteral("webOauth")));
    QVERIFY(logg.contains(QStringLiteral("webRes")));
    QVERIFY(logg.contains(QStringLiteral("X-Tjener: falsk")));
    QCOMPARE(logg.last(), QString(44, u'-'));
    // These are plain substring searches over the joined log, so even a logged "/id/connect/token"
    // path or an "access_token" key would fail the second one.
    const QString alt = logg.join(u'\n');
    QVERIFY(!alt.contains(QStringLiteral("hemmelig")));
    QVERIFY(!alt.contains(QStringLiteral("token")));
}

// A token the ping accepts is reused; after the switch to another API it is judged by that
// API's ping before a new one is asked for.
void TestPasKlient::proverGjenbrukerToken() {
    FalskTjener tjener(tjenester("abc", "abc"));
    PasKlient klient(PasKlient::Skjema::Prover, tjener.profil());
    QVERIFY(klient.LogonPAS2OK());
    QVERIFY(klient.LogonPAS2OK());
    // The first logon makes a token request and a ping, the second just a ping, which gives one
    // and two.
    QCOMPARE(tjener.antall("/id/connect/token"), 1);
    QCOMPARE(tjener.antall("/api/ping"), 2);

    FalskTjener testmiljo(tjenester("nytt", "nytt"));
    // The switch replaces the addresses but keeps the stored token, which is why the new server's
    // first request is a ping carrying "abc". That ping gets 401, and one token request follows.
    klient.settProfil(testmiljo.profil());
    QVERIFY(klient.LogonPAS2OK());
    QCOMPARE(testmiljo.mottatt.first().sti, QByteArray("/api/ping"));
    QCOMPARE(testmiljo.mottatt.first().hoder.value("authorization"), QByteArray("Bearer abc"));
    QCOMPARE(testmiljo.antall("/id/connect/token"), 1);
    // Two requests from the first logon and one from the second; the total stays at three because
    // nothing goes to the old server after the switch.
    QCOMPARE(tjener.mottatt.size(), 3);
}

void TestPasKlient::proverNyttTokenEtterPing_data() {
    // The column is the token the second service issues. Its ping accepts "nytt" alone, so "annet"
    // leads to a second refusal.
    QTest::addColumn<QByteArray>("nytt");
    QTest::addColumn<bool>("ok");
    QTest::newRow("new token accepted") << QByteArray("nytt") << true;
    QTest::newRow("new token refused too") << QByteArray("annet") << false;
}

// A stored token the ping refuses gets exactly one new token request.
void TestPasKlient::proverNyttTokenEtterPing() {
    QFETCH(QByteArray, nytt);
    QFETCH(bool, ok);
    // This server accepts its own token, so the client enters the second half holding "gammelt",
    // which the next server refuses.
    FalskTjener gammel(tjenester("gammelt", "gammelt"));
    PasKlient klient(PasKlient::Skjema::Prover, gammel.profil());
    QVERIFY(klient.LogonPAS2OK());

    FalskTjener tjener(tjenester(nytt, "nytt"));
    klient.settProfil(tjener.profil());
    QCOMPARE(klient.LogonPAS2OK(), ok);
    // The sequence is a ping with "gammelt", a token request and a ping with the new token. In the
    // refused row the counts are the same, which rules out a retry loop.
    QCOMPARE(tjener.antall("/id/connect/token"), 1);
    QCOMPARE(tjener.antall("/api/ping"), 2);
    QCOMPARE(tjener.mottatt.last().hoder.value("authorization"), "Bearer " + nytt);
}

void TestPasKlient::ubrukeligTokensvar_data() {
    QTest::addColumn<QByteArray>("svar");
    QTest::addColumn<QString>("utfall");
    // Despite its name this is a failure text: the HTTP status was fine but the body held no
    // usable token, and the message reports the status line all the same.
    const QString ok = QStringLiteral("PAS pålogging feilet med kode: HTTP/1.1 200 OK");
    QTest::newRow("empty token") << http(200, "{\"access_token\":\"\"}") << ok;
    // The decoded value is two quote characters. Stripping them leaves an empty token, which must
    // be treated like a missing one.
    QTest::newRow("only quotes") << http(200, "{\"access_token\":\"\\\"\\\"\"}") << ok;
    QTest::newRow("no token key") << http(200, "{\"error\":\"x\"}") << ok;
    QTest::newRow("array") << http(200, "[\"access_token\"]") << ok;
    QTest::newRow("not json") << http(200, "access_token=abc") << ok;
    const QByteArray gyldig = "{\"access_token\":\"tok\"}";
    // The entries are built from a valid answer in plain and Base64 form. They are served with
    // status 200, so the refusal has to come from reading the body.
    for (const Fiendtlig::Fil& f : Fiendtlig::filer(gyldig, gyldig.toBase64()))
        QTest::newRow(qPrintable(f.navn)) << http(200, f.innhold) << ok;
    QTest::newRow("refused") << http(400, "{\"error\":\"invalid_client\"}", "Bad Request")
                             << QStringLiteral(
                                    "PAS pålogging feilet med kode: HTTP/1.1 400 Bad Request");
}

// An answer without a usable token fails both forms' logon, and the API is never called.
void TestPasKlient::ubrukeligTokensvar() {
    QFETCH(QByteArray, svar);
    QFETCH(QString, utfall);
    // The same bytes are returned for every path, so a ping would be answered and counted if one
    // were sent.
    FalskTjener tjener([&](const Foresporsel&) { return svar; });
    PasKlient prover(PasKlient::Skjema::Prover, tjener.profil());
    QVERIFY(!prover.LogonPAS2OK());
    QVERIFY(!prover.harToken());
    QCOMPARE(tjener.antall("/api/ping"), 0);

    PasKlient eksamen(PasKlient::Skjema::Eksamen, tjener.profil());
    QString tekst;
    QVERIFY(!eksamen.LogonPAS2OauthOK(&tekst));
    QCOMPARE(tekst, utfall);
    // Both clients share the server and each makes one token request, so two in all means that
    // neither retried or called the API.
    QCOMPARE(tjener.mottatt.size(), 2);
}

// The exams form trusts a stored token: no ping, no second token request, no message; an
// expired token is still sent and the caller sees the server's status.
void TestPasKlient::eksamenPingerAldri() {
    // Paths other than the token path answer 401, so a ping during logon would make the logon
    // fail.
    FalskTjener tjener([](const Foresporsel& f) {
        if (f.sti == "/id/connect/token")
            return http(200, "{\"access_token\":\"utlopt\"}");
        return http(401, "", "Unauthorized");
    });
    PasKlient klient(PasKlient::Skjema::Eksamen, tjener.profil());
    QString tekst;
    QVERIFY(klient.LogonPAS2OauthOK(&tekst));
    QCOMPARE(tekst, QStringLiteral("PAS pålogging OK"));
    QCOMPARE(tjener.mottatt.size(), 1);

    // The text is emptied first so that the check can tell a silent second logon from the message
    // left by the first.
    tekst.clear();
    QVERIFY(klient.LogonPAS2OauthOK(&tekst));
    QVERIFY(tekst.isEmpty());
    const PasSvar svar = klient.api("POST", QStringLiteral("/sas/kandidatpamelding"), "<x/>");
    QCOMPARE(svar.statuskode, 401);
    QCOMPARE(svar.statuslinje, QStringLiteral("HTTP/1.1 401 Unauthorized"));
    // The 401 is handed to the caller and doesn't trigger a new logon: one token request plus this
    // call makes two.
    QCOMPARE(tjener.mottatt.size(), 2);
    const Foresporsel& f = tjener.mottatt.last();
    QCOMPARE(f.hoder.value("authorization"), QByteArray("Bearer utlopt"));
    QCOMPARE(f.hoder.value("content-type"), QByteArray("application/xml"));
    QCOMPARE(f.hoder.value("accept"), QByteArray("application/xml"));
    QCOMPARE(f.kropp, QByteArray("<x/>"));
    // The exams form logs the resource only, no headers.
    QCOMPARE(klient.logg(), QStringList{QStringLiteral("ressurs: ") + tjener.url()});
}

// No connection and no answer in time: a message box, the code in the log, a failed logon
// (for the exams form with a failure line that ends after "kode: ").
void TestPasKlient::transportfeil() {
    Meldingssvar meldinger;
    // Listening on port 0 lets the system pick a free port. Closing the server again leaves an
    // address where the connection is refused.
    QTcpServer lukket;
    QVERIFY(lukket.listen(QHostAddress::LocalHost, 0));
    const QString ingen = QStringLiteral("http://127.0.0.1:%1").arg(lukket.serverPort());
    lukket.close();
    PasKlient prover(PasKlient::Skjema::Prover,
                     {ingen, ingen, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QVERIFY(!prover.LogonPAS2OK());
    QCOMPARE(meldinger.meldinger().size(), 1);
    // The reason in Norwegian; the system's own words go to the log only.
    QCOMPARE(meldinger.meldinger().first(),
             QStringLiteral("Fikk ikke kontakt med tjenesten: tjeneren avviste forbindelsen."));
    QCOMPARE(prover.logg().last(),
             QStringLiteral("Feil: %1").arg(int(QNetworkReply::ConnectionRefusedError)));

    // The empty answer leaves the client waiting, so the shortened time limit has to run out.
    FalskTjener stum([](const Foresporsel&) { return QByteArray(); });
    PasKlient eksamen(PasKlient::Skjema::Eksamen, stum.profil());
    eksamen.settTidsavbrudd(300);
    QString tekst;
    QVERIFY(!eksamen.LogonPAS2OauthOK(&tekst));
    QCOMPARE(tekst, QStringLiteral("PAS pålogging feilet med kode: "));
    // The recorder is shared by both clients, so the count includes the refused connection above.
    QCOMPARE(meldinger.meldinger().size(), 2);
    QCOMPARE(meldinger.meldinger().last(),
             QStringLiteral("Tjenesten svarte ikke innen tidsfristen."));
    QVERIFY(eksamen.logg().last().startsWith(QStringLiteral("Feil: ")));
}

// A typed URL on another host must not receive the token; the API's own host does.
void TestPasKlient::tokenBareTilTjenesten() {
    FalskTjener tjener(tjenester("abc", "abc"));
    FalskTjener annen(tjenester("x", "x"));
    PasKlient klient(PasKlient::Skjema::Eksamen, tjener.profil());
    // The message argument may be null when the caller doesn't want the text.
    QVERIFY(klient.LogonPAS2OauthOK(nullptr));
    QCOMPARE(klient.hent(QUrl(tjener.url() + QStringLiteral("/sas/resultat?x=1"))).tekst,
             QByteArray("<svar/>"));
    QCOMPARE(tjener.mottatt.last().hoder.value("authorization"), QByteArray("Bearer abc"));
    // The request to the other host is still sent and answered; what it must lack is the
    // authorization header.
    QCOMPARE(klient.hent(QUrl(annen.url() + QStringLiteral("/sas/resultat"))).statuskode, 200);
    QVERIFY(!annen.mottatt.last().hoder.contains("authorization"));
}

// The diagnostics panel's requests: what they ask for and what the log shows of the answers,
// also of a failed one.
void TestPasKlient::statusTilLogg() {
    Meldingssvar meldinger;
    FalskTjener tjener([](const Foresporsel& f) {
        if (f.sti == "/id/connect/token")
            return http(200, "{\"access_token\":\"abc\"}");
        if (f.sti == "/api/ping")
            return http(200, "pong");
        // The answer echoes the request path, so the logged body proves which address was asked
        // for.
        return http(200, "<svar sti=\"" + f.sti + "\"/>");
    });
    PasKlient prover(PasKlient::Skjema::Prover, tjener.profil());
    // No logon is called first: the method obtains and pings a token by itself, and its own
    // request is therefore the last one recorded.
    prover.HentPamelding(QStringLiteral("ref-1"));
    const Foresporsel& f = tjener.mottatt.last();
    QCOMPARE(f.sti, QByteArray("/sas/pamelding/ref-1"));
    QCOMPARE(f.hoder.value("accept"), QByteArray("application/xml"));
    QCOMPARE(f.hoder.value("authorization"), QByteArray("Bearer abc"));
    QCOMPARE(prover.logg().last(), QStringLiteral("<svar sti=\"/sas/pamelding/ref-1\"/>"));

    const QString streker(44, u'-');
    PasKlient eksamen(PasKlient::Skjema::Eksamen, tjener.profil());
    // The slash and the question mark are percent-encoded in the request so that the reference
    // stays one path segment, while the log title shows it as typed.
    eksamen.HentKandidatpamelding(QStringLiteral("a/b?c"));
    // The period joins the spring letter to the later of the two years, so "2025-2026" becomes
    // V-2026.
    eksamen.HentPameldte(QStringLiteral("974589095"), QStringLiteral("2025-2026"));
    const QString resultat = tjener.url() + QStringLiteral("/sas/resultat?x=1");
    eksamen.HentResultat(resultat);
    QCOMPARE(eksamen.logg(),
             (QStringList{
                 QStringLiteral("--------Status a/b?c -----------"),
                 QStringLiteral("<svar sti=\"/sas/kandidatpamelding/a%2Fb%3Fc\"/>"), streker,
                 QStringLiteral("--------Påmeldte i perioden:  V-2026 -----------"),
                 QStringLiteral("<svar sti=\"/sas/kandidat?orgno=974589095&periodekode=V-2026\"/>"),
                 streker, resultat, QStringLiteral("-------- Resultat i perioden:   -----------"),
                 QStringLiteral("<svar sti=\"/sas/resultat?x=1\"/>"), streker}));
    QVERIFY(meldinger.meldinger().isEmpty());

    // The log accumulates across calls, so it is emptied to leave just the lines of the failing
    // request.
    eksamen.tomLogg();
    eksamen.HentResultat(QStringLiteral("http://127.0.0.1:1/x"));
    // A failed request keeps the address, the title and the closing dashes, with an empty line
    // where the answer would have been.
    QCOMPARE(eksamen.logg(),
             (QStringList{QStringLiteral("http://127.0.0.1:1/x"),
                          QStringLiteral("-------- Resultat i perioden:   -----------"), QString(),
                          streker}));
    QCOMPARE(meldinger.meldinger().size(), 1);
}
