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

// Created by the logon and kept until the program ends; nullptr before that.
extern TFRM_Progress* FRM_Progress;
