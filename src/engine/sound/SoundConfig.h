#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/sound/WwiseEvents.h"

// The game's one sound configuration (alias "soundconfig"), read by the
// audio adapter at start-up: the table from designer GUIDs to sound-engine
// ids (WwiseItem), the events posted for pause levels and game-flow signals
// (WwiseEngineEvent), the banks loaded with it, the default bus effects and
// the listener's z offset.

namespace ZOR
{
class Adapter_AudioMiddleware;

// One entry of the GUID table.
class WwiseItem
{
    ZOR_DECLARE_SERIALIZE_STRUCT(WwiseItem)

public:
    StringID m_nameId = StringID(StringID::InvalidId); // for people; not read
    StringID m_guid = StringID(StringID::InvalidId);
    u32 m_middlewareId = 0;
    u32 m_type = 0; // AudioItemType (WwiseInputDesc.h); other values are kept as they are
};

// The sound-engine event posted for one engine-event slot (0 to 22; 23 is
// stored but ignored).
class WwiseEngineEvent
{
    ZOR_DECLARE_SERIALIZE_STRUCT(WwiseEngineEvent)

public:
    StringID m_guid = StringID(StringID::InvalidId);
    u32 m_slot = 0;
};

class SoundConfig_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundConfig_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr const char* Alias = "soundconfig";

    SoundConfig_Template() = default;
    ~SoundConfig_Template() override = default;

    // Each bank of the list, in order, to the audio adapter's configuration
    // bank load (unload): the given adapter, else the engine's. A path whose
    // text does not fit the adapter's 256-byte name is skipped and logged.
    void loadConfigBank(Adapter_AudioMiddleware* audio = nullptr) const;
    void unloadConfigBank(Adapter_AudioMiddleware* audio = nullptr) const;

    vector<WwiseItem, MemoryId::mId_Vector> m_items;
    vector<Path, MemoryId::mId_Vector> m_banks;
    vector<WwiseEngineEvent, MemoryId::mId_Vector> m_engineEvents;
    vector<EventSetWwiseAuxBusEffect, MemoryId::mId_Vector> m_defaultAuxBusEffects;
    f32 m_listenerZOffset = 0.0f;
    vector<StringID, MemoryId::mId_Vector> m_stringIds; // kept; nothing reads it
};

// Registers SoundConfig_Template with a factory of its own, once (the
// template database and the cooking tool find it by class id).
void registerSoundConfigTemplateClass();
} // namespace ZOR
