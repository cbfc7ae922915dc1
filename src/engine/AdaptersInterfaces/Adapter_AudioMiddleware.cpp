#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"

namespace ZOR
{
Adapter_AudioMiddleware::Adapter_AudioMiddleware()
{
    _instance = this;
}

Adapter_AudioMiddleware::~Adapter_AudioMiddleware()
{
    if (_instance == this)
        _instance = nullptr;
}

void Adapter_AudioMiddleware::helper_setSwitch(const StringID& groupGuid, const StringID& valueGuid, ObjectRef object)
{
    if (!groupGuid.isValid() || !valueGuid.isValid())
        return;
    setRtpc(getIDFromGUID(groupGuid), getIDFromGUID(valueGuid), object);
}

SoundPlayingID Adapter_AudioMiddleware::helper_play(const StringID& soundEventGuid, ObjectRef object)
{
    if (!soundEventGuid.isValid())
        return SoundPlayingID_Invalid;
    const u32 soundId = getIDFromGUID(soundEventGuid);
    if (soundId == 0)
        return SoundPlayingID_Invalid;
    return play(AudioPlayRequest(soundId, object));
}
} // namespace ZOR
