// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/publish_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/setting_binder.h"
#include "ui/tagged_widgets.h"
#include "ui/translator.h"

namespace mq::ui {

namespace {

// Plain text, so names and messages from a server are never read as markup; selectable, so the
// user can copy them.
QLabel* Text(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (name) label->setObjectName(name);
    return label;
}

// The unit changes at ten of the next, with the division truncating: 10239 bytes give "10239 B",
// 10240 give "10 KiB", and 15.5 MiB give "15 MiB".
QString Size(std::uint64_t bytes) {
    if (bytes < 10 * 1024) return QString::number(bytes) + " B";
    if (bytes < 10 * 1024 * 1024) return QString::number(bytes / 1024) + " KiB";
    return QString::number(bytes / (1024 * 1024)) + " MiB";
}

// Each name is put in German quotation marks and the names are joined by comma and space: {"a",
// "b"} gives „a“, „b“.
QString Names(const std::vector<std::string>& names) {
    QStringList quoted;
    for (const std::string& name : names) quoted << "\u201E" + ToQString(name) + "\u201C";
    return quoted.join(", ");
}

// "Cancel" and another button, Cancel the default one and the one Escape presses.
QPushButton* AddButtons(QDialog* dialog, QVBoxLayout* layout, const QString& accept, QPushButton** cancel = nullptr) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // autoDefault off, so focusing the accept button does not make it the default; Enter keeps
    // pressing Cancel.
    auto* ok = new QPushButton(accept, dialog);
    ok->setObjectName("btAccept");
    ok->setAutoDefault(false);
    auto* no = Button("btCancel", "Abbrechen", TextKey::Cancel, dialog);
    no->setDefault(true);
    row->addWidget(ok);
    row->addWidget(no);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    // cancel is optional; nothing is written when it is null.
    if (cancel) *cancel = no;
    return ok;
}

}  // namespace

// Both arguments fill the key's text; with an advice key its %1 becomes arg2, or the generic
// server text when arg2 is empty.
QString CheckText(const CheckResult& check) {
    QString text = LanguageText(check.key).replace("%1", ToQString(check.arg1)).replace("%2", ToQString(check.arg2));
    if (!check.adviceKey.empty()) {
        const QString server = check.arg2.empty() ? LanguageText("txtAdviceAServer") : ToQString(check.arg2);
        text += " " + LanguageText(check.adviceKey).replace("%1", server);
    }
    return text;
}

// ---------------------------------------------------------------- password

PasswordDialog::PasswordDialog(const QString& prompt, bool offerKeyring, QWidget* parent)
    : QDialog(parent), offerKeyring_(offerKeyring) {
    setObjectName("TPasswordDialog");
    setWindowTitle(LanguageText(TextKey::Publish));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text(prompt, this, "lblPasswordPrompt"));
    auto* row = new QHBoxLayout;
    password_ = new QLineEdit(this);
    password_->setObjectName("edtPassword");
    password_->setEchoMode(QLineEdit::Password);
    row->addWidget(Caption("Passwort:", TextKey::PublishPassword, password_, this));
    row->addWidget(password_, 1);
    layout->addLayout(row);
    remember_ = Check("chkRememberPassword", U("Im Schl\xC3\xBCsselbund speichern"), TextKey::PublishRememberPassword, this);
    // Ticked by default when the keyring can be used; otherwise hidden and replaced by a note.
    remember_->setChecked(offerKeyring);
    remember_->setVisible(offerKeyring);
    layout->addWidget(remember_);
    if (!offerKeyring) layout->addWidget(Text(LanguageText("txtPublishNoKeyring"), this, "lblNoKeyring"));
    layout->addLayout(OkCancelRow(this));
    SetLanguage(this);
    setMinimumWidth(420);
}

QString PasswordDialog::Password() const { return password_->text(); }

// False whenever the keyring was not offered, whatever the hidden box holds.
bool PasswordDialog::Remember() const { return offerKeyring_ && remember_->isChecked(); }

// ---------------------------------------------------------------- server identity

ServerIdentityDialog::ServerIdentityDialog(const ServerIdentityError& error, QWidget* parent) : QDialog(parent) {
    setObjectName("TServerIdentityDialog");
    // Changed selects the wording of a changed identity over that of a new one, here and for the
    // known fingerprint, the extra checkbox and the accept button.
    setWindowTitle(LanguageText(error.Changed() ? "txtPublishIdentityChangedTitle" : "txtPublishIdentityNewTitle"));
    const ServerIdentity& server = error.Presented();
    const QString where = ToQString(server.host) + ":" + QString::number(server.port);
    auto* layout = new QVBoxLayout(this);
    QString text = LanguageText(error.Key()).replace("%1", where).replace("%2", ToQString(server.fingerprint));
    if (error.Changed()) text += "\n\n" + LanguageText("txtPublishIdentityKnown").replace("%1", ToQString(error.KnownFingerprint()));
    // Certificate details are added only when the presented identity has a subject.
    if (!server.subject.empty())
        text += "\n\n" + LanguageText("txtPublishCertificateDetails")
                             .replace("%1", ToQString(server.subject))
                             .replace("%2", ToQString(server.issuer))
                             .replace("%3", ToQString(server.problem));
    layout->addWidget(Text(text, this, "lblIdentity"));
    // A read-only edit, so the fingerprint can be selected and compared whole.
    auto* fingerprint = new QLineEdit(ToQString(server.fingerprint), this);
    fingerprint->setObjectName("edtFingerprint");
    fingerprint->setReadOnly(true);
    fingerprint->setMinimumWidth(560);
    layout->addWidget(fingerprint);
    if (error.Changed()) {
        compared_ = new QCheckBox(LanguageText("txtPublishIdentityCompared"), this);
        compared_->setObjectName("chkCompared");
        layout->addWidget(compared_);
    }
    // Cancel is the default, so Enter and Escape both decline; trusting the server takes a click
    // on the accept button.
    accept_ = AddButtons(this, layout, LanguageText(error.Changed() ? "txtPublishIdentityAcceptChanged" : "txtPublishIdentityTrust"));
    // For a changed identity the accept button stays off until the user ticks that the fingerprint
    // was compared; unticking turns it off again.
    if (compared_) {
        accept_->setEnabled(false);
        connect(compared_, &QCheckBox::toggled, accept_, &QPushButton::setEnabled);
    }
    SetLanguage(this);
}

// ---------------------------------------------------------------- config.php

bool ConfigMergeDialog::Needed(const ConfigPlan& plan) {
    // Something to decide, or a change to the site's own file the user should see first.
    return plan.existing == ConfigPlan::Existing::EditedByHand || !plan.shared.empty() ||
           (plan.existing == ConfigPlan::Existing::Published && WithPublishMark(plan.merged) != plan.serverText);
}

ConfigMergeDialog::ConfigMergeDialog(const ConfigPlan& plan, QWidget* parent) : QDialog(parent) {
    setObjectName("TConfigMergeDialog");
    setWindowTitle(LanguageText(TextKey::PublishConfigTitle));
    SetTag(this, TextKey::PublishConfigTitle);
    auto* layout = new QVBoxLayout(this);
    QStringList lines;
    // mergeable picks between the text for a hand-edited file that can be merged and the one for a
    // file of another shape.
    if (plan.existing == ConfigPlan::Existing::EditedByHand)
        lines << LanguageText(plan.mergeable ? "txtPublishConfigEdited" : "txtPublishConfigOtherShape");
    if (!plan.added.empty()) lines << LanguageText("txtPublishConfigAdded").replace("%1", Names(plan.added));
    if (!plan.replaced.empty()) lines << LanguageText("txtPublishConfigReplaced").replace("%1", Names(plan.replaced));
    if (!plan.kept.empty()) lines << LanguageText("txtPublishConfigKept").replace("%1", Names(plan.kept));
    for (const ReceiverNote& note : plan.notes) lines << LanguageText(note.key).replace("%1", ToQString(note.arg));
    summary_ = Text(lines.join("\n\n"), this, "lblConfigSummary");
    layout->addWidget(summary_);
    if (!plan.shared.empty()) layout->addWidget(Text(LanguageText("txtPublishConfigSharedDiffer"), this));
    for (const ConfigPlan::Shared& shared : plan.shared) {
        const SharedValueDifference& d = shared.difference;
        auto* box = new QCheckBox(LanguageText("txtPublishConfigChangeShared")
                                      .replace("%1", ToQString(d.key))
                                      .replace("%2", ToQString(d.configured))
                                      .replace("%3", ToQString(d.project)),
                                  this);
        // One box per shared value, named after its key; Apply relies on shared_ being in the
        // order of plan.shared.
        box->setObjectName(("chkShared_" + d.key).c_str());
        box->setChecked(shared.change);
        shared_.push_back(box);
        layout->addWidget(box);
    }
    if (plan.existing == ConfigPlan::Existing::EditedByHand) {
        updateEdited_ = Check("chkUpdateEdited", U("Diese von Hand ge\xC3\xA4nderte config.php trotzdem aktualisieren"),
                              TextKey::PublishConfigUpdateEdited, this);
        updateEdited_->setChecked(plan.updateEdited);
        layout->addWidget(updateEdited_);
    }
    QPushButton* go = AddButtons(this, layout, LanguageText(TextKey::Publish));
    // Going on is what the user came for; Cancel stops the publish before anything goes up.
    go->setDefault(true);
    SetLanguage(this);
    setMinimumWidth(520);
}

void ConfigMergeDialog::Apply(ConfigPlan& plan) const {
    // Box i goes to plan.shared[i]; the double bound stops at the shorter of the two lists.
    for (size_t i = 0; i < plan.shared.size() && i < shared_.size(); ++i) plan.shared[i].change = shared_[i]->isChecked();
    // updateEdited_ exists only for a hand-edited file; otherwise the plan keeps its value.
    if (updateEdited_) plan.updateEdited = updateEdited_->isChecked();
}

QString ConfigMergeDialog::Summary() const { return summary_->text(); }

// ---------------------------------------------------------------- the publish

PublishDialog::PublishDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TPublishDialog");
    setWindowTitle(LanguageText(TextKey::Publish));
    auto* layout = new QVBoxLayout(this);
    step_ = Text(LanguageText("txtPublishConnecting"), this, "lblPublishStep");
    layout->addWidget(step_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("barPublish");
    // A range of 0 to 0 shows a busy bar without a percentage until a progress report with a file
    // count arrives.
    bar_->setRange(0, 0);
    layout->addWidget(bar_);
    counts_ = Text(QString(), this, "lblPublishCounts");
    file_ = Text(QString(), this, "lblPublishFile");
    layout->addWidget(counts_);
    layout->addWidget(file_);
    summary_ = Text(QString(), this, "lblPublishSummary");
    summary_->hide();
    layout->addWidget(summary_);
    checks_ = new QListWidget(this);
    checks_->setObjectName("lstChecks");
    // Every finding whole, on as many lines as it takes.
    checks_->setWordWrap(true);
    checks_->setTextElideMode(Qt::ElideNone);
    checks_->setResizeMode(QListView::Adjust);
    checks_->setUniformItemSizes(false);
    checks_->setSpacing(2);
    checks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checks_->setAccessibleName(LanguageText(TextKey::PublishChecks));
    checks_->hide();
    layout->addWidget(checks_, 1);
    verdict_ = Text(QString(), this, "lblVerdict");
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    verdict_->hide();
    layout->addWidget(verdict_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    cancel_ = Button("btCancelPublish", "Abbrechen", TextKey::Cancel, this);
    close_ = Button("btClose", U("Schlie\xC3\x9F" "en"), TextKey::PublishClose, this);
    close_->hide();
    row->addWidget(cancel_);
    row->addWidget(close_);
    layout->addLayout(row);
    // Cancel goes through reject, as Escape and the window's close button do, so all three cancel
    // while the publish runs.
    connect(cancel_, &QPushButton::clicked, this, &PublishDialog::reject);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    SetLanguage(this);
    setMinimumSize(640, 240);
}

void PublishDialog::reject() {
    if (!running_) {
        QDialog::reject();
        return;
    }
    // While it runs, closing the window cancels; the publish stops at the next file and then ends.
    cancelRequested_ = true;
    // Once cancelRequested_ is set, ShowProgress no longer overwrites this cancelling text.
    cancel_->setEnabled(false);
    step_->setText(LanguageText("txtPublishCancelling"));
    emit CancelClicked();
}

void PublishDialog::ShowProgress(const PublishProgress& p) {
    const char* key = "txtPublishConnecting";
    switch (p.step) {
        case PublishProgress::Step::Connecting: key = "txtPublishConnecting"; break;
        case PublishProgress::Step::Comparing: key = "txtPublishComparing"; break;
        case PublishProgress::Step::Uploading: key = "txtPublishUploading"; break;
        case PublishProgress::Step::Replacing: key = "txtPublishReplacing"; break;
        case PublishProgress::Step::Done: key = "txtPublishChecking"; break;
    }
    // After a cancel request the step keeps its cancelling text, while the bar, the counts and the
    // file still move.
    if (!cancelRequested_) step_->setText(LanguageText(key));
    if (p.filesTotal == 0) {
        bar_->setRange(0, 0);
        counts_->clear();
    } else {
        // Per mille of the bytes: a bar's range is an int.
        bar_->setRange(0, 1000);
        // Example: 3 MiB of 12 MiB gives 3145728 * 1000 / 12582912 = 250, a quarter of the bar;
        // with no bytes in total the bar shows full.
        bar_->setValue(p.bytesTotal ? static_cast<int>(p.bytes * 1000 / p.bytesTotal) : 1000);
        counts_->setText(LanguageText("txtPublishCounts")
                             .replace("%1", QString::number(p.files))
                             .replace("%2", QString::number(p.filesTotal))
                             .replace("%3", Size(p.bytes))
                             .replace("%4", Size(p.bytesTotal)));
    }
    file_->setText(ToQString(p.file));
}

void PublishDialog::ShowResults(const QStringList& summary, const std::vector<CheckResult>& checks) {
    // Cleared first, so a later reject closes the dialog instead of cancelling.
    running_ = false;
    bar_->hide();
    counts_->hide();
    file_->hide();
    step_->setText(LanguageText("txtPublishChecksTitle"));
    summary_->setText(summary.join("\n"));
    summary_->show();
    size_t failed = 0;
    for (const CheckResult& check : checks) {
        // Any verdict other than Pass or Fail is shown as a note.
        const char* mark = check.verdict == CheckResult::Verdict::Pass   ? "txtCheckPass"
                           : check.verdict == CheckResult::Verdict::Fail ? "txtCheckFail"
                                                                         : "txtCheckNote";
        // The bool adds 0 or 1, so failed counts the Fail verdicts.
        failed += check.verdict == CheckResult::Verdict::Fail;
        auto* item = new QListWidgetItem(LanguageText(mark) + " \u2013 " + CheckText(check), checks_);
        // Failures are shown in dark red; passes and notes keep the list's colour.
        if (check.verdict == CheckResult::Verdict::Fail) item->setForeground(QColor(0xB0, 0x00, 0x20));
    }
    checks_->show();
    // Only Fail verdicts count here; notes do not keep the verdict from passing.
    verdict_->setText(failed == 0 ? LanguageText("txtPublishVerdictPassed")
                                  : LanguageText("txtPublishVerdictFailed").replace("%1", QString::number(failed)));
    verdict_->show();
    cancel_->hide();
    close_->show();
    close_->setDefault(true);
    // The height grows to at least 480 pixels to make room for the list and never shrinks; the
    // width stays.
    resize(width(), std::max(height(), 480));
}

// Ends in the same state as ShowResults but without the check list; the summary holds the error
// message.
void PublishDialog::ShowFailure(const QString& message) {
    running_ = false;
    bar_->hide();
    counts_->hide();
    file_->hide();
    step_->setText(LanguageText("txtPublishFailed"));
    summary_->setText(message);
    summary_->show();
    verdict_->setText(LanguageText("txtPublishVerdictNotPublished"));
    verdict_->show();
    cancel_->hide();
    close_->show();
    close_->setDefault(true);
}

QString PublishDialog::Verdict() const { return verdict_->text(); }

QString PublishDialog::SummaryText() const { return summary_->text(); }

}  // namespace mq::ui
