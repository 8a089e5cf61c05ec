// SPDX-License-Identifier: GPL-3.0-or-later
// The replacement primitives every page step uses. Besides the cases written
// out, each fast path is compared with the plain definition it stands for on
// many small random texts over a tiny alphabet, where patterns overlap, nest
// and meet at every edge.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "export/text_replace.h"
#include "model/errors.h"
#include "settings/process_tuning.h"

using namespace mq;

namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

std::string StepByStep(std::string text, const Steps& steps) {
    for (const auto& [from, to] : steps) ReplaceAllIn(text, from, to);
    return text;
}

// The definition of one pass: at each position the first listed pattern that
// matches there; no replaced text is looked at again.
std::string OnePassByDefinition(const std::string& text, const std::vector<std::pair<std::string, std::string>>& r) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [from, to] : r) {
            if (!from.empty() && text.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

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
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
};

TEST(FindText, FindsWhatThePlainSearchFinds) {
    const std::string page = std::string(100, 'c') + "col-md-2" + std::string(40, '<') + "<!-- X -->" + "tail";
    const struct { std::string text, pattern; size_t from; } cases[] = {
        {page, "col-md-2", 0},       {page, "<!-- X -->", 0},   {page, "<!-- X -->", 149},
        {page, "<!-- Y -->", 0},     {page, "tail", 0},         {page, "ail", 0},
        {page, "c", 5},              {page, "", 7},             {page, "", page.size()},
        {page, "col", page.size() + 1}, {"ab", "abc", 0},       {"", "a", 0},
        {std::string(31, 'a') + "ab", "ab", 0},                 {std::string(64, 'a'), "aa", 62},
    };
    for (const auto& c : cases) {
        const size_t expected = c.from > c.text.size() ? std::string_view::npos
                                                       : std::string_view(c.text).find(c.pattern, c.from);
        EXPECT_EQ(FindText(c.text, c.pattern, c.from), expected) << c.pattern << " from " << c.from;
        EXPECT_EQ(detail::FindTextNarrow(c.text, c.pattern, c.from), expected) << c.pattern << " from " << c.from;
    }

    RandomText random(7);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = random.Make(0, 120, "ab<-");
        const std::string pattern = random.Make(1, 6, "ab<-");
        const size_t from = random.Below(text.size() + 2);
        const size_t expected = from > text.size() ? std::string_view::npos : std::string_view(text).find(pattern, from);
        ASSERT_EQ(FindText(text, pattern, from), expected) << text << " / " << pattern << " from " << from;
        ASSERT_EQ(detail::FindTextNarrow(text, pattern, from), expected) << text << " / " << pattern << " from " << from;
    }
}

TEST(ReplaceAll, EveryOccurrenceOnceLeftToRight) {
    const struct { std::string text, from, to, expected; } cases[] = {
        {"a<X>b<X>c", "<X>", "1", "a1b1c"},           // several occurrences
        {"<X>", "<X>", "", ""},                      // the whole text, by nothing
        {"abc", "<X>", "1", "abc"},                  // none
        {"abc", "", "1", "abc"},                     // an empty pattern replaces nothing
        {"aaa", "aa", "b", "ba"},                    // overlapping candidates: the leftmost wins
        {"<X>", "<X>", "<X><X>", "<X><X>"},          // the inserted text is not looked at again
        {"x<X>y", "<X>", "a longer text", "xa longer texty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text << " " << c.from;
        std::string inPlace = c.text;
        ReplaceAllIn(inPlace, c.from, c.to);
        EXPECT_EQ(inPlace, c.expected) << c.text << " " << c.from;
    }
}

TEST(ReplaceEach, OnePassWithTheFirstListedPatternWinning) {
    EXPECT_EQ(ReplaceEach("a b ab", {{"a", "b"}, {"b", "a"}}), "b a ba");
    EXPECT_EQ(ReplaceEach("xxabc", {{"abc", "1"}, {"ab", "2"}}), "xx1");
    EXPECT_EQ(ReplaceEach("xxabc", {{"ab", "2"}, {"abc", "1"}}), "xx2c");
    EXPECT_EQ(ReplaceEach("", {{"a", "b"}}), "");
    EXPECT_EQ(ReplaceEach("aaa", {{"aa", "b"}}), "ba");
    EXPECT_EQ(ReplaceEach("abc", {{"", "x"}, {"b", "y"}}), "ayc");
    // Patterns with a common start are found through it.
    EXPECT_EQ(ReplaceEach("col-md-2 col-md-10 col-md-offset-2 col-md-",
                          {{"col-md-offset-2", "col-md-offset-4"}, {"col-md-10", "col-md-8"}, {"col-md-2", "col-md-4"}}),
              "col-md-4 col-md-8 col-md-offset-4 col-md-");

    RandomText random(11);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = random.Make(0, 40, "abc");
        // Half of the rounds share a start, the other half need not.
        const std::string start = round % 2 ? "ab" : "";
        const std::string p1 = start + random.Make(0, 2, "abc"), p2 = start + random.Make(0, 2, "abc"),
                          p3 = start + random.Make(1, 2, "abc");
        const std::vector<std::pair<std::string, std::string>> r = {{p1, "X"}, {p2, ""}, {p3, "abc"}};
        ASSERT_EQ(ReplaceEach(text, {{p1, "X"}, {p2, ""}, {p3, "abc"}}), OnePassByDefinition(text, r))
            << text << " / " << p1 << " " << p2 << " " << p3;
    }
}

TEST(ReplaceInOrder, GivesWhatStepByStepReplacementGives) {
    const struct { const char* what; std::string text; Steps steps; } cases[] = {
        {"independent", "<A>x<B><A>", {{"<A>", "1"}, {"<B>", "2"}}},
        {"an earlier value holds a later marker", "<A>|<B>", {{"<A>", "[<B>]"}, {"<B>", "2"}}},
        {"a later value holds an earlier marker", "<A>|<B>", {{"<A>", "1"}, {"<B>", "[<A>]"}}},
        {"a value ends with the start of a later marker", "<A>B>", {{"<A>", "<"}, {"<B>", "2"}}},
        {"a value starts with the end of a later marker", "<B<A>", {{"<A>", ">"}, {"<B>", "2"}}},
        {"a value completes a marker from both sides", "<<A>>", {{"<A>", "B"}, {"<B>", "2"}}},
        {"an empty value joins the two halves of a marker", "<<A>B>", {{"<A>", ""}, {"<B>", "2"}}},
        {"an empty value beside another marker", "<div<A> x\"><B>", {{"<A>", ""}, {"<B>", "2"}}},
        {"markers that overlap", "abc", {{"bc", "X"}, {"ab", "Y"}}},
        {"nothing found", "plain", {{"<A>", "1"}}},
        {"empty values", "<A><B><A>", {{"<A>", ""}, {"<B>", ""}}},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceInOrder(text, c.steps);
        EXPECT_EQ(text, StepByStep(c.text, c.steps)) << c.what;
    }

    RandomText random(3);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random.Make(0, 14, "<>ab");
        Steps steps;
        const size_t count = 1 + random.Below(3);
        for (size_t i = 0; i < count; ++i) steps.emplace_back(random.Make(1, 3, "<>ab"), random.Make(0, 3, "<>ab"));
        std::string result = text;
        ReplaceInOrder(result, steps);
        std::string message = text;
        for (const auto& [from, to] : steps) message += " [" + from + "->" + to + "]";
        ASSERT_EQ(result, StepByStep(text, steps)) << message;
    }
}

TEST(RepeatedFill, EachFillingIsWhatStepByStepReplacementGives) {
    const RepeatedFill script("var a = \"{#A#}\", b = \"{#B#}\"; // {#C#} {#A#}\r\n", {"{#A#}", "{#B#}", "{#C#}"});
    std::string out;
    script.AppendFilled(out, {"1", "2", "name"});
    script.AppendFilled(out, {"{#B#}", "x", ""});  // a value holding a later marker goes step by step
    EXPECT_EQ(out,
              "var a = \"1\", b = \"2\"; // name 1\r\n"
              "var a = \"x\", b = \"x\"; //  x\r\n");

    RandomText random(5);
    for (int round = 0; round < 5000; ++round) {
        const std::string text = random.Make(0, 14, "<>ab");
        std::vector<std::string> patterns;
        const size_t count = 1 + random.Below(3);
        for (size_t i = 0; i < count; ++i) patterns.push_back(random.Make(1, 3, "<>ab"));
        const RepeatedFill fill(text, patterns);
        for (int filling = 0; filling < 3; ++filling) {
            std::vector<std::string> values;
            Steps steps;
            for (const std::string& p : patterns) {
                values.push_back(random.Make(0, 3, "<>ab"));
                steps.emplace_back(p, values.back());
            }
            std::string filled = "=";
            fill.AppendFilled(filled, values);
            ASSERT_EQ(filled, "=" + StepByStep(text, steps)) << text;
        }
    }
}

TEST(TextSizeLimit, EveryPrimitiveRefusesATextPastTheLimitBeforeMakingIt) {
    const TextSizeLimit limit(10);
    // Each case makes a text of n + 2 bytes: 10 fits the limit, 11 does not.
    const struct {
        const char* what;
        std::function<void(size_t n)> run;
    } cases[] = {
        {"ReplaceAll", [](size_t n) { ReplaceAll("aXa", "X", std::string(n, 'v')); }},
        {"ReplaceAllIn, one occurrence",
         [](size_t n) {
             std::string text = "aXa";
             ReplaceAllIn(text, "X", std::string(n, 'v'));
         }},
        {"ReplaceAllIn, two occurrences",
         [](size_t n) {
             std::string text = "XX" + std::string(n % 2, 'a');
             ReplaceAllIn(text, "X", std::string((n + 2) / 2, 'v'));
         }},
        {"ReplaceEach", [](size_t n) { ReplaceEach("aXa", {{"X", std::string(n, 'v')}, {"Y", "z"}}); }},
        {"ReplaceInOrder",
         [](size_t n) {
             std::string text = "aXYa";
             ReplaceInOrder(text, {{"X", std::string(n - 1, 'v')}, {"Y", "z"}});
         }},
        {"RepeatedFill",
         [](size_t n) {
             std::string out = "a";
             RepeatedFill("Xa", {"X"}).AppendFilled(out, {std::string(n, 'v')});
         }},
        {"RepeatedFill, step by step",
         [](size_t n) {
             std::string out = "a";
             RepeatedFill("XYa", {"X", "Y"}).AppendFilled(out, {"", std::string(n, 'v')});
         }},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(c.run(8)) << c.what;
        EXPECT_THROW(c.run(9), EPageTooLarge) << c.what;
    }
}

TEST(TextSizeLimit, NamesTheSettingAndRestoresTheOuterLimit) {
    {
        const TextSizeLimit outer(size_t{3} << 20);
        {
            const TextSizeLimit inner(size_t{5} << 20);  // never widens the outer limit
            try {
                ReplaceAll(std::string(1024, 'X'), "X", std::string(4 << 10, 'y'));
                ADD_FAILURE() << "4 MB passed a 3 MB limit";
            } catch (const EPageTooLarge& e) {
                EXPECT_NE(std::string(e.what()).find("3 MB"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("MaxPageMB"), std::string::npos) << e.what();
            }
        }
        EXPECT_THROW(ReplaceAll(std::string(1024, 'X'), "X", std::string(4 << 10, 'y')), EPageTooLarge);
    }
    EXPECT_EQ(ReplaceAll(std::string(1024, 'X'), "X", std::string(4 << 10, 'y')).size(), size_t{4} << 20);
}

// GCC says it builds with the address sanitizer by a macro of its own, clang
// through __has_feature; both must be asked.
#if defined(__SANITIZE_ADDRESS__)
#define MQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MQ_ADDRESS_SANITIZER 1
#endif
#endif

TEST(ProcessTuning, TheCLibraryTakesTheSettings) {
#if defined(MQ_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer brings its own allocator";
#elif defined(__GLIBC__)
    EXPECT_TRUE(KeepFreedMemoryForReuse());
#else
    EXPECT_FALSE(KeepFreedMemoryForReuse());
#endif
}

}  // namespace
