#pragma once

#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"
#include "gameplay/Tools/Curve2D.h"

// The designer-tuned data of a playable character, shared by every instance
// and never changed at run time: the state list, speeds, input thresholds
// and cones, aiming limits, interaction distances, the actors spawned around
// the character, colours and curves. The cooked form is positional; the
// variants' templates append their fields after these.

namespace ZOR
{
class LKF_Tavish;

class LKF_Tavish_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Tavish_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_Tavish_Template() = default;
    ~LKF_Tavish_Template() override = default;
    LKF_Tavish_Template(const LKF_Tavish_Template&) = delete;
    LKF_Tavish_Template& operator=(const LKF_Tavish_Template&) = delete;

    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    f32 getIT_TapDelay() const { return m_tapDelay; }

    WithAnimStateMachine_Template m_stateMachineTemplate;
    f32 m_slowSpeed = 2.0f;
    f32 m_walkSpeed = 3.0f;
    f32 m_digDownSpeed = 0.0f;
    f32 m_digSideSpeed = 0.0f;
    f32 m_ladderSpeed = 1.0f;
    f32 m_exoticSpeed1 = 0.0f;
    f32 m_exoticSpeed2 = 0.0f;
    f32 m_padStepStick = 0.0f;
    f32 m_padVerticalCone = 0.0f;
    f32 m_padHorizontalCone = 0.0f;
    f32 m_aimPadConeY = 0.0f;
    f32 m_aimPadConeX = 0.0f;
    f32 m_swipeDownCone = 0.0f;
    f32 m_swipeVerticalCone = 0.0f;
    f32 m_padDepthCone = 0.0f;
    f32 m_reserved1 = 0.0f;
    f32 m_padDirThreshold = 0.0f;
    f32 m_padDeadZone = 0.0f;
    f32 m_transitionDelay = 0.3f;
    f32 m_reserved2 = 0.0f;
    f32 m_reserved3 = 0.0f;
    f32 m_launchDelay = 0.0f;
    f32 m_interactionRange = 0.5f;
    f32 m_interactionOffset = 0.5f;
    f32 m_aimMinStrength = 0.0f;
    f32 m_aimMaxStrength = 0.0f;
    f32 m_aimScale = 0.0f;
    Vec2d m_throwRange = Vec2d(1.0f, 1.0f);
    f32 m_tapDelay = 1.0f;
    f32 m_reserved4 = 10.0f;
    f32 m_listenerDepthOffset = 0.0f;
    Curve2D m_pushSpeedCurve;
    StringID m_boneName;
    StringID m_dropSound;
    Path m_aimDotPath;
    Path m_bubbleButtonPath;
    Path m_bubble2Path;
    Path m_bubble3Path;
    Path m_bubbleAbovePath;
    Path m_bubbleIconPath;
    Path m_bubble6Path;
    Vec2d m_bubbleAboveOffset = Vec2d(0.0f, 2.0f);
    Color m_hiddenColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Color m_highlightColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_goDepthCoolDown = 0.5f;
    f32 m_swimParam1 = 0.5f;
    f32 m_swimParam2 = 1.3f;
    f32 m_swimParam3 = 0.1f;
    f32 m_touchSelfRadius = 1.0f;
    // The cooked form holds this value twice in a row; the second is kept.
    Vec2d m_touchSelfOffset = Vec2d(0.0f, 0.6f);
    f32 m_reserved5 = 1.0f;
    Vec2d m_reserved6 = Vec2d(0.0f, 1.8f);
    Path m_celebrationPath;

    // Not cooked: the duration of the automatic walk towards an interactive.
    f32 m_autoReachTime = 3.0f;
};
} // namespace ZOR
