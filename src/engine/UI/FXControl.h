#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// One playable effect: a name, the sounds, particle effects and fluid
// effects to start together (by descriptor name), where they attach and how
// they behave when stopped. The FX controller component's template lists its
// actor's effects as controls; the feedback configuration holds one control
// per actor tag, material tag and action.

namespace ZOR
{
class FXControl
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FXControl)

public:
    // Content flags computed by init.
    static constexpr u32 Content_Sound = 0x1;
    static constexpr u32 Content_Fx = 0x4;
    static constexpr u32 Content_Spare1 = 0x8;
    static constexpr u32 Content_Spare2 = 0x10;
    static constexpr u32 Content_Fluid = 0x20;

    enum BoneAngleMode : u32
    {
        BoneAngle_None = 0,   // the bone's angle is not used
        BoneAngle_Follow = 1, // the effect follows the bone's angle
        BoneAngle_Start = 2,  // taken until the particles have started, then kept
    };

    FXControl() = default;

    // Computes the content flags from the lists and the spare ids: a list
    // counts only when it holds a valid id.
    void init();
    u32 getContentFlags() const { return m_contentFlags; }
    bool hasSounds() const { return (m_contentFlags & Content_Sound) != 0; }
    bool hasFx() const { return (m_contentFlags & Content_Fx) != 0; }
    bool hasFluids() const { return (m_contentFlags & Content_Fluid) != 0; }

    // Tag that owns the control's effect resources (feedback effects).
    StringID m_ownerTag = StringID(StringID::InvalidId);

    // Cooked fields, in cooked order (ownerTag is the 17th).
    // The four play rules after the name are read only by the FX controller
    // component, so they carry its names and meanings: animation-bound stop
    // and once lists, custom primitive parameters for feedback plays, and a
    // single instance. The feedback tables carry them without reading them.
    StringID m_name = StringID(StringID::InvalidId);
    // Played for an animation: stopped when that animation changes.
    bool m_stopOnAnimChange = false;
    // Played for an animation: refused again while the name is recorded.
    bool m_oncePerAnim = false;
    // Feedback plays hand the controller's custom primitive parameters on.
    bool m_useCustomPrimitiveParam = false;
    // Refused while another instance of the control exists.
    bool m_singleInstance = false;
    bool m_useActorBase = true;
    bool m_speedLinked = true;
    bool m_alwaysSetAngle = false;
    bool m_followAlpha = true;
    StringID m_boneName = StringID(StringID::InvalidId);
    u32 m_boneAngleMode = BoneAngle_None;
    vector<StringID> m_soundNames;
    vector<StringID> m_fxNames;
    vector<StringID> m_fluidNames;
    StringID m_spareId1 = StringID(StringID::InvalidId);
    StringID m_spareId2 = StringID(StringID::InvalidId);
    bool m_spareFlag1 = true;
    bool m_keepSoundsOnStop = false;
    bool m_spareFlag2 = false;

    // Run time.
    u32 m_contentFlags = 0;
    u32 m_boneIndex = 0xFFFFFFFFu;
};
} // namespace ZOR
