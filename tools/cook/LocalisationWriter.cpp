#include "cook/LocalisationWriter.h"

#include "cook/JsonReader.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/localisation/LocalisationManager.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace ZOR
{
namespace Cook
{
namespace
{
// A decimal key or value in 0 .. max.
[[nodiscard]] bool readNumber(const char* text, u64 max, u32& out)
{
    if (!text || *text == 0)
        return false;
    for (const char* c = text; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno != 0 || value > max)
        return false;
    out = static_cast<u32>(value);
    return true;
}

[[nodiscard]] bool readInteger(const cJSON* item, u64 max, u32& out)
{
    if (!cJSON_IsNumber(item) || item->valuedouble < 0 || item->valuedouble > static_cast<double>(max) ||
        item->valuedouble != static_cast<double>(static_cast<u64>(item->valuedouble)))
        return false;
    out = static_cast<u32>(item->valuedouble);
    return true;
}

class Cooker
{
public:
    explicit Cooker(const std::string& where) : m_where(where) {}

    bool fail(const std::string& what)
    {
        m_error = m_where + ": " + what;
        return false;
    }

    bool texts(const cJSON* section, Localisation_Template& data)
    {
        if (!cJSON_IsObject(section))
            return fail("\"texts\" is not an object");
        for (const cJSON* language = section->child; language; language = language->next)
        {
            u32 value = 0;
            if (!readNumber(language->string, Localisation_Template::LanguageCount - 1, value))
                return fail(std::string("language \"") + language->string + "\" is not a language value 0 to 18");
            if (!cJSON_IsObject(language))
                return fail(std::string("language ") + language->string + " is not an object of texts");
            Localisation_Template::TextTable& table = data.texts[value];
            for (const cJSON* text = language->child; text; text = text->next)
            {
                u32 id = 0;
                if (!readNumber(text->string, 0xFFFFFFFFull, id))
                    return fail(std::string("text id \"") + text->string + "\" is not a number");
                if (!cJSON_IsString(text))
                    return fail(std::string("text ") + text->string + " is not a string");
                table[id].text = String8(text->valuestring);
            }
        }
        return true;
    }

    bool audioEntries(const cJSON* section, Localisation_Template& data)
    {
        if (!cJSON_IsObject(section))
            return fail("\"audioEntries\" is not an object");
        for (const cJSON* entry = section->child; entry; entry = entry->next)
        {
            u32 id = 0;
            if (!readNumber(entry->string, 0xFFFFFFFFull, id) || !cJSON_IsObject(entry))
                return fail(std::string("audio entry \"") + entry->string + "\" is not an id with an object");
            LocAudio audio;
            for (const cJSON* field = entry->child; field; field = field->next)
            {
                const std::string name = field->string;
                bool ok = true;
                if (name == "pathIndex")
                    ok = readInteger(field, 0xFFFFFFFFull, audio.pathIndex);
                else if (name == "extraValue")
                    ok = readInteger(field, 0xFFFFFFFFull, audio.extraValue);
                else if (name == "baseName" && cJSON_IsString(field))
                    audio.baseName = String8(field->valuestring);
                else
                    ok = false;
                if (!ok)
                    return fail("audio entry " + std::string(entry->string) + ": bad field \"" + name + "\"");
            }
            data.audioEntries[id] = audio;
        }
        return true;
    }

    bool audioPaths(const cJSON* section, Localisation_Template& data)
    {
        if (!cJSON_IsArray(section))
            return fail("\"audioPaths\" is not an array");
        for (const cJSON* item = section->child; item; item = item->next)
        {
            if (!cJSON_IsString(item) || std::strlen(item->valuestring) > Path::MaxTextLength)
                return fail("an audio path is not a string of at most 255 characters");
            data.audioPaths.push_back(Path(item->valuestring));
        }
        return true;
    }

    bool regionMasks(const cJSON* section, Localisation_Template& data)
    {
        if (!cJSON_IsArray(section) ||
            cJSON_GetArraySize(section) > static_cast<int>(Localisation_Template::LanguageCount))
            return fail("\"regionMasks\" is not an array of at most 19 masks");
        for (u32& mask : data.regionMasks)
            mask = Localisation_Template::MaskNotInFile;
        u32 language = 0;
        for (const cJSON* item = section->child; item; item = item->next, ++language)
        {
            if (!readInteger(item, 0xFFFFFFFFull, data.regionMasks[language]))
                return fail("region mask " + std::to_string(language) + " is not a 32-bit number");
        }
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    std::string m_where;
    std::string m_error;
};
} // namespace

bool cookLocalisation(const std::string& text, const std::string& where, std::vector<u8>& bytes, std::string& error)
{
    const JsonTree root = parseJson(text, where, error);
    return root && cookLocalisation(root.get(), where, {}, bytes, error);
}

bool cookLocalisation(const cJSON* root, const std::string& where, std::initializer_list<const char*> otherKeys,
                      std::vector<u8>& bytes, std::string& error)
{
    if (!cJSON_IsObject(root))
    {
        error = where + ": not a JSON object";
        return false;
    }
    Localisation_Template data;
    for (u32& mask : data.regionMasks)
        mask = Localisation_Template::MaskNotInFile;
    Cooker cooker(where);
    for (const cJSON* section = root->child; section; section = section->next)
    {
        const std::string name = section->string;
        bool ok;
        if (std::find_if(otherKeys.begin(), otherKeys.end(), [&](const char* key) { return name == key; }) !=
            otherKeys.end())
            ok = true;
        else if (name == "texts")
            ok = cooker.texts(section, data);
        else if (name == "audioEntries")
            ok = cooker.audioEntries(section, data);
        else if (name == "audioPaths")
            ok = cooker.audioPaths(section, data);
        else if (name == "regionMasks")
            ok = cooker.regionMasks(section, data);
        else
            ok = cooker.fail("unknown section \"" + name + "\"");
        if (!ok)
        {
            error = cooker.error();
            return false;
        }
    }

    ArchiveMemory archive;
    if (!data.serialize(archive, true))
    {
        error = where + ": the file could not be written";
        return false;
    }
    bytes.assign(archive.getData(), archive.getData() + archive.getLength());
    return true;
}

bool writeLocalisation(const std::string& descriptionFile, const std::string& outFile, std::string& error)
{
    return cookDescriptionFile(descriptionFile, outFile, &cookLocalisation, error);
}
} // namespace Cook
} // namespace ZOR
