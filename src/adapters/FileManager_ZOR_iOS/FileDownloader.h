#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// What the iOS file manager asks of the platform download manager it owns: a
// foreground download at a time (its bytes handed back through
// FileManager_ZOR_iOS::completeDownload) and background downloads that land as
// files in the download folder, with their progress and errors.

namespace ZOR
{
class FileManager_ZOR_iOS;

class FileDownloader
{
public:
    virtual ~FileDownloader() = default;

    // The local name of the next download: a non-empty plain name makes it
    // land as that file in the download folder, an empty one keeps the bytes
    // in memory.
    virtual void setDestFilename(const String8& name) = 0;
    // Starts a download: a foreground id (0, 1, 2 ...) or a background index
    // (100000 and up); -1 when it could not start.
    virtual i32 downloadFileAsynchronously(const char* url) = 0;
    // Completion in percent (0 to 100) of the download of a local name or
    // index; 0 when unknown.
    virtual i32 getCompletion(const char* name) = 0;
    virtual i32 getCompletion(i32 index) = 0;
    // The error text of a download; empty when it has none.
    virtual String8 getErrorText(const char* name) = 0;
    virtual String8 getErrorText(i32 index) = 0;
    // The index of the download of a local name (exact match), -1 when none.
    virtual i32 getIndexFromFileName(const char* name) = 0;
    virtual bool isFreeSpaceIncreased() = 0;
    virtual void resetSession() = 0;
    virtual void clean() = 0;
    virtual bool isResetSessionComplete() = 0;
    // Marks the download of a local name as failed, so that issuing it again
    // starts a new transfer (a landed file that failed its checks); nothing
    // for a name it does not know.
    virtual void markFailed(const char*) {}
    // Hands finished transfers to their callbacks on the calling (main)
    // thread; answers how many events ran.
    virtual u32 update() { return 0; }

    // Makes the download manager for a file manager (tests install their own);
    // without one the file manager uses the platform download manager.
    using Creator = FileDownloader* (*)(FileManager_ZOR_iOS& owner);
    static inline Creator s_creator = nullptr;

    // The platform download manager behind this interface, reporting to the
    // file manager.
    static FileDownloader* createPlatformDownloader(FileManager_ZOR_iOS& owner);
};
} // namespace ZOR
