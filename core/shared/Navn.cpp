#include "core/shared/Navn.h"

#include "core/shared/ProgKodeFelles.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

QString SnuNavn(const QString& navn) {
    const qsizetype komma = navn.indexOf(u',');
    if (komma < 0)
        return navn;
    // Callers write "Etternavn, Fornavn"; a comma without the blank must not cost a letter.
    qsizetype fornavn = komma + 1;
    if (fornavn < navn.size() && navn.at(fornavn) == u' ')
        ++fornavn;
    return navn.mid(fornavn) + u' ' + navn.left(komma);
}

QString HentFornavn(const QString& navn) {
    const qsizetype komma = navn.indexOf(u',');
    if (komma >= 0)
        return navn.mid(komma + 1).trimmed();
    const QString trimmet = navn.trimmed();
    const qsizetype blank = trimmet.lastIndexOf(u' ');
    return blank < 0 ? QString() : trimmet.left(blank).trimmed();
}

QString HentEtternavn(const QString& navn) {
    const qsizetype komma = navn.indexOf(u',');
    if (komma >= 0)
        return navn.left(komma).trimmed();
    const QString trimmet = navn.trimmed();
    return trimmet.mid(trimmet.lastIndexOf(u' ') + 1);
}

QString TekstForKolon(const QString& tekst) {
    const qsizetype kolon = tekst.indexOf(u':');
    return kolon < 0 ? tekst : tekst.left(kolon);
}

namespace {

using progkode::erAsciiBokstav;
using progkode::erAsciiSiffer;

// The capital A to Z that a letter of a name stands for, or nothing.
std::optional<QChar> normalBokstav(QChar c) {
    if (erAsciiBokstav(c))
        return c.toUpper();
    switch (c.unicode()) {
    case u'æ':
    case u'Æ':
        return QChar(u'E');
    case u'ø':
    case u'Ø':
        return QChar(u'O');
    case u'å':
    case u'Å':
        return QChar(u'A');
    default:
        return std::nullopt;
    }
}

} // namespace

QString NormaliserNavn(const QString& tekst) {
    QString resultat;
    for (const QChar c : tekst) {
        if (const auto bokstav = normalBokstav(c))
            resultat += *bokstav;
    }
    return resultat;
}

QString FyllVenstre(QChar tegn, const QString& tekst, int lengde) {
    return tekst.rightJustified(lengde, tegn);
}

bool BareSiffer(const QString& tekst) {
    return std::all_of(tekst.begin(), tekst.end(), erAsciiSiffer);
}

int AntallFelt(const QString& linje, const QString& skille) {
    int felt = 1;
    if (skille.isEmpty())
        return felt;
    for (qsizetype pos = linje.indexOf(skille); pos >= 0;
         pos = linje.indexOf(skille, pos + skille.size()))
        ++felt;
    return felt;
}

QString TilfeldigeBokstaver(int antall) {
    static const QString bokstaver =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString resultat;
    for (int i = 0; i < antall; ++i)
        resultat += bokstaver.at(QRandomGenerator::system()->bounded(int(bokstaver.size())));
    return resultat;
}

QString Md5Hex(const QString& tekst) {
    QByteArray ascii;
    ascii.reserve(tekst.size());
    for (const QChar c : tekst)
        ascii += c.unicode() > 127 ? '?' : char(c.unicode());
    return QString::fromUtf8(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex())
        .toUpper();
}
