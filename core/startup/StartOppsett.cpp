#include "core/startup/StartOppsett.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/startup/Arbeidsmapper.h"
#include "platform/db/Database.h"
#include "platform/sys/CrashHandler.h"
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace {

QString medSkilletegn(const QString& mappe) {
    return mappe.endsWith(u'/') ? mappe : mappe + u'/';
}

QString utenSkilletegn(QString mappe) {
    if (mappe.size() > 1 && mappe.endsWith(u'/'))
        mappe.chop(1);
    return mappe;
}

ServerKind lesServerType(const QString& verdi) {
    const QString v = verdi.toUpper();
    if (v == u"LOCAL")
        return ServerKind::Local;
    if (v == u"REMOTE")
        return ServerKind::Remote;
    return ServerKind::Unsettled;
}

int lesLoggNiva(const IniFile& ini) {
    if (!ini.contains(QStringLiteral("Logg"), QStringLiteral("Niva")))
        return 1;
    bool ok = false;
    const int niva = ini.value(QStringLiteral("Logg"), QStringLiteral("Niva")).toInt(&ok);
    return ok ? niva : 1;
}

// The settings file of the start, kept so that it is read once per start.
struct LestFil {
    QString sti;
    IniFile ini;
};

LestFil& startensFil() {
    static LestFil fil;
    return fil;
}

} // namespace

void HuskInnstillingsfil(const StartInnstillinger& inn) {
    startensFil() = {inn.innstillingsfilSti, inn.innstillingsfil};
}

IniFile LesInnstillingsfil() {
    const QString sti = ExeMappe + QString::fromUtf8(kInnstillingsfil);
    if (!startensFil().sti.isEmpty() && startensFil().sti == sti)
        return startensFil().ini;
    return IniFile::load(sti);
}

namespace {

// Whole seconds, at most Database::kMaxInteractiveWaitSeconds: a larger number, however many
// digits it has, waits that long (milliseconds of an int overflow from 2147484 s); anything
// that is no positive whole number gives the default.
int lesVentetid(const IniFile& ini) {
    constexpr int kStandard = 30;
    const QString tekst = ini.value(QStringLiteral("Data"), QStringLiteral("Ventetid")).trimmed();
    static const QRegularExpression heltall(QStringLiteral("^\\+?0*([0-9]+)$"));
    const QRegularExpressionMatch m = heltall.match(tekst);
    if (!m.hasMatch())
        return kStandard;
    const QString sifre = m.captured(1);
    const int maks = Database::kMaxInteractiveWaitSeconds;
    if (sifre.size() > 9)
        return maks;
    const int sekunder = sifre.toInt();
    return sekunder <= 0 ? kStandard : std::min(sekunder, maks);
}

} // namespace

bool LesBoolskTekst(const QString& tekst) {
    const QString t = tekst.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok && n != 0;
}

StartInnstillinger LesStartInnstillinger(const QString& programFil, QSettings& brukerNokkel) {
    StartInnstillinger inn;
    const QFileInfo program(programFil);
    inn.exeMappe = medSkilletegn(program.absolutePath());
    inn.exeFil = program.fileName();

    QString data;
    const QString iniSti = inn.exeMappe + QString::fromUtf8(kInnstillingsfil);
    if (QFileInfo(iniSti).isFile()) {
        inn.innstillingsfilFinnes = true;
        inn.innstillingsfilSti = iniSti;
        inn.innstillingsfil = IniFile::load(iniSti, &inn.innstillingsfilFeil);
        const IniFile& ini = inn.innstillingsfil;
        data = ini.value(QStringLiteral("Data"), QStringLiteral("Mappe"));
        if (QDir::isRelativePath(data))
            data = inn.exeMappe + data;
        data = medSkilletegn(data);
        inn.serverType = lesServerType(ini.value(QStringLiteral("Server"), QStringLiteral("Type")));
        inn.krasjrapportPause =
            LesBoolskTekst(ini.value(QStringLiteral("MadExcept"), QStringLiteral("Deaktivert")));
        inn.loggNiva = lesLoggNiva(ini);
        inn.lagreVentetid = lesVentetid(ini);
    }

    if (data.isEmpty())
        data =
            brukerNokkel.value(QStringLiteral("DataMappe"), inn.exeMappe + QStringLiteral("Data"))
                .toString();
    bool ok = false;
    inn.huskSkoleId = brukerNokkel.value(QStringLiteral("SkoleId"), QStringLiteral("0"))
                          .toString()
                          .trimmed()
                          .toInt(&ok);
    if (!ok)
        inn.huskSkoleId = 0;

    inn.dataMappeSti = utenSkilletegn(data);
    brukerNokkel.setValue(QStringLiteral("DataMappe"), inn.dataMappeSti);
    brukerNokkel.setValue(QStringLiteral("Mappe"), inn.exeMappe);
    brukerNokkel.sync();
    return inn;
}

void BrukStartInnstillinger(const StartInnstillinger& inn) {
    ExeMappe = inn.exeMappe;
    ExeFil = inn.exeFil;
    DataMappeSti = inn.dataMappeSti;
    ServerType = inn.serverType;
    LoggNiva = inn.loggNiva;
    BrukerTilgang.SkoleId = inn.huskSkoleId;
    CrashHandler::install(LoggNiva > 0 ? LoggFil() : QString());
    if (inn.krasjrapportPause)
        CrashHandler::pause();
    Database::setInteractiveWaitSeconds(inn.lagreVentetid);
    HuskInnstillingsfil(inn);
    if (!inn.innstillingsfilFeil.isEmpty())
        VisMeldingBoks(inn.innstillingsfilFeil, ProgNavn, mbAdvarsel);
    // What a killed restore left: a whole copy of the pupil data.
    RyddArbeidsmapper(DataMappeSti);
}

QString DatabasePassord() {
    return LesInnstillingsfil().value(QStringLiteral("Server"), QStringLiteral("Passord"),
                                      QStringLiteral("k7TmQ4xv"));
}

QString StandardPassord() {
    return LesInnstillingsfil().value(QStringLiteral("Bruker"), QStringLiteral("StandardPassord"),
                                      QStringLiteral("Qøv"));
}
