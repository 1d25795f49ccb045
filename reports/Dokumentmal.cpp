/*
 * Turns a stored diploma template and a pupil's data into printable rich text. LesDokumentmal
 * fetches the page, KarakterTekst and the exam functions turn codes into wording, and ErstattRtf
 * puts the wording into the text, which the caller passes along by reference. FyllTommeKarakterer
 * and FyllTommeProver dash out what is left, so they must run last: a placeholder they have
 * replaced can no longer take a value. The two lookups use the shared connection in DM_Skjema.
 */
#include "reports/Dokumentmal.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/Malform.h"

#include <QSqlQuery>

#include <algorithm>
#include <iterator>

namespace {

const QString kTom = QStringLiteral("-----");

// Any code that malformOmKode does not map to Bokmål is treated as Nynorsk.
bool bokmal(const QString& malform) {
    return malformOmKode(malform) == Malform::Bokmal;
}

QString iForm(const QString& malform, const char* bm, const char* nn) {
    return QString::fromUtf8(bokmal(malform) ? bm : nn);
}

// Matches the whole code with regard to case; anything else is printed as stored.
QString ordenAtferd(const QString& karakter) {
    if (karakter == QStringLiteral("G"))
        return QStringLiteral("God");
    if (karakter == QStringLiteral("Ng"))
        return QStringLiteral("Nokså god");
    if (karakter == QStringLiteral("Lg"))
        return QStringLiteral("Lite god");
    return karakter;
}

QString morsmal(const QString& karakter) {
    if (karakter == QStringLiteral("1"))
        return QStringLiteral("Førstespråk");
    if (karakter == QStringLiteral("2"))
        return QStringLiteral("Andrespråk");
    return karakter;
}

// The letter codes: Bokmål and Nynorsk.
struct Kode {
    const char* kode;
    const char* bm;
    const char* nn;
};
// Codes are compared in full, so "F" does not catch "FU" and the order is free. "FD" is not here
// because its text needs the remark.
constexpr Kode kKoder[] = {
    {"FU", "Fulgt undervisningen", "Følgt undervisninga"},
    {"F", "Fritatt", "Friteken"},
    {"GF", "Stort gyldig fravær", "Stort gyldig fråvær"},
    {"UF", "Stort ugyldig fravær", "Stort ugyldig fråvær"},
    {"S", "Syk", "Sjuk"},
    {"IM", "Ikke møtt", "Ikkje møtt"},
    {"IF", "Ikke fullført", "Ikkje fullført"},
    {"A", "Avlyst", "Avlyst"},
};

} // namespace

void ErstattRtf(QString& tekst, const QString& plassholder, const QString& verdi) {
    // QString::replace with an empty search string would insert the value around every character.
    if (!plassholder.isEmpty())
        tekst.replace(plassholder, verdi, Qt::CaseSensitive);
}

QString TallTekst(const QString& tall, const QString& malform) {
    static const char* const ord[] = {"", "en", "to", "tre", "fire", "fem", "seks"};
    // Text that is not a number gives 0 and so gets no word.
    const int n = tall.trimmed().toInt();
    QString o;
    if (n == 1 && !bokmal(malform))
        o = QStringLiteral("ein");
    else if (n >= 1 && n <= 6)
        o = QString::fromUtf8(ord[n]);
    return tall.trimmed() + QStringLiteral(" - ") + o;
}

QString KarakterTekst(int feltId, const QString& karakter, const QString& malform,
                      const QString& merknad) {
    // These fields must be handled before the number test: "1" in field 35 is a language level and
    // would otherwise print as "1 - en".
    if (feltId == 35)
        return morsmal(karakter);
    if (feltId == 51 || feltId == 52)
        return ordenAtferd(karakter);
    bool tall = false;
    const int n = karakter.trimmed().toInt(&tall);
    // "5" with the remark "bra" gives "5 - fem, bra". A zero goes on to the letter codes and comes
    // back unchanged.
    if (tall && n != 0) {
        const QString t = TallTekst(karakter, malform);
        return merknad.trimmed().isEmpty() ? t : t + QStringLiteral(", ") + merknad.trimmed();
    }
    if (karakter == QStringLiteral("FD"))
        return iForm(malform, "Fulgt undervisningen fra ", "Følgt undervisninga frå ") +
               merknad.trimmed();
    for (const Kode& k : kKoder)
        if (karakter == QString::fromUtf8(k.kode))
            return iForm(malform, k.bm, k.nn);
    return karakter;
}

void FyllTommeKarakterer(QString& tekst) {
    const QString start = QStringLiteral("[Kar");
    // Each pass removes the "[Kar" it found and the dashes contain none, so the loop ends.
    for (int pos = tekst.indexOf(start); pos >= 0; pos = tekst.indexOf(start)) {
        const int slutt = tekst.indexOf(u']', pos);
        const int neste = tekst.indexOf(u'[', pos + 1);
        // "[Kar12]" has its bracket 6 places on, within the limit of 14, and is replaced whole. In
        // "[Kar12 [Fag1]" another "[" comes first, so only "[Kar" goes and "[Fag1]" survives.
        if (slutt >= 0 && slutt - pos <= start.size() + 10 && (neste < 0 || neste > slutt))
            ErstattRtf(tekst, tekst.mid(pos, slutt - pos + 1), kTom);
        else
            tekst.replace(pos, start.size(), kTom);
    }
}

bool ErEksamensfelt(int feltId) {
    static const int felt[] = {2,  4,  6,  8,  10, 11, 13, 15, 17, 19,
                               25, 27, 29, 31, 34, 37, 39, 42, 44};
    return std::find(std::begin(felt), std::end(felt), feltId) != std::end(felt);
}

bool ErSkriftligEksamen(int feltId) {
    // Each of these is also in the list of ErEksamensfelt; keep the two in step.
    static const int felt[] = {4, 6, 10, 13, 25, 37, 42};
    return std::find(std::begin(felt), std::end(felt), feltId) != std::end(felt);
}

QString Eksamensfag(const QString& fagnavn) {
    // "Norsk, hovedmål, skriftlig" becomes "Norsk", while "Norsk, sidemål" keeps its comma.
    for (const char* form : {", muntlig", ", skriftlig", ", munnleg", ", skriftleg"})
        if (fagnavn.contains(QString::fromUtf8(form)))
            return fagnavn.left(fagnavn.indexOf(u','));
    return fagnavn;
}

QString Eksamensform(int feltId, const QString& malform) {
    return ErSkriftligEksamen(feltId) ? iForm(malform, "Skriftlig", "Skriftleg")
                                      : iForm(malform, "Muntlig", "Munnleg");
}

void SettProve(QString& tekst, int feltId, int k, const QString& malform, const QString& fagnavn,
               const QString& karakter) {
    const QString form = Eksamensform(feltId, malform);
    const QString n = QString::number(k);
    ErstattRtf(tekst, QStringLiteral("[Form") + n + u']', form);
    // A "?" removes the placeholder, so FyllTommeProver finds nothing to dash out and the place
    // stays blank.
    ErstattRtf(tekst, QStringLiteral("[Prove") + n + u']',
               karakter == QStringLiteral("?") ? QString() : karakter);
    ErstattRtf(tekst, QStringLiteral("[Fag") + n + u']', Eksamensfag(fagnavn));
}

void FyllTommeProver(QString& tekst) {
    for (int k = 1; k <= 3; ++k)
        for (const char* p : {"[Fag", "[Form", "[Prove"})
            ErstattRtf(tekst, QString::fromUtf8(p) + QString::number(k) + u']', kTom);
}

QString Lovtekst(const QString& skoleLov, bool liten) {
    const QString lov = skoleLov.trimmed() == QStringLiteral("P")
                            ? QStringLiteral("Privatskulelova av 14. juni 1985")
                            : QStringLiteral("Opplæringslova av 17. juli 1998");
    return liten ? lov.left(1).toLower() + lov.mid(1) : lov;
}

QString LesDokumentmal(int id, const QString& malform) {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT TekstBM, TekstNN FROM Tekst WHERE Id = ?"), {id});
    // The index follows the column order of the SELECT: 0 is TekstBM, 1 is TekstNN.
    if (q.next())
        return q.value(bokmal(malform) ? 0 : 1).toString();
    return iForm(malform, "Malen nr. %1 mangler i tabellen Tekst. Installer programmet på nytt.",
                 "Malen nr. %1 manglar i tabellen Tekst. Installer programmet på nytt.")
        .arg(id);
}

QString Personalnavn(int id) {
    if (id <= 0)
        return {};
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Fornavn, Etternavn FROM Lerer WHERE Id = ? AND SkoleId = ?"),
        {id, BrukerTilgang.SkoleId});
    if (!q.next())
        return {};
    // The outer trim drops the joining space when one of the names is blank.
    return (q.value(0).toString().trimmed() + u' ' + q.value(1).toString().trimmed()).trimmed();
}
