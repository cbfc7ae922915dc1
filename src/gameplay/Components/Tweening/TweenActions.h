#pragma once

#include "core/math/Vec3d.h"
#include "core/object/ObjectPath.h"
#include "gameplay/Components/Tweening/TweenInstruction.h"

// Instructions that lay out no path: they wait, send an event, play or stop
// an effect, set an input, start an animation, flip the actor or put the
// coordinates at a fixed point. Actions happen when the instruction becomes
// the current one; the duration only delays the next instruction.

namespace ZOR
{
class AnimLightComponent;
class Event;
class FXControllerComponent;

#define ZOR_TWEEN_ACTION_TEMPLATE(Name)                                                                                \
    TweenInstruction* createTweenInstruction() const override;                                                         \
    u32 getInstructionClassCRC() const override;

class TweenWait_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenWait_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ZOR_TWEEN_ACTION_TEMPLATE(TweenWait)
};

class TweenEvent_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenEvent_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenEvent_Template() { m_duration = 0.0f; }
    ~TweenEvent_Template() override;
    ZOR_TWEEN_ACTION_TEMPLATE(TweenEvent)

    Event* m_event = nullptr;
    bool m_sendToActor = true;
    bool m_sendToLinkedChildren = false;
    bool m_sendToBoundChildren = false;
    bool m_sendToGameManager = false;
    bool m_broadcast = false;
};

class TweenFX_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenFX_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenFX_Template() { m_duration = 0.0f; }
    ZOR_TWEEN_ACTION_TEMPLATE(TweenFX)

    StringID m_fxName;
    bool m_stop = false;
};

class TweenInput_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenInput_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 UnsetFloat = 3.4028235e38f;
    static constexpr u32 UnsetUint = 0xFFFFFFFFu;

    TweenInput_Template() { m_duration = 0.0f; }
    ZOR_TWEEN_ACTION_TEMPLATE(TweenInput)

    StringID m_inputId;
    f32 m_floatValue = UnsetFloat;
    u32 m_uintValue = UnsetUint;
};

class TweenAnim_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenAnim_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenAnim_Template() { m_duration = 0.0f; }
    ZOR_TWEEN_ACTION_TEMPLATE(TweenAnim)

    StringID m_anim;
};

class TweenFlip_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenFlip_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    enum FlipMode : u32
    {
        Flip_Unflipped = 0,
        Flip_Flipped = 1,
        Flip_Toggle = 2,
    };

    TweenFlip_Template() { m_duration = 0.0f; }
    ZOR_TWEEN_ACTION_TEMPLATE(TweenFlip)

    u32 m_flipMode = Flip_Toggle;
};

class TweenTeleport_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenTeleport_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenTeleport_Template() { m_duration = 0.0f; }
    ZOR_TWEEN_ACTION_TEMPLATE(TweenTeleport)
    // The position is absolute in the tween frame.
    void execute(f32 u, TweenCoordinates& k) const override;
    void executeEnd(TweenCoordinates& k) const override;

    Vec3d m_position = Vec3d::Zero();
    bool m_resetAngle = false;
};

#undef ZOR_TWEEN_ACTION_TEMPLATE

class TweenWait : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenWait, TweenInstruction)
};

class TweenTeleport : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenTeleport, TweenInstruction)
};

class TweenEvent : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenEvent, TweenInstruction)

public:
    ~TweenEvent() override;
    void onActorLoaded() override;
    void onBecomeActive(const TweenCoordinates& start) override;

    Event* m_event = nullptr;
};

class TweenFX : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenFX, TweenInstruction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActorLoaded() override;
    void onBecomeActive(const TweenCoordinates& start) override;
    void onSetFinished() override;

    ObjectPath m_targetPath;
    FXControllerComponent* m_fxController = nullptr;
    bool m_playing = false;
};

class TweenInput : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenInput, TweenInstruction)

public:
    void onBecomeActive(const TweenCoordinates& start) override;
};

class TweenAnim : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenAnim, TweenInstruction)

public:
    void onActorLoaded() override;
    void onBecomeActive(const TweenCoordinates& start) override;

    AnimLightComponent* m_animComponent = nullptr;
};

class TweenFlip : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenFlip, TweenInstruction)

public:
    void onBecomeActive(const TweenCoordinates& start) override;
};
} // namespace ZOR
