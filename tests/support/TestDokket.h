#pragma once

// A logged-on user (staff row 1 of school 1, school year 2010-2011) with a long-lived form
// docked in the main window at its navigation tag; `forbered` changes the database before
// the logon.

#include "TestInnlogging.h"
#include "core/mainwindow/FRMHoved.h"

#include <functional>

template <typename Skjema, int Tag, Skjema* (*Instans)()> struct DokketSkjema {
    explicit DokketSkjema(ServerKind kind, const std::function<void(Database&)>& forbered = {})
        : inn(kind) {
        if (forbered)
            forbered(inn.db());
        inn.loggPaa();
        hoved = &inn.hovedvindu();
        hoved->VisSkjemaTag(Tag);
        skjema = Instans();
    }
    TestInnlogging::Innlogget inn;
    TFRM_Hoved* hoved = nullptr;
    Skjema* skjema = nullptr;
};
