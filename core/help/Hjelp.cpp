#include "core/help/Hjelp.h"

#include "core/help/FRMHjelp.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "core/startup/StartOppsett.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/BusyCursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>

namespace Hjelp {

namespace {

QPointer<TFRM_Hjelp>& hjelpevinduet() {
    static QPointer<TFRM_Hjelp> vindu;
    return vindu;
}

std::function<bool(const QUrl&)>& nettleseren() {
    static std::function<bool(const QUrl&)> nettleser;
    return nettleser;
}

TFRM_Hjelp* opprettHjelpevindu() {
    // The hour-glass while the window is built, also when building fails.
    const BusyCursor opptatt;
    // A tool window over the main window, which owns it until the program ends.
    auto* vindu = new TFRM_Hjelp(Skjema(QStringLiteral("FRM_Hoved")));
    // Its datasets read through the data module's connection: it can't outlive that.
    QObject::connect(DM_Skjema, &QObject::destroyed, vindu, [vindu] { delete vindu; });
    hjelpevinduet() = vindu;
    return vindu;
}

} // namespace

int HjelpEmneFor(const QWidget* kontroll) {
    for (const QWidget* w = kontroll; w; w = w->parentWidget()) {
        const int emne = w->property(kHjelpEmne).toInt();
        if (emne != 0)
            return emne < 1 ? kHovedEmne : emne;
    }
    return kHovedEmne;
}

void HjelpTast(QWidget* skjema, int& tast, Qt::KeyboardModifiers) {
    if (tast != Qt::Key_F1)
        return;
    tast = 0;
    QWidget* fokus = skjema ? skjema->focusWidget() : nullptr;
    if (fokus)
        VisHjelpEmne(HjelpEmneFor(fokus));
}

bool HjelpTast(QWidget* skjema, QKeyEvent* hendelse) {
    int tast = hendelse->key();
    HjelpTast(skjema, tast, hendelse->modifiers());
    if (tast != 0)
        return false;
    hendelse->accept();
    return true;
}

void VisHjelpEmne(int emne) {
    QCoreApplication::processEvents();
    if (!DM_Skjema)
        return;
    try {
        TFRM_Hjelp* vindu = hjelpevinduet() ? hjelpevinduet().data() : opprettHjelpevindu();
        vindu->VelgEmne(emne);
        vindu->show();
        vindu->raise();
        vindu->activateWindow();
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), QStringLiteral("Hjelp"), mbStopp);
    }
}

void VisHjelpVedOppstart() {
    if (DM_Skjema && DM_Skjema->TSkole.asBool(QStringLiteral("StartHjelp")))
        VisHjelpEmne(0);
}

TFRM_Hjelp* Hjelpevindu() {
    return hjelpevinduet();
}

void FrigiHjelpevinduer() {
    delete hjelpevinduet().data();
}

void SkrivUtDokumentasjon() {
    // The documentation is a report, and reports live above the core.
    Oppslag().SkrivUtDokumentasjon();
}

bool AapneNettadresse(const QUrl& adresse) {
    const QString skjema = adresse.scheme().toLower();
    if (!adresse.isValid() || (skjema != u"http" && skjema != u"https"))
        return false;
    if (nettleseren())
        return nettleseren()(adresse);
    return QDesktopServices::openUrl(adresse);
}

void SettNettleser(std::function<bool(const QUrl&)> nettleser) {
    nettleseren() = std::move(nettleser);
}

QUrl InnstiltAdresse(const QString& seksjon, const QString& nokkel, const QString& standard) {
    const IniFile ini = IniFile::load(ExeMappe + QString::fromUtf8(kInnstillingsfil));
    const QUrl adresse(ini.value(seksjon, nokkel), QUrl::StrictMode);
    return adresse.isValid() && !adresse.isRelative() ? adresse : QUrl(standard);
}

} // namespace Hjelp
