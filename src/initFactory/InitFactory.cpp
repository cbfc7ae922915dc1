#include "initFactory/InitFactory.h"

#include "adapters/Adapter_CrossPromotion_iOS/Adapter_CrossPromotion_iOS.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "adapters/FileManager_ZOR/FileManager_ZOR_iOS.h"
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/NetworkServices_iOS/NetworkServices_iOS.h"
#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "adapters/TRCManagerAdapter_iOS/TRCManagerAdapter_iOS.h"
#include "adapters/ZOR_ThreadManager/ZOR_ThreadManager.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/hooks/RegistryPlatformHooks.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
InitFactory* InitFactory::m_pInstance = nullptr;

namespace
{
struct PlatformEntry
{
    const char* name;
    u32 bit;
};

// Inserted by the constructor in this order. Bit 0x8 belongs to no platform.
constexpr PlatformEntry kPlatforms[] = {
    {"WIN", 0x1},   {"X360", 0x2},      {"PS3", 0x4},     {"CTR", 0x10},  {"WII", 0x20},      {"CAFE", 0x40},
    {"VITA", 0x80}, {"DURANGO", 0x100}, {"ORBIS", 0x200}, {"iOS", 0x400}, {"Android", 0x800},
};

struct SuffixEntry
{
    u32 bit;
    const char* suffix;
};

constexpr SuffixEntry kSuffixes[] = {
    {0x1, "_win"},       {0x2, "_x360"},    {0x4, "_ps3"},   {0x40, "_Cafe"},     {0x80, "_VITA"},
    {0x100, "_Durango"}, {0x200, "_Orbis"}, {0x400, "_iOS"}, {0x800, "_Android"},
};

String8 lowerCase(const String8& text)
{
    String8 lower(text);
    lower.toLower();
    return lower;
}

// Every adapter is made in an aligned block of the start-up category (10)
// with the alignment of its class (16 for the graphics adapter; 8 for the
// thread manager, the file manager, the system adapter and the network
// services; 4 for the others); the registry, which owns them, gives them back
// through the aligned release. The aligned scheme's 16-byte header keeps the
// block on a 16-byte boundary, so a class that needs 8 on this platform is
// served by a request of 4 as well.
// A slot that already holds an object keeps it and nothing is created (a
// second object would take over the interface's instance).
template <typename T, typename Slot>
void createInSlot(Slot*& slot, const char* name, std::size_t alignment)
{
    if (slot)
    {
        ZOR_LOG_WARNING("[InitFactory] %s: the registry already holds one", name);
        return;
    }
    T* object = Singletons::newAdapter<T>(alignment);
    if (!object)
    {
        ZOR_LOG_ERROR("[InitFactory] no memory for %s", name);
        return;
    }
    slot = object;
    ZOR_LOG_INFO("[InitFactory] created %s", name);
}

Singletons& registry()
{
    return *Singletons::m_this;
}

void createThreadManager()
{
    createInSlot<ZOR_ThreadManager>(registry().m_threadManager, "ZOR_ThreadManager", 8);
}

void createAudioAdapter()
{
    createInSlot<Adapter_WWISE>(registry().m_audioAdapter, "Adapter_WWISE", 4);
}

void createGraphicsAdapter()
{
    createInSlot<GFXAdapter_OpenGLES2>(registry().m_gfxAdapter, "GFXAdapter_OpenGLES2", 16);
}

void createFileManager()
{
    createInSlot<FileManager_ZOR_iOS>(registry().m_fileManager, "FileManager_ZOR_iOS", 8);
}

void createSystemAdapter()
{
    createInSlot<SystemAdapter_iOS>(registry().m_systemAdapter, "SystemAdapter_iOS", 8);
}

void createSavegameAdapter()
{
    createInSlot<Adapter_Savegame_iOS>(registry().m_savegameAdapter, "Adapter_Savegame_iOS", 4);
}

void createRewardAdapter()
{
    createInSlot<RewardAdapter_iOS>(registry().m_rewardAdapter, "RewardAdapter_iOS", 4);
}

void createSystemMessageManager()
{
    createInSlot<TRCManagerAdapter_iOS>(registry().m_trcManager, "TRCManagerAdapter_iOS", 4);
}

void createNetworkServices()
{
    createInSlot<NetworkServices_iOS>(registry().m_networkServices, "NetworkServices_iOS", 8);
}

void createCrossPromotionAdapter()
{
    createInSlot<Adapter_CrossPromotion_iOS>(registry().m_crossPromotionAdapter, "Adapter_CrossPromotion_iOS", 4);
}

// The registry's own thread manager sits in the same slot as the factory's
// and is made the same way.
ThreadManager* makeRegistryThreadManager()
{
    return Singletons::newAdapter<ZOR_ThreadManager>(8);
}
} // namespace

void InitFactory::create()
{
    if (m_pInstance)
        return;
    InitFactory* factory = new (MemoryId::mId_System) InitFactory();
    if (!factory)
        ZOR_LOG_ERROR("[InitFactory] no memory for the init factory");
}

void InitFactory::destroy()
{
    if (!m_pInstance)
        return;
    delete m_pInstance;
}

void InitFactory::installEngineHooks()
{
    RegistryPlatformHooks hooks;
    hooks.createThreadManager = &makeRegistryThreadManager;
    setRegistryPlatformHooks(hooks);
    ZOR_ASSERT_HOOKS_WHOLE(registryPlatformHooks());
}

InitFactory::InitFactory()
{
    m_pInstance = this;
    for (const PlatformEntry& platform : kPlatforms)
        m_platformBits.insert(String8(platform.name), platform.bit);
    m_currentPlatform = PlatformIOS;
    initRegisteringFactory();
}

InitFactory::~InitFactory()
{
    m_platformBits.clear();
    m_functions.clear();
    if (m_pInstance == this)
        m_pInstance = nullptr;
}

void InitFactory::initRegisteringFactory()
{
    registerFunction(String8("ZOR_ThreadManager"), &createThreadManager);
    registerFunction(String8("Adapter_WWISE"), &createAudioAdapter);
    registerFunction(String8("GFXAdapter_OpenGLES2"), &createGraphicsAdapter);
    registerFunction(String8("FileManager_ZOR_iOS"), &createFileManager);
    registerFunction(String8("SystemAdapter_iOS"), &createSystemAdapter);
    registerFunction(String8("Adapter_Savegame_iOS"), &createSavegameAdapter);
    registerFunction(String8("RewardAdapter_iOS"), &createRewardAdapter);
    registerFunction(String8("TRCManagerAdapter_iOS"), &createSystemMessageManager);
    registerFunction(String8("NetworkServices_iOS"), &createNetworkServices);
    registerFunction(String8("Adapter_CrossPromotion_iOS"), &createCrossPromotionAdapter);
}

void InitFactory::registerFunction(const String8& name, CreateFunction function)
{
    const String8 key = lowerCase(name);
    if (CreateFunction* existing = m_functions.getValue(key))
    {
        *existing = function;
        return;
    }
    if (!m_functions.insert(key, function).first.m_node)
        ZOR_LOG_ERROR("[InitFactory] no memory to register %s", name.cStr());
}

void InitFactory::Register(const String8& module, u32 mask)
{
    if (mask != 0 && (mask & m_currentPlatform) != m_currentPlatform)
        return;
    internalRegister(module);
}

void InitFactory::internalRegister(const String8& module)
{
    if (CreateFunction function = findFunction(module))
    {
        function();
        return;
    }
    String8 platformName;
    convertModuleToPlatform(module, platformName);
    if (platformName.isEmpty())
        return;
    if (CreateFunction function = findFunction(platformName))
        function();
}

void InitFactory::convertModuleToPlatform(const String8& module, String8& out) const
{
    if (const char* suffix = getPlatformSuffix(m_currentPlatform))
    {
        out = module;
        out += suffix;
    }
    out.toLower();
}

InitFactory::CreateFunction InitFactory::findFunction(const String8& name) const
{
    const CreateFunction* function = m_functions.getValue(lowerCase(name));
    return function ? *function : nullptr;
}

u32 InitFactory::getPlatformBit(const String8& name) const
{
    const u32* bit = m_platformBits.getValue(name);
    return bit ? *bit : 0;
}

const char* InitFactory::getPlatformSuffix(u32 platform)
{
    for (const SuffixEntry& entry : kSuffixes)
    {
        if (entry.bit == platform)
            return entry.suffix;
    }
    return nullptr;
}
} // namespace ZOR
