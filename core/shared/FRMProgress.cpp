#include "core/shared/FRMProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFRM_Progress* FRM_Progress = nullptr;

TFRM_Progress::TFRM_Progress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FRM_Progress"));
    setWindowTitle(QStringLiteral("Systemet arbeider .."));

    Info = new QLabel(QStringLiteral("Et øyeblikk .."), this);
    Info->setObjectName(QStringLiteral("Info"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    auto* rot = new QVBoxLayout(this);
    rot->addWidget(Info, 1);
    rot->addWidget(ProgressBar);
}
