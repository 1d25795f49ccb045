// The ";"-files of the pupil-file and update imports (the update import reads them through the
// same function), read into a preview. The import's reading needs nothing above the platform
// layer, so its fuzz program takes exchange/Elevimport.cpp alone.

#include "Lesere.h"

#include "exchange/Elevimport.h"
#include "platform/text/Encoding.h"

namespace Fuzz {

void linjer(const QByteArray& bytes) {
    const QString skoleAr = QStringLiteral("2024-2025");
    const Elevimport::Forhandsvisning f = Elevimport::LesTekst(
        decodeTextFile(bytes), Elevimport::InitDataArray(Malform::Bokmal, skoleAr), skoleAr);
    for (const Elevimport::Forhandsrad& rad : f.rader)
        beror(rad.celler());
    Elevimport::HoppetOverTekst(f.hoppetOver, Malform::Nynorsk);
}

} // namespace Fuzz
