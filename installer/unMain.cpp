#include "installer/unMain.h"

#include "installer/Installasjon.h"
#include "installer/Meldinger.h"
#include "installer/Nyttelast.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/db/DbError.h"
#include "platform/db/Snapshot.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

QString InstallasjonsMappe;
QString InstDataMappe;
bool LagSnarveier = true;
int Fremdrift = 0;
QString KildeMappe;
QString SnarveiMappe;

namespace {

const QString kTittel = QStringLiteral("Installasjonsveiviser for Orv Skole");

// The wizard is shown in Bokmål.
const CaptionTable kTekster{
    {"btnLogo", "Orv", "Orv"},
    {"lblPath", "Installasjonsmappe:", "Installasjonsmappe:"},
    {"chkShortcut", "Opprett snarveier", "Opprett snarvegar"},
    {"btnPathAbort", "Avbryt", "Avbryt"},
    {"btnPathStart", "Start installasjon", "Start installasjon"},
    {"lblLogg", "Kopierer filer til installasjonsmappe", "Kopierer filer til installasjonsmappa"},
    {"chkKjorProgram", "Kjør Orv Skole nå", "Køyr Orv Skole no"},
    {"btnFinish", "Fullfør", "Fullfør"},
};

// The pages' titles, and the log line's caption while the old data is backed up.
const CaptionTable kTilstander{
    {"tabPath", "Sti", "Sti"},
    {"tabProgression", "Progressjon", "Progresjon"},
    {"tabFinish", "Ferdig", "Ferdig"},
    {"lblLogg.backup", "Oppretter backup", "Opprettar backup"},
};

QWidget* side(const char* navn) {
    auto* w = navngi(new QWidget, navn);
    w->setWindowTitle(kTilstander.text(w->objectName(), Malform::Bokmal));
    return w;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(kTittel + QStringLiteral(" 2025.1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(byggTittellinje());
    tbpMain = new QStackedWidget(this);
    tbpMain->setObjectName(QStringLiteral("tbpMain"));
    lay->addWidget(tbpMain, 1);
    byggSti();
    byggProgresjon();
    byggFerdig();
    brukTekster(this, kTekster, Malform::Bokmal);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// The borderless window's own caption: logo, title, minimise and close.
QWidget* TfrmMain::byggTittellinje() {
    auto* linje = new QWidget(this);
    linje->setObjectName(QStringLiteral("pnlTittel"));
    auto* lay = new QHBoxLayout(linje);
    lay->setContentsMargins(6, 4, 4, 4);
    btnLogo = lagKnapp(linje, "btnLogo");
    btnLogo->setFlat(true);
    lay->addWidget(btnLogo);
    auto* tittel = new QLabel(kTittel + QStringLiteral(" 2025.1"), linje);
    tittel->setObjectName(QStringLiteral("lblTittel"));
    lay->addWidget(tittel, 1);
    QPushButton* minimer = lagKnapp(linje, "btnMinimer");
    minimer->setText(QStringLiteral("–"));
    QPushButton* lukk = lagKnapp(linje, "btnLukk");
    lukk->setText(QStringLiteral("×"));
    for (QPushButton* b : {minimer, lukk}) {
        b->setFixedSize(24, 22);
        b->setFlat(true);
        lay->addWidget(b);
    }
    connect(minimer, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(lukk, &QPushButton::clicked, this, &QWidget::close);
    m_tittellinje = linje;
    return linje;
}

void TfrmMain::byggSti() {
    tabPath = side("tabPath");
    auto* lay = new QVBoxLayout(tabPath);
    memPathInfo = new QPlainTextEdit(tabPath);
    memPathInfo->setObjectName(QStringLiteral("memPathInfo"));
    memPathInfo->setReadOnly(true);
    memPathInfo->setPlainText(QStringLiteral(
        "Velkommen til installasjonen av Orv Skole.\n\nVeiviseren installerer programmet i "
        "mappen du velger nedenfor, eller oppdaterer en installasjon som allerede ligger der. "
        "Ved en oppdatering må alle brukere ha lukket programmet før installasjonen starter."));
    lay->addWidget(memPathInfo, 1);
    lblPath = lagEtikett(tabPath, "lblPath");
    lay->addWidget(lblPath);
    auto* rad = new QHBoxLayout;
    edPath = new QLineEdit(tabPath);
    edPath->setObjectName(QStringLiteral("edPath"));
    btnPath = lagKnapp(tabPath, "btnPath");
    btnPath->setText(QStringLiteral("..."));
    rad->addWidget(edPath, 1);
    rad->addWidget(btnPath);
    lay->addLayout(rad);
    auto* bunn = new QHBoxLayout;
    chkShortcut = lag<QCheckBox>(tabPath, "chkShortcut");
    chkShortcut->setChecked(true);
    btnPathAbort = lagKnapp(tabPath, "btnPathAbort");
    btnPathStart = lag<TTradKnapp>(tabPath, "btnPathStart");
    bunn->addWidget(chkShortcut, 1);
    bunn->addWidget(btnPathAbort);
    bunn->addWidget(btnPathStart);
    lay->addLayout(bunn);
    tbpMain->addWidget(tabPath);
    connect(btnPath, &QPushButton::clicked, this, &TfrmMain::btnPathClick);
    connect(btnPathAbort, &QPushButton::clicked, this, &TfrmMain::btnPathAbortClick);
    connect(btnPathStart, &QPushButton::clicked, this, &TfrmMain::btnPathStartClick);
}

void TfrmMain::byggProgresjon() {
    tabProgression = side("tabProgression");
    auto* lay = new QVBoxLayout(tabProgression);
    auto* rad = new QHBoxLayout;
    prgStatus = new QProgressBar(tabProgression);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgStatus->setRange(0, 100);
    prgStatus->setValue(0);
    prgStatus->setFormat(QStringLiteral("%p%"));
    btnShowLogg = lagKnapp(tabProgression, "btnShowLogg");
    btnShowLogg->setText(QStringLiteral("..."));
    rad->addWidget(prgStatus, 1);
    rad->addWidget(btnShowLogg);
    lay->addLayout(rad);
    lblLogg = lagEtikett(tabProgression, "lblLogg");
    lblLogg->setAlignment(Qt::AlignCenter);
    lay->addWidget(lblLogg, 1);
    lstLogg = new QListWidget(tabProgression);
    lstLogg->setObjectName(QStringLiteral("lstLogg"));
    lstLogg->setVisible(false);
    lstLogg->setEnabled(false);
    lay->addWidget(lstLogg, 1);
    tbpMain->addWidget(tabProgression);
    connect(btnShowLogg, &QPushButton::clicked, this, &TfrmMain::btnShowLoggClick);
    connect(prgStatus, &QProgressBar::valueChanged, this, &TfrmMain::prgStatusPositionChanged);
}

void TfrmMain::byggFerdig() {
    tabFinish = side("tabFinish");
    auto* lay = new QVBoxLayout(tabFinish);
    memoFerdig = new QPlainTextEdit(tabFinish);
    memoFerdig->setObjectName(QStringLiteral("memoFerdig"));
    memoFerdig->setReadOnly(true);
    lay->addWidget(memoFerdig, 1);
    auto* bunn = new QHBoxLayout;
    chkKjorProgram = lag<QCheckBox>(tabFinish, "chkKjorProgram");
    chkKjorProgram->setChecked(true);
    btnFinish = lagKnapp(tabFinish, "btnFinish");
    bunn->addWidget(chkKjorProgram, 1);
    bunn->addWidget(btnFinish);
    lay->addLayout(bunn);
    tbpMain->addWidget(tabFinish);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmMain::btnFinishClick);
}

// The main program notes its program folder in the per-user key at every start; that is the
// folder an update goes to.
void TfrmMain::FormCreate() {
    setFixedSize(507, 275);
    if (const QScreen* skjerm = QGuiApplication::primaryScreen())
        move(skjerm->availableGeometry().center() - rect().center());
    const QString mappe = QSettings(QStringLiteral("ORV"), QStringLiteral("Skole"))
                              .value(QStringLiteral("Mappe"))
                              .toString();
    InstallasjonsMappe = mappe.isEmpty() ? QDir::homePath() + QStringLiteral("/ORV/Skole/") : mappe;
    edPath->setText(InstallasjonsMappe);
    if (KildeMappe.isEmpty())
        KildeMappe =
            QCoreApplication::applicationDirPath() + QStringLiteral("/Installasjonsfiler/");
    if (SnarveiMappe.isEmpty())
        SnarveiMappe = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// ---- Handlers ----------------------------------------------------------------------------

void TfrmMain::btnPathClick() {
    QFileDialog diaPath(this, kTittel, edPath->text());
    diaPath.setObjectName(QStringLiteral("diaPath"));
    diaPath.setFileMode(QFileDialog::Directory);
    diaPath.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    diaPath.setLabelText(QFileDialog::FileName,
                         QStringLiteral("Vennligst velg installasjonsmappe for Orv Skole:"));
    if (Dialogs::execModal(diaPath) == QDialog::Accepted && !diaPath.selectedFiles().isEmpty())
        edPath->setText(diaPath.selectedFiles().constFirst());
}

void TfrmMain::btnPathAbortClick() {
    close();
}

void TfrmMain::btnPathStartClick() {
    // A relative or empty folder would land wherever the installer happened to start.
    const QString typed = edPath->text().trimmed();
    if (typed.isEmpty() || QDir::isRelativePath(typed)) {
        Meldinger::Vis(this, QStringLiteral("Installasjonsmappen må være en fullstendig sti "
                                            "(for eksempel /home/bruker/ORV/Skole)."));
        return;
    }
    m_opptatt.emplace();
    tbpMain->setCurrentWidget(tabProgression);
    QCoreApplication::processEvents();

    InstallasjonsMappe = Nyttelast::MedSkilletegn(typed);
    InstDataMappe = Nyttelast::DataMappe(InstallasjonsMappe);

    if (QFileInfo::exists(InstDataMappe + QString::fromUtf8(Nyttelast::kDatabasefil))) {
        prgStatus->setValue(1);
        lstLogg->addItem(QStringLiteral("Oppretter backup av eksisterende data"));
        lblLogg->setText(kTilstander.text(u"lblLogg.backup", Malform::Bokmal));
        if (!LagBackup(InstDataMappe)) {
            m_opptatt.reset();
            const int svar = Meldinger::Sporsmal(
                this,
                QStringLiteral("Fikk ikke tatt backup av eksisterende data. Det er anbefalt å ha "
                               "en frisk backup før man installerer en oppdatering. Er du sikker "
                               "på at du vil fortsette uten backup?"),
                QStringLiteral("Feil under opprettelse av backup"), Meldinger::kJaNei);
            if (svar != Meldinger::mrYes) {
                Meldinger::Vis(this, QStringLiteral("Installasjonen ble avbrutt!"));
                close();
                return;
            }
            m_opptatt.emplace();
        }
    }

    LagSnarveier = chkShortcut->isChecked();
    if (btnPathStart->OwnedThread)
        return;
    auto* arbeider = new TInstallation(this);
    btnPathStart->OwnedThread = arbeider;
    btnPathStart->ProgressBar = prgStatus;
    btnPathStart->LoggList = lstLogg;
    btnPathStart->LoggText = lblLogg;
    arbeider->setProgressBar(prgStatus);
    arbeider->setLoggList(lstLogg);
    arbeider->setLoggText(lblLogg);
    connect(arbeider, &TInstallation::Avbrutt, this, &TfrmMain::avsluttUtenSporsmal);
    arbeider->start();
}

void TfrmMain::btnShowLoggClick() {
    const bool visListe = lstLogg->isHidden();
    lstLogg->setVisible(visListe);
    lblLogg->setVisible(!visListe);
}

void TfrmMain::prgStatusPositionChanged(int posisjon) {
    if (posisjon < 100)
        return;
    settFerdigTekst();
    tbpMain->setCurrentWidget(tabFinish);
    m_opptatt.reset();
}

void TfrmMain::settFerdigTekst() {
    const QStringList feil =
        btnPathStart->OwnedThread ? btnPathStart->OwnedThread->IkkeSkrevet() : QStringList();
    if (!feil.isEmpty()) {
        memoFerdig->setPlainText(
            QStringLiteral("Installasjonen i mappen %1 ble ikke fullført uten feil. Dette ble "
                           "ikke skrevet, og det som lå der fra før er beholdt: %2.\n\nSjekk at "
                           "mappene kan skrives til, og kjør installasjonen på nytt. \"Fullfør\" "
                           "avslutter veiviseren.")
                .arg(InstallasjonsMappe, feil.join(QStringLiteral(", "))));
        chkKjorProgram->setChecked(false);
        return;
    }
    memoFerdig->setPlainText(
        QStringLiteral("Orv Skole er installert uten feil i mappen %1, og det er opprettet "
                       "snarveier på skrivebordet på denne maskinen.\n\nBrukere som skal nå "
                       "programmet fra andre maskiner over nettverket, må få en snarvei på hver "
                       "av dem.\n\n\"Fullfør\" avslutter veiviseren og starter programmet.")
            .arg(InstallasjonsMappe));
}

void TfrmMain::btnFinishClick() {
    if (chkKjorProgram->isChecked() && !InstallasjonsMappe.isEmpty())
        QProcess::startDetached(InstallasjonsMappe + QString::fromUtf8(Nyttelast::kProgram), {},
                                InstallasjonsMappe); // a program that won't start is let be
    close();
}

// ---- Closing -----------------------------------------------------------------------------

bool TfrmMain::FormCloseQuery() {
    if (m_lukkUtenSporsmal || tbpMain->currentWidget() == tabFinish)
        return true;
    return Meldinger::Sporsmal(this,
                               QStringLiteral("Dette vil avbryte installasjon av Orv Skole. Er "
                                              "du sikker på at du vil avslutte?"),
                               QStringLiteral("Avbryte installasjonsveiviseren"),
                               Meldinger::kJaNei) == Meldinger::mrYes;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // A running worker stops at its next step and undoes what is open; the window closes
    // when it has.
    if (TInstallation* arbeider = btnPathStart->OwnedThread; arbeider && !arbeider->isFinished()) {
        m_lukkUtenSporsmal = true;
        arbeider->requestInterruption();
        connect(arbeider, &QThread::finished, this, &QWidget::close, Qt::UniqueConnection);
        if (arbeider->isFinished()) // it ended before the connection was made
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        event->ignore();
        return;
    }
    m_opptatt.reset();
    event->accept();
}

void TfrmMain::avsluttUtenSporsmal() {
    m_lukkUtenSporsmal = true;
    // The worker leaves its run method right after it has said so.
    if (TInstallation* arbeider = btnPathStart->OwnedThread)
        arbeider->wait();
    close();
}

void TfrmMain::mousePressEvent(QMouseEvent* event) {
    m_dragFra = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragFra);
    QWidget::mouseMoveEvent(event);
}

// ---- Backup ------------------------------------------------------------------------------

bool TfrmMain::LagBackup(const QString& sti) {
    const QString arkiv = sti + QString::fromUtf8(Nyttelast::kBackupfil);
    if (QFileInfo::exists(arkiv) && !QFile::remove(arkiv))
        return false;
    ZipWriter zipBackup(arkiv);
    zipBackup.setCompressionLevel(9);
    // The database goes in as one consistent snapshot, taken while clients may still write;
    // its log files beside it are no part of a backup.
    const QString database = QString::fromUtf8(Nyttelast::kDatabasefil);
    const QTemporaryDir arbeid;
    int antall = 0;
    if (QFileInfo::exists(sti + database)) {
        const QString kopi = arbeid.filePath(database);
        try {
            writeSnapshot(sti, kopi);
        } catch (const DbError&) {
            return false;
        }
        zipBackup.addFile(database, kopi);
        ++antall;
    }
    const QFileInfoList filer = QDir(sti).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : filer) {
        if (f.fileName().startsWith(database, Qt::CaseInsensitive))
            continue; // the database and its -wal, -shm and -journal files
        zipBackup.addFile(f.fileName(), f.absoluteFilePath());
        ++antall;
    }
    if (!zipBackup.close([this](double andel) { zipBackupTotalPercentDone(andel); }))
        return false;
    ZipReader kontroll;
    return kontroll.open(arkiv) && kontroll.entries().size() == antall && kontroll.verify();
}

void TfrmMain::zipBackupTotalPercentDone(double andel) {
    prgStatus->setValue(int(andel * 30));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
