// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor of a list field's choices: one row per choice, with its label and,
// for a dropdown, the value sent in its place. It reads and writes the text the
// project file holds: choices separated by "#", a dropdown's "label|value".
#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QTableWidget;

namespace mq::ui {

struct Choice {
    QString label;
    QString value;  // empty: the label is sent
    bool operator==(const Choice&) const = default;
};

// The choices of `text` as the page shows them; `withValues` reads "label|value".
std::vector<Choice> ParseChoices(const QString& text, bool withValues);
// The text for `choices`; rows without label and value are left out.
QString ComposeChoices(const std::vector<Choice>& choices, bool withValues);

class OptionEditor : public QDialog {
    Q_OBJECT
public:
    OptionEditor(const QString& text, bool withValues, QWidget* parent = nullptr);

    // The edited text: the given one unchanged when no choice was changed.
    QString Text() const;
    QTableWidget* Table() const { return table_; }

    void accept() override;

private:
    std::vector<Choice> Rows() const;
    void AddRow(const Choice& choice);
    void MoveRow(int step);

    QString original_;
    bool withValues_;
    QTableWidget* table_;
};

}  // namespace mq::ui
