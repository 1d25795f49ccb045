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
//
//   mkdb --tilgangskode
//       asks twice for the 7-character access code of the system dialog's service page (not
//       shown while typed on a terminal) and prints the line "Tilgangskode=<hash>" to put in
//       the [ORVys] section of OrvSkole.ini. Only the salted hash is printed.

#include "platform/db/Database.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/PasswordHash.h"
#include "schema/ServerSettings.h"
#include "schema/TemplateData.h"
#include "schema/Tjenerfeil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <exception>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

int usage() {
    QTextStream(stderr) << "Bruk: mkdb <utmappe> <referansemappe> <registermappe>\n"
                           "      mkdb --server \"host=… port=… dbname=… user=…\" "
                           "[<referansemappe> <registermappe>]\n"
                           "      mkdb --tilgangskode\n";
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
    auto fase = Schema::Tjenerfase::Tilkobling;
    try {
        Database db;
        db.open(p);
        fase = Schema::Tjenerfase::Skriving;
        Schema::writeTemplate(db, csv, registers);
    } catch (const DbError& e) {
        // What failed in Norwegian, then the server's own text on a line of its own.
        const Schema::Tjenerfeil feil = Schema::beskrivTjenerfeil(e, p, fase);
        QTextStream err(stderr);
        err << "mkdb: " << feil.hva << "\n";
        if (!feil.tjenerensTekst.isEmpty())
            err << "Svar fra PostgreSQL: " << feil.tjenerensTekst << "\n";
        return 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "mkdb: " << QString::fromStdString(e.what()) << "\n";
        return 1;
    }
    QTextStream(stdout) << "Maldatabasen er skrevet i databasen «" << p.database << "» på "
                        << p.host << ".\n";
    return 0;
}

// Echo of the terminal off while it lives (nothing when the input is not a terminal).
class UtenEkko {
public:
    UtenEkko() {
#ifdef Q_OS_UNIX
        m_terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_for) == 0;
        if (m_terminal) {
            termios uten = m_for;
            uten.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &uten);
        }
#endif
    }
    ~UtenEkko() {
#ifdef Q_OS_UNIX
        if (m_terminal) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_for);
            QTextStream(stderr) << "\n";
        }
#endif
    }
    UtenEkko(const UtenEkko&) = delete;
    UtenEkko& operator=(const UtenEkko&) = delete;

private:
#ifdef Q_OS_UNIX
    termios m_for{};
    bool m_terminal = false;
#endif
};

// The service page takes a code of exactly this many characters (TFRM_System).
constexpr int kTilgangskodeLengde = 7;

int writeAccessCode() {
    QTextStream inn(stdin);
    QTextStream err(stderr);
    const auto spor = [&](const char* tekst) {
        err << tekst << Qt::flush;
        const UtenEkko stille;
        return inn.readLine();
    };
    const QString kode = spor("Tilgangskode (7 tegn): ");
    const QString igjen = spor("Gjenta tilgangskoden: ");
    if (kode.size() != kTilgangskodeLengde) {
        err << "mkdb: tilgangskoden må ha nøyaktig " << kTilgangskodeLengde << " tegn.\n";
        return 1;
    }
    if (kode != igjen) {
        err << "mkdb: kodene er ikke like.\n";
        return 1;
    }
    QTextStream(stdout) << "Tilgangskode=" << PasswordHash::hash(kode) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == u"--tilgangskode")
        return args.size() == 2 ? writeAccessCode() : usage();
    if (args.size() >= 2 && args[1] == u"--server")
        return args.size() == 3 || args.size() == 5 ? writeServer(args) : usage();
    if (args.size() != 4)
        return usage();
    return writeTemplateFolder(args);
}
