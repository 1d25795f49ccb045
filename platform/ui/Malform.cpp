#include "platform/ui/Malform.h"

Malform malformFraKode(QStringView kode) {
    return kode.trimmed().compare(u"NN", Qt::CaseInsensitive) == 0 ? Malform::Nynorsk
                                                                   : Malform::Bokmal;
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
    if (s_lytter)
        s_lytter(bokmal, nynorsk);
    return QString::fromUtf8(malform == Malform::Nynorsk ? nynorsk : bokmal);
}
