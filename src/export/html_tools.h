// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small stateless text helpers shared by the page generation and the main window:
// scrambling values for the form mailer, cutting marked stretches out of a page,
// splitting option lists, removing tags and replacing German special characters.
// Every text is a byte string (UTF-8 bytes); every operation is byte-exact,
// case-sensitive and linear in the length of its input.
#include <string>
#include <string_view>
#include <vector>

namespace mq {

// Every byte of the text XOR-ed with the key byte; the result has the same length.
// Applying it twice with the same key gives the text back, which is how the form
// mailer undoes it.
std::string CryptXOR(std::string_view text, unsigned char key);

class HtmlTools {
public:
    // CryptXOR, then standard Base64 ("=" padding, one line). The key is a program
    // setting shared with the form-mailer script; the core has none of its own.
    static std::string CryptString(std::string_view text, unsigned char key);

    // Removes the first stretch from the start marker through the first end marker
    // that begins after the start marker ends. Without a start marker, or without
    // such an end marker, the text comes back unchanged.
    static std::string RemoveFromString(std::string_view text, std::string_view startMarker,
                                        std::string_view endMarker);

    // Cuts an option list into items:
    //  1. the separators are `separator`, CR and LF;
    //  2. blanks and TABs at the start and after every separator are skipped
    //     (those at the end of an item stay);
    //  3. a ' or " opens a quoted section that ends at the next quote of the same
    //     kind; separators inside do not cut, a doubled quote does not end it, and
    //     the quotes stay in the item;
    //  4. empty items are dropped.
    static std::vector<std::string> SplitString(std::string_view text, char separator);

    // Removes every tag: the stretch from each "<" through the first ">" after it.
    static std::string StripHTML(std::string_view text);

    // Replaces the UTF-8 forms of ä ü ö Ä Ü Ö € ß by their named entities; nothing
    // else is touched (an "&" already in the text stays as it is).
    static std::string ConvertHTMLEntities(std::string_view text);
};

// The attribute that shows a text field's default: value="..." normally,
// placeholder="..." when the field shows it as a placeholder. Inserted verbatim.
std::string GetPlaceholderHMTLSourceCode(bool placeholder, std::string_view value);

// The form mailer's folder address: the address with every "formmail.php" removed,
// so ".../cgi/formmail.php" gives ".../cgi/".
std::string GetFormMailerBaseURL(std::string_view formMailerURL);

}  // namespace mq
