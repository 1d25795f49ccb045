/*
 * Turns stored values into the fields, records and bytes of the admission files. A record can
 * start as blank fields from TommePost, be filled by index, be merged with another by KombinerKL
 * and be joined by Opptakspost. Line ends and encoding come last, in Opptaksbytes, so the records
 * themselves carry neither. The functions share no changing state and can be called in any order.
 */
#include "reports/Opptaksformat.h"

#include "core/shared/Navn.h"
#include "core/shared/UDataDef.h"
#include "platform/text/Encoding.h"

#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString Opptakspost(const QStringList& felt) {
    QString post;
    for (const QString& f : felt)
        post += f + u';';
    return post;
}

QStringList TommePost(int antall) {
    QStringList felt;
    for (int i = 0; i < antall; ++i)
        felt << QString();
    return felt;
}

bool GyldigVIGOId(const QString& vigoId) {
    const QString id = vigoId.trimmed();
    if (id.size() != 5 || !BareSiffer(id))
        return false;
    // Leading zeros pass the length test, so the value is tested too: "00999" gives 999 and is
    // refused.
    return id.toInt() >= 1000;
}

QString FinnFilNavn(const QString& vigoId, const QString& skolenavn) {
    QString navn = NormaliserNavn(skolenavn).left(3).toLower();
    // A name reduced to "as" becomes "as_", and an empty one "___", so three characters follow the
    // id.
    while (navn.size() < 3)
        navn += u'_';
    return vigoId.trimmed() + navn + QStringLiteral(".vgo");
}

QString FileHeader(const QDate& dato, const QString& fylkeNr, const QString& vigoId) {
    // The empty last field makes the line end in ";;".
    return Opptakspost({QStringLiteral("TOF"), QStringLiteral("1.3.9.0"),
                        dato.toString(QStringLiteral("yyyyMMdd")), QString::fromUtf8(kProgNavn),
                        fylkeNr, vigoId, QString()});
}

QString FileFooter(int antallPoster) {
    return Opptakspost({QStringLiteral("EOF"), QString::number(antallPoster)});
}

QString KarakterKode(bool standpunkt, const QString& karakter) {
    const QString v = karakter.trimmed();
    QString kode = v;
    if (standpunkt) {
        if (v == QStringLiteral("UF"))
            kode = QStringLiteral("V");
        else if (v == QStringLiteral("GF"))
            kode = QStringLiteral("Y");
        else if (v == QStringLiteral("FU") || v == QStringLiteral("FD"))
            kode = QStringLiteral("U");
        // "-" is the office's own mark for a standpoint without grade and is sent as it is.
    } else if (v == QStringLiteral("IF")) {
        kode = QStringLiteral("X");
    } else if (v == QStringLiteral("-") || v == QStringLiteral("?") || v == QStringLiteral("A")) {
        // An exam field is left blank for these, while a standpoint "-" goes through unchanged.
        kode.clear();
    } else if (v == QStringLiteral("S")) {
        kode = QStringLiteral("W");
    } else if (v == QStringLiteral("Godkjent")) {
        kode = QStringLiteral("GK");
    }
    return kode.left(2);
}

// `tidligere` is indexed directly and needs at least 23 fields; `senere` may be shorter, as
// value() gives an empty string past its end.
void KombinerKL(QStringList& tidligere, const QStringList& senere) {
    const auto erstatt = [&](int felt) {
        if (!senere.value(felt - 1).isEmpty())
            tidligere[felt - 1] = senere[felt - 1];
    };
    const auto fyll = [&](int felt) {
        if (tidligere[felt - 1].isEmpty())
            tidligere[felt - 1] = senere.value(felt - 1);
    };
    for (int felt = 10; felt <= 13; ++felt)
        erstatt(felt);
    // A standpoint grade that follows its subject's exam grade must not be lost.
    for (int felt : {7, 9, 22, 23})
        fyll(felt);
}

QString Vedleggstekst(const QString& tekst) {
    QString t = tekst.trimmed();
    // CR LF must go first; otherwise its CR and LF would count as two line breaks.
    t.replace(kCrLf, QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!t.contains(u'\n'))
        return t;
    t.replace(u'\n', kCrLf);
    return QStringLiteral("<vedlegg>") + t + QStringLiteral("</vedlegg>");
}

QByteArray Opptaksbytes(const QStringList& linjer) {
    QString alt;
    for (const QString& linje : linjer)
        alt += linje + kCrLf;
    return encodeWindows1252(alt);
}

QString SkoleArSiffer(const QString& skoleAr) {
    // remove() edits in place, hence the copy.
    return QString(skoleAr).remove(u'-');
}

int Heltall(const QVariant& verdi) {
    bool ok = false;
    const double d = verdi.toDouble(&ok);
    // The limit keeps the cast within int; "12" gives 12, "3.5" gives 0.
    if (!ok || std::floor(d) != d || std::abs(d) > 1e9)
        return 0;
    return static_cast<int>(d);
}
