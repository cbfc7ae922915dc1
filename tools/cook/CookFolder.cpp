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

std::string bundleFileName(const std::string& name)
{
    Path bundleFile(name.c_str());
    BundleManager::FmtBundleFilename(bundleFile);
    String8 fileName;
    bundleFile.toString8(fileName);
    return fileName.cStr();
}

bool writeBundle(BundleWriter& writer, const std::string& name, const std::string& outFolder, GlobalFatWriter& fat,
                 OutputFiles& out, std::string& error)
{
    if (writer.hasIdCollision())
    {
        error = "two files of bundle " + name + " have paths with the same id";
        return false;
    }
    const std::string target = outFolder + "/" + bundleFileName(name);
    std::vector<u8> bytes;
    if (!writer.write(bytes))
    {
        error = "bundle " + name + " cannot be built (over 2 GB, or compression failed)";
        return false;
    }
    if (!out.write(target, bytes, error))
        return false;
    String8 tableName;
    Path(name.c_str()).toString8(tableName);
    const u8 id = fat.addBundle(tableName.cStr());
    if (id == 255)
    {
        error = "too many bundles (255 at most)";
        return false;
    }
    for (const Path& path : writer.getPaths())
        fat.addFile(path, id);
    return true;
}

bool writeTable(const GlobalFatWriter& fat, const std::string& outFolder, OutputFiles& out, std::string& error)
{
    std::vector<u8> bytes;
    fat.write(bytes);
    return out.write(outFolder + "/" + BundleManager::SecureFatName, bytes, error);
}

bool cookBundles(const std::string& outFolder, const std::vector<BundleSource>& sources, bool compress,
                 bool cookedNames, OutputFiles& out, std::string& error)
{
    namespace fs = std::filesystem;
    // Every source is checked before anything is written.
    for (size_t i = 0; i < sources.size(); ++i)
    {
        const BundleSource& source = sources[i];
        std::error_code code;
        if (!fs::is_directory(source.folder, code))
        {
            error = source.folder + " (bundle " + source.name +
                    "): " + (fs::exists(source.folder, code) ? "not a folder" : "no such folder");
            return false;
        }
        for (size_t j = 0; j < i; ++j)
        {
            if (Path(sources[j].name.c_str()).getStringID() == Path(source.name.c_str()).getStringID())
            {
                error =
                    "bundle " + source.name + " is given twice (" + sources[j].folder + " and " + source.folder + ")";
                return false;
            }
        }
    }
    if (!out.makeFolder(outFolder, error))
        return false;
    GlobalFatWriter fat;
    for (const BundleSource& source : sources)
    {
        BundleWriter writer;
        writer.setCompression(compress);
        std::vector<Path> added;
        if (!addFolder(writer, source.folder, cookedNames, added))
        {
            error = "cannot read the files of " + source.folder + " (bundle " + source.name + ")";
            return false;
        }
        if (added.empty())
        {
            error = source.folder + " (bundle " + source.name + "): the folder holds no files";
            return false;
        }
        if (!writeBundle(writer, source.name, outFolder, fat, out, error))
        {
            error += " (from " + source.folder + ")";
            return false;
        }
    }
    return writeTable(fat, outFolder, out, error);
}

bool cookBundles(const std::string& outFolder, const std::vector<BundleSource>& sources, bool compress,
                 bool cookedNames, std::string& error)
{
    OutputFiles out;
    return cookBundles(outFolder, sources, compress, cookedNames, out, error) && out.commit(error);
}
} // namespace Cook
} // namespace ZOR
