#include "platform/files/PhotoAlbum.h"

#include "core/log/Log.h"
#include "platform/files/HomeFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace ZOR
{
namespace
{
struct AlbumState
{
    std::mutex lock;
    u32 saved = 0;
    u32 nextId = 1;
    std::string refusal;
};

AlbumState& album()
{
    static AlbumState state;
    return state;
}

// The path of a location: a "file://" URL's path, or the text itself.
std::string albumPathOf(const char* location)
{
    if (location == nullptr)
        return std::string();
    if (std::strncmp(location, "file://", 7) == 0)
        return std::string(location + 7);
    return std::string(location);
}

// The movie type of a path, lower case ("" for any other file).
std::string albumMovieExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "mov" || extension == "mp4" || extension == "m4v" ? extension : std::string();
}
} // namespace

bool PhotoAlbum::isVideoCompatible(const char* location)
{
    const std::string path = albumPathOf(location);
    struct stat info;
    return !path.empty() && path.find('\0') == std::string::npos && !albumMovieExtension(path).empty() &&
           ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string PhotoAlbum::folder()
{
    const std::string home = HomeFolders::getHome();
    return home.empty() ? std::string() : home + "/Media/DCIM";
}

bool PhotoAlbum::writeVideo(const char* location, std::string& assetUrl, std::string& error)
{
    assetUrl.clear();
    if (!isVideoCompatible(location))
    {
        error = "the album does not take this video";
        return false;
    }
    const std::string target = folder();
    if (target.empty())
    {
        error = "no photo album";
        return false;
    }
    AlbumState& state = album();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.refusal.empty())
    {
        error = state.refusal;
        return false;
    }
    const std::string path = albumPathOf(location);
    const std::string extension = albumMovieExtension(path);
    std::error_code failure;
    std::filesystem::create_directories(target, failure);
    const u32 id = state.nextId;
    const std::string copy = target + "/VIDEO" + std::to_string(id) + "." + extension;
    if (!failure)
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, failure);
    if (failure)
    {
        std::filesystem::remove(copy, failure);
        error = "the video could not be copied into the album";
        ZOR_LOG_WARNING("[platform] photo album: %s", error.c_str());
        return false;
    }
    ++state.nextId;
    ++state.saved;
    assetUrl = "assets-library://asset/asset." + extension + "?id=" + std::to_string(id) + "&ext=" + extension;
    ZOR_LOG_INFO("[platform] photo album: saved %s", assetUrl.c_str());
    return true;
}

u32 PhotoAlbum::getSavedCount()
{
    AlbumState& state = album();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.saved;
}

void PhotoAlbum::refuseWrites(const char* reason)
{
    AlbumState& state = album();
    std::lock_guard<std::mutex> guard(state.lock);
    state.refusal = reason != nullptr ? reason : "";
}

void PhotoAlbum::reset()
{
    AlbumState& state = album();
    std::lock_guard<std::mutex> guard(state.lock);
    state.saved = 0;
    state.refusal.clear();
}
} // namespace ZOR
