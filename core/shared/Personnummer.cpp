#include "core/shared/Personnummer.h"

#include "core/shared/ProgKodeFelles.h"

#include "core/shared/Navn.h"

#include <array>

namespace {

using progkode::erAsciiBokstav;
using progkode::erAsciiSiffer;

bool vektetSumDelbarMed11(const QString& siffer, const std::array<int, 11>& vekter) {
    int sum = 0;
    for (qsizetype i = 0; i < siffer.size(); ++i)
        sum += vekter[i] * (siffer.at(i).unicode() - u'0');
    return sum % 11 == 0;
}

// A date the school's tables hold: the empty date (null, or the year 1899 of converted data)
// never makes an identity number.
bool harDato(const QDate& dato) {
    return dato.isValid() && dato.year() != 1899;
}

QString ddmmyy(const QDate& dato) {
    return dato.toString(QStringLiteral("ddMMyy"));
}

} // namespace

bool SjekkFodselsnummer(const QString& nummer) {
    // Letters or blanks are never part of a number, even where they would pass as zeros.
    if (nummer.size() != 11 || !BareSiffer(nummer))
        return false;
    return vektetSumDelbarMed11(nummer, {3, 7, 6, 1, 8, 9, 4, 5, 2, 1, 0}) &&
           vektetSumDelbarMed11(nummer, {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1});
}

QString KjonnFraPersonnr(const QString& personNr) {
    // Without a third character there is nothing to tell the gender by.
    if (personNr.trimmed().isEmpty() || personNr.size() < 3)
        return {};
    const QChar c = personNr.at(2);
    const int siffer = erAsciiSiffer(c) ? c.unicode() - u'0' : 0;
    return siffer % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

QString LagFodselsnummer(const QString& personNr, const QDate& fodt) {
    return harDato(fodt) ? ddmmyy(fodt) + personNr : QString();
}

QString LagPersonId(const QString& personNr, const QString& dNummer, const QString& oppdiktetId,
                    const QDate& fodt) {
    const QString fraDato = harDato(fodt) ? ddmmyy(fodt) + personNr.trimmed() : QString();
    QString id;
    if (fraDato.size() == 11)
        id = fraDato;
    else if (!dNummer.trimmed().isEmpty())
        id = dNummer.trimmed();
    else
        id = oppdiktetId.trimmed();
    return id.left(11);
}
