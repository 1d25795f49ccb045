#pragma once

// The contract of every long-lived form: the form register creates forms through it and the
// main window, the read-only switch and the school change call its hooks. A form derives from
// its Qt widget class first and from TSkjema second, and marks each hook `override`, so a
// misspelt or missing hook is a compile error, not a silent no-op.
//
//     class TFRM_Eksempel : public QWidget, public TSkjema {
//         Q_OBJECT
//     public:
//         explicit TFRM_Eksempel(QWidget* parent = nullptr); // builds every control once
//         void FormShow() override;                 // reloads from the user context
//         void SettLesemodus(bool skrivebeskyttet) override;
//         void SettSprak(Malform malform) override;  // applies the form's CaptionTable
//     };
//     // in the .cpp: RegistrerSkjema("FRM_Eksempel", [] { return new TFRM_Eksempel; });

#include "platform/ui/Malform.h"

class QWidget;

class TSkjema {
public:
    virtual ~TSkjema() = default;

    // Reloads what the form shows from the user context; run when the main window docks the
    // form and after a school, school-year or term change while it is shown.
    virtual void FormShow() = 0;
    // Asked before the main window closes while the form is docked; false keeps it open.
    virtual bool FormCloseQuery() { return true; }
    // The program-wide read-only switch.
    virtual void SettLesemodus(bool skrivebeskyttet) = 0;
    // Captions of the written form.
    virtual void SettSprak(Malform malform) = 0;
    // Re-applies the form's own write access after the read-only toggle (the grade book).
    virtual void Skrivetilgang() {}

    // The form as a widget.
    QWidget* vindu();
};

// The written form of the user context (AktivMalform).
Malform GjeldendeMalform();
