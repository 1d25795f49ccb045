#pragma once

// Staff passwords are stored as salted PBKDF2 hashes, never as they were typed:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".

#include <QString>

namespace PasswordHash {

QString hash(const QString& password);
// Exact: case, blanks and every character count. A stored text that is not a hash of this
// form never matches.
bool verify(const QString& password, const QString& stored);
bool isHash(const QString& stored);

} // namespace PasswordHash
