#include "exchange/Veiviser.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/Hovedvalg.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Veiviserdel {

QPlainTextEdit* Memo(const char* navn) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(QString::fromUtf8(navn));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    return m;
}

QLabel* Tittel(const char* navn) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromUtf8(navn));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    return l;
}

QString FinnFilTekst(Malform m) {
    return iMalform(m,
                    "Gi inn fullstendig bane til filen du vil importere data fra.\n\n"
                    "Hvis du ikke er sikker på hvor filen er plassert, kan du lete etter filen\n",
                    "Gi inn fullstendig bane til fila du vil importere data frå.\n\n"
                    "Hvis du ikkje er sikker på kvar fila er plassert, kan du leite etter fila\n") +
           QStringLiteral("ved å klikke \"Bla gjennom ...\"");
}

QString VisFilTekst(Malform m) {
    return iMalform(m,
                    "Filen er nå lest inn, og nedenfor ser du resultatet.\n"
                    "Sjekk at alt ser greit ut og klikk \"Fullfør\" for å legge data inn i "
                    "basen.\n"
                    "Hvis du ønsker å unngå at enkelte kolonner blir med inn i basen, kan du slå "
                    "av kryssene.",
                    "Fila er nå lest inn, og nedanfor ser du resultatet.\n"
                    "Sjekk at alt ser greit ut og klikk \"Fullfør\" for å leggje data inn i "
                    "basen.\n"
                    "Dersom du ønskjer å unngå at enkelte kolonner blir med inn i basen, kan du "
                    "slå av kryssa.");
}

QString TomtFilnavnTekst(Malform m) {
    return iMalform(m, "Du må gi inn navn på filen som skal importeres!",
                    "Du må gi inn namn på fila som skal importerast!");
}

} // namespace Veiviserdel

namespace {

// The hint of the file name and its button (a row of table Tips).
constexpr int kTipsFil = 45;

QWidget* side(const char* navn) {
    auto* s = new QWidget;
    s->setObjectName(QString::fromUtf8(navn));
    return s;
}

} // namespace

TVeiviser::TVeiviser(QWidget* parent) : QDialog(parent) {
    const auto knapp = [this](const char* navn) {
        auto* k = new QPushButton(this);
        k->setObjectName(QString::fromUtf8(navn));
        k->setAutoDefault(false);
        return k;
    };
    B_Avbryt = knapp("B_Avbryt");
    B_Forrige = knapp("B_Forrige");
    B_Neste = knapp("B_Neste");
    K_FinnFil = knapp("K_FinnFil");
    connect(B_Avbryt, &QPushButton::clicked, this, &TVeiviser::B_AvbrytClick);
    connect(B_Forrige, &QPushButton::clicked, this, &TVeiviser::B_ForrigeClick);
    connect(B_Neste, &QPushButton::clicked, this, [this] { B_NesteClick(); });
    connect(K_FinnFil, &QPushButton::clicked, this, &TVeiviser::K_FinnFilClick);
    lblSideStartTittel = Veiviserdel::Tittel("lblSideStartTittel");
    memSideStart = Veiviserdel::Memo("memSideStart");
    memSideFinnFil = Veiviserdel::Memo("memSideFinnFil");
    F_ImportFil = new QLineEdit;
    F_ImportFil->setObjectName(QStringLiteral("F_ImportFil"));
    F_ImportFil->setProperty(kTipsEgenskap, kTipsFil);
    K_FinnFil->setProperty(kTipsEgenskap, kTipsFil);
    tnSteg = new QTabWidget;
    tnSteg->setObjectName(QStringLiteral("tnSteg"));
    tnSteg->tabBar()->hide();
}

void TVeiviser::byggRamme(const QList<QWidget*>& sider, QWidget* venstre, QWidget* ekstra) {
    auto* start = side("Start");
    auto* l = new QVBoxLayout(start);
    l->addWidget(lblSideStartTittel);
    l->addWidget(memSideStart, 1);

    auto* finnFil = side("FinnFil");
    auto* fil = new QLabel;
    fil->setObjectName(QStringLiteral("lblFil"));
    auto* rad = new QHBoxLayout;
    rad->addWidget(fil);
    rad->addWidget(F_ImportFil, 1);
    rad->addWidget(K_FinnFil);
    l = new QVBoxLayout(finnFil);
    l->addWidget(Veiviserdel::Tittel("lblSideFinnFilTittel"));
    l->addWidget(memSideFinnFil, 1);
    l->addLayout(rad);
    l->addStretch();

    for (QWidget* s : QList<QWidget*>{start, finnFil} + sider)
        tnSteg->addTab(s, s->objectName());

    auto* topp = new QHBoxLayout;
    if (venstre)
        topp->addWidget(venstre);
    topp->addWidget(tnSteg, 1);
    auto* skille = new QFrame;
    skille->setFrameShape(QFrame::HLine);
    auto* knapper = new QHBoxLayout;
    if (ekstra)
        knapper->addWidget(ekstra);
    knapper->addStretch();
    knapper->addWidget(B_Avbryt);
    knapper->addSpacing(12);
    knapper->addWidget(B_Forrige);
    knapper->addWidget(B_Neste);
    auto* ramme = new QVBoxLayout(this);
    ramme->addLayout(topp, 1);
    ramme->addWidget(skille);
    ramme->addLayout(knapper);
}

void TVeiviser::settFellesSprak(Malform m) {
    static const CaptionTable tekster{
        {"lblSideFinnFilTittel", "Velg fil", "Velg fil"},
        {"lblSideVisFilTittel", "Sjekke data", "Sjekke data"},
        {"lblFil", "Fil:", "Fil:"},
        {"K_FinnFil", "Bla gjennom ..", "Bla gjennom .."},
        {"B_Avbryt", "Avbryt", "Avbryt"},
        {"B_Forrige", "< Forrige", "< Forrige"},
    };
    m_sprak = m;
    tekster.apply(this, m);
    memSideFinnFil->setPlainText(Veiviserdel::FinnFilTekst(m));
}

void TVeiviser::settNeste(Neste steg) {
    static const CaptionTable tekster{
        {"B_Neste.neste", "Neste >", "Neste >"},
        {"B_Neste.fullfor", "Fullfør", "Fullfør"},
        {"B_Neste.lukk", "Lukk", "Lukk"},
    };
    const char16_t* navn = steg == Neste::Fullfor ? u"B_Neste.fullfor"
                           : steg == Neste::Lukk  ? u"B_Neste.lukk"
                                                  : u"B_Neste.neste";
    B_Neste->setText(tekster.text(navn, m_sprak));
}

void TVeiviser::settSide(int nr) {
    {
        const QSignalBlocker stille(tnSteg);
        tnSteg->setCurrentIndex(nr);
    }
    StegVist();
}

void TVeiviser::B_ForrigeClick() {
    if (tnSteg->currentIndex() > kStart)
        settSide(tnSteg->currentIndex() - 1);
}

void TVeiviser::B_AvbrytClick() {
    reject();
}

void TVeiviser::K_FinnFilClick() {
    QFileDialog dialog(this, QString(), QStringLiteral("."), QStringLiteral("Alle filer (*)"));
    dialog.setObjectName(QStringLiteral("dlgApneFil"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (Dialogs::execModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        F_ImportFil->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void TVeiviser::keyPressEvent(QKeyEvent* hendelse) {
    if (!Hjelp::HjelpTast(this, hendelse))
        QDialog::keyPressEvent(hendelse);
}
