#include "schema/TemplateData.h"

#include "platform/db/Database.h"
#include "platform/text/Csv.h"
#include "schema/Catalogue.h"
#include "schema/TemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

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

QString templateVersion() {
    return QString::fromUtf8(kTemplateVersion);
}

// Long texts (the rich-text page templates) are kept beside the CSV, one file per row and column:
// folder <table>/ holds <Id>.<column>.html. Every file must name a row and a column of its table.
void readColumnFiles(const QDir& dir, TableRows& t) {
    const QDir folder(dir.filePath(t.table));
    if (!folder.exists())
        return;
    const int idColumn = t.columns.indexOf(QStringLiteral("Id"));
    if (idColumn < 0)
        fail(QStringLiteral("%1.csv: kolonnen Id mangler").arg(t.table));
    for (const QFileInfo& fi :
         folder.entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QStringList parts = fi.fileName().split(u'.');
        int row = -1;
        for (int r = 0; r < t.rows.size() && parts.size() == 3; ++r)
            if (t.rows[r].value(idColumn).toString() == parts[0])
                row = r;
        if (row < 0)
            fail(QStringLiteral("%1: ingen rad med denne Id i %2.csv").arg(fi.filePath(), t.table));
        if (!tableOf(t.table).field(parts[1]))
            fail(QStringLiteral("%1: ukjent kolonne %2").arg(fi.filePath(), parts[1]));
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Kan ikke lese %1").arg(fi.filePath()));
        int column = t.columns.indexOf(parts[1]);
        if (column < 0) {
            t.columns << parts[1];
            for (QVariantList& r : t.rows)
                r << QVariant();
            column = t.columns.size() - 1;
        }
        t.rows[row][column] = QString::fromUtf8(f.readAll()).trimmed();
    }
}

void readCsvFolder(const QString& folder, QVector<TableRows>& out) {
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
        TableRows t{fi.completeBaseName(), data.header, data.rows};
        readColumnFiles(dir, t);
        out.append(t);
    }
}

// How the user knows the database: the server's database, or the file.
QString nameOf(const Database& db) {
    const ConnectionParams& p = db.params();
    if (db.kind() == ServerKind::Remote)
        return QStringLiteral("«%1» på %2").arg(p.database, p.host);
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(p.sqliteFile()));
}

void refuseUnlessEmpty(Database& db) {
    switch (databaseContent(db)) {
    case DatabaseContent::Empty:
        return;
    case DatabaseContent::School:
        throw DbError(QStringLiteral("Databasen %1 har allerede tabellene til Orv Skole. "
                                     "Ingenting er skrevet i den: programmet oppgraderer den "
                                     "selv når noen logger på.")
                          .arg(nameOf(db)),
                      DbError::Kind::Validation);
    case DatabaseContent::Foreign:
        throw DbError(QStringLiteral("Databasen %1 er ikke tom, og den er ikke en database for "
                                     "Orv Skole. Ingenting er skrevet i den. Oppgi en ny, tom "
                                     "database.")
                          .arg(nameOf(db)),
                      DbError::Kind::Validation);
    }
}

} // namespace

QVector<TableRows> readTemplateRows(const QString& referenceCsvFolder,
                                    const QString& registerFolder) {
    QVector<TableRows> rows;
    readCsvFolder(referenceCsvFolder, rows);
    QVector<TableRows> registers;
    QString error;
    if (!readReferenceRegisters(registerFolder, registers, &error))
        fail(error);
    rows += registers;
    return rows;
}

QVector<TableRows> readTemplateRows(Database& templateDb) {
    QVector<TableRows> out;
    for (const TableDef& full : Catalogue::instance().tables()) {
        const TableDef stored = templateDb.describeTable(full.name); // no fields when missing
        TableRows t{full.name, {}, {}};
        for (const FieldDef& f : full.atVersion(templateVersion()).fields)
            if (stored.field(f.name))
                t.columns << f.name;
        if (t.columns.isEmpty())
            continue;
        QSqlQuery q = templateDb.exec(QStringLiteral("SELECT %1 FROM %2")
                                          .arg(t.columns.join(QStringLiteral(", ")), full.name));
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < t.columns.size(); ++c)
                row << q.value(c);
            t.rows << row;
        }
        if (!t.rows.isEmpty())
            out << t;
    }
    return out;
}

DatabaseContent databaseContent(Database& db) {
    if (db.tables().isEmpty())
        return DatabaseContent::Empty;
    const QString check = QStringLiteral("Verifiser");
    if (db.hasTable(check) && db.hasColumn(check, QStringLiteral("Kode")) &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Verifiser WHERE Kode = 'System'")).toInt() >
            0)
        return DatabaseContent::School;
    return DatabaseContent::Foreign;
}

void writeTemplate(Database& db, const QVector<TableRows>& rows) {
    Transaction tx(db);
    refuseUnlessEmpty(db);
    db.prepare();
    createTables(db, Catalogue::instance(), templateVersion());
    for (const TableRows& t : rows)
        loadRows(db, tableOf(t.table), t.columns, t.rows);
    tx.commit();
}

void writeTemplate(Database& db, const QString& referenceCsvFolder, const QString& registerFolder) {
    writeTemplate(db, readTemplateRows(referenceCsvFolder, registerFolder));
}

} // namespace Schema
