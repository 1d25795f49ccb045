#pragma once

// The progress window that long work shows while it runs; the caller sets its texts and
// position and hides it again. It never takes the keyboard: the window the user works in (a grid
// whose save shows it) keeps it, and has it back when the progress window goes.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

class TFRM_Progress : public QDialog {
    Q_OBJECT
public:
    // `parent` is the main window, over which the window is centred.
    explicit TFRM_Progress(QWidget* parent = nullptr);
    // Bokmål only.
    void SettSprak(Malform malform);

    QLabel* Info = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_hadKeyboard;
};

// The program's shared progress window, where one is made; nullptr otherwise.
extern TFRM_Progress* FRM_Progress;

// The progress window for `eier`'s long work: the shared one when there is one, else `eier`'s
// own, made at its first use and kept in `egen` (a child of `eier`, it goes with it).
TFRM_Progress& Framdriftsvindu(TFRM_Progress*& egen, QWidget* eier);
