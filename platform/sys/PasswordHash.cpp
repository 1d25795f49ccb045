#include "platform/sys/PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

#include <stdexcept>

namespace PasswordHash {

namespace {

constexpr int kKeyLength = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Compares in time independent of where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

int iterationsOf(const QString& stored) {
    return isHash(stored) ? stored.section(u'$', 1, 1).toInt() : 0;
}

} // namespace

QByteArray deriveKey(const QByteArray& password, const QByteArray& salt, int iterations,
                     int keyLength) {
    QByteArray key(keyLength, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), keyLength,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

QString hash(const QString& password) {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromUtf8(salt.toBase64()),
             QString::fromUtf8(
                 deriveKey(password.toUtf8(), salt, kIterations, kKeyLength).toBase64()));
}

bool isHash(const QString& stored) {
    const QStringList parts = stored.split(u'$');
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool isWeak(const QString& stored) {
    return isHash(stored) && iterationsOf(stored) < kIterations;
}

bool isTooLong(const QString& password) {
    return password.size() > kMaxLength;
}

bool verify(const QString& password, const QString& stored) {
    if (!isHash(stored))
        return false;
    const QStringList parts = stored.split(u'$');
    const QByteArray salt = QByteArray::fromBase64(parts[2].toUtf8());
    const QByteArray key = QByteArray::fromBase64(parts[3].toUtf8());
    if (key.isEmpty())
        return false;
    return sameBytes(deriveKey(password.toUtf8(), salt, parts[1].toInt(), int(key.size())), key);
}

} // namespace PasswordHash
