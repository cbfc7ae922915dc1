#include "LogLineCapture.h"
#include "PngTestReader.h"
#include "TempFilePath.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/image/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ZOR;
using ZOR::Test::LogLineCapture;
using ZOR::Test::tempPath;

namespace
{
bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Pixel (x, y) of a bottom-up RGBA image 'width' wide: r = x, g = y, b = x ^ y,
// a = 0x80 + x, so that any swapped row, column or channel shows.
std::vector<u8> gradient(u32 width, u32 height)
{
    std::vector<u8> rgba(u64(width) * height * 4);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
        {
            u8* p = rgba.data() + (u64(y) * width + x) * 4;
            p[0] = u8(x);
            p[1] = u8(y);
            p[2] = u8(x ^ y);
            p[3] = u8(0x80 + x);
        }
    return rgba;
}
} // namespace

TEST(PngWriterRows, FlipsRowsAndDropsAlpha)
{
    // Two rows of three pixels, bottom row first as glReadPixels gives them.
    const u8 rgba[] = {
        1,  2,  3,  200, 4,  5,  6,  201, 7,  8,  9,  202, // bottom
        10, 11, 12, 203, 13, 14, 15, 204, 16, 17, 18, 205, // top
    };
    const u8 expected[] = {
        10, 11, 12, 13, 14, 15, 16, 17, 18, // top row first
        1,  2,  3,  4,  5,  6,  7,  8,  9,
    };
    u8 rgb[sizeof(expected) + 1];
    rgb[sizeof(expected)] = 0xEE;
    PngWriter::toRGBTopDown(rgba, 3, 2, rgb);
    EXPECT_EQ(std::vector<u8>(rgb, rgb + sizeof(expected)), std::vector<u8>(expected, expected + sizeof(expected)));
    EXPECT_EQ(rgb[sizeof(expected)], 0xEE) << "wrote past the RGB buffer";
}

TEST(PngWriterFile, RoundTripsThroughLibpng)
{
    struct Size
    {
        u32 width, height;
    };
    // Odd widths give RGB rows that are not a multiple of four bytes.
    const Size sizes[] = {{1, 1}, {5, 3}, {7, 1}, {1, 6}, {64, 33}};
    for (const Size& size : sizes)
    {
        const std::vector<u8> rgba = gradient(size.width, size.height);
        const std::string path = tempPath("roundtrip.png");
        ASSERT_TRUE(PngWriter::writeRGB(path.c_str(), rgba.data(), size.width, size.height));
        const ZOR::Test::PngFile png = ZOR::Test::readPngFile(path.c_str());
        std::remove(path.c_str());
        ASSERT_TRUE(png.ok) << size.width << "x" << size.height;
        EXPECT_EQ(png.width, size.width);
        EXPECT_EQ(png.height, size.height);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colourType, 2) << "expected RGB without alpha";
        u32 wrong = 0;
        for (u32 row = 0; row < size.height; ++row)
            for (u32 x = 0; x < size.width; ++x)
            {
                const u32 y = size.height - 1 - row;
                const u8* p = png.rgb.data() + (u64(row) * size.width + x) * 3;
                wrong += p[0] != u8(x) || p[1] != u8(y) || p[2] != u8(x ^ y);
            }
        EXPECT_EQ(wrong, 0u) << size.width << "x" << size.height;
    }
}

TEST(PngWriterFile, RefusesBadArgumentsWithALogLine)
{
    const std::vector<u8> rgba = gradient(4, 4);
    const std::string path = tempPath("refused.png");
    struct Case
    {
        const char* what;
        const char* path;
        const u8* pixels;
        u32 width, height;
    };
    // A huge width with a tiny buffer must be refused before any pixel is read.
    const Case cases[] = {
        {"null path", nullptr, rgba.data(), 4, 4},
        {"empty path", "", rgba.data(), 4, 4},
        {"null pixels", path.c_str(), nullptr, 4, 4},
        {"zero width", path.c_str(), rgba.data(), 0, 4},
        {"zero height", path.c_str(), rgba.data(), 4, 0},
        {"stride overflow", path.c_str(), rgba.data(), 0xFFFFFFFFu, 1},
        {"missing folder", "/nonexistent_zor_folder/out.png", rgba.data(), 4, 4},
    };
    for (const Case& c : cases)
    {
        LogLineCapture log;
        EXPECT_FALSE(PngWriter::writeRGB(c.path, c.pixels, c.width, c.height)) << c.what;
        EXPECT_NE(log.lines.find("PNG:"), std::string::npos) << c.what;
        EXPECT_FALSE(exists(path)) << c.what;
    }
}

TEST(PngWriterFile, DirectoryAsPathIsLeftAlone)
{
    const std::string dir = tempPath("dir.png");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::vector<u8> rgba = gradient(2, 2);
    LogLineCapture log;
    EXPECT_FALSE(PngWriter::writeRGB(dir.c_str(), rgba.data(), 2, 2));
    EXPECT_TRUE(exists(dir)) << "a failed write removed a directory it did not create";
    EXPECT_NE(log.lines.find("cannot open"), std::string::npos);
    rmdir(dir.c_str());
}

TEST(PngWriterFile, FullDiskFailsAndKeepsSpecialFiles)
{
    // Writes to /dev/full fail with "no space left". The output path is a
    // link to it: a failed write must report the error and must not remove
    // what it did not create as a regular file.
    if (!exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    const std::string link = tempPath("full.png");
    ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
    const std::vector<u8> rgba = gradient(64, 64);
    LogLineCapture log;
    EXPECT_FALSE(PngWriter::writeRGB(link.c_str(), rgba.data(), 64, 64));
    struct stat info;
    EXPECT_EQ(lstat(link.c_str(), &info), 0) << "the failed write removed the output link";
    EXPECT_NE(log.lines.find("failed"), std::string::npos);
    unlink(link.c_str());
}

TEST(PngWriterFile, OutOfMemoryFailsCleanly)
{
    // Only the image buffer's category is refused: the test's own strings
    // go through the same hooks.
    struct Refuse
    {
        static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
        {
            return category == MemoryId::mId_Texture ? nullptr : Memory::defaultMallocCategory(size, category);
        }
    };
    const std::vector<u8> rgba = gradient(8, 8);
    const std::string path = tempPath("nomemory.png");
    const Memory::MallocCategoryFunction saved = Memory::m_mallocCategoryFunction;
    Memory::m_mallocCategoryFunction = &Refuse::mallocCategory;
    LogLineCapture log;
    const bool written = PngWriter::writeRGB(path.c_str(), rgba.data(), 8, 8);
    Memory::m_mallocCategoryFunction = saved;
    EXPECT_FALSE(written);
    EXPECT_NE(log.lines.find("out of memory"), std::string::npos);
    EXPECT_FALSE(exists(path));
}
