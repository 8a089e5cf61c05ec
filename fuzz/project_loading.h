// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project loaded from the fuzzer's bytes the way the designer opens one,
// with the two answers a load may ask for fixed, so a run is repeatable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/document.h"
#include "model/errors.h"
#include "persistence/project_file.h"

namespace mq::fuzz {

inline const LoadContext& FixedLoadContext() {
    static const LoadContext context{
        [] { return std::string("Der Sicherheitscode war falsch."); },
        [] { return std::string("https://www.example.org/cgi-bin/formmail.php"); },
    };
    return context;
}

// The document, or nullptr when the load refused the bytes with one of the
// program's errors (a broken or foreign file). Any other exception escapes:
// the fuzzer reports it.
inline std::unique_ptr<Document> LoadProject(std::string_view bytes) {
    auto doc = std::make_unique<Document>();
    try {
        ProjectFile::ReadFromString(*doc, bytes, FixedLoadContext(), "fuzz.qvf");
    } catch (const Exception&) {
        return nullptr;
    }
    return doc;
}

}  // namespace mq::fuzz
