#include "cook/TextureCooker.h"

#include "cook/JsonReader.h"

#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/UVAtlasManager.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>
#include <map>

namespace ZOR
{
namespace Cook
{
namespace
{
// The DDS description of a surface of 32-bit pixels, little-endian.
constexpr u32 DdsHeaderSize = 128;
constexpr u32 DdsDescriptionSize = 124;
constexpr u32 DdsFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000; // caps, height, width, pitch, pixel format
constexpr u32 DdsPixelFormatSize = 32;
constexpr u32 DdsPixelFormatFlags = 0x1 | 0x40; // alpha pixels, RGB
constexpr u32 DdsCapsTexture = 0x1000;
// The header's first word, as the texture fixtures carry it; no reader uses it.
constexpr u32 CookedHeaderWord0 = 7;

bool fail(std::string& error, const std::string& text)
{
    error = text;
    return false;
}

[[nodiscard]] bool readChannel(const cJSON* item, u8& out)
{
    if (!cJSON_IsNumber(item) || !(item->valuedouble >= 0.0) || item->valuedouble > 255.0 ||
        item->valuedouble != std::floor(item->valuedouble))
        return false;
    out = static_cast<u8>(item->valuedouble);
    return true;
}

[[nodiscard]] bool readAtlasEntry(const cJSON* entry, const std::string& at, UVAtlas& atlas, std::string& error)
{
    if (!cJSON_IsObject(entry))
        return fail(error, at + ": must be an object");
    for (const cJSON* child = entry->child; child; child = child->next)
        if (std::strcmp(child->string, "index") != 0 && std::strcmp(child->string, "points") != 0)
            return fail(error, at + ": unknown key \"" + child->string + "\"");
    const cJSON* index = cJSON_GetObjectItemCaseSensitive(entry, "index");
    if (!cJSON_IsNumber(index) || index->valuedouble != std::floor(index->valuedouble) ||
        index->valuedouble < -2147483648.0 || index->valuedouble > 2147483647.0)
        return fail(error, at + ": \"index\" must be a 32-bit integer");
    const i32 key = static_cast<i32>(index->valuedouble);
    if (atlas.isIndexValid(key))
        return fail(error, at + ": index " + std::to_string(key) + " is described twice");
    const cJSON* points = cJSON_GetObjectItemCaseSensitive(entry, "points");
    if (!cJSON_IsArray(points) || cJSON_GetArraySize(points) < 2)
        return fail(error, at + ": \"points\" must be an array of at least two [u, v] points");
    UVdata data;
    for (const cJSON* point = points->child; point; point = point->next)
    {
        const cJSON* u = cJSON_IsArray(point) && cJSON_GetArraySize(point) == 2 ? point->child : nullptr;
        const cJSON* v = u ? u->next : nullptr;
        if (!jsonIsFloat(u) || !jsonIsFloat(v))
            return fail(error, at + ": a point must be two numbers [u, v] within the float range");
        data.m_uvs.push_back(Vec2d(static_cast<f32>(u->valuedouble), static_cast<f32>(v->valuedouble)));
    }
    atlas.m_uvData[key] = data;
    return true;
}
} // namespace

bool writeCookedTexture(const RGBAImage& image, std::vector<u8>& out, std::string& error)
{
    if (image.width == 0 || image.height == 0 || image.width > MaxImageSide || image.height > MaxImageSide)
        return fail(error, "an image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                               " pixels is outside 1.." + std::to_string(MaxImageSide) + " each way");
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    if (image.rgba.size() != pixels * 4)
        return fail(error, "an image of " + std::to_string(pixels) + " pixels holds " +
                               std::to_string(image.rgba.size()) + " bytes");

    TextureCookedHeader header;
    header.m_word0 = CookedHeaderWord0;
    header.m_width = static_cast<u16>(image.width);
    header.m_height = static_cast<u16>(image.height);
    header.m_depth = 1;
    header.m_format = Texture::PF_RGBA;
    for (size_t i = 0; i < pixels; ++i)
    {
        const u8 alpha = image.rgba[4 * i + 3];
        if (alpha == 255)
            ++header.m_opaqueSum;
        else if (alpha != 0)
            ++header.m_secondSum;
    }

    out.assign(TextureCookedHeader::SIZE + DdsHeaderSize + pixels * 4, 0);
    header.write(out.data());
    u8* dds = out.data() + TextureCookedHeader::SIZE;
    std::memcpy(dds, "DDS ", 4);
    ByteOrder::storeLE<u32>(dds + 4, DdsDescriptionSize);
    ByteOrder::storeLE<u32>(dds + 8, DdsFlags);
    ByteOrder::storeLE<u32>(dds + 12, image.height);
    ByteOrder::storeLE<u32>(dds + 16, image.width);
    ByteOrder::storeLE<u32>(dds + 20, image.width * 4); // pitch
    ByteOrder::storeLE<u32>(dds + 28, 1);               // one level
    ByteOrder::storeLE<u32>(dds + 76, DdsPixelFormatSize);
    ByteOrder::storeLE<u32>(dds + 80, DdsPixelFormatFlags);
    // Four-character code 0 at 84: plain 32-bit colour.
    ByteOrder::storeLE<u32>(dds + 88, 32);
    ByteOrder::storeLE<u32>(dds + 92, 0x00FF0000u);  // red mask
    ByteOrder::storeLE<u32>(dds + 96, 0x0000FF00u);  // green mask
    ByteOrder::storeLE<u32>(dds + 100, 0x000000FFu); // blue mask
    ByteOrder::storeLE<u32>(dds + 104, 0xFF000000u); // alpha mask
    ByteOrder::storeLE<u32>(dds + 108, DdsCapsTexture);
    u8* target = dds + DdsHeaderSize;
    for (size_t i = 0; i < pixels; ++i)
    {
        const u8* rgba = &image.rgba[4 * i];
        target[4 * i + 0] = rgba[2];
        target[4 * i + 1] = rgba[1];
        target[4 * i + 2] = rgba[0];
        target[4 * i + 3] = rgba[3];
    }
    return true;
}

bool readImageDescription(const cJSON* object, const std::string& where, RGBAImage& image, std::string& error)
{
    const cJSON* palette = cJSON_GetObjectItemCaseSensitive(object, "palette");
    if (!cJSON_IsObject(palette))
        return fail(error, where + ": \"palette\" must be an object of one-character keys");
    std::map<char, u32> colours; // packed red, green, blue, alpha in memory order
    for (const cJSON* entry = palette->child; entry; entry = entry->next)
    {
        const std::string key = entry->string;
        const int count = cJSON_IsArray(entry) ? cJSON_GetArraySize(entry) : 0;
        if (key.size() != 1)
            return fail(error, where + ": palette key \"" + key + "\" is not one character");
        u8 rgba[4] = {0, 0, 0, 255};
        bool ok = count == 3 || count == 4;
        int channel = 0;
        for (const cJSON* value = ok ? entry->child : nullptr; value; value = value->next)
            ok = ok && readChannel(value, rgba[channel++]);
        if (!ok)
            return fail(error, where + ": palette colour \"" + key + "\" must be 3 or 4 numbers in 0..255");
        u32 packed = 0;
        std::memcpy(&packed, rgba, 4);
        colours[key[0]] = packed;
    }
    const cJSON* rows = cJSON_GetObjectItemCaseSensitive(object, "rows");
    const int height = cJSON_IsArray(rows) ? cJSON_GetArraySize(rows) : 0;
    if (height < 1 || static_cast<u32>(height) > MaxImageSide)
        return fail(error, where + ": \"rows\" must be an array of 1 to " + std::to_string(MaxImageSide) + " strings");
    RGBAImage read;
    read.height = static_cast<u32>(height);
    u32 y = 0;
    for (const cJSON* row = rows->child; row; row = row->next, ++y)
    {
        if (!cJSON_IsString(row))
            return fail(error, where + ": row " + std::to_string(y) + " is not a string");
        const size_t width = std::strlen(row->valuestring);
        if (y == 0)
        {
            if (width < 1 || width > MaxImageSide)
                return fail(error, where + ": rows must hold 1 to " + std::to_string(MaxImageSide) + " pixels");
            read.width = static_cast<u32>(width);
            read.rgba.reserve(static_cast<size_t>(read.width) * read.height * 4);
        }
        else if (width != read.width)
        {
            return fail(error, where + ": row " + std::to_string(y) + " holds " + std::to_string(width) +
                                   " pixels, the first " + std::to_string(read.width));
        }
        for (size_t x = 0; x < width; ++x)
        {
            const auto found = colours.find(row->valuestring[x]);
            if (found == colours.end())
                return fail(error, where + ": row " + std::to_string(y) + " uses \"" +
                                       std::string(1, row->valuestring[x]) + "\", which the palette lacks");
            u8 rgba[4];
            std::memcpy(rgba, &found->second, 4);
            read.rgba.insert(read.rgba.end(), rgba, rgba + 4);
        }
    }
    image = std::move(read);
    return true;
}

bool writeAtlasContainer(const std::vector<AtlasSource>& sources, const std::string& where, std::vector<u8>& out,
                         std::string& error)
{
    UVAtlasManager::AtlasMap atlases;
    for (const AtlasSource& source : sources)
    {
        const std::string at = where + " atlas of " + source.texturePath;
        const StringID key = Path(source.texturePath.c_str()).getStringID();
        if (atlases.find(key) != atlases.end())
            return fail(error, at + ": another texture has the same path id");
        if (!cJSON_IsArray(source.entries) || cJSON_GetArraySize(source.entries) < 1)
            return fail(error, at + ": must be an array of at least one entry");
        UVAtlas atlas;
        u32 index = 0;
        for (const cJSON* entry = source.entries->child; entry; entry = entry->next, ++index)
            if (!readAtlasEntry(entry, at + " entry " + std::to_string(index), atlas, error))
                return false;
        UVAtlas& stored = atlases[key];
        stored.m_uvData = atlas.m_uvData;
    }
    ArchiveMemory archive;
    if (!UVAtlasManager::serialize(archive, atlases))
        return fail(error, where + ": writing the atlas container failed");
    out.assign(archive.getData(), archive.getData() + archive.getLength());
    return true;
}
} // namespace Cook
} // namespace ZOR
