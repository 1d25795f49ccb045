#include "exchange/Veiviser.h"

#include "core/mainwindow/Hovedvalg.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Veiviser {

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

namespace {

// The hint of the file name and its button (a row of table Tips).
constexpr int kTipsFil = 45;

QWidget* side(const char* navn) {
    auto* s = new QWidget;
    s->setObjectName(QString::fromUtf8(navn));
    return s;
}

QPushButton* knapp(QWidget* eier, const char* navn) {
    auto* k = new QPushButton(eier);
    k->setObjectName(QString::fromUtf8(navn));
    k->setAutoDefault(false);
    return k;
}

} // namespace

Startside LagStartside() {
    Startside s{side("Start"), Tittel("lblSideStartTittel"), Memo("memSideStart")};
    auto* l = new QVBoxLayout(s.side);
    l->addWidget(s.tittel);
    l->addWidget(s.memo, 1);
    return s;
}

Filside LagFilside() {
    Filside s{side("FinnFil"), Memo("memSideFinnFil"), new QLineEdit, knapp(nullptr, "K_FinnFil")};
    auto* fil = new QLabel;
    fil->setObjectName(QStringLiteral("lblFil"));
    s.fil->setObjectName(QStringLiteral("F_ImportFil"));
    s.fil->setProperty(kTipsEgenskap, kTipsFil);
    s.finn->setProperty(kTipsEgenskap, kTipsFil);
    auto* rad = new QHBoxLayout;
    rad->addWidget(fil);
    rad->addWidget(s.fil, 1);
    rad->addWidget(s.finn);
    auto* l = new QVBoxLayout(s.side);
    l->addWidget(Tittel("lblSideFinnFilTittel"));
    l->addWidget(s.memo, 1);
    l->addLayout(rad);
    l->addStretch();
    return s;
}

Knapper LagKnapper(QWidget* eier) {
    return {knapp(eier, "B_Avbryt"), knapp(eier, "B_Forrige"), knapp(eier, "B_Neste")};
}

QLayout* Knapperad(const Knapper& k) {
    auto* skille = new QFrame;
    skille->setFrameShape(QFrame::HLine);
    auto* rad = new QHBoxLayout;
    rad->addStretch();
    rad->addWidget(k.avbryt);
    rad->addSpacing(12);
    rad->addWidget(k.forrige);
    rad->addWidget(k.neste);
    auto* l = new QVBoxLayout;
    l->addWidget(skille);
    l->addLayout(rad);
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

QString TomtFilnavnTekst(Malform m) {
    return iMalform(m, "Du må gi inn navn på filen som skal importeres!",
                    "Du må gi inn namn på fila som skal importerast!");
}

void VelgFil(QWidget* eier, QLineEdit* felt) {
    QFileDialog dialog(eier, QString(), QStringLiteral("."), QStringLiteral("Alle filer (*)"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (Dialogs::execModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        felt->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

} // namespace Veiviser
