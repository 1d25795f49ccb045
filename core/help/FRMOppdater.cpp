#include "core/help/FRMOppdater.h"

#include "core/shared/FRMMelding.h"
#include "core/help/Hjelp.h"
#include "core/shared/UDataDef.h"
#include "platform/sys/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <limits>

namespace {

const char* const kUsikkerVidere = "usikkerVideresending";

// A segment of a version compares as a number when it is one.
int sammenlignDel(const QString& a, const QString& b) {
    bool talA = false;
    bool talB = false;
    const qlonglong x = a.toLongLong(&talA);
    const qlonglong y = b.toLongLong(&talB);
    if (talA && talB)
        return x < y ? -1 : (x > y ? 1 : 0);
    return a.compare(b, Qt::CaseInsensitive);
}

QString filnavn(const QUrl& fil) {
    const QString navn = QFileInfo(fil.path()).fileName();
    return navn.isEmpty() || navn.startsWith(u'.') ? QStringLiteral("OrvSkoleOppsett") : navn;
}

} // namespace

QUrl OppdateringsAdresse() {
    return Hjelp::InnstiltAdresse(QStringLiteral("Oppdatering"), QStringLiteral("Adresse"),
                                  QStringLiteral("https://www.orvskole.no/oppdatering/"
                                                 "OrvSkoleNy.inf"));
}

bool TillattNedlasting(const QUrl& adresse) {
    if (!adresse.isValid() || adresse.host().isEmpty())
        return false;
    const QString skjema = adresse.scheme().toLower();
    if (skjema == u"https")
        return true;
    if (skjema != u"http")
        return false;
    const QString vert = adresse.host().toLower();
    QHostAddress ip;
    return vert == u"localhost" || (ip.setAddress(vert) && ip.isLoopback());
}

int SammenlignVersjoner(const QString& a, const QString& b) {
    const QStringList delerA = a.trimmed().split(u'.');
    const QStringList delerB = b.trimmed().split(u'.');
    for (qsizetype i = 0; i < qMax(delerA.size(), delerB.size()); ++i) {
        const int forskjell = sammenlignDel(delerA.value(i, QStringLiteral("0")),
                                            delerB.value(i, QStringLiteral("0")));
        if (forskjell != 0)
            return forskjell;
    }
    return 0;
}

Oppdateringsbeskrivelse LesOppdateringsbeskrivelse(const QByteArray& innhold, const QUrl& adresse) {
    const IniFile ini = IniFile::parse(innhold);
    auto verdi = [&](const char* nokkel) {
        const QString v = ini.value(QStringLiteral("Oppdatering"), QString::fromUtf8(nokkel));
        if (v.trimmed().isEmpty())
            throw OppdateringsFeil(
                QStringLiteral("Oppdateringsbeskrivelsen mangler %1.").arg(QString::fromUtf8(nokkel)));
        return v.trimmed();
    };
    Oppdateringsbeskrivelse b;
    b.versjon = verdi("Versjon");
    b.fil = adresse.resolved(QUrl(verdi("Fil")));
    b.dato = ini.value(QStringLiteral("Oppdatering"), QStringLiteral("Dato")).trimmed();
    const QString sum = verdi("SHA256");
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(sum).hasMatch())
        throw OppdateringsFeil(
            QStringLiteral("Kontrollsummen (SHA256) i oppdateringsbeskrivelsen er ugyldig."));
    b.sha256 = QByteArray::fromHex(sum.toLatin1());
    return b;
}

// ---- The update ---------------------------------------------------------------------------

TFRM_Oppdater::TFRM_Oppdater(QWidget* systemside, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FRM_Oppdater"));
    if (systemside) {
        Memo1 = systemside->findChild<QWidget*>(QStringLiteral("Memo1"));
        ProgressBar1 = systemside->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    }
    m_nett.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

TFRM_Oppdater::~TFRM_Oppdater() = default;

void TFRM_Oppdater::Kjor(const QUrl& adresse) {
    try {
        kjor(adresse);
    } catch (const OppdateringsFeil& e) {
        status(e.melding());
        throw;
    }
}

void TFRM_Oppdater::kjor(const QUrl& adresse) {
    status(QStringLiteral("Ser etter ny versjon på %1 ...").arg(adresse.toDisplayString()));
    const Oppdateringsbeskrivelse b = LesOppdateringsbeskrivelse(hent(adresse), adresse);
    status(QStringLiteral("Installert versjon: %1. Versjon på serveren: %2%3.")
               .arg(ProgVersjon, b.versjon,
                    b.dato.isEmpty() ? QString() : QStringLiteral(" (datert %1)").arg(b.dato)));
    if (SammenlignVersjoner(b.versjon, ProgVersjon) <= 0 && !lastNedLikevel()) {
        status(QStringLiteral("Ingen ny versjon er lastet ned."));
        return;
    }
    lastNed(b);
    start();
}

bool TFRM_Oppdater::lastNedLikevel() {
    return VisMeldingBoks(QStringLiteral("Ingen ny versjon funnet, vil du laste ned likevel?"),
                          QStringLiteral("Ingen ny versjon"), 32, 4) == mrYes;
}

void TFRM_Oppdater::lastNed(const Oppdateringsbeskrivelse& b) {
    // A folder only this user can read or write: nobody can swap the file between the check
    // and the start.
    m_mappe = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/OrvSkoleOppdatering-XXXXXX"));
    if (!m_mappe->isValid())
        throw OppdateringsFeil(QStringLiteral("Fikk ikke laget en mappe for nedlastingen."));
    m_fil = m_mappe->filePath(filnavn(b.fil));
    QFile fil(m_fil);
    if (!fil.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw OppdateringsFeil(QStringLiteral("Fikk ikke skrevet filen %1.").arg(m_fil));
    status(QStringLiteral("Laster ned %1 ...").arg(b.fil.toDisplayString()));
    QCryptographicHash sum(QCryptographicHash::Sha256);
    bool skrivefeil = false;
    QNetworkReply* svar = sporr(b.fil);
    auto ta = [&] {
        const QByteArray biter = svar->readAll();
        sum.addData(biter);
        if (fil.write(biter) != biter.size() && !skrivefeil) {
            skrivefeil = true;
            svar->abort();
        }
    };
    connect(svar, &QNetworkReply::readyRead, this, ta);
    connect(svar, &QNetworkReply::downloadProgress, this, &TFRM_Oppdater::framdrift);
    vent(svar);
    ta();
    fil.close();
    if (skrivefeil)
        throw OppdateringsFeil(QStringLiteral("Fikk ikke skrevet filen %1.").arg(m_fil));
    sjekkSvar(svar, b.fil);
    if (sum.result() != b.sha256) {
        QFile::remove(m_fil);
        throw OppdateringsFeil(
            QStringLiteral("Den nedlastede filen stemmer ikke med oppdateringsbeskrivelsen (feil "
                           "kontrollsum). Filen er slettet og ble ikke startet."));
    }
    status(QStringLiteral("Nedlastingen er ferdig og kontrollert."));
}

void TFRM_Oppdater::start() {
    QFile::setPermissions(m_fil, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    status(QStringLiteral("Starter installasjonen ..."));
    if (!QProcess::startDetached(m_fil, {}, m_mappe->path()))
        throw OppdateringsFeil(QStringLiteral("Fikk ikke startet installasjonsprogrammet."));
    // The installer runs from the folder, so it stays.
    m_mappe->setAutoRemove(false);
    m_startet = m_fil;
}

// ---- Network ------------------------------------------------------------------------------

QByteArray TFRM_Oppdater::hent(const QUrl& adresse) {
    QNetworkReply* svar = sporr(adresse);
    connect(svar, &QNetworkReply::downloadProgress, svar, [svar](qint64 mottatt) {
        if (mottatt > kMaksBeskrivelse)
            svar->abort();
    });
    vent(svar);
    sjekkSvar(svar, adresse);
    return svar->readAll();
}

QNetworkReply* TFRM_Oppdater::sporr(const QUrl& adresse) {
    if (!TillattNedlasting(adresse))
        throw OppdateringsFeil(QStringLiteral("Oppdateringen hentes bare over en sikker "
                                              "forbindelse (https): %1")
                                   .arg(adresse.toDisplayString()));
    QNetworkRequest sporsmal(adresse);
    sporsmal.setTransferTimeout(kTidsavbruddMs);
    sporsmal.setHeader(QNetworkRequest::UserAgentHeader,
                       QStringLiteral("OrvSkole/%1").arg(ProgVersjon));
    QNetworkReply* svar = m_nett.get(sporsmal);
    svar->setParent(this);
    // A forwarding is followed only to an address we would fetch in the first place.
    connect(svar, &QNetworkReply::redirected, svar, [svar](const QUrl& til) {
        if (TillattNedlasting(til)) {
            emit svar->redirectAllowed();
        } else {
            svar->setProperty(kUsikkerVidere, til);
            svar->abort();
        }
    });
    return svar;
}

void TFRM_Oppdater::vent(QNetworkReply* svar) {
    // The user interface goes on while the network works.
    if (svar->isFinished())
        return;
    QEventLoop lokal;
    connect(svar, &QNetworkReply::finished, &lokal, &QEventLoop::quit);
    lokal.exec();
}

void TFRM_Oppdater::sjekkSvar(QNetworkReply* svar, const QUrl& adresse) {
    const QVariant videre = svar->property(kUsikkerVidere);
    if (videre.isValid())
        throw OppdateringsFeil(
            QStringLiteral("%1 sendte videre til en adresse uten sikker forbindelse: %2")
                .arg(adresse.toDisplayString(), videre.toUrl().toDisplayString()));
    if (svar->error() != QNetworkReply::NoError)
        throw OppdateringsFeil(QStringLiteral("Fikk ikke hentet %1: %2")
                                   .arg(adresse.toDisplayString(), svar->errorString()));
}

// ---- The system dialog's page -------------------------------------------------------------

void TFRM_Oppdater::status(const QString& tekst) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Memo1.data()))
        memo->appendPlainText(tekst);
    else if (auto* rik = qobject_cast<QTextEdit*>(Memo1.data()))
        rik->append(tekst.toHtmlEscaped());
}

void TFRM_Oppdater::framdrift(qint64 mottatt, qint64 totalt) {
    if (!ProgressBar1 || totalt <= 0)
        return;
    // The bar counts in int: very large files are counted in larger steps.
    while (totalt > std::numeric_limits<int>::max()) {
        totalt /= 1024;
        mottatt /= 1024;
    }
    ProgressBar1->setMaximum(int(totalt));
    ProgressBar1->setValue(int(qMin(mottatt, totalt)));
}

void KjorProgramoppdatering(QWidget* systemside) {
    TFRM_Oppdater oppdater(systemside);
    oppdater.Kjor(OppdateringsAdresse());
}
