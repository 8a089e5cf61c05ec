// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a single-line field asks for, when it asks for something a browser
// knows about the visitor (WCAG 1.3.5): the browser can then fill it in, and
// assistive software can say what it is. Each purpose has one autocomplete
// token, which is also how the project file stores it, and the input type
// that fits it.
#include <optional>
#include <span>
#include <string_view>

namespace mq {

enum class InputPurpose {
    None,
    Name,
    GivenName,
    FamilyName,
    Email,
    Telephone,
    Organisation,
    StreetAddress,
    PostalCode,
    City,
    Country,
};

struct InputPurposeInfo {
    InputPurpose purpose;
    const char* token;      // the autocomplete token; "" for None
    const char* inputType;  // the input's type attribute
};

// Every purpose once, None first, in the order the field dialog lists them.
std::span<const InputPurposeInfo> InputPurposes();

const InputPurposeInfo& PurposeInfo(InputPurpose purpose);

// The purpose whose token is `token` ("" is None); nothing for a token no purpose has.
std::optional<InputPurpose> PurposeForToken(std::string_view token);

}  // namespace mq
