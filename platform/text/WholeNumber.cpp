#include "platform/text/WholeNumber.h"

namespace {
// int holds every number of nine digits; more may not fit.
constexpr int kMostDigits = 9;
} // namespace

std::optional<int> readWholeNumber(const QString& typed) {
    const QString t = typed.trimmed();
    const qsizetype start = t.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = t.size() - start;
    if (digits < 1 || digits > kMostDigits)
        return std::nullopt;
    for (qsizetype i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') // not isDigit(): other scripts' digits are no number here
            return std::nullopt;
    return t.toInt();
}

QString notAWholeNumber(const QString& typed, Malform malform) {
    return iMalform(malform, "«%1» er ikke et gyldig tall i dette feltet.",
                    "«%1» er ikkje eit gyldig tal i dette feltet.")
        .arg(typed);
}
