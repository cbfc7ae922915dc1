#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The file-manager interface: every game file is opened, read and queried
// through it. The platform's implementation is created by the init factory
// and held by the manager registry. The interface's own behaviour of each
// operation is the harmless default given below.

namespace ZOR
{
class File;
class Path;
class String8;

// Kinds of bundle (start-up registers its bundles with 0).
enum BundleType : u32
{
    BundleType_Default = 0,
};

// Search priority of a bundle (start-up passes 4, 1 and 2).
using BundlePriority = u32;

// Priority of copying a bundle's files to the local disk cache.
enum HddCachingPriority : u32
{
    HddCachingPriority_None = 0,
    HddCachingPriority_Low = 1,
    HddCachingPriority_Normal = 2,
};

class FileManager : public TemplateSingleton<FileManager>
{
public:
    // Open modes of openFile.
    static constexpr u32 OpenMode_Read = 2;

    // Becomes the file manager instance and answers the platform file's
    // question for downloaded copies (prepareDownloadContentFile) while it is.
    FileManager();
    virtual ~FileManager();

    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // Loads the global file table.
    virtual bool loadSecureFat() { return false; }
    virtual bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                                HddCachingPriority cachingPriority);
    // Unregistering a name never registered does nothing (false).
    virtual bool unregisterBundle(const Path& name);
    virtual bool fileExists(const Path& path);
    // A file object opened with the mode, or null.
    virtual File* openFile(const Path& path, u32 mode);
    // Deletes the file object (null ignored).
    virtual void closeFile(File* file);
    virtual void initDownloadContents() {}
    // Fills location with the full path of a downloaded copy of the game file
    // and answers true when one exists.
    virtual bool prepareDownloadContentFile(const Path& path, String8& location);
    virtual void initHddCaching() {}
};
} // namespace ZOR
