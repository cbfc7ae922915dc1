#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"

// Climbing a ladder: the character is snapped onto the ladder, enters from
// below or above (a closed trap door may refuse it), climbs at the
// template's speed while up or down is asked for, leaves at either end
// through an exit animation and is put back on the ground at the ladder's
// exit depth. The use code calls onEnter when a ladder use starts and
// onUpdate on every later update; the state ends itself through onExit.

namespace ZOR
{
class Actor;
class LKF_Ladder;

class LadderState : public LKF_SimpleState
{
public:
    // Character animations.
    static constexpr u32 k_animIdle = 0xFAF043EDu; // LADDER_IDLE
    static constexpr u32 k_animClimbUp = 0x277B57CDu;
    static constexpr u32 k_animClimbDown = 0xFE0971CDu;
    static constexpr u32 k_animUpExit = 0xE0CFC29Au;   // LADDER_UP_EXIT
    static constexpr u32 k_animDownExit = 0xBDC2AEC7u; // LADDER_DOWN_EXIT
    static constexpr u32 k_animUpExitOpening = 0x4211D4EAu;
    static constexpr u32 k_animEnterBelow = 0x4A56CF98u;
    static constexpr u32 k_animEnterAbove = 0xD6A829F9u; // LADDER_DOWN_ENTER
    static constexpr u32 k_animRefused = 0x5682EB5Fu;
    static constexpr u32 k_animOpenWithItem = 0xDF18B275u;
    static constexpr u32 k_animThroughAfterOpen = 0x2298DF2Au;
    static constexpr u32 k_animHatchEnterBelow = 0x9B897C77u;
    static constexpr u32 k_animHatchStance = 0x56ACA200u;
    static constexpr u32 k_animHatchThrough = 0x9191A6D1u;
    static constexpr u32 k_animHatchBackDown = 0xEC14BEB0u;
    static constexpr u32 k_animHatchEnterAbove = 0x6D1E8507u;
    // Ladder actor and ladder interactive animations.
    static constexpr u32 k_ladderClimbUp = 0xE29880D2u; // CLIMB_UP
    static constexpr u32 k_ladderMarked = 0x2FD659EBu;
    static constexpr u32 k_ladderIdleOpen = 0x0B5A2FDCu; // IDLE_OPEN
    // Trap-door actor animations.
    static constexpr u32 k_trapOpen = 0x306CBB93u; // OPEN
    static constexpr u32 k_trapHatchOpenAbove = 0x2A27CA9Eu;
    static constexpr u32 k_trapHatchOpen = 0xC0265677u;
    static constexpr u32 k_trapHatchClose = 0x44A2AB45u;
    static constexpr u32 k_trapHatchThrough = 0xF5B3D26Du;
    // Bones: the ladder's top and bottom snap points, the character's hand.
    static constexpr u32 k_boneSnapTop = 0xA8481460u; // B_SNAP_ITEM
    static constexpr u32 k_boneSnapBottom = 0x313C83E4u;
    static constexpr u32 k_boneHand = 0x0A22DD9Cu;
    // Tag of the ladder's linked children paused while nobody climbs.
    static constexpr u32 k_pausedChildTag = 0xF368EAC0u;
    // Item type that opens a closed trap door from below.
    static constexpr u32 k_itemTypeTrapKey = 19;
    // The phantom shape of a passable trap door.
    static constexpr u32 k_passablePhantomShape = 0xDE391CE2u;

    explicit LadderState(LKF_Tavish* owner);
    void onEnter() override;
    void onUpdate(float dt) override;
    void onExit() override;

    const Vec2d& getSnapPos() const { return m_snapPos; }
    bool isSnapped() const { return m_snapped; }
    bool isFromBottom() const { return m_fromBottom; }
    Actor* getTrapDoorActor() const { return m_trapDoorActor; }

private:
    // Steps of onUpdate; false ends the update.
    bool followLadder(Actor& ladderActor);
    bool afterOpenWithItem(Actor& ladderActor);
    void steerByTouch();
    void climb(const LKF_Ladder* ladder, Actor& ladderActor, f32 dt);
    void playEntryOrExit(u32 anim);
    void placeByRootMotion();
    void onTrapDoorMarker(LKF_Ladder* ladder, const StringID& anim);
    void pauseLadderChildren(Actor& ladderActor, bool pause) const;

    Vec2d m_ladderPos = Vec2d(0.0f, 0.0f);
    Vec2d m_snapPos = Vec2d(0.0f, 0.0f);
    Vec2d m_touchTarget = Vec2d(0.0f, 0.0f);
    Actor* m_trapDoorActor = nullptr;
    bool m_snapped = false;
    bool m_fromBottom = true;
};
} // namespace ZOR
