// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form-type chooser shown for every new document: Standard or Bootstrap,
// each with a picture and a short description; "Neu" makes the document,
// "Öffnen" opens a project file instead.
#include <QDialog>

class QComboBox;
class QWidget;

namespace mq::ui {

class FormTypeDialog : public QDialog {
    Q_OBJECT
public:
    // Result codes: "Neu" gives QDialog::Accepted, the close box QDialog::Rejected,
    // and "Öffnen" this code of its own (neither of the two).
    static constexpr int kOpenResult = QDialog::Rejected + 2;

    explicit FormTypeDialog(QWidget* parent = nullptr);

    // 0 Standard, 1 Bootstrap; Bootstrap until the user picks another.
    int SelectedFormType() const { return selectedFormType_; }

private:
    void ShowPanelOf(int formType);

    int selectedFormType_ = 1;
    QComboBox* list_ = nullptr;
    QWidget* standardPanel_ = nullptr;
    QWidget* bootstrapPanel_ = nullptr;
};

}  // namespace mq::ui
