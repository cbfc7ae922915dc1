#pragma once

// The shader groups packed at build time (Test::packedShaderFolder()), served
// from memory at the path the GL adapter reads them from.

#include "MemoryFileManager.h"

#include "core/file/Path.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZOR::Test
{
// The ".fxb" files of `folder` as (name, bytes), read once per process: every
// GL adapter test serves the same groups, and the largest is over a megabyte.
inline const std::vector<std::pair<std::string, std::string>>& packedShaderFiles(const std::string& folder)
{
    static std::map<std::string, std::vector<std::pair<std::string, std::string>>> cache;
    const auto found = cache.find(folder);
    if (found != cache.end())
        return found->second;
    std::vector<std::pair<std::string, std::string>>& files = cache[folder];
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".fxb") != 0)
                continue;
            std::ifstream in(folder + "/" + name, std::ios::binary | std::ios::ate);
            std::string bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
            in.seekg(0);
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            files.emplace_back(name, std::move(bytes));
        }
        closedir(dir);
    }
    return files;
}

// Serves every ".fxb" file of `folder` from `files` under the adapter's
// compiled shader folder, in place from the process's one copy; false when
// the folder holds none.
inline bool servePackedShaders(InMemoryFileManager& files, const std::string& folder)
{
    const auto& packed = packedShaderFiles(folder);
    for (const auto& [name, bytes] : packed)
        files.putShared(Path(("EngineData/Shaders_dev/compiled/ios/" + name).c_str()), bytes);
    return !packed.empty();
}
} // namespace ZOR::Test
