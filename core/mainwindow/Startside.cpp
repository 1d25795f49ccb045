#include "core/mainwindow/Startside.h"

#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "platform/sys/IniFile.h"
#include "platform/text/Encoding.h"

#include <QDesktopServices>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const char* const kStandardAdresse = "https://www.orvskole.no/startside/";

bool erNettadresse(const QUrl& url) {
    const QString skjema = url.scheme().toLower();
    return skjema == u"http" || skjema == u"https";
}

bool erStartside(const QUrl& url) {
    return url.toString().toLower().contains(u"startside");
}

} // namespace

QUrl StartsideAdresse() {
    const IniFile ini = IniFile::load(ExeMappe + QStringLiteral("OrvSkole.ini"));
    const QUrl adresse(ini.value(QStringLiteral("Startside"), QStringLiteral("Adresse")),
                       QUrl::StrictMode);
    if (adresse.isValid() && erNettadresse(adresse) && erStartside(adresse))
        return adresse;
    return QUrl(QString::fromUtf8(kStandardAdresse));
}

QString LokalStartsideFil() {
    return ExeMappe + QStringLiteral("Startside.html");
}

LenkeValg VelgLenke(const QUrl& lenke) {
    if (erNettadresse(lenke))
        return erStartside(lenke) ? LenkeValg::VisHer : LenkeValg::AapneUtenfor;
    if (lenke.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0)
        return LenkeValg::AapneUtenfor;
    return LenkeValg::Ignorer;
}

TStartside::TStartside(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("web"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    m_nett = new QNetworkAccessManager(this);
    m_aapner = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    connect(this, &QTextBrowser::anchorClicked, this, vakt(this, &TStartside::FolgLenke));
}

void TStartside::Last(const QUrl& adresse) {
    m_adresse = adresse;
    const int generasjon = ++m_generasjon;
    if (m_svar)
        m_svar->abort();
    if (document()->isEmpty())
        VisLokalKopi();
    if (!erNettadresse(adresse)) {
        VisLokalKopi();
        emit Lastet(false);
        return;
    }
    QNetworkRequest foresporsel(adresse);
    foresporsel.setTransferTimeout(kTidsavbruddMs);
    m_svar = m_nett->get(foresporsel);
    QNetworkReply* svar = m_svar;
    connect(svar, &QNetworkReply::finished, this,
            vakt([this, svar, generasjon] { hentet(svar, generasjon); }));
}

void TStartside::hentet(QNetworkReply* svar, int generasjon) {
    svar->deleteLater();
    if (generasjon != m_generasjon)
        return; // the user has moved on
    const int status = svar->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (svar->error() != QNetworkReply::NoError || status != 200) {
        SkrivLogg(QStringLiteral("Startside: ") + svar->errorString(), 2);
        VisLokalKopi();
        emit Lastet(false);
        return;
    }
    setHtml(decodeUtf8OrWindows1252(svar->readAll()));
    emit Lastet(true);
}

void TStartside::VisLokalKopi() {
    QFile fil(LokalStartsideFil());
    if (fil.open(QIODevice::ReadOnly))
        setHtml(decodeUtf8OrWindows1252(fil.readAll()));
    else
        setHtml(QStringLiteral("<h2>%1</h2>").arg(ProgNavn.toHtmlEscaped()));
}

void TStartside::FolgLenke(const QUrl& lenke) {
    if (lenke.isRelative() && lenke.path().isEmpty() && lenke.hasFragment()) {
        scrollToAnchor(lenke.fragment());
        return;
    }
    if (lenke.scheme() == QStringLiteral("skjema")) {
        emit SkjemaValgt(lenke.path().toInt());
        return;
    }
    const QUrl adresse = lenke.isRelative() ? m_adresse.resolved(lenke) : lenke;
    switch (VelgLenke(adresse)) {
    case LenkeValg::VisHer:
        Last(adresse);
        break;
    case LenkeValg::AapneUtenfor:
        m_aapner(adresse);
        break;
    case LenkeValg::Ignorer:
        break;
    }
}

QVariant TStartside::loadResource(int, const QUrl&) {
    return {};
}
