#pragma once

// Staff passwords are stored as salted PBKDF2 hashes, never as they were typed:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".

#include <QString>

namespace PasswordHash {

// New hashes are made with this many iterations; older hashes with fewer still verify.
constexpr int kIterations = 600000;
// The longest password accepted. Longer ones are refused, never cut to fit.
constexpr int kMaxLength = 64;

QString hash(const QString& password);
// Exact: case, blanks and every character count. A stored text that is not a hash of this
// form never matches.
bool verify(const QString& password, const QString& stored);
bool isHash(const QString& stored);
// True for a hash made with fewer iterations than new hashes get: it should be made again the
// next time the password is known.
bool isWeak(const QString& stored);
bool isTooLong(const QString& password);

// The PBKDF2-HMAC-SHA256 key itself (also for checks against other implementations).
QByteArray deriveKey(const QByteArray& password, const QByteArray& salt, int iterations,
                     int keyLength);

} // namespace PasswordHash
