#include "core/shared/Datoer.h"

#include "core/shared/UDataDef.h"

#include "platform/text/NorDate.h"

namespace {

// Typed shorthands become "d.m" or "d.m.y" before the date is read.
QString utvidDatoTekst(QString tekst, const QDate& idag) {
    tekst = tekst.trimmed();
    for (const QChar skille : {u',', u'-', u'/'})
        tekst.replace(skille, u'.');
    if (tekst.contains(u'.'))
        return tekst;
    switch (tekst.size()) {
    case 0:
    case 1:
    case 2:
        return tekst + u'.' + QString::number(idag.month());
    case 4:
        return tekst.insert(2, u'.');
    case 6:
    case 8:
        return tekst.insert(4, u'.').insert(2, u'.');
    default:
        return tekst;
    }
}

QDate lesDato(const QString& datoTekst, const QDate& idag) {
    const QDate dato = parseNorwegianDate(datoTekst, idag);
    if (!dato.isValid())
        throw KonverteringsFeil(QStringLiteral("'%1' er ikke en gyldig dato").arg(datoTekst));
    return dato;
}

QString toSifret(int tall) {
    return QStringLiteral("%1").arg(tall, 2, 10, QLatin1Char('0'));
}

} // namespace

QDate TolkDato(const QString& tekst, bool& ok, const QDate& idag) {
    const QDate dato = parseNorwegianDate(utvidDatoTekst(tekst, idag), idag);
    ok = dato.isValid();
    return ok ? dato : idag;
}

QString DatoTilAarMndDag(const QString& datoTekst, const QString& skille, const QDate& idag) {
    return FormaterDato(datoTekst, skille, 3, idag);
}

QString FormaterDato(const QString& datoTekst, const QString& skille, int format,
                     const QDate& idag) {
    const QDate dato = lesDato(datoTekst, idag);
    const QString aar = QString::number(dato.year());
    const QString mnd = toSifret(dato.month());
    const QString dag = toSifret(dato.day());
    switch (format) {
    case 1:
        return mnd + skille + dag + skille + aar;
    case 2:
        return dag + skille + mnd + skille + aar;
    case 3:
        return aar + skille + mnd + skille + dag;
    default:
        return {};
    }
}

QString SkoleArTekst(const QString& skoleAr, int n) {
    bool ok = false;
    int start = skoleAr.left(4).toInt(&ok);
    if (!ok || start == 0)
        start = AktivtSkoleAr.left(4).toInt();
    return QStringLiteral("%1-%2").arg(start + n).arg(start + n + 1);
}
