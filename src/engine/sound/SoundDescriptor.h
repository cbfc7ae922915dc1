#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The cooked description of one named sound (SoundDescriptor_Template): the
// name gameplay plays it by, the sound-engine event it posts (by GUID) and
// how the post follows the music; and its run-time binding to the sound
// component that plays it (SoundDescriptor). Sound components and the
// feedback effects hold lists of them.

namespace ZOR
{
class SoundComponent;

class SoundDescriptor_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(SoundDescriptor_Template)

public:
    static constexpr u32 MetronomeNone = 4;

    SoundDescriptor_Template() = default;

    // Loaded; a valid GUID resolves to the middleware's event id (0 when the
    // sound configuration does not know it or there is no middleware).
    void onTemplateLoaded();
    void onTemplateDelete() { m_loaded = false; }

    StringID getName() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    u32 getEventId() const { return m_eventId; }

    // Cooked fields, in order.
    StringID m_name = StringID(StringID::InvalidId);
    bool m_playAfterDestroy = false;
    StringID m_soundGUID = StringID(StringID::InvalidId);
    u32 m_metronomeType = MetronomeNone; // 0, 1, 2, or 4 for none
    u32 m_syncPoint = 0;                 // 0: at once
    StringID m_cueId = StringID(StringID::InvalidId);

private:
    bool m_loaded = false;
    u32 m_eventId = 0;
};

class SoundDescriptor
{
public:
    SoundDescriptor() = default;
    ~SoundDescriptor();
    SoundDescriptor(const SoundDescriptor&) = delete;
    SoundDescriptor& operator=(const SoundDescriptor&) = delete;

    // Binds the template to the component; a descriptor that is not shared
    // owns (and deletes) its template. True.
    bool init(const SoundDescriptor_Template* tpl, SoundComponent* owner, bool shared);
    void uninit();

    const SoundDescriptor_Template* getTemplate() const { return m_template; }
    SoundComponent* getOwner() const { return m_owner; }

private:
    const SoundDescriptor_Template* m_template = nullptr;
    SoundComponent* m_owner = nullptr;
    bool m_ownsTemplate = false;
};
} // namespace ZOR
