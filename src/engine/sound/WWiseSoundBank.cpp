#include "engine/sound/WWiseSoundBank.h"

#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundBankName.h"

namespace ZOR
{
namespace
{
// The adapter's bank operations do nothing while it is not running and do
// not count loads by one owner, so a repeated load or an unload without a
// load needs no bookkeeping here.
Adapter_AudioMiddleware* soundBankAudioAdapter(const Path& path, char* name)
{
    Adapter_AudioMiddleware* audio = Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
    if (audio == nullptr || !soundBankNameFromPath(path, name, "sound bank resource"))
        return nullptr;
    return audio;
}
} // namespace

bool WWiseSoundBank::tryLoadFile()
{
    char name[SoundBankNameSize];
    // A bank the sound engine refuses is logged by the adapter; the resource
    // still counts as loaded, as it does while the sound is off.
    if (Adapter_AudioMiddleware* audio = soundBankAudioAdapter(getPath(), name))
        static_cast<void>(audio->loadSyncBank(name, this));
    return true;
}

void WWiseSoundBank::flushPhysicalData()
{
    char name[SoundBankNameSize];
    if (Adapter_AudioMiddleware* audio = soundBankAudioAdapter(getPath(), name))
        audio->unloadBank(name, this);
}
} // namespace ZOR
