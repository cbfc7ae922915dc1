#include "cook/CookFolder.h"

#include "cook/BundleWriter.h"
#include "core/file/FileServer.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/file/BundleManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ZOR
{
namespace Cook
{
Path cookedPath(const std::string& dataPath)
{
    const Path source(dataPath.c_str());
    if (FileServer* server = FileServer::getptr())
    {
        if (!server->getCookedFolder().isEmpty())
            return server->getCookedName(source);
    }
    FileServer local;
    local.rebuildCookDepot(Platform::current());
    return local.getCookedName(source);
}

bool addFolder(BundleWriter& writer, const std::string& folder, bool cookedNames, std::vector<Path>& added)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file(error))
            files.push_back(it->path());
    }
    if (error)
        return false;
    // A fixed order whatever the directory listing gives.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        const std::string relative = fs::relative(file, folder, error).generic_string();
        if (error)
            return false;
        std::vector<u8> bytes;
        // Sizes are 32-bit in a bundle.
        if (!readBytes(file.string(), bytes) || bytes.size() > 0xFFFFFFFFu)
            return false;
        const Path path = cookedNames ? cookedPath(relative) : Path(relative.c_str());
        const auto stamp = fs::last_write_time(file, error).time_since_epoch().count();
        writer.addFile(path, bytes.data(), static_cast<u32>(bytes.size()), static_cast<u64>(stamp));
        added.push_back(path);
    }
    return true;
}

bool writeBundle(BundleWriter& writer, const std::string& name, const std::string& outFolder, GlobalFatWriter& fat,
                 std::string& error)
{
    if (writer.hasIdCollision())
    {
        error = "two files of bundle " + name + " have paths with the same id";
        return false;
    }
    Path bundleFile(name.c_str());
    BundleManager::FmtBundleFilename(bundleFile);
    String8 fileName;
    bundleFile.toString8(fileName);
    const std::string target = outFolder + "/" + fileName.cStr();
    if (!writer.writeToFile(target))
    {
        error = "cannot write " + target;
        return false;
    }
    String8 tableName;
    Path(name.c_str()).toString8(tableName);
    const u8 id = fat.addBundle(tableName.cStr());
    if (id == 255)
    {
        error = "too many bundles";
        return false;
    }
    for (const Path& path : writer.getPaths())
        fat.addFile(path, id);
    return true;
}

bool writeTable(const GlobalFatWriter& fat, const std::string& outFolder, std::string& error)
{
    const std::string table = outFolder + "/" + BundleManager::SecureFatName;
    if (!fat.writeToFile(table))
    {
        error = "cannot write " + table;
        return false;
    }
    return true;
}

bool cookBundles(const std::string& outFolder, const std::vector<BundleSource>& sources, bool compress,
                 bool cookedNames, std::string& error)
{
    GlobalFatWriter fat;
    for (const BundleSource& source : sources)
    {
        BundleWriter writer;
        writer.setCompression(compress);
        std::vector<Path> added;
        if (!addFolder(writer, source.folder, cookedNames, added))
        {
            error = "cannot read the files of " + source.folder;
            return false;
        }
        if (!writeBundle(writer, source.name, outFolder, fat, error))
        {
            error += " (from " + source.folder + ")";
            return false;
        }
    }
    return writeTable(fat, outFolder, error);
}
} // namespace Cook
} // namespace ZOR
