#pragma once

// The tests' one question-answerer: while it lives, every message box and modal dialog is
// recorded instead of shown, and answered by the given function (OK when there is none).

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QStringList>

class Meldingssvar {
public:
    explicit Meldingssvar(Dialogs::Answerer svar = {});
    Meldingssvar(const Meldingssvar&) = delete;
    Meldingssvar& operator=(const Meldingssvar&) = delete;

    // Every question asked, in order.
    const QList<Dialogs::Question>& stilt() const { return m_stilt; }
    // The text of every question; for a dialog its objectName.
    QStringList tekster() const;
    // The texts of the message boxes and messages only.
    QStringList meldinger() const;
    // The objectNames of the modal dialogs only.
    QStringList dialoger() const;
    // The icon (mbStopp, mbAdvarsel, ...) of every message box, in order.
    QList<int> ikoner() const;
    // Later questions are answered by `svar` (OK when empty).
    void svarMed(Dialogs::Answerer svar);

private:
    Dialogs::Answerer m_svar;
    QList<Dialogs::Question> m_stilt;
    Dialogs::ScopedAnswerer m_aktiv;
};
