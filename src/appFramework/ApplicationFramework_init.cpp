// Start-up: ApplicationFramework::init and the command options it reads.

#include "appFramework/ApplicationFramework.h"
#include "appFramework/hooks/MapLoadingHooks.h"

#include "core/archive/Versioning.h"
#include "core/error/AssertManager.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/system/CommandArgs.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/ContextIconsManager.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/UI/UITextManager.h"
#include "engine/actors/EventForwarder.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/animation3D/Animation3DPlayer.h"
#include "engine/boot/BootLoader.h"
#include "engine/compression/unCompressManager.h"
#include "engine/dependencies/MetaPreres.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/display/View.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/file/DlcManager.h"
#include "engine/file/FileManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/CheatManager.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/GameInterface.h"
#include "gameplay/Managers/GameManager.h"
#include "initFactory/InitFactory.h"

#include <cstdio>

namespace ZOR
{
namespace
{
// Reads a key with find; true when present.
bool findOption(const CommandArgs& args, const char* key, String8& value)
{
    return args.find(String8(key), value);
}

bool isOptionSet(const CommandArgs& args, const char* key)
{
    return args.isSet(String8(key));
}

// One bundle of the start-up list.
struct BundleEntry
{
    const char* name;
    u32 priority;
    HddCachingPriority cachingPriority;
};

constexpr BundleEntry s_bundles[] = {
    {"patch", 4, HddCachingPriority_None},      {"bundle", 1, HddCachingPriority_Normal},
    {"maps_ep1", 1, HddCachingPriority_Normal}, {"maps_ep2", 2, HddCachingPriority_Normal},
    {"maps_ep3", 2, HddCachingPriority_Normal}, {"maps_ep4", 2, HddCachingPriority_Normal},
};
} // namespace

// ---------------------------------------------------------------------------
// Options

void ApplicationFramework::readStartOptions(const CommandArgs& args)
{
    XMLConfig* config = Singletons::m_this->m_config;
    if (!config)
        return;
    String8 value;

    if (findOption(args, "playtestFlag", value))
    {
        const bool on = value.atoi32() != 0;
        config->playtestMode = on;
        config->playtestModeAlt = on;
    }
    if (findOption(args, "nimbrelName", value))
        config->nimbrelUserName = value;
    if (findOption(args, "uselessfriezewarning", value))
        config->uselessFriezeWarning = value.atoi32() != 0;
    if (findOption(args, "no_warnings", value))
        config->noWarnings = value.atoui32() != 0;
    config->soundEnabled = true;
    if (findOption(args, "no_sound", value) && value.atoui32() != 0)
        config->soundEnabled = false;
    if (findOption(args, "nomap", value) && value.atoui32() != 0)
        config->mapLoadingEnabled = false;
    if (findOption(args, "savCurrentCheckPoint", value))
        config->saveCurrentCheckpoint = value.atoui32() != 0;
    if (findOption(args, "nosave", value) && value.atoui32() != 0)
        config->saveEnabled = false;
    if (findOption(args, "notrc", value))
    {
        const u32 notrc = value.atoui32();
        if (notrc == 1)
            config->systemMessagesEnabled = false;
        else if (notrc == 0)
            config->systemMessagesEnabled = true;
    }
    // A play-test build has no rewards; otherwise "norewards" decides.
    if (config->playtestMode)
        config->rewardsEnabled = false;
    else if (findOption(args, "norewards", value) && value.atoui32() != 0)
        config->rewardsEnabled = false;
    if (findOption(args, "inputfocus", value) && value.atoui32() == 1)
        config->onlineEnabled = true;
    if (findOption(args, "onlinemode", value))
    {
        const u32 mode = value.atoui32();
        if (mode != 0)
        {
            config->onlineEnabled = mode == 1;
            if (findOption(args, "onlinesession", value))
                config->onlineSessionName = value;
            else
                config->onlineSessionName = "UNSET_NAME";
            config->onlineModeValue = mode;
            if (findOption(args, "onlinedebug", value))
                config->onlineDebug = value.atoui32();
        }
    }
    if (isOptionSet(args, "bundle"))
        config->logosEnabled = true;
    // Only the first of the two keys that is present is read.
    if (findOption(args, "nologos", value) || findOption(args, "nologo", value))
    {
        const u32 nologo = value.atoui32();
        if (nologo == 1)
            config->logosEnabled = false;
        else if (nologo == 0)
            config->logosEnabled = true;
    }
    if (findOption(args, "fastexit", value))
        fastExitMode = static_cast<i32>(value.atoui32());
    if (findOption(args, "networktime", value))
        NetworkServices::m_waitingTimeBeforeConnection = value.atoui32();
    if (findOption(args, "assert", value))
    {
        AssertManager::m_bAssertEnabled = 0;
        AssertManager::m_bAssertEnabled |= value == "-1" ? 0xFFFFFFFFu : value.atoui32();
    }
}

void ApplicationFramework::readPlatformOptions(const CommandArgs& args, String8& platformText)
{
    String8 value;
    if (findOption(args, "graphic", value))
        platformText = value;
    if (args.getValueI32(String8("lip"), -1) > 0)
    {
        if (TemplateDatabase* database = Singletons::m_this->m_templateDatabase)
            database->addLoadFlags(TemplateDatabase::LoadFlag_LoadInPlace);
    }
}

void ApplicationFramework::readAdapterOptions(const CommandArgs& args)
{
    if (isOptionSet(args, "silent"))
    {
        if (SystemAdapter* system = Singletons::m_this->m_systemAdapter)
            system->setSilent(true);
    }
    String8 value;
    if (findOption(args, "autoskipcine", value))
    {
        if (XMLConfig* config = Singletons::m_this->m_config)
            config->autoSkipCinematics = value.atoi32() != 0;
    }
}

void ApplicationFramework::applyDataRoot(const CommandArgs& args)
{
    String8 root;
    if (findOption(args, "root", root))
    {
        const u32 length = root.getLen();
        const char last = length ? root[length - 1] : '\0';
        if (last != '\\' && last != '/')
            root += "\\";
        setDataRoot(root);
    }
    if (!m_remote)
        setDataRoot(root);
}

void ApplicationFramework::checkMapOption(const CommandArgs& args)
{
    // Nothing reads the map name during start-up: a missing cooked map is only
    // forgotten.
    String8& map = m_mapName;
    map = "";
    if (!findOption(args, "map", map) || map.getLen() == 0)
        return;
    FileServer* fileServer = Singletons::m_this->m_fileServer;
    FileManager* fileManager = Singletons::m_this->m_fileManager;
    if (!fileServer || !fileManager)
        return;
    const Path source = fileServer->pathFromPlatformString8(map);
    const Path cooked = fileServer->getCookedName(source, true);
    if (!fileManager->fileExists(cooked))
    {
        ZOR_LOG_WARNING("[INIT] map %s: no cooked file, forgotten", map.cStr());
        map = "";
    }
}

// The host's hooks are read directly: the device application has no host.
void ApplicationFramework::runBeforeDestroyHook()
{
    if (auto beforeDestroy = mapLoadingHooks().beforeDestroy)
        beforeDestroy();
}

void ApplicationFramework::readLateOptions(const CommandArgs& args)
{
#ifndef NDEBUG
    // Debug builds only: stop the process here through a breakpoint trap.
    if (isOptionSet(args, "simulatecrash"))
    {
        ZOR_LOG_ERROR("[INIT] simulatecrash: stopping the process");
        __builtin_trap();
    }
#endif
    String8 value;
    if (findOption(args, "port", value))
        port = static_cast<u16>(value.atoui32() & 0xFFFFu);
    ResourceManager::m_localThreadId = 0;
    // The game build has no undo-redo manager, so "disableundo" finds nothing
    // to switch off.
    if (isOptionSet(args, "disableautofocus"))
    {
        if (SystemAdapter* system = Singletons::m_this->m_systemAdapter)
            system->setAutoFocus(false);
    }
    // "disablescheduler" has no effect.
    GFXAdapter* gfx = Singletons::m_this->m_gfxAdapter;
    if (gfx && isOptionSet(args, "disablestats"))
        gfx->m_statisticsEnabled = false;
    if (gfx && isOptionSet(args, "allowShaderCompil"))
        gfx->m_shaderCompilationAllowed = true;
}

void ApplicationFramework::readGraphicsOptions(const CommandArgs& args)
{
    String8 value;
    if (findOption(args, "waitvbl", value))
    {
        if (XMLConfig* config = Singletons::m_this->m_config)
            config->waitVBlank = value.atoi32() != 0;
    }
    if (findOption(args, "shadersFolder", value))
        m_shadersFolder = value;
}

void ApplicationFramework::setupFrameRates(const CommandArgs& args)
{
    Singletons& registry = *Singletons::m_this;
    const XMLConfig* config = registry.m_config;
    const f32 refreshRate = registry.m_gfxAdapter ? registry.m_gfxAdapter->m_displayRefreshRate : 60.0f;
    String8 value;
    if (findOption(args, "fps", value))
        registry.setAppLoopFPS(value.atof32());
    else if (config && config->appLoopFps != 0.0f)
        registry.setAppLoopFPS(config->appLoopFps);
    else
        registry.setAppLoopFPS(refreshRate);
    registry.setLogicFPS(config && config->logicFps != 0.0f ? config->logicFps : refreshRate);
    registry.setUseFixDt(config ? config->useFixedDt : false);
}

void ApplicationFramework::resolveScreenSize()
{
    XMLConfig* config = Singletons::m_this->m_config;
    if (!config || (config->screenWidth != 0xFFFFFFFFu && config->screenHeight != 0xFFFFFFFFu))
        return;
    // A full screen takes the system's size when the system can give one;
    // every other case (windowed, or no full-screen size) gets 1280 x 720.
    int width = 0;
    int height = 0;
    SystemAdapter* system = Singletons::m_this->m_systemAdapter;
    if (config->fullScreen && system && system->getFullScreenSize(width, height))
    {
        config->screenWidth = static_cast<u32>(width);
        config->screenHeight = static_cast<u32>(height);
        return;
    }
    config->screenWidth = 1280;
    config->screenHeight = 720;
}

void ApplicationFramework::readCheatOptions(const CommandArgs& args)
{
    String8 value;
    if (findOption(args, "player_nodamage", value) && value.atoui32() != 0)
    {
        if (CheatManager* cheats = Singletons::m_this->m_cheatManager)
            cheats->setNoDamage(true);
    }
}

// ---------------------------------------------------------------------------
// Version

String8 ApplicationFramework::buildVersionErrorText(u32 engineVersion, u32 requiredVersion)
{
    String8 text;
    if (engineVersion != 0 && requiredVersion > engineVersion)
    {
        text.setTextFormat("ENGINE IS TOO OLD for this data folder.\nPlease get a more recent version.\n\nYour version "
                           "is:\t%u\nVersion needed:\t%u\n\nIT'S STRONGLY ADVISED TO SAFE STOP HERE, EXIT NOW ?",
                           engineVersion, requiredVersion);
    }
    return text;
}

bool ApplicationFramework::checkVersion()
{
    const XMLConfig* config = Singletons::m_this->m_config;
    const String8 text =
        buildVersionErrorText(Versioning::getEngineVersion(), config ? config->requiredDataVersion : 0);
    if (text.getLen() == 0)
        return true;
    SystemAdapter* system = Singletons::m_this->m_systemAdapter;
    if (!system)
        return true;
    const ZOR_MESSAGEBOX_RESULT answer =
        system->messageBox(String8("Version error"), text, 0x22, ZOR_MESSAGEBOX_RESULT_YES, false);
    return answer != ZOR_MESSAGEBOX_RESULT_NO;
}

// ---------------------------------------------------------------------------
// init

bool ApplicationFramework::init(const String8& platform, const String8& /*unused*/, const Path& /*unusedPath*/)
{
    Singletons& registry = *Singletons::m_this;

    // 1. The registry.
    initUpdateStep();
    // The registry makes its thread manager with this platform's class, and
    // the gameplay managers it holds through the gameplay layer's tables.
    InitFactory::installEngineHooks();
    gameplay::installEngineHooks();
    Singletons::init();
    ZOR_LOG_INFO("[INIT] manager registry initialised");
    if (!registry.m_config)
    {
        ZOR_LOG_ERROR("[INIT] the engine configuration could not be created");
        return false;
    }
    XMLConfig& config = *registry.m_config;

    // 2-3. Command options and the platform's pre-initialisation.
    if (m_commandLine.getLen() == 0)
    {
        auto startCommandLine = mapLoadingHooks().startCommandLine;
        const char* start = startCommandLine ? startCommandLine() : nullptr;
        if (start != nullptr && start[0] != '\0')
            m_commandLine = start;
    }
    CommandArgs args(String8("map"), m_commandLine);
    if (!preInit(args))
    {
        ZOR_LOG_ERROR("[INIT] platform pre-initialisation refused");
        return false;
    }

    // 4-5. First options, the platform text.
    readStartOptions(args);
    m_platformText = platform;
    readPlatformOptions(args, m_platformText);

    // 6. Metronome manager.
    registry.m_metronomeManager = new (MemoryId::mId_System) MetronomeManager();

    // 7. Adapters.
    m_remote = isOptionSet(args, "remote");
    initInternal(m_platformText, m_remote);
    ZOR_LOG_INFO("[INIT] adapters created");
    initUpdateStep();

    // 8-9. Options, data root.
    readAdapterOptions(args);
    applyDataRoot(args);

    // 10. Templates load from their binary cooked form, in place, when the
    // file server serves them so.
    FileServer* fileServer = registry.m_fileServer;
    if (registry.m_templateDatabase && fileServer && fileServer->m_binaryTemplates)
        registry.m_templateDatabase->addLoadFlags(TemplateDatabase::LoadFlag_Binary |
                                                  TemplateDatabase::LoadFlag_LoadInPlace);

    // 11. System messages.
    if (registry.m_trcManager)
        registry.m_trcManager->init();
    initUpdateStep();

    // 12. Preload manager.
    PreloadManager::create();
    if (PreloadManager* preload = PreloadManager::getInstance())
    {
        preload->initPersistentResources();
        preload->m_persistent = true;
    }

    // 13-14. File manager.
    FileManager* fileManager = registry.m_fileManager;
    if (fileManager)
    {
        fileManager->initHddCaching();
        // Without the global table every file is still served by its
        // bundle; the file manager logs why the table was not taken.
        static_cast<void>(fileManager->loadSecureFat());
    }
    initUpdateStep();
    SystemAdapter* system = registry.m_systemAdapter;
    if (system)
        system->updatePatchVersion();

    // 15. Map dependencies.
    // The dependency list is optional; a damaged one is logged and left out.
    if (registry.m_metaPreres)
        static_cast<void>(registry.m_metaPreres->loadFromFile(Path(MetaPreres::MapListFile)));

    // 16-17. Bundles.
    if (fileManager)
    {
        for (const BundleEntry& bundle : s_bundles)
            fileManager->registerBundle(Path(bundle.name), BundleType_Default, bundle.priority, nullptr,
                                        bundle.cachingPriority);
    }
    ZOR_LOG_INFO("[INIT] bundles registered");
    if (system)
        system->updatePatchVersion();
    initUpdateStep();

    // 18-19. Map option, aliases.
    checkMapOption(args);
    if (registry.m_aliasManager)
        registry.m_aliasManager->loadDefault();
    initUpdateStep();

    // 20. Decompression manager: made the instance by this code.
    if (unCompressManager* decompression = new (MemoryId::mId_File) unCompressManager())
    {
        unCompressManager::_instance = decompression;
        // A thread that cannot start is logged; the manager then takes no
        // queued work and the start goes on.
        static_cast<void>(decompression->init());
    }

    // 21. Resource manager and its tuning values.
    registry.m_resourceManager = new (MemoryId::mId_Resource) ResourceManager();
    if (ResourceManager* resources = registry.m_resourceManager)
    {
        resources->setUnloadDelay(ResourceManager::StateMode_Default, 5.0f);
        resources->setUnloadDelay(static_cast<ResourceManager::StateMode>(1), 0.0f);
        resources->setUnloadDelay(static_cast<ResourceManager::StateMode>(2), 0.0f);
        resources->setUnloadDelay(static_cast<ResourceManager::StateMode>(3), 0.0f);
    }

    // 22-23. Feedback effects, file server mode.
    registry.m_feedbackFXManager = new (MemoryId::mId_System) FeedbackFXManager();
    if (fileServer)
        fileServer->m_useCookedData = fileServerMode;
    initUpdateStep();

    // 24. Language.
    if (registry.m_localisationManager)
    {
        registry.m_localisationManager->init(static_cast<ZOR_LANGUAGE>(getForceLanguage(args)), true);
        if (system && registry.m_localisationManager->getCurrentLanguage() == ZOR_LANGUAGE_SIMPLIFIEDCHINESE)
            system->setIsNoSocial_Version(true);
    }
    initUpdateStep();

    // 25-26. Prefetch functions, atlases, configuration overrides.
    registerPrefetch();
    if (registry.m_atlasManager)
        registry.m_atlasManager->loadDefault();
    initUpdateStep();
    overrideConfigFiles(args);

    // 27. Late options.
    readLateOptions(args);

    // 28. Network services.
    if (registry.m_networkServices && config.networkEnabled)
        registry.m_networkServices->initialize(1, 4, false, 4, online::ConfigurationType_Default, false);
    initUpdateStep();

    // 29. Game interface and its online part.
    if (GameInterface* game = gameplay::createGameInterface())
        game->createOnline();

    // 30. Window title.
    GFXAdapter* gfx = registry.m_gfxAdapter;
    const String8 version = getVersion();
    config.windowTitle.setTextFormat("Kestrin Framework - %s %s - Port %d", gfx ? gfx->getRenderName() : "",
                                     version.cStr(), static_cast<int>(port));
    ZOR_LOG_INFO("[INIT] window title: %s", config.windowTitle.cStr());

    // 31-32. Graphics options, system adapter.
    readGraphicsOptions(args);
    if (system)
        system->initialize();
    initUpdateStep();
    m_hiddenAtBoot = isOptionSet(args, "hiddenatboot");

    // 33. Screen size.
    resolveScreenSize();

    // 34. Graphics.
    if (!system || !system->openGraphics(static_cast<int>(config.screenWidth), static_cast<int>(config.screenHeight),
                                         16, 0, 0, config.fullScreen, config.windowOption, config.windowTitle,
                                         config.waitVBlank, m_shadersFolder, !m_hiddenAtBoot))
    {
        ZOR_LOG_ERROR("[INIT] graphics could not be opened");
        return false;
    }
    ZOR_LOG_INFO("[INIT] graphics opened %ux%u", config.screenWidth, config.screenHeight);
    initUpdateStep();

    // 35-36. Frame rates, window.
    setupFrameRates(args);
    registerWindow(config.windowTitle);

    // 37-38. Rewards, game.
    if (registry.m_rewardAdapter)
        registry.m_rewardAdapter->init(config.rewardsEnabled);
    // A game interface that could not make its managers cannot run a frame:
    // start-up stops here instead of reporting an engine that is up.
    if (registry.m_gameInterface && !registry.m_gameInterface->init())
    {
        ZOR_LOG_ERROR("[INIT] the game interface could not start");
        return false;
    }
    initUpdateStep();
    if (registry.m_resourceManager)
        registry.m_resourceManager->loadDefautResources();
    initUpdateStep();

    // 39. Boot loader, world.
    BootLoader::init(&ApplicationFramework::ToMapBootProcess);
    initUpdateStep();
    if (registry.m_worldManager)
        registry.m_worldManager->init();
    initUpdateStep();

    // 40-43. Particles, audio, feedback effects, cross-promotion, cameras.
    // "scheduleroff" has no effect.
    ZOR_ParticleGenerator::initPool();
    if (registry.m_audioAdapter)
        registry.m_audioAdapter->init(config.recordAudioOutput);
    if (registry.m_feedbackFXManager)
        registry.m_feedbackFXManager->init();
    if (registry.m_crossPromotionAdapter)
        registry.m_crossPromotionAdapter->applicationDidFinishLaunching();
    CameraControllerManager::init(3);

    // 44. Viewports.
    for (u32 i = 0; i < View::m_views.size(); ++i)
        View::m_views[i]->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    if (View::m_mainView)
        View::m_mainView->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);

    // 45. Window placement.
    if (system)
    {
        system->setTopmost(config.topmost);
        system->setPositionAndSize(config.windowX, config.windowY, static_cast<int>(config.screenWidth),
                                   static_cast<int>(config.screenHeight));
    }

    // 46-47. Cheats as input listener, downloadable contents.
    if (registry.m_inputAdapter && registry.m_cheatManager)
        registry.m_inputAdapter->addListener(registry.m_cheatManager, 1);
    readCheatOptions(args);
    if (fileManager)
        fileManager->initDownloadContents();
    initUpdateStep();

    // 48-49. Event forwarder, cheats.
    delete g_EventForwarder;
    g_EventForwarder = new (MemoryId::mId_System) DefaultEventForwarder();
    if (registry.m_cheatManager)
        registry.m_cheatManager->init(args);

    // 50. Saves.
    if (registry.m_savegameAdapter && config.saveEnabled)
    {
        registry.m_savegameAdapter->init();
        registry.m_savegameAdapter->setInitialized(true);
        if (GameManager::s_instance)
            GameManager::s_instance->onSaveGameInit();
    }
    initUpdateStep();

    // 51-52. Timers, clipboard, 2D camera, loading thread.
    if (system)
    {
        system->timerStart();
        system->registerClipBoardFormat();
    }
    if (gfx)
        gfx->restoreGameUI2DCamera();
    if (registry.m_resourceManager)
        registry.m_resourceManager->launchAsyncLoad();

    // 53. Data version.
    if (!checkVersion())
    {
        ZOR_LOG_ERROR("[INIT] data version refused");
        return false;
    }

    // 54-55. UI managers, input, video, subtitles.
    initUpdateStep();
    if (registry.m_menuManager)
        registry.m_menuManager->init();
    if (registry.m_textManager)
        registry.m_textManager->init();
    if (registry.m_contextIconsManager)
        registry.m_contextIconsManager->init();
    if (registry.m_inputManager)
        registry.m_inputManager->init();
    initUpdateStep();
    VideoAdapter::create();
    initUpdateStep();
    SubtitlesManager::create();

    // 56. Downloadable contents.
    if (registry.m_dlcManager)
    {
        registry.m_dlcManager->setProductionMode(false);
        registry.m_dlcManager->setGameInfo("1.0.0", "171");
    }

    // 57. Last steps.
    postInit();
    initCheck();
    Animation3DPlayer::edgeInit();
    if (PreloadManager* preload = PreloadManager::getInstance())
        preload->startLoadPersistentResources();
    initUpdateStep();
    ZOR_LOG_INFO("[INIT] engine started");
    if (auto loadMap = mapLoadingHooks().loadMap)
        loadMap(m_mapName);
    return true;
}
} // namespace ZOR
