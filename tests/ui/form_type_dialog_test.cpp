// SPDX-License-Identifier: GPL-3.0-or-later
// The form-type chooser and the about box.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ui_test_main.h"
#include "settings/language.h"
#include "ui/about_box.h"
#include "ui/form_type_dialog.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace form_type_dialog_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

// Loads lang.ini from the resource folder on every call and returns the text stored under that
// language section and key, so the expected texts in these tests follow lang.ini instead of being
// written into the test.
QString Text(const char* language, const char* key) {
    return QString::fromStdString(LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini").Text(language, key));
}
// Turns the TextKey into its key name with KeyText and looks that name up through the string
// overload.
QString Text(const char* language, TextKey key) { return Text(language, KeyText(key).c_str()); }

}  // namespace

// Each slot starts with its own DesignerSandbox; where a second argument is given, it names the
// language whose texts the dialog is expected to show, and without one the expected texts are the
// German ones.
class FormTypeDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The chooser offers two entries with index 1 preselected, and the visible panel follows the
    // list both ways: index 0 shows pnlStandard and hides pnlBootstrap, index 1 the reverse, while
    // SelectedFormType matches the index.
    void offersBootstrapFirstAndSwitchesPanelsWithTheList() {
        DesignerSandbox box(QStringList{});
        FormTypeDialog dialog;
        auto* list = dialog.findChild<QComboBox*>("ComboFormType");
        auto* standard = dialog.findChild<QWidget*>("pnlStandard");
        auto* bootstrap = dialog.findChild<QWidget*>("pnlBootstrap");
        QCOMPARE(dialog.windowTitle(), Text("Deutsch", TextKey::ChooseFormType));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), Text("Deutsch", "ComboFormType0"));
        QCOMPARE(list->itemText(1), Text("Deutsch", "ComboFormType1"));
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(dialog.SelectedFormType(), 1);
        QVERIFY(standard->isHidden() && !bootstrap->isHidden());

        list->setCurrentIndex(0);
        QCOMPARE(dialog.SelectedFormType(), 0);
        QVERIFY(!standard->isHidden() && bootstrap->isHidden());
        list->setCurrentIndex(1);
        QCOMPARE(dialog.SelectedFormType(), 1);
        QVERIFY(standard->isHidden() && !bootstrap->isHidden());
    }

    // Each case builds a fresh dialog and leaves it one way; a null button name stands for the
    // close box, which is driven through reject().
    void theButtonsAndTheCloseBoxGiveThreeDistinctResults() {
        DesignerSandbox box(QStringList{});
        // The open code must differ from both standard codes, or the caller of the dialog could
        // not tell "Öffnen" from "Neu" or from closing.
        QVERIFY(FormTypeDialog::kOpenResult != QDialog::Accepted && FormTypeDialog::kOpenResult != QDialog::Rejected);
        const std::pair<const char*, int> cases[] = {
            {"btnNew", QDialog::Accepted}, {"btnOpen", FormTypeDialog::kOpenResult}, {nullptr, QDialog::Rejected}};
        for (const auto& [button, result] : cases) {
            FormTypeDialog dialog;
            // A fresh QDialog reports 0, which equals Rejected, so the result is set to -1 first;
            // only then does the comparison prove that the click or reject set it.
            dialog.setResult(-1);
            if (button)
                QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
            else
                dialog.reject();  // what the close box does
            QCOMPARE(dialog.result(), result);
        }
    }

    void translatedHeadingsDescriptionsAndPictures() {
        DesignerSandbox box(QStringList{}, "Italiano");
        // Writes a 64x40 picture of one colour into the sandbox's application folder under the
        // given name, so a shown picture can be recognised by the colour of its centre pixel.
        auto picture = [&box](const char* file, Qt::GlobalColor colour) {
            QImage image(64, 40, QImage::Format_RGB32);
            image.fill(colour);
            QVERIFY(image.save(box.AppFile(file)));
        };
        picture("formtype_bootstrap_it.png", Qt::darkCyan);
        // A German Bootstrap picture exists as well; the dark cyan centre checked below shows that
        // the Italian one is preferred over it.
        picture("formtype_bootstrap_de.png", Qt::red);
        FormTypeDialog dialog;
        QCOMPARE(dialog.windowTitle(), Text("Italiano", TextKey::ChooseFormType));
        QCOMPARE(dialog.findChild<QComboBox*>("ComboFormType")->itemText(1), Text("Italiano", "ComboFormType1"));
        QStringList texts;
        // The texts of all labels are collected, so the test does not depend on which label holds
        // which heading or description.
        for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
        for (TextKey key : {TextKey::StandardForm, TextKey::BootstrapForm, TextKey::StandardFormDescription,
                            TextKey::BootstrapFormDescription})
            QVERIFY2(texts.contains(Text("Italiano", key)), KeyText(key).c_str());
        QCOMPARE(dialog.findChild<QPushButton*>("btnOpen")->text(), Text("Italiano", TextKey::Open));
        // The language's own picture; a missing picture leaves its place empty.
        const QPixmap bootstrap = dialog.findChild<QLabel*>("pnlBootstrapPicture")->pixmap();
        QVERIFY(!bootstrap.isNull());
        QCOMPARE(bootstrap.toImage().pixelColor(bootstrap.width() / 2, bootstrap.height() / 2), QColor(Qt::darkCyan));
        // No standard picture exists yet in any language, so that label has no pixmap.
        QVERIFY(dialog.findChild<QLabel*>("pnlStandardPicture")->pixmap().isNull());
        // Without a picture of its own, a language shows the German one.
        picture("formtype_standard_de.png", Qt::magenta);
        FormTypeDialog second;
        const QPixmap standard = second.findChild<QLabel*>("pnlStandardPicture")->pixmap();
        QVERIFY(!standard.isNull());
        QCOMPARE(standard.toImage().pixelColor(standard.width() / 2, standard.height() / 2), QColor(Qt::magenta));
    }

    // Before SetLanguage the about box shows the fixed title "Info" and the product name and
    // version; after SetLanguage the title and description come from lang.ini.
    void theAboutBoxNamesProductAndVersion() {
        DesignerSandbox box(QStringList{}, "English");
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QString("Info"));
        QCOMPARE(about.findChild<QLabel*>("lblProduct")->text(), QString("Mailquill"));
        QCOMPARE(about.findChild<QLabel*>("lblVersion")->text(), QString("3.2.6"));
        SetLanguage(&about);
        // The window title is compared against the About text with its accelerators removed by
        // StripAccelerators.
        QCOMPARE(about.windowTitle(), StripAccelerators(Text("English", TextKey::About)));
        QCOMPARE(about.findChild<QLabel*>("lblDescription")->text(), Text("English", TextKey::AboutDescription));
    }
};

MQ_UI_TEST(FormTypeDialogTest)
}  // namespace form_type_dialog_test
#include "form_type_dialog_test.moc"
