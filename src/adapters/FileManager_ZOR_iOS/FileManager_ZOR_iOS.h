#pragma once

#include "adapters/DownloadManager_iOS/DownloadManager_iOS.h"
#include "adapters/FileManager_ZOR/FileManager_ZOR.h"
#include "core/container/vector.h"
#include "core/string/String8.h"

// The file manager of the mobile platform: the engine file manager plus the
// downloaded-data folder (listing its bundles, telling whether a path lies in
// it, deleting from it, existence tests with a cache, renames) and URL
// downloads delegated to the platform download manager it owns.

namespace ZOR
{
class FileDownloader;

class FileManager_ZOR_iOS : public FileManager_ZOR, public DownloadCompletionListener
{
public:
    // Base file manager, empty cache, no download slot, then startup.
    FileManager_ZOR_iOS();
    ~FileManager_ZOR_iOS() override;

    // Makes the download manager (FileDownloader::s_creator, else the
    // platform's), replacing and deleting any previous one.
    void startup();
    void shutdown();
    FileDownloader* getDownloader() const { return m_downloader; }

    // The folder downloads land in, ending with a slash: the one set here, or
    // else the device's application-support folder.
    void setDownloadFolder(const String8& folder);
    String8 getDownloadFolder() const;

    // The bundles (".ipk") anywhere under the download folder, as relative
    // paths; false when there is none.
    bool enumerateDownloadContents(vector<Path>& contents) override;
    // Removes a file or folder strictly inside the download folder; false for
    // any other path. Forgets cached existence answers at or under it.
    bool deleteDownloadContent(const Path& path) override;
    bool prepareDownloadContentFile(const Path& path, String8& location) override;
    // Whether the path's text holds the download folder's path.
    bool isDownloadContentFile(const Path& path) override;

    // Starts a download; a local name must be a plain file name (else nothing
    // starts and the slot completes as failed).
    void asynchUrlDownload(const char* url, const char* localName, const char* text, i32 number) override;
    i32 getCurrentAsyncDownloadId() override { return m_currentDownloadId; }
    bool isAsyncDownloadComplete(i32) override { return m_completedSize != 0; }
    bool isAsyncDownloadComplete(const char* name) override;
    void* completeAndRetrieveAsyncDownload(i32 id, i32& size) override;
    bool isSilentDownloadComplete(i32 index) override;
    void releaseAsyncDownload() override;
    i32 getFileDownloadProgression(const char* name) override;
    i32 getFileDownloadProgression(i32 index) override;
    bool fileExistIn(const char* folder, const char* name) override;
    // Exact-path existence with a cache of positive answers.
    bool fileExist(const char* path) override;
    // Moves folder/oldName to folder/newName (plain names only); the cached
    // answers for both paths are dropped.
    void renameFile(const char* folder, const char* oldName, const char* newName) override;
    i32 checkDownloadErrorFor(const char* name) override;
    i32 checkDownloadErrorFor(i32 index) override;
    i32 checkDomaineErrorFor(i32 index) override;
    i32 getDownloadingIdxFromFileName(const char* name) override;
    bool isFreeSpaceIncreased() override;
    void resetSession() override;
    void clean() override;
    bool isResetSessionComplete() override;

    // Called by the download manager when a foreground download ends: the
    // byte count and the bytes (copied here), or -1 and null for a failure.
    void completeDownload(i32 size, const u8* bytes) override;
    // Runs the download manager's finished transfers on this (main) thread.
    u32 updateDownloads();

    // Forgets every cached existence answer (after content is wiped).
    void forgetExistingFiles() { m_existingFiles.clear(); }
    u32 getExistCacheSize() const { return m_existingFiles.size(); }

    // A name relative to its folder: not empty, not starting with '/', and
    // without a "." or ".." step.
    static bool isPlainName(const char* name);

private:
    // Whether the text names an item strictly inside the download folder (not
    // the folder itself, nothing outside, no "." or ".." step); 'real' is then
    // its path under the folder's own spelling.
    bool resolveInDownloadFolder(const String8& text, String8& real) const;
    void forgetExistingUnder(const String8& path);

    FileDownloader* m_downloader = nullptr;
    i32 m_currentDownloadId = -1;
    i32 m_completedSize = 0;
    u8* m_completedBytes = nullptr;
    vector<String8> m_existingFiles;
    String8 m_downloadFolder;
};
} // namespace ZOR
