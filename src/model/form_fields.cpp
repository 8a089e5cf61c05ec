// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/form_fields.h"

#include <stdexcept>
#include <utility>

namespace mq {

// Copies the base properties, then gives the copy a fresh CheckBoxListItem for each source box.
// The default copy cannot be used here because unique_ptr cannot be copied. The copy therefore
// owns boxes of its own, so editing one list's boxes never changes the other's.
CheckBoxListData::CheckBoxListData(const CheckBoxListData& other) : FormField(other) {
    ItemList.reserve(other.ItemList.size());
    for (const auto& box : other.ItemList) ItemList.push_back(std::make_unique<CheckBoxListItem>(*box));
}

// Self-assignment returns early. The new box vector is built before anything is assigned, so if
// copying a box throws, this list keeps its old properties and boxes. Only then are the base
// properties copied and the old boxes destroyed by the move.
CheckBoxListData& CheckBoxListData::operator=(const CheckBoxListData& other) {
    if (this == &other) return *this;
    CheckBoxItems items;
    items.reserve(other.ItemList.size());
    for (const auto& box : other.ItemList) items.push_back(std::make_unique<CheckBoxListItem>(*box));
    FormField::operator=(other);
    ItemList = std::move(items);
    return *this;
}

// Clone keeps each field's concrete class: a CalendarField stays a CalendarField, and a checkbox
// list copies its boxes through its own copy constructor.
FieldList::FieldList(const FieldList& other) {
    items_.reserve(other.items_.size());
    for (const auto& field : other.items_) items_.push_back(field->Clone());
}

// A complete copy is built first and then move-assigned, so a Clone that throws leaves this list
// as it was.
FieldList& FieldList::operator=(const FieldList& other) {
    if (this != &other) *this = FieldList(other);
    return *this;
}

// A null field is refused, so every stored pointer can be dereferenced by operator[] and by loops
// over begin()/end().
FormField& FieldList::Add(std::unique_ptr<FormField> field) {
    if (!field) throw std::invalid_argument("FieldList::Add: no field");
    items_.push_back(std::move(field));
    return *items_.back();
}

// i may equal Count() to append: with 3 fields, Insert(3, f) appends and Insert(4, f) throws.
FormField& FieldList::Insert(int i, std::unique_ptr<FormField> field) {
    if (!field) throw std::invalid_argument("FieldList::Insert: no field");
    if (i < 0 || i > Count()) throw std::out_of_range("FieldList::Insert: no such position");
    return **items_.insert(items_.begin() + i, std::move(field));
}

// The field is moved out before erase closes the gap, so the caller receives it intact rather than
// having it destroyed.
std::unique_ptr<FormField> FieldList::Take(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("FieldList::Take: no field at this position");
    std::unique_ptr<FormField> field = std::move(items_[static_cast<size_t>(i)]);
    items_.erase(items_.begin() + i);
    return field;
}

// Both positions are checked before Take, so a bad `to` throws without losing the field. `to` is
// the position in the final list. For A B C D, Move(0, 2) takes A (leaving B C D) and inserts it
// at 2, giving B C A D. After Take, `to` is at most the new Count(), so Insert always accepts it.
void FieldList::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        throw std::out_of_range("FieldList::Move: no field at this position");
    Insert(to, Take(from));
}

void FieldList::Delete(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("FieldList::Delete: no field at this position");
    items_.erase(items_.begin() + i);
}

// at() throws std::out_of_range for a position outside the list. With i == j the list is
// unchanged.
void FieldList::Exchange(int i, int j) {
    std::swap(items_.at(static_cast<size_t>(i)), items_.at(static_cast<size_t>(j)));
}

}  // namespace mq
