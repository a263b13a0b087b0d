// The host build carries the program's resources in a table instead of PE
// resources; the stand-in's FindResourceA/LoadResource read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct EmbeddedFile {
    const char* typeName;  // "PNG", or null for a numeric type
    int typeId;            // numeric type when typeName is null
    int id;
    uint16_t language;
    const unsigned char* begin;
    const unsigned char* end;
};

// Terminated by an entry whose begin is null.
extern const EmbeddedFile kEmbeddedFiles[];

// Dialog template 102 (extended template) as the resource compiler lays it out.
const unsigned char* PanelDialogTemplate(size_t* size);

// The string table (res/strings.inc) as the resource compiler lays out its
// block `block` (ids 16 (block - 1) .. 16 block - 1); null for a block
// without strings. Its language is English (United States), 1033.
const unsigned char* StringTableBlock(int block, size_t* size);
// The numbers of the blocks that hold strings, in order.
std::vector<int> StringTableBlockNumbers();
