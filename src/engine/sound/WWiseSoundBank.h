#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
// A sound bank as a resource (type 13): loading hands the bank to the audio
// adapter, which counts its owners so that the sound engine loads each bank
// once; the resource itself holds no data. A path whose text does not fit
// the adapter's 256-byte bank name is not handed over (logged).
class WWiseSoundBank : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(WWiseSoundBank, Resource)

public:
    explicit WWiseSoundBank(const Path& path) : Resource(path) {}
    ~WWiseSoundBank() override = default;

    ResourceType getType() const override { return ResourceType_SoundBank; }
    // Loads the bank synchronously through the audio adapter, owned by this
    // resource. Always true: a bank the sound engine refused, or an adapter
    // that is not running, only leaves its sounds mute, and must not keep
    // the containers that list it from counting as loaded.
    [[nodiscard]] bool tryLoadFile() override;
    // Gives this resource's hold on the bank back to the adapter.
    void flushPhysicalData() override;
};
} // namespace ZOR
