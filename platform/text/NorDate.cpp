/*
 * Turns typed Norwegian dates and ISO text into QDate and back to text. Both readers signal
 * failure by a null or invalid date, which the formatter shows as empty text.
 */
#include "platform/text/NorDate.h"

#include <QLocale>
#include <QRegularExpression>

int expandTwoDigitYear(int twoDigitYear, int currentYear, int window) {
    const int first = currentYear - window;
    // For 2025 and window 92, first is 1933 and century 1900: 33 gives 1933, while 32 gives 1932,
    // too early, so 2032.
    const int century = first - (first % 100);
    int year = century + twoDigitYear;
    if (year < first)
        year += 100;
    return year;
}

QDate parseNorwegianDate(const QString& text, const QDate& today) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})[./-](\d{1,2})(?:[./-](\d{2}|\d{4}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QString yearText = m.captured(3);
    int year = yearText.isEmpty() ? today.year() : yearText.toInt();
    if (yearText.size() == 2)
        year = expandTwoDigitYear(year, today.year());
    // The pattern checks only the shape; QDate rejects days such as 31.2, so the result may be
    // invalid.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QDate parseIsoDate(QStringView text) {
    const QStringView date = text.left(10);
    const auto digit = [&date](qsizetype i) { return date[i].unicode() - u'0'; };
    const auto isDigit = [&date](qsizetype i) { return date[i] >= u'0' && date[i] <= u'9'; };
    // The length test must come first, since the indexing after it needs ten characters.
    if (date.size() == 10 && date[4] == u'-' && date[7] == u'-' && isDigit(0) && isDigit(1) &&
        isDigit(2) && isDigit(3) && isDigit(5) && isDigit(6) && isDigit(8) && isDigit(9))
        return QDate(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3),
                     digit(5) * 10 + digit(6), digit(8) * 10 + digit(9));
    return QDate::fromString(date, Qt::ISODate);
}

QString formatNorwegianDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void useNorwegianFormats() {
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}
