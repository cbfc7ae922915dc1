#include "engine/file/FileManager.h"

#include "core/file/File.h"
#include "core/file/hwFile.h"

namespace ZOR
{
namespace
{
bool lookUpDownloadedCopy(const Path& path, String8& location)
{
    FileManager* manager = FileManager::getptr();
    return manager && manager->prepareDownloadContentFile(path, location);
}
} // namespace

FileManager::FileManager()
{
    _instance = this;
    hwFile::setDownloadContentLookup(&lookUpDownloadedCopy);
}

FileManager::~FileManager()
{
    // The lookup goes with the last instance.
    if (_instance == this)
        hwFile::setDownloadContentLookup(nullptr);
}

bool FileManager::registerBundle(const Path&, BundleType, BundlePriority, const char*, HddCachingPriority)
{
    return false;
}

bool FileManager::unregisterBundle(const Path&)
{
    return false;
}

bool FileManager::fileExists(const Path&)
{
    return false;
}

File* FileManager::openFile(const Path&, u32)
{
    return nullptr;
}

void FileManager::closeFile(File* file)
{
    delete file;
}

bool FileManager::prepareDownloadContentFile(const Path&, String8&)
{
    return false;
}
} // namespace ZOR
