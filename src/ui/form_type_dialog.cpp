// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_type_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/page_design.h"
#include "settings/program_settings.h"
#include "ui/translator.h"
#include "ui/program_icons.h"

namespace mq::ui {

namespace {

// Each design picture is scaled into this fixed box with its aspect ratio kept. The width also
// sets the dialog's minimum width, plus 120 pixels.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;

// One form type: bold heading, picture of the design, description.
QWidget* MakePanel(QWidget* parent, const char* objectName, const char* heading, TextKey headingKey,
                   const char* pictureName, const char* description, TextKey descriptionKey) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(objectName);

    auto* title = new QLabel(QString::fromUtf8(heading), panel);
    SetTag(title, headingKey);
    QFont bold = title->font();
    bold.setBold(true);
    // The heading is 1.2 times the label's font size, so 10 points becomes 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);

    // Another program part renders the pictures; without one the place stays empty.
    auto* picture = new QLabel(panel);
    picture->setObjectName(QString(objectName) + "Picture");
    picture->setFixedSize(kPictureWidth, kPictureHeight);
    picture->setAlignment(Qt::AlignCenter);
    // The picture of the interface language's default project, else the German one.
    const AppFolders& platform = ProgramSetting().Platform();
    // The name is the picture name, "_", the short language code and ".png", for example
    // formtype_standard_en.png for "en". Only when that file is missing is the "_de" picture
    // tried.
    std::string file = platform.GetApplicationFolder(std::string(pictureName) + "_" + ProgramSetting().LanguageShort() + ".png");
    if (!AppFolders::FileExists(file)) file = platform.GetApplicationFolder(std::string(pictureName) + "_de.png");
    const QPixmap pixmap(QString::fromStdString(file));
    // A null pixmap, from a missing or unreadable file, leaves the label empty at its fixed size.
    if (!pixmap.isNull())
        picture->setPixmap(pixmap.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    auto* text = new QLabel(QString::fromUtf8(description), panel);
    SetTag(text, descriptionKey);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Three lines of height are kept for the description, so short texts do not shrink the panel
    // below the picture.
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * 3);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    // Stretch 1 gives the panel's extra height to the description, not to the picture or the
    // heading.
    layout->addWidget(text, 1);
    return panel;
}

}  // namespace

FormTypeDialog::FormTypeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormType");
    setWindowTitle(QString::fromUtf8("Formulartyp w\xC3\xA4hlen"));
    // The tag only marks the title; SetLanguage below translates it.
    SetTag(this, TextKey::ChooseFormType);

    // The list's items are the texts of "ComboFormType0/1", filled after the
    // translation, so the list itself carries no key.
    list_ = new QComboBox(this);
    list_->setObjectName("ComboFormType");
    NameControl(list_, {TextKey::FormType});

    auto* newButton = new QPushButton("Neu", this);
    newButton->setObjectName("btnNew");
    SetTag(newButton, TextKey::New);
    newButton->setFlat(true);
    // As the default button, "Neu" is also what Enter presses.
    newButton->setDefault(true);
    auto* openButton = new QPushButton(QString::fromUtf8("\xC3\x96" "ffnen"), this);
    openButton->setObjectName("btnOpen");
    SetTag(openButton, TextKey::Open);
    openButton->setFlat(true);
    const std::pair<QPushButton*, const char*> icons[] = {{newButton, "new"}, {openButton, "open"}};
    for (const auto& [button, icon] : icons) {
        button->setMinimumWidth(110);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(24, 24));
        button->setIcon(ProgramIcon(icon));
    }
    connect(newButton, &QPushButton::clicked, this, &QDialog::accept);
    // A result of its own lets the caller tell "Öffnen" apart from Accepted and Rejected.
    connect(openButton, &QPushButton::clicked, this, [this] { done(kOpenResult); });

    standardPanel_ = MakePanel(this, "pnlStandard", "Standard-Formular", TextKey::StandardForm, "formtype_standard",
                               "Klassisches Formular im Tabellenlayout mit frei w\xC3\xA4hlbaren Farben und Schriften.",
                               TextKey::StandardFormDescription);
    bootstrapPanel_ =
        MakePanel(this, "pnlBootstrap", "Bootstrap-Formular", TextKey::BootstrapForm, "formtype_bootstrap",
                  "Modernes, responsives Formular auf Basis von Bootstrap 3, das sich jeder "
                  "Bildschirmgr\xC3\xB6\xC3\x9F" "e anpasst.",
                  TextKey::BootstrapFormDescription);

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addSpacing(12);
    top->addWidget(newButton);
    top->addWidget(openButton);
    // The two panels lie on top of each other; only the chosen type's is shown.
    auto* panels = new QGridLayout;
    panels->addWidget(standardPanel_, 0, 0);
    // Both panels share cell 0,0; ShowPanelOf hides the one not chosen.
    panels->addWidget(bootstrapPanel_, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(panels, 1);
    setMinimumWidth(kPictureWidth + 120);

    SetLanguage(this);
    list_->addItem(LanguageText("ComboFormType0"));
    list_->addItem(LanguageText("ComboFormType1"));
    // The first index and panel are set before the signal is connected, so ShowPanelOf is called
    // directly here.
    list_->setCurrentIndex(selectedFormType_);
    ShowPanelOf(selectedFormType_);
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, as when the list is emptied, is ignored, so the last chosen type stays.
        if (index < 0) return;
        selectedFormType_ = index;
        ShowPanelOf(index);
    });
}

void FormTypeDialog::ShowPanelOf(int formType) {
    // The panel is chosen by comparing the design's address with the two shared designs. A type
    // mapped to neither hides both panels.
    const PageDesign* design = PageDesign::ForFormType(formType);
    standardPanel_->setVisible(design == &PageDesign::Standard());
    bootstrapPanel_->setVisible(design == &PageDesign::Bootstrap());
}

}  // namespace mq::ui
