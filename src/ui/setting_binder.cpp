// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/setting_binder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace mq::ui {

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromDocumentText(const std::string& utf8) { return ToQString(utf8).replace("\r\n", "\n"); }

std::string ToDocumentText(const QString& text) {
    QString crlf = text;
    crlf.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return ToUtf8(crlf);
}

void SettingBinder::Text(QLineEdit* edit, std::string* setting) {
    connect(edit, &QLineEdit::textChanged, this, [this, setting](const QString& text) {
        if (!refreshing_) *setting = ToUtf8(text);
    });
    refreshers_.push_back([edit, setting] { edit->setText(ToQString(*setting)); });
}

void SettingBinder::Text(QComboBox* list, std::string* setting) {
    connect(list, &QComboBox::currentTextChanged, this, [this, setting](const QString& text) {
        if (!refreshing_) *setting = ToUtf8(text);
    });
    refreshers_.push_back([list, setting] {
        const QString text = ToQString(*setting);
        const int index = list->findText(text);
        if (index >= 0) list->setCurrentIndex(index);
        list->setEditText(text);
    });
}

void SettingBinder::Index(QComboBox* list, int* setting) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, setting](int index) {
        if (!refreshing_ && index >= 0) *setting = index;
    });
    refreshers_.push_back([list, setting] { list->setCurrentIndex(*setting < list->count() ? *setting : -1); });
}

void SettingBinder::Check(QAbstractButton* box, bool* setting) {
    connect(box, &QAbstractButton::toggled, this, [this, setting](bool on) {
        if (!refreshing_) *setting = on;
    });
    refreshers_.push_back([box, setting] { box->setChecked(*setting); });
}

void SettingBinder::Memo(QPlainTextEdit* memo, std::string* setting) {
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, setting] {
        if (!refreshing_) *setting = ToDocumentText(memo->toPlainText());
    });
    refreshers_.push_back([memo, setting] { memo->setPlainText(FromDocumentText(*setting)); });
}

void SettingBinder::Custom(std::function<void()> refresh) { refreshers_.push_back(std::move(refresh)); }

void SettingBinder::RefreshAll() {
    refreshing_ = true;
    for (const auto& refresh : refreshers_) refresh();
    refreshing_ = false;
}

}  // namespace mq::ui
