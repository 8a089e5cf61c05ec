// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/document.h"
#include "test_support.h"

namespace document_test {

using namespace mq;

using mqtest::AddField;

namespace {

// The box is appended to the list's ItemList, which owns it through the unique_ptr.
void AddBox(CheckBoxListField& list, const std::string& name) {
    auto box = std::make_unique<CheckBoxListItem>();
    box->name = name;
    list.ItemList.push_back(std::move(box));
}

}  // namespace

// Text settings start empty, a checkbox's default value is "x", and the calendar's year range
// starts at 0 and 0.
TEST(FormFields, NewFieldsStartWithTheirClassDefaults) {
    SingleLineField einz;
    EXPECT_EQ(einz.defaultValue, "");
    EXPECT_EQ(einz.size, "");
    EXPECT_EQ(einz.maxLength, "");
    EXPECT_EQ(einz.requiredType, 0);
    EXPECT_FALSE(einz.required);
    EXPECT_EQ(CheckBoxField().defaultValue, "x");
    EXPECT_EQ(CheckBoxListItem().defaultValue, "x");
    EXPECT_TRUE(CheckBoxListField().ItemList.empty());
    CalendarField cal;
    EXPECT_EQ(cal.StartYear, 0);
    EXPECT_EQ(cal.EndYear, 0);
}

// A non-null dynamic_cast proves the inheritance. Code written for SingleLineField or
// CheckBoxField therefore also accepts a calendar or a box.
TEST(FormFields, CalendarIsASingleLineFieldAndABoxIsACheckbox) {
    CalendarField cal;
    EXPECT_NE(dynamic_cast<SingleLineField*>(&cal), nullptr);
    CheckBoxListItem box;
    EXPECT_NE(dynamic_cast<CheckBoxField*>(&box), nullptr);
}

// Clone must copy each box: the copies are distinct objects, and renaming a copied box leaves the
// original's "a" in place.
TEST(FormFields, CloningACheckboxListCopiesItsBoxes) {
    CheckBoxListField list;
    list.name = "news";
    AddBox(list, "a");
    AddBox(list, "b");
    auto copy = list.Clone();
    auto& copied = static_cast<CheckBoxListField&>(*copy);
    ASSERT_EQ(copied.ItemList.size(), 2u);
    EXPECT_NE(copied.ItemList[0].get(), list.ItemList[0].get());
    copied.ItemList[0]->name = "changed";
    EXPECT_EQ(list.ItemList[0]->name, "a");

    CheckBoxListField assigned;
    AddBox(assigned, "old");
    // Assignment replaces the target's own boxes: "old" is gone, and the two copied boxes remain
    // with the list's name.
    assigned = list;
    ASSERT_EQ(assigned.ItemList.size(), 2u);
    EXPECT_EQ(assigned.ItemList[1]->name, "b");
    EXPECT_EQ(assigned.name, "news");
}

TEST(FieldListTest, DeleteExchangeAndClear) {
    Document doc;
    AddField<SingleLineField>(doc, "a");
    AddField<SingleLineField>(doc, "b");
    AddField<SingleLineField>(doc, "c");
    // Exchange swaps two positions, turning abc into cba. Delete(1) then removes b, leaving c and
    // a.
    doc.fields.Exchange(0, 2);
    EXPECT_EQ(doc.fields[0].name, "c");
    EXPECT_EQ(doc.fields[2].name, "a");
    doc.fields.Delete(1);
    ASSERT_EQ(doc.fields.Count(), 2);
    EXPECT_EQ(doc.fields[1].name, "a");
    EXPECT_THROW(doc.fields.Delete(5), std::out_of_range);
    doc.fields.Clear();
    EXPECT_TRUE(doc.fields.Empty());
}

namespace {
// Each test field has a one-letter name, so the order reads as a string such as "abcd".
std::string Names(const Document& doc) {
    std::string names;
    for (const auto& f : doc.fields) names += f->name;
    return names;
}
}  // namespace

TEST(FieldListTest, InsertTakeAndMove) {
    Document doc;
    for (const char* name : {"a", "b", "c", "d"}) AddField<SingleLineField>(doc, name);
    // Move takes the field out and puts it at the target index. {0,3} turns abcd into bcda, {1,2}
    // turns it into acbd, and equal indices change nothing. Each move here is applied to the
    // result of the one before.
    const struct { int from, to; const char* names; } moves[] = {
        {0, 3, "bcda"}, {3, 0, "abcd"}, {1, 2, "acbd"}, {2, 1, "abcd"}, {2, 2, "abcd"},
    };
    for (const auto& m : moves) {
        doc.fields.Move(m.from, m.to);
        EXPECT_EQ(Names(doc), m.names) << m.from << "->" << m.to;
    }
    // Both indices must lie within 0..Count-1, so 4 is rejected even as a target, and the order
    // stays as it was.
    for (const auto& [from, to] : {std::pair{-1, 0}, {0, 4}, {4, 0}, {0, -1}})
        EXPECT_THROW(doc.fields.Move(from, to), std::out_of_range) << from << "->" << to;
    EXPECT_EQ(Names(doc), "abcd");

    const FormField* taken = &doc.fields[1];
    // Take hands the same object to the caller and shrinks the list.
    std::unique_ptr<FormField> b = doc.fields.Take(1);
    EXPECT_EQ(b.get(), taken);
    EXPECT_EQ(Names(doc), "acd");
    // Insert accepts positions 0..Count, so 3 on three fields appends. With five fields, 6 and -1
    // are rejected, a null field is rejected, and the failed calls leave the order unchanged.
    EXPECT_EQ(&doc.fields.Insert(3, std::move(b)), taken);  // at the end
    EXPECT_EQ(Names(doc), "acdb");
    auto e = std::make_unique<SingleLineField>();
    e->name = "e";
    doc.fields.Insert(0, std::move(e));
    EXPECT_EQ(Names(doc), "eacdb");
    EXPECT_THROW(doc.fields.Insert(6, std::make_unique<SingleLineField>()), std::out_of_range);
    EXPECT_THROW(doc.fields.Insert(-1, std::make_unique<SingleLineField>()), std::out_of_range);
    EXPECT_THROW(doc.fields.Insert(0, nullptr), std::invalid_argument);
    EXPECT_THROW(doc.fields.Take(5), std::out_of_range);
    EXPECT_EQ(Names(doc), "eacdb");
}

// The search also looks at the boxes inside lists and answers with the list's own index. It keeps
// the last match, so "email" at 0 and 2 gives 2. Letter case must match, and no match gives -1.
TEST(DocumentTest, GetFieldNrFindsFieldsAndBoxesAndTheLastMatchWins) {
    Document doc;
    AddField<SingleLineField>(doc, "email");
    auto& list = AddField<CheckBoxListField>(doc, "interests");
    AddBox(list, "news");
    AddBox(list, "offers");
    AddField<SingleLineField>(doc, "email");  // a template inserted twice

    const struct { const char* name; int expected; } cases[] = {
        {"email", 2},       // the last of two matches
        {"interests", 1},   // the list itself
        {"offers", 1},      // a box answers for its list
        {"Email", -1},      // letter case counts
        {"", -1},
        {"missing", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(doc.GetFieldNr(c.name), c.expected) << c.name;
}

TEST(DocumentTest, ContainsCalendarField) {
    Document doc;
    EXPECT_FALSE(doc.ContainsCalendarField());
    AddField<SingleLineField>(doc, "a");
    AddField<CheckBoxListField>(doc, "b");
    EXPECT_FALSE(doc.ContainsCalendarField());
    AddField<CalendarField>(doc, "date");
    EXPECT_TRUE(doc.ContainsCalendarField());
}

// Unlike GetFieldNr, this check sees only the fields' own names. A box's name is not found, and
// letter case counts.
TEST(DocumentTest, HasFieldWithNameIgnoresBoxesOfLists) {
    Document doc;
    auto& list = AddField<CheckBoxListField>(doc, "recipients");
    AddBox(list, "admin");
    EXPECT_FALSE(ModelHelper::HasFieldWithName(doc.fields, "admin"));
    AddField<DropDownField>(doc, "admin1");
    EXPECT_TRUE(ModelHelper::HasFieldWithName(doc.fields, "admin1"));
    EXPECT_FALSE(ModelHelper::HasFieldWithName(doc.fields, "Admin1"));
}

// A new document starts with German texts. Its introduction breaks lines with CR LF, and rfind at
// position 0 checks the text begins that way.
TEST(DocumentTest, InitialSettings) {
    const Document doc;
    EXPECT_EQ(doc.formTitle, "Kontaktformular");
    EXPECT_EQ(doc.introduction.rfind("Mit diesem Formular k\xC3\xB6nnen Sie mit uns Kontakt \r\naufnehmen.\r\n", 0),
              0u);
    EXPECT_TRUE(doc.resetButton);
    EXPECT_FALSE(doc.printButton);
    EXPECT_STREQ(doc.MailFormatText(), "html");
    EXPECT_EQ(doc.tableWidth, "500px");
    EXPECT_EQ(doc.target, "_self");
    EXPECT_TRUE(doc.standardButtons);
    EXPECT_TRUE(doc.standardFields);
    EXPECT_EQ(doc.fieldTextColor, "");
    EXPECT_FALSE(doc.bootstrapSendButtonColors);
    EXPECT_EQ(doc.bootstrapLabelColumns, "2");
    EXPECT_EQ(doc.bootstrapHeaderFontSize, "14");
    EXPECT_EQ(doc.extra.encoding, "");
    EXPECT_EQ(doc.extra.calendarStyle.dateFormat, 0);
    EXPECT_FALSE(doc.recipient.empty());
    EXPECT_FALSE(doc.formMailer.empty());
    EXPECT_TRUE(doc.fields.Empty());
}

// The last row picks characters that lie next to the letter and digit ranges in ASCII: '@' and '['
// around A-Z, '`' and '{' around a-z, and '/' and ':' around 0-9. A range bound that is off by one
// would let one of them through.
TEST(DocumentTest, FieldNamesThePagesScriptsCanAddress) {
    const struct { const char* name; bool valid; } cases[] = {
        {"comments", true}, {"_x1", true}, {"Z_9", true}, {"a", true}, {"_", true},
        {"", false}, {"1comments", false}, {"a b", false}, {"a-b", false}, {"a.b", false},
        {"gr\xC3\xB6\xC3\x9F" "e", false}, {"a\n", false}, {"a[]", false}, {"$x", false},
        {"@", false}, {"[", false}, {"`", false}, {"{", false}, {"/", false}, {":", false},  // beside the letters and digits
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidFieldName(c.name), c.valid) << c.name;
}

// A taken name gets 2 appended, or a higher number while that one is also taken. "kunde" and
// "kunde2" exist, so the field becomes "kunde3". Box names count as taken, and an empty name is
// left alone.
TEST(DocumentTest, FreeNamesForAFieldThatJoinsTheForm) {
    Document doc;
    AddField<SingleLineField>(doc, "kunde");
    AddField<SingleLineField>(doc, "kunde2");
    auto& list = AddField<CheckBoxListField>(doc, "themen");
    AddBox(list, "a");

    SingleLineField single;
    single.name = "kunde";
    GiveFreeNames(doc, single);
    EXPECT_EQ(single.name, "kunde3");
    single.name = "frei";
    GiveFreeNames(doc, single);
    EXPECT_EQ(single.name, "frei");
    single.name = "a";  // a box's name is taken too
    GiveFreeNames(doc, single);
    EXPECT_EQ(single.name, "a2");
    single.name = "";  // intermediate texts have no name
    GiveFreeNames(doc, single);
    EXPECT_EQ(single.name, "");

    // The list and each of its boxes get free names, checked against the document and against
    // boxes earlier in the same copy. "a" meets the existing box and becomes "a2". The first "b"
    // stays, and the second becomes "b2".
    CheckBoxListField copy;
    copy.name = "themen";
    for (const char* box : {"a", "b", "b"}) {
        copy.ItemList.push_back(std::make_unique<CheckBoxListItem>());
        copy.ItemList.back()->name = box;
    }
    GiveFreeNames(doc, copy);
    EXPECT_EQ(copy.name, "themen2");
    EXPECT_EQ(copy.ItemList[0]->name, "a2");
    EXPECT_EQ(copy.ItemList[1]->name, "b");
    EXPECT_EQ(copy.ItemList[2]->name, "b2");
}

}  // namespace document_test
