#pragma once

// A page of the school base data. The frame (TFRM_Grunnlagsdata) makes the pages, shows them
// as its tabs and passes on its hooks; a page keeps its own controls, datasets and handlers.

#include "platform/ui/Malform.h"

#include <QWidget>

class TFRM_Grunnlagsdata;

class TGrunnlagSide : public QWidget {
    Q_OBJECT
public:
    // `navn` is the page's objectName, `hjelpEmne` its help topic (0: the form's).
    TGrunnlagSide(TFRM_Grunnlagsdata& ramme, const char* navn, int hjelpEmne);

    // The page became the shown page (also when the form is shown on it).
    virtual void Vis() {}
    virtual void SettLesemodus(bool /*skrivebeskyttet*/) {}
    virtual void SettSprak(Malform /*malform*/) {}
    // Kindergarten ("BA") and after-school care ("SF") wording, or a school's.
    virtual void SettSkoletype(bool /*barn*/, bool /*barnehage*/) {}

protected:
    TFRM_Grunnlagsdata& ramme() const { return m_ramme; }
    // Whether the form is editable now (not read-only).
    bool redigerbar() const;

private:
    TFRM_Grunnlagsdata& m_ramme;
};
