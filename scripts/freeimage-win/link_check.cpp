// Linked against the finished library to prove it complete: every function
// the program calls resolves, with nothing of the left-out codecs needed.
// Run on Windows (or under Wine) it also checks the format numbering.
#include <cstring>

#include "FreeImage.h"

int main() {
    FreeImage_Initialise(TRUE);
    int status = 0;
    if (FreeImage_GetFIFCount() != FIF_JXR + 1) status = 1;
    const char* png = FreeImage_GetFormatFromFIF(FIF_PNG);
    if (!png || std::strcmp(png, "PNG") != 0 || !FreeImage_FIFSupportsReading(FIF_PNG)) status = 1;
    if (FreeImage_FIFSupportsReading(FIF_BMP)) status = 1;
    BYTE none[1] = {0};
    FIMEMORY* stream = FreeImage_OpenMemory(none, sizeof none);
    FIBITMAP* image = FreeImage_LoadFromMemory(FIF_PNG, stream, PNG_DEFAULT);
    if (image) {
        FreeImage_GetWidth(image);
        FreeImage_GetHeight(image);
        FreeImage_GetBits(image);
        FreeImage_GetInfo(image);
        FreeImage_GetBPP(image);
        FreeImage_Unload(image);
        status = 1;  // one byte is no PNG
    }
    FreeImage_CloseMemory(stream);
    FreeImage_DeInitialise();
    return status;
}
