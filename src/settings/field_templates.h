// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user store of field templates, "vorlagen.xml" in the data folder:
// one "feld" element per template, each a field element exactly as a project
// file stores it. Templates are identified by their position. Nothing is kept
// in memory: every operation reads the file anew, and every change writes it
// back whole (atomically).
#include <memory>
#include <string>
#include <vector>

#include "model/form_fields.h"
#include "settings/app_folders.h"

namespace mq {

class FieldTemplateStore {
public:
    static std::string GetFileName(const AppFolders& platform);

    // The names of all templates in file order; "" for a template without a name.
    static std::vector<std::string> Load(const AppFolders& platform);

    // A new, independent field built from the template at `index`. A position
    // outside the list, or an element that cannot become a field, raises an
    // error and creates nothing.
    static std::unique_ptr<FormField> GetField(const AppFolders& platform, int index);

    // Appends a copy of the field as the last template.
    static void AddField(const AppFolders& platform, const FormField& field);

    // Removes the template at `index`; the ones after it move up.
    static void DeleteField(const AppFolders& platform, int index);
};

}  // namespace mq
