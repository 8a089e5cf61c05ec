// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties controls to the document's settings. Every edit of a control writes
// through to its setting at once; RefreshAll shows the document's values in
// every control (after a load or a new document) without writing anything back.
#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace mq::ui {

QString ToQString(const std::string& utf8);
std::string ToUtf8(const QString& text);
// The document keeps CR LF line breaks; the editors use LF.
QString FromDocumentText(const std::string& utf8);
std::string ToDocumentText(const QString& text);

class SettingBinder : public QObject {
    Q_OBJECT
public:
    explicit SettingBinder(QObject* parent = nullptr) : QObject(parent) {}

    void Text(QLineEdit* edit, std::string* setting);
    void Text(QComboBox* editableList, std::string* setting);
    void Index(QComboBox* fixedList, int* setting);
    void Check(QAbstractButton* box, bool* setting);
    void Memo(QPlainTextEdit* memo, std::string* setting);
    // For a composite control that writes through by itself: how to show the
    // document's value, and a way to report an edit (called by the control).
    void Custom(std::function<void()> refresh);

    void RefreshAll();
    bool Refreshing() const { return refreshing_; }

private:
    std::vector<std::function<void()>> refreshers_;
    bool refreshing_ = false;
};

}  // namespace mq::ui
