#include "schema/TemplateData.h"

#include "platform/db/Database.h"
#include "platform/text/Csv.h"
#include "schema/Catalogue.h"
#include "schema/ReferenceRegisters.h"
#include "schema/TemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace Schema {

namespace {

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

const TableDef& tableOf(const QString& name) {
    const TableDef* t = Catalogue::instance().table(name);
    if (!t)
        fail(QStringLiteral("Ukjent tabell: %1").arg(name));
    return *t;
}

void loadCsvFolder(Database& db, const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists())
        fail(QStringLiteral("Finner ikke mappen %1").arg(folder));
    for (const QFileInfo& fi :
         dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Kan ikke lese %1").arg(fi.filePath()));
        CsvData data;
        QString error;
        if (!parseCsv(f.readAll(), data, &error))
            fail(QStringLiteral("%1: %2").arg(fi.fileName(), error));
        loadRows(db, tableOf(fi.completeBaseName()), data.header, data.rows);
    }
}

void loadRegisters(Database& db, const QString& folder) {
    QVector<TableRows> registers;
    QString error;
    if (!readReferenceRegisters(folder, registers, &error))
        fail(error);
    for (const TableRows& r : registers)
        loadRows(db, tableOf(r.table), r.columns, r.rows);
}

} // namespace

void writeTemplate(Database& db, const QString& referenceCsvFolder, const QString& registerFolder) {
    createTables(db, Catalogue::instance(), QString::fromUtf8(kTemplateVersion));
    loadCsvFolder(db, referenceCsvFolder);
    loadRegisters(db, registerFolder);
}

} // namespace Schema
