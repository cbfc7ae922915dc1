#include "core/file/WatchDirectoryListener.h"

#include <atomic>

namespace ZOR
{
namespace
{
std::atomic<WatchDirectoryListener::FileExistsQuery> s_fileExistsQuery{nullptr};
}

WatchDirectoryListener::FileExistsQuery WatchDirectoryListener::setFileExistsQuery(FileExistsQuery query)
{
    return s_fileExistsQuery.exchange(query);
}

WatchDirectoryListener::~WatchDirectoryListener() = default;

void WatchDirectoryListener::onNewFile(const Path&) {}

void WatchDirectoryListener::onModifiedFile(const Path&) {}

void WatchDirectoryListener::onDeleteFile(const Path& path)
{
    // A file deleted from one place may still be served from another
    // (a bundle, a download): for the listener it has then changed.
    FileExistsQuery query = s_fileExistsQuery.load();
    if (query && query(path))
        onModifiedFile(path);
}

void WatchDirectoryListener::addWatchedDirectory(const String8& directory)
{
    m_directories.push_back(directory);
}
} // namespace ZOR
