#pragma once

#include "core/file/Path.h"
#include "core/types.h"

// The preload manager: keeps the persistent resources locked and preloads
// maps' logic data on its own thread. It holds the state start-up and
// shutdown drive; the description files, locking and the thread come with
// the preload subsystem.

namespace ZOR
{
class PreloadManager
{
public:
    static constexpr const char* PersistentDescriptionFile = "persistentloading.preres";

    // Creates the instance when none exists.
    static void create();
    // Destroys the instance.
    static void destroy();
    // Stops the thread of the instance, when one exists.
    static void stopThread(bool withTimeOut);
    static PreloadManager* getInstance() { return s_instance; }

    // Prepares the persistent resource list from "persistentloading.preres".
    void initPersistentResources();
    // Starts loading the persistent resources (end of start-up).
    void startLoadPersistentResources();

    // Set by start-up once the persistent list is prepared.
    bool m_persistent = false;

    const Path& getPersistentDescription() const { return m_persistentDescription; }
    bool isPersistentLoadStarted() const { return m_persistentLoadStarted; }
    bool isThreadStopped() const { return m_threadStopped; }

    static inline PreloadManager* s_instance = nullptr;

private:
    PreloadManager() = default;
    ~PreloadManager() = default;
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    Path m_persistentDescription;
    bool m_persistentLoadStarted = false;
    bool m_threadStopped = false;
};
} // namespace ZOR
