/*
 * Turns the stored code into a written form and back, and picks one text of a pair, with s_lytter
 * as the only state.
 */
#include "platform/ui/Malform.h"

Malform malformFraKode(QStringView kode) {
    // An unknown code such as "XX" gives nullopt there and Bokmål here.
    return malformOmKode(kode).value_or(Malform::Bokmal);
}

std::optional<Malform> malformOmKode(QStringView kode) {
    const QStringView k = kode.trimmed();
    if (k.compare(u"NN", Qt::CaseInsensitive) == 0)
        return Malform::Nynorsk;
    if (k.compare(u"BM", Qt::CaseInsensitive) == 0)
        return Malform::Bokmal;
    return std::nullopt;
}

QString malformKode(Malform malform) {
    return malform == Malform::Nynorsk ? QStringLiteral("NN") : QStringLiteral("BM");
}

namespace {
void (*s_lytter)(const char*, const char*) = nullptr;
} // namespace

void lyttPaaMalformpar(void (*lytter)(const char* bokmal, const char* nynorsk)) {
    s_lytter = lytter;
}

QString iMalform(Malform malform, const char* bokmal, const char* nynorsk) {
    // The listener gets both texts, whichever one is returned.
    if (s_lytter)
        s_lytter(bokmal, nynorsk);
    return QString::fromUtf8(malform == Malform::Nynorsk ? nynorsk : bokmal);
}
