#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"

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
    // Former name of stopThread, kept for the fast exit's callers.
    void abandonWorkerThread() { stopThread(); }

    // Mounts one content folder: its global file table, atlas container and
    // scene-configuration container; a path naming a file mounts nothing.
    void openDlc(const Path& path);

    Thread* getWorkerThread() const { return m_thread; }
    bool isStopRequested() const { return m_stopRequested.load(); }
    // The known contents (a copy taken under the list lock).
    vector<Path> getKnownContents();
    void setOpenedCallback(ContentCallback callback) { m_openedCallback = callback ? callback : &doNothing; }
    void setClosedCallback(ContentCallback callback) { m_closedCallback = callback ? callback : &doNothing; }

    // The scene-configuration containers belong to the game flow, a higher
    // layer: it installs this loader at start-up (tests install their own).
    using SceneConfigLoader = void (*)(const Path& path, bool merge);
    static inline SceneConfigLoader s_sceneConfigLoader = nullptr;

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

// The mobile platforms' downloadable-content manager.
class DlcManagerMobile : public DlcManager
{
public:
    DlcManagerMobile() = default;
    ~DlcManagerMobile() override = default;
};
} // namespace ZOR
