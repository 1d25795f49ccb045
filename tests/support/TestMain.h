#pragma once

// Each test program runs every QtTest class registered in it with SKOLE_TEST(Class), in name
// order. Arguments "Class::function" select functions of that class only; other classes are
// skipped. The exit code counts the failed classes. A class registered with
// SKOLE_TEST_EACH_FUNCTION runs much longer than the others: CTest makes a test of each of its
// functions, so that they run side by side.

#include <QObject>

#include <functional>
#include <memory>

namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
bool add(const char* name, Factory factory, const QMetaObject* eachFunction = nullptr);
} // namespace TestRegistry

#define SKOLE_TEST(Class)                                                                          \
    static const bool skole_registered_##Class =                                                   \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); })

#define SKOLE_TEST_EACH_FUNCTION(Class)                                                            \
    static const bool skole_registered_##Class = TestRegistry::add(                                \
        #Class, [] { return std::unique_ptr<QObject>(new Class); }, &Class::staticMetaObject)
