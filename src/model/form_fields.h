// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field kinds a form is built from. A field is a plain holder of the
// properties the dialogs edit, the project file stores and the page
// generators read; every property carries its project-file element name.
#include <memory>
#include <string>
#include <vector>

namespace mq {

// Fixed per class; everything else known of a kind is its row in the table of
// kinds (field_kinds.h).
enum TFieldKind : int {
    fkEinzField = 0,
    fkPassField = 1,
    fkDropDownField = 2,
    fkCheckBoxField = 3,
    fkRadioField = 4,
    fkMehrzField = 5,
    fkZwField = 6,
    fkCalField = 7,
    fkFileField = 8,
    fkCheckBoxList = 9,
    fkCheckBoxFieldSimple = 10,
};

class TFormField {
public:
    virtual ~TFormField() = default;
    virtual TFieldKind Kind() const = 0;
    // The class name, from the table of kinds (defined beside it, in field_kinds.cpp).
    const char* ClassName() const;
    // A deep, independent copy of the same class.
    virtual std::unique_ptr<TFormField> Clone() const = 0;

    std::string name;
    std::string beschriftung;
    std::string beschriftungnach;
    bool pflicht = false;
    std::string meldung;
    bool Cookie = false;

protected:
    TFormField() = default;
    TFormField(const TFormField&) = default;
    TFormField& operator=(const TFormField&) = default;
};

// Gives a concrete class its kind and copy.
template <class Self, class Base, TFieldKind K>
class FieldKindImpl : public Base {
public:
    TFieldKind Kind() const override { return K; }
    std::unique_ptr<TFormField> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

class TEinzFieldData : public TFormField {
public:
    std::string vorgabewert;
    std::string groesse;
    std::string maxLaenge;
    bool vorgabeloeschen = false;
    int pflichttyp = 0;  // 0 any input, 1 e-mail address, 2 number, 3 minimum length
    int mindestLaenge = 0;
};

class TEinzField : public FieldKindImpl<TEinzField, TEinzFieldData, fkEinzField> {};

// A calendar field is a single-line field with a year range for its pop-up.
class TCalField : public FieldKindImpl<TCalField, TEinzField, fkCalField> {
public:
    int StartYear = 0;
    int EndYear = 0;
};

class TMehrzFieldData : public TFormField {
public:
    std::string vorgabewert;
    std::string hoehe;
    std::string breite;
    std::string maxLaenge;
    bool vorgabeloeschen = false;
    bool zeichenAnzeige = false;
    std::string zeichenAnzeigeText;
};
class TMehrzField : public FieldKindImpl<TMehrzField, TMehrzFieldData, fkMehrzField> {};

class TPassFieldData : public TFormField {
public:
    std::string vorgabewert;
    std::string groesse;
    std::string maxLaenge;
    bool vorgabeloeschen = false;
};
class TPassField : public FieldKindImpl<TPassField, TPassFieldData, fkPassField> {};

class TDropDownFieldData : public TFormField {
public:
    std::string vorgabewert;  // stored, never edited or exported
    std::string felder;       // options separated by "#", "shown|sent" pairs allowed
    std::string groesse;
};
class TDropDownField : public FieldKindImpl<TDropDownField, TDropDownFieldData, fkDropDownField> {};

class TRadioFieldData : public TFormField {
public:
    std::string vorgabewert;  // stored, never edited or exported
    std::string felder;       // buttons separated by "#"
    bool singleline = false;
};
class TRadioField : public FieldKindImpl<TRadioField, TRadioFieldData, fkRadioField> {};

class TCheckBoxFieldData : public TFormField {
public:
    std::string vorgabewert = "x";  // the value a ticked box sends
};
class TCheckBoxField : public FieldKindImpl<TCheckBoxField, TCheckBoxFieldData, fkCheckBoxField> {};

// One box of a checkbox list; owned by its list, never in the document's field list.
class TCheckBoxFieldSimple : public FieldKindImpl<TCheckBoxFieldSimple, TCheckBoxField, fkCheckBoxFieldSimple> {};

using CheckBoxItems = std::vector<std::unique_ptr<TCheckBoxFieldSimple>>;

class TCheckBoxListData : public TFormField {
public:
    TCheckBoxListData() = default;
    TCheckBoxListData(const TCheckBoxListData& other);
    TCheckBoxListData& operator=(const TCheckBoxListData& other);
    TCheckBoxListData(TCheckBoxListData&&) noexcept = default;
    TCheckBoxListData& operator=(TCheckBoxListData&&) noexcept = default;

    CheckBoxItems ItemList;  // owned; replacing, removing or clearing destroys the boxes
};
class TCheckBoxList : public FieldKindImpl<TCheckBoxList, TCheckBoxListData, fkCheckBoxList> {};

class TFileFieldData : public TFormField {
public:
    std::string groesse;
};
class TFileField : public FieldKindImpl<TFileField, TFileFieldData, fkFileField> {};

// Text between fields: only `beschriftung` (HTML allowed) is used.
class TZwField : public FieldKindImpl<TZwField, TFormField, fkZwField> {};

// The document's fields in page order. Owns them: removing a field or
// clearing the list destroys it (a checkbox list with its boxes).
class FieldList {
public:
    using Storage = std::vector<std::unique_ptr<TFormField>>;

    FieldList() = default;
    // A copy holds copies of the fields (a document is copied to load a project into it).
    FieldList(const FieldList& other);
    FieldList& operator=(const FieldList& other);
    FieldList(FieldList&&) noexcept = default;
    FieldList& operator=(FieldList&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    TFormField& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
    const TFormField& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }

    TFormField& Add(std::unique_ptr<TFormField> field);
    // Puts the field at position i (0 to Count()); the fields from i on move back one.
    TFormField& Insert(int i, std::unique_ptr<TFormField> field);
    void Delete(int i);
    // Removes the field at position i and hands it over.
    std::unique_ptr<TFormField> Take(int i);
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
