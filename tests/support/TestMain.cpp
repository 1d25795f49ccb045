#include "TestMain.h"

int runTestObject(QObject* test, const QStringList& args) {
    const QString prefix = QString::fromLatin1(test->metaObject()->className()) + "::";
    QStringList own{args.value(0)};
    bool anySelected = false;
    bool mine = false;
    for (const QString& a : args.mid(1)) {
        if (a.contains(QStringLiteral("::"))) {
            anySelected = true;
            if (a.startsWith(prefix)) {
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
