#pragma once

// A test's application package: the device folders' resource lookup answered
// from the files below one folder, <folder><subdirectory>/<name>.<extension>.

#include "core/string/String8.h"

#include <filesystem>
#include <string>

namespace ZOR::Test
{
// folder ends with '/'.
inline bool findPackageResource(const std::string& folder, const char* name, const char* extension,
                                const char* subdirectory, ZOR::String8& fullPath)
{
    std::string path = folder;
    if (subdirectory[0] != 0)
        path += std::string(subdirectory) + "/";
    path += name;
    if (extension[0] != 0)
        path += std::string(".") + extension;
    if (!std::filesystem::is_regular_file(path))
        return false;
    fullPath.setText(path.c_str());
    return true;
}
} // namespace ZOR::Test
