#include "pupils/Karakterkobling.h"

#include <QVector>

namespace {

QVector<TKarakterKobling*>& koblinger() {
    static QVector<TKarakterKobling*> liste;
    return liste;
}

} // namespace

void RegistrerKarakterKobling(TKarakterKobling* kobling) {
    if (kobling && !koblinger().contains(kobling))
        koblinger() << kobling;
}

void FjernKarakterKobling(TKarakterKobling* kobling) {
    koblinger().removeAll(kobling);
}

void PostKlasserOgEleverForKarakter() {
    for (TKarakterKobling* k : koblinger())
        k->PostKlasserOgElever();
}

void PostFagVisForKarakter() {
    for (TKarakterKobling* k : koblinger())
        k->PostFagVis();
}
