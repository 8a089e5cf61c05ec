// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The designer's window tests are one program, so the windows and Qt are linked
// once; each test file is still its own test run (its own process, its own
// entry in ctest). MQ_UI_TEST(Class) takes the place of QTEST_MAIN(Class): it
// names the class to the program, which runs the one its first argument names.
#include <QObject>

#include <functional>
#include <memory>

namespace mqtest {

// Registers a test class under its name; returns true so it can seed a static.
bool RegisterUiTest(const char* name, std::function<std::unique_ptr<QObject>()> make);

}  // namespace mqtest

#define MQ_UI_TEST(Class)                                                                            \
    namespace {                                                                                      \
    const bool registered##Class =                                                                   \
        ::mqtest::RegisterUiTest(#Class, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); }); \
    }
