// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field kinds a form is built from. A field is a plain holder of the
// properties the dialogs edit, the project file stores and the page
// generators read; every property carries its project-file element name.
#include <memory>
#include <string>
#include <vector>

#include "model/input_purpose.h"

namespace mq {

// Fixed per class; everything else known of a kind is its row in the table of
// kinds (field_kinds.h).
enum FieldKind : int {
    fkSingleLine = 0,
    fkPassword = 1,
    fkDropDown = 2,
    fkCheckBox = 3,
    fkRadio = 4,
    fkMultiLine = 5,
    fkTextBlock = 6,
    fkCalendar = 7,
    fkFileUpload = 8,
    fkCheckBoxList = 9,
    fkCheckBoxListItem = 10,
};

class FormField {
public:
    virtual ~FormField() = default;
    virtual FieldKind Kind() const = 0;
    // The class name, from the table of kinds (defined beside it, in field_kinds.cpp).
    const char* ClassName() const;
    // A deep, independent copy of the same class.
    virtual std::unique_ptr<FormField> Clone() const = 0;

    std::string name;
    std::string label;
    std::string labelAfter;
    bool required = false;
    std::string errorMessage;
    bool cookie = false;

protected:
    FormField() = default;
    FormField(const FormField&) = default;
    FormField& operator=(const FormField&) = default;
};

// Gives a concrete class its kind and copy.
template <class Self, class Base, FieldKind K>
class FieldKindImpl : public Base {
public:
    FieldKind Kind() const override { return K; }
    std::unique_ptr<FormField> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

class SingleLineFieldData : public FormField {
public:
    std::string defaultValue;
    std::string size;
    std::string maxLength;
    bool clearDefault = false;
    int requiredType = 0;  // 0 any input, 1 e-mail address, 2 number, 3 minimum length
    int minLength = 0;
    // What the field asks for, for the browser's autofill; a calendar field never has one.
    InputPurpose purpose = InputPurpose::None;
};

class SingleLineField : public FieldKindImpl<SingleLineField, SingleLineFieldData, fkSingleLine> {};

// A calendar field is a single-line field with a year range for its pop-up.
class CalendarField : public FieldKindImpl<CalendarField, SingleLineField, fkCalendar> {
public:
    int StartYear = 0;
    int EndYear = 0;
};

class MultiLineFieldData : public FormField {
public:
    std::string defaultValue;
    std::string height;
    std::string width;
    std::string maxLength;
    bool clearDefault = false;
    bool showCharCount = false;
    std::string charCountText;
};
class MultiLineField : public FieldKindImpl<MultiLineField, MultiLineFieldData, fkMultiLine> {};

class PasswordFieldData : public FormField {
public:
    std::string defaultValue;
    std::string size;
    std::string maxLength;
    bool clearDefault = false;
};
class PasswordField : public FieldKindImpl<PasswordField, PasswordFieldData, fkPassword> {};

class DropDownFieldData : public FormField {
public:
    std::string defaultValue;  // stored, never edited or exported
    std::string options;       // options separated by "#", "shown|sent" pairs allowed
    std::string size;
};
class DropDownField : public FieldKindImpl<DropDownField, DropDownFieldData, fkDropDown> {};

class RadioFieldData : public FormField {
public:
    std::string defaultValue;  // stored, never edited or exported
    std::string options;       // buttons separated by "#"
    bool singleline = false;
};
class RadioField : public FieldKindImpl<RadioField, RadioFieldData, fkRadio> {};

class CheckBoxFieldData : public FormField {
public:
    std::string defaultValue = "x";  // the value a ticked box sends
};
class CheckBoxField : public FieldKindImpl<CheckBoxField, CheckBoxFieldData, fkCheckBox> {};

// One box of a checkbox list; owned by its list, never in the document's field list.
class CheckBoxListItem : public FieldKindImpl<CheckBoxListItem, CheckBoxField, fkCheckBoxListItem> {};

using CheckBoxItems = std::vector<std::unique_ptr<CheckBoxListItem>>;

class CheckBoxListData : public FormField {
public:
    CheckBoxListData() = default;
    CheckBoxListData(const CheckBoxListData& other);
    CheckBoxListData& operator=(const CheckBoxListData& other);
    CheckBoxListData(CheckBoxListData&&) noexcept = default;
    CheckBoxListData& operator=(CheckBoxListData&&) noexcept = default;

    CheckBoxItems ItemList;  // owned; replacing, removing or clearing destroys the boxes
};
class CheckBoxListField : public FieldKindImpl<CheckBoxListField, CheckBoxListData, fkCheckBoxList> {};

class FileUploadFieldData : public FormField {
public:
    std::string size;
};
class FileUploadField : public FieldKindImpl<FileUploadField, FileUploadFieldData, fkFileUpload> {};

// Text between fields: only `label` (HTML allowed) is used.
class TextBlockField : public FieldKindImpl<TextBlockField, FormField, fkTextBlock> {};

// The document's fields in page order. Owns them: removing a field or
// clearing the list destroys it (a checkbox list with its boxes).
class FieldList {
public:
    using Storage = std::vector<std::unique_ptr<FormField>>;

    FieldList() = default;
    // A copy holds copies of the fields (a document is copied to load a project into it).
    FieldList(const FieldList& other);
    FieldList& operator=(const FieldList& other);
    FieldList(FieldList&&) noexcept = default;
    FieldList& operator=(FieldList&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    FormField& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
    const FormField& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }

    FormField& Add(std::unique_ptr<FormField> field);
    // Puts the field at position i (0 to Count()); the fields from i on move back one.
    FormField& Insert(int i, std::unique_ptr<FormField> field);
    void Delete(int i);
    // Removes the field at position i and hands it over.
    std::unique_ptr<FormField> Take(int i);
    void Exchange(int i, int j);
    // Moves the field at position from to position to; the fields between close up.
    void Move(int from, int to);
    void Clear() { items_.clear(); }

    Storage::const_iterator begin() const { return items_.begin(); }
    Storage::const_iterator end() const { return items_.end(); }

private:
    Storage items_;
};

}  // namespace mq
