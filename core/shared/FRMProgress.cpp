#include "core/shared/FRMProgress.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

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

void TFRM_Progress::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}
