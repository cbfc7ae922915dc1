#include "cook/FontWriter.h"

#include "cook/JsonReader.h"

#include "engine/display/FontTemplate.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace ZOR
{
namespace Cook
{
namespace
{
bool readInt(const cJSON* item, i64 min, i64 max, i64& out)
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
        const Field fields[] = {{"lineHeight", &common.lineHeight}, {"base", &common.base},
                                {"scaleW", &common.scaleW},         {"scaleH", &common.scaleH},
                                {"pages", &common.pages},           {"alphaChnl", &common.alphaChnl},
                                {"redChnl", &common.redChnl},       {"greenChnl", &common.greenChnl},
                                {"blueChnl", &common.blueChnl}};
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
    std::unique_ptr<cJSON, void (*)(cJSON*)> root(cJSON_Parse(text.c_str()), cJSON_Delete);
    if (!root)
    {
        error = where + ": not valid JSON";
        return false;
    }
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
} // namespace Cook
} // namespace ZOR
