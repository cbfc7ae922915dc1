// Shutdown (normal and fast) and the prefetch functions registered at start-up.

#include "appFramework/ApplicationFramework.h"

#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/EventForwarder.h"
#include "engine/animation/AnimPrefetch.h"
#include "engine/animation3D/Animation3DPlayer.h"
#include "engine/animation3D/Animation3DPrefetch.h"
#include "engine/boot/PrefetchFactory.h"
#include "engine/compression/unCompressManager.h"
#include "engine/display/DisplayPrefetch.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/file/FileManager.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "engine/taskmanager/TaskManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GmtPrefetch.h"
#include "initFactory/InitFactory.h"

namespace ZOR
{
namespace
{
struct PrefetchEntry
{
    const char* extension;
    PrefetchFactory::PrefetchFunction function;
};

const PrefetchEntry s_prefetchTable[] = {
    {"tpl", PrefetchAct},          {"dep", PrefetchDep},     {"fcg", PrefetchFcg},
    {"mcg", PrefetchMcg},          {"gmt", PrefetchGmt},     {"isc", Scene::PrefetchScene},
    {"tsc", Scene::PrefetchScene}, {"png", PrefetchTexture}, {"tga", PrefetchTexture},
    {"skl", PrefetchSkeleton},     {"anm", PrefetchAnim},    {"asc", PrefetchAnimMeshVertex},
    {"pbk", PrefetchPatchBank},    {"m3d", PrefetchMesh3D},  {"s3d", PrefetchSkeleton3D},
    {"a3d", PrefetchAnimation3D},
};

// Bundles released at shutdown. "fullLogic" is never registered by start-up;
// releasing it does nothing.
constexpr const char* s_shutdownBundles[] = {"patch",    "fullLogic", "bundle",  "maps_ep1",
                                             "maps_ep2", "maps_ep3",  "maps_ep4"};
} // namespace

void ApplicationFramework::registerPrefetch()
{
    for (const PrefetchEntry& entry : s_prefetchTable)
        PrefetchFactory::registerCallback(String8(entry.extension), entry.function);
}

void ApplicationFramework::destroy()
{
    if (fastExitRequested)
    {
        prepareFastExit();
        return;
    }
    Singletons& registry = *Singletons::m_this;
    if (!registry.isInitialized())
        return;
    runBeforeDestroyHook();
    ZOR_LOG_INFO("[DESTROY] start");

    SystemAdapter* system = registry.m_systemAdapter;
    if (system)
        system->requestExit();
    prepareExit();
    if (registry.m_resourceManager)
    {
        ZOR_LOG_INFO("[DESTROY] resource loading stopped");
        registry.m_resourceManager->stopAsyncLoad(fastExitRequested);
    }
    privateDestroy();
    if (registry.m_gameInterface)
        registry.m_gameInterface->unloadGameResources();
    if (registry.m_worldManager)
    {
        ZOR_LOG_INFO("[DESTROY] worlds shut down");
        registry.m_worldManager->prepareShutDown();
    }
    if (system)
        system->terminate();

    ZOR_LOG_INFO("[DESTROY] scheduler and init factory");
    Scheduler::destroySingleton();
    InitFactory::destroy();

    if (unCompressManager* decompression = unCompressManager::_instance)
    {
        ZOR_LOG_INFO("[DESTROY] decompression manager");
        decompression->destroy(fastExitRequested);
        delete decompression;
        unCompressManager::_instance = nullptr;
    }
    if (VideoAdapter* video = VideoAdapter::_instance)
    {
        ZOR_LOG_INFO("[DESTROY] video adapter");
        video->destroy();
        delete video;
        VideoAdapter::_instance = nullptr;
    }
    if (SubtitlesManager* subtitles = SubtitlesManager::_instance)
    {
        ZOR_LOG_INFO("[DESTROY] subtitles manager");
        delete subtitles;
        SubtitlesManager::_instance = nullptr;
    }
    if (registry.m_trcManager)
        registry.m_trcManager->term();
    if (registry.m_rewardAdapter)
        registry.m_rewardAdapter->term();
    if (registry.m_gfxAdapter)
        registry.m_gfxAdapter->getZlistManager().destroyAll();
    ZOR_LOG_INFO("[DESTROY] preload manager");
    PreloadManager::destroy();
    if (TemplateDatabase* database = registry.m_templateDatabase)
    {
        database->cleanUnusedTemplates();
        database->setDeferRelease(false);
    }
    if (FileManager* fileManager = registry.m_fileManager)
    {
        ZOR_LOG_INFO("[DESTROY] bundles unregistered");
        for (const char* bundle : s_shutdownBundles)
            fileManager->unregisterBundle(Path(bundle));
    }
    registry.preDestroy();
    if (registry.m_gameInterface)
        registry.m_gameInterface->end();

    ZOR_LOG_INFO("[DESTROY] manager registry");
    registry.destroy();
    Animation3DPlayer::edgeDestroy();
    if (g_EventForwarder)
    {
        delete g_EventForwarder;
        g_EventForwarder = nullptr;
    }
    applyExit();
    ZOR_LOG_INFO("[DESTROY] done");
}

void ApplicationFramework::prepareFastExit()
{
    Singletons& registry = *Singletons::m_this;
    if (!registry.isInitialized())
        return;
    ZOR_LOG_INFO("[DESTROY] fast exit");
    SystemAdapter* system = registry.m_systemAdapter;
    if (system)
        system->requestExit();
    if (registry.m_resourceManager)
        registry.m_resourceManager->stopAsyncLoad(fastExitRequested);
    if (registry.m_worldManager)
        registry.m_worldManager->fastStopAsyncLoad(true);
    if (system)
        system->terminate();
    Scheduler::stopThreadsSingleton();
    if (unCompressManager* decompression = unCompressManager::_instance)
        decompression->destroy(fastExitRequested);
    if (VideoAdapter* video = VideoAdapter::_instance)
        video->fastDestroy();
    if (registry.m_trcManager)
        registry.m_trcManager->term();
    if (registry.m_rewardAdapter)
        registry.m_rewardAdapter->term();
    PreloadManager::stopThread(true);
    if (TaskManager::m_instance)
        TaskManager::m_instance->stopAllTasks();
    registry.fastDestroy();
    applyExit();
}
} // namespace ZOR
