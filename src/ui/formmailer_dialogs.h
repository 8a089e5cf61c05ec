// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form-mailer link list ("FormMailer-Vorlagen") and its one-link editor.
// The list dialog works on its rows only; the file is written when the user
// answers Yes to the question asked on every closing.
#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace mq::ui {

class FormMailerLinkDialog : public QDialog {
    Q_OBJECT
public:
    // Made for one use: translates itself here.
    explicit FormMailerLinkDialog(QWidget* parent = nullptr);

    QString Link() const;
    void SetLink(const QString& link);
    // "Link testen": the form mailer's check request, the address with
    // "?action=checkurl" appended as it stands.
    void TestLink();

private:
    QLineEdit* linkEdit_ = nullptr;
    QToolButton* btCheckFormmail_ = nullptr;
};

class FormMailerLinksDialog : public QDialog {
    Q_OBJECT
public:
    // Translates itself and shows the stored links. A list file that cannot
    // be read is reported and the dialog starts without rows.
    explicit FormMailerLinksDialog(QWidget* parent = nullptr);

    // The texts of all rows, in row order.
    QStringList Links() const;

    void New();
    void Edit();    // the selected row; nothing without a selection
    void Delete();  // the selected row, without asking; nothing without a selection
    // Writes the rows to the list file; a failure raises and nothing is lost.
    void SaveToFile() const;

    // Every closing (Verlassen, the close box, Escape) asks whether to save:
    // Yes saves and closes (a failed save is reported and the dialog stays),
    // No closes, Cancel stays.
    void reject() override;

private:
    bool QueryClose();
    void AddRow(const QString& link);

    QTreeWidget* lstLinks_ = nullptr;
    QAction* actNew_ = nullptr;
    QAction* actEdit_ = nullptr;
    QAction* actDelete_ = nullptr;
    QAction* actExit_ = nullptr;
};

}  // namespace mq::ui
