#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"
#include "engine/file/DlcFileVerifier.h"

#include <atomic>

// The downloadable-content manager: the download interface (with defaults
// that do nothing, for platforms without downloads) and the enumeration
// thread "Dlc Manager", which on each wake lists the downloaded content
// through the file manager and mounts every content folder that appeared
// since the previous listing.

namespace ZOR
{
class Thread;
struct ThreadSettings;

class DlcManager : public TemplateSingleton<DlcManager>
{
public:
    // A 32-bit episode number: 1 ships with the application, 2 to 4 download.
    using ContentId = u32;

    enum ContentState : u32
    {
        eContentNotDownloaded = 0,
        eContentDownloading = 2,
        eContentError = 3,
        eContentAvailable = 4,
        eContentWaitingDiskSpace = 5,
        eContentUnknown = 6,
    };

    using ContentCallback = void (*)(const Path&);

    // Becomes the instance and starts the enumeration thread.
    DlcManager();
    // Stops the thread and waits for it, then releases the events and lock.
    virtual ~DlcManager();

    DlcManager(const DlcManager&) = delete;
    DlcManager& operator=(const DlcManager&) = delete;

    // Wakes the enumeration thread for one listing pass.
    virtual void startEnumeration();
    virtual u32 downloadContent(ContentId) { return 0; }
    virtual u32 getContentState(ContentId) { return eContentUnknown; }
    virtual u32 getContentDownloadProgression(ContentId) { return 0; }
    virtual void setResetSessionComplete() {}
    virtual void setProductionMode(bool) {}
    virtual void setGameInfo(const char*, const char*) {}
    // Every frame, after the frame is presented.
    virtual void update() {}
    virtual const char* getDlcCheckContentUrl() { return nullptr; }
    virtual void CheckandDeleteOldContent() {}

    // Creates the lock and events and starts the thread (once).
    void initThread();
    // Asks the thread to stop; waits for it to leave its loop unless noWait.
    void destroyThread(bool noWait);
    // Asks the thread to stop without waiting (the registry's fast exit).
    void stopThread();

    // Mounts one content folder: its global file table, atlas container and
    // scene-configuration container; a path naming a file mounts nothing.
    void openDlc(const Path& path);

    Thread* getWorkerThread() const { return m_thread; }
    bool isStopRequested() const { return m_stopRequested.load(); }
    // The known contents (a copy taken under the list lock).
    vector<Path> getKnownContents();
    void setOpenedCallback(ContentCallback callback) { m_openedCallback = callback ? callback : &doNothing; }
    void setClosedCallback(ContentCallback callback) { m_closedCallback = callback ? callback : &doNothing; }

    static void doNothing(const Path&) {}
    static u32 enumerationThreadProxy(void* manager);
    static const ThreadSettings& getThreadSettings();

protected:
    void enumerateLoop();

    Thread* m_thread = nullptr;
    Mutex m_listLock;
    ZOR_THREAD_EVENT m_wakeEvent;
    ZOR_THREAD_EVENT m_stoppedEvent;
    std::atomic<bool> m_stopRequested{false};
    vector<Path> m_knownContents;
    ContentCallback m_openedCallback = &doNothing;
    ContentCallback m_closedCallback = &doNothing;

private:
    bool m_eventsCreated = false;
    // A thread was told to stop and nobody has seen it leave yet: the
    // destructor waits for it before the events go.
    bool m_stopPending = false;
};

// The mobile platforms' downloadable-content manager: per episode a JSON
// manifest listing its files, the files downloaded into the downloaded-data
// folder through the file manager's URL downloads, a per-frame watch of their
// progress and errors, and the registration of the episode bundle at the end.
//
// A file counts as present only once it matched its manifest's "filesize"
// and "md5" in this run: a download lands under a temporary name, is checked
// there off the main thread and only then renamed into place; a file found
// under its own name that was not checked in this run (it landed while the
// program was not running, or before a restart) is checked in place first.
// A file that does not match is deleted and fetched again. Nothing of the
// checks is stored: every run checks the files it counts once.
//
// A manifest entry whose "filesize" is missing, not a number, not a whole
// number, not positive or beyond what a double holds exactly is refused: its
// file is neither downloaded nor checked, and its episode (and every later
// one) reports eContentError instead of ever counting as available. A
// download that reaches such an episode ends with that error once the other
// files are in, with a log line; it is not retried.
class DlcManagerMobile : public DlcManager
{
public:
    enum State : u32
    {
        eState_none = 0,
        eState_idle = 1,
        eState_checkingExistentDLC = 2,
        eState_downloadingManifest = 3,
        eState_downloadingManifests = 4,
        eState_startDownloads = 5,
        eState_downloading = 6,
        eState_waitingNetwork = 8,
        eState_installing = 9,
        eState_waitingDiskSpace = 10,
    };

    // One file of a manifest.
    struct DlcContent
    {
        ContentId m_contentId = 0;
        String8 m_fileName;
        String8 m_md5;
        i64 m_fileSize = 0;
        i32 m_downloadIdx = -1;
        i32 m_stallCount = 0;
        // Watch passes that found the transfer complete and nothing landed.
        i32 m_landingWaits = 0;
        // The file failed its check (it was deleted) or its transfer never
        // landed: it counts as a transfer error until it is issued again.
        bool m_checkFailed = false;
    };

    // A stored or received manifest larger than this is refused.
    static constexpr u32 MaxManifestBytes = 4 * 1024 * 1024;
    // The name a landed file is checked under (its own name followed by this).
    static constexpr const char* CheckingSuffix = ".checking";

    DlcManagerMobile();
    ~DlcManagerMobile() override;

    void startEnumeration() override;
    u32 downloadContent(ContentId id) override;
    u32 getContentState(ContentId id) override;
    u32 getContentDownloadProgression(ContentId id) override;
    void setResetSessionComplete() override { m_resetSessionComplete = true; }
    void setProductionMode(bool production) override { m_productionMode = production; }
    void setGameInfo(const char* gameVersion, const char* product) override;
    void update() override;
    const char* getDlcCheckContentUrl() override { return m_dlcCheckUrl.cStr(); }
    void CheckandDeleteOldContent() override;

    // Deployment settings: the content host (scheme and host, no trailing
    // slash) in front of each episode's fixed path, and the check service's
    // hosts. Both default to HTTPS: episode files and the check URL that is
    // handed out must not be open to change on the way, as over plain HTTP.
    void setContentHost(const char* host);
    void setCheckHosts(const char* production, const char* development);
    // The downloaded-data folder, ending with a slash (default: the device's
    // application-support folder).
    void setDownloadFolder(const char* folder);
    const String8& getDownloadFolder() const { return m_downloadFolder; }

    // Parses a manifest into the list; false when it is not a JSON array (or
    // is larger than MaxManifestBytes).
    [[nodiscard]] static bool readManifestContent(const String8& text, vector<DlcContent>& contents, ContentId id);

    u32 getCurrentState() const { return m_currentState; }
    ContentId getCurrentContent() const { return m_currentContent; }
    ContentId getRequestedContent() const { return m_requestedContent; }
    const vector<DlcContent>& getContents() const { return m_contents; }
    const String8& getContentUrl(ContentId id) const { return m_contentUrls[id]; }
    // Whether the file, under its own name, was checked in this run.
    bool isFileVerified(const String8& name) const;
    // Checks queued or in progress.
    u32 getPendingCheckCount() const { return m_pendingChecks.size(); }

protected:
    void checkPendingDownloads();
    bool dlcFileExists(const char* name);
    void registerBundles();
    void checkExistentContent();
    u32 getFileState(const char* name);
    u32 getContentStateInternal(ContentId id);
    void getdlcContentById(ContentId id, bool withDetails);
    void buildDlcCheckUrl();
    // Deletes the files the stored manifests name, the manifests and the
    // episode bundles from the download folder (nothing else: the folder is
    // the application-support folder, which holds other data too, such as
    // the screenshot shared to social networks), and
    // unregisters the episode bundles.
    void wipeDownloadedContent();

private:
    // A file check in flight: the file under its own name (in place) or a
    // landed copy under its checking name.
    struct PendingCheck
    {
        String8 m_name;
        u32 m_ticket = 0;
        bool m_inPlace = false;
    };

    void buildContentUrls();
    void requestManifest(ContentId id);
    void issueDownload(DlcContent& content);
    void watchDownloads();
    void retarget();
    bool hasTransferError(const DlcContent& content);
    [[nodiscard]] bool readStoredFile(const char* name, String8& text);
    bool hasNetwork() const;
    // Parses a manifest: the accepted entries and/or every plain non-empty
    // "file_name"; false when it is not a JSON array or too large. Entries
    // with a plain name and an unusable "filesize" are counted in 'refused'
    // (logged when 'logRefusals').
    [[nodiscard]] static bool readManifest(const String8& text, ContentId id, vector<DlcContent>* accepted,
                                           vector<String8>* names, u32* refused = nullptr, bool logRefusals = false);
    // Reads a manifest of the download into the content list, noting an
    // episode whose manifest has refused entries.
    bool takeManifest(const String8& text, ContentId id);
    // Ends a download that cannot complete: logged, idle, the list emptied.
    void abandonDownload();

    // Checks, off the main thread.
    bool isCheckPending(const String8& name) const;
    void requestCheck(const DlcContent& content, bool inPlace);
    // Moves a landed copy to its checking name and checks it; false when
    // nothing landed.
    bool claimLanded(const DlcContent& content);
    // Takes the answers of finished checks: a match is renamed into place
    // (or stays) and counts from then on; a mismatch is deleted and fetched
    // again.
    void applyCheckAnswers();
    void onChecked(const PendingCheck& check, bool matches);
    // Whether every file the episode's stored manifest lists is in the
    // folder under its own name (checked or not).
    bool allFilesInPlace(ContentId id);
    void markVerified(const String8& name);
    // Forgets the file's check (verified or in flight), before it is deleted.
    void forgetFile(const String8& name);

    DlcFileVerifier m_verifier;
    vector<PendingCheck> m_pendingChecks;
    // Files under their own name that matched their manifest in this run.
    vector<String8> m_verifiedFiles;
    // The accepted entries of the manifest last read without details, and
    // how many of its entries were refused.
    vector<DlcContent> m_manifestEntries;
    u32 m_manifestRefused = 0;
    // Bit n: the manifest of episode n read for the download refused entries.
    u32 m_refusedEpisodes = 0;

    u32 m_currentState = eState_none;
    bool m_productionMode = false;
    bool m_resetSessionComplete = false;
    bool m_keepMaxProgression = false;
    i32 m_maxProgression = 0;
    String8 m_portal;
    String8 m_gameVersion;
    String8 m_product;
    String8 m_dlcCheckUrl;
    String8 m_contentHost;
    String8 m_checkHostProduction;
    String8 m_checkHostDevelopment;
    String8 m_downloadFolder;
    vector<String8> m_contentUrls;
    f64 m_installTime = 0.0;
    ContentId m_currentContent = 0;
    ContentId m_requestedContent = 0;
    u32 m_engineSignatureEP1 = 0;
    vector<DlcContent> m_contents;
    vector<String8> m_manifestFiles;
    vector<ContentId> m_pendingDownloads;
};
} // namespace ZOR
