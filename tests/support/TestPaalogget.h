#pragma once

// A logged-on user of school 1 over rows of its own: the fresh template database gets the
// statements first, then staff row 1 logs on. Every question asked while it lives is answered
// OK and kept in `svar`; a test that answers otherwise makes its own answerer.

#include "TestInnlogging.h"
#include "TestSvar.h"

#include <QStringList>

#include <functional>

namespace TestInnlogging {

// The statements of `sql`, split at each ";" that ends a line, and then `flere`; blank ones are
// left out.
QStringList Setninger(const QString& sql, const QStringList& flere = {});
// The same for the checked-in file `fil`, a path below the source tree (no statements when the
// file is missing).
QStringList SetningerFra(const QString& fil, const QStringList& flere = {});

class Paalogget : public Innlogget {
public:
    explicit Paalogget(ServerKind kind, const QStringList& setninger = {});
    // The rows made by `rader` on the fresh database instead of statements.
    Paalogget(ServerKind kind, const std::function<void(Database&)>& rader);

    Meldingssvar svar;
};

} // namespace TestInnlogging
