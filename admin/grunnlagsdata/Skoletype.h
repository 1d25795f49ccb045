#pragma once

// The school types the base-data pages word apart. A page's caption table holds a school's
// words in its plain rows and a kindergarten's and after-school care's words ("Avdeling" for
// "Klasse", "Barn" for "Elever") in rows of the variant kVariantBarn; the few words in which
// after-school care differs from a kindergarten stand in rows of the variant kVariantSfo.

#include <QString>
#include <QStringView>

enum class Skoletype { Skole, Barnehage, Sfo };

// The variant of the rows with a kindergarten's and after-school care's words.
inline constexpr const char kVariantBarn[] = "BH";
// The variant of the rows in which after-school care differs from a kindergarten.
inline constexpr const char kVariantSfo[] = "SFO";

// The school type of a school's type code: kindergartens are "BA", after-school care "SF".
inline Skoletype skoletypeFor(QStringView kode) {
    if (kode == u"BA")
        return Skoletype::Barnehage;
    if (kode == u"SF")
        return Skoletype::Sfo;
    return Skoletype::Skole;
}

// Whether the type is worded with children and departments instead of pupils and classes.
inline bool erBarn(Skoletype type) {
    return type != Skoletype::Skole;
}

// The variant a page's caption table is applied with: kVariantBarn for kindergartens and
// after-school care, none for a school.
inline QString skoletypeVariant(Skoletype type) {
    return erBarn(type) ? QString::fromUtf8(kVariantBarn) : QString();
}
