// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one table of field kinds: what the field menu, the "Typ" column and the
// project file know of each kind. Adding a kind is a value of FieldKind, its
// class in form_fields.h and one row here; the dialogs (ui) and the generators
// (export) each keep one list keyed by the kind, and the tests refuse a kind
// that one of them misses.
#include <memory>
#include <span>
#include <string_view>

#include "model/form_fields.h"
#include "model/text_keys.h"

namespace mq {

struct FieldKindInfo {
    FieldKind kind;
    const char* className;
    const char* typ;      // the project file's "typ" tag
    TextKey captionKey;   // language key of the caption: the menu entry and the "Typ" column
    const char* caption;  // the German caption, the menu's text before it is translated
    const char* icon;     // program icon of the menu entry
    // Only a box inside a checkbox list: not in the menu, stored under the tag
    // of a plain kind and edited and shown as that kind.
    bool inList;
    bool hasPlaceholder;  // the form mailer can put the field's value into the mail text
    std::unique_ptr<FormField> (*create)();  // an empty field with its class's defaults
};

// Every kind once: first the field menu's entries in menu order, then the kinds
// that live only inside a checkbox list.
std::span<const FieldKindInfo> FieldKinds();

// The row of a kind; throws std::invalid_argument for a number without one.
const FieldKindInfo& FieldKindOf(FieldKind kind);

// The kind a field is shown and edited as: itself, or for a box of a checkbox
// list the plain kind stored under the same tag.
const FieldKindInfo& ShownKindOf(FieldKind kind);

// The kind stored under a project-file "typ" tag, inside a checkbox list or
// outside one; nullptr for an unknown tag.
const FieldKindInfo* FieldKindForTyp(std::string_view typ, bool insideCheckBoxList = false);

// An empty field of the kind a "typ" tag names, or nullptr for an unknown tag.
std::unique_ptr<FormField> CreateFieldForTyp(std::string_view typ, bool insideCheckBoxList = false);

}  // namespace mq
