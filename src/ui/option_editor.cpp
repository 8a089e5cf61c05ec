// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/option_editor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "export/html_tools.h"
#include "ui/program_icons.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// The first character the page would mistake for a separator or the start of a
// quoted section, or a null character when there is none.
QChar SpecialCharacter(const QString& text) {
    // Characters are checked in order and the scan stops at the first hit, so "a|b#c" reports '|',
    // not '#'.
    for (QChar c : text)
        if (c == '#' || c == '|' || c == '"' || c == '\'') return c;
    // A default QChar is the null character, which accept() reads as "nothing to report".
    return {};
}

}  // namespace

std::vector<Choice> ParseChoices(const QString& text, bool withValues) {
    // Split as the page's generators split, so that the rows are what the page shows.
    std::vector<Choice> choices;
    // The text goes to HtmlTools as UTF-8 and is split on '#', then each item on '|'. With values,
    // only an item of exactly two parts becomes label and value: "Red|r#Blue" gives (Red, r) and
    // (Blue, ""), while "a|b|c" stays one label, bars included.
    for (const std::string& item : HtmlTools::SplitString(ToUtf8(text), '#')) {
        const std::vector<std::string> parts = HtmlTools::SplitString(item, '|');
        if (withValues && parts.size() == 2)
            choices.push_back({ToQString(parts[0]), ToQString(parts[1])});
        else
            choices.push_back({ToQString(item), QString()});
    }
    return choices;
}

QString ComposeChoices(const std::vector<Choice>& choices, bool withValues) {
    QStringList items;
    for (const Choice& choice : choices) {
        const QString label = choice.label.trimmed();
        const QString value = choice.value.trimmed();
        // Both cells are trimmed, and a row blank in both is dropped.
        if (label.isEmpty() && value.isEmpty()) continue;
        // An empty value, or one equal to its label, is left out: ("Red", "Red") composes as
        // "Red", ("Red", "r") as "Red|r", and ("", "x") as "|x". Without values only the label is
        // kept.
        items << (withValues && !value.isEmpty() && value != label ? label + '|' + value : label);
    }
    return items.join('#');
}

OptionEditor::OptionEditor(const QString& text, bool withValues, QWidget* parent)
    : QDialog(parent), original_(text), withValues_(withValues) {
    setObjectName("TOptionEditor");
    setWindowTitle("Auswahlwerte");
    // The German captions are defaults. SetLanguage is called last in the constructor, once every
    // tagged widget exists.
    SetTag(this, TextKey::Choices);

    // There is one column for labels and a second only with values, matching the columns that
    // AddRow and Rows read and write.
    table_ = new QTableWidget(0, withValues ? 2 : 1, this);
    table_->setObjectName("tblChoices");
    NameControl(table_, {TextKey::Choices});
    table_->setHorizontalHeaderLabels(
        withValues ? QStringList{LanguageText(TextKey::ChoiceLabel), LanguageText(TextKey::ChoiceValueColumn)}
                   : QStringList{LanguageText(TextKey::ChoiceLabel)});
    table_->horizontalHeader()->setStretchLastSection(true);
    // With values, the first column keeps its 200-pixel width and can be dragged while the last
    // one stretches; a single column just stretches.
    table_->horizontalHeader()->setSectionResizeMode(0, withValues ? QHeaderView::Interactive : QHeaderView::Stretch);
    table_->setColumnWidth(0, 200);
    table_->verticalHeader()->setVisible(false);
    // Selecting one whole row at a time keeps currentRow meaningful for the delete and move
    // buttons.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows come from the same parsing that Text() compares against, so an untouched table
    // composes to the original.
    for (const Choice& choice : ParseChoices(text, withValues)) AddRow(choice);

    auto button = [this](const char* name, const char* caption, TextKey key, const char* icon) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        SetTag(b, key);
        if (icon) b->setIcon(ProgramIcon(icon));
        return b;
    };
    QPushButton* add = button("btNew", "Neu", TextKey::ChoiceNew, "new");
    QPushButton* remove = button("btDelete", "L\xC3\xB6schen", TextKey::ChoiceDelete, "delete");
    QPushButton* up = button("btUp", "Nach oben", TextKey::ChoiceMoveUp, "up");
    QPushButton* down = button("btDown", "Nach unten", TextKey::ChoiceMoveDown, "down");
    connect(add, &QPushButton::clicked, this, [this] {
        // The new row is appended, made current and opened for editing in one click.
        AddRow({});
        table_->setCurrentCell(table_->rowCount() - 1, 0);
        table_->editItem(table_->currentItem());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Without a current row (-1) nothing is removed.
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
    });
    connect(up, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveRow(1); });
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, remove, up, down}) side->addWidget(b);
    side->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
    SetTag(buttons->button(QDialogButtonBox::Ok), TextKey::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btCancel");
    SetTag(buttons->button(QDialogButtonBox::Cancel), TextKey::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(table_, 1);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    resize(withValues ? 520 : 400, 360);
    SetLanguage(this);
}

void OptionEditor::AddRow(const Choice& choice) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(choice.label));
    if (withValues_) table_->setItem(row, 1, new QTableWidgetItem(choice.value));
}

void OptionEditor::MoveRow(int step) {
    const int from = table_->currentRow();
    const int to = from + step;
    // A move without a current row, or past either end, is ignored; for example, step -1 on row 0
    // gives to = -1 and returns.
    if (from < 0 || to < 0 || to >= table_->rowCount()) return;
    for (int column = 0; column < table_->columnCount(); ++column) {
        // Both items are taken out before either is set back, since a cell holds only one item;
        // the swap runs column by column.
        QTableWidgetItem* a = table_->takeItem(from, column);
        QTableWidgetItem* b = table_->takeItem(to, column);
        table_->setItem(from, column, b);
        table_->setItem(to, column, a);
    }
    // The current cell follows the moved row, so repeated clicks keep moving the same entry.
    table_->setCurrentCell(to, table_->currentColumn());
}

std::vector<Choice> OptionEditor::Rows() const {
    std::vector<Choice> rows;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* label = table_->item(row, 0);
        const QTableWidgetItem* value = withValues_ ? table_->item(row, 1) : nullptr;
        // A cell with no item reads as empty text.
        rows.push_back({label ? label->text() : QString(), value ? value->text() : QString()});
    }
    return rows;
}

void OptionEditor::accept() {
    const std::vector<Choice> rows = Rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QString* cells[] = {&rows[row].label, &rows[row].value};
        // Both cells are checked even without values; the value is then always empty and passes.
        for (int column = 0; column < 2; ++column) {
            const QChar special = SpecialCharacter(*cells[column]);
            if (special.isNull()) continue;
            // The user sees which entry and which character, and can mend it at once.
            table_->setCurrentCell(row, column);
            Ui().ShowMessage(this, LanguageText("txtChoiceBadCharacter").arg(row + 1).arg(special) + " " +
                                       LanguageText(TextKey::ChoiceBadCharacters));
            // Only the first offending cell is reported, and the dialog stays open because
            // QDialog::accept is never reached.
            return;
        }
    }
    QDialog::accept();
}

QString OptionEditor::Text() const {
    // Unchanged choices keep the text as the user wrote it, blanks and all.
    if (result() != QDialog::Accepted) return original_;
    const std::vector<Choice> rows = Rows();
    // Comparing composed forms ignores blanks, dropped rows and values equal to their labels:
    // editing " a " to "a" composes to "a" both ways, so the original " a " is kept.
    if (ComposeChoices(rows, withValues_) == ComposeChoices(ParseChoices(original_, withValues_), withValues_))
        return original_;
    // Anything else returns the normalized form; rows (Red, r) and (Blue, Blue) give "Red|r#Blue".
    return ComposeChoices(rows, withValues_);
}

}  // namespace mq::ui
