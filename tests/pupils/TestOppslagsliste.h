#pragma once

// Shared by the pick-list tests: the lists registered for the test's lifetime, and an answerer
// that drives whichever pick list is shown.

#include "platform/ui/Dialogs.h"

#include <QStringList>

#include <functional>

class QDialog;

// Registers the pick lists and frees them (and the registration) again at the end. Declare
// it after the logged-on user, so the lists go before the data module.
class OppslagslisterIBruk {
public:
    OppslagslisterIBruk();
    ~OppslagslisterIBruk();
};

// Answers every dialog by calling `velg` with it (found by its objectName among the top-level
// widgets), which sets the selection and presses a button; the dialog's result is the answer.
// Message boxes are recorded in `meldinger` and answered OK.
class Velger {
public:
    explicit Velger(std::function<void(QDialog&)> velg);
    QStringList dialoger;
    QStringList meldinger;

private:
    std::function<void(QDialog&)> m_velg;
    Dialogs::ScopedAnswerer m_svar;
};
