#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `path`, or nothing: the bytes go to a temporary
// file that replaces the old one only when everything is written, so a failure part-way never
// leaves a cut-off file that another program could take for a whole one. On failure `error`
// (when given) gets the system's reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
