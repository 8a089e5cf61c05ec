// SPDX-License-Identifier: GPL-3.0-or-later
// The replacement primitive and the page pipeline. Besides the cases written
// out, both are compared with their plain definitions on many small random
// texts over a tiny alphabet, where patterns overlap, nest and meet at every edge.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "export/text_replace.h"
#include "model/errors.h"

namespace text_replace_test {

using namespace mq;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The definition of one pass: at each position the first listed pattern that
// matches there; no replaced text is looked at again.
std::string OnePassByDefinition(const std::string& text, const Pairs& patterns) {
    // A scan from left to right that copies the output as it goes. Empty patterns are skipped: one
    // would match everywhere without moving i, and the loop would never end.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [from, to] : patterns) {
            // Near the end compare sees only the remaining tail, so a pattern cut off by the end
            // of the text does not match.
            if (!from.empty() && text.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        // No pattern starts here, so one character is copied and the scan moves on by one.
        if (!replaced) out += text[i++];
    }
    return out;
}

// The definition of the steps: one pass per placeholder, in their order.
std::string StepByStep(std::string text, const Pairs& steps) {
    // Each pass reads the whole result of the one before. Example: "<A>|<B>" with <A> to "[<B>]"
    // and then <B> to "2" gives "[2]|2".
    for (const auto& step : steps) text = OnePassByDefinition(text, {step});
    return text;
}

PageSteps AsSteps(const Pairs& pairs) {
    PageSteps steps;
    for (const auto& [from, to] : pairs) steps.emplace_back(from, to);
    return steps;
}

// Seeded, so every run makes the same texts and a failing round can be repeated.
class RandomText {
public:
    explicit RandomText(unsigned seed) : random_(seed) {}
    std::string Make(size_t minLength, size_t maxLength, const char* alphabet) {
        std::uniform_int_distribution<size_t> length(minLength, maxLength);
        const std::string letters(alphabet);
        std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
        std::string text(length(random_), ' ');
        for (char& c : text) c = letters[letter(random_)];
        return text;
    }
    // Gives a number from 0 to n-1.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
};

TEST(ReplaceAll, EveryOccurrenceOnceLeftToRight) {
    const struct { std::string text, from, to, expected; } cases[] = {
        {"a<X>b<X>c", "<X>", "1", "a1b1c"},           // several occurrences
        {"<X><X>", "<X>", "1", "11"},                // adjacent ones
        {"<X>", "<X>", "", ""},                      // the whole text, by nothing
        {"abc", "<X>", "1", "abc"},                  // none
        {"", "<X>", "1", ""},                        // an empty text
        {"abc", "", "1", "abc"},                     // an empty pattern replaces nothing
        {"aaa", "aa", "b", "ba"},                    // overlapping candidates: the leftmost wins
        {"aaaa", "aa", "b", "bb"},
        {"<X>", "<X>", "<X><X>", "<X><X>"},          // the inserted text is not looked at again
        {"<<X>X>", "<X>", "", "<X>"},                // nor what it joins
        {"x<X>y", "<X>", "a longer text", "xa longer texty"},
        {"ab<X", "<X>", "1", "ab<X"},                // a pattern cut off at the end
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text << " " << c.from;
}

TEST(ReplaceInto, AppendsOnlyWhenAPatternOccurs) {
    std::string out = "kept:";
    // The empty pattern does not count as occurring, so nothing matches, the call gives false, and
    // out keeps its text.
    EXPECT_FALSE(ReplaceInto(out, "abc", {{"x", "1"}, {"", "2"}}));
    EXPECT_EQ(out, "kept:");
    EXPECT_TRUE(ReplaceInto(out, "abc", {{"x", "1"}, {"b", "2"}}));
    EXPECT_EQ(out, "kept:a2c");
    // A pattern that becomes its own value still counts as found.
    EXPECT_TRUE(ReplaceInto(out, "b", {{"b", "b"}}));
    EXPECT_EQ(out, "kept:a2cb");
}

TEST(ReplaceInto, OnePassWithTheFirstListedPatternWinning) {
    // When nothing occurs out stays empty, so the text itself stands for the unchanged result.
    auto each = [](std::string_view text, std::initializer_list<Replacement> patterns) {
        std::string out;
        return ReplaceInto(out, text, patterns) ? out : std::string(text);
    };
    EXPECT_EQ(each("a b ab", {{"a", "b"}, {"b", "a"}}), "b a ba");  // texts can swap
    EXPECT_EQ(each("xxabc", {{"abc", "1"}, {"ab", "2"}}), "xx1");
    EXPECT_EQ(each("xxabc", {{"ab", "2"}, {"abc", "1"}}), "xx2c");
    EXPECT_EQ(each("abcd", {{"cd", "1"}, {"bc", "2"}}), "a2d");    // the earlier position wins
    EXPECT_EQ(each("abc", {{"", "x"}, {"b", "y"}}), "ayc");
    EXPECT_EQ(each("col-md-2 col-md-10 col-md-offset-2 col-md-",
                   {{"col-md-offset-2", "col-md-offset-4"}, {"col-md-10", "col-md-8"}, {"col-md-2", "col-md-4"}}),
              "col-md-4 col-md-8 col-md-offset-4 col-md-");

    // p1 and p2 may be empty on even rounds, which checks that empty patterns are skipped. p3
    // always has at least one letter. On odd rounds all three start with "ab" and compete at the
    // same positions. p3's value contains p1 and p3 again, which shows that inserted text is not
    // scanned again.
    RandomText random(11);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = random.Make(0, 40, "abc");
        // Half of the rounds share a start, the other half need not.
        const std::string start = round % 2 ? "ab" : "";
        const std::string p1 = start + random.Make(0, 2, "abc"), p2 = start + random.Make(0, 2, "abc"),
                          p3 = start + random.Make(1, 2, "abc");
        // The same three pairs are written twice: once as the list ReplaceInto takes and once as
        // the Pairs the definition reads.
        const Pairs pairs = {{p1, "X"}, {p2, ""}, {p3, p1 + p3}};
        ASSERT_EQ(each(text, {{p1, "X"}, {p2, ""}, {p3, p1 + p3}}), OnePassByDefinition(text, pairs))
            << text << " / " << p1 << " " << p2 << " " << p3;
    }
}

TEST(RunSteps, EachStepSeesWhatTheEarlierStepsLeft) {
    const struct { const char* what; std::string text; Pairs steps; std::string expected; } cases[] = {
        {"independent", "<A>x<B><A>", {{"<A>", "1"}, {"<B>", "2"}}, "1x21"},
        {"an earlier value holds a later placeholder", "<A>|<B>", {{"<A>", "[<B>]"}, {"<B>", "2"}}, "[2]|2"},
        {"a later value holds an earlier placeholder", "<A>|<B>", {{"<A>", "1"}, {"<B>", "[<A>]"}}, "1|[<A>]"},
        {"a value completes a placeholder with the text beside it", "<<A>>", {{"<A>", "B"}, {"<B>", "2"}}, "2"},
        {"an empty value joins the two halves of a placeholder", "<<A>B>", {{"<A>", ""}, {"<B>", "2"}}, "2"},
        {"a value holding its own placeholder", "<A>", {{"<A>", "<A><A>"}, {"<A>", "1"}}, "11"},
        {"a placeholder not in the text", "plain", {{"<A>", "1"}}, "plain"},
        {"no steps", "<A>", {}, "<A>"},
    };
    // Each case is checked against both RunSteps and the definition, so the expected texts also
    // confirm the definition.
    for (const auto& c : cases) {
        EXPECT_EQ(RunSteps(c.text, AsSteps(c.steps), kNoSizeLimit), c.expected) << c.what;
        EXPECT_EQ(StepByStep(c.text, c.steps), c.expected) << c.what;  // the definition agrees
    }

    // Every pattern has one to three letters, so the definition never skips a step. The message
    // lists all the steps so that a failing round can be read off.
    RandomText random(3);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random.Make(0, 14, "<>ab");
        Pairs steps;
        const size_t count = 1 + random.Below(4);
        for (size_t i = 0; i < count; ++i) steps.emplace_back(random.Make(1, 3, "<>ab"), random.Make(0, 3, "<>ab"));
        std::string message = text;
        for (const auto& [from, to] : steps) message += " [" + from + "->" + to + "]";
        ASSERT_EQ(RunSteps(text, AsSteps(steps), kNoSizeLimit), StepByStep(text, steps)) << message;
    }
}

// Trace: "x<A>y" becomes "xa<B>y", then "XA<B>Y" after the edit, whose upper case leaves "<B>" as
// it is, and then "XAbY". The edit step keeps its name in from, has an empty to and has edit set.
TEST(RunSteps, AnEditWorksOnThePageAsTheStepsBeforeItLeftIt) {
    PageSteps steps;
    steps.emplace_back("<A>", "a<B>");
    steps.push_back(PageStep::Change("upper case", [](const std::string& page) {
        std::string upper = page;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }));
    steps.emplace_back("<B>", "b");
    EXPECT_EQ(RunSteps("x<A>y", steps, kNoSizeLimit), "XAbY");
    EXPECT_EQ(steps[1].from, "upper case");
    EXPECT_TRUE(steps[1].to.empty());
    EXPECT_FALSE(steps[0].edit);
}

TEST(RunSteps, NoStepMayMakeThePageLargerThanTheLimit) {
    // Each case makes a text of 10 bytes at its largest: a limit of 10 takes it, 9 does not.
    const struct {
        const char* what;
        std::string text;
        std::function<PageSteps()> steps;
        std::string expected;
    } cases[] = {
        {"one occurrence", "aXa", [] { return PageSteps{{"X", "12345678"}}; }, "a12345678a"},
        {"several occurrences", "XaaX", [] { return PageSteps{{"X", "1234"}, {"Y", ""}}; }, "1234aa1234"},
        {"a later step that shrinks it again", "aXa", [] { return PageSteps{{"X", "12345678"}, {"1234", ""}}; },
         "a5678a"},
        {"a value that brings placeholders of a later step", "X", [] { return PageSteps{{"X", "YY"}, {"Y", "12345"}}; },
         "1234512345"},
        {"an edit", "a",
         [] {
             PageSteps steps;
             steps.push_back(PageStep::Change("grow", [](const std::string& page) { return page + "123456789"; }));
             return steps;
         },
         "a123456789"},
    };
    // The limit is checked after every step, not only at the end. "a later step that shrinks it
    // again" reaches "a12345678a", which is 10 bytes, before it falls to 6 bytes, so the limit of
    // 9 still throws.
    for (const auto& c : cases) {
        EXPECT_EQ(RunSteps(c.text, c.steps(), 10), c.expected) << c.what;
        EXPECT_THROW(RunSteps(c.text, c.steps(), 9), PageTooLargeError) << c.what;
    }
}

TEST(RunSteps, TheRefusalNamesTheLimitAndTheSetting) {
    // 1024 X's, each replaced by 4096 y's, give exactly 4,194,304 bytes, that is 4 << 20. The 3 MB
    // limit refuses this, and the 4 MB limit accepts it at its exact size.
    const std::string page(1024, 'X');
    const PageSteps steps{{"X", std::string(4 << 10, 'y')}};  // 4 MB
    try {
        RunSteps(page, steps, size_t{3} << 20);
        ADD_FAILURE() << "4 MB passed a 3 MB limit";
    } catch (const PageTooLargeError& e) {
        EXPECT_NE(std::string(e.what()).find("past 3 MB"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("MaxPageMB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(RunSteps(page, steps, size_t{4} << 20).size(), size_t{4} << 20);
}

TEST(ReplaceInto, TheLimitCountsWhatTheOutputAlreadyHolds) {
    // out already holds 5 bytes and "a123a" adds 5 more, 10 in all. A limit of 9 throws and a
    // limit of 10 passes. Twelve bytes already in out exceed 10 even though the replacement adds
    // nothing, so that call throws too.
    std::string out = "12345";
    EXPECT_THROW(ReplaceInto(out, "aXa", {{"X", "123"}}, 9), PageTooLargeError);
    out = "12345";
    EXPECT_TRUE(ReplaceInto(out, "aXa", {{"X", "123"}}, 10));
    EXPECT_EQ(out, "12345a123a");
    out = std::string(12, 'o');  // already past the limit
    EXPECT_THROW(ReplaceInto(out, "X", {{"X", ""}}, 10), PageTooLargeError);
}

}  // namespace

}  // namespace text_replace_test
