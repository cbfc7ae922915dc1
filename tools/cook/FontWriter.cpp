#include "cook/FontWriter.h"

#include "cook/JsonReader.h"
#include "cook/TextureCooker.h"

#include "engine/display/FontTemplate.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ZOR
{
namespace Cook
{
namespace
{
[[nodiscard]] bool readInt(const cJSON* item, i64 min, i64 max, i64& out)
{
    if (!cJSON_IsNumber(item) || item->valuedouble < static_cast<double>(min) ||
        item->valuedouble > static_cast<double>(max) || std::floor(item->valuedouble) != item->valuedouble)
        return false;
    out = static_cast<i64>(item->valuedouble);
    return true;
}

class FontCooker
{
public:
    explicit FontCooker(const std::string& where) : m_where(where) {}

    bool fail(const std::string& what)
    {
        m_error = m_where + ": " + what;
        return false;
    }

    bool integer(const cJSON* item, i32& out)
    {
        i64 v = 0;
        if (!readInt(item, -2147483648LL, 2147483647LL, v))
            return fail(std::string("\"") + item->string + "\" is not an integer");
        out = static_cast<i32>(v);
        return true;
    }

    bool unsignedArray(const cJSON* item, u32* out, int count)
    {
        if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != count)
            return fail(std::string("\"") + item->string + "\" is not an array of " + std::to_string(count));
        int i = 0;
        for (const cJSON* v = item->child; v; v = v->next, ++i)
        {
            i64 value = 0;
            if (!readInt(v, 0, 0xFFFFFFFFLL, value))
                return fail(std::string("\"") + item->string + "\" holds a value that is not a u32");
            out[i] = static_cast<u32>(value);
        }
        return true;
    }

    bool boolean(const cJSON* item, bool& out)
    {
        if (!cJSON_IsBool(item))
            return fail(std::string("\"") + item->string + "\" is not a boolean");
        out = cJSON_IsTrue(item);
        return true;
    }

    bool info(const cJSON* section, FontTemplate::Info& info)
    {
        if (!cJSON_IsObject(section))
            return fail("\"info\" is not an object");
        for (const cJSON* f = section->child; f; f = f->next)
        {
            const std::string name = f->string;
            bool ok = true;
            if (name == "face" || name == "charset")
            {
                if (!cJSON_IsString(f))
                    return fail("\"" + name + "\" is not a string");
                (name == "face" ? info.face : info.charset) = String8(f->valuestring);
            }
            else if (name == "size")
                ok = integer(f, info.size);
            else if (name == "stretchH")
                ok = integer(f, info.stretchH);
            else if (name == "bold")
                ok = boolean(f, info.bold);
            else if (name == "italic")
                ok = boolean(f, info.italic);
            else if (name == "unicode")
                ok = boolean(f, info.unicode);
            else if (name == "smooth")
                ok = boolean(f, info.smooth);
            else if (name == "aa")
                ok = boolean(f, info.aa);
            else if (name == "padding")
                ok = unsignedArray(f, info.padding, 4);
            else if (name == "spacing")
                ok = unsignedArray(f, info.spacing, 2);
            else if (name == "outline")
            {
                i64 v = 0;
                if (!readInt(f, 0, 0xFFFFFFFFLL, v))
                    return fail("\"outline\" is not a u32");
                info.outline = static_cast<u32>(v);
            }
            else
                return fail("unknown info key \"" + name + "\"");
            if (!ok)
                return false;
        }
        return true;
    }

    bool common(const cJSON* section, FontTemplate::Common& common)
    {
        if (!cJSON_IsObject(section))
            return fail("\"common\" is not an object");
        struct Field
        {
            const char* name;
            i32* value;
        };
        const Field fields[] = {
            {"lineHeight", &common.lineHeight}, {"base", &common.base},           {"scaleW", &common.scaleW},
            {"scaleH", &common.scaleH},         {"pages", &common.pages},         {"alphaChnl", &common.alphaChnl},
            {"redChnl", &common.redChnl},       {"greenChnl", &common.greenChnl}, {"blueChnl", &common.blueChnl}};
        for (const cJSON* f = section->child; f; f = f->next)
        {
            if (std::strcmp(f->string, "packed") == 0)
            {
                if (!boolean(f, common.packed))
                    return false;
                continue;
            }
            bool known = false;
            for (const Field& field : fields)
            {
                if (std::strcmp(f->string, field.name) == 0)
                {
                    if (!integer(f, *field.value))
                        return false;
                    known = true;
                }
            }
            if (!known)
                return fail(std::string("unknown common key \"") + f->string + "\"");
        }
        return true;
    }

    bool cook(const cJSON* root, std::vector<u8>& bytes)
    {
        if (!cJSON_IsObject(root))
            return fail("the description is not a JSON object");
        FontTemplate font;
        for (const cJSON* section = root->child; section; section = section->next)
        {
            const std::string name = section->string;
            if (name == "info")
            {
                if (!info(section, font.m_info))
                    return false;
            }
            else if (name == "common")
            {
                if (!common(section, font.m_common))
                    return false;
            }
            else if (name == "pages")
            {
                if (!cJSON_IsArray(section))
                    return fail("\"pages\" is not an array");
                i32 id = 0;
                for (const cJSON* page = section->child; page; page = page->next)
                {
                    if (!cJSON_IsString(page) || std::strlen(page->valuestring) > Path::MaxTextLength)
                        return fail("a page is not a file name of at most 255 characters");
                    FontTemplate::Page p;
                    p.id = id++;
                    p.file = Path(page->valuestring);
                    font.m_pages.push_back(p);
                }
            }
            else if (name == "chars")
            {
                if (!cJSON_IsArray(section))
                    return fail("\"chars\" is not an array");
                for (const cJSON* c = section->child; c; c = c->next)
                {
                    if (!cJSON_IsArray(c) || cJSON_GetArraySize(c) != 10)
                        return fail("a character is not an array of 10 integers");
                    FontTemplate::Char ch;
                    i32* fields[] = {&ch.id,      &ch.x,       &ch.y,        &ch.width, &ch.height,
                                     &ch.xoffset, &ch.yoffset, &ch.xadvance, &ch.page,  &ch.chnl};
                    int i = 0;
                    for (const cJSON* v = c->child; v; v = v->next, ++i)
                    {
                        i64 value = 0;
                        if (!readInt(v, -2147483648LL, 2147483647LL, value))
                            return fail("a character field is not an integer");
                        *fields[i] = static_cast<i32>(value);
                    }
                    if (ch.page < 0 || static_cast<u32>(ch.page) >= font.m_pages.size())
                        return fail("character " + std::to_string(ch.id) + " names page " + std::to_string(ch.page) +
                                    " of " + std::to_string(font.m_pages.size()));
                    font.m_chars.push_back(ch);
                }
            }
            else
                return fail("unknown section \"" + name + "\"");
        }
        if (font.m_common.lineHeight <= 0 || font.m_common.scaleW <= 0 || font.m_common.scaleH <= 0)
            return fail("lineHeight, scaleW and scaleH must be positive");
        vector<u8> out;
        font.writeFile(out);
        bytes.assign(out.begin(), out.end());
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    std::string m_where;
    std::string m_error;
};
} // namespace

bool cookFont(const std::string& text, const std::string& where, std::vector<u8>& bytes, std::string& error)
{
    const JsonTree root = parseJson(text, where, error);
    if (!root)
        return false;
    FontCooker cooker(where);
    if (!cooker.cook(root.get(), bytes))
    {
        error = cooker.error();
        return false;
    }
    return true;
}

bool writeFont(const std::string& descriptionFile, const std::string& outFile, std::string& error)
{
    return cookDescriptionFile(descriptionFile, outFile, cookFont, error);
}
namespace
{
struct Glyph
{
    u32 code = 0;
    u32 width = 0;
    std::vector<std::string> rows;
    u32 x = 0, y = 0; // texel position on the page
};

// A whole number of the entry in min..max, or its default when absent.
[[nodiscard]] bool readBitmapFontNumber(const cJSON* entry, const char* name, i64 min, i64 max, i64 fallback, i64& out,
                                        const std::string& where, std::string& error)
{
    const cJSON* item = jsonMember(entry, name);
    out = fallback;
    if (item == nullptr)
        return true;
    if (!readInt(item, min, max, out))
    {
        error =
            where + ": \"" + name + "\" must be a whole number in " + std::to_string(min) + ".." + std::to_string(max);
        return false;
    }
    return true;
}

u32 powerOfTwoAtLeast(u32 value)
{
    u32 p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

[[nodiscard]] bool readGlyphs(const cJSON* glyphs, u32 height, const std::string& where, std::vector<Glyph>& out,
                              std::string& error)
{
    if (!cJSON_IsObject(glyphs) || glyphs->child == nullptr)
    {
        error = where + ": \"glyphs\" must be an object of at least one glyph";
        return false;
    }
    for (const cJSON* entry = glyphs->child; entry; entry = entry->next)
    {
        const std::string key = entry->string != nullptr ? entry->string : "";
        const std::string at = where + " glyph \"" + key + "\"";
        u32 pos = 0;
        const u32 length = static_cast<u32>(key.size());
        Glyph glyph;
        glyph.code = length != 0 ? FontTemplate::nextCodePoint(key.c_str(), length, pos) : 0;
        // A sequence that does not decode reads as U+FFFD of fewer bytes.
        const bool oneCharacter = length != 0 && pos == length && (glyph.code != 0xFFFDu || key == "\xEF\xBF\xBD");
        if (!oneCharacter)
        {
            error = at + ": a glyph's key must be one character";
            return false;
        }
        for (const Glyph& earlier : out)
        {
            if (earlier.code == glyph.code)
            {
                error = at + ": the character is drawn twice";
                return false;
            }
        }
        if (!cJSON_IsArray(entry) || entry->child == nullptr || cJSON_GetArraySize(entry) > static_cast<int>(height))
        {
            error = at + ": must be an array of 1 to " + std::to_string(height) + " rows";
            return false;
        }
        for (const cJSON* row = entry->child; row; row = row->next)
        {
            const size_t width = cJSON_IsString(row) ? std::strlen(row->valuestring) : 0;
            if (width == 0 || width > 64 || (!glyph.rows.empty() && width != glyph.width))
            {
                error = at + ": its rows must be strings of one width, 1 to 64";
                return false;
            }
            if (std::strspn(row->valuestring, "#.") != width)
            {
                error = at + ": a row holds a character other than '#' and '.'";
                return false;
            }
            glyph.width = static_cast<u32>(width);
            glyph.rows.push_back(row->valuestring);
        }
        out.push_back(std::move(glyph));
    }
    return true;
}
} // namespace

bool cookBitmapFont(const cJSON* entry, const std::string& where, CookedBitmapFont& out, std::string& error)
{
    if (!cJSON_IsObject(entry))
    {
        error = where + ": a font entry must be an object";
        return false;
    }
    if (!jsonOnlyKeys(entry, {"path", "height", "base", "lineHeight", "spacing", "scale", "colour", "glyphs"}, where,
                      error))
        return false;
    const cJSON* path = jsonMember(entry, "path");
    if (!cJSON_IsString(path) || path->valuestring[0] == '\0' || std::strlen(path->valuestring) > Path::MaxTextLength)
    {
        error = where + ": \"path\" must be a font file's path";
        return false;
    }
    if (jsonMember(entry, "height") == nullptr)
    {
        error = where + ": \"height\" is missing";
        return false;
    }
    i64 height = 0, base = 0, lineHeight = 0, spacing = 0, scale = 0;
    if (!readBitmapFontNumber(entry, "height", 1, 64, 0, height, where, error) ||
        !readBitmapFontNumber(entry, "base", 0, height, height, base, where, error) ||
        !readBitmapFontNumber(entry, "lineHeight", 1, 128, height + 1, lineHeight, where, error) ||
        !readBitmapFontNumber(entry, "spacing", 0, 64, 1, spacing, where, error) ||
        !readBitmapFontNumber(entry, "scale", 1, 16, 1, scale, where, error))
        return false;
    u8 colour[3] = {255, 255, 255};
    if (const cJSON* given = jsonMember(entry, "colour"))
    {
        bool ok = cJSON_IsArray(given) && cJSON_GetArraySize(given) == 3;
        int channel = 0;
        for (const cJSON* v = ok ? given->child : nullptr; v; v = v->next)
        {
            i64 value = 0;
            ok = ok && readInt(v, 0, 255, value);
            colour[channel++] = static_cast<u8>(value);
        }
        if (!ok)
        {
            error = where + ": \"colour\" must be 3 numbers in 0..255";
            return false;
        }
    }
    std::vector<Glyph> glyphs;
    if (!readGlyphs(jsonMember(entry, "glyphs"), static_cast<u32>(height), where, glyphs, error))
        return false;

    // The page: glyphs in rows, each cell followed by an empty texel column
    // and row; about square, a power of two each way.
    const u32 k = static_cast<u32>(scale);
    const u32 cellHeight = static_cast<u32>(height) * k + 1;
    u32 area = 0, widest = 0;
    for (const Glyph& glyph : glyphs)
    {
        area += (glyph.width * k + 1) * cellHeight;
        widest = std::max(widest, glyph.width * k + 1);
    }
    const u32 width = powerOfTwoAtLeast(std::max(widest, static_cast<u32>(std::ceil(std::sqrt(area)))));
    u32 penX = 0, penY = 0;
    for (Glyph& glyph : glyphs)
    {
        if (penX + glyph.width * k + 1 > width)
        {
            penX = 0;
            penY += cellHeight;
        }
        glyph.x = penX;
        glyph.y = penY;
        penX += glyph.width * k + 1;
    }
    RGBAImage page;
    page.width = width;
    page.height = powerOfTwoAtLeast(penY + cellHeight);
    if (page.height > MaxImageSide || page.width > MaxImageSide)
    {
        error = where + ": the glyphs do not fit a page of " + std::to_string(MaxImageSide) + " texels";
        return false;
    }
    page.rgba.resize(static_cast<size_t>(page.width) * page.height * 4);
    for (size_t texel = 0; texel < page.rgba.size(); texel += 4)
        std::memcpy(&page.rgba[texel], colour, 3);
    for (const Glyph& glyph : glyphs)
        for (u32 row = 0; row < glyph.rows.size(); ++row)
            for (u32 column = 0; column < glyph.width; ++column)
            {
                if (glyph.rows[row][column] != '#')
                    continue;
                for (u32 ty = 0; ty < k; ++ty)
                    for (u32 tx = 0; tx < k; ++tx)
                    {
                        const size_t x = glyph.x + column * k + tx, y = glyph.y + row * k + ty;
                        page.rgba[(y * page.width + x) * 4 + 3] = 255;
                    }
            }

    out.fontPath = path->valuestring;
    const size_t slash = out.fontPath.find_last_of('/');
    const size_t dot = out.fontPath.find_last_of('.');
    out.pagePath =
        (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? out.fontPath.substr(0, dot)
                                                                                 : out.fontPath) +
        ".tga";
    if (out.pagePath == out.fontPath)
    {
        error = where + ": the font's path must not end in \".tga\", its page's name";
        return false;
    }
    if (!writeCookedTexture(page, out.page, error))
    {
        error = where + ": " + error;
        return false;
    }

    FontTemplate font;
    const std::string pageName = out.pagePath.substr(slash == std::string::npos ? 0 : slash + 1);
    font.m_info.face = String8(pageName.substr(0, pageName.size() - 4).c_str());
    font.m_info.size = static_cast<i32>(lineHeight * scale);
    font.m_info.charset = String8("");
    font.m_info.unicode = true;
    font.m_info.stretchH = 100;
    for (u32& padding : font.m_info.padding)
        padding = 0;
    font.m_info.spacing[0] = font.m_info.spacing[1] = 1;
    font.m_info.outline = 0;
    font.m_common.lineHeight = static_cast<i32>(lineHeight * scale);
    font.m_common.base = static_cast<i32>(base * scale);
    font.m_common.scaleW = static_cast<i32>(page.width);
    font.m_common.scaleH = static_cast<i32>(page.height);
    font.m_common.pages = 1;
    font.m_common.alphaChnl = 0;
    font.m_common.redChnl = font.m_common.greenChnl = font.m_common.blueChnl = 4;
    FontTemplate::Page fontPage;
    fontPage.id = 0;
    fontPage.file = Path(pageName.c_str());
    font.m_pages.push_back(fontPage);
    for (const Glyph& glyph : glyphs)
    {
        FontTemplate::Char c;
        c.id = static_cast<i32>(glyph.code);
        c.x = static_cast<i32>(glyph.x);
        c.y = static_cast<i32>(glyph.y);
        c.width = static_cast<i32>(glyph.width * k);
        c.height = static_cast<i32>(height * k);
        c.xoffset = 0;
        c.yoffset = 0;
        c.xadvance = static_cast<i32>((glyph.width + spacing) * k);
        c.page = 0;
        c.chnl = 15;
        font.m_chars.push_back(c);
    }
    vector<u8> bytes;
    font.writeFile(bytes);
    out.font.assign(bytes.begin(), bytes.end());
    return true;
}
} // namespace Cook
} // namespace ZOR
