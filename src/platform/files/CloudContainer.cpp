#include "platform/files/CloudContainer.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace ZOR
{
namespace CloudContainer
{
namespace
{
namespace fs = std::filesystem;

struct State
{
    std::mutex lock;
    std::string folder;
    std::string token;
    // File names of the documents still waiting in the cloud.
    std::vector<std::string> notDownloaded;
    u32 downloads = 0;
};

State& state()
{
    static State s;
    return s;
}

std::atomic<u32> g_queries{0};

std::string currentFolder()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.folder;
}

std::string fileNameOf(const char* path)
{
    return path ? fs::path(path).filename().string() : std::string();
}

bool endsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}
} // namespace

void setFolder(const char* folder)
{
    std::string value = folder ? folder : "";
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.folder = value;
}

bool locate(String8* path)
{
    const std::string folder = currentFolder();
    if (folder.empty())
    {
        if (path)
            path->clear();
        return false;
    }
    if (path)
    {
        std::error_code error;
        fs::create_directories(fs::path(folder), error);
        if (error)
            ZOR_LOG_WARNING("[CloudContainer] cannot make %s: %s", folder.c_str(), error.message().c_str());
        *path = folder.c_str();
    }
    return true;
}

void getIdentityToken(String8& out)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    out = s.token.c_str();
}

void setIdentityToken(const char* token)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.token = token ? token : "";
}

bool isDownloaded(const char* path)
{
    const std::string name = fileNameOf(path);
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::find(s.notDownloaded.begin(), s.notDownloaded.end(), name) == s.notDownloaded.end();
}

void setNotDownloaded(const char* fileName)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (fileName && *fileName)
        s.notDownloaded.push_back(fileName);
}

bool startDownloading(const char* path)
{
    const std::string name = fileNameOf(path);
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.notDownloaded.erase(std::remove(s.notDownloaded.begin(), s.notDownloaded.end(), name), s.notDownloaded.end());
    ++s.downloads;
    return true;
}

u32 getDownloadCount()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.downloads;
}

void resetDownloads()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.notDownloaded.clear();
    s.downloads = 0;
}

u32 getQueryCount()
{
    return g_queries;
}

bool listSaveDocuments(vector<String8>& paths)
{
    const std::string folder = currentFolder();
    if (folder.empty())
        return false;
    ++g_queries;
    std::vector<std::string> found;
    std::error_code error;
    const fs::path documents = fs::path(folder) / "Documents";
    for (fs::directory_iterator it(documents, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && endsWith(it->path().filename().string(), ".sav"))
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    for (const std::string& path : found)
        paths.push_back(String8(path.c_str()));
    return true;
}
} // namespace CloudContainer
} // namespace ZOR
