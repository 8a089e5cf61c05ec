// SPDX-License-Identifier: GPL-3.0-or-later
// The main function of the window tests: `ui_tests CLASS [Qt Test options]` runs the
// test class CLASS as QTEST_MAIN would; `ui_tests` alone lists the classes.
#include "ui_test_main.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace mqtest {

namespace {

std::map<std::string, std::function<std::unique_ptr<QObject>()>>& Registry() {
    static std::map<std::string, std::function<std::unique_ptr<QObject>()>> tests;
    return tests;
}

}  // namespace

bool RegisterUiTest(const char* name, std::function<std::unique_ptr<QObject>()> make) {
    Registry().emplace(name, std::move(make));
    return true;
}

}  // namespace mqtest

int main(int argc, char** argv) {
    const auto& tests = mqtest::Registry();
    const auto test = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options]; the classes:\n", argv[0]);
        for (const auto& [name, make] : tests) std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class's name stands where QTest expects the program's name.
    ++argv;
    --argc;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> object = test->second();
    return QTest::qExec(object.get(), argc, argv);
}
