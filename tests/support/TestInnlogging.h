#pragma once

// A logged-on user on a fresh copy of the template database, without the logon form: the user
// context points at the scratch database, the staff row's rights are copied as the logon
// copies them, and the data module is created. Forms made afterwards find what they would
// find after a real logon. Everything is undone when the object goes.

#include "TestDb.h"

class TFRM_Hoved;

namespace TestInnlogging {

class Innlogget {
public:
    // A fresh template database on `kind`, with the user context pointed at it. Nothing is
    // logged on yet: add rows first, then call loggPaa.
    explicit Innlogget(ServerKind kind);
    // The same on a copy of the SQLite database `sqliteFile`.
    explicit Innlogget(const QString& sqliteFile);
    // The same on a copy of a database on the tests' PostgreSQL server.
    explicit Innlogget(const TestDb::Scratch::ServerCopy& kilde);
    ~Innlogget();
    Innlogget(const Innlogget&) = delete;
    Innlogget& operator=(const Innlogget&) = delete;

    Database& db() { return m_db.db(); }
    QString mappe() const { return m_db.folder(); }

    // Logs staff row `lererId` on to school `skoleId`: BrukerTilgang from the row (a user of
    // all schools, SkoleId 0, may choose every school), the program values, the shared colours
    // of a true-colour screen, StartOK, InitGlobaleData and the data module. The template's
    // school opens the help at start; here it doesn't, so no test meets that window.
    void loggPaa(int lererId = 1, int skoleId = 1);

    // The main window, made through the form registry as the logon makes it, and shown. The
    // end of the program is only counted (avsluttet).
    TFRM_Hoved& hovedvindu();
    int avsluttet() const { return m_avsluttet; }

private:
    void pekPaa(); // the user context at the scratch database
    TestDb::Scratch m_db;
    int m_avsluttet = 0;
};

} // namespace TestInnlogging
