#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "core/file/Path.h"
#include "core/log/Log.h"
#include "platform/soundengine/SoundEngine.h"

#include <cstring>

namespace ZOR
{
namespace
{
// The bank's name as the table knows it: cut at its last '.', so that a name
// with or without its extension is one bank, then at most 255 bytes. What is
// left of a longer name is refused (logged) rather than cut to another bank.
bool normalise(const char* name, char (&out)[256])
{
    out[0] = 0;
    if (!name)
        return false;
    const char* dot = std::strrchr(name, '.');
    const size_t length = dot ? size_t(dot - name) : std::strlen(name);
    if (length >= sizeof(out))
    {
        ZOR_LOG_ERROR("[Adapter_WWISE] bank name of %zu bytes is too long", length);
        return false;
    }
    std::memcpy(out, name, length);
    out[length] = 0;
    return true;
}

// The table knows a bank by the path of its name, so that two spellings of
// one file ("Music", "music", "sound\music" and "sound/music") are one bank.
std::string tableKey(const char* name)
{
    char text[Path::TextBufferSize];
    Path(name).toBuffer(text);
    return std::string(text);
}
} // namespace

void Adapter_WWISE::s_bankCallback(u32 bank, const void* inMemory, i32 result, i32 pool, void* cookie)
{
    (void)inMemory, (void)result, (void)pool;
    Adapter_WWISE* adapter = static_cast<Adapter_WWISE*>(cookie);
    if (adapter && bank == adapter->m_globalBankId)
        adapter->m_globalBankLoaded = true;
}

bool Adapter_WWISE::loadBankAs(const char* name, u32 kind, uPtr owner)
{
    if (!m_running)
        return false;
    char key[256];
    if (!normalise(name, key))
        return false;
    if (kind == BankLoader::Kind_Config)
    {
        const std::string entry = tableKey(key);
        bool first = false;
        {
            ScopeLock<Mutex> guard(m_bankLock);
            auto& loaders = m_banks[entry];
            first = loaders.empty();
            BankLoader loader;
            loader.kind = kind;
            loader.owner = owner;
            if (!first)
                loader.bankId = loaders[0].bankId;
            loaders.push_back(loader);
        }
        if (!first)
            return true;
        u32 id = 0;
        const bool loaded = SoundEngine::LoadBank(key, SoundEngine::DefaultPool, id) == SoundEngine::Result_Success;
        ScopeLock<Mutex> guard(m_bankLock);
        for (BankLoader& loader : m_banks[entry])
        {
            if (loader.kind == kind && loader.owner == owner && loader.bankId == 0)
                loader.bankId = id;
        }
        return loaded;
    }
    const std::string entry = tableKey(key);
    ScopeLock<Mutex> guard(m_bankLock);
    auto& loaders = m_banks[entry];
    u32 id = 0;
    if (!loaders.empty())
    {
        id = loaders[0].bankId;
    }
    else
    {
        SoundEngine::Result result = SoundEngine::Result_Fail;
        if (kind == BankLoader::Kind_Resource)
        {
            result = SoundEngine::LoadBank(key, SoundEngine::DefaultPool, id);
        }
        else
        {
            // The completion may come before LoadBank returns: the global
            // bank's id is known (and recorded) before the load starts.
            if (kind == BankLoader::Kind_Global)
                m_globalBankId = SoundEngine::GetIDFromString(key);
            result = SoundEngine::LoadBank(key, &s_bankCallback, this, SoundEngine::DefaultPool, id);
        }
        if (result != SoundEngine::Result_Success)
        {
            ZOR_LOG_WARNING("[Adapter_WWISE] bank \"%s\" refused (%d)", key, result);
            return false;
        }
    }
    BankLoader loader;
    loader.kind = kind;
    loader.owner = owner;
    loader.bankId = id;
    loaders.push_back(loader);
    if (kind == BankLoader::Kind_Global)
        m_globalBankId = id;
    return true;
}

void Adapter_WWISE::unloadBankOf(const char* name, uPtr owner)
{
    if (!m_running)
        return;
    char key[256];
    if (!normalise(name, key))
        return;
    const std::string entry = tableKey(key);
    ScopeLock<Mutex> guard(m_bankLock);
    auto it = m_banks.find(entry);
    if (it == m_banks.end())
        return;
    auto& loaders = it->second;
    const bool had = !loaders.empty();
    for (u32 i = 0; i < loaders.size();)
    {
        if (loaders[i].owner == owner)
            loaders.erase(loaders.begin() + i);
        else
            ++i;
    }
    if (had && loaders.empty())
    {
        m_banks.erase(it);
        SoundEngine::UnloadBank(key, nullptr, nullptr);
    }
}

u32 Adapter_WWISE::getBankLoaderCount(const char* name)
{
    char key[256];
    if (!normalise(name, key))
        return 0;
    const std::string entry = tableKey(key);
    ScopeLock<Mutex> guard(m_bankLock);
    auto it = m_banks.find(entry);
    return it == m_banks.end() ? 0 : it->second.size();
}

bool Adapter_WWISE::loadSyncBank(const char* name, const WWiseSoundBank* bank)
{
    return loadBankAs(name, BankLoader::Kind_Resource, uPtr(bank));
}

void Adapter_WWISE::unloadBank(const char* name, const WWiseSoundBank* bank)
{
    unloadBankOf(name, uPtr(bank));
}

bool Adapter_WWISE::loadBank(const char* name, const SoundComponent_Template* owner)
{
    return loadBankAs(name, BankLoader::Kind_Template, uPtr(owner));
}

void Adapter_WWISE::unloadBank(const char* name, const SoundComponent_Template* owner)
{
    unloadBankOf(name, uPtr(owner));
}

bool Adapter_WWISE::loadBank(const char* name, const SoundConfig_Template* owner)
{
    return loadBankAs(name, BankLoader::Kind_Config, uPtr(owner));
}

void Adapter_WWISE::unloadBank(const char* name, const SoundConfig_Template* owner)
{
    unloadBankOf(name, uPtr(owner));
}

bool Adapter_WWISE::loadBank(const char* name, const ObjectRef& owner)
{
    return loadBankAs(name, BankLoader::Kind_Object, uPtr(owner.getValue()));
}

void Adapter_WWISE::unloadBank(const char* name, const ObjectRef& owner)
{
    unloadBankOf(name, uPtr(owner.getValue()));
}

bool Adapter_WWISE::loadGlobalBank()
{
    return loadBankAs("bootstrap", BankLoader::Kind_Global, uPtr(m_configOwner));
}

void Adapter_WWISE::unloadGlobalBank()
{
    unloadBankOf("bootstrap", uPtr(m_configOwner));
}

bool Adapter_WWISE::isGlobalBankLoaded()
{
    return !m_running || m_globalBankLoaded;
}
} // namespace ZOR
