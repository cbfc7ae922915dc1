#include "platform/files/FolderItems.h"

#include <filesystem>
#include <system_error>

namespace ZOR
{
namespace FolderItems
{
namespace fs = std::filesystem;

bool listTree(const char* folder, vector<String8>& relativePaths)
{
    if (!folder || !folder[0])
        return false;
    std::error_code error;
    const fs::path root(folder);
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error)
        return false;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            return false;
        const fs::path relative = it->path().lexically_relative(root);
        relativePaths.push_back(String8(relative.generic_string().c_str()));
    }
    return !error;
}

bool exists(const char* path)
{
    if (!path || !path[0])
        return false;
    std::error_code error;
    return fs::exists(fs::path(path), error) && !error;
}

bool isFile(const char* path)
{
    if (!path || !path[0])
        return false;
    std::error_code error;
    return fs::is_regular_file(fs::path(path), error) && !error;
}

bool removeItem(const char* path, String8& error)
{
    if (!path || !path[0])
    {
        error = "no path";
        return false;
    }
    std::error_code code;
    const std::uintmax_t removed = fs::remove_all(fs::path(path), code);
    if (code)
    {
        error = code.message().c_str();
        return false;
    }
    if (removed == 0)
    {
        error = "No such file or directory";
        return false;
    }
    return true;
}

bool moveItem(const char* from, const char* to, String8& error)
{
    if (!from || !from[0] || !to || !to[0])
    {
        error = "no path";
        return false;
    }
    std::error_code code;
    fs::rename(fs::path(from), fs::path(to), code);
    if (code)
    {
        error = code.message().c_str();
        return false;
    }
    return true;
}
} // namespace FolderItems
} // namespace ZOR
