#include "engine/singleton/Singletons.h"

#include "core/file/FileServer.h"
#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/ThreadManager.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/ContextIconsManager.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/UI/UITextManager.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/animation/AnimManager.h"
#include "engine/dependencies/MetaPreres.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/display/View.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/events/EventManager.h"
#include "engine/factory/BaseObjectFactory.h"
#include "engine/file/BundleManager.h"
#include "engine/file/DlcManager.h"
#include "engine/file/FileManager.h"
#include "engine/hooks/RegistryHooks.h"
#include "engine/hooks/RegistryPlatformHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/physics/PhysWorld.h"
#include "engine/resources/ResourceManager.h"
#include "engine/reward/RewardManager.h"
#include "engine/scene/WorldManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/XMLConfig.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/zinput/ZInputManager.h"

namespace ZOR
{
namespace
{
// Constant-initialised, so the registry exists before any static constructor
// runs and is never destroyed behind the code that shuts it down.
Singletons s_registry;

// Creates a T in the slot unless the slot already holds one (kept over a fast
// destroy, whose managers are never freed).
template <typename T>
void createIn(T*& slot, const char* name, MemoryId::ZOR_ALLOCATOR_IDS category = MemoryId::mId_System)
{
    if (slot)
        return;
    slot = new (category) T();
    if (slot)
        ZOR_LOG_INFO("Singletons: created %s", name);
    else
        ZOR_LOG_ERROR("Singletons: could not create %s", name);
}

// The same through an upper layer's hook; without one the slot stays null.
template <typename T>
void createWithHook(T*& slot, const char* name, T* (*create)())
{
    if (slot || !create)
        return;
    slot = create();
    if (slot)
        ZOR_LOG_INFO("Singletons: created %s", name);
    else
        ZOR_LOG_ERROR("Singletons: could not create %s", name);
}

void logDestroyed(const char* name)
{
    ZOR_LOG_INFO("Singletons: destroyed %s", name);
}

// Deletes a set member and nulls it.
template <typename T>
void destroySlot(T*& slot, const char* name)
{
    if (!slot)
        return;
    delete slot;
    slot = nullptr;
    logDestroyed(name);
}

// The same for an adapter slot, whose object is an aligned block
// (Singletons::newAdapter).
template <typename T>
void destroyAdapterSlot(T*& slot, const char* name)
{
    if (!slot)
        return;
    deleteAligned(slot);
    slot = nullptr;
    logDestroyed(name);
}

// The same through an upper layer's hook; without one the object is left to
// its layer and only the slot is cleared.
template <typename T>
void destroyWithHook(T*& slot, const char* name, void (*destroy)(T*))
{
    if (!slot)
        return;
    T* object = slot;
    slot = nullptr;
    if (destroy)
    {
        destroy(object);
        logDestroyed(name);
    }
}
} // namespace

Singletons* Singletons::m_this = &s_registry;

void Singletons::init()
{
    m_this->initInternal();
}

void Singletons::initInternal()
{
    if (m_initialized)
        return;
    m_initialized = true;
    // Both tables are read directly: a program without the gameplay layer or
    // the platform's thread manager runs with those slots empty.
    const RegistryHooks& hooks = registryHooks();

    if (!Scheduler::getSingleton())
    {
        Scheduler::initSingleton();
        if (Scheduler::getSingleton())
            ZOR_LOG_INFO("Singletons: created Scheduler");
    }
    // The platform's thread manager lives in the adapters layer: its creation
    // hook is registered by the init factory.
    createWithHook(m_threadManager, "ThreadManager", registryPlatformHooks().createThreadManager);
    createIn(m_idServer, "IdServer");
    createIn(m_eventManager, "EventManager");
    createIn(m_physWorld, "PhysWorld", MemoryId::mId_Physics);
    if (!View::m_mainView)
    {
        View* mainView = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        if (mainView)
        {
            mainView->createCamera();
            mainView->setMainView();
            mainView->setCurrentView();
            ZOR_LOG_INFO("Singletons: created View main");
        }
    }
    createIn(m_baseObjectFactory, "BaseObjectFactory");
    createIn(m_config, "XMLConfig");
    createIn(m_fileServer, "FileServer");
    if (!m_dlcManager)
    {
        m_dlcManager = new (MemoryId::mId_System) DlcManagerMobile();
        if (m_dlcManager)
            ZOR_LOG_INFO("Singletons: created DlcManagerMobile");
    }
    createIn(m_animManager, "AnimManager");
    createWithHook(m_waypointsManager, "WaypointsManager", hooks.createWaypointsManager);
    createWithHook(m_regionsManager, "RegionsManager", hooks.createRegionsManager);
    createIn(m_actorsManager, "ActorsManager");
    createIn(m_templateDatabase, "TemplateDatabase");
    createWithHook(m_stimsManager, "StimsManager", hooks.createStimsManager);
    m_cheatManager = nullptr;
    createIn(m_bundleManager, "BundleManager");
    createIn(m_menuManager, "UIMenuManager");
    createIn(m_textManager, "UITextManager");
    createIn(m_contextIconsManager, "ContextIconsManager");
    createIn(m_worldManager, "WorldManager");
    createIn(m_rewardManager, "RewardManager");
    createIn(m_aliasManager, "AliasManager");
    createIn(m_atlasManager, "UVAtlasManager");
    createWithHook(m_sceneConfigManager, "SceneConfigManager", hooks.createSceneConfigManager);
    createIn(m_localisationManager, "LocalisationManager");
    createIn(m_inputManager, "ZInputManager");
    createIn(m_metaPreres, "MetaPreres");
}

void Singletons::destroy()
{
    if (!m_initialized)
        return;
    m_initialized = false;
    const RegistryHooks& hooks = registryHooks();

    // The world manager first, while everything it uses still exists.
    destroySlot(m_worldManager, "WorldManager");
    destroySlot(m_baseObjectFactory, "BaseObjectFactory");
    destroySlot(m_inputAdapter, "InputAdapter");
    destroySlot(m_metronomeManager, "MetronomeManager");
    destroyWithHook(m_cheatManager, "CheatManager", hooks.destroyCheatManager);
    destroyWithHook(m_gameInterface, "GameInterface", hooks.destroyGameInterface);
    destroySlot(m_actorsManager, "ActorsManager");
    destroyAdapterSlot(m_rewardAdapter, "RewardAdapter");
    destroySlot(m_rewardManager, "RewardManager");
    if (m_networkServices)
        m_networkServices->terminate();
    destroyAdapterSlot(m_networkServices, "NetworkServices");
    destroyWithHook(m_regionsManager, "RegionsManager", hooks.destroyRegionsManager);
    destroyWithHook(m_waypointsManager, "WaypointsManager", hooks.destroyWaypointsManager);
    destroyWithHook(m_stimsManager, "StimsManager", hooks.destroyStimsManager);
    destroySlot(m_animManager, "AnimManager");
    destroySlot(m_menuManager, "UIMenuManager");
    destroySlot(m_textManager, "UITextManager");
    destroySlot(m_contextIconsManager, "ContextIconsManager");
    destroySlot(m_physWorld, "PhysWorld");
    destroyAdapterSlot(m_crossPromotionAdapter, "CrossPromotionAdapter");
    CameraControllerManager::destroy();
    logDestroyed("CameraControllerManagers");
    if (m_eventManager)
        m_eventManager->clearRegisteredEvents();
    destroySlot(m_eventManager, "EventManager");
    destroySlot(m_feedbackFXManager, "FeedbackFXManager");
    View::deleteAll();
    logDestroyed("Views");
    destroyAdapterSlot(m_savegameAdapter, "Adapter_Savegame");
    ZOR_ParticleGenerator::freePool();
    logDestroyed("ParticleGeneratorPool");
    if (m_gfxAdapter)
    {
        m_gfxAdapter->destroyResources();
        logDestroyed("GFXAdapterResources");
    }
    destroySlot(m_resourceManager, "ResourceManager");
    if (m_audioAdapter)
        m_audioAdapter->destroy();
    destroyAdapterSlot(m_audioAdapter, "Adapter_AudioMiddleware");
    if (m_gfxAdapter)
        m_gfxAdapter->destroy();
    destroyAdapterSlot(m_gfxAdapter, "GFXAdapter");
    destroyAdapterSlot(m_fileManager, "FileManager");
    destroySlot(m_dlcManager, "DlcManager");
    destroySlot(m_idServer, "IdServer");
    destroySlot(m_bundleManager, "BundleManager");
    destroyAdapterSlot(m_systemAdapter, "SystemAdapter");
    destroyAdapterSlot(m_trcManager, "TRCManagerAdapter");
    destroyAdapterSlot(m_threadManager, "ThreadManager");
    destroySlot(m_aliasManager, "AliasManager");
    destroySlot(m_atlasManager, "UVAtlasManager");
    destroyWithHook(m_sceneConfigManager, "SceneConfigManager", hooks.destroySceneConfigManager);
    destroySlot(m_localisationManager, "LocalisationManager");
    destroySlot(m_inputManager, "ZInputManager");
    destroySlot(m_templateDatabase, "TemplateDatabase");
    destroySlot(m_fileServer, "FileServer");
    destroySlot(m_config, "XMLConfig");
    if (m_metaPreres)
        m_metaPreres->clear();
    destroySlot(m_metaPreres, "MetaPreres");
    // The string slot pools die after every manager that could release a string.
    String8::deleteThreadsData();
    logDestroyed("String8ThreadsData");
}

void Singletons::fastDestroy()
{
    if (!m_initialized)
        return;
    m_initialized = false;
    // The process ends right after a fast exit: nothing is freed, only what
    // must be released before it goes.
    if (m_audioAdapter)
        m_audioAdapter->fastDestroy();
    if (m_networkServices)
        m_networkServices->terminate();
    if (m_dlcManager)
        m_dlcManager->stopThread();
}

void Singletons::setAppLoopFPS(f32 fps)
{
    m_appLoopFPS = fps;
    m_appLoopDT = 1.0f / fps;
}

void Singletons::setLogicFPS(f32 fps)
{
    m_logicFPS = fps;
    m_logicDT = 1.0f / fps;
    m_fixedDT = m_logicDT;
}

void Singletons::computeLogicDT()
{
    if (!m_useFixedDT && m_systemAdapter)
    {
        m_logicDT = static_cast<f32>(m_systemAdapter->getElapsedTime());
        if (m_logicDT > 4.0f * m_referenceFrameTime)
            m_logicDT = m_referenceFrameTime;
    }
    else
    {
        m_logicDT = m_fixedDT;
    }
}
} // namespace ZOR
