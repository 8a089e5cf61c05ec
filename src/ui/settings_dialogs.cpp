// SPDX-License-Identifier: GPL-3.0-or-later
// The extended settings, project properties and program settings dialogs.
// Captions are the German texts with their language keys; controls that hold
// document values carry no key, so a translation never overwrites them.
#include "ui/settings_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "settings/program_settings.h"
#include "ui/error_text.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/program_icons.h"
#include "ui/ui_services.h"
#include "ui/tagged_widgets.h"

namespace mq::ui {

namespace {

// A flat button that opens the edit's text in the browser as it stands; nothing is checked.
// Its hint is the main window's own "Link testen".
QToolButton* LinkTestButton(const char* name, QLineEdit* edit, QWidget* parent) {
    // Parented to the page or group it sits in, so Qt deletes it with it.
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(ProgramIcon("link_test"));
    button->setIconSize(QSize(16, 16));
    TranslatedHint(button, TextKey::TestLink, "Link testen");
    // When the icon cannot be loaded the button shows "..." so that it can still be seen and
    // clicked.
    if (button->icon().isNull()) button->setText("...");
    // The edit's text is read when the button is clicked, so the address as it stands then is
    // opened, not the one of the moment the button was made.
    QObject::connect(button, &QToolButton::clicked, parent, [edit, parent] { OpenUrlOrSay(parent, edit->text()); });
    return button;
}

// An error page's address with its link test beside it.
QLineEdit* AddErrorPage(QGridLayout* grid, int row, const char* name, const QString& caption, TextKey key,
                        const char* testButtonName, QWidget* parent) {
    QLineEdit* edit = AddEdit(grid, row, name, caption, key, parent);
    // The test button takes column 2 of the same row, next to the edit.
    grid->addWidget(LinkTestButton(testButtonName, edit, parent), row, 2);
    return edit;
}

// Used both when a document has no template of its own and when the user restores a default.
std::string ReadTemplate(const char* fileName) { return ProgramSetting().Platform().OpenTextFileFromAppPath(fileName); }

// A whole number of a range that keeps what the user typed, also a number outside the
// range, until the dialog's OK judges it: a spin box would put the last good number back
// without a word.
class RangeSpinBox : public QSpinBox {
public:
    // Only the range is set: what the user types outside it stays as text, and done() judges it.
    RangeSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) { setRange(minimum, maximum); }

    // The shown text is a number of the range.
    bool InRange() const {
        // A copy, since validate takes the text by non-const reference.
        QString text = lineEdit()->text();
        int pos = 0;
        // Goes through the overridden validate, so a box is in range only when it holds nothing
        // but digits, at most nine of them, and QSpinBox finds the number within minimum and
        // maximum.
        return validate(text, pos) == QValidator::Acceptable;
    }
    void SelectAll() { lineEdit()->selectAll(); }

protected:
    QValidator::State validate(QString& input, int& pos) const override {
        const QString text = input.trimmed();
        // Nine digits stay below 1,000,000,000, well inside int, so the base class never parses a
        // number that overflows.
        bool digits = !text.isEmpty() && text.size() <= 9;
        for (QChar c : text) digits = digits && c >= '0' && c <= '9';
        // Empty or blank is Intermediate, so the box can be cleared and typed again; a sign, a
        // letter or a tenth digit is Invalid and the key press is refused. Example for 0 to 255:
        // "-5" is refused at once, "300" is kept.
        if (!digits) return text.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
        // Whatever QSpinBox does not accept, an out-of-range number included, is lowered to
        // Intermediate and never Invalid, so "300" stays in the box.
        return QSpinBox::validate(input, pos) == QValidator::Acceptable ? QValidator::Acceptable
                                                                         : QValidator::Intermediate;
    }
    void focusOutEvent(QFocusEvent* event) override {
        // Leaving the box keeps a number outside the range as it stands, for OK to refuse.
        if (!InRange()) {
            // The focus-out goes to the line edit and to QWidget's handler only, passing over
            // QSpinBox's, which would put the last valid value back.
            lineEdit()->event(event);
            QWidget::focusOutEvent(event);
            return;
        }
        // In range, QSpinBox handles the focus-out as usual.
        QSpinBox::focusOutEvent(event);
    }
};

}  // namespace

// ---------------------------------------------------------------- extended settings

ExtendedSettingsDialog::ExtendedSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmErwEinstellungen");
    setWindowTitle("Erweiterte Formulareinstellungen");
    // The key lets SetLanguage replace the German title with the translated one.
    SetTag(this, TextKey::AdvancedFormSettings);
    setSizeGripEnabled(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    // Tab order: settings, standard template, Bootstrap template; LoadFromDocument opens the first
    // tab each time.
    pages_->addTab(CreateSettingsPage(), "Formulareinstellungen");
    pages_->addTab(
        CreateTemplatePage("tsTemplateStandard", TextKey::StandardTemplate, "memoStandard", "btRestoreStandard", false),
        "HTML-Vorlage Standard");
    pages_->addTab(CreateTemplatePage("tsTemplateBootstrap", TextKey::BootstrapTemplate, "memoBootstrap",
                                      "btRestoreBootstrap", true),
                   "HTML-Vorlage Bootstrap");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(OkCancelRow(this));
    // A starting size; the size grip lets the user enlarge the template editors.
    resize(720, 520);
}

QWidget* ExtendedSettingsDialog::CreateSettingsPage() {
    QWidget* page = Page("tsFormSettings", TextKey::FormSettings);

    QGroupBox* options =
        Group("Erweiterte Formulareinstellungen", TextKey::AdvancedFormSettings, page, "grpFormSettings");
    auto* optionsGrid = new QGridLayout(options);
    auto* encodingLabel = Caption("Formularkodierung:", TextKey::FormEncoding, options);
    encodingList_ = new QComboBox(options);
    encodingList_->setObjectName("cboEncoding");
    // Only these two encodings are offered; LoadFromDocument chooses one by its exact text.
    encodingList_->addItems({"iso-8859-1", "utf-8"});
    encodingList_->setCurrentIndex(0);
    // The buddy gives the encoding list the focus through the label's shortcut.
    encodingLabel->setBuddy(encodingList_);
    optionsGrid->addWidget(encodingLabel, 0, 0);
    optionsGrid->addWidget(encodingList_, 0, 1, Qt::AlignLeft);
    hideEmptyFieldsBox_ = Check("chkEmptyFields", U("Leere Formularfelder nicht mit \xC3\xBC" "bertragen?"),
                                TextKey::HideEmptyFields, options);
    ipInformationBox_ = Check("chkIP", U("IP-Adresse und weitere Informationen in E-Mail einf\xC3\xBCgen"),
                              TextKey::IpInformation, options);
    copyFieldsBox_ =
        Check("chkMailFelder", U("Vom Benutzer ausgef\xC3\xBCllte Felder in der E-Mail-Kopie einf\xC3\xBCgen"),
              TextKey::CopyFilledFields, options);
    // The check boxes span both columns, beneath the encoding row.
    optionsGrid->addWidget(hideEmptyFieldsBox_, 1, 0, 1, 2);
    optionsGrid->addWidget(ipInformationBox_, 2, 0, 1, 2);
    optionsGrid->addWidget(copyFieldsBox_, 3, 0, 1, 2);
    optionsGrid->setColumnStretch(1, 1);

    QGroupBox* errors = Group("Fehlerseiten", TextKey::ErrorPages, page, "grpErrorPages");
    auto* errorGrid = new QGridLayout(errors);
    ipErrorPageEdit_ =
        AddErrorPage(errorGrid, 0, "edtIPSperre", "IP-Sperre:", TextKey::IpBlockPage, "btTestIPSperre", errors);
    fileErrorPageEdit_ = AddErrorPage(errorGrid, 1, "edtDateiUpload", "Datei-Upload:", TextKey::FileUploadPage,
                                      "btTestDateiUpload", errors);
    captchaErrorPageEdit_ =
        AddErrorPage(errorGrid, 2, "edtCaptcha", "Captcha-Spam-Schutz:", TextKey::CaptchaPage, "btTestCaptcha", errors);
    auto* note = Caption(U("Leere Felder: Es werden die Standard-Fehlerseiten des FormMailers verwendet. Eine "
                           "Fehlerseite geben Sie als vollst\xC3\xA4ndige Webadresse einer HTML-Seite an. Die "
                           "Fehlerseiten werden nur verwendet, wenn die Pr\xC3\xBC" "fung durch das Skript der Seite "
                           "fehlschl\xC3\xA4gt."),
                         TextKey::ErrorPagesHint, errors);
    note->setObjectName("lblErrorPagesNote");
    note->setWordWrap(true);
    // The note spans the edit column and the test-button column as well.
    errorGrid->addWidget(note, 3, 0, 1, 3);
    errorGrid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(options);
    layout->addWidget(errors);
    layout->addStretch(1);
    return page;
}

QWidget* ExtendedSettingsDialog::CreateTemplatePage(const char* pageName, TextKey key, const char* editorName,
                                                    const char* restoreName, bool bootstrap) {
    QWidget* page = Page(pageName, key);

    auto* note = Caption(U("Bearbeiten des  Standardtemplates f\xC3\xBCr die Formularerstellung. Platzhalter sind "
                           "als Kommentar <!-- XYZ --> gekennzeichnet."),
                         TextKey::TemplateHint, page);
    // Plain text, so the "<!-- XYZ -->" placeholder example shows as written instead of being read
    // as an HTML comment and dropped.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);

    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(editorName);
    // The editor has no label of its own, so the tab's key names it for a screen reader.
    NameControl(memo, {key});  // named as its tab
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // No wrapping, so each template line shows as one line, as it stands in the file.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab is as wide as four spaces: with 7 pixels per space, 28 pixels.
    memo->setTabStopDistance(4 * memo->fontMetrics().horizontalAdvance(' '));
    (bootstrap ? bootstrapTemplateEdit_ : standardTemplateEdit_) = memo;

    auto* restore = Button(restoreName, "Standard wiederherstellen", TextKey::RestoreDefault, page);
    // Not auto-default, so it never becomes the default button when it takes the focus.
    restore->setAutoDefault(false);
    // bootstrap is captured by value and picks which editor RestoreTemplate refills.
    connect(restore, &QPushButton::clicked, this, [this, bootstrap] { RestoreTemplate(bootstrap); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restore);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    // The editor takes all the height the page gains.
    layout->addWidget(memo, 1);
    layout->addLayout(buttons);
    return page;
}

void ExtendedSettingsDialog::LoadFromDocument(const mq::Document& document) {
    const ExtraSettings& ext = document.extra;
    // Read the template files first: when one cannot be read nothing has changed yet.
    const std::string standard =
        ext.standardTemplate.empty() ? ReadTemplate(kStandardTemplateFile) : ext.standardTemplate;
    const std::string bootstrap =
        ext.bootstrapTemplate.empty() ? ReadTemplate(kBootstrapTemplateFile) : ext.bootstrapTemplate;

    copyFieldsBox_->setChecked(ext.copyFields);
    ipInformationBox_->setChecked(ext.ipInformation);
    hideEmptyFieldsBox_->setChecked(ext.hideEmptyFields);
    ipErrorPageEdit_->setText(ToQString(ext.errorPages.ipErrorPage));
    fileErrorPageEdit_->setText(ToQString(ext.errorPages.fileErrorPage));
    captchaErrorPageEdit_->setText(ToQString(ext.errorPages.captchaErrorPage));
    // An encoding that is not offered (a file without one reads "windows-1252")
    // leaves the list as it was: the first item at the first use, later the last choice.
    const int index = encodingList_->findText(ToQString(ext.encoding), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) encodingList_->setCurrentIndex(index);

    // Each load opens the first tab, whatever tab was chosen last.
    pages_->setCurrentIndex(0);
    // Captions are translated on each load, so a language chosen since the last show is used.
    SetLanguage(this);
    standardTemplateEdit_->setPlainText(FromDocumentText(standard));
    bootstrapTemplateEdit_->setPlainText(FromDocumentText(bootstrap));
}

// Every control is written back; the templates go back with CR LF line breaks, and the encoding is
// the list's current text.
void ExtendedSettingsDialog::SaveTo(mq::ExtraSettings& ext) const {
    ext.copyFields = copyFieldsBox_->isChecked();
    ext.ipInformation = ipInformationBox_->isChecked();
    ext.hideEmptyFields = hideEmptyFieldsBox_->isChecked();
    ext.errorPages.ipErrorPage = ToUtf8(ipErrorPageEdit_->text());
    ext.errorPages.fileErrorPage = ToUtf8(fileErrorPageEdit_->text());
    ext.errorPages.captchaErrorPage = ToUtf8(captchaErrorPageEdit_->text());
    ext.encoding = ToUtf8(encodingList_->currentText());
    ext.standardTemplate = ToDocumentText(standardTemplateEdit_->toPlainText());
    ext.bootstrapTemplate = ToDocumentText(bootstrapTemplateEdit_->toPlainText());
}

void ExtendedSettingsDialog::RestoreTemplate(bool bootstrap) {
    // Only Yes goes on; any other answer leaves the editor as it is.
    if (Ui().Ask(this, QuestionKind::Information, LanguageText("MsgInformation"),
                 LanguageText("txtStandardTemplateRecover"), false) != Answer::Yes)
        return;
    std::string text;
    try {
        // Reads the default for the tab whose button was pressed.
        text = ReadTemplate(bootstrap ? kBootstrapTemplateFile : kStandardTemplateFile);
    } catch (const std::exception& e) {
        // The editor keeps what it holds; the user can still cancel or keep editing.
        Ui().ShowMessage(this, ErrorText(e));
        return;
    }
    (bootstrap ? bootstrapTemplateEdit_ : standardTemplateEdit_)->setPlainText(FromDocumentText(text));
}

// ---------------------------------------------------------------- project properties

ProjectSettingsDialog::ProjectSettingsDialog(const mq::ProjectProperties& settings, QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmProjectSettings");
    setWindowTitle("Formulareigenschaften");
    SetTag(this, TextKey::FormProperties);
    setSizeGripEnabled(true);

    auto* grid = new QGridLayout;
    titleEdit_ = AddEdit(grid, 0, "edtTitle", "Titel:", TextKey::PageTitle, this);
    authorEdit_ = AddEdit(grid, 1, "edtAuthor", "Autor:", TextKey::Author, this);
    companyEdit_ = AddEdit(grid, 2, "edtCompany", "Firma:", TextKey::Company, this);
    urlEdit_ = AddEdit(grid, 3, "edtURL", "URL:", TextKey::Url, this);
    // The URL row gets a link test in column 2, as the error pages do.
    grid->addWidget(LinkTestButton("btTestURL", urlEdit_, this), 3, 2);
    auto* commentLabel = Caption("Kommentar:", TextKey::Comment, this);
    commentEdit_ = new QPlainTextEdit(this);
    commentEdit_->setObjectName("edtComment");
    commentLabel->setBuddy(commentEdit_);
    // Tab moves the focus on instead of putting a tab character into the comment.
    commentEdit_->setTabChangesFocus(true);
    // Top-aligned, as the comment box grows taller than one line.
    grid->addWidget(commentLabel, 4, 0, Qt::AlignTop);
    grid->addWidget(commentEdit_, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // Row 4, the comment, takes the height the dialog gains.
    grid->setRowStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(OkCancelRow(this));
    resize(460, 320);

    // Captions are translated before the project's values fill the edits.
    SetLanguage(this);
    titleEdit_->setText(ToQString(settings.title));
    authorEdit_->setText(ToQString(settings.author));
    urlEdit_->setText(ToQString(settings.url));
    companyEdit_->setText(ToQString(settings.company));
    // The comment comes from the document with CR LF and is shown with LF.
    commentEdit_->setPlainText(FromDocumentText(settings.comment));
}

// All five fields are written back; the comment returns to CR LF line breaks.
void ProjectSettingsDialog::SaveToObject(mq::ProjectProperties& settings) const {
    settings.title = ToUtf8(titleEdit_->text());
    settings.author = ToUtf8(authorEdit_->text());
    settings.url = ToUtf8(urlEdit_->text());
    settings.company = ToUtf8(companyEdit_->text());
    settings.comment = ToDocumentText(commentEdit_->toPlainText());
}

// ---------------------------------------------------------------- program settings

ProgramSettingsDialog::ProgramSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmProgramSet");
    setWindowTitle("Programmeinstellungen");
    SetTag(this, TextKey::ProgramSettings);

    auto* languageLabel = Caption("Sprache", TextKey::Language, this);
    languageLabel->setObjectName("lblLanguage");
    cmbLanguage_ = new QComboBox(this);
    cmbLanguage_->setObjectName("CmbLanguage");
    // Wide enough for 16 characters, so a long language name is not cut short.
    cmbLanguage_->setMinimumContentsLength(16);
    languageLabel->setBuddy(cmbLanguage_);

    // A number with its caption in front, which names it for the keyboard, and its range behind.
    const auto number = [this](const char* caption, TextKey key, const char* name, int minimum, int maximum,
                               QLabel** label) {
        *label = Caption(QString::fromUtf8(caption), key, this);
        // A RangeSpinBox, so a number outside the range stays in the box until OK.
        auto* box = new RangeSpinBox(minimum, maximum, this);
        box->setObjectName(name);
        (*label)->setBuddy(box);
        // The range hint beside the box; PrepareShow fills it in the interface language.
        auto* range = new QLabel(this);
        range->setObjectName(QString(name) + "Range");
        // ranges_ and numbers_ grow together, so index i names the same box in both; withRange
        // relies on this.
        ranges_.push_back(range);
        numbers_.push_back({box, *label});
        return box;
    };
    QLabel* countLabel = nullptr;
    QLabel* keyLabel = nullptr;
    QLabel* pageLabel = nullptr;
    recentFilesEdit_ =
        number("Anzahl zuletzt verwendeter Dateien:", TextKey::RecentFileCount, "edtNumLastUsed", 1, 20, &countLabel);
    // The key the page scrambles addresses with: the form mailer must use the same.
    keyEdit_ = number("Schl\xC3\xBCssel f\xC3\xBCr die Verschl\xC3\xBCsselung (0 bis 255):", TextKey::ScramblingKey,
                      "edtKey", 0, 255, &keyLabel);
    keyWarning_ = Caption("Der FormMailer auf dem Server muss denselben Schl\xC3\xBCssel verwenden. Ein neuer "
                          "Schl\xC3\xBCssel gilt f\xC3\xBC" "r Seiten und FormMailer, die Sie danach exportieren "
                          "oder schreiben.", TextKey::ScramblingKeyHint, nullptr, this);
    // The warning gets a row of its own below the key.
    keyWarning_->setObjectName("lblKeyWarning");
    keyWarning_->setWordWrap(true);
    maxPageMbEdit_ = number("Gr\xC3\xB6\xC3\x9Fte Seite beim Export (MB):", TextKey::MaxPageSize, "edtMaxPageMB", 1,
                            4096, &pageLabel);

    auto* grid = new QGridLayout;
    grid->addWidget(languageLabel, 0, 0);
    grid->addWidget(cmbLanguage_, 0, 1);
    // Puts the range hint of index i beside its box, with the stretch after it keeping both on the
    // left.
    const auto withRange = [this](QSpinBox* box, int index) {
        auto* pair = new QHBoxLayout;
        pair->addWidget(box);
        pair->addWidget(ranges_[index]);
        pair->addStretch(1);
        return pair;
    };
    grid->addWidget(countLabel, 1, 0);
    // Indexes 0, 1 and 2 follow the order of the number() calls above: recent files, key, page
    // size.
    grid->addLayout(withRange(recentFilesEdit_, 0), 1, 1);
    grid->addWidget(keyLabel, 2, 0);
    grid->addLayout(withRange(keyEdit_, 1), 2, 1);
    // The key warning spans both columns, right under the key row.
    grid->addWidget(keyWarning_, 3, 0, 1, 2);
    grid->addWidget(pageLabel, 4, 0);
    grid->addLayout(withRange(maxPageMbEdit_, 2), 4, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(OkCancelRow(this));
    setMinimumWidth(460);
}

// Runs before each show, so the dialog shows the settings as they are now, not as they were at
// construction.
void ProgramSettingsDialog::PrepareShow() {
    SetLanguage(this);
    ProgramSettings& settings = ProgramSetting();
    // Emptied and refilled, so the list holds the languages the settings offer now.
    cmbLanguage_->clear();
    for (const std::string& language : settings.Languages()) cmbLanguage_->addItem(ToQString(language));
    const QString current = ToQString(settings.Read(mq::kLanguage));
    // A current language not in the list gives -1, no choice; SelectedLanguage then returns empty
    // and Apply keeps the language.
    cmbLanguage_->setCurrentIndex(cmbLanguage_->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The values shown are kept, so Apply writes only the numbers the user changed.
    shownNumLastUsed_ = settings.Read(kRecentFilesShown);
    shownKey_ = settings.Read(kFormMailerKey);
    shownMaxPageMB_ = settings.Read(kMaxPageMB);
    // setValue keeps the value within the box's range: a stored 30 shows as 20, which then differs
    // from shownNumLastUsed_, so Apply writes 20.
    recentFilesEdit_->setValue(shownNumLastUsed_);
    keyEdit_->setValue(shownKey_);
    maxPageMbEdit_->setValue(shownMaxPageMB_);
    for (size_t i = 0; i < numbers_.size(); ++i) {
        const QSpinBox* box = numbers_[i].first;
        // The hint gets the box's own minimum and maximum, e.g. 0 and 255 for the key.
        ranges_[i]->setText(LanguageText("txtRangeHint").arg(box->minimum()).arg(box->maximum()));
    }
    // The arrow keys choose a language at once.
    cmbLanguage_->setFocus();
}

// accept() ends in done(Accepted), so the OK button and Enter both pass through this range check.
void ProgramSettingsDialog::done(int result) {
    // Cancel and Escape close the dialog whatever the boxes hold.
    if (result == QDialog::Accepted) {
        // A number outside its range is refused by name, as the field dialogs refuse theirs.
        for (const auto& [box, caption] : numbers_) {
            // Every box in numbers_ was made by number() as a RangeSpinBox, so the cast holds.
            auto* range = static_cast<RangeSpinBox*>(box);
            if (range->InRange()) continue;
            // Example: 300 in the key box names the key's caption, with 0 and 255 as the range.
            Ui().ShowMessage(this, LanguageText("txtSettingRange")
                                       .arg(CaptionAsName(caption->text()))
                                       .arg(box->minimum())
                                       .arg(box->maximum()));
            box->setFocus();
            range->SelectAll();
            // Returning without QDialog::done keeps the dialog open, with the wrong number
            // selected for typing over.
            return;
        }
    }
    QDialog::done(result);
}

QString ProgramSettingsDialog::SelectedLanguage() const {
    // With no language chosen this returns empty, and Apply keeps the language set before.
    return cmbLanguage_->currentIndex() >= 0 ? cmbLanguage_->currentText() : QString();
}

int ProgramSettingsDialog::NumLastUsed() const { return recentFilesEdit_->value(); }

void ProgramSettingsDialog::Apply() {
    ProgramSettings& settings = ProgramSetting();
    const QString language = SelectedLanguage();
    // An empty choice leaves the language setting as it is.
    if (!language.isEmpty()) settings.SetLanguage(ToUtf8(language));
    // Only what the user changed is written: a file without a key keeps meaning the built-in one.
    if (NumLastUsed() != shownNumLastUsed_) settings.Write(kRecentFilesShown, NumLastUsed());
    if (keyEdit_->value() != shownKey_) settings.Write(kFormMailerKey, keyEdit_->value());
    if (maxPageMbEdit_->value() != shownMaxPageMB_) settings.Write(kMaxPageMB, maxPageMbEdit_->value());
    // After the settings are written, the interface language is applied again.
    SetLanguage();
    // The toolkit's language is set only when a QApplication is running; under a bare
    // QCoreApplication the cast yields null and this step is skipped.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) SetToolkitLanguage(*app);
}

}  // namespace mq::ui
