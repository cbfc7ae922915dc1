#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// A named input of a sound component: what a game parameter, switch group
// or state group of the sound engine is fed from. Designers name the engine
// object by GUID; resolve() turns it into the engine's id and fixes the kind
// the GUID's type demands.

namespace ZOR
{
// What a sound input drives.
enum AudioRtpcType : u32
{
    AudioRtpcType_GlobalRtpc = 0,   // a game parameter, globally
    AudioRtpcType_ObjectRtpc = 1,   // a game parameter on the actor's sound object
    AudioRtpcType_ObjectSwitch = 2, // a switch group on the actor's sound object
    AudioRtpcType_GlobalState = 3,  // a state group, globally
    AudioRtpcType_Distance = 4,     // the distance from the actor to the listener
    AudioRtpcType_NotSet = 0x0FFFFFFF,
};

// The sound engine's object types as the sound configuration names them.
enum AudioItemType : u32
{
    AudioItemType_Rtpc = 1,
    AudioItemType_StateGroup = 2,
    AudioItemType_SwitchGroup = 4,
    AudioItemType_Unknown = 12,
};

class WwiseInputDesc
{
    ZOR_DECLARE_SERIALIZE_STRUCT(WwiseInputDesc)

public:
    WwiseInputDesc() = default;

    // Nothing for an invalid GUID; else the id and type come from the audio
    // middleware and a switch or state GUID forces the kind, a game
    // parameter without a usable kind takes it from the on-object flag.
    void resolve();

    // Cooked fields, in order.
    StringID m_name = StringID(StringID::InvalidId);
    StringID m_guid = StringID(StringID::InvalidId);
    bool m_onObject = true;
    u32 m_kind = AudioRtpcType_NotSet;

    // Runtime.
    u32 m_middlewareId = 0;
    u32 m_audioType = AudioItemType_Unknown;
};
} // namespace ZOR
