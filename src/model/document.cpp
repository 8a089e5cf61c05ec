#include "model/document.h"

namespace mq {

int Document::GetFieldNr(const std::string& name) const {
    int result = -1;
    for (int i = 0; i < fields.Count(); ++i) {
        const TFormField& f = fields[i];
        if (f.name == name) {
            result = i;
        } else if (auto* list = dynamic_cast<const TCheckBoxList*>(&f)) {
            for (const auto& box : list->ItemList) {
                if (box->name == name) {
                    result = i;
                    break;
                }
            }
        }
    }
    return result;
}

bool Document::ContainsCalendarField() const {
    for (const auto& f : fields)
        if (f->Kind() == fkCalField) return true;
    return false;
}

const char* Document::MailFormatText() const {
    if (cboMailFormat >= 0 && cboMailFormat < 3) return kMailFormats[cboMailFormat];
    return kMailFormats[0];
}

bool ModelHelper::HasFieldWithName(const FieldList& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f->name == name) return true;
    return false;
}

}  // namespace mq
