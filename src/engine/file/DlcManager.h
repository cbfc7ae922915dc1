#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The downloadable-content manager: the game's later episodes, enumerated and
// downloaded in the background. It keeps the settings start-up gives it and
// counts its updates; enumeration and downloads come with the episode
// downloads, which also own the worker thread.

namespace ZOR
{
class Thread;

class DlcManager
{
public:
    DlcManager() = default;
    virtual ~DlcManager() = default;

    DlcManager(const DlcManager&) = delete;
    DlcManager& operator=(const DlcManager&) = delete;

    // Every frame, after the frame is presented.
    virtual void update() { ++m_updateCount; }
    // After start-up: starts listing the available contents.
    virtual void startEnumeration() { m_enumerationStarted = true; }
    virtual void setProductionMode(bool productionMode) { m_productionMode = productionMode; }
    virtual void setGameInfo(const char* version, const char* build);

    // The worker thread of the downloads, null while none runs.
    Thread* getWorkerThread() const { return m_workerThread; }
    // Fast exit: sets the stop flag, signals the wake-up event and forgets the
    // thread handle without joining or deleting the thread.
    void abandonWorkerThread();

    bool isProductionMode() const { return m_productionMode; }
    bool isEnumerationStarted() const { return m_enumerationStarted; }
    bool isStopRequested() const { return m_stopRequested; }
    const String8& getGameVersion() const { return m_gameVersion; }
    const String8& getGameBuild() const { return m_gameBuild; }
    u64 getUpdateCount() const { return m_updateCount; }

protected:
    Thread* m_workerThread = nullptr;
    bool m_stopRequested = false;

private:
    String8 m_gameVersion;
    String8 m_gameBuild;
    u64 m_updateCount = 0;
    bool m_productionMode = true;
    bool m_enumerationStarted = false;
};

// The mobile platforms' downloadable-content manager.
class DlcManagerMobile : public DlcManager
{
public:
    DlcManagerMobile() = default;
    ~DlcManagerMobile() override = default;
};
} // namespace ZOR
