#include "platform/ui/Malform.h"

Malform malformFraKode(QStringView kode) {
    return kode.trimmed().compare(u"NN", Qt::CaseInsensitive) == 0 ? Malform::Nynorsk
                                                                   : Malform::Bokmal;
}

QString malformKode(Malform malform) {
    return malform == Malform::Nynorsk ? QStringLiteral("NN") : QStringLiteral("BM");
}

QString iMalform(Malform malform, const char* bokmal, const char* nynorsk) {
    return QString::fromUtf8(malform == Malform::Nynorsk ? nynorsk : bokmal);
}
