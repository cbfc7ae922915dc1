#include "platform/image/PngWriter.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace ZOR
{
namespace
{
// PNG stores dimensions as 31-bit values and the encoder takes the row stride
// as a signed 32-bit value.
constexpr u64 kMaxDimension = 0x7FFFFFFFu;
constexpr u64 kMaxStride = 0x7FFFFFFFu;
constexpr u64 kMaxBytes = u64(1) << 40;
} // namespace

void PngWriter::toRGBTopDown(const u8* rgba, u32 width, u32 height, u8* rgb)
{
    const u64 sourceStride = u64(width) * 4;
    const u64 targetStride = u64(width) * 3;
    for (u32 row = 0; row < height; ++row)
    {
        const u8* source = rgba + u64(height - 1 - row) * sourceStride;
        u8* target = rgb + u64(row) * targetStride;
        for (u32 x = 0; x < width; ++x)
        {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            source += 4;
            target += 3;
        }
    }
}

bool PngWriter::writeRGB(const char* path, const u8* rgba, u32 width, u32 height)
{
    if (!path || !*path)
    {
        ZOR_LOG_ERROR("PNG: no output path");
        return false;
    }
    if (!rgba || width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension)
    {
        ZOR_LOG_ERROR("PNG: cannot write %ux%u pixels to '%s'", width, height, path);
        return false;
    }
    const u64 stride = u64(width) * 3;
    const u64 bytes = stride * height;
    if (stride > kMaxStride || bytes > kMaxBytes)
    {
        ZOR_LOG_ERROR("PNG: image %ux%u is too large for '%s'", width, height, path);
        return false;
    }
    u8* rgb = static_cast<u8*>(Memory::mallocCategory(bytes, MemoryId::mId_Texture));
    if (!rgb)
    {
        ZOR_LOG_ERROR("PNG: out of memory for %ux%u pixels of '%s'", width, height, path);
        return false;
    }
    toRGBTopDown(rgba, width, height, rgb);

    std::FILE* file = std::fopen(path, "wb");
    if (!file)
    {
        ZOR_LOG_ERROR("PNG: cannot open '%s' for writing: %s", path, std::strerror(errno));
        Memory::free(rgb);
        return false;
    }

    // Only a regular file is removed after a failed write; a device or pipe
    // given as the output is left as it was.
    struct stat info;
    const bool regularFile = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    const int encoded = png_image_write_to_stdio(&image, file, 0, rgb, png_int_32(stride), nullptr);
    Memory::free(rgb);
    int ioError = 0;
    if (std::fflush(file) != 0 || std::ferror(file))
        ioError = errno ? errno : EIO;
    if (std::fclose(file) != 0 && ioError == 0)
        ioError = errno ? errno : EIO;
    if (!encoded || ioError != 0)
    {
        if (ioError != 0)
            ZOR_LOG_ERROR("PNG: writing '%s' failed: %s", path, std::strerror(ioError));
        else
            ZOR_LOG_ERROR("PNG: encoding '%s' failed: %s", path, image.message[0] ? image.message : "unknown error");
        png_image_free(&image);
        // The file was created (or truncated) above: leave no broken image behind.
        if (regularFile)
            std::remove(path);
        return false;
    }
    if (image.warning_or_error)
        ZOR_LOG_WARNING("PNG: '%s': %s", path, image.message);
    png_image_free(&image);
    return true;
}
} // namespace ZOR
