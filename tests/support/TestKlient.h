#pragma once

// The real program (the build's Skole, named by SKOLE_PROGRAM) as a client process of its own:
// offscreen, with its own per-user settings, logged on through its own logon as Admin (with the
// standard password, so the warning about it is answered) by the
// steps of tests/support/styring, which are then given the test's own steps.
// Every wait for it ends on what it waits for (the line "KLAR", the process's end); its ceiling
// (tests/support/Ventetak.h) is for a hang only, and then `grunn` names the wait that hung and
// what the program printed last.

#include "platform/db/Database.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class TestKlient {
public:
    // Copies the program into `programMappe` with a settings file for `db` (its data folder
    // `dataMappe`); returns the copy's path, empty when there is no built program.
    static QString installer(const QString& programMappe, const QString& dataMappe,
                             const ConnectionParams& db);

    explicit TestKlient(const QString& program, const QString& konfigMappe);
    ~TestKlient();

    // Starts the program, logs on (unless `loggPaa` is false) and runs `steg`; true once all
    // have been done, false when the program ended before or hung (`hengte`, `grunn`).
    bool start(const QString& steg = {}, const QStringList& argumenter = {}, bool loggPaa = true);
    // Waits for the program to end (it was told to, or its steps end it); false when it still
    // runs at the ceiling (`grunn`). `hva`: the end waited for, named when it hangs.
    bool ventPaaSlutt(const QString& hva);
    // Whether the last wait ran out its ceiling with the program still running.
    bool hengte() const { return m_hengte; }
    // Why the last wait ended without what it waited for: which wait, and the program's last
    // lines.
    QString grunn() const { return m_grunn; }
    // An environment variable for the program started next (SKOLE_SLUTT of the steps' module).
    void settMiljo(const QString& navn, const QString& verdi) { m_miljo.insert(navn, verdi); }
    // What the program has written on standard output so far.
    QByteArray utskrift();
    // The heartbeat file the running client keeps in `dataMappe`.
    QString hjerteslag(const QString& dataMappe) const;
    QProcess& prosess() { return m_prosess; }

private:
    QString m_program;
    QString m_konfig;
    QProcess m_prosess;
    QProcessEnvironment m_miljo;
    QByteArray m_ut;
    bool m_hengte = false;
    QString m_grunn;

    bool harLinje(QByteArrayView linje) const;
    void hang(const QString& vent, int ms);
};
