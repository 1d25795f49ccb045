#include "reports/Rapportskjema.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QWidget>

namespace {

QHash<QString, RapportskjemaFabrikk>& fabrikker() {
    static QHash<QString, RapportskjemaFabrikk> f;
    return f;
}

// The registry ids that have a printed form (41 with its second form).
const QSet<int>& trykteIder() {
    static const QSet<int> s{1,  2,  3,  5,  6,  7,  12, 14, 16, 17, 18, 19, 20, 21, 23, 24,
                             25, 26, 27, 29, 30, 31, 32, 33, 34, 36, 38, 41, 42, 43, 44, 45,
                             46, 49, 50, 51, 55, 57, 58, 60, 61, 63, 64, 65, 66, 68, 69, 70,
                             71, 72, 73, 74, 75, 76, 77, 78, 79, 81, 83, 84, 85, 86, 87, 88};
    return s;
}

} // namespace

void RegistrerRapportskjema(const QString& klasse, RapportskjemaFabrikk fabrikk) {
    if (fabrikk)
        fabrikker().insert(klasse, std::move(fabrikk));
    else
        fabrikker().remove(klasse);
}

QObject* OpprettRapportskjema(const QString& klasse, QWidget* eier, const Utvalg& utvalg) {
    const auto f = fabrikker().constFind(klasse);
    if (f == fabrikker().constEnd())
        return nullptr;
    QObject* skjema = (*f)(eier, utvalg);
    if (skjema && skjema->objectName().isEmpty())
        skjema->setObjectName(klasse);
    return skjema;
}

QString Rapportklasse(int id) {
    return QStringLiteral("TRapp_%1").arg(id, 3, 10, QLatin1Char('0'));
}

QString TrykketRapportskjema(int id, const QString& lereplan41) {
    if (!trykteIder().contains(id))
        return {};
    if (id == 41 && lereplan41.trimmed() != QString::fromUtf8("L97"))
        return Rapportklasse(id) + u'b';
    return Rapportklasse(id);
}

QString FilRapportskjema(int id) {
    return (id == 13 || id == 22 || id == 80) ? Rapportklasse(id) : QString();
}
