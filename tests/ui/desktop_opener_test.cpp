// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a file or an address to the desktop's opener: as one argument, without a
// shell, and a failure told by the opener's exit status, as xdg-open reports that it
// found no program for the target.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ui_test_main.h"
#include "ui/desktop_opener.h"

namespace desktop_opener_test {

using mq::ui::DesktopOpener;

namespace {

// An opener that writes the argument it was given beside itself and ends with `status`.
QString FakeOpener(const QTemporaryDir& dir, int status) {
    const QString path = dir.filePath("opener");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > \"%1\"\nexit %2\n")
                     .arg(dir.filePath("argument"))
                     .arg(status)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool OpenersRunning() { return !QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }

}  // namespace

class DesktopOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DesktopOpener::SetProgram(QString()); }

    void theOpenersExitStatusTellsWhetherAProgramShowedIt_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("shown") << 0 << false;
        QTest::newRow("no program for it") << 3 << true;
        QTest::newRow("the program failed") << 4 << true;
        QTest::newRow("any other failure") << 1 << true;
    }
    void theOpenersExitStatusTellsWhetherAProgramShowedIt() {
        QFETCH(int, status);
        QFETCH(bool, failed);
        QTemporaryDir dir;
        DesktopOpener::SetProgram(FakeOpener(dir, status));
        // Nothing of it is read by a shell: quotes, a command substitution, blanks.
        const QString file = dir.filePath("Hilfe $(touch pwned) 'x'.html");
        bool told = false;
        DesktopOpener::Open(QUrl::fromLocalFile(file), [&] { told = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!OpenersRunning(), 30000);
        QCOMPARE(told, failed);
        QFile argument(dir.filePath("argument"));
        QVERIFY(argument.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(argument.readAll()), file);
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
    }

    void anAddressGoesAsItStands() {
        QTemporaryDir dir;
        DesktopOpener::SetProgram(FakeOpener(dir, 0));
        bool told = false;
        DesktopOpener::Open(QUrl("https://www.firma.de/formmail.php?action=checkurl"), [&] { told = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!OpenersRunning(), 30000);
        QVERIFY(!told);
        QFile argument(dir.filePath("argument"));
        QVERIFY(argument.open(QIODevice::ReadOnly));
        QCOMPARE(argument.readAll(), QByteArray("https://www.firma.de/formmail.php?action=checkurl"));
    }

    void anOpenerThatCannotStartIsAFailure() {
        QTemporaryDir dir;
        DesktopOpener::SetProgram(dir.filePath("no-such-opener"));
        bool told = false;
        DesktopOpener::Open(QUrl("https://www.firma.de/"), [&] { told = true; });
        QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!OpenersRunning(), 30000);
    }
};

MQ_UI_TEST(DesktopOpenerTest)
}  // namespace desktop_opener_test
#include "desktop_opener_test.moc"
