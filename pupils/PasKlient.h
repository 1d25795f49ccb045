#pragma once

// Client of the directorate's national-test and exam web services: the OAuth2 token obtained
// with the client-credentials grant, its reuse, and plain requests on the API with the token.
// One client per form (tests and exams); nothing is shared between them, and tokens are kept
// in memory only. Requests are synchronous: the caller waits (busy cursor, user input held
// back) until the answer comes or the time-out ends the wait.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

// The five connection values of one set. The secret is never written to the log or shown.
struct PasProfil {
    QString apiUrl;   // scheme and host of the API, no trailing "/"
    QString oauthUrl; // base of the identity service
    QString klientId;
    QString klientHemmelighet;
    QString scope;
};

// The three sets: the tests form's production and test environment, and the exams form's.
enum class PasSett { Prover, ProverTestmiljo, Eksamen };

// The set's values from the settings file, with the built-in values as defaults.
PasProfil LesPasProfil(PasSett sett);

// Whether `kode` opens the diagnostics log of the two forms (kept in the settings file).
bool PasLoggkodeRiktig(const QString& kode);

// The answer to one request. `statuskode` is 0 and `statuslinje` empty when no HTTP answer
// came; `feilkode` is then the transport error's code and `feil` its Norwegian text.
struct PasSvar {
    int statuskode = 0;
    QString statuslinje; // "HTTP/1.1 200 OK"
    QByteArray tekst;
    QList<QPair<QByteArray, QByteArray>> hoder;
    int feilkode = 0;
    QString feil;

    bool transportfeil() const { return statuskode == 0; }
};

class PasKlient {
public:
    // The tests form's client checks a stored token against the API's ping, logs every
    // answer's headers and both clients' transport errors; the exams form's client trusts a
    // stored token and logs transport errors of the identity service only.
    enum class Skjema { Prover, Eksamen };

    static constexpr int kTidsavbrudd = 60000;

    PasKlient(Skjema skjema, PasProfil profil);
    PasKlient(const PasKlient&) = delete;
    PasKlient& operator=(const PasKlient&) = delete;

    const PasProfil& profil() const { return m_profil; }
    // Puts another set in force ("Testmiljø"); a stored token stays and is judged by the next
    // check against the new API.
    void settProfil(PasProfil profil) { m_profil = std::move(profil); }
    // "Testmiljø": the tests form's test-environment set, read afresh, until the program ends.
    void BrukTestmiljo() { settProfil(LesPasProfil(PasSett::ProverTestmiljo)); }
    void settTidsavbrudd(int ms) { m_tidsavbrudd = ms; }

    // Ensures a usable token: a stored one when GyldigToken accepts it, else one new token
    // request and GyldigToken once more.
    bool LogonPAS2OK();
    // The exams form's logon: as LogonPAS2OK; after a token request `utfall` (when given)
    // receives "PAS pålogging OK" or the failure line with the token answer's status line.
    // It stays empty when a stored token was used.
    bool LogonPAS2OauthOK(QString* utfall);
    // Tests form: a stored token that the API's ping answers with 200. Exams form: a stored
    // token. Either way the API client then carries the token.
    bool GyldigToken();
    bool harToken() const { return !m_token.isEmpty(); }

    // Accept and Content-Type of the API client's later requests (empty: not sent).
    void settAccept(const QByteArray& accept) { m_accept = accept; }
    void settContentType(const QByteArray& type) { m_contentType = type; }
    // A request on the API client to the API base URL followed by `sti`.
    PasSvar api(const QByteArray& verb, const QString& sti, const QByteArray& kropp = {});
    // A GET on the API client to a full URL. The token goes along only to the API's own
    // scheme, host and port: a typed URL elsewhere must not receive it.
    PasSvar hent(const QUrl& url);

    // The diagnostics panel's status requests; each adds its answer's text to the log.
    // Tests form: logs on, then asks the API for the registration with reference `referanse`.
    void HentPamelding(const QString& referanse);
    // Exams form, without a logon of its own: the candidate registration `referanse`, the
    // school's candidates in the spring period of the school year `skolear` ("2025-2026"), or
    // the answer of a typed URL. Each adds a heading, the answer (also when the request
    // failed) and a closing line.
    void HentKandidatpamelding(const QString& referanse);
    void HentPameldte(const QString& orgNr, const QString& skolear);
    void HentResultat(const QString& url);

    // The diagnostics log, line by line.
    const QStringList& logg() const { return m_logg; }
    void leggTilLogg(const QString& linje) { m_logg << linje; }
    void tomLogg() { m_logg.clear(); }

private:
    enum class Klient { Api, Oauth };
    void tokenforesporsel();
    PasSvar utfor(Klient klient, const QByteArray& verb, QNetworkRequest foresporsel,
                  const QByteArray& kropp);
    void loggSvar(Klient klient, const PasSvar& svar);
    void hentMedOverskrift(const QUrl& url, const QStringList& overskrift);
    QNetworkRequest apiForesporsel(const QUrl& url, bool medToken) const;

    Skjema m_skjema;
    PasProfil m_profil;
    QString m_token;
    QString m_tokenStatus; // status line of the last token answer
    bool m_bearer = false; // the API client carries the token
    QByteArray m_accept = "application/xml";
    QByteArray m_contentType;
    int m_tidsavbrudd = kTidsavbrudd;
    QStringList m_logg;
    QNetworkAccessManager m_nett;
};
