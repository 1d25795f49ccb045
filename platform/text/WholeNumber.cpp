/*
 * Reads a typed whole number by checking its characters before converting, and words the refusals
 * in the chosen language form. The reader gives only a number or nothing, so the caller asks for
 * the message itself.
 */
#include "platform/text/WholeNumber.h"

namespace {
// int holds every number of nine digits; more may not fit.
constexpr int kMostDigits = 9;
} // namespace

std::optional<int> readWholeNumber(const QString& typed) {
    const QString t = typed.trimmed();
    const qsizetype start = t.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = t.size() - start;
    // A lone "-" leaves no digits and is refused here; leading zeros count towards the limit.
    if (digits < 1 || digits > kMostDigits)
        return std::nullopt;
    for (qsizetype i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') // not isDigit(): other scripts' digits are no number here
            return std::nullopt;
    return t.toInt();
}

QString notAWholeNumberIn(const QString& typed, const QString& label, Malform malform) {
    QString field = label.trimmed();
    if (field.endsWith(u':'))
        field.chop(1);
    if (typed.trimmed().isEmpty())
        return iMalform(malform, "Feltet «%1» må ha et tall.", "Feltet «%1» må ha eit tal.")
            .arg(field);
    // Both values go in with one arg call, so a "%2" within the typed text stays as typed.
    return iMalform(malform, "«%1» er ikke et gyldig tall i feltet «%2».",
                    "«%1» er ikkje eit gyldig tal i feltet «%2».")
        .arg(typed, field);
}

QString notAWholeNumber(const QString& typed, Malform malform) {
    return iMalform(malform, "«%1» er ikke et gyldig tall i dette feltet.",
                    "«%1» er ikkje eit gyldig tal i dette feltet.")
        .arg(typed);
}
