#include "platform/files/HomeFolders.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace ZOR
{
namespace
{
std::mutex s_homeFoldersMutex;
std::string s_homeFoldersHome;

std::string homeFoldersUnder(const char* folder)
{
    const std::string home = HomeFolders::getHome();
    return home.empty() ? std::string() : home + folder;
}

// Makes one folder; an existing folder is fine.
bool makeFolder(const String8& path)
{
    if (::mkdir(path.cStr(), 0755) == 0)
        return true;
    struct stat info;
    if (errno == EEXIST && ::stat(path.cStr(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            return true;
        ZOR_LOG_ERROR("HomeFolders: '%s' exists and is not a folder", path.cStr());
        return false;
    }
    ZOR_LOG_ERROR("HomeFolders: cannot make '%s' (%s)", path.cStr(), std::strerror(errno));
    return false;
}

// Makes a folder and every missing folder above it.
bool makeFolders(const String8& path)
{
    String8 partial;
    const char* text = path.cStr();
    for (u32 i = 1; i <= path.getLen(); ++i)
    {
        if (text[i] == '/' || text[i] == 0)
        {
            partial.setText(text, i);
            if (!makeFolder(partial))
                return false;
        }
    }
    return true;
}
} // namespace

namespace HomeFolders
{
bool create(const char* home)
{
    if (home == nullptr || home[0] == 0)
    {
        ZOR_LOG_ERROR("HomeFolders: no application home given");
        return false;
    }
    String8 root(home);
    while (root.getLen() > 1 && root[root.getLen() - 1] == '/')
        root.truncate(root.getLen() - 1);
    setHome(root.cStr());
    static const char* const s_folders[] = {
        "", "/Documents", "/Library", "/Library/Application Support", "/Library/Caches", "/tmp"};
    for (const char* folder : s_folders)
    {
        if (!makeFolders(root + folder))
            return false;
    }
    return true;
}

void setHome(const char* home)
{
    std::string root = home ? home : "";
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::lock_guard<std::mutex> lock(s_homeFoldersMutex);
    s_homeFoldersHome = root;
}

std::string getHome()
{
    std::lock_guard<std::mutex> lock(s_homeFoldersMutex);
    return s_homeFoldersHome;
}

std::string documentsFolder()
{
    return homeFoldersUnder("/Documents");
}

std::string applicationSupportFolder()
{
    return homeFoldersUnder("/Library/Application Support");
}

std::string cachesFolder()
{
    return homeFoldersUnder("/Library/Caches");
}
} // namespace HomeFolders
} // namespace ZOR
