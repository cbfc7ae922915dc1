#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"

// Receives notices about files of watched directories (new, modified,
// deleted). The base does nothing with new and modified files; a deletion of
// a file that the file manager still finds is reported as a modification.

namespace ZOR
{
class Path;

class WatchDirectoryListener
{
public:
    // Whether the file manager (above the core) still finds a file.
    using FileExistsQuery = bool (*)(const Path& path);
    // Installs the query; null removes it (no deleted file is then found).
    // Returns the previous one.
    static FileExistsQuery setFileExistsQuery(FileExistsQuery query);

    WatchDirectoryListener() = default;
    virtual ~WatchDirectoryListener();

    virtual void onNewFile(const Path& path);
    virtual void onModifiedFile(const Path& path);
    // Reported as onModifiedFile when the file is still found.
    virtual void onDeleteFile(const Path& path);

    void addWatchedDirectory(const String8& directory);
    const vector<String8>& getWatchedDirectories() const { return m_directories; }

private:
    vector<String8> m_directories;
};
} // namespace ZOR
