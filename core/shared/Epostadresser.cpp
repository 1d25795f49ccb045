#include "core/shared/Epostadresser.h"

#include "core/shared/ProgKodeFelles.h"

#include <algorithm>
#include <optional>

namespace {

using progkode::erAsciiBokstav;
using progkode::erAsciiSiffer;

bool erEpostTegn(QChar c) {
    return erAsciiBokstav(c) || erAsciiSiffer(c) || c == u'-' || c == u'.' || c == u'_' ||
           c == u'@';
}

bool lokalDelOk(const QString& lokal) {
    const qsizetype punktum = lokal.indexOf(u'.');
    return punktum < 0 || (punktum != 0 && punktum != lokal.size() - 1);
}

bool domeneOk(const QString& domene) {
    const qsizetype punktum = domene.indexOf(u'.');
    return punktum > 0 && domene.size() - punktum - 1 >= 2;
}

} // namespace

bool SjekkEpost(const QString& adresse, bool tomTillatt) {
    if (adresse.isEmpty() && tomTillatt)
        return true;
    if (adresse.size() < 6 || !std::all_of(adresse.begin(), adresse.end(), erEpostTegn))
        return false;
    const qsizetype at = adresse.indexOf(u'@');
    if (at < 1 || adresse.size() - at - 1 < 4)
        return false;
    return lokalDelOk(adresse.left(at)) && domeneOk(adresse.mid(at + 1));
}

QString UgyldigEpostMelding(const QString& adresse) {
    return adresse + QStringLiteral(": Ugyldig epostadresse!\nDet kan være skjulte tegn i "
                                    "epostadressen. Prøv å slett den og skriv den inn på nytt.");
}

bool EpostGodtas(const QVariant& verdi, QString* hvorfor) {
    if (SjekkEpost(verdi.toString(), true))
        return true;
    if (hvorfor)
        *hvorfor = UgyldigEpostMelding(verdi.toString());
    return false;
}

namespace {

enum class Epost {
    Start,
    Atom,
    Sitat,
    SitatTegn,
    EtterSitat,
    LokalPunktum,
    DomeneStart,
    DomeneDel,
    Bindestrek
};

bool erAtomTegn(QChar c) {
    const char16_t u = c.unicode();
    if (u < 33 || u > 255 || u == 127)
        return false;
    return !QStringLiteral("()<>@,;:\\/\".[]").contains(c);
}

// The next state, or nothing when no transition applies. `domeneDeler` counts the labels.
std::optional<Epost> nesteEpostTilstand(Epost tilstand, QChar c, int& domeneDeler) {
    const bool bokstavSiffer = erAsciiBokstav(c) || erAsciiSiffer(c);
    switch (tilstand) {
    case Epost::Start:
    case Epost::LokalPunktum:
        if (erAtomTegn(c))
            return Epost::Atom;
        if (c == u'"')
            return Epost::Sitat;
        break;
    case Epost::Atom:
        if (c == u'@')
            return Epost::DomeneStart;
        if (c == u'.')
            return Epost::LokalPunktum;
        if (erAtomTegn(c))
            return Epost::Atom;
        break;
    case Epost::Sitat:
        if (c == u'"')
            return Epost::EtterSitat;
        if (c == u'\\')
            return Epost::SitatTegn;
        if (c.unicode() <= 255 && c != u'\r')
            return Epost::Sitat;
        break;
    case Epost::SitatTegn:
        return Epost::Sitat;
    case Epost::EtterSitat:
        if (c == u'@')
            return Epost::DomeneStart;
        if (c == u'.')
            return Epost::LokalPunktum;
        break;
    case Epost::DomeneStart:
        if (erAsciiBokstav(c))
            return Epost::DomeneDel;
        break;
    case Epost::DomeneDel:
        if (c == u'.') {
            ++domeneDeler;
            return Epost::DomeneStart;
        }
        if (c == u'-')
            return Epost::Bindestrek;
        if (bokstavSiffer)
            return Epost::DomeneDel;
        break;
    case Epost::Bindestrek:
        if (c == u'-')
            return Epost::Bindestrek;
        if (bokstavSiffer)
            return Epost::DomeneDel;
        break;
    }
    return std::nullopt;
}

} // namespace

bool GyldigEpost(const QString& adresse) {
    Epost tilstand = Epost::Start;
    int domeneDeler = 1;
    for (const QChar c : adresse) {
        const auto neste = nesteEpostTilstand(tilstand, c, domeneDeler);
        if (!neste)
            return false;
        tilstand = *neste;
    }
    return tilstand == Epost::DomeneDel && domeneDeler >= 2;
}
