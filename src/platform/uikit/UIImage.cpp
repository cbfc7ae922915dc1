#include "platform/uikit/UIImage.h"

#include "core/log/Log.h"

#include <png.h>
// libjpeg's header needs stdio first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <fstream>
#include <iterator>

namespace ZOR::UIKit
{
namespace
{
struct UIImageJpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void uiImageJpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<UIImageJpegError*>(info->err)->jump, 1);
}

void uiImageJpegSilence(j_common_ptr, int) {}

bool uiImageDecodeJpeg(const std::string& bytes, u32& width, u32& height, std::vector<u8>& rgba)
{
    jpeg_decompress_struct info{};
    UIImageJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = uiImageJpegFail;
    error.manager.emit_message = uiImageJpegSilence;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > UIImage::kMaxDimension || info.image_height > UIImage::kMaxDimension)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = rgba.data() + static_cast<size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

std::unique_ptr<UIImage> UIImage::imageWithData(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > kMaxEncodedBytes)
    {
        ZOR_LOG_WARNING("[UIImage] %zu bytes: no picture read", bytes.size());
        return nullptr;
    }
    auto image = std::unique_ptr<UIImage>(new UIImage);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    {
        if (png.width == 0 || png.height == 0 || png.width > kMaxDimension || png.height > kMaxDimension)
        {
            png_image_free(&png);
            ZOR_LOG_WARNING("[UIImage] a picture of %ux%u is too large", png.width, png.height);
            return nullptr;
        }
        png.format = PNG_FORMAT_RGBA;
        image->m_width = png.width;
        image->m_height = png.height;
        image->m_rgba.assign(PNG_IMAGE_SIZE(png), 0);
        if (!png_image_finish_read(&png, nullptr, image->m_rgba.data(), 0, nullptr))
        {
            png_image_free(&png);
            ZOR_LOG_WARNING("[UIImage] a damaged PNG picture");
            return nullptr;
        }
        return image;
    }
    if (uiImageDecodeJpeg(bytes, image->m_width, image->m_height, image->m_rgba))
        return image;
    ZOR_LOG_WARNING("[UIImage] the data is no picture that can be read");
    return nullptr;
}

std::unique_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<u64>(size) > kMaxEncodedBytes)
        return nullptr;
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    return imageWithData(bytes);
}

std::unique_ptr<UIImage> UIImage::imageWithColour(u32 width, u32 height, u32 rgba)
{
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension)
        return nullptr;
    auto image = std::unique_ptr<UIImage>(new UIImage);
    image->m_width = width;
    image->m_height = height;
    image->m_rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image->m_rgba.size(); i += 4)
    {
        image->m_rgba[i] = static_cast<u8>(rgba >> 24);
        image->m_rgba[i + 1] = static_cast<u8>(rgba >> 16);
        image->m_rgba[i + 2] = static_cast<u8>(rgba >> 8);
        image->m_rgba[i + 3] = static_cast<u8>(rgba);
    }
    return image;
}

std::string UIImage::pngRepresentation() const
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = m_width;
    png.height = m_height;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, m_rgba.data(), 0, nullptr) || size == 0)
        return std::string();
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, m_rgba.data(), 0, nullptr))
        return std::string();
    out.resize(size);
    return out;
}

std::string UIImage::jpegRepresentation(f64 quality) const
{
    jpeg_compress_struct info{};
    UIImageJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = uiImageJpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return std::string();
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = m_width;
    info.image_height = m_height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, static_cast<int>(quality * 100.0 + 0.5), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<u8*>(m_rgba.data()) + static_cast<size_t>(info.next_scanline) * m_width * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
} // namespace ZOR::UIKit
