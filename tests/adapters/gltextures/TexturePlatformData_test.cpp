// Cooked texture files and their DDS platform data: mip level sizes, the
// header reading and its checks against the bytes present, decoding every
// level of a DXT surface into an upload buffer, and the top-level drop rule.
#include "LogLineCapture.h"
#include "TestData.h"
#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "core/file/FileMemoryShared.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

Bytes readFixture(const std::string& name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/gltextures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A DDS surface: 128-byte header (only the fields the adapter reads are set
// besides the magic) and `pixelBytes` bytes of pixels.
Bytes dds(u32 width, u32 height, u32 mips, const char code[4], u64 pixelBytes)
{
    Bytes out(128 + pixelBytes, 0);
    std::memcpy(out.data(), "DDS ", 4);
    auto le = [&out](size_t at, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<u8>(v >> (8 * i));
    };
    le(4, 124);
    le(12, height);
    le(16, width);
    le(28, mips);
    std::memcpy(out.data() + 84, code, 4);
    return out;
}

struct UploadAllocations
{
    static inline u64 lastAlignment = 0;
    static inline u32 lastCategory = 0;
    static inline bool fail = false;
    static inline int count = 0;
    static void* allocate(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
    {
        ++count;
        lastAlignment = alignment;
        lastCategory = category;
        return fail ? nullptr : Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
    }
    UploadAllocations()
    {
        lastAlignment = 0;
        lastCategory = 0;
        fail = false;
        count = 0;
        Memory::m_alignedMallocCategoryFunction = &UploadAllocations::allocate;
    }
    ~UploadAllocations() { Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory; }
};
} // namespace

TEST(TextureMipLevels, SizeAndPitchPerFormat)
{
    struct Case
    {
        u32 format, width, height, level, size, pitch;
    };
    const Case cases[] = {
        {1, 3, 2, 0, 24, 12},       {1, 16, 8, 3, 8, 8},                              // level 3: 2 x 1
        {2, 6, 6, 0, 32, 16},                                                         // DXT1: 2 x 2 blocks of 8 bytes
        {2, 1, 1, 0, 8, 8},                                                           // one whole block
        {2, 16, 16, 1, 32, 16},     {3, 5, 5, 0, 64, 32},                             // DXT3: 2 x 2 blocks of 16 bytes
        {4, 2, 2, 0, 16, 16},       {4, 16, 8, 2, 16, 16},                            // level 2: 4 x 2
        {13, 3, 3, 0, 18, 6},       {12, 5, 3, 0, 15, 5},        {14, 5, 3, 1, 2, 2}, // level 1: 2 x 1
        {99, 7, 2, 0, 14, 7},  // unknown formats count one byte per pixel
        {21, 1, 1, 0, 32, 32}, // PVRTC: 8 x 8 extents, rounded down to 32
        {21, 16, 8, 0, 64, 64},     {21, 100, 36, 0, 2080, 416}, {21, 12, 12, 0, 128, 64},
        {1, 1u << 20, 4, 40, 4, 4}, // any level past 31 is 1 x 1
    };
    for (const Case& c : cases)
    {
        u32 size = 0;
        u32 pitch = 0;
        ComputeTextureMipLevelSizeAndPitch(c.format, c.width, c.height, c.level, &size, &pitch);
        EXPECT_EQ(size, c.size) << "format " << c.format << " " << c.width << "x" << c.height << " level " << c.level;
        EXPECT_EQ(pitch, c.pitch) << "format " << c.format << " " << c.width << "x" << c.height << " level " << c.level;
    }
    // Extents whose byte count does not fit 32 bits saturate instead of wrapping.
    u32 size = 0;
    ComputeTextureMipLevelSizeAndPitch(1, 0x10000, 0x10000, 0, &size, nullptr);
    EXPECT_EQ(size, 0xFFFFFFFFu);

    EXPECT_EQ(computeTextureMipChainSize(2, 8, 8, 4), 32u + 8 + 8 + 8);
    EXPECT_EQ(computeTextureMipChainSize(1, 2, 2, 40), 16u + 4 * 39);
    EXPECT_EQ(fullMipChainLength(1024, 512), 11u);
    EXPECT_EQ(fullMipChainLength(3, 1), 2u);
    EXPECT_EQ(fullMipChainLength(1, 1), 1u);
}

TEST(TexturePlatformData, FourCharacterCodesGiveFormatsAndLevels)
{
    struct Case
    {
        const char* code;
        u32 format;
    };
    const Case cases[] = {{"DXT1", 2},  {"DXT2", 3}, {"DXT3", 3}, {"DXT4", 4},     {"DXT5", 4},
                          {"PVR4", 21}, {"XRGB", 1}, {"dxt1", 1}, {"\0\0\0\0", 1}, {"PVR2", 1}};
    for (const Case& c : cases)
    {
        const u32 width = 8;
        const u32 height = 4;
        const u32 levels = c.format == 21 ? fullMipChainLength(width, height) : 2;
        const Bytes data = dds(width, height, 2, c.code, computeTextureMipChainSize(c.format, width, height, levels));
        DDSSurfaceDesc desc;
        ASSERT_TRUE(readDDSSurfaceDesc(data.data(), data.size(), desc)) << c.code;
        EXPECT_EQ(desc.pixFormat, c.format) << c.code;
        EXPECT_EQ(desc.width, width);
        EXPECT_EQ(desc.height, height);
        EXPECT_EQ(desc.mipMapCount, 2u);
        EXPECT_EQ(desc.mipLevels, levels) << c.code;
    }

    // PVRTC carries the whole chain whatever the header says; a header count
    // of 0 means one level.
    const Bytes pvr = dds(1024, 512, 1, "PVR4", computeTextureMipChainSize(21, 1024, 512, 11));
    DDSSurfaceDesc desc;
    ASSERT_TRUE(readDDSSurfaceDesc(pvr.data(), pvr.size(), desc));
    EXPECT_EQ(desc.mipLevels, 11u);
    const Bytes single = dds(4, 4, 0, "DXT5", 16);
    ASSERT_TRUE(readDDSSurfaceDesc(single.data(), single.size(), desc));
    EXPECT_EQ(desc.mipLevels, 1u);
    EXPECT_EQ(desc.pixelBytes, 16u);
}

TEST(TexturePlatformData, DamagedHeadersAndShortDataAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes data;
    };
    Bytes shortHeader = dds(4, 4, 1, "DXT1", 8);
    shortHeader.resize(127);
    const Case cases[] = {
        {"header cut short", shortHeader},
        {"zero width", dds(0, 4, 1, "DXT1", 8)},
        {"zero height", dds(4, 0, 1, "DXT1", 8)},
        {"too wide", dds(DDSSurfaceDesc::MAX_DIMENSION + 1, 1, 1, "XRGB", 4 * (DDSSurfaceDesc::MAX_DIMENSION + 1))},
        {"huge", dds(0xFFFFFFFF, 0xFFFFFFFF, 32, "DXT5", 16)},
        {"DXT1 level missing", dds(8, 8, 4, "DXT1", 32 + 8 + 8)},
        {"DXT5 one byte short", dds(5, 9, 1, "DXT5", 6 * 16 - 1)},
        {"32-bit one byte short", dds(3, 3, 2, "XRGB", 36 + 4 - 1)},
        {"PVRTC chain one byte short", dds(16, 16, 1, "PVR4", 128 + 4 * 32 - 1)},
        {"DXT1 edge blocks one byte short", dds(5, 5, 1, "DXT1", 8 * 4 - 1)},
    };
    for (const Case& c : cases)
    {
        ZOR::Test::LogLineCapture log;
        DDSSurfaceDesc desc;
        desc.width = 77;
        EXPECT_FALSE(readDDSSurfaceDesc(c.data.data(), c.data.size(), desc)) << c.what;
        EXPECT_EQ(desc.width, 77u) << c.what << ": left unchanged";
        EXPECT_EQ(log.errors, 1) << c.what << "\n" << log.lines;
    }
    ZOR::Test::LogLineCapture log;
    DDSSurfaceDesc desc;
    EXPECT_FALSE(readDDSSurfaceDesc(nullptr, 4096, desc));
    EXPECT_EQ(log.errors, 1);
    // Exactly enough bytes, and more than enough, are accepted.
    const Bytes exact = dds(8, 8, 4, "DXT1", 56);
    EXPECT_TRUE(readDDSSurfaceDesc(exact.data(), exact.size(), desc));
    const Bytes trailing = dds(8, 8, 4, "DXT1", 80);
    EXPECT_TRUE(readDDSSurfaceDesc(trailing.data(), trailing.size(), desc));
    // Levels past 1 x 1 are left out: 4 x 4 keeps its three.
    ZOR::Test::LogLineCapture pastTheChain;
    const Bytes extraLevel = dds(4, 4, 4, "DXT1", 64);
    EXPECT_TRUE(readDDSSurfaceDesc(extraLevel.data(), extraLevel.size(), desc));
    EXPECT_EQ(desc.mipLevels, 3u);
    EXPECT_EQ(desc.pixelBytes, 24u);
    EXPECT_EQ(pastTheChain.warnings, 1) << pastTheChain.lines;
}

TEST(TexturePlatformData, CookedFilesDecodeToTheReferencePixels)
{
    struct Case
    {
        const char* name;
        u32 width, height, levels, format;
    };
    const Case cases[] = {
        {"dxt1_6x5.tga", 6, 5, 3, 2}, {"dxt3_8x8.tga", 8, 8, 4, 3}, {"dxt5_5x9.tga", 5, 9, 4, 4},
        {"dxt2_4x4.tga", 4, 4, 1, 3}, {"dxt4_4x4.tga", 4, 4, 1, 4},
    };
    for (const Case& c : cases)
    {
        const Bytes file = readFixture(std::string(c.name) + ".ckd");
        const Bytes expected = readFixture(std::string(c.name) + ".bgra");
        TextureCookedHeader header;
        DDSSurfaceDesc desc;
        ASSERT_TRUE(readCookedTexture(file.data(), file.size(), header, desc)) << c.name;
        EXPECT_EQ(desc.width, c.width) << c.name;
        EXPECT_EQ(desc.height, c.height) << c.name;
        EXPECT_EQ(desc.mipLevels, c.levels) << c.name;
        EXPECT_EQ(desc.pixFormat, c.format) << c.name;
        ASSERT_EQ(expected.size(), computeTextureMipChainSize(1, c.width, c.height, c.levels)) << c.name;

        UploadAllocations allocations;
        u8* decoded = decodeDXTPlatformData(desc, file.data() + header.m_dataOffset);
        ASSERT_NE(decoded, nullptr) << c.name;
        EXPECT_EQ(allocations.lastAlignment, 0x2000u);
        EXPECT_EQ(allocations.lastCategory, static_cast<u32>(MemoryId::mId_Texture));
        // The pixels start after the 128-byte gap, level after level.
        EXPECT_EQ(std::memcmp(decoded + DDSSurfaceDesc::HEADER_SIZE, expected.data(), expected.size()), 0) << c.name;
        freeTextureUploadBuffer(decoded);
    }
}

TEST(TexturePlatformData, CookedFileChecks)
{
    // 32-bit colour under an unknown code, its platform data 64 bytes in.
    const Bytes plain = readFixture("plain_2x2.tga.ckd");
    TextureCookedHeader header;
    DDSSurfaceDesc desc;
    ASSERT_TRUE(readCookedTexture(plain.data(), plain.size(), header, desc));
    EXPECT_EQ(header.m_dataOffset, 64u);
    EXPECT_EQ(header.m_cookedFlags, 2u);
    EXPECT_EQ(desc.pixFormat, 1u);
    EXPECT_EQ(desc.mipLevels, 2u);
    EXPECT_EQ(desc.pixelBytes, 20u);

    struct Case
    {
        const char* what;
        Bytes file;
    };
    Bytes badSignature = plain;
    badSignature[5] = 'X';
    Bytes cutLevel = plain;
    cutLevel.pop_back();
    Bytes offsetPastDds = plain; // the offset leaves less than a DDS header
    offsetPastDds[11] = static_cast<u8>(plain.size() - 100);
    const Case cases[] = {
        {"bad signature", badSignature},
        {"last level cut", cutLevel},
        {"no room for the DDS header", offsetPastDds},
        {"header only", Bytes(plain.begin(), plain.begin() + 56)},
    };
    for (const Case& c : cases)
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(readCookedTexture(c.file.data(), c.file.size(), header, desc)) << c.what;
        EXPECT_GE(log.errors, 1) << c.what;
    }
}

TEST(TexturePlatformData, DecodingRefusals)
{
    const Bytes file = readFixture("dxt5_5x9.tga.ckd");
    TextureCookedHeader header;
    DDSSurfaceDesc desc;
    ASSERT_TRUE(readCookedTexture(file.data(), file.size(), header, desc));
    {
        UploadAllocations allocations;
        allocations.fail = true;
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(decodeDXTPlatformData(desc, file.data() + header.m_dataOffset), nullptr);
        EXPECT_EQ(log.errors, 1);
    }
    // A surface that is not DXT has nothing to decode.
    DDSSurfaceDesc plain = desc;
    plain.pixFormat = 1;
    ZOR::Test::LogLineCapture log;
    EXPECT_EQ(decodeDXTPlatformData(plain, file.data() + header.m_dataOffset), nullptr);
    EXPECT_EQ(log.errors, 1);
}

TEST(TexturePlatformData, TopMipLevelDrop)
{
    struct Case
    {
        u32 levels;
        u8 flags;
        u32 width, height, tier;
        bool drops;
    };
    const Case cases[] = {
        {12, 2, 2048, 2048, 0, true},     {2, 2, 1024, 1024, 3, true},  {10, 2, 512, 512, 0, false},
        {10, 2, 512, 512, 1, true},       {10, 2, 512, 512, 2, true},   {10, 2, 512, 512, 3, false},
        {11, 2, 1024, 512, 0, false},     {1, 2, 2048, 2048, 1, false}, {12, 0, 2048, 2048, 1, false},
        {12, 0xFD, 2048, 2048, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropsTopMipLevel(c.levels, c.flags, c.width, c.height, c.tier), c.drops)
            << c.levels << " levels, flags " << int(c.flags) << ", " << c.width << "x" << c.height << ", tier "
            << c.tier;
}

TEST(TexturePlatformData, ReadingFromAFile)
{
    Bytes file = readFixture("dxt5_5x9.tga.ckd");
    const Bytes expected = readFixture("dxt5_5x9.tga.bgra");
    FileMemoryShared input(file.data(), file.size(), false);
    TextureCookedHeader header;
    ASSERT_TRUE(readCookedTextureHeader(input, header));
    DDSSurfaceDesc desc;
    UploadAllocations allocations;
    u8* data = readTexturePlatformData(input, header, desc);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(allocations.lastAlignment, 0x2000u);
    EXPECT_EQ(allocations.lastCategory, static_cast<u32>(MemoryId::mId_Texture));
    // The buffer is the platform data as stored: DDS header, then the pixels.
    EXPECT_EQ(std::memcmp(data, file.data() + header.m_dataOffset, file.size() - header.m_dataOffset), 0);
    EXPECT_EQ(desc.pixFormat, 4u);

    // With S3TC the data is queued as stored; without, it is decoded and
    // replaced, and the surface becomes 32-bit colour.
    u8* same = data;
    DDSSurfaceDesc kept = desc;
    ASSERT_TRUE(prepareTexturePlatformData(same, kept, true));
    EXPECT_EQ(same, data);
    EXPECT_EQ(kept.pixFormat, 4u);
    ASSERT_TRUE(prepareTexturePlatformData(data, desc, false));
    EXPECT_EQ(desc.pixFormat, 1u);
    EXPECT_EQ(desc.pixelBytes, expected.size());
    EXPECT_EQ(std::memcmp(data + DDSSurfaceDesc::HEADER_SIZE, expected.data(), expected.size()), 0);
    freeTextureUploadBuffer(data);

    // Damaged files: refused, and nothing is allocated for their pixels.
    struct Case
    {
        const char* what;
        size_t keep;
    };
    const Case cases[] = {
        {"last byte missing", file.size() - 1}, {"DDS header cut", 56 + 100}, {"no DDS", 56}, {"header cut", 40}};
    for (const Case& c : cases)
    {
        FileMemoryShared cut(file.data(), c.keep, false);
        ZOR::Test::LogLineCapture log;
        UploadAllocations counted;
        TextureCookedHeader cutHeader;
        if (readCookedTextureHeader(cut, cutHeader))
        {
            EXPECT_EQ(readTexturePlatformData(cut, cutHeader, desc), nullptr) << c.what;
        }
        EXPECT_EQ(counted.count, 0) << c.what;
        EXPECT_GE(log.errors, 1) << c.what;
    }
}
