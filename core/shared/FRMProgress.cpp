#include "core/shared/FRMProgress.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

TFRM_Progress* FRM_Progress = nullptr;

namespace {

// Bokmål only; the text below the caption is the worker's to change.
const CaptionTable kTekster{
    {"FRM_Progress", "Systemet arbeider ..", "Systemet arbeider .."},
    {"Info", "Et øyeblikk ..", "Et øyeblikk .."},
};

} // namespace

TFRM_Progress::TFRM_Progress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FRM_Progress"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Where the platform gives it the keyboard all the same (now or after it is gone), the
    // window that had it gets it back, as the user left it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* fokus) {
        if (fokus && fokus == windowHandle() && m_hadKeyboard && m_hadKeyboard->isVisible())
            m_hadKeyboard->activateWindow();
    });
    Info = lagEtikett(this, "Info");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    auto* rot = new QVBoxLayout(this);
    rot->addWidget(Info, 1);
    rot->addWidget(ProgressBar);
    SettSprak(Malform::Bokmal);
}

void TFRM_Progress::showEvent(QShowEvent* event) {
    if (QWidget* aktiv = QApplication::activeWindow(); aktiv != this)
        m_hadKeyboard = aktiv;
    QDialog::showEvent(event);
}

void TFRM_Progress::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}

TFRM_Progress& Framdriftsvindu(TFRM_Progress*& egen, QWidget* eier) {
    if (FRM_Progress)
        return *FRM_Progress;
    if (!egen)
        egen = new TFRM_Progress(eier);
    return *egen;
}
