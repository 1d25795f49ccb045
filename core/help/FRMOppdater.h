#pragma once

// The program update, started from the system dialog's page "Nedlasting": reads the update
// description OrvSkoleNy.inf from the update address, compares its version with this one,
// downloads the installer it names into a private folder, checks the file's SHA-256 against the
// description and only then starts it. The installer stops the clients and installs.
//
// Nothing is fetched except over HTTPS (plain HTTP only from this machine, for tests), and a
// file whose checksum differs is deleted without being run.
//
// The update description is an INI text:
//     [Oppdatering]
//     Versjon=2025.2
//     Dato=01.03.2025
//     Fil=OrvSkoleOppsett.exe      (an address, or a name beside the description)
//     SHA256=<64 hexadecimal digits of the file's SHA-256>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>

class QNetworkReply;
class QProgressBar;
class QTemporaryDir;

// A failure of the update, with the text the user sees.
class OppdateringsFeil : public std::runtime_error {
public:
    explicit OppdateringsFeil(const QString& melding)
        : std::runtime_error(melding.toStdString()), m_melding(melding) {}
    const QString& melding() const { return m_melding; }

private:
    QString m_melding;
};

struct Oppdateringsbeskrivelse {
    QString versjon;
    QString dato;
    QUrl fil;
    QByteArray sha256; // 32 bytes
};

// [Oppdatering] Adresse in the settings file, else the product's update address.
QUrl OppdateringsAdresse();

// HTTPS, or HTTP to this machine (a test server); nothing else.
bool TillattNedlasting(const QUrl& adresse);

// Compares version texts segment by segment between the full stops, numbers as numbers
// ("2025.10" after "2025.9"); a missing segment counts as 0. A suffix after '-' marks a test
// version, older than the plain one ("2025.2-rc1" before "2025.2"). Negative, 0 or positive.
int SammenlignVersjoner(const QString& a, const QString& b);

// Reads an update description fetched from `adresse` (a file name in it is taken beside that
// address). Throws OppdateringsFeil when a value is missing or the checksum is not 64
// hexadecimal digits.
Oppdateringsbeskrivelse LesOppdateringsbeskrivelse(const QByteArray& innhold, const QUrl& adresse);

class TFRM_Oppdater : public QObject {
    Q_OBJECT
public:
    static constexpr int kTidsavbruddMs = 60000;      // without data for this long: give up
    static constexpr qint64 kMaksBeskrivelse = 65536; // bytes

    // `systemside` holds the status memo `memoStatus` and the progress bar `progressOppdatering`
    // that show how the update goes; either may be missing.
    explicit TFRM_Oppdater(QWidget* systemside = nullptr, QObject* parent = nullptr);
    ~TFRM_Oppdater() override;

    // Runs the whole update from the description at `adresse`; returns when the installer has
    // been started or the user chose not to download. Throws OppdateringsFeil; its text is
    // also the last line of the status memo.
    void Kjor(const QUrl& adresse);
    // The installer that was started, in its private folder; empty before.
    const QString& Installasjonsfil() const { return m_startet; }

private:
    void kjor(const QUrl& adresse);
    bool lastNedLikevel();
    void lastNed(const Oppdateringsbeskrivelse& beskrivelse);
    void start();
    QByteArray hent(const QUrl& adresse);
    QNetworkReply* sporr(const QUrl& adresse);
    void vent(QNetworkReply* svar);
    void sjekkSvar(QNetworkReply* svar, const QUrl& adresse);
    void status(const QString& tekst);
    void framdrift(qint64 mottatt, qint64 totalt);

    QPointer<QWidget> m_statusMemo;
    QPointer<QProgressBar> progressOppdatering;
    QNetworkAccessManager m_nett;
    std::unique_ptr<QTemporaryDir> m_mappe;
    QString m_fil;
    QString m_startet;
};

// What the system dialog's "Oppdater" does: runs the update from the update address with the
// page's memo and progress bar. Throws OppdateringsFeil.
void KjorProgramoppdatering(QWidget* systemside);
