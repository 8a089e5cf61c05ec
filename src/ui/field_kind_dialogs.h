// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog of each field kind, keyed by the table of kinds (model/field_kinds.h).
#include "model/document.h"
#include "model/form_fields.h"

class QWidget;

namespace mq::ui {

class FieldDialog;

struct FieldKindDialog {
    FieldKind kind;
    // A new dialog for each use, dropped after it; otherwise made once and kept
    // for the program's run.
    bool perUse;
    // A new dialog for the document's fields, a child of `parent`.
    FieldDialog* (*make)(const Document& doc, QWidget* parent);
};

// The dialog of the kind a field of `kind` is edited as (a box of a checkbox
// list as a plain checkbox), or nullptr for a kind without one.
const FieldKindDialog* DialogOfKind(FieldKind kind);

}  // namespace mq::ui
