// Dialog template 102 for the host build, laid out as the resource compiler
// lays out an extended dialog template (the Windows build compiles the same
// fields from res/quellpad.rc).
#include <cstdint>
#include <string>
#include <vector>

#include "res/embedded_resources.h"

namespace {

void Word(std::vector<unsigned char>& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void Dword(std::vector<unsigned char>& out, uint32_t value) {
    Word(out, static_cast<uint16_t>(value & 0xFFFF));
    Word(out, static_cast<uint16_t>(value >> 16));
}
void Text(std::vector<unsigned char>& out, const std::u16string& text) {
    for (char16_t c : text) Word(out, static_cast<uint16_t>(c));
    Word(out, 0);
}

std::vector<unsigned char> Build() {
    std::vector<unsigned char> out;
    Word(out, 1);       // version
    Word(out, 0xFFFF);  // extended template
    Dword(out, 0);      // help id
    Dword(out, 0);      // extended style
    // No DS_SETFOREGROUND: the dialog is made hidden, and a hidden panel must
    // not take the foreground (and the keys) from the user's window.
    Dword(out, 0x90000040);                  // WS_POPUP | WS_VISIBLE | DS_SETFONT
    Word(out, 0);                            // no controls
    Word(out, 0);                            // x
    Word(out, 0);                            // y
    Word(out, 320);                          // width in dialog units
    Word(out, 200);                          // height in dialog units
    Word(out, 0);                            // no menu
    Text(out, u"CQuellpad");                 // window class
    Text(out, u"");                          // caption
    Word(out, 9);                            // point size
    Word(out, 0);                            // weight
    out.push_back(0);                        // not italic
    out.push_back(1);                        // character set
    Text(out, u"\u65B0\u7D30\u660E\u9AD4");  // face name
    return out;
}

}  // namespace

const unsigned char* PanelDialogTemplate(size_t* size) {
    static const std::vector<unsigned char> bytes = Build();
    if (size) *size = bytes.size();
    return bytes.data();
}
