#include "platform/text/NorDate.h"

#include <QLocale>
#include <QRegularExpression>

int expandTwoDigitYear(int twoDigitYear, int currentYear, int window) {
    const int first = currentYear - window;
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
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString formatNorwegianDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void useNorwegianFormats() {
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}
