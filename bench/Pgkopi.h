#pragma once

// The floors' own way of writing many rows into PostgreSQL: one COPY through libpq, the rows in
// COPY's text format (what a plain loader does; the program's path is measured against it).

#include "platform/db/Database.h"

#include <QDate>
#include <QSqlDriver>
#include <QVariant>
#include <QVector>

#include <libpq-fe.h>

namespace Benchtall {

// One value as a field of COPY's text format: \N for null, dates as ISO dates, and the format's
// own characters escaped.
inline QByteArray copyFelt(const QVariant& v) {
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
        return QByteArrayLiteral("\\N");
    if (v.typeId() == QMetaType::QByteArray)
        return "\\\\x" + v.toByteArray().toHex();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate).toUtf8()
                                    : QByteArrayLiteral("\\N");
    if (v.typeId() == QMetaType::Double)
        return QByteArray::number(v.toDouble(), 'g', 17);
    QByteArray ut;
    for (const char c : v.toString().normalized(QString::NormalizationForm_C).toUtf8()) {
        switch (c) {
        case '\\':
            ut += "\\\\";
            break;
        case '\t':
            ut += "\\t";
            break;
        case '\n':
            ut += "\\n";
            break;
        case '\r':
            ut += "\\r";
            break;
        default:
            ut += c;
        }
    }
    return ut;
}

// The rows copied into `tabell` as a plain loader does on PostgreSQL: one COPY, the rows
// streamed in COPY's text format.
inline void kopierInn(Database& db, const QString& tabell, const QString& kolonner,
                      const QVector<QVariantList>& rader) {
    const QVariant handle = db.connection().driver()->handle();
    // Qt names the type by libpq's struct ("pg_conn*") or its typedef, by version.
    const QByteArray typ = handle.typeName();
    if (typ != "PGconn*" && typ != "pg_conn*")
        qFatal("bench: no libpq connection (%s)", typ.constData());
    PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
    PGresult* start = PQexec(
        pg, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tabell, kolonner).toUtf8().constData());
    if (PQresultStatus(start) != PGRES_COPY_IN)
        qFatal("bench: COPY: %s", PQerrorMessage(pg));
    PQclear(start);
    QByteArray data;
    for (const QVariantList& rad : rader) {
        for (qsizetype i = 0; i < rad.size(); ++i)
            data += (i ? "\t" : "") + copyFelt(rad[i]);
        data += '\n';
    }
    if (PQputCopyData(pg, data.constData(), int(data.size())) != 1 ||
        PQputCopyEnd(pg, nullptr) != 1)
        qFatal("bench: COPY: %s", PQerrorMessage(pg));
    bool ok = true;
    while (PGresult* r = PQgetResult(pg)) {
        ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    if (!ok)
        qFatal("bench: COPY: %s", PQerrorMessage(pg));
}

} // namespace Benchtall
