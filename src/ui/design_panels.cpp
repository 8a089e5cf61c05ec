// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "export/accessible_page.h"
#include "export/colour.h"
#include "model/document_settings.h"
#include "ui/color_selection.h"
#include "ui/number_edit.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/tagged_widgets.h"

namespace mq::ui {

namespace {

const QStringList kUnits = {"px", "pc", "in", "cm", "mm", "em", "ex"};

ColorSelection* Colour(const char* name, QWidget* parent) {
    auto* entry = new ColorSelection(parent);
    entry->setObjectName(name);
    return entry;
}

NumberEdit* Number(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* edit = new NumberEdit(minimum, maximum, parent);
    edit->setObjectName(name);
    return edit;
}

// One Bind for every kind of control, so the groups below bind theirs alike; the
// binder shows the document's value in each and writes nothing while it does.
void Bind(SettingBinder& binder, QComboBox* list, SettingId setting) { binder.Text(list, setting); }
void Bind(SettingBinder& binder, QLineEdit* edit, SettingId setting) { binder.Text(edit, setting); }
void Bind(SettingBinder& binder, QCheckBox* box, SettingId setting) { binder.Check(box, setting); }
void Bind(SettingBinder& binder, ColorSelection* entry, SettingId setting) { entry->BindTo(binder, setting); }
void Bind(SettingBinder& binder, NumberEdit* edit, SettingId setting) { edit->BindTo(binder, setting); }

// The panel is shown exactly while the box is unticked. The rule hangs on the
// box's own signal, so it also follows a refresh from the document.
void ShowWhileUnticked(QCheckBox* box, QWidget* panel) {
    panel->setVisible(!box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, panel, [panel](bool ticked) { panel->setVisible(!ticked); });
}

// A container without margins of its own, for the controls a check box shows or hides.
QWidget* Panel(const char* name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QGridLayout* Grid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(2, 1);
    return grid;
}

// A row "caption: control" in a grid; the control stays at its natural width.
void AddRow(QGridLayout* grid, QLabel* caption, QWidget* control) {
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
    caption->setBuddy(control);
}

// A number with its unit list beside it. The caption of the pair names the number;
// the unit is named by the caption and the word for a unit (`caption`).
QWidget* NumberWithUnit(NumberEdit* number, QComboBox* unit, TextKey caption, QWidget* parent) {
    auto* pair = new QWidget(parent);
    pair->setFocusProxy(number);
    NameControl(unit, {caption, TextKey::Unit});
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    number->setParent(pair);
    unit->setParent(pair);
    row->addWidget(number);
    row->addWidget(unit);
    row->addStretch();
    return pair;
}

// The fonts of the heading and of the form, each with its size: the first two rows of both designs.
struct PageFonts {
    QComboBox* header;
    NumberEdit* headerSize;
    QComboBox* form;
    NumberEdit* formSize;
};

PageFonts AddPageFonts(QGridLayout* grid, QWidget* parent) {
    const PageFonts f{EditableList("cboFontHeader", FontFamilies(), parent), Number("edtSizeHeader", 1, 99, parent),
                      EditableList("cboFontForm", FontFamilies(), parent), Number("edtSizeForm", 1, 99, parent)};
    grid->addWidget(Caption("Schriftart Überschrift", TextKey::HeadingFont, f.header, parent), 0, 0);
    grid->addWidget(f.header, 0, 1);
    // "Größe" alone would not say which size: the boxes have names of their own.
    grid->addWidget(Caption("Größe", TextKey::Size, parent), 0, 2);
    grid->addWidget(f.headerSize, 0, 3);
    NameControl(f.headerSize, {TextKey::HeadingFontSize});
    grid->addWidget(Caption("Schriftart Formular", TextKey::FormFont, f.form, parent), 1, 0);
    grid->addWidget(f.form, 1, 1);
    grid->addWidget(Caption("Größe", TextKey::Size, parent), 1, 2);
    grid->addWidget(f.formSize, 1, 3);
    NameControl(f.formSize, {TextKey::FormFontSize});
    return f;
}

void Bind(SettingBinder& binder, const PageFonts& f, SettingId header, SettingId headerSize, SettingId form,
          SettingId formSize) {
    Bind(binder, f.header, header);
    Bind(binder, f.headerSize, headerSize);
    Bind(binder, f.form, form);
    Bind(binder, f.formSize, formSize);
}

// The group "Farben" with the page's background, heading and text colours; the
// Standard design adds a row of its own to `grid`.
struct PageColours {
    QGroupBox* group;
    QGridLayout* grid;
    ColorSelection* background;
    ColorSelection* header;
    ColorSelection* text;
    QLabel* backgroundCaption;
    QLabel* headerCaption;
    QLabel* textCaption;
};

PageColours PageColourGroup(QWidget* parent) {
    PageColours c{};
    c.group = Group("Farben", TextKey::Colours, parent);
    c.grid = new QGridLayout(c.group);
    c.grid->setColumnStretch(2, 1);
    c.background = Colour("edtHGColor", c.group);
    c.header = Colour("edtHeaderColor", c.group);
    c.text = Colour("edtTextColor", c.group);
    c.backgroundCaption = Caption("Hintergrund", TextKey::Background, c.group);
    c.headerCaption = Caption("Farbe Überschrift", TextKey::HeadingColour, c.group);
    c.textCaption = Caption("Farbe Text", TextKey::TextColour, c.group);
    AddRow(c.grid, c.backgroundCaption, c.background);
    AddRow(c.grid, c.headerCaption, c.header);
    AddRow(c.grid, c.textCaption, c.text);
    return c;
}

void Bind(SettingBinder& binder, const PageColours& c, SettingId background, SettingId header,
          SettingId text) {
    Bind(binder, c.background, background);
    Bind(binder, c.header, header);
    Bind(binder, c.text, text);
}

// Warns, without refusing anything, while a colour of the panel stands on
// its background at less than the contrast it needs: a text 4.5:1, a field's
// border and the focus ring 3:1. A pair counts only while the design uses it
// (a button in the library's look has no colours of its own) and only when
// both colours are set.
class ContrastWarning : public QLabel {
public:
    struct Pair {
        ColorSelection* text;  // the colour in front: a text, a border, the focus ring; none: `fixedText`
        ColorSelection* background;
        std::function<QString()> textName;
        std::function<QString()> backgroundName;
        QCheckBox* standardLook;  // the pair counts while this box is unticked; none: always
        const char* message = "txtContrastWarning";  // %1 the ratio, %2 and %3 the two names
        double minimum = mq::kReadableContrast;
        // A field's edge shows by its border or by a background of its own: the
        // pair does not count while this colour stands out from the background.
        ColorSelection* ownBackground = nullptr;
        QString fixedText;  // the colour in front when no setting holds it
    };

    explicit ContrastWarning(QWidget* parent) : QLabel(parent) {
        setObjectName("lblContrastWarning");
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setStyleSheet("QLabel { color: #8a3b00; }");
        hide();
    }

    void Watch(const Pair& pair) {
        pairs_.push_back(pair);
        for (ColorSelection* colour : {pair.text, pair.background, pair.ownBackground})
            if (colour) connect(colour, &ColorSelection::textChanged, this, [this] { Update(); });
        if (pair.standardLook) connect(pair.standardLook, &QCheckBox::toggled, this, [this] { Update(); });
        Update();
    }

    void Update() {
        QStringList lines;
        for (const Pair& pair : pairs_) {
            if (pair.standardLook && pair.standardLook->isChecked()) continue;
            const std::string background = ToUtf8(pair.background->Text());
            if (pair.ownBackground) {
                const std::optional<double> own = mq::ContrastRatio(ToUtf8(pair.ownBackground->Text()), background);
                if (own && *own >= pair.minimum) continue;
            }
            const std::optional<double> ratio =
                mq::ContrastRatio(ToUtf8(pair.text ? pair.text->Text() : pair.fixedText), background);
            if (!ratio || *ratio >= pair.minimum) continue;
            // One decimal, cut rather than rounded: 4.49 must not read as the 4.5 it misses.
            const QString shown = InterfaceLocale().toString(std::floor(*ratio * 10) / 10, 'f', 1);
            lines << "\u26A0 " + LanguageText(pair.message)
                                      .replace("%1", shown)
                                      .replace("%2", pair.textName())
                                      .replace("%3", pair.backgroundName());
        }
        setText(lines.join('\n'));
        setVisible(!lines.isEmpty());
    }

protected:
    void showEvent(QShowEvent* event) override {
        Update();  // the captions in the language shown now
        QLabel::showEvent(event);
    }

private:
    std::vector<Pair> pairs_;
};

// A caption's text as a name inside a sentence: without its accelerator and closing colon.
std::function<QString()> NameOf(QLabel* caption, QGroupBox* group = nullptr) {
    return [caption, group] {
        QString name = caption->text().remove('&').trimmed();
        if (name.endsWith(':')) name.chop(1);
        if (group) name = group->title().remove('&').trimmed() + ": " + name;
        return name;
    };
}

}  // namespace

// The picture of the column group: the twelve units of the Bootstrap grid, the
// label column shaded apart from the field column.
class ColumnGridPicture : public QWidget {
public:
    explicit ColumnGridPicture(QWidget* parent) : QWidget(parent) {
        setObjectName("ImageGrid");
        setMinimumSize(12 * 18 + 1, 58);
    }
    void SetLeft(int left) {
        left = std::clamp(left, 0, 12);
        if (left == left_) return;
        left_ = left;
        update();
    }
    QSize sizeHint() const override { return {12 * 22 + 1, 58}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double cell = (width() - 1) / 12.0;
        const QColor labelColour(0x9E, 0xC5, 0xE8), fieldColour(0xB8, 0xE0, 0xB0), line(0x50, 0x50, 0x50);
        const int barTop = 22, barHeight = height() - barTop - 1;

        // The two columns as brackets over the units they take, with their widths.
        QFont small = font();
        small.setBold(true);
        p.setFont(small);
        const auto span = [&](int from, int to, const QColor& colour, int units) {
            if (units <= 0) return;
            const QRectF r(from * cell + 1, 2, (to - from) * cell - 2, 16);
            p.setPen(Qt::NoPen);
            p.setBrush(colour.darker(115));
            p.drawRoundedRect(r, 3, 3);
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, QString::number(units));
        };
        span(0, left_, labelColour, left_);
        span(left_, 12, fieldColour, 12 - left_);

        // The twelve units.
        p.setPen(QPen(line, 1));
        for (int i = 0; i < 12; ++i) {
            const QRectF r(i * cell + 0.5, barTop + 0.5, cell, barHeight);
            p.setBrush(i < left_ ? labelColour : fieldColour);
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, QString::number(i + 1));
        }
    }

private:
    int left_ = -1;
};

// ---------------------------------------------------------------- Standard design

StandardDesignPanel::StandardDesignPanel(SettingBinder& binder, QWidget* parent)
    : QWidget(parent) {
    setObjectName("StandardDesignPanel");
    auto* columns = new QHBoxLayout(this);

    // Left: fonts, background picture, colours.
    auto* left = new QVBoxLayout();
    columns->addLayout(left);

    auto* fontGrid = new QGridLayout();
    left->addLayout(fontGrid);
    const PageFonts fonts = AddPageFonts(fontGrid, this);
    auto* picture = new QLineEdit(this);
    picture->setObjectName("edtBGPicture");
    auto* pictureCaption = Caption("Hintergrundbild", TextKey::BackgroundImage, this);
    AttachLabel(picture, pictureCaption);
    fontGrid->addWidget(pictureCaption, 2, 0);
    fontGrid->addWidget(picture, 2, 1, 1, 3);
    fontGrid->setColumnStretch(1, 1);

    const PageColours colours = PageColourGroup(this);
    auto* tabColor = Colour("edtTabColor", colours.group);
    auto* tabColorCaption = Caption("Tabellen Hintergrund", TextKey::TableBackground, colours.group);
    AddRow(colours.grid, tabColorCaption, tabColor);
    left->addWidget(colours.group);
    auto* contrast = new ContrastWarning(this);
    left->addWidget(contrast);
    left->addStretch();

    // Right: the look of the buttons and of the input fields.
    auto* right = new QVBoxLayout();
    columns->addLayout(right);

    auto* buttons = Group("Einstellungen Button", TextKey::ButtonSettings, this);
    auto* buttonsBox = new QVBoxLayout(buttons);
    auto* standardButton = Check("cboStandardButton", "Standarddesign?", TextKey::StandardDesignQuestion, buttons);
    buttonsBox->addWidget(standardButton);
    auto* buttonDesign = Panel("pButtonDesign", buttons);
    buttonsBox->addWidget(buttonDesign);
    auto* buttonGrid = Grid(buttonDesign);
    auto* buttonBackground = Colour("edtHintergrundButton", buttonDesign);
    auto* buttonColour = Colour("edtFarbeButton", buttonDesign);
    auto* buttonBorder = EditableList("cboRahmenButton", BorderStyles(), buttonDesign);
    auto* buttonWidth = Number("edtStaerkeButton", 1, 99, buttonDesign);
    auto* buttonUnit = EditableList("cboStaerkeRahmen", kUnits, buttonDesign);
    auto* buttonBackgroundCaption = Caption("Hintergrund:", TextKey::BackgroundColon, buttonDesign);
    auto* buttonColourCaption = Caption("Farbe:", TextKey::ColourColon, buttonDesign);
    AddRow(buttonGrid, buttonBackgroundCaption, buttonBackground);
    AddRow(buttonGrid, buttonColourCaption, buttonColour);
    AddRow(buttonGrid, Caption("Rahmen:", TextKey::BorderColon, buttonDesign), buttonBorder);
    AddRow(buttonGrid, Caption("Stärke:", TextKey::BorderWidthColon, buttonDesign),
           NumberWithUnit(buttonWidth, buttonUnit, TextKey::BorderWidthColon, buttonDesign));
    right->addWidget(buttons);

    auto* fields = Group("Einstellungen Formularfeld", TextKey::FormFieldSettings, this);
    auto* fieldsBox = new QVBoxLayout(fields);
    auto* standardField = Check("cboStandardFeld", "Standarddesign?", TextKey::StandardDesignQuestion, fields);
    fieldsBox->addWidget(standardField);
    auto* fieldDesign = Panel("pCSSFormularfeld", fields);
    fieldsBox->addWidget(fieldDesign);
    auto* fieldBox = new QVBoxLayout(fieldDesign);
    fieldBox->setContentsMargins(0, 0, 0, 0);
    auto* fieldGrid = Grid(nullptr);
    fieldBox->addLayout(fieldGrid);
    auto* fieldBackground = Colour("edtHGFormField", fieldDesign);
    auto* fieldColour = Colour("edtColorFormField", fieldDesign);
    auto* fieldBorder = EditableList("edtRahmenFormField", BorderStyles(), fieldDesign);
    auto* fieldWidth = Number("edtStaerkeFormField", 1, 99, fieldDesign);
    auto* fieldUnit = EditableList("cboRahmenFormField", kUnits, fieldDesign);
    auto* fieldBackgroundCaption = Caption("Hintergrund:", TextKey::BackgroundColon, fieldDesign);
    AddRow(fieldGrid, fieldBackgroundCaption, fieldBackground);
    auto* fieldColourCaption = Caption("Farbe:", TextKey::ColourColon, fieldDesign);
    AddRow(fieldGrid, fieldColourCaption, fieldColour);
    AddRow(fieldGrid, Caption("Rahmen:", TextKey::BorderColon, fieldDesign), fieldBorder);
    AddRow(fieldGrid, Caption("Stärke:", TextKey::BorderWidthColon, fieldDesign),
           NumberWithUnit(fieldWidth, fieldUnit, TextKey::BorderWidthColon, fieldDesign));

    auto* fieldFont = Group("Schrifteinstellungen", TextKey::FontSettings, fieldDesign);
    fieldBox->addWidget(fieldFont);
    auto* fieldFontGrid = new QGridLayout(fieldFont);
    fieldFontGrid->setColumnStretch(2, 1);
    auto* fontFormField = EditableList("cboFontFormField", FontFamilies(), fieldFont);
    auto* sizeFormField = Number("edtSizeFormField", 1, 99, fieldFont);
    auto* sizeUnit = EditableList("cboSchriftFormEinheit", kUnits, fieldFont);
    auto* fontColour = Colour("edtFontColorFormField", fieldFont);
    AddRow(fieldFontGrid, Caption("Schriftart:", TextKey::FontColon, fieldFont), fontFormField);
    AddRow(fieldFontGrid, Caption("Grösse:", TextKey::SizeColon, fieldFont),
           NumberWithUnit(sizeFormField, sizeUnit, TextKey::SizeColon, fieldFont));
    auto* fontColourCaption = Caption("Schriftfarbe:", TextKey::FontColourColon, fieldFont);
    AddRow(fieldFontGrid, fontColourCaption, fontColour);
    right->addWidget(fields);
    right->addStretch();

    Bind(binder, fonts, SettingId::headerFont, SettingId::headerFontSize, SettingId::formFont,
         SettingId::formFontSize);
    Bind(binder, picture, SettingId::backgroundPicture);
    Bind(binder, colours, SettingId::backgroundColor, SettingId::headerColor, SettingId::textColor);
    Bind(binder, tabColor, SettingId::tableColor);
    Bind(binder, standardButton, SettingId::standardButtons);
    Bind(binder, buttonBackground, SettingId::buttonBackground);
    Bind(binder, buttonColour, SettingId::buttonColor);
    Bind(binder, buttonBorder, SettingId::buttonBorderStyle);
    Bind(binder, buttonWidth, SettingId::buttonBorderWidth);
    Bind(binder, buttonUnit, SettingId::buttonBorderUnit);
    Bind(binder, standardField, SettingId::standardFields);
    Bind(binder, fieldBackground, SettingId::fieldBackground);
    Bind(binder, fieldColour, SettingId::fieldBorderColor);
    Bind(binder, fieldBorder, SettingId::fieldBorderStyle);
    Bind(binder, fieldWidth, SettingId::fieldBorderWidth);
    Bind(binder, fieldUnit, SettingId::fieldBorderUnit);
    Bind(binder, fontFormField, SettingId::fieldFont);
    Bind(binder, sizeFormField, SettingId::fieldFontSize);
    Bind(binder, sizeUnit, SettingId::fieldFontUnit);
    Bind(binder, fontColour, SettingId::fieldTextColor);

    ShowWhileUnticked(standardButton, buttonDesign);
    ShowWhileUnticked(standardField, fieldDesign);

    // The heading and the text stand in the table's cells.
    contrast->Watch({colours.text, tabColor, NameOf(colours.textCaption), NameOf(tabColorCaption), nullptr});
    contrast->Watch({colours.header, tabColor, NameOf(colours.headerCaption), NameOf(tabColorCaption), nullptr});
    contrast->Watch({buttonColour, buttonBackground, NameOf(buttonColourCaption, buttons),
                     NameOf(buttonBackgroundCaption, buttons), standardButton});
    contrast->Watch({fontColour, fieldBackground, NameOf(fontColourCaption, fields),
                     NameOf(fieldBackgroundCaption, fields), standardField});
    // Borders and the focus ring: a field's edge on the table, unless its own
    // background shows it; the ring, drawn in the text colour, on the table.
    contrast->Watch({fieldColour, tabColor, NameOf(fieldColourCaption, fields), NameOf(tabColorCaption), standardField,
                     "txtBorderContrastWarning", mq::kNonTextContrast, fieldBackground});
    contrast->Watch({colours.text, tabColor, NameOf(colours.textCaption), NameOf(tabColorCaption), nullptr,
                     "txtFocusContrastWarning", mq::kNonTextContrast});
}

// ---------------------------------------------------------------- Bootstrap design

namespace {

// One button's group: the "Standarddesign" box and the four colours it hides.
struct ButtonColours {
    QCheckBox* standard;
    ColorSelection* fontStandard;
    ColorSelection* backgroundStandard;
    ColorSelection* fontMouseOver;
    ColorSelection* backgroundMouseOver;
    QGroupBox* group;
    QLabel* captions[4];  // in the order of the four colours
};

ButtonColours ButtonGroup(QVBoxLayout* page, const QString& title, TextKey key, const char* checkName,
                          const char* panelName, const char* prefix, QWidget* parent) {
    auto* group = Group(title, key, parent);
    page->addWidget(group);
    auto* box = new QVBoxLayout(group);
    ButtonColours c{};
    c.group = group;
    c.standard = Check(checkName, "Standarddesign", TextKey::StandardDesign, group);
    box->addWidget(c.standard);
    auto* panel = Panel(panelName, group);
    box->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 16);
    const auto name = [prefix](const char* rest) { return QByteArray(prefix) + rest; };
    c.fontStandard = Colour(name("FontColorStandard").constData(), panel);
    c.backgroundStandard = Colour(name("BackgroundStandard").constData(), panel);
    c.fontMouseOver = Colour(name("FontMouseOver").constData(), panel);
    c.backgroundMouseOver = Colour(name("BackgroundMouseOver").constData(), panel);
    const auto place = [&](const QString& text, TextKey captionKey, ColorSelection* entry, int row, int column) {
        auto* caption = Caption(text, captionKey, panel);
        caption->setBuddy(entry);
        grid->addWidget(caption, row, column);
        grid->addWidget(entry, row, column + 1, Qt::AlignLeft);
        return caption;
    };
    c.captions[0] = place("Schriftfarbe Standard", TextKey::ButtonTextColour, c.fontStandard, 0, 0);
    c.captions[1] = place("Farbe Hintergrund Standard", TextKey::ButtonBackground, c.backgroundStandard, 1, 0);
    c.captions[2] = place("Schriftfarbe MouseOver", TextKey::ButtonHoverTextColour, c.fontMouseOver, 0, 3);
    c.captions[3] = place("Hintergrundfarbe MouseOver", TextKey::ButtonHoverBackground, c.backgroundMouseOver, 1, 3);
    ShowWhileUnticked(c.standard, panel);
    return c;
}

void Bind(SettingBinder& binder, const ButtonColours& c, SettingId standard, SettingId fontStandard,
          SettingId backgroundStandard, SettingId fontMouseOver, SettingId backgroundMouseOver) {
    Bind(binder, c.standard, standard);
    Bind(binder, c.fontStandard, fontStandard);
    Bind(binder, c.backgroundStandard, backgroundStandard);
    Bind(binder, c.fontMouseOver, fontMouseOver);
    Bind(binder, c.backgroundMouseOver, backgroundMouseOver);
}

}  // namespace

BootstrapDesignPanel::BootstrapDesignPanel(SettingBinder& binder, QWidget* parent)
    : QWidget(parent) {
    setObjectName("BootstrapDesignPanel");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControlBootstrap");
    outer->addWidget(pages_);
    // Under both pages: the colours it judges lie on both.
    auto* contrast = new ContrastWarning(this);
    outer->addWidget(contrast);

    // Page "Schriftart / Design".
    QWidget* design = Page("TabFontDesign", TextKey::PageFontDesign);
    pages_->addTab(design, "Schriftart / Design");
    auto* designBox = new QVBoxLayout(design);

    auto* fontGrid = new QGridLayout();
    designBox->addLayout(fontGrid);
    const PageFonts fonts = AddPageFonts(fontGrid, design);
    fontGrid->setColumnStretch(4, 1);

    auto* columns = new QHBoxLayout();
    designBox->addLayout(columns);
    auto* leftSide = new QVBoxLayout();
    columns->addLayout(leftSide);

    const PageColours colours = PageColourGroup(design);
    leftSide->addWidget(colours.group);

    auto* fieldsGroup = Group("Einstellungen Formularfelder", TextKey::FormFieldsSettings, design);
    auto* fieldsGrid = new QGridLayout(fieldsGroup);
    fieldsGrid->setColumnStretch(2, 1);
    auto* fieldBackground = Colour("BootstrapFormFieldBackground", fieldsGroup);
    AddRow(fieldsGrid, Caption("Hintergrund", TextKey::Background, fieldsGroup), fieldBackground);
    auto* fieldSize = new QComboBox(fieldsGroup);
    fieldSize->setObjectName("ComboFormFieldSize");
    fieldSize->addItems({"Standard", "Klein", "Groß"});
    // The caption shares the list's key, by which the translator replaces the items.
    SetTag(fieldSize, TextKey::FieldSize);
    AddRow(fieldsGrid, Caption("Größe Felder:", TextKey::FieldSize, fieldsGroup), fieldSize);
    leftSide->addWidget(fieldsGroup);
    leftSide->addStretch();

    auto* columnGroup = Group("Breitenverhältnis für Spalten", TextKey::ColumnWidthRatio, design);
    columns->addWidget(columnGroup, 1);
    auto* columnGrid = new QGridLayout(columnGroup);
    leftColumn_ = Number("SpinBoxLeftColumn", 2, 10, columnGroup);
    rightColumn_ = new QLabel(columnGroup);
    rightColumn_->setObjectName("LabelRightColumnValue");
    rightColumn_->setMinimumWidth(rightColumn_->fontMetrics().horizontalAdvance("-000"));
    auto* leftCaption = Caption("Linke Spalte", TextKey::LeftColumn, columnGroup);
    leftCaption->setBuddy(leftColumn_);
    columnGrid->addWidget(leftCaption, 0, 0);
    columnGrid->addWidget(leftColumn_, 0, 1, Qt::AlignLeft);
    columnGrid->addWidget(Caption("Rechte Spalte", TextKey::RightColumn, columnGroup), 1, 0);
    columnGrid->addWidget(rightColumn_, 1, 1);
    columnGrid->setColumnStretch(2, 1);
    gridPicture_ = new ColumnGridPicture(columnGroup);
    columnGrid->addWidget(gridPicture_, 2, 0, 1, 3);
    auto* note = Caption("* Das Bootstrap-Grid hat eine max., relative Breite von 12. Hier legen Sie die "
                         "Aufteilung fest.",
                         TextKey::GridColumnsNote, columnGroup);
    note->setObjectName("LabelGridNote");
    note->setWordWrap(true);
    columnGrid->addWidget(note, 3, 0, 1, 3);
    columnGrid->setRowStretch(4, 1);
    designBox->addStretch();

    // Page "Buttons".
    QWidget* buttons = Page("TabButtons", TextKey::PageButtons);
    pages_->addTab(buttons, "Buttons");
    auto* buttonsBox = new QVBoxLayout(buttons);
    const ButtonColours send = ButtonGroup(buttonsBox, "Senden", TextKey::SendButton, "CheckBoxSendButton", "PanelSend",
                                           "SendButton", buttons);
    const ButtonColours reset = ButtonGroup(buttonsBox, "Zurücksetzen", TextKey::ResetButton, "CheckBoxResetButton",
                                            "PanelReset", "ResetButton", buttons);
    const ButtonColours print = ButtonGroup(buttonsBox, "Drucken", TextKey::PrintButton, "CheckBoxPrintButton",
                                            "PanelPrint", "PrintButton", buttons);
    buttonsBox->addStretch();

    Bind(binder, fonts, SettingId::bootstrapHeaderFont, SettingId::bootstrapHeaderFontSize,
         SettingId::bootstrapFormFont, SettingId::bootstrapFormFontSize);
    Bind(binder, leftColumn_, SettingId::bootstrapLabelColumns);
    binder.Index(fieldSize, SettingId::bootstrapFieldSize);
    Bind(binder, colours, SettingId::bootstrapBackgroundColor, SettingId::bootstrapHeaderColor,
         SettingId::bootstrapTextColor);
    Bind(binder, fieldBackground, SettingId::bootstrapFieldBackground);
    Bind(binder, send, SettingId::bootstrapSendButtonColors, SettingId::bootstrapSendButtonText,
         SettingId::bootstrapSendButtonBackground, SettingId::bootstrapSendButtonHoverText,
         SettingId::bootstrapSendButtonHoverBackground);
    Bind(binder, reset, SettingId::bootstrapResetButtonColors, SettingId::bootstrapResetButtonText,
         SettingId::bootstrapResetButtonBackground, SettingId::bootstrapResetButtonHoverText,
         SettingId::bootstrapResetButtonHoverBackground);
    Bind(binder, print, SettingId::bootstrapPrintButtonColors, SettingId::bootstrapPrintButtonText,
         SettingId::bootstrapPrintButtonBackground, SettingId::bootstrapPrintButtonHoverText,
         SettingId::bootstrapPrintButtonHoverBackground);

    contrast->Watch({colours.text, colours.background, NameOf(colours.textCaption),
                     NameOf(colours.backgroundCaption), nullptr});
    contrast->Watch({colours.header, colours.background, NameOf(colours.headerCaption),
                     NameOf(colours.backgroundCaption), nullptr});
    for (const ButtonColours* button : {&send, &reset, &print}) {
        contrast->Watch({button->fontStandard, button->backgroundStandard, NameOf(button->captions[0], button->group),
                         NameOf(button->captions[1], button->group), button->standard});
        contrast->Watch({button->fontMouseOver, button->backgroundMouseOver,
                         NameOf(button->captions[2], button->group), NameOf(button->captions[3], button->group),
                         button->standard});
    }
    // The fields' border (the page's own grey) on the page, unless the fields'
    // background shows their edge; the focus ring, drawn in the text colour.
    const QString border = QStringLiteral("#") + mq::accessible::kBootstrapFieldBorder;
    contrast->Watch({nullptr, colours.background, [border] { return border; }, NameOf(colours.backgroundCaption),
                     nullptr, "txtBorderContrastWarning", mq::kNonTextContrast, fieldBackground,
                     mq::accessible::kBootstrapFieldBorder});
    contrast->Watch({colours.text, colours.background, NameOf(colours.textCaption), NameOf(colours.backgroundCaption),
                     nullptr, "txtFocusContrastWarning", mq::kNonTextContrast});

    // The right column follows the left one on a steady tick, so it is right
    // whatever changed the field: typing, stepping or loading a project.
    rightColumn_->setText(QString::number(12 - 2));
    UpdateRightColumn();
    columnTimer_ = new QTimer(this);
    columnTimer_->setObjectName("TimerColumns");
    columnTimer_->setInterval(250);
    connect(columnTimer_, &QTimer::timeout, this, &BootstrapDesignPanel::UpdateRightColumn);
    columnTimer_->start();
}

void BootstrapDesignPanel::ShowFirstPage() { pages_->setCurrentIndex(0); }

void BootstrapDesignPanel::UpdateRightColumn() {
    bool isNumber = false;
    const int left = leftColumn_->Text().trimmed().toInt(&isNumber);
    if (!isNumber) return;  // the label keeps its value while the field holds no whole number
    rightColumn_->setText(QString::number(12 - left));
    gridPicture_->SetLeft(left);
}

}  // namespace mq::ui
