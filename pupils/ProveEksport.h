#pragma once

// Registration of the school's national-test groups with the test-administration service, and
// the registration status it reports back: the work of the tests form's export page, without
// the page.

#include "pupils/PasEksport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct PasXmlNode;

// Which groups go: those of one test type, all of them or one (`gruppeId` > 0).
struct ProveValg {
    QString testType;
    int gruppeId = 0;
};

// The test types of the school year's groups, as stored, in order.
QStringList ProveTesttyper(Database& db, int skoleId, const QString& skoleAr);
// The groups of one test type, by name: id and name.
QList<QPair<int, QString>> ProveGrupperAvType(Database& db, int skoleId, const QString& skoleAr,
                                              const QString& testType);

// The groups chosen, in test-code order, each with its responsible teachers who have not left
// and its pupils (also those who have left), in name order.
QList<PasGruppe> LesProveUtvalg(const PasKontekst& k, const ProveValg& valg);

// The check before an upload; every outcome is a line or an entry of `status`.
bool SjekkProveEksport(const PasKontekst& k, const ProveValg& valg, QStringList& status);

// The registration document.
QByteArray LagProvePamelding(const PasKontekst& k, const QList<PasGruppe>& grupper);

// Uploads the document; the reference the service gave, empty when it refused.
QString SendProvePamelding(PasKlient& klient, const QByteArray& dokument, QStringList& status);

// Check, logon, document, upload, and the reference stored on the uploaded groups. Gives the
// reference the upload gave (empty when it was refused), nothing when no upload was made.
std::optional<QString> EksporterProver(const PasKontekst& k, const ProveValg& valg,
                                       QStringList& status);

// One row of the status report.
struct ProveStatusRad {
    QString elevNavn;
    QString elevFodselsnr;
    QString pameldtStatus;
    QString proveKode;
    QString gruppenavn;
    QString gruppeAnsvarlige;
    QString pameldtStatusMessage;
};

struct ProveStatusRapport {
    QString status;
    QString statusMessage;
    QList<ProveStatusRad> rader; // by group name
};

// The report from the service's status answer. `elever` and `lerere` name persons by their
// identity number.
ProveStatusRapport LesProveStatus(const PasXmlNode& rot, const QHash<QString, QString>& elever,
                                  const QHash<QString, QString>& lerere);

// Logon, the status of `referanse` and the report; nothing when it could not be had (the
// reason is in `status` or was shown).
std::optional<ProveStatusRapport> HentProveStatus(const PasKontekst& k, const QString& referanse,
                                                  QStringList& status);
