// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the designer reports an unexpected failure: a language text as the
// message, and the failure's class and message as internal information the
// user can copy for support.
#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace mq::ui {

class TErrorMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TErrorMessageDialog(QWidget* owner);

    // Shows the dialog modally (through the UI services) and frees it.
    static void ShowDialog(QWidget* owner, const QString& errorText, const QString& internalInformation);

    void SetContent(const QString& errorText, const QString& internalInformation);
    QString ErrorText() const;
    QString InternalInformation() const;

    // The maker's contact page opened by "Kontakt".
    static QString ContactAddress();

private:
    QLabel* errorLabel_ = nullptr;
    QPlainTextEdit* internalBox_ = nullptr;
};

}  // namespace mq::ui
