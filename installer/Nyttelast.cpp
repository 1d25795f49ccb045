#include "installer/Nyttelast.h"

#include "platform/sys/Heartbeat.h"
#include "platform/sys/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace Nyttelast {

const QVector<Fil>& Programfiler() {
    static const QVector<Fil> filer{
        {46, QStringLiteral("Skole"), QString(), true, true},
        {48, QStringLiteral("Stopp"), QString(), true, true},
        {49, QStringLiteral("OrvSkole"), QStringLiteral("ini"), false, false},
        {49, QStringLiteral("Startside"), QStringLiteral("html"), true, false},
        // The template beside the program: a restore takes its reference tables from it.
        {49, QStringLiteral("Tabellmal/Skole"), QStringLiteral("db"), true, false},
    };
    return filer;
}

const QVector<Tabell>& Brukertabeller() {
    static const QVector<Tabell> tabeller{
        {51, QStringLiteral("Eksamen")},
        {51, QStringLiteral("Prove")},
        {52, QStringLiteral("EksamenElev")},
        {52, QStringLiteral("ProveElev")},
        {53, QStringLiteral("EksamenLerer")},
        {53, QStringLiteral("ProveLerer")},
        {54, QStringLiteral("EksamenSensor")},
        {54, QStringLiteral("Pas2def")},
        {55, QStringLiteral("Elev")},
        {56, QStringLiteral("ElevAr")},
        {57, QStringLiteral("ElevFlyttemelding")},
        {58, QStringLiteral("ElevGruppe")},
        {59, QStringLiteral("ElevKarakter")},
        {60, QStringLiteral("ElevMerknad")},
        {61, QStringLiteral("ElevProsjekt")},
        {62, QStringLiteral("FagVis")},
        {63, QStringLiteral("Foresatt")},
        {64, QStringLiteral("ForesattGruppe")},
        {65, QStringLiteral("Gruppe")},
        {66, QStringLiteral("Klasse")},
        {67, QStringLiteral("KontaktLerer")},
        {68, QStringLiteral("Lerer")},
        {69, QStringLiteral("LererAr")},
        {70, QStringLiteral("LererGruppe")},
        {71, QStringLiteral("OppsettEtikett")},
        {72, QStringLiteral("OppsettFlyttemelding")},
        {73, QStringLiteral("OppsettFlyttemeldingSide")},
        {74, QStringLiteral("OppsettRapport")},
        {74, QStringLiteral("RapportGruppe")},
        {74, QStringLiteral("RapportGruppeRad")},
        {75, QStringLiteral("Rom")},
        {76, QStringLiteral("Skole")},
        {77, QStringLiteral("SkoleAr")},
        {78, QStringLiteral("System")},
        {78, QStringLiteral("Retningsnummer")},
    };
    return tabeller;
}

const QVector<Tabell>& Systemtabeller() {
    static const QVector<Tabell> tabeller{
        {79, QStringLiteral("Fag")},
        {80, QStringLiteral("FagKarakter")},
        {81, QStringLiteral("FagKarakterEksamen")},
        {81, QStringLiteral("FagKoder")},
        {82, QStringLiteral("Fylke")},
        {82, QStringLiteral("Grunnlag_Etikett")},
        {83, QStringLiteral("Grunnlag_Flyttemelding")},
        {83, QStringLiteral("Grunnlag_FlyttemeldingSide")},
        {84, QStringLiteral("Grunnlag_OppsettRapport")},
        {84, QStringLiteral("Hjelp")},
        {85, QStringLiteral("Kommune")},
        {86, QStringLiteral("OppsettRapportStandardverdier")},
        {86, QStringLiteral("Poststed")},
        {87, QStringLiteral("Rapporter")},
        {88, QStringLiteral("SkoleType")},
        {89, QStringLiteral("Sys_Union")},
        {90, QStringLiteral("Tekst")},
        {91, QStringLiteral("Tips")},
        {92, QStringLiteral("Valgliste")},
        {93, QStringLiteral("Verifiser")},
        {94, QStringLiteral("VitnemalMerknad")},
        {95, QStringLiteral("SkoleVigo")},
        {95, QStringLiteral("NyeValgfag")},
    };
    return tabeller;
}

std::optional<QByteArray> InnebygdFil(const QString& filnavn) {
    // Windows line ends and no line end after the last line: the file is edited by hand on
    // the school's machines and read by the main program's settings reader.
    if (filnavn == QString::fromUtf8(kInnstillingsfil))
        return QByteArray("[Data]\r\nMappe=\"Data\"\r\n\r\n[Server]\r\nType=\"local\"");
    return std::nullopt;
}

QString MedSkilletegn(const QString& mappe) {
    return mappe.endsWith(u'/') ? mappe : mappe + u'/';
}

QString DataMappe(const QString& installasjonsMappe) {
    const QString ini = installasjonsMappe + QString::fromUtf8(kInnstillingsfil);
    if (!QFileInfo(ini).isFile())
        return installasjonsMappe + QStringLiteral("Data/");
    const QString verdi =
        IniFile::load(ini).value(QStringLiteral("Data"), QStringLiteral("Mappe")).trimmed();
    if (verdi.isEmpty())
        return installasjonsMappe;
    return MedSkilletegn(QDir::isAbsolutePath(verdi) ? verdi : installasjonsMappe + verdi);
}

bool DatabasePaTjener(const QString& installasjonsMappe) {
    const IniFile ini = IniFile::load(installasjonsMappe + QString::fromUtf8(kInnstillingsfil));
    return ini.value(QStringLiteral("Server"), QStringLiteral("Type"))
               .trimmed()
               .compare(u"REMOTE", Qt::CaseInsensitive) == 0;
}

QByteArray Stoppfil(const QDateTime& naa) {
    const QStringList linjer{
        QStringLiteral("[Info]"),
        QStringLiteral("Dato=") + naa.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
        QStringLiteral("Tid=") + naa.toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("Varighet=30"),
        QStringLiteral("Bruker=Installasjon/oppdatering"),
        QStringLiteral("[Melding]"),
        QStringLiteral("Det er startet en installasjon eller oppdatering av Orv Skole"),
        QStringLiteral("[EOF]"),
    };
    return (linjer.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

namespace {

// A value of a desktop entry: backslash and line breaks escaped.
QString desktopVerdi(QString verdi) {
    verdi.replace(u'\\', QStringLiteral("\\\\"));
    verdi.replace(u'\n', QStringLiteral("\\n"));
    return verdi;
}

// The program as one quoted argument of Exec: inside quotes ", `, $ and \ are escaped.
QString execArgument(QString program) {
    QString ut;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            ut += u'\\';
        ut += c;
    }
    return u'"' + ut + u'"';
}

} // namespace

QByteArray Skrivebordsfil(const QString& navn, const QString& program) {
    const QStringList linjer{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + desktopVerdi(navn),
        QStringLiteral("Exec=") + desktopVerdi(execArgument(program)),
        QStringLiteral("Path=") + desktopVerdi(QFileInfo(program).absolutePath()),
        QStringLiteral("Terminal=false"),
    };
    return (linjer.join(u'\n') + u'\n').toUtf8();
}

bool KlienterKjorer(const QString& dataMappe) {
    return !Heartbeat::liveClients(dataMappe).isEmpty();
}

} // namespace Nyttelast

namespace Nyttelast {

namespace {

QString midlertidigNavn(const QString& mal) {
    return mal + QStringLiteral(".ovinst-ny");
}

// Renames over the target in one step, so that a running program keeps its old file and
// anyone else sees either the old or the new file.
bool flyttPaPlass(const QString& fra, const QString& til) {
    std::error_code feil;
    std::filesystem::rename(QFile::encodeName(fra).toStdString(),
                            QFile::encodeName(til).toStdString(), feil);
    if (feil) {
        QFile::remove(fra);
        return false;
    }
    return true;
}

} // namespace

bool SkrivFil(const QString& mal, const QByteArray& innhold) {
    const QString tmp = midlertidigNavn(mal);
    QFile::remove(tmp);
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const bool skrevet = f.write(innhold) == innhold.size() && f.flush();
    f.close();
    if (!skrevet) {
        QFile::remove(tmp);
        return false;
    }
    return flyttPaPlass(tmp, mal);
}

bool KopierFilTil(const QString& kilde, const QString& mal) {
    const QString tmp = midlertidigNavn(mal);
    QFile::remove(tmp);
    if (!QFile::copy(kilde, tmp)) {
        QFile::remove(tmp);
        return false;
    }
    return flyttPaPlass(tmp, mal);
}

} // namespace Nyttelast
