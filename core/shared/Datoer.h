#pragma once

// Dates and times: leniently typed dates and their written forms.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// A date text that can't be read where the caller relies on having one.
class KonverteringsFeil : public std::runtime_error {
public:
    explicit KonverteringsFeil(const QString& melding)
        : std::runtime_error(melding.toStdString()), m_melding(melding) {}
    const QString& melding() const { return m_melding; }

private:
    QString m_melding;
};

// Reads a leniently typed date: "5" (day of this month), "0512" (day and month of this year),
// "051224", "05121924", and d.m[.y] with ",", "-", "/" or "." between the parts. Sets `ok`;
// a text that is not a date gives `idag`.
QDate TolkDato(const QString& tekst, bool& ok, const QDate& idag = QDate::currentDate());
// The date text as year, `skille`, two-digit month, `skille`, two-digit day. Throws
// KonverteringsFeil when the text is not a date.
QString DatoTilAarMndDag(const QString& datoTekst, const QString& skille,
                         const QDate& idag = QDate::currentDate());
// The date text rewritten with `skille`: format 1 month-day-year, 2 day-month-year,
// 3 year-month-day (day and month in two digits); other formats give "". Throws
// KonverteringsFeil when the text is not a date.
QString FormaterDato(const QString& datoTekst, const QString& skille, int format,
                     const QDate& idag = QDate::currentDate());
// The school year `n` years after the one `skoleAr` starts with ("2024-2025", -1 gives
// "2023-2024"). When its first four characters are no year (or 0), AktivtSkoleAr's are used.
QString SkoleArTekst(const QString& skoleAr, int n);
