/*
 * Takes a file name from the user, checks it, reads the file's lines and hands them to
 * ImporterFregLinjer together with DM_Skjema's database. B_NesteClick drives the wizard: the start
 * page leads to the file page, filErGodtatt must accept the name before the loading page is shown,
 * and StartImport then runs in the same click. FregFeil and DbError end as a message box on the
 * loading page, and a finished import closes the dialog.
 */
#include "exchange/FRMImportFolkeregister.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "exchange/FregImport.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTittel = QStringLiteral("Importere elevdata");

const CaptionTable& Tekster() {
    static const CaptionTable tabell{
        {"FRM_ImportFolkeregister", "Importere elevdata", "Importere elevdata"},
        {"lblSideStartTittel", "Hente inn elevdata fra folkeregisterfil",
         "Hente inn elevdata frå folkeregisterfil"},
        {"lblSideVisFilTittel", "Leser data", "Leser data"},
    };
    return tabell;
}

QString startTekst(Malform m) {
    if (m == Malform::Nynorsk)
        return QStringLiteral("Denne vegvisaren vil importere persondata frå fil og inn i "
                              "systemet.\n\nDette krev at du har ei fil frå folkeregisteret, \nsom "
                              "er sett opp på ein bestemt måte.\nDu treng berre å vite kvar denne "
                              "fila ligg.\n\nVel knappane for Fortsett eller Avbryt nedanfor.");
    return QStringLiteral("Denne veiviseren vil importere persondata fra fil og inn i "
                          "systemet.\n\nDette forutsetter at du har en fil fra folkeregisteret, "
                          "\nsom er satt opp på en bestemt måte.\nDu trenger bare å vite hvor denne "
                          "filen ligger.\nVelg knappene for Fortsett eller Avbryt nedenfor.");
}

void melding(const QString& tekst, int stil) {
    VisMeldingBoks(tekst, kTittel, stil);
}

} // namespace

TFRM_ImportFolkeregister::TFRM_ImportFolkeregister(QWidget* parent) : TVeiviser(parent) {
    setObjectName(QStringLiteral("FRM_ImportFolkeregister"));
    setModal(true);
    // byggVisFil gives the only page added here, and it lands at index kSideVisFil (2), behind the
    // two pages of the frame. Language and start page are set afterwards, since both work on
    // widgets that must exist by then.
    byggRamme({byggVisFil()});
    resize(520, 360);
    SettSprak(GjeldendeMalform());
    settSide(kSideStart);
}

QWidget* TFRM_ImportFolkeregister::byggVisFil() {
    auto* side = navngi(new QWidget, "VisFil");
    auto* lag = new QVBoxLayout(side);
    lag->addWidget(Veiviserdel::Tittel("lblSideVisFilTittel"));
    memSideVisFil = lagLesememo(side, "memSideVisFil");
    memSideVisFil->setPlainText(QStringLiteral("Data blir nå lest inn. Se progresjon nedenfor. Du "
                                               "får melding når\nimporten er ferdig."));
    lag->addWidget(memSideVisFil, 1);
    progress_Import = navngi(new QProgressBar(side), "progress_Import");
    progress_Import->setValue(0);
    lag->addWidget(progress_Import);
    return side;
}

void TFRM_ImportFolkeregister::SettSprak(Malform malform) {
    settFellesSprak(malform);
    Tekster().apply(this, malform);
    memSideStart->setPlainText(startTekst(malform));
}

void TFRM_ImportFolkeregister::showEvent(QShowEvent* hendelse) {
    SettSprak(GjeldendeMalform());
    settSide(tnSteg->currentIndex());
    QDialog::showEvent(hendelse);
}

void TFRM_ImportFolkeregister::StegVist() {
    const int side = tnSteg->currentIndex();
    // Back is open on the file page only: the start page has nothing before it, and on the loading
    // page the import has already been started.
    B_Forrige->setEnabled(side == kSideFinnFil);
    settNeste(side == kSideVisFil ? Neste::Fullfor : Neste::Neste);
    if (side == kSideFinnFil) {
        F_ImportFil->selectAll();
        F_ImportFil->setFocus();
    }
}

bool TFRM_ImportFolkeregister::filErGodtatt() {
    // Trimmed in the same way as in StartImport, so the name tested here is the name that is
    // opened. The isFile() test below also turns away a folder.
    const QString fil = F_ImportFil->text().trimmed();
    if (fil.isEmpty()) {
        melding(Veiviserdel::TomtFilnavnTekst(GjeldendeMalform()), 48);
        return false;
    }
    if (!QFileInfo(fil).isFile()) {
        melding(QStringLiteral("Filen som er angitt finnes ikke! Sjekk at dette er riktig."), 48);
        return false;
    }
    return true;
}

void TFRM_ImportFolkeregister::B_NesteClick() {
    switch (tnSteg->currentIndex()) {
    case kSideStart:
        settSide(kSideFinnFil);
        break;
    case kSideFinnFil:
        if (!filErGodtatt())
            return;
        settSide(kSideVisFil);
        StartImport();
        break;
    default:
        accept();
        break;
    }
}

void TFRM_ImportFolkeregister::StartImport() {
    // The buttons wait while the file is stored: the progress bar repaints between lines, and
    // a click then must not close the dialog under a running transaction.
    for (QPushButton* k : {B_Forrige, B_Neste, B_Avbryt})
        k->setEnabled(false);
    // Becomes true only when ImporterFregLinjer has returned without throwing, so a failed import
    // skips the success message and leaves the dialog open.
    bool ferdig = false;
    try {
        const QStringList linjer = LesFregFil(F_ImportFil->text().trimmed());
        // For 5 lines the range is 0 to 4, which suits line numbers counted from 0. The max()
        // keeps an empty file from giving -1 as the upper end.
        progress_Import->setRange(0, std::max<int>(0, int(linjer.size()) - 1));
        progress_Import->setValue(0);
        // Lives only inside the try block, so it is gone before a handler opens its message box.
        BusyCursor opptatt;
        ImporterFregLinjer(DM_Skjema->dbData, linjer, [this](int linje) {
            progress_Import->setValue(linje);
            Dialogs::serveEvents();
        });
        ferdig = true;
    } catch (const FregFeil& e) {
        melding(e.tekst(), 16);
    } catch (const DbError& e) {
        melding(e.message(), 16);
    }
    // B_Forrige stays disabled, as StegVist has it on this page. After a failure the user can
    // press B_Neste, which closes through accept(), or cancel.
    B_Neste->setEnabled(true);
    B_Avbryt->setEnabled(true);
    if (!ferdig)
        return;
    melding(QStringLiteral("Data er importert"), 64);
    accept();
}

void RegistrerImportFolkeregister() {
    RegistrerDialog(QString::fromUtf8(HovedDialog::ImportFolkeregister),
                    [](QWidget* eier) -> QDialog* { return new TFRM_ImportFolkeregister(eier); });
}
