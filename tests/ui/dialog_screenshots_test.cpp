// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: with MQ_SCREENSHOT_DIR set, saves pictures of the form-type
// chooser, the first-start language selection and the error dialog in every
// interface language, for looking at them and for the README.
#include <QTabWidget>
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include "ui_test_main.h"
#include "settings/program_settings.h"
#include "ui/error_dialog.h"
#include "ui/form_type_dialog.h"
#include "ui/language_selection.h"
#include "ui/main_window.h"
#include "ui/option_editor.h"
#include "ui/publish_dialogs.h"
#include "ui/publish_target_dialog.h"
#include "ui/receiver_written_dialog.h"
#include "ui/settings_dialogs.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace dialog_screenshots_test {

// Holds one slot that renders the form-type chooser, a run of dialogs and the main window's tabs
// into PNG files under MQ_SCREENSHOT_DIR; it checks only that each window is exposed and each file
// is saved.
class DialogScreenshots : public QObject {
    Q_OBJECT

private slots:
    // Works in three passes: every dialog once per entry of kScreenshotLanguages, then the main
    // window once per entry, and last the language selection a single time, saved without a
    // language code in its file name.
    void screenshots() {
        const QString folder = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        // An unset or empty variable skips the slot instead of failing it, so ordinary test runs
        // write no files.
        if (folder.isEmpty()) QSKIP("set MQ_SCREENSHOT_DIR to take screenshots");
        mqtest::DesignerSandbox sandbox;
        // Every formtype_*.png of the resource folder is copied to the same name under the
        // sandbox's AppFile before any dialog is built.
        for (const QString& picture : QDir(MQ_RESOURCE_DIR).entryList({"formtype_*.png"}, QDir::Files))
            mqtest::DesignerSandbox::CopyInto(QString(MQ_RESOURCE_DIR) + "/" + picture, sandbox.AppFile(picture));

        for (const auto& l : mqtest::kScreenshotLanguages) {
            // Each dialog below is constructed inside this loop after the language is set and
            // destroyed at the end of the pass, so every language gets fresh widgets.
            mq::ProgramSetting().SetLanguage(l.language);

            mq::ui::FormTypeDialog chooser;
            chooser.show();
            // Waiting for exposure before grab means the widget is shown and laid out when it is
            // painted; QVERIFY on save fails the slot if a PNG cannot be written.
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            QVERIFY(chooser.grab().save(folder + "/form_type_" + l.code + ".png"));

            mq::ui::ErrorDialog error(nullptr);
            // The error dialog gets its language set explicitly; its message joins two translated
            // texts, the second with three placeholders filled by a path, 12 and 7, and its
            // details follow an exception-class and message layout split by a CRLF.
            mq::ui::SetLanguage(&error);
            error.SetContent(mq::ui::LanguageText("txtMainFrmNoQVFile") + "\n\n" +
                                 mq::ui::LanguageText("txtOpenErrNoXml").arg("/home/anna/kontakt.qvf").arg(12).arg(7),
                             "Exception Class: EXMLReadError\r\nMessage:\"/home/anna/kontakt.qvf\" is not a "
                             "well-formed XML file: Start-end tags mismatch (line 12, column 7, at byte 301)");
            error.show();
            QVERIFY(QTest::qWaitForWindowExposed(&error));
            QVERIFY(error.grab().save(folder + "/error_dialog_" + l.code + ".png"));
            // Clicking btDetails unfolds the details, and the short wait lets the layout settle
            // before the second picture of the same dialog.
            error.findChild<QPushButton*>("btDetails")->click();
            QTest::qWait(20);
            QVERIFY(error.grab().save(folder + "/error_dialog_details_" + l.code + ".png"));

            // Takes a folder, one translated note, an address and a callback that answers every
            // string with an empty list.
            mq::ui::ReceiverWrittenDialog next("/home/anna/website/kontakt",
                                               {mq::ui::LanguageText("txtReceiverNoCopy")},
                                               "https://www.example.org/kontakt/formmail.php",
                                               [](const QString&) { return QStringList(); });
            next.show();
            QVERIFY(QTest::qWaitForWindowExposed(&next));
            QVERIFY(next.grab().save(folder + "/receiver_written_" + l.code + ".png"));

            mq::ui::ProgramSettingsDialog settings;
            settings.PrepareShow();
            settings.show();
            QVERIFY(QTest::qWaitForWindowExposed(&settings));
            QVERIFY(settings.grab().save(folder + "/program_settings_" + l.code + ".png"));

            // Filled target fields give the dialog a value to show for host, user, page folder and
            // page address.
            mq::PublishTarget target;
            target.host = "ssh.example.org";
            target.user = "anna";
            target.pageFolder = "/var/www/kontakt/";
            target.pageUrl = "https://www.example.org/kontakt/formular.html";
            mq::ui::PublishTargetDialog targetDialog(target);
            targetDialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&targetDialog));
            QVERIFY(targetDialog.grab().save(folder + "/publish_target_" + l.code + ".png"));

            mq::ui::PasswordDialog password(mq::ui::LanguageText("txtPublishAskPassword").arg("anna", "ssh.example.org"), true);
            password.show();
            QVERIFY(QTest::qWaitForWindowExposed(&password));
            QVERIFY(password.grab().save(folder + "/publish_password_" + l.code + ".png"));

            // The length 15 is passed because the literal begins with NUL bytes, where the const
            // char* constructor would stop; 32 copies of one byte follow.
            const std::string key = std::string("\0\0\0\x0bssh-ed25519", 15) + std::string(32, '\x07');
            // The error carries a host-key identity for port 22 with one fingerprint and three
            // empty members, plus a second, different fingerprint string.
            const mq::ServerIdentityError changed(
                "changed", "txtPublishChangedHostKey",
                {mq::ServerIdentity::Kind::HostKey, "ssh.example.org", 22, "ssh-ed25519", key,
                 "SHA256:5q7K5Ec+VJIdJQyn7ZqE0F/F9YgD7oxkOT54yH+l7Uw", {}, {}, {}},
                "SHA256:ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0");
            mq::ui::ServerIdentityDialog identity(changed);
            identity.show();
            QVERIFY(QTest::qWaitForWindowExposed(&identity));
            QVERIFY(identity.grab().save(folder + "/publish_identity_" + l.code + ".png"));

            // A plan with a published existing state, one added file, two kept files and two
            // shared entries of three strings each, both flagged false.
            mq::ConfigPlan plan;
            plan.existing = mq::ConfigPlan::Existing::Published;
            plan.added = {"kontakt.qvf"};
            plan.kept = {"bestellung.qvf", "newsletter.qvf"};
            plan.shared = {{{"key", "12", "77"}, false}, {{"from", "noreply@example.org", "noreply@www.example.org"}, false}};
            mq::ui::ConfigMergeDialog merge(plan);
            merge.show();
            QVERIFY(QTest::qWaitForWindowExposed(&merge));
            QVERIFY(merge.grab().save(folder + "/publish_config_" + l.code + ".png"));

            mq::ui::PublishDialog publish;
            mq::PublishProgress progress;
            // Seven of 25 files and 220 of 586 KiB, that is 225280 of 600064 bytes, put the
            // progress part-way through an upload.
            progress.step = mq::PublishProgress::Step::Uploading;
            progress.files = 7;
            progress.filesTotal = 25;
            progress.bytes = 220 * 1024;
            progress.bytesTotal = 586 * 1024;
            progress.file = "/var/www/kontakt/formmailer/lib/Config.php";
            publish.ShowProgress(progress);
            publish.show();
            QVERIFY(QTest::qWaitForWindowExposed(&publish));
            QVERIFY(publish.grab().save(folder + "/publish_progress_" + l.code + ".png"));
            using V = mq::CheckResult::Verdict;
            // ShowResults is given one summary line and five check rows mixing Pass, Note and Fail
            // verdicts; the 20 ms wait below gives it time to repaint before the grab.
            publish.ShowResults(
                {mq::ui::LanguageText("txtPublishUploaded").arg(25).arg(0)},
                {{V::Pass, "txtCheckPageServed", "https://www.example.org/kontakt/formular.html", "", "", ""},
                 {V::Pass, "txtCheckLinkTestRow", "Configuration file config.php present", "", "", ""},
                 {V::Note, "txtCheckLinkTestUnknown", "Data folder not served to visitors", "It lies in the served folder.", "", ""},
                 {V::Pass, "txtCheckCaptchaServed", "", "", "", ""},
                 {V::Fail, "txtCheckDataServed", "https://www.example.org/mailquill-data-7f3a/mailquill.sqlite",
                  "Apache/2.4.62", "", "txtAdviceApache"}});
            QTest::qWait(20);
            QVERIFY(publish.grab().save(folder + "/publish_results_" + l.code + ".png"));

            // The option string separates entries with '#', most of them two parts joined by '|',
            // the last one a single part; the second argument is true.
            mq::ui::OptionEditor choices("Deutschland|de#Schweiz|ch#\xC3\x96sterreich|at#Andere", true);
            choices.show();
            QVERIFY(QTest::qWaitForWindowExposed(&choices));
            QVERIFY(choices.grab().save(folder + "/option_editor_" + l.code + ".png"));
        }
        for (const auto& l : mqtest::kScreenshotLanguages) {
            mq::ProgramSetting().SetLanguage(l.language);
            mq::ui::MainWindow window;
            // A fixed size of 1000 by 720 gives every language's pictures the same dimensions.
            window.resize(1000, 720);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(250);  // past the start-up timer and its new document
            // The sample project is default_<code>.qvf from the resource folder, picked by the
            // pass's language code.
            window.LoadFile(QString(MQ_RESOURCE_DIR) + "/default_" + l.code + ".qvf", true);
            auto* tabs = window.findChild<QTabWidget*>();
            QVERIFY(tabs);
            // One picture per tab, named by index and language, so tab 2 of a language with code
            // xx becomes main_tab2_xx.png.
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QTest::qWait(20);
                QVERIFY(window.grab().save(folder + "/main_tab" + QString::number(i) + "_" + l.code + ".png"));
            }
        }
        // Taken once, after both loops, with whichever language the last pass set.
        mq::ui::LanguageSelectionDialog selection;
        selection.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selection));
        QVERIFY(selection.grab().save(folder + "/language_selection.png"));
    }
};

MQ_UI_TEST(DialogScreenshots)
}  // namespace dialog_screenshots_test
#include "dialog_screenshots_test.moc"
