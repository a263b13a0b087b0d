// The host build carries the program's resources in a table instead of PE
// resources; the stand-in's FindResourceA/LoadResource read it.
#pragma once
#include <cstddef>
#include <cstdint>

struct EmbeddedFile {
    const char* typeName;           // "PNG", or null for a numeric type
    int typeId;                     // numeric type when typeName is null
    int id;
    uint16_t language;
    const unsigned char* begin;
    const unsigned char* end;
};

// Terminated by an entry whose begin is null.
extern const EmbeddedFile kEmbeddedFiles[];

// Dialog template 102 (extended template) as the resource compiler lays it out.
const unsigned char* PanelDialogTemplate(size_t* size);
