// gendb: makes a municipality's school database from a seed, on SQLite or PostgreSQL.
//
//   gendb [--small] [--seed N] [--schools N] [--years N] [--last-year YYYY] [--enrolments N]
//         [--grades N] <data folder>
//   gendb ... --server host=<host> port=<port> database=<name> user=<user>
//
// SQLite: the data folder gets a copy of the built template as Skole.db, then the rows.
// PostgreSQL: an empty database first gets the template written into it; the password, when
// one is needed, is read from the environment variable SKOLE_DB_PASSWORD, never from the
// command line.

#include "tools/gendb/MunicipalDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <exception>

namespace {

ConnectionParams serverParams(const QString& spec) {
    ConnectionParams p;
    p.kind = ServerKind::Remote;
    for (const QString& part : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        const QString value = part.section(u'=', 1);
        if (key == u"host")
            p.host = value;
        else if (key == u"port")
            p.port = value.toInt();
        else if (key == u"database")
            p.database = value;
        else if (key == u"user")
            p.user = value;
    }
    p.password = qEnvironmentVariable("SKOLE_DB_PASSWORD");
    return p;
}

Gendb::Options options(const QCommandLineParser& a) {
    Gendb::Options o =
        a.isSet(QStringLiteral("small")) ? Gendb::Options::small() : Gendb::Options();
    auto number = [&](const char* name, auto& field) {
        if (a.isSet(QString::fromUtf8(name)))
            field = a.value(QString::fromUtf8(name)).toLongLong();
    };
    number("seed", o.seed);
    number("schools", o.schools);
    number("years", o.years);
    number("last-year", o.lastYear);
    number("enrolments", o.enrolments);
    number("grades", o.grades);
    return o;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser a;
    a.setApplicationDescription(QStringLiteral("Lager en kommunes skoledatabase fra et frø."));
    a.addHelpOption();
    a.addOptions({{QStringLiteral("small"), QStringLiteral("En liten database (for tester).")},
                  {QStringLiteral("seed"), QStringLiteral("Frø (19)."), QStringLiteral("n")},
                  {QStringLiteral("schools"), QStringLiteral("Skoler (20)."), QStringLiteral("n")},
                  {QStringLiteral("years"), QStringLiteral("Skoleår (15)."), QStringLiteral("n")},
                  {QStringLiteral("last-year"), QStringLiteral("Siste skoleårs første år (2026)."),
                   QStringLiteral("yyyy")},
                  {QStringLiteral("enrolments"), QStringLiteral("Elevår i alt (139000)."),
                   QStringLiteral("n")},
                  {QStringLiteral("grades"), QStringLiteral("Karakterrader (2000000)."),
                   QStringLiteral("n")},
                  {QStringLiteral("template"), QStringLiteral("Maldatabasen (SQLite)."),
                   QStringLiteral("fil"), Gendb::builtTemplate()},
                  {QStringLiteral("server"),
                   QStringLiteral("PostgreSQL: \"host=… port=… database=… user=…\"."),
                   QStringLiteral("spec")}});
    a.addPositionalArgument(QStringLiteral("datamappe"),
                            QStringLiteral("SQLite: mappen for Skole.db."));
    a.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        Database db;
        if (a.isSet(QStringLiteral("server"))) {
            db.open(serverParams(a.value(QStringLiteral("server"))));
            if (Gendb::writeTemplateIfEmpty(db, Gendb::referenceCsvFolder(),
                                            Gendb::registerFolder()))
                out << "gendb: maldatabasen er skrevet inn\n";
        } else {
            if (a.positionalArguments().size() != 1)
                a.showHelp(2);
            const QString mappe = a.positionalArguments().first();
            Gendb::copyTemplate(a.value(QStringLiteral("template")), mappe);
            ConnectionParams p;
            p.dataFolder = mappe;
            db.open(p);
        }
        QElapsedTimer tid;
        tid.start();
        const Gendb::Counts c = Gendb::generate(db, options(a));
        out << "gendb: " << c.summary() << "\n"
            << "gendb: " << QString::number(tid.elapsed() / 1000.0, 'f', 1) << " s, sjekksum "
            << c.digest << "\n";
        return 0;
    } catch (const DbError& e) {
        err << "gendb: " << e.message() << "\n" << e.detail() << "\n";
    } catch (const std::exception& e) {
        err << "gendb: " << e.what() << "\n";
    }
    return 1;
}
