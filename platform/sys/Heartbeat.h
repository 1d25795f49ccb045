#pragma once

// A running client's sign of life: the file Klienter/<host>_<pid> in the data folder, touched
// regularly and removed at exit. Restore, packing and the installer look at these files to
// see which clients still run.

#include <QString>

class Heartbeat {
public:
    Heartbeat() = default;
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // Starts (or moves) the heartbeat to `dataFolder`; write errors are ignored.
    void start(const QString& dataFolder);
    void touch();
    void stop();
    const QString& file() const { return m_file; }

    static QString clientName(); // "<host>_<pid>"

private:
    QString m_file;
};
