// mkdb: writes the template database that a new installation starts from.
//
//   mkdb <output folder> <folder of our reference CSV files> <folder of the public registers>
//       writes Skole.db (SQLite) into the output folder. The database is written into a fresh
//       folder beside the output and moved into place only when complete, so a failed run
//       never leaves half a template.
//
//   mkdb --server "<keys>" [<folder of our reference CSV files> <folder of the registers>]
//       writes the same tables and rows into an empty PostgreSQL database, in one transaction.
//       Keys as the program's [Server] section: host, port, dbname, user (defaults localhost,
//       5432, skole, skole); the password comes from PGPASSWORD or ~/.pgpass, never from the
//       command line. The folders default to the ones the build used.

#include "platform/db/Database.h"
#include "platform/sys/IniFile.h"
#include "schema/ServerSettings.h"
#include "schema/TemplateData.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <exception>

namespace {

int usage() {
    QTextStream(stderr) << "Bruk: mkdb <utmappe> <referansemappe> <registermappe>\n"
                           "      mkdb --server \"host=… port=… dbname=… user=…\" "
                           "[<referansemappe> <registermappe>]\n";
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

// Runs `write`; a failure is printed in Norwegian and gives exit code 1.
template <typename Write> int reportFailures(Write write) {
    try {
        write();
        return 0;
    } catch (const DbError& e) {
        QTextStream err(stderr);
        err << "mkdb: " << e.message() << "\n";
        if (!e.detail().isEmpty())
            err << e.detail() << "\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << "mkdb: " << QString::fromStdString(e.what()) << "\n";
    }
    return 1;
}

int writeTemplateFolder(const QStringList& args) {
    const QString out = QDir(args[1]).absolutePath();
    const QString work = out + QStringLiteral(".tmp");
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        QTextStream(stderr) << "Kan ikke lage mappen " << work << "\n";
        return 1;
    }
    if (const int rc = reportFailures([&] { writeInto(work, args[2], args[3]); })) {
        QDir(work).removeRecursively();
        return rc;
    }
    QDir(out).removeRecursively();
    if (!QDir().rename(work, out)) {
        QTextStream(stderr) << "Kan ikke flytte " << work << " til " << out << "\n";
        return 1;
    }
    return 0;
}

// "host=… port=… dbname=… user=…" over the program's defaults; false on an unknown key.
bool serverParams(const QString& keys, ConnectionParams* p) {
    *p = Schema::serverConnection(IniFile::parse({}));
    p->password.clear(); // libpq's own: PGPASSWORD or ~/.pgpass
    // Look first, change only when the database is empty.
    p->prepareOnOpen = false;
    for (const QString& pair : keys.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = pair.left(eq);
        const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        bool ok = !value.isEmpty();
        if (key == u"host")
            p->host = value;
        else if (key == u"port")
            p->port = value.toInt(&ok);
        else if (key == u"dbname")
            p->database = value;
        else if (key == u"user")
            p->user = value;
        else
            ok = false;
        if (!ok) {
            QTextStream(stderr) << "mkdb: ukjent eller tom nøkkel «" << pair << "»\n";
            return false;
        }
    }
    return true;
}

int writeServer(const QStringList& args) {
    ConnectionParams p;
    if (!serverParams(args[2], &p))
        return usage();
    const QString csv = args.size() > 3 ? args[3] : QString::fromUtf8(SKOLE_TEMPLATE_CSV_DIR);
    const QString registers =
        args.size() > 4 ? args[4] : QString::fromUtf8(SKOLE_TEMPLATE_REGISTER_DIR);
    const int rc = reportFailures([&] {
        Database db;
        db.open(p);
        Schema::writeTemplate(db, csv, registers);
    });
    if (rc == 0)
        QTextStream(stdout) << "Maldatabasen er skrevet i databasen «" << p.database << "» på "
                            << p.host << ".\n";
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == u"--server")
        return args.size() == 3 || args.size() == 5 ? writeServer(args) : usage();
    if (args.size() != 4)
        return usage();
    return writeTemplateFolder(args);
}
