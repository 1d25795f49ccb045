/*
 * Sends HTTP requests to the identity service and the API, and keeps the token, the API headers
 * and the diagnostics log between them. Every request goes through utfor, which waits for the
 * reply in a local event loop, turns it into a PasSvar, logs it and shows a message box when no
 * HTTP answer came. tokenforesporsel only stores a token; GyldigToken decides whether API requests
 * carry it, so a new token has no effect until GyldigToken has run. The logon methods keep that
 * order: check, request, check again.
 */
#include "pupils/PasKlient.h"
#include "platform/sys/Systemtekst.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/startup/StartOppsett.h"
#include "platform/text/Encoding.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Malform.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>

namespace {

// The section of the settings file a set is read from, with the values that stand in for keys the
// section lacks.
struct Standardsett {
    const char* seksjon;
    PasProfil profil;
};

// The directorate's hosts and the client credentials the program was registered with; the
// settings file may override every value.
Standardsett standardsett(PasSett sett) {
    switch (sett) {
    case PasSett::ProverTestmiljo:
        return {"PASTest",
                {QStringLiteral("https://pas-sas.udir.no"),
                 QStringLiteral("https://uidp-sas.udir.no"),
                 QStringLiteral("udir.sas.orvskole-sas"), QStringLiteral("Kvoz"),
                 QStringLiteral("urn:udir:prover.api-sas")}};
    case PasSett::Eksamen:
        return {"PASEksamen",
                {QStringLiteral("https://eksamen.udir.no"), QStringLiteral("https://uidp.udir.no"),
                 QStringLiteral("udir.sas.orvskole-prod"), QStringLiteral("Qm7pLr2TzXn9KdYf4G"),
                 QStringLiteral("urn:udir:eksamen.sas.api-prod")}};
    // Prover leaves the switch and takes the return at the end, so the function has a value on
    // every path.
    case PasSett::Prover:
        break;
    }
    return {"PAS",
            {QStringLiteral("https://pas.udir.no"), QStringLiteral("https://uidp.udir.no"),
             QStringLiteral("udir.sas.orvskole-prod"), QStringLiteral("Qm7pLr2TzXn9KdYf4G"),
             QStringLiteral("urn:udir:prover.api-prod")}};
}

// A typed reference is one path segment or query value: "/", "?" or "&" in it cannot reach
// another resource.
QString stiledd(const QString& tekst) {
    // For example "a/b?c" becomes "a%2Fb%3Fc".
    return QString::fromUtf8(QUrl::toPercentEncoding(tekst));
}

// Same scheme, host and port (the scheme's own port when none is written).
bool sammeOpphav(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& u) {
        return u.port(u.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                            : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

const char* klientnavn(bool api) {
    return api ? "webRes" : "webOauth";
}

} // namespace

PasProfil LesPasProfil(PasSett sett) {
    const Standardsett s = standardsett(sett);
    const IniFile ini = LesInnstillingsfil();
    const QString seksjon = QString::fromUtf8(s.seksjon);
    // Each key is looked up by itself: a section holding only ApiUrl changes the API address and
    // keeps the other four built-in values.
    auto les = [&](const char* nokkel, const QString& standard) {
        return ini.value(seksjon, QString::fromUtf8(nokkel), standard);
    };
    PasProfil p;
    p.apiUrl = les("ApiUrl", s.profil.apiUrl);
    p.oauthUrl = les("OauthUrl", s.profil.oauthUrl);
    p.klientId = les("KlientId", s.profil.klientId);
    p.klientHemmelighet = les("KlientHemmelighet", s.profil.klientHemmelighet);
    p.scope = les("Scope", s.profil.scope);
    return p;
}

bool PasLoggkodeRiktig(const QString& kode) {
    const QString riktig = LesInnstillingsfil().value(
        QStringLiteral("PAS"), QStringLiteral("Loggkode"), QStringLiteral("Orv4Pas"));
    // An empty Loggkode in the settings file closes the log altogether; without the first test an
    // empty entry would open it.
    return !riktig.isEmpty() && kode == riktig;
}

PasKlient::PasKlient(Skjema skjema, PasProfil profil)
    : m_skjema(skjema), m_profil(std::move(profil)) {
    // Connections go direct whatever proxy the system has, and without a cookie jar no cookie from
    // one answer follows a later request.
    m_nett.setProxy(QNetworkProxy::NoProxy);
    m_nett.setCookieJar(nullptr);
    if (skjema == Skjema::Eksamen)
        m_contentType = "application/xml";
}

// With no stored token the first check fails without any network traffic, since GyldigToken pings
// only when there is a token to try.
bool PasKlient::LogonPAS2OK() {
    if (GyldigToken())
        return true;
    tokenforesporsel();
    // The check must be repeated: it is what sets m_bearer for the new token and, on the tests
    // form, tries it against the API.
    return GyldigToken();
}

bool PasKlient::LogonPAS2OauthOK(QString* utfall) {
    if (GyldigToken())
        return true;
    tokenforesporsel();
    const bool ok = GyldigToken();
    // The failure line carries the token answer's status, so an answer of 200 without an
    // access_token ends in "HTTP/1.1 200 OK", and a transport error leaves nothing after the
    // colon.
    if (utfall) {
        *utfall =
            ok ? QStringLiteral("PAS pålogging OK")
               : iMalform(GjeldendeMalform(),
                          "PAS pålogging feilet med kode: ", "PAS pålogging feila med kode: ") +
                     m_tokenStatus;
    }
    return ok;
}

bool PasKlient::GyldigToken() {
    m_token.remove(u'"');
    // Set before the ping, because apiForesporsel adds the Authorization header only when m_bearer
    // is true.
    m_bearer = !m_token.isEmpty();
    if (!m_bearer || m_skjema == Skjema::Eksamen)
        return m_bearer;
    // This Accept stays in force after the ping, so a caller that wants XML must set it again
    // after the logon, as HentPamelding does.
    m_accept = "application/json";
    // A transport error gives statuskode 0 and so fails the check just as a 401 does. The token
    // itself is kept until the next token request replaces it.
    return api("GET", QStringLiteral("/api/ping")).statuskode == 200;
}

void PasKlient::tokenforesporsel() {
    m_logg << QStringLiteral("ressurs: ") + m_profil.apiUrl;
    QNetworkRequest req(QUrl(m_profil.oauthUrl + QStringLiteral("/connect/token")));
    req.setHeader(QNetworkRequest::ContentTypeHeader,
                  QByteArray("application/x-www-form-urlencoded"));
    req.setRawHeader("Accept", "application/json");
    // Basic authentication takes "id:secret" as one base64 value. The bytes are Windows-1252,
    // which differs from UTF-8 for characters outside ASCII.
    const QByteArray legitimasjon =
        encodeWindows1252(m_profil.klientId + u':' + m_profil.klientHemmelighet);
    req.setRawHeader("Authorization", "Basic " + legitimasjon.toBase64());
    const PasSvar svar = utfor(Klient::Oauth, "POST", req,
                               "grant_type=client_credentials&scope=" + m_profil.scope.toUtf8());
    m_tokenStatus = svar.statuslinje;
    // Whatever the status, the answer decides: a missing or empty token fails the logon.
    const QJsonDocument json = QJsonDocument::fromJson(svar.tekst);
    // A body that is not a JSON object, an empty one included, clears the old token as well, so a
    // failed request does not leave it in use.
    m_token = json.isObject() ? json.object().value(QStringLiteral("access_token")).toString()
                              : QString();
    m_token.remove(u'"');
}

QNetworkRequest PasKlient::apiForesporsel(const QUrl& url, bool medToken) const {
    QNetworkRequest req(url);
    if (!m_accept.isEmpty())
        req.setRawHeader("Accept", m_accept);
    if (!m_contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, m_contentType);
    // Two conditions: the caller allows the token for this address, and GyldigToken has found one
    // to carry.
    if (medToken && m_bearer)
        req.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    return req;
}

PasSvar PasKlient::api(const QByteArray& verb, const QString& sti, const QByteArray& kropp) {
    return utfor(Klient::Api, verb, apiForesporsel(QUrl(m_profil.apiUrl + sti), true), kropp);
}

PasSvar PasKlient::hent(const QUrl& url) {
    return utfor(Klient::Api, "GET", apiForesporsel(url, sammeOpphav(url, QUrl(m_profil.apiUrl))),
                 {});
}

void PasKlient::HentPamelding(const QString& referanse) {
    if (!LogonPAS2OK() || !harToken())
        return;
    m_accept = "application/xml";
    m_logg << QString::fromUtf8(
        api("GET", QStringLiteral("/sas/pamelding/") + stiledd(referanse)).tekst);
}

void PasKlient::HentKandidatpamelding(const QString& referanse) {
    hentMedOverskrift(
        QUrl(m_profil.apiUrl + QStringLiteral("/sas/kandidatpamelding/") + stiledd(referanse)),
        {QStringLiteral("--------Status ") + referanse + QStringLiteral(" -----------")});
}

void PasKlient::HentPameldte(const QString& orgNr, const QString& skolear) {
    // The spring term falls in the second year: "2025-2026" gives "V-2026".
    const QString periode = QStringLiteral("V-") + skolear.right(4);
    hentMedOverskrift(QUrl(m_profil.apiUrl + QStringLiteral("/sas/kandidat?orgno=") +
                           stiledd(orgNr) + QStringLiteral("&periodekode=") + stiledd(periode)),
                      {QStringLiteral("--------Påmeldte i perioden:  ") + periode +
                       QStringLiteral(" -----------")});
}

void PasKlient::HentResultat(const QString& url) {
    hentMedOverskrift(QUrl(url),
                      {url, QStringLiteral("-------- Resultat i perioden:   -----------")});
}

void PasKlient::hentMedOverskrift(const QUrl& url, const QStringList& overskrift) {
    const PasSvar svar = hent(url);
    m_logg << overskrift << QString::fromUtf8(svar.tekst) << QString(44, u'-');
}

// The event loop in here lets timers and network events run, so other code may execute before the
// answer is returned. The request is taken by value, and the common settings below go on that
// copy.
PasSvar PasKlient::utfor(Klient klient, const QByteArray& verb, QNetworkRequest req,
                         const QByteArray& kropp) {
    req.setRawHeader("Accept-Charset", "utf-8");
    // No compression: Qt would otherwise ask for gzip on its own.
    req.setRawHeader("Accept-Encoding", "identity");
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect is handed back as the answer instead of being followed, so the Authorization
    // header does not travel on to the new address.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    // Qt aborts the transfer when no data has moved for this many milliseconds. The abort also
    // emits finished, which ends the wait below.
    req.setTransferTimeout(m_tidsavbrudd);

    BusyCursor opptatt;
    QNetworkReply* svarObjekt = m_nett.sendCustomRequest(req, verb, kropp);
    // A reply that is already finished would not emit the signal again, and the loop would then
    // wait for nothing.
    if (!svarObjekt->isFinished()) {
        QEventLoop vent;
        QObject::connect(svarObjekt, &QNetworkReply::finished, &vent, &QEventLoop::quit);
        // The user waits for the answer: input is held back, painting and the network go on.
        vent.exec(QEventLoop::ExcludeUserInputEvents);
        // The program's end ends the wait too: the question goes no further.
        if (Dialogs::ending())
            svarObjekt->deleteLater();
        Dialogs::stopIfEnding();
    }
    PasSvar svar;
    const QVariant kode = svarObjekt->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted reply is closed and cannot be read; the text then stays empty.
    if (svarObjekt->isOpen())
        svar.tekst = svarObjekt->readAll();
    // The status attribute decides, not error(): Qt reports an error for a 404 too, yet that is an
    // HTTP answer with headers and a body to pass on.
    if (kode.isValid()) {
        svar.statuskode = kode.toInt();
        svar.statuslinje =
            QStringLiteral("HTTP/1.1 %1 %2")
                .arg(svar.statuskode)
                .arg(svarObjekt->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        svar.hoder = svarObjekt->rawHeaderPairs();
    } else {
        svar.feilkode = svarObjekt->error();
        svar.feil = Systemtekst::nettgrunn(svarObjekt->error(), svarObjekt->errorString());
    }
    // The caller of the network manager owns the reply. Everything needed has been copied to svar
    // by now.
    svarObjekt->deleteLater();
    loggSvar(klient, svar);
    if (svar.transportfeil())
        VisMeldingBoks(svar.feil, ProgNavn, mbStopp);
    return svar;
}

// Logs headers but not the body, so the token in the identity service's answer does not end up in
// the log from here.
void PasKlient::loggSvar(Klient klient, const PasSvar& svar) {
    const bool prover = m_skjema == Skjema::Prover;
    if (svar.transportfeil()) {
        // On the exams form a transport error of the API client is left out of the log; the user
        // sees only the message box from utfor.
        if (prover || klient == Klient::Oauth)
            m_logg << QStringLiteral("Feil: %1").arg(svar.feilkode);
        return;
    }
    if (!prover)
        return;
    m_logg << QStringLiteral("--------Headers-----------------------------")
           << QString::fromUtf8(klientnavn(klient == Klient::Api));
    for (const auto& [navn, verdi] : svar.hoder)
        m_logg << QString::fromUtf8(navn + ": " + verdi);
    m_logg << QString(44, u'-');
}
