#include "platform/files/MainBundle.h"

#include "core/file/DeviceFolders.h"
#include "core/file/RelativeName.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "platform/system/PlatformServices.h"

#include <cJSON.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace ZOR
{
namespace
{
struct BundleStore
{
    Mutex m_mutex;
    char m_folder[MainBundle::MaxPathLength] = {};
    char m_fallback[MainBundle::MaxPathLength] = {};
};

BundleStore& store()
{
    static BundleStore s_store;
    return s_store;
}

bool hasSeparator(const char* text)
{
    return std::strchr(text, '/') != nullptr || std::strchr(text, '\\') != nullptr;
}

// Stores folder into 'out' without its trailing separators.
void storeFolder(char (&out)[MainBundle::MaxPathLength], const char* folder)
{
    BundleStore& bundle = store();
    ScopeLock<Mutex> lock(bundle.m_mutex);
    out[0] = 0;
    if (folder == nullptr || folder[0] == 0)
        return;
    std::size_t length = std::strlen(folder);
    // The trailing separators go; the root folder itself stays "/".
    while (length > 1 && folder[length - 1] == '/')
        --length;
    if (length >= MainBundle::MaxPathLength)
    {
        ZOR_LOG_ERROR("MainBundle: data folder of %zu characters is too long", length);
        return;
    }
    std::memcpy(out, folder, length);
    out[length] = 0;
}

// The file <folder>/<subdirectory>/<name>.<extension> when it is a regular file.
bool findIn(const String8& folder, const char* name, const char* extension, const char* subdirectory, String8& fullPath)
{
    if (folder.isEmpty())
        return false;
    String8 path(folder);
    if (path[path.getLen() - 1] != '/')
        path += "/";
    if (subdirectory[0] != 0)
    {
        path += subdirectory;
        if (path[path.getLen() - 1] != '/')
            path += "/";
    }
    path += name;
    if (extension[0] != 0)
    {
        path += ".";
        path += extension;
    }
    if (path.getLen() >= MainBundle::MaxPathLength)
        return false;

    struct stat info;
    if (::stat(path.cStr(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    fullPath = path;
    return true;
}
} // namespace

namespace MainBundle
{
void setResourceFolder(const char* folder)
{
    storeFolder(store().m_folder, folder);
}

void setFallbackFolder(const char* folder)
{
    storeFolder(store().m_fallback, folder);
}

void install(const char* folder)
{
    setResourceFolder(folder);
    const bool hasFolder = folder != nullptr && folder[0] != 0;
    DeviceFolders::setResourceLookup(hasFolder ? &findResource : nullptr);
}

void getResourceFolder(String8& out)
{
    BundleStore& bundle = store();
    ScopeLock<Mutex> lock(bundle.m_mutex);
    out.setText(bundle.m_folder);
}

bool findResource(const char* name, const char* extension, const char* subdirectory, String8& fullPath)
{
    fullPath.clear();
    if (name == nullptr || name[0] == 0)
        return false;
    if (extension == nullptr)
        extension = "";
    if (subdirectory == nullptr)
        subdirectory = "";

    // A resource is one file of the package: its name and extension are plain
    // names, and nothing may climb out of the data folder.
    if (hasSeparator(name) || hasSeparator(extension) || RelativeName::hasDotDotComponent(name) ||
        RelativeName::hasDotDotComponent(subdirectory) || RelativeName::isAbsolute(subdirectory))
        return false;

    String8 folder;
    String8 fallback;
    {
        BundleStore& bundle = store();
        ScopeLock<Mutex> lock(bundle.m_mutex);
        folder.setText(bundle.m_folder);
        fallback.setText(bundle.m_fallback);
    }
    if (folder.isEmpty())
        return false;
    return findIn(folder, name, extension, subdirectory, fullPath) ||
           findIn(fallback, name, extension, subdirectory, fullPath);
}
} // namespace MainBundle
namespace
{
// A language tag names a folder only when it is letters, digits, '-' and '_'.
bool mainBundleIsLanguageTag(const std::string& language)
{
    if (language.empty() || language.size() > 32)
        return false;
    for (char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

bool mainBundleTableText(const std::string& language, const char* key, String8& out)
{
    if (!mainBundleIsLanguageTag(language))
        return false;
    String8 path;
    if (!MainBundle::findResource("Localizable", "json", (language + ".lproj").c_str(), path))
        return false;
    std::ifstream in(path.cStr(), std::ios::binary);
    std::string bytes;
    bytes.resize(MainBundle::MaxStringTableBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > MainBundle::MaxStringTableBytes)
    {
        ZOR_LOG_WARNING("[MainBundle] the string table of '%s' is larger than %u bytes: not read", language.c_str(),
                        MainBundle::MaxStringTableBytes);
        return false;
    }
    return MainBundle::readStringTable(bytes.data(), static_cast<u32>(bytes.size()), key, out);
}
} // namespace

bool MainBundle::readStringTable(const char* bytes, u32 length, const char* key, String8& out)
{
    out.clear();
    if (bytes == nullptr || key == nullptr || length == 0)
        return false;
    cJSON* table = cJSON_ParseWithLength(bytes, length);
    if (table == nullptr)
    {
        ZOR_LOG_WARNING("[MainBundle] a string table is no JSON");
        return false;
    }
    const cJSON* text = cJSON_IsObject(table) ? cJSON_GetObjectItemCaseSensitive(table, key) : nullptr;
    const bool found = cJSON_IsString(text) && text->valuestring != nullptr;
    if (found)
        out.setText(text->valuestring);
    cJSON_Delete(table);
    return found;
}

void MainBundle::localizedStringForKey(const char* key, String8& out)
{
    out.clear();
    if (key == nullptr)
        return;
    String8 preferred;
    DeviceLocale::getPreferredLanguage(preferred);
    const std::string language = preferred.cStr();
    const std::string primary = language.substr(0, language.find_first_of("-_"));
    for (const std::string& candidate : {language, primary, std::string("en")})
        if (mainBundleTableText(candidate, key, out))
            return;
    out.setText(key);
}
} // namespace ZOR
