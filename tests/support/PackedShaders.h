#pragma once

// The shader groups packed at build time (ZOR_TEST_SHADER_FOLDER), served
// from memory at the path the GL adapter reads them from.

#include "MemoryFileManager.h"

#include "core/file/Path.h"

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <string>

namespace ZOR::Test
{
// Puts every ".fxb" file of `folder` into `files` under the adapter's
// compiled shader folder; false when the folder holds none.
inline bool servePackedShaders(InMemoryFileManager& files, const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    u32 count = 0;
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".fxb") != 0)
            continue;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.put(Path(("EngineData/Shaders_dev/compiled/ios/" + name).c_str()), bytes);
        ++count;
    }
    closedir(dir);
    return count != 0;
}
} // namespace ZOR::Test
