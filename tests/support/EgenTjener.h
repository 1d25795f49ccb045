#pragma once

// A PostgreSQL cluster of the test's own, which the test stops and starts as a server restart
// would (the shared test server is never stopped). Made with the installed initdb and pg_ctl
// (as the user postgres when the tests run as root); `finnes()` is false where they are missing.

#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>

class EgenTjener {
public:
    static bool finnes();
    EgenTjener();
    ~EgenTjener();
    EgenTjener(const EgenTjener&) = delete;
    EgenTjener& operator=(const EgenTjener&) = delete;

    bool kjorer() const { return m_kjorer; }
    // Stops the server: "fast" ends every connection with a message, "immediate" without one.
    void stopp(const char* modus = "fast");
    void start();

    // A new database on the server, empty or with the template written into it.
    ConnectionParams nyDatabase(bool medMal);

private:
    bool pgCtl(const QStringList& argumenter);
    QTemporaryDir m_mappe;
    int m_port = 0;
    bool m_kjorer = false;
    int m_databaser = 0;
    bool m_harMal = false;
};
