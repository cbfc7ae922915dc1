#pragma once

#include "core/memory/Memory.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/SystemTime.h"

#include <cstddef>

// The manager registry: one object, Singletons::m_this, holds one pointer per
// engine manager and per platform adapter, the frame counters and the logic
// timing settings. Code everywhere reaches a manager through its member of
// m_this. initInternal creates the platform-independent managers in a fixed
// order; the init factory, the application framework and the game fill the
// adapter slots; destroy deletes everything in a fixed order (the string slot
// pools last), fastDestroy releases only what must be released before the
// process ends.
//
// The registry lives in the engine layer, so it never names a class of the
// layers above it. The objects of its slots whose classes live there are made
// and deleted through the tables those layers install before start-up
// (RegistryHooks, RegistryPlatformHooks), one create/delete pair per class:
// - the platform's thread manager (ZOR_ThreadManager, adapters layer), made in
//   step 1 of initInternal; the init factory registers it. The registry
//   deletes it through the engine's ThreadManager interface;
// - the stims, waypoints, regions and scene-configuration managers of the
//   gameplay layer, made by initInternal at their places in its order;
// - the game interface and the cheat manager, which the game creates and the
//   registry deletes.
// A slot whose class has no creation entry stays null; an object whose class
// has no deletion entry is left to its layer (the slot is still cleared).
//
// The platform's adapters and the thread manager (the slots the init factory
// fills: graphics, system, audio, file manager, thread manager, savegame,
// system messages, reward, network services, cross-promotion) are made with
// newAdapter, whoever makes them, and destroy gives their blocks back through
// the aligned release.

namespace ZOR
{
class IdServer;
class GFXAdapter;
class InputAdapter;
class SystemAdapter;
class Adapter_AudioMiddleware;
class FileManager;
class DlcManager;
class ThreadManager;
class Adapter_Savegame;
class TRCManagerAdapter;
class RewardAdapter;
class RewardManager;
class ResourceManager;
class AnimManager;
class EventManager;
class PhysWorld;
class FileServer;
class XMLConfig;
class GameInterface;
class ActorsManager;
class TemplateDatabase;
class StimsManager;
class WaypointsManager;
class RegionsManager;
class CheatManager;
class MetronomeManager;
class BaseObjectFactory;
class FeedbackFXManager;
class UIMenuManager;
class UITextManager;
class ContextIconsManager;
class BundleManager;
class NetworkServices;
class WorldManager;
class AliasManager;
class UVAtlasManager;
class SceneConfigManager;
class LocalisationManager;
class ZInputManager;
class MetaPreres;
class CrossPromotionAdapter;

class Singletons
{
public:
    // The one registry of the process (static data: it exists before any
    // static constructor runs and is never destroyed behind the shutdown).
    static Singletons* m_this;
    static Singletons& get() { return *m_this; }

    constexpr Singletons() = default;

    // An adapter in an aligned block of the start-up category (10): every
    // object that destroy is to release from an adapter slot is made so.
    // Null when there is no memory.
    template <typename T>
    static T* newAdapter(std::size_t alignment = alignof(T))
    {
        return new (MemoryId::mId_System, alignment) T();
    }

    Singletons(const Singletons&) = delete;
    Singletons& operator=(const Singletons&) = delete;

    // initInternal() on m_this.
    static void init();
    // Nothing when initialised; otherwise sets initialised and creates the
    // managers in their fixed order (memory category 10, the physics world 14).
    // A slot that already holds an object (kept over a fast destroy) keeps it.
    void initInternal();
    void setGameInterface(GameInterface* gameInterface) { m_gameInterface = gameInterface; }
    void preDestroy() {}
    // When initialised: clears the flag and deletes every set member in the
    // fixed order, nulling each, then the string slot pools. The scheduler is
    // destroyed afterwards by the framework.
    void destroy();
    // When initialised: clears the flag; the audio adapter's fastDestroy, the
    // network services' terminate and the stop of the downloadable-content
    // thread. Nothing is freed.
    void fastDestroy();

    // Loop frequency = fps, period = 1 / fps.
    void setAppLoopFPS(f32 fps);
    // Logic frequency = fps; logic step and fixed step = 1 / fps.
    void setLogicFPS(f32 fps);
    void setUseFixDt(bool useFixedDt) { m_useFixedDT = useFixedDt; }
    // The logic step of this frame: the fixed step, or (fixed step off and a
    // system adapter present) the measured frame time, replaced by the
    // reference frame time when above 4 times it.
    void computeLogicDT();

    // The frame counters, advanced once per frame at its start: the frame
    // number always, the second counter unless it holds -1.
    void advanceFrameCounters()
    {
        ++m_frameNumber;
        if (m_secondFrameCounter != -1)
            ++m_secondFrameCounter;
    }

    bool isInitialized() const { return m_initialized; }
    IdServer* getIdServer() const { return m_idServer; }
    FileServer* getFileServer() const { return m_fileServer; }

    // Managers and adapters, in declaration order.
    IdServer* m_idServer = nullptr;
    GFXAdapter* m_gfxAdapter = nullptr;
    InputAdapter* m_inputAdapter = nullptr;
    SystemAdapter* m_systemAdapter = nullptr;
    Adapter_AudioMiddleware* m_audioAdapter = nullptr;
    FileManager* m_fileManager = nullptr;
    DlcManager* m_dlcManager = nullptr;
    ThreadManager* m_threadManager = nullptr;
    Adapter_Savegame* m_savegameAdapter = nullptr;
    TRCManagerAdapter* m_trcManager = nullptr; // the system-message adapter
    RewardAdapter* m_rewardAdapter = nullptr;
    RewardManager* m_rewardManager = nullptr;
    ResourceManager* m_resourceManager = nullptr;
    AnimManager* m_animManager = nullptr;
    EventManager* m_eventManager = nullptr;
    PhysWorld* m_physWorld = nullptr;
    FileServer* m_fileServer = nullptr;
    XMLConfig* m_config = nullptr;
    GameInterface* m_gameInterface = nullptr;
    ActorsManager* m_actorsManager = nullptr;
    TemplateDatabase* m_templateDatabase = nullptr;
    StimsManager* m_stimsManager = nullptr;
    WaypointsManager* m_waypointsManager = nullptr;
    RegionsManager* m_regionsManager = nullptr;
    CheatManager* m_cheatManager = nullptr;
    MetronomeManager* m_metronomeManager = nullptr;
    BaseObjectFactory* m_baseObjectFactory = nullptr;
    FeedbackFXManager* m_feedbackFXManager = nullptr;
    UIMenuManager* m_menuManager = nullptr;
    UITextManager* m_textManager = nullptr;
    ContextIconsManager* m_contextIconsManager = nullptr;
    BundleManager* m_bundleManager = nullptr;
    NetworkServices* m_networkServices = nullptr;
    WorldManager* m_worldManager = nullptr;
    AliasManager* m_aliasManager = nullptr;
    UVAtlasManager* m_atlasManager = nullptr;
    SceneConfigManager* m_sceneConfigManager = nullptr;
    LocalisationManager* m_localisationManager = nullptr;
    ZInputManager* m_inputManager = nullptr;
    MetaPreres* m_metaPreres = nullptr; // the map dependencies
    CrossPromotionAdapter* m_crossPromotionAdapter = nullptr;

    // Logic timing.
    f32 m_totalLogicTime = 0.0f;     // seconds, advanced by the framework per logic update
    f32 m_appLoopFPS = 60.0f;        // Hz
    f32 m_logicFPS = 60.0f;          // Hz
    f32 m_appLoopDT = 1.0f / 60.0f;  // seconds, 1 / loop frequency
    f32 m_logicDT = 1.0f / 60.0f;    // seconds, result of computeLogicDT
    f32 m_fixedDT = 0.0f;            // seconds, 1 / logic frequency after setLogicFPS
    bool m_useFixedDT = true;        //
    f32 m_referenceFrameTime = 0.0f; // seconds, published by the framework's frame timing
    bool m_initialized = false;      // guards initInternal, destroy and fastDestroy
    u32 m_frameNumber = 0;           // +1 at the start of every frame
    Time m_frameTimeStamp;           // the system adapter's time at the start of the frame
    i32 m_secondFrameCounter = 0;    // +1 per frame unless it holds -1
    i64 m_startCounter = 0;          // performance counter at the timing start
};
} // namespace ZOR
