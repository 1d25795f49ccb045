// Figures of the data layer: the Norwegian collation (comparisons per second, with and without
// building strings per comparison) and the password hash (PBKDF2-SHA256 through OpenSSL and
// through Qt's own implementation, at the old and the current iteration count).

#include "platform/sys/PasswordHash.h"
#include "platform/text/NorwegianText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

QVector<QByteArray> names(int count) {
    const QStringList first{"Åse",  "Ærlig", "Øystein", "Aasmund", "Anne", "Bjørn",  "Elé", "Émile",
                            "Kari", "Ola",   "Pål",     "Zoë",     "Ærle", "Åsmund", "aase"};
    const QStringList last{"Aas", "Ås",   "Øvrebø", "Berg",  "Dæhlie", "Hansen",
                           "Lie", "Næss", "Strøm",  "Vågen", "Åkre",   "Østby"};
    QRandomGenerator rng(42);
    QVector<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out << (last[rng.bounded(int(last.size()))] + u' ' + first[rng.bounded(int(first.size()))])
                   .toUtf8();
    return out;
}

double perSecond(const QVector<QByteArray>& n,
                 const std::function<int(const QByteArray&, const QByteArray&)>& cmp) {
    QElapsedTimer t;
    t.start();
    long long done = 0;
    int sink = 0;
    while (t.elapsed() < 1000) {
        for (int i = 0; i + 1 < n.size(); ++i)
            sink += cmp(n[i], n[i + 1]);
        done += n.size() - 1;
    }
    if (sink == 42)
        std::puts("");
    return double(done) * 1000.0 / double(t.elapsed());
}

double msPerHash(const std::function<void()>& f, int runs) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        f();
    return double(t.elapsed()) / runs;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QVector<QByteArray> n = names(10000);
    const double before = perSecond(n, [](const QByteArray& a, const QByteArray& b) {
        return NorwegianText::compare(QString::fromUtf8(a), QString::fromUtf8(b));
    });
    const double after = perSecond(n, [](const QByteArray& a, const QByteArray& b) {
        return NorwegianText::compareUtf8(a.constData(), a.size(), b.constData(), b.size());
    });
    std::printf("Norsk sortering, sammenligninger per sekund:\n");
    std::printf("  to nye strenger per sammenligning (før): %12.0f\n", before);
    std::printf("  rett på UTF-8 (nå):                      %12.0f  (%.1fx)\n", after,
                after / before);

    const QByteArray password = QStringLiteral("Qøv-passord").toUtf8();
    const QByteArray salt(16, 's');
    std::printf("PBKDF2-SHA256, ms per hash:\n");
    for (int iterations : {120000, PasswordHash::kIterations}) {
        const double qt = msPerHash(
            [&] {
                QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt,
                                                   iterations, 32);
            },
            3);
        const double ssl =
            msPerHash([&] { PasswordHash::deriveKey(password, salt, iterations, 32); }, 3);
        std::printf("  %7d iterasjoner: Qt %7.1f  OpenSSL %7.1f\n", iterations, qt, ssl);
    }
    return 0;
}
