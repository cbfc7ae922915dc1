#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE_MetronomeState.h"
#include "adapters/Adapter_WWISE/AudioInterrupt.h"
#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/AudioSDK/AudioSession_ios.h"
#include "adapters/Adapter_WWISE/AudioSDK/CaptureSettings.h"
#include "adapters/Adapter_WWISE/Configure/WWISE_Configure.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_Helper.h"
#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLowLevelIOBlocking.h"
#include "adapters/Adapter_WWISE/WwiseHooks/WWISE_Hooks.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/events/EventManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundConfig.h"
#include "engine/sound/WwiseEvents.h"
#include "platform/soundengine/SoundEngine.h"

#include <cstdio>

namespace ZOR
{
namespace
{
const char* const kPackageFolder = "Sound/WwisePackage/";

// "Sound/WwisePackage/iOS/" + name.
void platformPath(char (&path)[512], const char* name)
{
    std::snprintf(path, sizeof(path), "%s%s/%s", kPackageFolder,
                  Wwise::Helper::getWwisePlatformName(Wwise::Helper::Platform_iOS), name);
}

ZOR_LANGUAGE localisationLanguage()
{
    if (Singletons::m_this && Singletons::m_this->m_localisationManager)
        return Singletons::m_this->m_localisationManager->getCurrentLanguage();
    return ZOR_LANGUAGE_ENGLISH;
}
} // namespace

Adapter_WWISE::Adapter_WWISE()
{
    m_ioDevice = new CAkFilePackageLowLevelIOBlocking();
    m_captureParameters = new AudioSDK::CaptureParameters();
    m_wavSettings = new AudioSDK::WavToolboxSettings();
    for (u32 i = 0; i < MetronomeType_Count; ++i)
        m_metronomes[i] = new MetronomeState(*this, MetronomeType(i));
}

Adapter_WWISE::~Adapter_WWISE()
{
    // An adapter that was not shut down takes the engine down with it: the
    // engine's callbacks would otherwise reach a deleted adapter.
    if (m_running)
        fastDestroy();
    // A stopped engine (a refused language) leaves the listeners in place;
    // an engine that never started leaves the voice tools' modules.
    unregisterListeners();
    termAudioInputModule();
    termCaptureModule();
    delete m_outputRecorder;
    delete m_captureParameters;
    delete m_wavSettings;
    for (u32 i = 0; i < MetronomeType_Count; ++i)
        delete m_metronomes[i];
    delete m_ioDevice;
}

bool Adapter_WWISE::initWwise()
{
    Wwise::Configure::Settings settings;
    Wwise::Configure::getDefaultSettings(settings);
    if (SoundEngine::MemoryMgr::Init(settings.memory) != SoundEngine::Result_Success)
        return false;
    if (SoundEngine::StreamMgr::Create(settings.stream) != SoundEngine::Result_Success)
        return false;
    if (m_ioDevice->Init(settings.device, false) != SoundEngine::Result_Success)
        return false;
    if (SoundEngine::Init(settings.init, settings.platform) != SoundEngine::Result_Success)
        return false;
    if (SoundEngine::MusicEngine::Init(settings.music) != SoundEngine::Result_Success)
        return false;
    for (const Wwise::Configure::Codec& codec : Wwise::Configure::kCodecs)
        SoundEngine::RegisterCodec(codec.company, codec.codec);
    for (const Wwise::Configure::Plugin& plugin : Wwise::Configure::kPlugins)
        SoundEngine::RegisterPlugin(plugin.type, 0, plugin.id);
    return true;
}

bool Adapter_WWISE::initEngine()
{
    if (initWwise())
    {
        SoundEngine::Monitor::SetLocalOutput(SoundEngine::Monitor::ErrorLevel_Error, &Wwise::Hooks::logHook);
        m_ioDevice->AddBasePath(Wwise::Helper::getMXLDataRoot());
        m_ioDevice->AddBasePath(Wwise::Helper::getMXLDownloadedDataRoot());
        const char* language = Wwise::Helper::getWwiseLanguageName(Wwise::Helper::staticCast(localisationLanguage()));
        if (SoundEngine::StreamMgr::SetCurrentLanguage(language) == SoundEngine::Result_Success)
            return true;
    }
    termWwise();
    return false;
}

void Adapter_WWISE::termWwise()
{
    SoundEngine::MusicEngine::Term();
    if (SoundEngine::IsInitialized())
        SoundEngine::Term();
    if (SoundEngine::StreamMgr::Exists())
    {
        m_ioDevice->UnloadAllFilePackages();
        m_introPackageId = 0;
        m_ioDevice->Term();
        SoundEngine::StreamMgr::Destroy();
    }
    if (SoundEngine::MemoryMgr::IsInitialized())
        SoundEngine::MemoryMgr::Term();
}

void Adapter_WWISE::loadConfig()
{
    // The alias is resolved once it names a path, and looked up again while
    // it gives none (the alias table may come after a first adapter); an
    // empty path reads nothing.
    static Path s_configPath;
    if (s_configPath.isEmpty())
    {
        if (const AliasManager* aliases = AliasManager::getptr())
            s_configPath = aliases->getContainer().getPath(String8(SoundConfig_Template::Alias));
    }
    TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
    if (s_configPath.isEmpty() || !database)
    {
        ZOR_LOG_INFO("[Adapter_WWISE] no sound configuration: every sound id is 0");
        return;
    }
    const SoundConfig_Template* config = database->requestTemplate<SoundConfig_Template>(s_configPath, ObjectRef());
    if (!config)
    {
        ZOR_LOG_ERROR("[Adapter_WWISE] the sound configuration could not be read");
        return;
    }
    m_configPath = s_configPath;
    m_configHeld = true;
    applyConfig(config);
}

void Adapter_WWISE::releaseConfig()
{
    if (!m_configHeld)
        return;
    if (m_configOwner)
        m_configOwner->unloadConfigBank(this);
    if (TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr)
        database->releaseTemplate(m_configPath, ObjectRef());
    m_configHeld = false;
    clearConfig();
}

void Adapter_WWISE::init(bool recordOutput)
{
    m_recordOutput = recordOutput;
    m_running = initEngine();
    if (m_running)
    {
        if (m_usePackages)
            loadDefaultPackage();
        loadConfig();
        registerListeners();
        // The sound engine's iOS start listens to the audio session's
        // interruptions through its hook.
        Wwise::listenToAudioSessionInterruption();
        // The headphones flag follows the platform's route changes.
        AudioSDK::AudioSession_ios::s_followRouteChanges();
        ZOR_LOG_INFO("[Adapter_WWISE] audio started%s", recordOutput ? " (recording output)" : "");
    }
    else
    {
        ZOR_LOG_ERROR("[Adapter_WWISE] the sound engine did not start: audio is off");
    }
    if (m_running && recordOutput && !m_outputRecorder)
        m_outputRecorder = new GameOutputRecorder();
    // The voice tools work whether or not the engine started.
    initCaptureModule();
    initAudioInputModule();
    WavToolbox_resetSettings();
    Wwise::AkGameObjectFactory::s_createSingleton();
    Wwise::AkGameObjectFactory::ms_singleton->create(ObjectRef());
}

void Adapter_WWISE::update(f32 dt)
{
    (void)dt;
    if (!m_running)
        return;
    ++m_updateCount;
    treatEndOfEvent();
    updatePositions();
    updateListener();
    SoundEngine::RenderAudio();
    for (u32 i = 0; i < MetronomeType_Count; ++i)
        m_metronomes[i]->update();
    updateHeadphones();
}

void Adapter_WWISE::updateHeadphones()
{
    const bool plugged = AudioSDK::AudioSession_ios::ms_headPhonesPlugged;
    if (plugged == m_headphones)
        return;
    m_headphones = plugged;
    EventManager* events = Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
    if (!events)
        return;
    if (plugged)
    {
        EventHeadphonesPlugged event;
        events->broadcastEvent(&event);
    }
    else
    {
        EventHeadphonesUnplugged event;
        events->broadcastEvent(&event);
    }
}

void Adapter_WWISE::destroy()
{
    fastDestroy();
}

void Adapter_WWISE::fastDestroy()
{
    // An engine that never started (or stopped on a refused language) still
    // leaves the voice tools, the game objects and the configuration to let go.
    const bool running = m_running;
    unregisterListeners();
    termAudioInputModule();
    termCaptureModule();
    treatEndOfEvent();
    if (Wwise::AkGameObjectFactory::ms_singleton)
    {
        Wwise::AkGameObjectFactory::ms_singleton->destroy(Wwise::AkGameObject::GlobalID);
        Wwise::AkGameObjectFactory::s_destroySingleton();
    }
    unloadGlobalBank();
    releaseConfig();
    // The engine is already down when the adapter is not running.
    if (!running)
        return;
    // A configuration applied without being held (applyConfig) has its
    // banks let go here too.
    {
        ScopeLock<Mutex> guard(m_bankLock);
        for (auto entry = m_banks.begin(); entry != m_banks.end();)
        {
            auto& loaders = entry->second;
            const bool had = !loaders.empty();
            for (u32 i = 0; i < loaders.size();)
            {
                if (loaders[i].kind == BankLoader::Kind_Config)
                    loaders.erase(loaders.begin() + i);
                else
                    ++i;
            }
            if (had && loaders.empty())
            {
                SoundEngine::UnloadBank(entry->first.c_str(), nullptr, nullptr);
                entry = m_banks.erase(entry);
            }
            else
            {
                ++entry;
            }
        }
    }
    termWwise();
    m_playRequests.clear();
    m_pauseMask = 0;
    // Left to us: a destroyed adapter does nothing any more.
    m_running = false;
}

// ---- Packages ----

void Adapter_WWISE::loadPackageFile(const char* path, u32* outId)
{
    u32 id = 0;
    const SoundEngine::Result result = m_ioDevice->LoadFilePackage(path, id);
    // A package without the current language is loaded all the same: its id
    // is kept, or the next episode would load it a second time.
    if (result != SoundEngine::Result_Success && result != SoundEngine::Result_InvalidLanguage)
    {
        ZOR_LOG_INFO("[Adapter_WWISE] package \"%s\" not loaded (%d)", path, result);
        return;
    }
    if (outId)
        *outId = id;
}

void Adapter_WWISE::loadDefaultPackage()
{
    char path[512];
    platformPath(path, "Intro.pck");
    loadPackageFile(path, &m_introPackageId);
}

void Adapter_WWISE::loadEpisodePackages(u32 episode)
{
    if (episode >= PackageTableSize || m_packages[episode] != 0)
        return;
    char name[20];
    std::snprintf(name, sizeof(name), "Ep%d", i32(episode));
    char folder[512];
    if (episode == 1)
        platformPath(folder, "");
    else
        std::snprintf(folder, sizeof(folder), "/");
    // Room for the folder, the name and the suffix; a language name too
    // long for it would name another file: that package is not loaded.
    char path[sizeof(folder) + sizeof(name) + 32];
    std::snprintf(path, sizeof(path), "%s%s.pck", folder, name);
    loadPackageFile(path, &m_packages[episode]);
    const char* language = SoundEngine::StreamMgr::GetCurrentLanguage();
    const int length = std::snprintf(path, sizeof(path), "%s%s_%s.pck", folder, name, language);
    if (length > 0 && static_cast<size_t>(length) < sizeof(path))
        loadPackageFile(path, nullptr);
    else
        ZOR_LOG_WARNING("[Adapter_WWISE] the language package of %s for %s has too long a path", name, language);
}

bool Adapter_WWISE::loadPackage(u32 episode)
{
    if (!m_running || !m_usePackages || episode == m_currentEpisode)
        return false;
    m_currentEpisode = episode;
    if (m_packages[1] == 0)
    {
        char path[512];
        platformPath(path, "Common.pck");
        loadPackageFile(path, nullptr);
        loadEpisodePackages(1);
    }
    if (episode == 1)
        return true;
    if (m_packages[0] == 0)
    {
        char path[512];
        platformPath(path, "Others.pck");
        loadPackageFile(path, &m_packages[0]);
    }
    loadEpisodePackages(episode);
    return true;
}

// ---- Languages ----

bool Adapter_WWISE::setCurrentLanguage(ZOR_LANGUAGE language)
{
    if (!m_running)
        return false;
    const char* name = Wwise::Helper::getWwiseLanguageName(Wwise::Helper::staticCast(language));
    if (SoundEngine::StreamMgr::SetCurrentLanguage(name) == SoundEngine::Result_Success)
        return true;
    ZOR_LOG_ERROR("[Adapter_WWISE] the sound engine refused the language \"%s\": audio is off", name);
    termWwise();
    m_running = false;
    return false;
}

ZOR_LANGUAGE Adapter_WWISE::getCurrentLanguage()
{
    const u32 index = Wwise::Helper::getLanguageFromWwiseLanguageName(SoundEngine::StreamMgr::GetCurrentLanguage());
    return Wwise::Helper::staticCast(Wwise::Helper::Language(index));
}
} // namespace ZOR
