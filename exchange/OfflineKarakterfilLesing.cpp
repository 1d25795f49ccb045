// The exchange file of the offline grade-entry program as bytes and lines: its substitution,
// its sections and the rows read back, checked before the import writes anything.

#include "exchange/OfflineKarakterfil.h"
#include "exchange/OfflineKarakterfilFelles.h"

#include "core/shared/Filer.h"
#include "core/shared/UDataDef.h"
#include "platform/text/Encoding.h"
#include "platform/ui/Malform.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// ---- Substitution ---------------------------------------------------------------------------

// A permutation of the 256 byte values, shuffled from a fixed seed, so that the writer and the
// reader (and the offline program) share one table without storing it.
struct Tabell {
    // kod and dekod are inverse to each other: dekod[kod[b]] == b for every byte b. Both stay
    // fixed once the constructor is done.
    std::array<unsigned char, 256> kod{};
    std::array<unsigned char, 256> dekod{};
    Tabell() {
        for (int i = 0; i < 256; ++i)
            kod[i] = static_cast<unsigned char>(i);
        // The seed, the two constants below and the downward loop together decide the table.
        // Changing any of them gives another permutation, and files written before can no longer
        // be read.
        quint32 tilstand = 0x4C756D6Fu;
        for (int i = 255; i > 0; --i) {
            // Unsigned 32-bit arithmetic wraps on overflow by definition, so the sequence is the
            // same on every platform.
            tilstand = tilstand * 1103515245u + 12345u;
            // The upper 16 bits are reduced to 0..i, so j never points past the part still being
            // shuffled; with i = 255 the divisor is 256.
            const int j = int((tilstand >> 16) % quint32(i + 1));
            std::swap(kod[i], kod[j]);
        }
        for (int i = 0; i < 256; ++i)
            dekod[kod[i]] = static_cast<unsigned char>(i);
    }
};

const Tabell& tabell() {
    // Built on the first call and shared by both directions afterwards.
    static const Tabell t;
    return t;
}

QByteArray bytt(const QByteArray& inn, const std::array<unsigned char, 256>& t) {
    QByteArray ut(inn.size(), Qt::Uninitialized);
    // The cast matters where char is signed: byte 0xE5 would otherwise be a negative index.
    for (qsizetype i = 0; i < inn.size(); ++i)
        ut[i] = char(t[static_cast<unsigned char>(inn[i])]);
    return ut;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

namespace Lumofil {

QString fraFil(const QString& merknad) {
    return QString(merknad).replace(u'|', u'\n');
}

// The rows of a section: from the line after its column line up to the first empty line.
// Null when the file has no such section.
std::optional<QStringList> rader(const QStringList& liste, const QString& navn) {
    // The whole line must equal the section name, brackets included.
    const qsizetype start = liste.indexOf(navn);
    if (start < 0)
        return std::nullopt;
    QStringList ut;
    for (qsizetype i = start + 2; i < liste.size() && !liste[i].isEmpty(); ++i)
        ut << liste[i];
    return ut;
}

QString felt(const QString& linje, int nr) {
    // In "12;34;;x" field 3 is empty and field 4 is "x".
    return nr < 1 ? QString() : linje.section(u';', nr - 1, nr - 1).trimmed();
}

// Takes a decimal comma or point, so "2,5" gives 2.5. Empty or unreadable text counts as 0 and
// does not refuse the file, unlike an id.
double tall(const QString& tekst) {
    bool ok = false;
    const double d = QString(tekst).replace(u',', u'.').toDouble(&ok);
    return ok ? d : 0;
}

void avvis(const QString& bokmal, const QString& nynorsk) {
    throw FilFeil(malformFraKode(AktivMalform) == Malform::Nynorsk ? nynorsk : bokmal);
}

// Parsed as a number with a fraction and then required to be whole: "12" and "12.0" both give 12,
// while "12.5" and an empty field are refused. linjeNr counts from 1 within the section, not
// within the file.
int id(const QString& linje, int nr, const char* seksjon, int linjeNr) {
    bool ok = false;
    const double d = felt(linje, nr).toDouble(&ok);
    if (!ok || d != std::floor(d))
        avvis(QStringLiteral("Ugyldig id «%1» i %2, rad %3. Ingenting er hentet inn.")
                  .arg(felt(linje, nr), QString::fromUtf8(seksjon))
                  .arg(linjeNr),
              QStringLiteral("Ugyldig id «%1» i %2, rad %3. Ingenting er henta inn.")
                  .arg(felt(linje, nr), QString::fromUtf8(seksjon))
                  .arg(linjeNr));
    return int(d);
}

QList<Karakterrad> lesKarakterer(const QStringList& r, const QString& versjon) {
    // A text comparison: "3" sorts before "4" and is old, "4c" sorts after it and is new. A
    // missing version is empty and therefore old.
    const bool gammel = versjon.compare(QStringLiteral("4")) < 0;
    QList<Karakterrad> ut;
    int nr = 0;
    for (const QString& linje : r) {
        ++nr;
        // Braces evaluate from left to right, so the first bad id in the row is the one reported.
        Karakterrad k{id(linje, 1, "[ElevKarakter]", nr),
                      id(linje, 2, "[ElevKarakter]", nr),
                      felt(linje, 3),
                      fraFil(felt(linje, 4)),
                      QString(),
                      QString()};
        // Old rows have no code column, so the teacher's remark is in field 5 instead of 6 and
        // kode stays empty.
        if (gammel) {
            k.lererMerknad = fraFil(felt(linje, 5));
        } else {
            k.kode = felt(linje, 5);
            k.lererMerknad = fraFil(felt(linje, 6));
        }
        ut << k;
    }
    return ut;
}

QList<ElevArRad> lesElevAr(const QStringList& r, const QString& versjon) {
    // "3" itself has no leave column; "3a" or "4c" does.
    const bool medPermisjon = versjon.compare(QStringLiteral("3")) > 0;
    // The first field after the numbers, which moves one place when field 7 holds the leave.
    const int p = medPermisjon ? 8 : 7;
    QList<ElevArRad> ut;
    int nr = 0;
    for (const QString& linje : r) {
        ++nr;
        // Field 3 is read twice: with its line breaks restored for merknad, and with "|" kept for
        // raMerknad.
        ElevArRad e{id(linje, 1, "[ElevAr]", nr),
                    fraFil(felt(linje, 3)),
                    fraFil(felt(linje, 4)),
                    tall(felt(linje, 5)),
                    tall(felt(linje, 6)),
                    medPermisjon ? tall(felt(linje, 7)) : 0.0,
                    felt(linje, p),
                    felt(linje, p + 1),
                    felt(linje, 3)};
        ut << e;
    }
    return ut;
}

Innhold tolk(const QStringList& l) {
    Innhold inn;
    inn.termin = LumoInfo(l, QStringLiteral("Termin"));
    inn.versjon = LumoInfo(l, QStringLiteral("KreverVersjon"));
    // The only section that must be present; the other two stay empty optionals when missing.
    const std::optional<QStringList> karakterer = rader(l, QStringLiteral("[ElevKarakter]"));
    if (!karakterer)
        avvis(QStringLiteral("Filen har ingen karakterer ([ElevKarakter] mangler). Ingenting er "
                             "hentet inn."),
              QStringLiteral("Fila har ingen karakterar ([ElevKarakter] manglar). Ingenting er "
                             "henta inn."));
    // Every row is read before anything is written: a bad row refuses the whole file.
    inn.karakterer = lesKarakterer(*karakterer, inn.versjon);
    inn.elevArRader = rader(l, QStringLiteral("[ElevAr]"));
    if (inn.elevArRader)
        inn.elevAr = lesElevAr(*inn.elevArRader, inn.versjon);
    inn.merknader = rader(l, QStringLiteral("[ElevVitnemalMerknad]"));
    return inn;
}

} // namespace Lumofil

QStringList LumoLinjer(const QByteArray& innhold) {
    QString tekst = decodeWindows1252(LumoDekod(innhold));
    // Must follow the decoding, since the line ends are substituted bytes too. "EOF" with its CR
    // LF splits into "EOF" and an empty string, and the latter is dropped below so that the last
    // line is "EOF".
    tekst.replace(kCrLf, QStringLiteral("\n"));
    QStringList linjer = tekst.split(u'\n');
    if (!linjer.isEmpty() && linjer.last().isEmpty())
        linjer.removeLast();
    return linjer;
}

QString LumoIkkeHel(const QStringList& linjer) {
    if (!linjer.contains(QStringLiteral("[Info]")))
        return QStringLiteral("[Info] mangler.");
    if (linjer.isEmpty() || linjer.last() != u"EOF")
        return QStringLiteral("slutten (EOF) mangler.");
    return QString();
}

// Only the exceptions matter here; the parsed rows are thrown away.
void LumoSjekkRader(const QStringList& liste) {
    Lumofil::tolk(liste);
}

QString LumoInfo(const QStringList& liste, const QString& navn) {
    // The "=" is part of the key, so asking for "Termin" cannot match a line that begins with
    // "Terminer=".
    const QString nokkel = navn + u'=';
    // Without "[Info]" indexOf gives -1 and i starts at 0, which the i > 0 test turns into no
    // search at all.
    for (qsizetype i = liste.indexOf(QStringLiteral("[Info]")) + 1; i > 0 && i < liste.size();
         ++i) {
        const QString& linje = liste[i];
        if (linje.isEmpty() || linje.startsWith(u'['))
            break;
        if (linje.startsWith(nokkel))
            return linje.mid(nokkel.size());
    }
    return QString();
}

QByteArray LumoKod(const QByteArray& tekst) {
    return bytt(tekst, tabell().kod);
}

QByteArray LumoDekod(const QByteArray& kodet) {
    return bytt(kodet, tabell().dekod);
}
