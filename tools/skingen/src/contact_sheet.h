// The contact sheet (docs/skin-contact-sheet.png): every skin image read back
// from its file, on a mid-grey checker, labelled with its resource id.
#pragma once

#include <string>

namespace skingen {

// Throws std::runtime_error when an image cannot be read or the sheet written.
void writeContactSheet(const std::string& skinDir, const std::string& outPath);

}  // namespace skingen
