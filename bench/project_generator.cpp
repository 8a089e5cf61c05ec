// SPDX-License-Identifier: GPL-3.0-or-later
#include "project_generator.h"

#include <string>

namespace mqbench {

namespace {

// Sets the properties every kind shares: the name is prefix plus i, e.g. "text20"; required when i
// is even, cookie when i divides by 3, so field 6 gets both.
template <class T>
std::unique_ptr<T> Field(int i, const char* prefix) {
    auto f = std::make_unique<T>();
    f->name = std::string(prefix) + std::to_string(i);
    f->label = "Beschriftung f\xC3\xBCr Feld " + std::to_string(i);
    f->labelAfter = "(optional)";
    f->required = i % 2 == 0;
    // The literal is split because a hex escape takes every hex digit after it, and "\xBCfen"
    // would read the f as part of the escape.
    f->errorMessage = "Bitte f\xC3\xBCllen Sie das Feld " + std::to_string(i) + " aus & pr\xC3\xBC" "fen Sie es.";
    f->cookie = i % 3 == 0;
    return f;
}

std::unique_ptr<mq::FormField> MakeField(int i) {
    // i % 10 picks the kind, so any ten fields in a row cover all ten kinds: field 27 is a
    // checkbox list, field 9 a text block.
    switch (i % 10) {
        case 0: {
            auto f = Field<mq::SingleLineField>(i, "text");
            f->defaultValue = "Vorgabe";
            f->size = "40";
            f->maxLength = "80";
            // i here is always a multiple of 10, so i % 4 gives only 0 and 2.
            f->requiredType = i % 4;
            f->minLength = 3;
            return f;
        }
        case 1: {
            auto f = Field<mq::CalendarField>(i, "date");
            f->defaultValue = "01.01.2027";
            f->StartYear = 2020;
            f->EndYear = 2030;
            return f;
        }
        case 2: {
            auto f = Field<mq::MultiLineField>(i, "message");
            f->defaultValue = "Erste Zeile\r\nZweite Zeile";
            f->height = "6";
            f->width = "40";
            f->maxLength = "500";
            f->showCharCount = true;
            f->charCountText = "Zeichen \xC3\xBC" "brig";
            return f;
        }
        case 3: {
            auto f = Field<mq::PasswordField>(i, "password");
            f->size = "20";
            f->maxLength = "30";
            return f;
        }
        case 4: {
            auto f = Field<mq::DropDownField>(i, "choice");
            f->options = "Bitte w\xC3\xA4hlen#Vertrieb|sales@example.com#Support|support@example.com#Sonstiges";
            f->size = "1";
            return f;
        }
        case 5: {
            auto f = Field<mq::RadioField>(i, "radio");
            f->options = "Frau#Herr#Divers";
            f->singleline = true;
            return f;
        }
        case 6: {
            auto f = Field<mq::CheckBoxField>(i, "check");
            f->defaultValue = "ja";
            return f;
        }
        case 7: {
            auto f = Field<mq::CheckBoxListField>(i, "list");
            for (int b = 0; b < 3; ++b) {
                // Boxes are numbered i * 10 + b, so field 7 gets box70 to box72 and field 17
                // box170 to box172; they sit in ItemList and do not count toward fieldCount.
                auto box = Field<mq::CheckBoxListItem>(i * 10 + b, "box");
                box->defaultValue = "ja";
                f->ItemList.push_back(std::move(box));
            }
            return f;
        }
        case 8: {
            auto f = Field<mq::FileUploadField>(i, "upload");
            f->size = "40";
            return f;
        }
        default: {
            auto f = Field<mq::TextBlockField>(i, "");
            // Field set the name to the bare number, e.g. "9"; clearing it leaves text blocks
            // unnamed.
            f->name.clear();
            f->label = "<h3>Abschnitt " + std::to_string(i) + "</h3>\r\n<p>Erl\xC3\xA4uterung</p>";
            return f;
        }
    }
}

}  // namespace

mq::Document MakeProject(int fieldCount) {
    mq::Document doc;
    doc.recipient = "info@example.com";
    doc.mailText = "Neue Anfrage\r\n[name]";
    // A fieldCount of zero or less gives a project with no fields.
    for (int i = 0; i < fieldCount; ++i) doc.fields.Add(MakeField(i));
    return doc;
}

mq::Document MakeTextProject(size_t bytes) {
    // Ten fields, one of each kind.
    mq::Document doc = MakeProject(10);
    const std::string line = "Bitte beschreiben Sie Ihr Anliegen m\xC3\xB6glichst genau, damit wir rasch antworten.\r\n";
    // Each text grows in whole lines until it reaches bytes / 3, so it can pass that by up to one
    // line less a byte; with bytes below 3 the target is 0 and all three stay empty.
    std::string* texts[] = {&doc.mailText, &doc.introduction, &doc.closingText};
    for (std::string* text : texts) {
        text->clear();
        while (text->size() < bytes / 3) *text += line;
    }
    return doc;
}

}  // namespace mqbench
