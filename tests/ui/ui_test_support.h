#pragma once
// A throw-away program setup for the designer's window tests: an application
// folder with the language table, the seed lists and the test's own default
// projects, a fresh data folder that has already made its first-start choice,
// and the scripted UI services. Nothing touches the real home folder.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "fake_ui_services.h"
#include "model/reporter.h"
#include "settings/program_settings.h"
#include "test_paths.h"
#include "ui/ui_services.h"

namespace mqtest {

class DesignerSandbox {
public:
    // `defaults`: the fixture default projects (tests/fixtures/ui) to put beside the program.
    explicit DesignerSandbox(const QStringList& defaults = {"default_de.qvf", "default_Deutsch.qvf", "default_en.qvf"},
                             const char* language = "Deutsch", bool firstStart = false) {
        for (const char* name : {"lang.ini", "formmailers.xml", "vorlagen.xml"})
            CopyInto(QString(MQ_RESOURCE_DIR) + "/" + name, AppFile(name));
        for (const QString& name : defaults) CopyInto(Fixture(name), AppFile(name));
        // The pictures, when they are there, so that windows look as they do in the program.
        const QDir icons(QString(MQ_RESOURCE_DIR) + "/icons");
        if (icons.exists() && QDir(AppFolder()).mkpath("icons")) {
            for (const QString& name : icons.entryList({"*.svg"}, QDir::Files))
                QFile::copy(icons.filePath(name), AppFile("icons/" + name));
        }
        Install();
        if (!firstStart) mq::ProgramSetting().SetInitialLanguage(language);
        auto services = std::make_unique<FakeUiServices>();
        fake = services.get();
        mq::ui::SetUiServices(std::move(services));
    }
    ~DesignerSandbox() {
        mq::TProgramSettings::SetInstance(nullptr);
        mq::ui::SetUiServices(nullptr);
    }
    DesignerSandbox(const DesignerSandbox&) = delete;
    DesignerSandbox& operator=(const DesignerSandbox&) = delete;

    // A new settings object over the same folders, as a new program run would make.
    void Install() {
        mq::TProgramSettings::SetInstance(std::make_unique<mq::TProgramSettings>(
            mq::TQVPlatform(AppFolder().toStdString(), DataFolder().toStdString()), reporter));
    }

    QString AppFolder() const { return app.path() + "/"; }
    QString DataFolder() const { return data.path() + "/mailquill/"; }
    QString AppFile(const QString& name) const { return AppFolder() + name; }
    QString DataFile(const QString& name) const { return DataFolder() + name; }
    // A folder of the test's own for project files.
    QString WorkFile(const QString& name) const { return work.path() + "/" + name; }

    static QString Fixture(const QString& name) { return QString(MQ_FIXTURE_DIR) + "/ui/" + name; }
    static void CopyInto(const QString& from, const QString& to) {
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from + " -> " + to));
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir app;
    QTemporaryDir data;
    QTemporaryDir work;
    mq::RecordingReporter reporter;
    FakeUiServices* fake = nullptr;
};

}  // namespace mqtest
