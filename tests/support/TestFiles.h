#pragma once

#include <QByteArray>
#include <QString>

namespace TestFiles {

// Writes `content` to `path`, creating folders; fails the calling test when it can't.
bool write(const QString& path, const QByteArray& content);
QByteArray read(const QString& path);

} // namespace TestFiles
