// SPDX-License-Identifier: GPL-3.0-or-later
#include "project_generator.h"

#include <string>

namespace mqbench {

namespace {

template <class T>
std::unique_ptr<T> Field(int i, const char* prefix) {
    auto f = std::make_unique<T>();
    f->name = std::string(prefix) + std::to_string(i);
    f->beschriftung = "Beschriftung f\xC3\xBCr Feld " + std::to_string(i);
    f->beschriftungnach = "(optional)";
    f->pflicht = i % 2 == 0;
    f->meldung = "Bitte f\xC3\xBCllen Sie das Feld " + std::to_string(i) + " aus & pr\xC3\xBC" "fen Sie es.";
    f->Cookie = i % 3 == 0;
    return f;
}

std::unique_ptr<mq::TFormField> MakeField(int i) {
    switch (i % 10) {
        case 0: {
            auto f = Field<mq::TEinzField>(i, "text");
            f->vorgabewert = "Vorgabe";
            f->groesse = "40";
            f->maxLaenge = "80";
            f->pflichttyp = i % 4;
            f->mindestLaenge = 3;
            return f;
        }
        case 1: {
            auto f = Field<mq::TCalField>(i, "date");
            f->vorgabewert = "01.01.2027";
            f->StartYear = 2020;
            f->EndYear = 2030;
            return f;
        }
        case 2: {
            auto f = Field<mq::TMehrzField>(i, "message");
            f->vorgabewert = "Erste Zeile\r\nZweite Zeile";
            f->hoehe = "6";
            f->breite = "40";
            f->maxLaenge = "500";
            f->zeichenAnzeige = true;
            f->zeichenAnzeigeText = "Zeichen \xC3\xBC" "brig";
            return f;
        }
        case 3: {
            auto f = Field<mq::TPassField>(i, "password");
            f->groesse = "20";
            f->maxLaenge = "30";
            return f;
        }
        case 4: {
            auto f = Field<mq::TDropDownField>(i, "choice");
            f->felder = "Bitte w\xC3\xA4hlen#Vertrieb|sales@example.com#Support|support@example.com#Sonstiges";
            f->groesse = "1";
            return f;
        }
        case 5: {
            auto f = Field<mq::TRadioField>(i, "radio");
            f->felder = "Frau#Herr#Divers";
            f->singleline = true;
            return f;
        }
        case 6: {
            auto f = Field<mq::TCheckBoxField>(i, "check");
            f->vorgabewert = "ja";
            return f;
        }
        case 7: {
            auto f = Field<mq::TCheckBoxList>(i, "list");
            for (int b = 0; b < 3; ++b) {
                auto box = Field<mq::TCheckBoxFieldSimple>(i * 10 + b, "box");
                box->vorgabewert = "ja";
                f->ItemList.push_back(std::move(box));
            }
            return f;
        }
        case 8: {
            auto f = Field<mq::TFileField>(i, "upload");
            f->groesse = "40";
            return f;
        }
        default: {
            auto f = Field<mq::TZwField>(i, "");
            f->name.clear();
            f->beschriftung = "<h3>Abschnitt " + std::to_string(i) + "</h3>\r\n<p>Erl\xC3\xA4uterung</p>";
            return f;
        }
    }
}

}  // namespace

mq::Document MakeProject(int fieldCount) {
    mq::Document doc;
    doc.edtEMail = "info@example.com";
    doc.memoMailtext = "Neue Anfrage\r\n[name]";
    for (int i = 0; i < fieldCount; ++i) doc.fields.Add(MakeField(i));
    return doc;
}

}  // namespace mqbench
