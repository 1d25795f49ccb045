// What the Sami diploma lays out differently from the Norwegian one; the report itself is the
// current diploma's form in its Sami variant.

#include "reports/VitnemalSamisk.h"

#include <algorithm>

SamiskMerknadsmal SamiskMerknadshoyder(int linjer) {
    constexpr double kLinje = 7.144;
    const int n = std::max(linjer, 1);
    if (n == 1)
        return {kLinje, 23, 22.49};
    return {kLinje * n, 23 + kLinje * n, 22.49 + 5 * n};
}

QString SamiskFullforingslinje(const QString& skoleAr) {
    // The year is the one the diplomas are for, not the year the form was first made for.
    return QStringLiteral("har i ") + skoleAr.right(4) +
           QStringLiteral(" gjennomgått grunnskolen etter Opplæringslova av 17.juli 1998");
}
