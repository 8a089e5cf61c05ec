// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder chooser that also takes the name of a folder that does not exist yet,
// typed into its name field (inside a folder that does): whoever asked creates it.
#include <QFileDialog>

namespace mq::ui {

class FolderDialog : public QFileDialog {
    Q_OBJECT
public:
    FolderDialog(QWidget* parent, const QString& title, const QString& preset);
    // The folder chosen, existing or new; "" when cancelled.
    QString ChosenFolder() const;

public slots:
    void accept() override;

private:
    QString newFolder_;
};

}  // namespace mq::ui
