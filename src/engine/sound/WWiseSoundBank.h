#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
// A sound bank as a resource (type 13): the cooked bank file held whole in
// memory, and the bank handed to the audio adapter, which counts its owners
// so that the sound engine loads each bank once. A path whose text does not
// fit the adapter's 256-byte bank name is not handed over (logged).
class WWiseSoundBank : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(WWiseSoundBank, Resource)

public:
    explicit WWiseSoundBank(const Path& path) : Resource(path) {}
    ~WWiseSoundBank() override = default;

    ResourceType getType() const override { return ResourceType_SoundBank; }
    // Reads the cooked file whole (false when it is missing or unreadable)
    // and loads the bank through the audio adapter, whatever the adapter
    // answers: a bank the sound engine refused only leaves its sounds mute.
    bool tryLoadFile() override;
    // Releases the data and this resource's hold on the bank.
    void flushPhysicalData() override;

    const ResourceFileData& getData() const { return m_data; }

private:
    ResourceFileData m_data;
    bool m_bankHeld = false;
};
} // namespace ZOR
