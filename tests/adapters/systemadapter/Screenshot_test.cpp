#include "adapters/SystemAdapter_iOS/JpegWrite.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "platform/files/HomeFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace ZOR
{
namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<u8>;

struct Decoded
{
    bool ok = false;
    u32 width = 0;
    u32 height = 0;
    int components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    bool progressive = false;
    bool arithmetic = false;
    Bytes pixels;
};

struct DecodeErrors
{
    jpeg_error_mgr standard;
    bool failed = false;
};

void onDecodeError(j_common_ptr info)
{
    reinterpret_cast<DecodeErrors*>(info->err)->failed = true;
    throw 0; // leaves libjpeg; the decoder below catches it
}

Decoded decode(const Bytes& file)
{
    Decoded result;
    jpeg_decompress_struct info{};
    DecodeErrors errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = &onDecodeError;
    try
    {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
            throw 0;
        result.colorSpace = info.jpeg_color_space;
        result.progressive = info.progressive_mode;
        result.arithmetic = info.arith_code;
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        result.width = info.output_width;
        result.height = info.output_height;
        result.components = info.output_components;
        result.pixels.resize(static_cast<size_t>(result.width) * result.height * 3);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = result.pixels.data() + static_cast<size_t>(info.output_scanline) * result.width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        result.ok = !errors.failed;
    }
    catch (int)
    {
        result.ok = false;
    }
    jpeg_destroy_decompress(&info);
    return result;
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A smooth gradient, with the given alpha in every pixel.
Bytes capture(u32 width, u32 height, u8 alpha)
{
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    for (u32 y = 0; y < height; ++y)
    {
        for (u32 x = 0; x < width; ++x)
        {
            u8* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<u8>(x * 255 / width);
            p[1] = static_cast<u8>(y * 255 / height);
            p[2] = 128;
            p[3] = alpha;
        }
    }
    return pixels;
}

class Screenshot : public ::testing::Test
{
protected:
    Screenshot()
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_shot_XXXXXX";
        home = mkdtemp(pattern);
        HomeFolders::create(home.c_str());
        system.getDeviceInfo().setAppHomeDirectory(home.c_str());
        shot = home + "/Library/Application Support/tempscreenShot.jpg";
    }
    ~Screenshot() override
    {
        fs::remove_all(home);
        String8::deleteThreadsData();
    }

    std::string home;
    std::string shot;
    SystemAdapter_iOS system;
};

TEST_F(Screenshot, CaptureBecomesABaselineJpegOfItsSize)
{
    const Bytes pixels = capture(800, 600, 255);
    Bytes buffer = pixels;
    ASSERT_TRUE(system.writeScreenShot(buffer.data(), 800, 600));
    const Bytes file = readFile(shot);
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file.size(), lJPEG_INPOUT_FILE_LENGHT);
    // The capture now holds the stream that was written.
    EXPECT_TRUE(std::equal(file.begin(), file.end(), buffer.begin()));
    // Baseline: a SOF0 frame marker, no progressive or arithmetic frame.
    bool baselineFrame = false;
    for (size_t i = 0; i + 1 < file.size(); ++i)
    {
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
            baselineFrame = true;
        EXPECT_FALSE(file[i] == 0xFF && (file[i + 1] == 0xC2 || file[i + 1] == 0xC9)) << "at " << i;
    }
    EXPECT_TRUE(baselineFrame);

    const Decoded image = decode(file);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, 800u);
    EXPECT_EQ(image.height, 600u);
    EXPECT_EQ(image.colorSpace, JCS_YCbCr);
    EXPECT_FALSE(image.progressive);
    EXPECT_FALSE(image.arithmetic);
    int worst = 0;
    for (size_t i = 0, j = 0; i < image.pixels.size(); i += 3, j += 4)
    {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(image.pixels[i + c]) - int(pixels[j + c])));
    }
    EXPECT_LE(worst, 8); // quality 100

    // The alpha byte has no effect, and each call replaces the file.
    Bytes clear = capture(800, 600, 0);
    ASSERT_TRUE(system.writeScreenShot(clear.data(), 800, 600));
    EXPECT_EQ(readFile(shot), file);
}

TEST_F(Screenshot, NothingIsWrittenWhenEncodingOrThePathFails)
{
    Bytes pixels = capture(64, 48, 255);
    ASSERT_TRUE(system.writeScreenShot(pixels.data(), 64, 48));
    const Bytes previous = readFile(shot);

    // A 2 x 2 capture has room for 16 bytes: no stream fits.
    Bytes tiny = capture(2, 2, 255);
    EXPECT_FALSE(system.writeScreenShot(tiny.data(), 2, 2));
    EXPECT_EQ(readFile(shot), previous);
    EXPECT_FALSE(system.writeScreenShot(nullptr, 64, 48));
    EXPECT_FALSE(system.writeScreenShot(pixels.data(), 0, 48));

    // A folder of 237 characters still fits the path; one more does not.
    for (u32 length : {237u, 238u})
    {
        std::string folder = home + "/";
        folder.append(length - folder.size() - 1, 'f');
        folder += "/";
        ASSERT_EQ(folder.size(), length);
        fs::create_directories(folder);
        system.getDeviceInfo().applicationSupportDirectory = folder.c_str();
        EXPECT_EQ(system.writeScreenShot(pixels.data(), 64, 48), length == 237u) << length;
        EXPECT_EQ(fs::exists(folder + "tempscreenShot.jpg"), length == 237u) << length;
    }
}

TEST_F(Screenshot, EncoderNeverWritesPastItsOutput)
{
    const u32 width = 96, height = 64;
    Bytes rgb(width * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<u8>((i * 2654435761u) >> 24); // noise: a long stream
    _jpegdata job;
    job.pixels = rgb.data();
    job.width = static_cast<int>(width);
    job.height = static_cast<int>(height);
    Bytes out(64 * 1024, 0xEE);
    job.output = out.data();
    job.outputCapacity = static_cast<u32>(out.size());
    lJPEG_INPOUT_FILE_LENGHT = 0;
    JpegWrite(&job);
    ASSERT_EQ(job.result, 0);
    const u32 length = lJPEG_INPOUT_FILE_LENGHT;
    ASSERT_GT(length, 4096u); // more than one block
    EXPECT_TRUE(decode(Bytes(out.begin(), out.begin() + length)).ok);

    // Exactly the room needed is enough; one byte less fails without
    // touching the byte past the end.
    for (u32 capacity : {length, length - 1, 4096u, 4095u})
    {
        Bytes bounded(capacity + 16, 0xEE);
        job.output = bounded.data();
        job.outputCapacity = capacity;
        lJPEG_INPOUT_FILE_LENGHT = 0;
        JpegWrite(&job);
        EXPECT_EQ(job.result, capacity >= length ? 0 : 1) << capacity;
        EXPECT_LE(lJPEG_INPOUT_FILE_LENGHT, capacity);
        for (u32 i = capacity; i < bounded.size(); ++i)
            ASSERT_EQ(bounded[i], 0xEE) << capacity;
    }
}
} // namespace
} // namespace ZOR
