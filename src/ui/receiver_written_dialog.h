// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After the form mailer is written: what it noted about this form, and what to do
// next, step by step: upload the folder to the page's site, make the uploaded
// formmail.php the form's "Pfad zum FormMailer" (offered at once), run its link
// test, and read README.txt for the rest.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;

namespace mq::ui {

// The address the uploaded form mailer will most likely have: the form's present
// form-mailer address when it already ends in FOLDER/formmail.php, else
// formmail.php in a folder of that name on the host of the thank-you page (or of
// the present address).
QString ProposedReceiverAddress(const QString& present, const QString& thanksPage, const QString& folderName);

class ReceiverWrittenDialog : public QDialog {
    Q_OBJECT
public:
    // `notes`: what the writer noted, in the interface language; `setAddress` makes
    // an address the form's form-mailer address and says, in the interface language,
    // what became of the form mailer's configuration, which the dialog then shows.
    ReceiverWrittenDialog(const QString& folder, const QStringList& notes, const QString& proposedAddress,
                          std::function<QStringList(const QString&)> setAddress, QWidget* parent = nullptr);

    // The link test of the address in the address box.
    QString LinkTestAddress() const;

private:
    QString folder_;
    QLineEdit* address_ = nullptr;
    QLabel* linkTest_ = nullptr;
    QLabel* configUpdate_ = nullptr;
};

}  // namespace mq::ui
