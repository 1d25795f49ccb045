// mkdb: writes the template database (Skole.db) that a new installation starts from.
//
//   mkdb <output folder> <folder of our reference CSV files> <folder of the public registers>
//
// The database is written into a fresh folder beside the output and moved into place only when
// complete, so a failed run never leaves half a template.

#include "platform/db/Database.h"
#include "schema/TemplateData.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTextStream>

#include <exception>

namespace {

int usage() {
    QTextStream(stderr) << "Bruk: mkdb <utmappe> <referansemappe> <registermappe>\n";
    return 2;
}

void writeInto(const QString& folder, const QString& csvFolder, const QString& registerFolder) {
    Database db;
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = folder;
    p.createIfMissing = true;
    db.open(p);
    Schema::writeTemplate(db, csvFolder, registerFolder);
    // One self-contained file: no write-ahead log beside it.
    db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    db.exec(QStringLiteral("VACUUM"));
    db.close();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return usage();
    const QString out = QDir(args[1]).absolutePath();
    const QString work = out + QStringLiteral(".tmp");
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        QTextStream(stderr) << "Kan ikke lage mappen " << work << "\n";
        return 1;
    }
    try {
        writeInto(work, args[2], args[3]);
    } catch (const DbError& e) {
        QTextStream(stderr) << "mkdb: " << e.message() << "\n" << e.detail() << "\n";
        QDir(work).removeRecursively();
        return 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "mkdb: " << QString::fromStdString(e.what()) << "\n";
        QDir(work).removeRecursively();
        return 1;
    }
    QDir(out).removeRecursively();
    if (!QDir().rename(work, out)) {
        QTextStream(stderr) << "Kan ikke flytte " << work << " til " << out << "\n";
        return 1;
    }
    return 0;
}
