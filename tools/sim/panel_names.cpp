#include "tools/sim/panel_names.h"

#include <cctype>

#include "panel/row_table.h"
#include "res/resource_ids.h"

namespace {

struct NamedString {
    int id;
    const char* text;
};
#define QP_STRING(id, text) {id, text},
const NamedString kStrings[] = {
#include "res/strings.inc"
};
#undef QP_STRING

// Lower case, blanks and punctuation dropped: "DVD Movie" is "dvdmovie".
std::string Folded(const std::string& text) {
    std::string folded;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::string StringOf(int id) {
    for (const NamedString& entry : kStrings)
        if (entry.id == id) return entry.text;
    return "";
}

std::string FirstWord(const std::string& text) { return Folded(text.substr(0, text.find(' '))); }

const RowDefinition* RowOfWord(const std::string& word) {
    std::string folded = Folded(word);
    if (folded.empty() || folded.size() != word.size()) return nullptr;  // letters and digits only
    for (const RowDefinition& row : kRowTable) {
        std::string name = StringOf(row.nameId);
        if (folded == FirstWord(name) || folded == Folded(name)) return &row;
    }
    return nullptr;
}

}  // namespace

bool RowNamed(const std::string& word, int64_t* row) {
    const RowDefinition* definition = RowOfWord(word);
    if (!definition) return false;
    *row = definition->row;
    return true;
}

bool ItemNamed(const std::string& word, int64_t* item) {
    size_t dot = word.find('.');
    const RowDefinition* row = RowOfWord(word.substr(0, dot));
    if (!row) return false;
    if (dot == std::string::npos) {
        if (row->itemCount != 1) return false;
        *item = row->firstItem;
        return true;
    }
    std::string name = word.substr(dot + 1);
    bool digits = !name.empty() && name.size() <= 2 && std::isdigit(static_cast<unsigned char>(name[0])) &&
                  std::isdigit(static_cast<unsigned char>(name.back()));
    if (digits) {
        int place = std::stoi(name);
        if (place < 1 || place > row->itemCount) return false;
        *item = row->firstItem + place - 1;
        return true;
    }
    std::string folded = Folded(name);
    if (folded.empty()) return false;
    for (int k = 0; k < row->itemCount; ++k) {
        bool named = folded == Folded(StringOf(row->xpItemNames[k])) ||
                     (k < row->vistaItemCount && folded == Folded(StringOf(row->vistaItemNames[k])));
        if (named) {
            *item = row->firstItem + k;
            return true;
        }
    }
    return false;
}
