/*
 * Builds a settings page with two tabs that trade one teacher's grade data with an external
 * program through a data file in a chosen folder. On the way out, btnLagLumoFilerClick settles the
 * term, the folder and the overwriting of an old file before lagFil gathers the data, writes the
 * file and, if ticked, copies the program. On the way in, the file is read into LumoInnListe,
 * feilIFil compares it with the active school and term, and the grades are stored only after the
 * user has been asked. LumoUtListe and LumoInnListe are shared with the exchange functions, so
 * they must be filled before LumoInfo looks anything up in them.
 */
#include "admin/oppsett/SideLumo.h"

#include "admin/grunnlagsdata/Bildemappe.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Oppsettdata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/Lister.h"
#include "core/shared/UDataDef.h"
#include "exchange/OfflineKarakterfil.h"
#include "exchange/Tegnsett.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// The first text of a row is the object name given when the widget is made, or table and column
// name for a grid heading, so the two have to be changed together. Bokmål comes second and Nynorsk
// third.
const CaptionTable kTekster{
    {"pnlTittelLumo", " Administrere L-umo (eksternt program for registrering av karakterer)",
     " Administrere L-umo (eksternt program for registrering av karakterar)"},
    {"SideLumoUt", "Data ut", "Data ut"},
    {"SideLumoInn", "Data inn", "Data inn"},
    {"pnlLumoLerer", "Velg lærer", "Velj lærar"},
    {"DBG_LUmoLerer.Navn", "Navn", "Namn"},
    {"lblLumoTilSti", "Til sti:", "Til sti:"},
    {"btnLUmoVelgMappeUt", "...", "..."},
    {"chkKopierProgram", "Ta med program", "Ta med program"},
    {"btnLagLumoFiler", "Lag datafil", "Lag datafil"},
    {"lblLumoFraSti", "Fra sti:", "Frå sti:"},
    {"btnLUmoVelgMappeInn", "...", "..."},
    {"chkOverskriv", "Overskrive eksisterende karakterer", "Skrive over eksisterande karakterar"},
    {"btnHentLumoFil", "Hent datafil", "Hent datafil"},
};

// A path field with its caption and folder button, the field starting at the start folder.
QHBoxLayout* stirad(QWidget* side, const char* etikettnavn, QLineEdit* sti, QPushButton* knapp) {
    // Both tabs use this row, so the two path fields start out alike.
    sti->setText(LumoStartsti());
    auto* l = new QHBoxLayout;
    l->addWidget(lagEtikett(side, etikettnavn));
    l->addWidget(sti, 1);
    l->addWidget(knapp);
    return l;
}

// For showing a folder in a question only: on Windows C:/Data ut/ becomes "C:\Data ut\" with the
// quotes, so a path with spaces reads as one piece.
QString sitert(const QString& mappe) {
    return QStringLiteral("\"") + QDir::toNativeSeparators(mappe) + QStringLiteral("\"");
}

} // namespace

// The offline file went on a diskette once; elsewhere than Windows the home folder takes the
// drive's place.
QString LumoStartsti() {
#ifdef Q_OS_WIN
    return QStringLiteral("A:\\");
#else
    // The slash makes the path end with a separator, as the Windows one does: /home/bruker becomes
    // /home/bruker/.
    return QDir::toNativeSeparators(QDir::homePath() + u'/');
#endif
}

TSideLumo::TSideLumo(QWidget* eier) : TOppsettSide(eier, "SideLumo", "pnlTittelLumo") {
    // Without a data module the dataset gets no database, and SettLUmo then returns before reading
    // anything.
    sqlOppsettPersonale.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    SiderLumo = lag<QTabWidget>(this, "SiderLumo");
    // The tabs are added without captions; the texts for them stand in kTekster under the page
    // names SideLumoUt and SideLumoInn.
    SiderLumo->addTab(lagUt(), QString());
    SiderLumo->addTab(lagInn(), QString());
    innhold()->addWidget(SiderLumo, 1);
    // The button pointers are copied into this array, so both tabs must be built first; before
    // that they are still null.
    const std::pair<QPushButton*, void (TSideLumo::*)()> knapper[] = {
        {btnLagLumoFiler, &TSideLumo::btnLagLumoFilerClick},
        {btnHentLumoFil, &TSideLumo::btnHentLumoFilClick},
        {btnLUmoVelgMappeUt, &TSideLumo::btnLUmoVelgMappeUtClick},
        {btnLUmoVelgMappeInn, &TSideLumo::btnLUmoVelgMappeInnClick}};
    // The method pointer is captured by value because the array is gone when the constructor
    // returns, while the connections live on. Every click runs inside trygt, so the handlers can
    // let exceptions such as FilFeil pass out of them.
    for (const auto& [k, handling] : knapper)
        connect(k, &QPushButton::clicked, this,
                [this, handling] { trygt([this, handling] { (this->*handling)(); }); });
}

QWidget* TSideLumo::lagUt() {
    auto* side = lag<QWidget>(this, "SideLumoUt");
    auto* lerer = lagOverskrift(side, "pnlLumoLerer");
    // Id is hidden from the user but has to be in the dataset: lagFil reads it from the current
    // row to know which teacher to export.
    DBG_LUmoLerer = lagTabell(side, "DBG_LUmoLerer", &sqlOppsettPersonale,
                              {skjultKolonne("Id"), lesbarKolonne("Navn")}, 0);
    SettNorskSortering(DBG_LUmoLerer);
    txtLumoStiUt = lag<QLineEdit>(side, "txtLumoStiUt");
    btnLUmoVelgMappeUt = lagKnapp(side, "btnLUmoVelgMappeUt", true);
    chkKopierProgram = lag<QCheckBox>(side, "chkKopierProgram");
    btnLagLumoFiler = lagKnapp(side, "btnLagLumoFiler", true);
    lblLumoUtMelding = lagEtikett(side, "lblLumoUtMelding");
    QVBoxLayout* l = lodrett(side);
    l->addWidget(lerer);
    l->addWidget(DBG_LUmoLerer, 1);
    l->addLayout(stirad(side, "lblLumoTilSti", txtLumoStiUt, btnLUmoVelgMappeUt));
    l->addWidget(chkKopierProgram);
    l->addWidget(btnLagLumoFiler, 0, Qt::AlignLeft);
    l->addWidget(lblLumoUtMelding);
    return side;
}

QWidget* TSideLumo::lagInn() {
    auto* side = lag<QWidget>(this, "SideLumoInn");
    txtLumoStiInn = lag<QLineEdit>(side, "txtLumoStiInn");
    btnLUmoVelgMappeInn = lagKnapp(side, "btnLUmoVelgMappeInn", true);
    chkOverskriv = lag<QCheckBox>(side, "chkOverskriv");
    // Ticked from the start, so an import asks LesLumoImport to overwrite grades unless the user
    // clears the box first.
    chkOverskriv->setChecked(true);
    btnHentLumoFil = lagKnapp(side, "btnHentLumoFil", true);
    QVBoxLayout* l = lodrett(side);
    l->addLayout(stirad(side, "lblLumoFraSti", txtLumoStiInn, btnLUmoVelgMappeInn));
    l->addWidget(chkOverskriv);
    l->addWidget(btnHentLumoFil, 0, Qt::AlignLeft);
    l->addStretch();
    return side;
}

void TSideLumo::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideLumo::SettLUmo() {
    Dataset& ds = sqlOppsettPersonale;
    if (!ds.database())
        return;
    // The focused teacher's Id must be taken before the dataset is closed. On the first call the
    // dataset isn't open yet, and gjenapne gets an empty value instead.
    const QVariant id = ds.isOpen() ? gjeldendeId(ds) : QVariant();
    ds.close();
    VelgLumolerere(ds, BrukerTilgang.SkoleId);
    gjenapne(ds, id);
}

// ---- Folders ----------------------------------------------------------------------------------

void TSideLumo::velgMappe(QLineEdit* sti, const QString& tittel) {
    // The namespace has to be written out, because the member with the same name hides the free
    // function inside this class.
    const QString mappe = Grunnlagsdata::velgMappe(this, tittel, sti->text(), "dlgVelgLumoMappe");
    // An empty answer means that no folder was chosen, and the field keeps its text.
    if (!mappe.isEmpty())
        sti->setText(mappe);
}

void TSideLumo::btnLUmoVelgMappeUtClick() {
    velgMappe(txtLumoStiUt, QStringLiteral("Velg mappe for lagring av L-umo fil"));
}

void TSideLumo::btnLUmoVelgMappeInnClick() {
    velgMappe(txtLumoStiInn, QStringLiteral("Velg mappe for innhenting av L-umo fil"));
}

QString TSideLumo::mappe(QLineEdit* sti) {
    // The field is rewritten in both outcomes: with the folder as SjekkMappe gave it back, or with
    // the start folder when it gave nothing. The return value stays empty in the second case, so
    // the callers stop there and the user sees the new folder before clicking again.
    const QString m = SjekkMappe(sti->text());
    sti->setText(m.isEmpty() ? LumoStartsti() : m);
    return m;
}

void TSideLumo::status(const QString& tekst) {
    lblLumoUtMelding->setText(tekst);
    // The work that follows runs without going back to the event loop, so an ordinary update would
    // be drawn too late to be seen. repaint draws the text at once.
    lblLumoUtMelding->repaint();
}

// ---- Data out ---------------------------------------------------------------------------------

bool TSideLumo::bekreftTermin() {
    // No question is asked when today's date fits the active school year and term.
    if (LumoRiktigTermin(idag(), AktivtSkoleAr, AktivTermin))
        return true;
    return VisMeldingBoks(QStringLiteral("Dagens dato tilsier at du lager diskett for feil termin. "
                                         "Er du sikker på at du vil fortsette?"),
                          QStringLiteral("L-Umo diskett for riktig termin?"),
                          mbJaNei + mbSporsmal) != mrNo;
}

bool TSideLumo::bekreftErstatt(const QString& mappe, const char* fil, const QString& tekst,
                               const QString& tittel) {
    // With no such file in the folder there is nothing to replace, so the answer is true without a
    // question.
    if (FinnFilIMappe(mappe, QString::fromUtf8(fil)).isEmpty())
        return true;
    // The %1 in the caller's text is filled with the quoted folder.
    return VisMeldingBoks(tekst.arg(sitert(mappe)), tittel, mbJaNei + mbSporsmal) != mrNo;
}

void TSideLumo::btnLagLumoFilerClick() {
    // lagFil reads the Id of the current row, so the list must be open and have a row.
    // bekreftTermin stands last so that the term question isn't put when there is no teacher to
    // export.
    if (!sqlOppsettPersonale.isOpen() || sqlOppsettPersonale.isEmpty() || !bekreftTermin())
        return;
    const QString m = mappe(txtLumoStiUt);
    if (m.isEmpty())
        return;
    if (!bekreftErstatt(m, kLumoDatafil,
                        QStringLiteral("L-Umo datafil finnes allerede i mappen %1\nVil du kopiere "
                                       "ny L-Umo datafil dit?\nNB! Alle data i den gamle L-Umo "
                                       "datafilen vil bli overskrevet!"),
                        QStringLiteral("Erstatte gammel L-Umo datafil?")))
        return;
    lagFil(m);
}

void TSideLumo::lagFil(const QString& m) {
    bool laget = false;
    QStringList endret;
    {
        // The inner block ends before the message boxes, so the wait cursor and the progress text
        // are gone when the user has something to read.
        const BusyCursor venter;
        // The progress text goes also when the work fails.
        const auto rydd = qScopeGuard([this] { status(QString()); });
        status(QStringLiteral("Henter data .."));
        // False means that the teacher can't enter grades in any subject. Nothing is then written,
        // and a data file already in the folder is left alone.
        laget = LagLumoEksport(DM_Skjema->dbData, sqlOppsettPersonale.asInt(QStringLiteral("Id")));
        if (laget) {
            status(QStringLiteral("Lagrer datafil .."));
            // A file already there is written under the path it was found by. Otherwise the name
            // is put straight after m, which therefore has to end with a separator.
            const QString finnes = FinnFilIMappe(m, QString::fromUtf8(kLumoDatafil));
            endret = LumoFil(QStringLiteral("U"),
                             finnes.isEmpty() ? m + QString::fromUtf8(kLumoDatafil) : finnes);
        }
    }
    // The name is looked up after LagLumoEksport has run, and before the result is tested, since
    // both the refusal and the closing message use it.
    const QString navn = LumoInfo(LumoUtListe, QStringLiteral("BrukerFulltNavn"));
    if (!laget) {
        VisMeldingBoks(navn +
                           QStringLiteral(" kan ikke føre karakterer i noen fag!\nRiktig tilgang "
                                          "for lærere settes under System - Tilgang.\nFaglærers "
                                          "tilgang til fag settes under Skolen - Klasser - "
                                          "Faglærere."),
                       QStringLiteral("Kan ikke føre karakterer"), mbInfo);
        return;
    }
    // This only informs the user; the export goes on whether or not the list has entries.
    if (!endret.isEmpty())
        VisMeldingBoks(EndredeNavnTekst(endret, malformFraKode(AktivMalform)), ProgNavn, mbInfo);
    // The data file is written by now. If the copying throws, the closing message is not shown,
    // but the data file stays.
    if (chkKopierProgram->isChecked())
        kopierProgram(m);
    VisMeldingBoks(QStringLiteral("L-umo data for ") + navn + QStringLiteral("\ner lagt på ") +
                       QDir::toNativeSeparators(m),
                   QStringLiteral("L-umo fil klar"), mbInfo);
}

// The program is copied when the program folder has it; a copy already there is replaced
// unless the user says no.
void TSideLumo::kopierProgram(const QString& m) {
    // A no leaves the old program in place and returns normally, so lagFil still ends with its
    // message that the data is ready.
    if (!bekreftErstatt(m, kLumoProgram,
                        QStringLiteral("L-Umo programmet finnes allerede i mappen %1\nVil du "
                                       "kopiere nytt L-Umo program dit?"),
                        QStringLiteral("Erstatte gammelt L-Umo program?")))
        return;
    const QString kilde = FinnFilIMappe(ExeMappe, QString::fromUtf8(kLumoProgram));
    if (kilde.isEmpty())
        return;
    const BusyCursor venter;
    const auto rydd = qScopeGuard([this] { status(QString()); });
    status(QStringLiteral("Kopierer program .."));
    const QString gammel = FinnFilIMappe(m, QString::fromUtf8(kLumoProgram));
    const QString maal = m + QString::fromUtf8(kLumoProgram);
    // QFile::copy never overwrites, so an old copy has to be removed first. When the removal
    // fails, the && skips the copying and ok becomes false.
    const bool ok = (gammel.isEmpty() || QFile::remove(gammel)) && QFile::copy(kilde, maal);
    // The exception leaves lagFil as well and ends in the trygt around the click; rydd clears the
    // progress text on the way out.
    if (!ok)
        throw FilFeil(QStringLiteral("Kan ikke kopiere L-Umo programmet til %1.")
                          .arg(QDir::toNativeSeparators(m)));
}

// ---- Data in ----------------------------------------------------------------------------------

QString TSideLumo::feilIFil() const {
    // Works on what LumoFil has put in LumoInnListe, so the file must be read before this is
    // called.
    const QStringList& l = LumoInnListe;
    bool ok = false;
    // ok turns false when SkoleId is missing or isn't a number, and that counts as another school
    // below.
    const int skole = LumoInfo(l, QStringLiteral("SkoleId")).toInt(&ok);
    const QString orgNr = SkolensOrgNr(DM_Skjema->dbData, BrukerTilgang.SkoleId);
    // The Id must match, and so must at least one of the name and the organisation number. A file
    // with the right Id and OrgNr but an older school name is accepted; with the right Id and both
    // others different it is refused.
    const bool annenSkole = !ok || skole != BrukerTilgang.SkoleId ||
                            (LumoInfo(l, QStringLiteral("Navn")) != AktivtSkolenavn &&
                             LumoInfo(l, QStringLiteral("OrgNr")) != orgNr);
    if (annenSkole)
        return QStringLiteral("Du har ikke tilgang til å hente inn data fra andre skoler enn din "
                              "egen!");
    // Reached only when the school is right, so a file with both errors reports the school. The
    // text is chosen by the active term alone and takes the file's term to be the other one: with
    // V active it says that the file is for autumn.
    if (LumoInfo(l, QStringLiteral("Termin")) != AktivTermin)
        return (AktivTermin == u"V" ? QStringLiteral("Disketten har karakterer for termin høst, "
                                                     "men du står på termin vår.")
                                    : QStringLiteral("Disketten har karakterer for termin vår, men "
                                                     "du står på termin høst.")) +
               QStringLiteral("\nBytt til riktig termin før du importerer karakterene.");
    return QString();
}

void TSideLumo::btnHentLumoFilClick() {
    const QString m = mappe(txtLumoStiInn);
    if (m.isEmpty())
        return;
    // Emptied so that values from an earlier import can't be taken for values of this file.
    LumoInnListe.clear();
    const QString finnes = FinnFilIMappe(m, QString::fromUtf8(kLumoDatafil));
    // When no file is found, the default path is passed on all the same, which leaves the missing
    // file to LumoFil.
    LumoFil(QStringLiteral("I"), finnes.isEmpty() ? m + QString::fromUtf8(kLumoDatafil) : finnes);
    const QString feil = feilIFil();
    if (!feil.isEmpty()) {
        VisMeldingBoks(feil, ProgNavn, mbStopp);
        return;
    }
    // The teacher's name comes from the file, not from the list on the export tab, so the question
    // shows whose grades are about to be stored.
    const QString navn = LumoInfo(LumoInnListe, QStringLiteral("BrukerFulltNavn"));
    if (VisMeldingBoks(QStringLiteral("Vil du hente inn data fra ") + navn + u'?',
                       QStringLiteral("Hent inn data"), mbJaNei + mbSporsmal) == mrNo)
        return;
    {
        const BusyCursor venter;
        // The number needs no check here: feilIFil has already required that it can be read and
        // equals the current school's Id.
        LesLumoImport(DM_Skjema->dbData, LumoInfo(LumoInnListe, QStringLiteral("SkoleId")).toInt(),
                      chkOverskriv->isChecked());
    }
    VisMeldingBoks(QStringLiteral("Data fra ") + navn + QStringLiteral(" er hentet inn."),
                   QStringLiteral("Import ferdig"), mbInfo);
}
