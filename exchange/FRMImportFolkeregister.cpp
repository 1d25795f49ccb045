#include "exchange/FRMImportFolkeregister.h"

#include "core/help/Hjelp.h"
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

#include <QCoreApplication>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTittel = QStringLiteral("Importere elevdata");

const CaptionTable& Tekster() {
    static const CaptionTable tabell{
        {"FRM_ImportFolkeregister", "Importere elevdata", "Importere elevdata"},
        {"lblSideStartTittel", "Hente inn elevdata fra folkeregisterfil",
         "Hente inn elevdata frå folkeregisterfil"},
        {"lblSideFinnFilTittel", "Velg fil", "Velg fil"},
        {"lblImportFil", "Fil:", "Fil:"},
        {"K_FinnFil", "Bla gjennom ..", "Bla gjennom .."},
        {"lblSideVisFilTittel", "Leser data", "Leser data"},
        {"B_Forrige", "< Forrige", "< Forrige"},
        {"B_Neste", "Neste >", "Neste >"},
        {"B_Avbryt", "Avbryt", "Avbryt"},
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
                          "\nsom er satt opp på en bestemt måte.Du trenger bare å vite hvor denne "
                          "filen ligger.\nVelg knappene for Fortsett eller Avbryt nedenfor.");
}

QString finnFilTekst(Malform m) {
    const QString sist = QStringLiteral("ved å klikke \"Bla gjennom ...\"");
    if (m == Malform::Nynorsk)
        return QStringLiteral("Gi inn fullstendig bane til fila du vil importere data frå.\n\n"
                              "Hvis du ikkje er sikker på kvar fila er plassert, kan du leite "
                              "etter fila\n") +
               sist;
    return QStringLiteral(
               "Gi inn fullstendig bane til filen du vil importere data fra.\n\nHvis "
               "du ikke er sikker på hvor filen er plassert, kan du lete etter filen\n") +
           sist;
}

void melding(const QString& tekst, int stil) {
    VisMeldingBoks(tekst, kTittel, stil);
}

} // namespace

TFRM_ImportFolkeregister::TFRM_ImportFolkeregister(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_ImportFolkeregister"));
    setModal(true);
    byggSkjema();
    SettSprak(GjeldendeMalform());
    visSide(kSideStart);
}

void TFRM_ImportFolkeregister::byggSkjema() {
    auto* lag = new QVBoxLayout(this);
    Notebook1 = navngi(new QStackedWidget(this), "Notebook1");
    Notebook1->addWidget(byggStart());
    Notebook1->addWidget(byggFinnFil());
    Notebook1->addWidget(byggVisFil());
    lag->addWidget(Notebook1, 1);
    B_Forrige = lagKnapp(this, "B_Forrige");
    B_Neste = lagKnapp(this, "B_Neste");
    B_Avbryt = lagKnapp(this, "B_Avbryt");
    connect(B_Forrige, &QPushButton::clicked, this, &TFRM_ImportFolkeregister::B_ForrigeClick);
    connect(B_Neste, &QPushButton::clicked, this, &TFRM_ImportFolkeregister::B_NesteClick);
    connect(B_Avbryt, &QPushButton::clicked, this, &TFRM_ImportFolkeregister::B_AvbrytClick);
    lag->addLayout(knapperTilHoyre({B_Forrige, B_Neste, B_Avbryt}));
    OpenDialog1 = navngi(new QFileDialog(this), "OpenDialog1");
    OpenDialog1->setNameFilter(QStringLiteral("Alle filer (*)"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    resize(520, 360);
}

QWidget* TFRM_ImportFolkeregister::byggStart() {
    auto* side = navngi(new QWidget, "Start");
    auto* lag = new QVBoxLayout(side);
    lag->addWidget(lagTittel(side, "lblSideStartTittel"));
    memSideStart = lagLesememo(side, "memSideStart");
    lag->addWidget(memSideStart, 1);
    return side;
}

QWidget* TFRM_ImportFolkeregister::byggFinnFil() {
    auto* side = navngi(new QWidget, "FinnFil");
    auto* lag = new QVBoxLayout(side);
    lag->addWidget(lagTittel(side, "lblSideFinnFilTittel"));
    memSideFinnFil = lagLesememo(side, "memSideFinnFil");
    lag->addWidget(memSideFinnFil, 1);
    auto* rad = new QHBoxLayout;
    rad->addWidget(navngi(new QLabel(side), "lblImportFil"));
    F_ImportFil = navngi(new QLineEdit(side), "F_ImportFil");
    rad->addWidget(F_ImportFil, 1);
    K_FinnFil = lagKnapp(side, "K_FinnFil");
    connect(K_FinnFil, &QPushButton::clicked, this, &TFRM_ImportFolkeregister::K_FinnFilClick);
    rad->addWidget(K_FinnFil);
    lag->addLayout(rad);
    return side;
}

QWidget* TFRM_ImportFolkeregister::byggVisFil() {
    auto* side = navngi(new QWidget, "VisFil");
    auto* lag = new QVBoxLayout(side);
    lag->addWidget(lagTittel(side, "lblSideVisFilTittel"));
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
    Tekster().apply(this, malform);
    memSideStart->setPlainText(startTekst(malform));
    memSideFinnFil->setPlainText(finnFilTekst(malform));
}

void TFRM_ImportFolkeregister::showEvent(QShowEvent* hendelse) {
    SettSprak(GjeldendeMalform());
    visSide(Notebook1->currentIndex());
    QDialog::showEvent(hendelse);
}

void TFRM_ImportFolkeregister::keyPressEvent(QKeyEvent* hendelse) {
    if (!Hjelp::HjelpTast(this, hendelse))
        QDialog::keyPressEvent(hendelse);
}

void TFRM_ImportFolkeregister::visSide(int side) {
    Notebook1->setCurrentIndex(side);
    switch (side) {
    case kSideStart:
        B_Forrige->setEnabled(false);
        B_Neste->setText(QStringLiteral("Neste >"));
        break;
    case kSideFinnFil:
        B_Forrige->setEnabled(true);
        B_Neste->setText(QStringLiteral("Neste >"));
        F_ImportFil->selectAll();
        F_ImportFil->setFocus();
        break;
    default:
        B_Neste->setText(QStringLiteral("Fullfør"));
        break;
    }
}

bool TFRM_ImportFolkeregister::filErGodtatt() {
    const QString fil = F_ImportFil->text().trimmed();
    if (fil.isEmpty()) {
        melding(iMalform(GjeldendeMalform(), "Du må gi inn navn på filen som skal importeres!",
                         "Du må gi inn namn på fila som skal importerast!"),
                48);
        return false;
    }
    if (!QFileInfo(fil).isFile()) {
        melding(QStringLiteral("Filen som er angitt finnes ikke! Sjekk at dette er riktig."), 48);
        return false;
    }
    return true;
}

void TFRM_ImportFolkeregister::B_NesteClick() {
    switch (Notebook1->currentIndex()) {
    case kSideStart:
        visSide(kSideFinnFil);
        break;
    case kSideFinnFil:
        if (!filErGodtatt())
            return;
        visSide(kSideVisFil);
        StartImport();
        break;
    default:
        accept();
        break;
    }
}

void TFRM_ImportFolkeregister::B_ForrigeClick() {
    if (Notebook1->currentIndex() > kSideStart)
        visSide(Notebook1->currentIndex() - 1);
}

void TFRM_ImportFolkeregister::B_AvbrytClick() {
    reject();
}

void TFRM_ImportFolkeregister::K_FinnFilClick() {
    OpenDialog1->setDirectory(QDir::currentPath());
    if (Dialogs::execModal(*OpenDialog1) != QDialog::Accepted)
        return;
    const QStringList valgt = OpenDialog1->selectedFiles();
    if (!valgt.isEmpty())
        F_ImportFil->setText(QDir::toNativeSeparators(valgt.front()));
}

void TFRM_ImportFolkeregister::StartImport() {
    // The buttons wait while the file is stored: the progress bar repaints between lines, and
    // a click then must not close the dialog under a running transaction.
    for (QPushButton* k : {B_Forrige, B_Neste, B_Avbryt})
        k->setEnabled(false);
    bool ferdig = false;
    try {
        const QStringList linjer = LesFregFil(F_ImportFil->text().trimmed());
        progress_Import->setRange(0, std::max<int>(0, int(linjer.size()) - 1));
        progress_Import->setValue(0);
        BusyCursor opptatt;
        ImporterFregLinjer(DM_Skjema->dbData, linjer, [this](int linje) {
            progress_Import->setValue(linje);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        ferdig = true;
    } catch (const FregFeil& e) {
        melding(e.tekst(), 16);
    } catch (const DbError& e) {
        melding(e.message(), 16);
    }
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
