#pragma once

// A folder on a file system of its own, for the failures of a file writer: full (nothing more
// can be written) or mounted read-only. A small tmpfs is mounted over a temporary folder, which
// needs root; `finnes()` is false where mounting is not allowed.

#include <QString>
#include <QTemporaryDir>

class LitenDisk {
public:
    enum class Slag { Full, Skrivebeskyttet };
    explicit LitenDisk(Slag slag);
    ~LitenDisk();
    LitenDisk(const LitenDisk&) = delete;
    LitenDisk& operator=(const LitenDisk&) = delete;

    bool finnes() const { return m_montert; }
    QString mappe() const { return m_mappe.path(); }
    // The files in the folder, besides the one that fills it.
    QStringList filer() const;

private:
    QTemporaryDir m_mappe;
    bool m_montert = false;
};
