#pragma once

// Runs several QtTest classes in one program; the exit code counts the failed classes.

#include <QApplication>
#include <QTest>

template <typename... Tests>
int runTests(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    ((failed += QTest::qExec(std::make_unique<Tests>().get(), argc, argv) != 0 ? 1 : 0), ...);
    return failed;
}

#define SKOLE_TEST_MAIN(...)                                                                     \
    int main(int argc, char** argv) { return runTests<__VA_ARGS__>(argc, argv); }
