#pragma once

#include <QString>

class PasKlient;
class QWidget;

// What a page of the tests or the exams form needs from its form: the current school's
// organisation number, the form's own service client (its token is kept between pages) and the
// form's window for message boxes.
class TPasSidevert {
public:
    virtual ~TPasSidevert() = default;
    virtual QString OrgNr() const = 0;
    virtual PasKlient& Klient() = 0;
    virtual QWidget* Vindu() = 0;
};

// The work of one page of the tests or the exams form, built into the page the form made.
class TPasSide {
public:
    virtual ~TPasSide() = default;
    // The page is shown: refill what it lists.
    virtual void Forbered() = 0;
    // Post pending edits (the form's show and close, the page being left).
    virtual void SjekkLagring() {}
};
