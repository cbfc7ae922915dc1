#include "engine/sound/WWiseSoundBank.h"

#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundBankName.h"

namespace ZOR
{
namespace
{
Adapter_AudioMiddleware* soundBankAudioAdapter()
{
    return Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
}
} // namespace

bool WWiseSoundBank::tryLoadFile()
{
    const bool loaded = isPhysicallyLoaded() || m_data.load(getCookedPath(), MemoryId::mId_FileBuffer);
    Adapter_AudioMiddleware* audio = soundBankAudioAdapter();
    if (!m_bankHeld && audio && audio->isRunning())
    {
        char name[SoundBankNameSize];
        if (soundBankNameFromPath(getPath(), name, "sound bank resource"))
        {
            audio->loadSyncBank(name, this);
            m_bankHeld = true;
        }
    }
    return loaded;
}

void WWiseSoundBank::flushPhysicalData()
{
    m_data.release();
    if (!m_bankHeld)
        return;
    m_bankHeld = false;
    char name[SoundBankNameSize];
    Adapter_AudioMiddleware* audio = soundBankAudioAdapter();
    if (audio && soundBankNameFromPath(getPath(), name, "sound bank resource"))
        audio->unloadBank(name, this);
}
} // namespace ZOR
