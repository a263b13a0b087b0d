// The Windows build compiles res/quellpad.rc with windres; the host build
// embeds the skin files and lays out the dialog template itself. These tests
// read the compiled resources (a .res file from the same script, built with
// the tests) and hold them against what the host carries, so that both builds
// show one skin in one window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "res/embedded_resources.h"

namespace {

// One entry of a compiled resource file: a type and a name, each a number or
// a text, a language and the data.
struct CompiledResource {
    int typeId = -1;  // -1 when the type is named
    std::u16string typeName;
    int nameId = -1;  // -1 when named
    std::u16string name;
    uint16_t language = 0;
    std::vector<unsigned char> data;
};

class ResReader {
public:
    explicit ResReader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    // False when the file is cut short or an entry does not fit in it.
    bool ReadAll(std::vector<CompiledResource>* out) {
        size_t at = 0;
        while (at < bytes_.size()) {
            uint32_t dataSize, headerSize;
            if (!U32(at, &dataSize) || !U32(at + 4, &headerSize)) return false;
            if (headerSize < 16 || headerSize > bytes_.size() - at || dataSize > bytes_.size() - at - headerSize)
                return false;
            CompiledResource entry;
            size_t field = at + 8;
            if (!IdOrName(&field, &entry.typeId, &entry.typeName)) return false;
            if (!IdOrName(&field, &entry.nameId, &entry.name)) return false;
            field = Align4(field);
            // Data version (4 bytes) and memory flags (2) come before the language.
            if (!U16(field + 6, &entry.language)) return false;
            const unsigned char* data = bytes_.data() + at + headerSize;
            entry.data.assign(data, data + dataSize);
            out->push_back(std::move(entry));
            at = Align4(at + headerSize + dataSize);
        }
        return true;
    }

private:
    static size_t Align4(size_t at) { return (at + 3) & ~size_t{3}; }
    bool U16(size_t at, uint16_t* value) const {
        if (at + 2 > bytes_.size()) return false;
        *value = static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
        return true;
    }
    bool U32(size_t at, uint32_t* value) const {
        uint16_t low, high;
        if (!U16(at, &low) || !U16(at + 2, &high)) return false;
        *value = low | static_cast<uint32_t>(high) << 16;
        return true;
    }
    // 0xFFFF and a number, or a text ending in 0.
    bool IdOrName(size_t* at, int* id, std::u16string* name) const {
        uint16_t first;
        if (!U16(*at, &first)) return false;
        if (first == 0xFFFF) {
            uint16_t number;
            if (!U16(*at + 2, &number)) return false;
            *id = number;
            *at += 4;
            return true;
        }
        for (uint16_t c = first; c != 0;) {
            name->push_back(static_cast<char16_t>(c));
            *at += 2;
            if (!U16(*at, &c)) return false;
        }
        *at += 2;
        return true;
    }

    std::vector<unsigned char> bytes_;
};

const int kIcon = 3, kDialog = 5, kGroupIcon = 14;

class WindowsResources : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef QUELLPAD_WINDOWS_RES
        GTEST_SKIP() << "no windres: the Windows resources were not compiled";
#else
        std::ifstream file(QUELLPAD_WINDOWS_RES, std::ios::binary);
        ASSERT_TRUE(file) << QUELLPAD_WINDOWS_RES;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(ResReader(std::move(bytes)).ReadAll(&compiled));
#endif
    }

    const CompiledResource* Find(int typeId, const std::u16string& typeName, int nameId) const {
        for (const CompiledResource& entry : compiled)
            if (entry.typeId == typeId && entry.typeName == typeName && entry.nameId == nameId) return &entry;
        return nullptr;
    }

    std::vector<CompiledResource> compiled;
};

TEST_F(WindowsResources, DialogTemplateIsByteForByteTheHostOne) {
    const CompiledResource* dialog = Find(kDialog, u"", 102);
    ASSERT_NE(dialog, nullptr);
    size_t size = 0;
    const unsigned char* host = PanelDialogTemplate(&size);
    EXPECT_EQ(dialog->data, std::vector<unsigned char>(host, host + size));
    EXPECT_EQ(dialog->language, 1028);
}

// The 96-DPI set ("PNG") and the sets drawn for 120, 144, 168 and 192 DPI
// ("PNG120" ...), 90 images each.
TEST_F(WindowsResources, SkinImagesAreTheFilesTheHostEmbeds) {
    int hostPngs = 0;
    for (const EmbeddedFile* file = kEmbeddedFiles; file->begin; ++file) {
        if (!file->typeName || std::strncmp(file->typeName, "PNG", 3) != 0) continue;
        ++hostPngs;
        const std::string type = file->typeName;
        const CompiledResource* png = Find(-1, std::u16string(type.begin(), type.end()), file->id);
        ASSERT_NE(png, nullptr) << type << " " << file->id << " is missing from the Windows resources";
        EXPECT_EQ(png->data, std::vector<unsigned char>(file->begin, file->end)) << type << " " << file->id;
        EXPECT_EQ(png->language, file->language) << type << " " << file->id;
    }
    int compiledPngs = 0;
    for (const CompiledResource& entry : compiled) compiledPngs += entry.typeName.compare(0, 3, u"PNG") == 0;
    EXPECT_EQ(hostPngs, 5 * 90);
    EXPECT_EQ(compiledPngs, hostPngs);
    EXPECT_EQ(Find(-1, u"PNG", 131), nullptr);
    EXPECT_EQ(Find(-1, u"PNG", 138), nullptr);
}

// windres splits the .ico file into its images and a group that lists them;
// each image must be the one in the file the host keeps whole.
TEST_F(WindowsResources, IconGroupHoldsTheImagesOfTheHostIcon) {
    const EmbeddedFile* ico = nullptr;
    for (const EmbeddedFile* file = kEmbeddedFiles; file->begin; ++file)
        if (!file->typeName && file->typeId == kGroupIcon && file->id == 128) ico = file;
    ASSERT_NE(ico, nullptr);
    auto u16 = [](const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); };
    auto u32 = [&](const unsigned char* p) { return u16(p) | static_cast<uint32_t>(u16(p + 2)) << 16; };
    size_t icoSize = static_cast<size_t>(ico->end - ico->begin);
    ASSERT_GE(icoSize, 6u);
    uint16_t count = u16(ico->begin + 4);
    ASSERT_GT(count, 0);
    ASSERT_GE(icoSize, 6u + 16u * count);

    const CompiledResource* group = Find(kGroupIcon, u"", 128);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->language, 1028);
    ASSERT_EQ(group->data.size(), 6u + 14u * count);
    ASSERT_EQ(u16(group->data.data() + 4), count);
    for (int i = 0; i < count; ++i) {
        const unsigned char* fileEntry = ico->begin + 6 + 16 * i;
        const unsigned char* groupEntry = group->data.data() + 6 + 14 * i;
        uint32_t bytes = u32(fileEntry + 8), offset = u32(fileEntry + 12);
        ASSERT_LE(offset, icoSize);
        ASSERT_LE(bytes, icoSize - offset);
        const CompiledResource* image = Find(kIcon, u"", u16(groupEntry + 12));
        ASSERT_NE(image, nullptr) << "icon image " << i;
        EXPECT_EQ(image->data, std::vector<unsigned char>(ico->begin + offset, ico->begin + offset + bytes))
            << "icon image " << i;
        EXPECT_EQ(0, std::memcmp(fileEntry, groupEntry, 12)) << "icon image " << i << " size and colours";
    }
}

// The accessible names: each block of the string table compiled from the
// script is the block the host's LoadStringW reads, and no other block exists.
TEST_F(WindowsResources, StringTableIsTheHostOne) {
    const int kString = 6;
    std::vector<int> hostBlocks = StringTableBlockNumbers();
    ASSERT_FALSE(hostBlocks.empty());
    for (int block : hostBlocks) {
        const CompiledResource* compiledBlock = Find(kString, u"", block);
        ASSERT_NE(compiledBlock, nullptr) << "string block " << block;
        size_t size = 0;
        const unsigned char* host = StringTableBlock(block, &size);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(compiledBlock->data, std::vector<unsigned char>(host, host + size)) << "string block " << block;
        EXPECT_EQ(compiledBlock->language, 1033);
    }
    int compiledBlocks = 0;
    for (const CompiledResource& entry : compiled) compiledBlocks += entry.typeId == kString;
    EXPECT_EQ(compiledBlocks, static_cast<int>(hostBlocks.size()));
}

}  // namespace
