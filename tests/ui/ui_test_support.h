// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A throw-away program setup for the designer's window tests: an application
// folder with the language table, the seed lists and the test's own default
// projects, a fresh data folder that has already made its first-start choice,
// and the scripted UI services. Nothing touches the real home folder.
// Also the small pieces several window tests share.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "fake_ui_services.h"
#include "model/reporter.h"
#include "model/text_keys.h"
#include "settings/language.h"
#include "settings/program_settings.h"
#include "test_paths.h"
#include "ui/main_window.h"
#include "ui/ui_services.h"

// A language key as a column of a data-driven test.
Q_DECLARE_METATYPE(mq::TextKey)

namespace mqtest {

// Puts an editor's document in the state a test starts from, as a load would:
// the change is no step of its history, the document counts as unmodified, and
// the controls bound to it show it.
template <class Change>
void Arrange(mq::ui::DocumentEditor& editor, Change change) {
    mq::Document document = editor.Doc();
    change(document);
    editor.Replace(std::move(document));
}
template <class Change>
void Arrange(mq::ui::MainWindow& window, Change change) {
    Arrange(window.Editor(), change);
}

// The text of a key in the program's own language table.
inline QString LangText(const char* language, const char* key) {
    return QString::fromStdString(mq::LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini").Text(language, key));
}
inline QString LangText(const char* language, mq::TextKey key) { return LangText(language, mq::KeyText(key).c_str()); }
inline QString German(const char* key) { return LangText("Deutsch", key); }
inline QString German(mq::TextKey key) { return LangText("Deutsch", key); }

// The interface languages, with the codes that name their screenshots.
struct ScreenshotLanguage {
    const char* language;
    const char* code;
};
inline constexpr ScreenshotLanguage kScreenshotLanguages[] = {
    {"Deutsch", "de"}, {"English", "en"}, {"Fran\xC3\xA7" "ais", "fr"}, {"Italiano", "it"}};

// Appends a field of the class to the document.
template <class Field>
Field& AddField(mq::Document& doc, const char* name, const char* label = "", bool required = false,
                const char* errorMessage = "") {
    auto field = std::make_unique<Field>();
    field->name = name;
    field->label = label;
    field->required = required;
    field->errorMessage = errorMessage;
    return static_cast<Field&>(doc.fields.Add(std::move(field)));
}

// The items of a drop-down list, in order.
inline QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

// Shows a main window and stops its start-up timer, so the start-up document never comes.
inline void ShowWithoutStartupDocument(mq::ui::MainWindow& window) {
    window.show();
    window.findChild<QTimer*>("StartupTimer")->stop();
}
// A main window on screen whose start-up document never comes.
inline std::unique_ptr<mq::ui::MainWindow> ShownWindow() {
    auto window = std::make_unique<mq::ui::MainWindow>();
    ShowWithoutStartupDocument(*window);
    return window;
}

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
        mq::ProgramSettings::SetInstance(nullptr);
        mq::ui::SetUiServices(nullptr);
    }
    DesignerSandbox(const DesignerSandbox&) = delete;
    DesignerSandbox& operator=(const DesignerSandbox&) = delete;

    // What a page export reads beside the program: the page templates, the calendar and the captcha files.
    void CopyPageResources() {
        QDir(AppFolder()).mkpath("cal");
        QDir(AppFolder()).mkpath("captcha");
        QDir(AppFolder()).mkpath("check");
        for (const char* name : {"template.htm", "template_bootstrap.htm", "cal/cal.js", "cal/cal.css",
                                 "cal/cal_bootstrap.js", "cal/cal_bootstrap.css", "captcha/captcha_html.html",
                                 "captcha/captcha_bootstrap.html", "captcha/captcha_refresh.js",
                                 "check/check_accessible.js"})
            CopyInto(QString(MQ_RESOURCE_DIR) + "/" + name, AppFile(name));
    }

    // A new settings object over the same folders, as a new program run would make.
    void Install() {
        mq::ProgramSettings::SetInstance(std::make_unique<mq::ProgramSettings>(
            mq::AppFolders(AppFolder().toStdString(), DataFolder().toStdString()), reporter));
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
