#pragma once

// The school types the base-data pages word apart. A page's caption table holds the captions
// it is built with in its plain rows and a kindergarten's and after-school care's words
// ("Avdeling" for "Klasse", "Barn" for "Elever") in rows of the variant kVariantBarn; the few
// words in which after-school care differs from a kindergarten stand in rows of the variant
// kVariantSfo. Once a school's type is set over the pages' captions, a few of its words differ
// from the built ones: those stand in rows of the variant kVariantSkole.

#include <QString>
#include <QStringView>

enum class Skoletype { Skole, Barnehage, Sfo };

// The variant of the rows with a kindergarten's and after-school care's words.
inline constexpr const char kVariantBarn[] = "BH";
// The variant of the rows in which after-school care differs from a kindergarten.
inline constexpr const char kVariantSfo[] = "SFO";
// The variant of the rows with a school's words where they differ from the built captions.
inline constexpr const char kVariantSkole[] = "SK";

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

// The variant a page's caption table is applied with once the school type is set:
// kVariantBarn for kindergartens and after-school care, kVariantSkole for a school.
inline QString skoletypeVariant(Skoletype type) {
    return QString::fromUtf8(erBarn(type) ? kVariantBarn : kVariantSkole);
}
