#include "TestMain.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Helvisning.h"
#include "platform/ui/Programskrift.h"
#include "platform/ui/Skjermsjekk.h"

#include <QApplication>
#include <QMetaMethod>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>

namespace TestRegistry {

struct Entry {
    Factory factory;
    const QMetaObject* eachFunction = nullptr;
};

static std::map<QString, Entry>& registry() {
    static std::map<QString, Entry> r;
    return r;
}

bool add(const char* name, Factory factory, const QMetaObject* eachFunction) {
    registry()[QString::fromUtf8(name)] = {std::move(factory), eachFunction};
    return true;
}

} // namespace TestRegistry

static int runTestObject(QObject* test, const QString& name, const QStringList& args) {
    const QString prefix = name + QStringLiteral("::");
    QStringList own{args.value(0)};
    bool anySelected = false;
    bool mine = false;
    for (const QString& a : args.mid(1)) {
        if (a.contains(QStringLiteral("::"))) {
            anySelected = true;
            if (a.startsWith(prefix)) {
                if (a.size() > prefix.size())
                    own << a.mid(prefix.size());
                mine = true;
            }
        } else {
            own << a;
        }
    }
    if (anySelected && !mine)
        return 0;
    return QTest::qExec(test, own) != 0 ? 1 : 0;
}

// The test functions of a class as QtTest finds them: its private slots without arguments, but
// for the set-up and clean-up slots and the data functions.
static QStringList testFunctions(const QMetaObject& meta) {
    static const QStringList setUp{"initTestCase", "initTestCase_data", "cleanupTestCase", "init",
                                   "cleanup"};
    QStringList functions;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        const QString name = QString::fromUtf8(m.name());
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Private &&
            m.parameterCount() == 0 && !name.endsWith(QStringLiteral("_data")) &&
            !setUp.contains(name))
            functions << name;
    }
    return functions;
}

// "--klasser" prints the registered classes, one a line, and runs nothing: CTest makes a test of
// each, and of each function ("Class::function") of a class registered to run them apart.
static bool listClasses(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--klasser") != 0)
        return false;
    for (const auto& [name, entry] : TestRegistry::registry()) {
        if (!entry.eachFunction) {
            std::printf("%s\n", name.toUtf8().constData());
            continue;
        }
        for (const QString& function : testFunctions(*entry.eachFunction))
            std::printf("%s::%s\n", name.toUtf8().constData(), function.toUtf8().constData());
    }
    return true;
}

int main(int argc, char** argv) {
    if (listClasses(argc, argv))
        return 0;
    QApplication app(argc, argv);
    BrukProgramskrift();        // the program's font: the tests count on its metrics
    Helvisning::installer(app); // as the program: whole titles and drop-down entries
    // Every message a test brings up is Norwegian: a system's own failure text in one (a
    // file's, the network's, the database engine's) fails the test that showed it.
    Dialogs::setWatcher([](const Dialogs::Question& q) {
        if (q.kind == u"dialog")
            return;
        for (const QString& tekst : {q.caption, q.text}) {
            const QString ord = Skjermsjekk::systemOrd(tekst);
            if (!ord.isEmpty() && QTest::currentTestFunction())
                QTest::qFail(
                    qPrintable(QStringLiteral("Systemtekst «%1» i meldingen: %2").arg(ord, tekst)),
                    __FILE__, __LINE__);
        }
    });
    const QStringList args = QCoreApplication::arguments();
    int failed = 0;
    for (const auto& [name, entry] : TestRegistry::registry()) {
        std::unique_ptr<QObject> test = entry.factory();
        failed += runTestObject(test.get(), name, args);
    }
    return failed;
}
