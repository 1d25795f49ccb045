#pragma once

// A running client's sign of life: the file Klienter/<host>_<pid> in the data folder, touched
// regularly and removed at exit. Restore, packing and the installer look at these files to
// see which clients still run.

#include <QString>
#include <QStringList>

#include <optional>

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
    // The heartbeat file name of process `pid` on workstation `host`.
    static QString clientName(QString host, qint64 pid);

    // A heartbeat touched within this many seconds counts as a running client, for restore,
    // packing and the installer alike. The main window touches its file every few seconds; a
    // client busy with long work may be quiet a little longer.
    static constexpr int kLiveSeconds = 120;
    // The running clients of `dataFolder` (their names), this process's own left out. A client
    // of this workstation counts while its process runs, whatever the age of its file; one of
    // another workstation while its file is younger than kLiveSeconds.
    static QStringList liveClients(const QString& dataFolder);
    // Whether the process behind heartbeat `name` runs; nullopt when it is not of this
    // workstation (or this system can't tell).
    static std::optional<bool> processRuns(const QString& name);

private:
    QString m_file;
};
