// What the English diploma prints differently from the Norwegian one; the report itself is the
// current diploma's form in its English variant.

#include "reports/VitnemalEngelsk.h"

#include <QHash>

QString OrdenAdferdEngelsk(const QString& verdi) {
    static const QHash<QString, QString> skala{{QStringLiteral("g"), QStringLiteral("Good")},
                                               {QStringLiteral("ng"), QStringLiteral("Quite good")},
                                               {QStringLiteral("lg"), QStringLiteral("Not good")},
                                               {QStringLiteral("f"), QStringLiteral("Exempted")}};
    const QString v = verdi.trimmed();
    return skala.value(v.toLower(), v);
}

QString EngelskFullforingslinje(bool kompetansebevis, const QString& skoleAr) {
    if (kompetansebevis)
        return QStringLiteral("has completed education/training in");
    return QStringLiteral("has in ") + skoleAr.right(4) +
           QStringLiteral(" completed his/her compulsory education");
}
