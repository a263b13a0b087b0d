// The codec list of our FreeImage build for Windows, which carries the PNG
// codec only. FreeImage numbers its formats by the order in which it registers
// them, and callers pass those numbers (FIF_PNG is 13). So every format keeps
// its place here: registered by name without functions, which the library
// treats as a format it can neither read nor write; PNG alone is real.
#include "FreeImage.h"
#include "Utilities.h"
#include "Plugin.h"

namespace {

void DLL_CALLCONV InitAbsent(Plugin*, int) {}

// The names the library's own codecs report, in FREE_IMAGE_FORMAT order.
const char* const kFormatNames[] = {
    "BMP", "ICO", "JPEG",   "JNG", "KOALA", "IFF",  "MNG",  "PBM",  "PBMRAW", "PCD",  "PCX",     "PGM", "PGMRAW",
    "PNG", "PPM", "PPMRAW", "RAS", "TARGA", "TIFF", "WBMP", "PSD",  "CUT",    "XBM",  "XPM",     "DDS", "GIF",
    "HDR", "G3",  "SGI",    "EXR", "J2K",   "JP2",  "PFM",  "PICT", "RAW",    "WebP", "JPEG-XR",
};

static_assert(FIF_PNG == 13, "callers rely on the library's numbering");
static_assert(sizeof kFormatNames / sizeof kFormatNames[0] == FIF_JXR + 1, "one name per format");

}  // namespace

void RegisterBuiltInPlugins(PluginList* list) {
    for (int format = 0; format <= FIF_JXR; ++format) {
        if (format == FIF_PNG)
            list->AddNode(InitPNG);
        else
            list->AddNode(InitAbsent, nullptr, kFormatNames[format]);
    }
}
