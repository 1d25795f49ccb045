#include "pupils/Merknadskoder.h"

namespace {

// When a code is offered, for school year y (compared as text) and the school type.
enum class Tilbud {
    Alltid,
    For2009,
    For2011,
    Voksen,
    Fra2011,
    Etter2009,
    Etter2010,
    Etter2011,
    UtskriftEtter2020
};

struct Kode {
    const char* kode;
    Tilbud tilbud;
    const char* bm;
    const char* nn;
};

const Kode kKoder[] = {
    {"", Tilbud::Alltid, "", ""},
    {"FAM01", Tilbud::Alltid, "Fritatt fra opplæring", "Friteken frå opplæring"},
    {"FAM02", Tilbud::Alltid, "Fritatt for vurd. med kar.", "Friteken for vurd. med kar."},
    {"FAM03", Tilbud::Alltid, "Jf. vedlegg", "Jf. vedlegg"},
    {"FAM04", Tilbud::Alltid, "Eksamen annullert", "Eksamen annullert"},
    {"FAM05", Tilbud::Alltid, "Individuell opplæringsplan", "Individuell opplæringsplan"},
    {"FAM06", Tilbud::For2009, "1. termin - 8. årstrinn", "1. termin - 8. årstrinn"},
    {"FAM07", Tilbud::For2009, "1. termin - 9. årstrinn", "1. termin - 9. årstrinn"},
    {"FAM08", Tilbud::For2009, "1. termin - 10. årstrinn", "1. termin - 10. årstrinn"},
    {"FAM09", Tilbud::For2009, "2. termin - 8. årstrinn", "2. termin - 8. årstrinn"},
    {"FAM10", Tilbud::For2009, "2. termin - 9. årstrinn", "2. termin - 9. årstrinn"},
    {"FAM11", Tilbud::For2011, "<morsmålets navn>", "<morsmålets namn>"},
    {"FAM18", Tilbud::Voksen, "Realkompetansevurdert", "Realkompetansevurdert"},
    {"FAM21", Tilbud::Alltid, "Ikke vurderingsgrunnlag", "Ikkje vurderingsgrunnlag"},
    {"FAM29", Tilbud::Alltid, "Eksamen ikke avlagt", "Eksamen ikkje avlagt"},
    {"FAM32", Tilbud::Alltid, nullptr, nullptr}, // the paragraph follows the year
    {"FAM33", Tilbud::Voksen, "Kar. gitt som halvårsvurdering", "Kar. gitt som halvårsvurdering"},
    {"FAM36", Tilbud::Alltid, "Eksamen avlyst, jf. vedlegg", "Eksamen avlyst, jf. vedlegg"},
    {"FAM39", Tilbud::Fra2011, "Dokumentert fravær", "Dokumentert fråvær"},
    {"FAM41", Tilbud::Etter2009, "Språkoppl. <fagkode>", "Språkoppl. <fagkode>"},
    {"FAM44", Tilbud::Etter2010, "Fritatt fra vurd. med kar. IOP",
     "Friteken frå vurd. med kar.IOP"},
    {"FAM45", Tilbud::Etter2011, "Flere eks. enn krav, ord. løp", "Fleire eks. enn krav, ord. løp"},
    {"FAM58", Tilbud::UtskriftEtter2020, "Vedtak fritak vurd.sidemål",
     "Vedtak fritak vurd.sidemål"},
    {"FAM59", Tilbud::UtskriftEtter2020, "Vedtak fritak.oppl.sidemål",
     "Vedtak fritak.oppl.sidemål"},
};

bool tilbys(Tilbud t, const QString& y, const QString& skoleType, bool utskrift) {
    switch (t) {
    case Tilbud::Alltid:
        return true;
    case Tilbud::For2009:
        return y < u"2009-2010";
    case Tilbud::For2011:
        return y < u"2011-2012";
    case Tilbud::Voksen:
        return skoleType == u"VO";
    case Tilbud::Fra2011:
        return y >= u"2011-2012";
    case Tilbud::Etter2009:
        return y > u"2009-2010";
    case Tilbud::Etter2010:
        return y > u"2010-2011";
    case Tilbud::Etter2011:
        return y > u"2011-2012";
    case Tilbud::UtskriftEtter2020:
        return utskrift && y > u"2020-2021";
    }
    return false;
}

} // namespace

QVector<Merknadskode> Merknadskoder(const QString& skoleAr, const QString& skoleType,
                                    bool karakterutskrift) {
    QVector<Merknadskode> ut;
    for (const Kode& k : kKoder) {
        if (!tilbys(k.tilbud, skoleAr, skoleType, karakterutskrift))
            continue;
        Merknadskode m{QString::fromUtf8(k.kode), QString::fromUtf8(k.bm ? k.bm : ""),
                       QString::fromUtf8(k.nn ? k.nn : "")};
        if (m.kode == u"FAM32")
            m.bm = m.nn = skoleAr < u"2018-2019" ? QStringLiteral("Forsøk, jf. oppl. §1-4")
                                                 : QStringLiteral("Forsøk, jf. oppl. §1-5");
        // The printout list's Nynorsk placeholder has always read so.
        if (m.kode == u"FAM41" && karakterutskrift)
            m.nn = QStringLiteral("Språkoppl. <fagokode>");
        ut << m;
    }
    return ut;
}

QStringList Terminvalg(const QString& skoleAr) {
    const int yy = skoleAr.right(2).toInt();
    QStringList ut;
    for (int tilbake = 0; tilbake < 3; ++tilbake) {
        // Across a century the year before 00 is 99.
        const QString ar = QStringLiteral("%1").arg((yy - tilbake + 100) % 100, 2, 10, QChar(u'0'));
        ut << QStringLiteral("V") + ar << QStringLiteral("H") + ar;
    }
    return ut;
}
