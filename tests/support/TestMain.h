#pragma once

// Runs several QtTest classes in one program; the exit code counts the failed classes.
// Arguments "Class::function" select functions of that class only; other classes are skipped.

#include <QApplication>
#include <QTest>

#include <memory>

int runTestObject(QObject* test, const QStringList& args);

template <typename... Tests>
int runTests(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int failed = 0;
    ((failed += runTestObject(std::make_unique<Tests>().get(), args)), ...);
    return failed;
}

#define SKOLE_TEST_MAIN(...)                                                                     \
    int main(int argc, char** argv) { return runTests<__VA_ARGS__>(argc, argv); }
