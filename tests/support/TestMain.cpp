#include "TestMain.h"

#include "platform/ui/Programskrift.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>

namespace TestRegistry {

static std::map<QString, Factory>& registry() {
    static std::map<QString, Factory> r;
    return r;
}

bool add(const char* name, Factory factory) {
    registry()[QString::fromUtf8(name)] = std::move(factory);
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

// "--klasser" prints the registered classes, one a line, and runs nothing: CTest makes a test of
// each.
static bool listClasses(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--klasser") != 0)
        return false;
    for (const auto& entry : TestRegistry::registry())
        std::printf("%s\n", entry.first.toUtf8().constData());
    return true;
}

int main(int argc, char** argv) {
    if (listClasses(argc, argv))
        return 0;
    QApplication app(argc, argv);
    BrukProgramskrift(); // the program's font: the tests count on its metrics
    const QStringList args = QCoreApplication::arguments();
    int failed = 0;
    for (const auto& [name, factory] : TestRegistry::registry()) {
        std::unique_ptr<QObject> test = factory();
        failed += runTestObject(test.get(), name, args);
    }
    return failed;
}
