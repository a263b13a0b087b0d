// The string table for the host build, laid out as the resource compiler
// lays out a STRINGTABLE (the Windows build compiles the same list from
// res/strings.inc): blocks of sixteen strings, block n holding ids
// 16 (n - 1) .. 16 n - 1, each string its length in UTF-16 units and its
// units, without a terminator; an absent id is an empty string.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "res/embedded_resources.h"
#include "res/resource_ids.h"

namespace {

struct Entry {
    int id;
    std::u16string text;
};

#define QP_STRING(id, text) {id, u"" text},
const Entry kStrings[] = {
#include "res/strings.inc"
};
#undef QP_STRING

std::map<int, std::vector<unsigned char>> BuildBlocks() {
    std::map<int, std::vector<std::u16string>> texts;
    for (const Entry& entry : kStrings) {
        std::vector<std::u16string>& block = texts[entry.id / 16 + 1];
        block.resize(16);
        block[static_cast<size_t>(entry.id % 16)] = entry.text;
    }
    std::map<int, std::vector<unsigned char>> blocks;
    for (const auto& [number, strings] : texts) {
        std::vector<unsigned char>& out = blocks[number];
        auto word = [&out](uint16_t value) {
            out.push_back(static_cast<unsigned char>(value & 0xFF));
            out.push_back(static_cast<unsigned char>(value >> 8));
        };
        for (const std::u16string& text : strings) {
            word(static_cast<uint16_t>(text.size()));
            for (char16_t c : text) word(static_cast<uint16_t>(c));
        }
    }
    return blocks;
}

}  // namespace

const unsigned char* StringTableBlock(int block, size_t* size) {
    static const std::map<int, std::vector<unsigned char>> blocks = BuildBlocks();
    auto it = blocks.find(block);
    if (it == blocks.end()) return nullptr;
    *size = it->second.size();
    return it->second.data();
}

std::vector<int> StringTableBlockNumbers() {
    std::vector<int> numbers;
    for (const Entry& entry : kStrings)
        if (numbers.empty() || numbers.back() != entry.id / 16 + 1) numbers.push_back(entry.id / 16 + 1);
    return numbers;
}
