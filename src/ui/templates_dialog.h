// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Vorlagen verwalten": lists the stored field templates and deletes them. The
// list is read from the store every time it is shown and after each deletion,
// so a row's position is always the template's position in the file.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace mq::ui {

class FieldTemplatesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FieldTemplatesDialog(QWidget* parent = nullptr);

    // Empties the list and fills it with the stored templates' names in order.
    // Raises what the store raises (a missing or broken file).
    void RefreshList();
    // "&Vorlage löschen": asks, then deletes the selected template. Nothing
    // happens without a selection.
    void DeleteSelected();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs a step that reads or writes the store; a failure is shown as a message.
    template <class F>
    void Guarded(F&& step);

    QListWidget* templateList_ = nullptr;
    QPushButton* btDelete_ = nullptr;
    QPushButton* btClose_ = nullptr;
};

}  // namespace mq::ui
