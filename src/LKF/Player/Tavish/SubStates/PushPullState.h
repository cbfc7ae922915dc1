#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"

// Pushing or pulling a draggable object along its rail: each left or right
// request moves the object by one snap position; the character walks at the
// speed of the template's push curve, holds the object at its grab offset,
// lays it on the ground tilted to the slope and follows its grip bones with
// both hands. The use code calls onEnter; the transition code calls
// onUpdate while the use runs and onExit to end it.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class LKF_DraggableObject;
class StickToPolylinePhysComponent;

class PushPullState : public LKF_SimpleState
{
public:
    // Character animations.
    static constexpr u32 k_animEnter = 0x120D38D6u;     // PUSH_PULL_ENTER
    static constexpr u32 k_animEnterUp = 0x7C3163C5u;   // PUSH_PULL_ENTER_UP
    static constexpr u32 k_animEnterDown = 0x55F07C86u; // PUSH_PULL_ENTER_DOWN
    static constexpr u32 k_animEnterLow = 0xBCA3B39Du;
    static constexpr u32 k_animPush = 0x53B48A6Bu;     // PUSH
    static constexpr u32 k_animPushUp = 0xC489E3CBu;   // PUSH_UP
    static constexpr u32 k_animPushDown = 0x5FEF1852u; // PUSH_DOWN
    static constexpr u32 k_animPull = 0xE7E4FD2Eu;     // PULL
    static constexpr u32 k_animPullUp = 0x9A45A251u;   // PULL_UP
    static constexpr u32 k_animPullDown = 0x6D5E12E9u; // PULL_DOWN
    static constexpr u32 k_animMoveLow = 0x929475A1u;
    static constexpr u32 k_animPushIdle = 0xE6504AE3u;     // PUSH_IDLE
    static constexpr u32 k_animPushIdleUp = 0xD2377AB6u;   // PUSH_IDLE_UP
    static constexpr u32 k_animPushIdleDown = 0xFC2B07B9u; // PUSH_IDLE_DOWN
    static constexpr u32 k_animPullIdle = 0x725F73D6u;     // PULL_IDLE
    static constexpr u32 k_animPullIdleUp = 0xA103E09Du;   // PULL_IDLE_UP
    static constexpr u32 k_animPullIdleDown = 0x5951B013u; // PULL_IDLE_DOWN
    static constexpr u32 k_animIdleLow = 0xCA37231Bu;
    static constexpr u32 k_animExit = 0xEAFA253Bu; // PUSH_PULL_EXIT
    static constexpr u32 k_animExitLow = 0xD80C2A3Bu;
    // Object animations.
    static constexpr u32 k_itemIdle = 0x6158A88Au;    // IDLE
    static constexpr u32 k_itemIdleIn = 0x2EF7A5BEu;  // IDLE_IN
    static constexpr u32 k_itemIdleOut = 0x9356F8E4u; // IDLE_OUT
    static constexpr u32 k_itemIdleLow = 0x46547F34u;
    static constexpr u32 k_itemMoveRight = 0x0F067C17u;
    static constexpr u32 k_itemMoveLeft = 0x79919CADu;
    // Generic event sent to the object at a blocked end (DRAG_BLOCK).
    static constexpr u32 k_eventDragBlock = 0xC36C2B39u;
    // Grip bones of the object and the character's IK bones.
    static constexpr u32 k_boneGripRight = 0x11EDE66Cu;
    static constexpr u32 k_boneGripLeft = 0x673E6408u;
    static constexpr u32 k_boneIkA = 0xBBA0A6CAu;
    static constexpr u32 k_boneIkB = 0x996ECC36u;
    // The push curve's value is scaled by this.
    static constexpr f32 k_speedScale = 2.2f;

    // Move directions.
    static constexpr u32 Move_None = 0;
    static constexpr u32 Move_Left = 1;
    static constexpr u32 Move_Right = 2;

    explicit PushPullState(LKF_Tavish* owner);
    void onEnter() override;
    void onUpdate(float dt) override;
    void onExit() override;
    // The release animation has ended: the object's friction goes back to
    // its physics template's.
    void onUseEnded();

    bool getIsDown() const;
    f32 computePlayerAngle();
    f32 computeItemAngle();
    void playTavishAnim(const StringID& id, bool force);
    void updateIK();
    void updateItemPosition(f32 dt);
    bool checkContacts(bool fromItem, const Vec2d& normal) const;
    // Scales offset by the y of the ground normal under the object (item, or
    // the object in use when null; (0, 1) without one or on a miss), which
    // becomes the object's normal.
    void getInteractionOffsetUsingCurAngle(Vec2d& offset, const Actor* item = nullptr);

    // The walking speed at that push time: the template's push curve at the
    // time's ratio in [0, 1], times k_speedScale.
    f32 pushSpeed(f32 pushTime) const;

    u32 getMoveDir() const { return m_moveDir; }
    u32 getTargetSnap() const { return m_targetSnap; }
    bool isPulling() const { return m_pulling; }
    f32 getItemOffset() const { return m_itemOffset; }
    f32 getGrabOffset() const { return m_grabOffset; }

private:
    Actor* itemActor() const;
    bool itemIsRight() const;
    bool playsEnterAnim() const;
    void playItemAnim(u32 anim, bool onlyWhenOther);
    // The move request of this update (0 none, or a TavishDirection).
    u32 readInput() const;

    AnimLightComponent* m_itemAnim = nullptr;
    LKF_DraggableObject* m_draggable = nullptr;
    StickToPolylinePhysComponent* m_itemPhys = nullptr;
    u32 m_moveDir = Move_None;
    u32 m_targetSnap = 0;
    Vec2d m_itemNormal = Vec2d(0.0f, 1.0f);
    Vec2d m_playerNormal = Vec2d(0.0f, 1.0f);
    f32 m_lastSlope = 0.0f;
    bool m_slopeChanged = false;
    bool m_pulling = false;
    bool m_lowItem = false;
    f32 m_grabOffset = 0.0f;
    f32 m_itemOffset = 0.0f;
    StringID m_lastAnim;
};
} // namespace ZOR
