// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the designer reports a failure: a message in the interface language for a
// person, and the failure's class and message as technical details, folded away
// behind a button, that the user can copy. Enter and Escape close it.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mq::ui {

class ErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ErrorDialog(QWidget* owner);

    // Shows the dialog modally (through the UI services) and frees it.
    static void ShowDialog(QWidget* owner, const QString& errorText, const QString& internalInformation);

    void SetContent(const QString& errorText, const QString& internalInformation);
    QString ErrorText() const;
    QString InternalInformation() const;
    // Whether the technical details are unfolded.
    bool DetailsShown() const;

private:
    void ShowDetails(bool shown);

    QLabel* errorLabel_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
    QWidget* details_ = nullptr;
    QPlainTextEdit* internalBox_ = nullptr;
    QString internalInformation_;  // as given: the box shows its line breaks as LF
};

}  // namespace mq::ui
