#include "pupils/Karaktertilgang.h"

#include <QStringList>

std::optional<QString> VekslLas(const QString& last, int feltId, bool las) {
    const QString bit = QStringLiteral(";%1;").arg(feltId);
    QString ny = last;
    if (las) {
        if (!ny.contains(bit))
            ny += bit;
    } else {
        ny.remove(bit);
    }
    if (ny.size() > kMaksKarakterIdLast)
        return std::nullopt;
    return ny;
}

bool TillatLasKarakter(const Rettighetsgrunnlag& r, int fagId) {
    const bool tillatt =
        r.underviser.contains(fagId) ? r.fagEgenRediger || r.klasseredaktor() : r.klasseredaktor();
    if (!tillatt || r.frosset)
        return false;
    return r.systemLasKarakter ? r.system : true;
}

bool FritattTillatt(const Rettighetsgrunnlag& r) {
    return !r.frosset && r.klasseredaktor();
}

SideTilgang BeregnSideTilgang(const Rettighetsgrunnlag& r, const QString& skoleAr) {
    SideTilgang s;
    s.merknad = r.fagAlleVis || r.fagAlleRediger || r.kontaktlerer || r.klasseAlleVis ||
                r.klasseAlleRediger;
    s.prosjekt = s.merknad && skoleAr < QStringLiteral("2009-2010");
    s.kolonnerRedigerbar = !r.frosset && r.klasseredaktor();
    return s;
}

namespace {

MenyPunkt punkt(const char* navn, bool synlig, bool aktiv, bool avkrysset = false,
                const QString& tekst = {}) {
    return MenyPunkt{QString::fromUtf8(navn), synlig, aktiv, avkrysset, tekst};
}

struct Kopi {
    const char* navn;
    QVector<int> felt;
    const char* bm; // what is copied, Bokmål
    const char* nn;
};

// "Kopier musikk fra vår til høst": in the autumn from the spring of the year before, in the
// spring from the autumn.
QString kopitekst(const Kopi& kopi, const MenyKontekst& k) {
    const bool host = k.termin == u"H";
    const bool nn = k.malform == Malform::Nynorsk;
    const QString hva = QString::fromUtf8(nn ? kopi.nn : kopi.bm);
    const QString retning =
        nn ? (host ? QStringLiteral("frå vår til haust") : QStringLiteral("frå haust til vår"))
           : (host ? QStringLiteral("fra vår til høst") : QStringLiteral("fra høst til vår"));
    return QStringLiteral("Kopier %1 %2").arg(hva, retning);
}

} // namespace

QVector<MenyPunkt> BeregnKarakterMeny(const Rettighetsgrunnlag& r, const MenyKontekst& k) {
    const bool kol = k.karakterkolonne;
    const bool red = kol && k.kolonneRedigerbar;
    const bool for2012 = k.skoleAr < QStringLiteral("2012-2013");
    const auto felt = [&](const QVector<int>& f) { return kol && f.contains(k.feltId); };
    QVector<MenyPunkt> m;
    m << punkt("popKarakterMerknadKarakter", true, kol && k.tillatMerknad);
    m << punkt("popKarakterMerknadElev", true, kol && k.merknadSideAktiv);
    m << punkt("popKarakterFritatt", true, FritattTillatt(r), k.elevFritatt);
    const QVector<Kopi> kopier{
        {"popKarakterKopierMusikk", {21, 128}, "musikk", "musikk"},
        {"popKarakterKopierHeimkunnskap", {22}, "heimkunnskap", "heimkunnskap"},
        {"popKarakterKopierMatoghelse", {90, 129}, "mat og helse", "mat og helse"},
        {"popKarakterKopierKunst", {20}, "kunst og håndverk", "kunst og handverk"},
        {"popKarakterKopierFremmedsprak", {101}, "språkvalg", "språkval"},
        {"popKarakterKopierValgfag", {155, 157, 159}, "valgfag", "valfag"},
    };
    for (const Kopi& kopi : kopier) {
        bool synlig = red && felt(kopi.felt);
        if (kopi.felt == QVector<int>{22})
            synlig = synlig && for2012;
        m << MenyPunkt{QString::fromUtf8(kopi.navn), synlig, synlig, false, kopitekst(kopi, k)};
    }
    const bool konverter = red && felt({155}) && k.skoleAr > QStringLiteral("2019-2020");
    m << MenyPunkt{QStringLiteral("popKarakterKonvertervalgfag"), konverter, konverter, false,
                   k.malform == Malform::Nynorsk
                       ? QStringLiteral("Konverter valfag til ny læreplan")
                       : QStringLiteral("Konverter valgfag til ny læreplan")};
    const Kopi programfag{"popKarakterKopierProgramfag", {109}, "programfag", "programfag"};
    const bool program = red && felt(programfag.felt) && for2012;
    m << MenyPunkt{QString::fromUtf8(programfag.navn), program, program, false,
                   kopitekst(programfag, k)};
    const Kopi tilvalg{"popKarakterKopierTilvalgsfag", {47}, "tilvalgsfag", "tilvalsfag"};
    m << MenyPunkt{QString::fromUtf8(tilvalg.navn), for2012, red && felt(tilvalg.felt), false,
                   kopitekst(tilvalg, k)};
    const bool natur = red && felt({105}) && for2012;
    m << MenyPunkt{QStringLiteral("popKarakterKopierNatur"), natur, natur, false,
                   QStringLiteral("Overfør natur og miljø til naturfag (LK06)")};
    MenyPunkt tidligere = punkt("popKarakterKopierValgfagTidligereAr", k.trinn == 10,
                                !r.frosset && r.klasseredaktor());
    if (k.termin == u"V")
        tidligere.tekst = k.malform == Malform::Nynorsk
                              ? QStringLiteral("Kopier valfag frå 8. og 9. trinn")
                              : QStringLiteral("Kopier valgfag fra 8. og 9. trinn");
    m << tidligere;
    m << punkt("popKarakterKarakterLast", true, kol && TillatLasKarakter(r, k.fagId),
               kol && !k.kolonneRedigerbar);
    return m;
}

MenyPunkt MenyPunktFor(const QVector<MenyPunkt>& meny, const QString& navn) {
    for (const MenyPunkt& p : meny)
        if (p.navn == navn)
            return p;
    return {};
}
