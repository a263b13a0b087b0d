// The display vendor's object as the panel creates it: its class and the
// interface whose slot 41 takes the record of protocol/display_mode_record.h.
#pragma once
#include "platform/win32.h"
#include "protocol/display_mode_record.h"

constexpr CLSID kDisplayServiceClass = {0x7160A13D, 0x73DA, 0x4CEA, {0x95, 0xB9, 0x37, 0x35, 0x64, 0x78, 0x58, 0x8A}};
constexpr IID kDisplayServiceInterface = {0x86709F66, 0x89C5, 0x4B19, {0xA8, 0x3F, 0xE4, 0x99, 0x5E, 0x21, 0x59, 0x9A}};
// The class as the registry names it; a macro so that keys can be spelled
// around it.
#define DISPLAY_SERVICE_CLASS_TEXT "{7160A13D-73DA-4CEA-95B9-37356478588A}"
