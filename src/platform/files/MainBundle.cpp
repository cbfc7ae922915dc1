#include "platform/files/MainBundle.h"

#include "core/file/DeviceFolders.h"
#include "core/file/RelativeName.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"

#include <cstring>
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
} // namespace ZOR
