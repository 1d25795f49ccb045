#pragma once

// Registration of the school's written exam groups of the spring period with the exam
// service, and the registration status it reports back into the candidate rows: the work of
// the exams form's export page, without the page.

#include "pupils/PasEksport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The exam groups of the period, in subject-code order, with their responsible staff who have
// not left and their candidates, in name order.
QList<PasGruppe> LesEksamenUtvalg(const PasKontekst& k);

// The check before an upload, the Norwegian-subject rules included; every outcome is a line or
// an entry of `status`.
bool SjekkEksamenEksport(const PasKontekst& k, QStringList& status);

// The registration document.
QByteArray LagEksamenPamelding(const PasKontekst& k, const QList<PasGruppe>& grupper);

// Uploads the document; the reference the service gave, empty when it refused.
QString SendEksamenPamelding(PasKlient& klient, const QByteArray& dokument, QStringList& status);

// Check, logon, document, upload, and the reference stored on the period's groups. Gives the
// reference the upload gave (empty when it was refused), nothing when no upload was made.
std::optional<QString> EksporterEksamen(const PasKontekst& k, QStringList& status);

// Fetches the status of the period's registration and, when the service has finished it,
// writes each candidate's status and candidate number (one transaction).
void OppdaterEksamenStatus(const PasKontekst& k, QStringList& status);
