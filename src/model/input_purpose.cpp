// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/input_purpose.h"

namespace mq {

namespace {

// A street address, a postal code or a country is typed as text everywhere:
// postal codes hold letters in many countries, so no numeric keyboard.
constexpr InputPurposeInfo kPurposes[] = {
    {InputPurpose::None, "", "text"},
    {InputPurpose::Name, "name", "text"},
    {InputPurpose::GivenName, "given-name", "text"},
    {InputPurpose::FamilyName, "family-name", "text"},
    {InputPurpose::Email, "email", "email"},
    {InputPurpose::Telephone, "tel", "tel"},
    {InputPurpose::Organisation, "organization", "text"},
    {InputPurpose::StreetAddress, "street-address", "text"},
    {InputPurpose::PostalCode, "postal-code", "text"},
    {InputPurpose::City, "address-level2", "text"},
    {InputPurpose::Country, "country-name", "text"},
};

}  // namespace

std::span<const InputPurposeInfo> InputPurposes() { return kPurposes; }

const InputPurposeInfo& PurposeInfo(InputPurpose purpose) {
    for (const InputPurposeInfo& info : kPurposes)
        if (info.purpose == purpose) return info;
    return kPurposes[0];
}

std::optional<InputPurpose> PurposeForToken(std::string_view token) {
    for (const InputPurposeInfo& info : kPurposes)
        if (token == info.token) return info.purpose;
    return std::nullopt;
}

}  // namespace mq
