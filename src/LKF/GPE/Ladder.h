#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"

// A ladder the player character climbs (item type 9). The climbing belongs
// to the character; the ladder answers what it asks: the material the
// character stands on, whether the top and bottom exits may be used, the
// depths it leaves at, the trap door at the top (its first linked child
// tagged "TRAP") that opens when the character climbs through, and whether
// the ladder itself still moves (it may hang from a moving platform).

namespace ZOR
{
class LKF_Ladder : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Ladder, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Surface materials (-1: none, the character keeps its own).
    static constexpr i32 Material_None = -1;
    static constexpr i32 Material_Wood = 0x09DF17B2;
    static constexpr i32 Material_Metal = static_cast<i32>(0x8A0AFB6Eu);
    // Calls after the ladder stopped during which it still counts as moving.
    static constexpr u32 StillCalls = 10;

    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;

    // Opening plays "OPEN" on the trap door; the same state does nothing.
    void setTrapDoorOpened(bool open);
    bool isTrapDoorOpened() const { return m_trapDoorOpened; }
    bool hasTrapDoor() const { return m_trapDoor.isValid(); }
    const ActorRef& getTrapDoor() const { return m_trapDoor; }
    // False while a non-player character stands on the trap door.
    bool isUpExitUsable() const;
    // Whether the ladder moved within the last calls (see StillCalls).
    bool isMoving();
    bool isBottomExitUsable() const { return m_bottomExitUsable && m_bottomExitEnabled; }
    void setBottomExitUsable(bool usable) { m_bottomExitUsable = usable; }
    bool isBottomExitEnabled() const { return m_bottomExitEnabled; }

    // Depths the character leaves at (0: its initial depth plus the
    // ladder's).
    f32 getTopExitDepth() const { return m_topExitDepth; }
    void setTopExitDepth(f32 depth) { m_topExitDepth = depth; }
    f32 getBottomExitDepth() const { return m_bottomExitDepth; }
    void setBottomExitDepth(f32 depth) { m_bottomExitDepth = depth; }
    i32 getMaterial() const { return m_material; }
    void setMaterial(i32 material) { m_material = material; }
    // The material as the character's gameplay material (invalid: none).
    StringID getMaterialId() const
    {
        return m_material == Material_None ? StringID() : StringID(static_cast<u32>(m_material));
    }
    bool isTrapDoorOpenAtStart() const { return m_trapDoorOpenAtStart; }
    void setTrapDoorOpenAtStart(bool open) { m_trapDoorOpenAtStart = open; }
    // The template's settings: the character flipped on the ladder, its
    // alternative entry animations, the alternative phantom shape.
    bool isFlippedLadder() const;
    bool usesAltEntryAnims() const;
    bool usesAltShape() const;

    // What the character's ladder state keeps on the ladder: the ladder is
    // entered from the top, is the top end of a two-part ladder, is
    // mirrored or a hatch, and the trap door was climbed through (with the
    // phantom shape then in use).
    bool isTopEntry() const { return m_topEntry; }
    void setTopEntry(bool topEntry) { m_topEntry = topEntry; }
    bool isTop() const { return m_top; }
    void setTop(bool top) { m_top = top; }
    bool isMirror() const { return m_mirror; }
    void setMirror(bool mirror) { m_mirror = mirror; }
    bool isHatch() const { return m_hatch; }
    void setHatch(bool hatch) { m_hatch = hatch; }
    bool isTrapDoorPassable() const { return m_trapDoorPassable; }
    void setTrapDoorPassable(bool passable) { m_trapDoorPassable = passable; }
    u32 getPhantomShapeId() const { return m_phantomShapeId; }
    void setPhantomShapeId(u32 id) { m_phantomShapeId = id; }

private:
    f32 m_topExitDepth = 0.0f;
    f32 m_bottomExitDepth = 0.0f;
    i32 m_material = Material_None;
    bool m_trapDoorOpenAtStart = false;
    bool m_bottomExitUsable = true;

    bool m_trapDoorOpened = false;
    ActorRef m_trapDoor;
    bool m_bottomExitEnabled = true;
    Vec2d m_lastLadderPosition = Vec2d(0.0f, 0.0f);
    u32 m_stillCount = 0;

    bool m_topEntry = false;
    bool m_top = false;
    bool m_mirror = false;
    bool m_hatch = false;
    bool m_trapDoorPassable = false;
    u32 m_phantomShapeId = 0;
};

class LKF_Ladder_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Ladder_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Ladder)
    ZOR_DECLARE_SERIALIZE()

public:
    bool m_flipped = false;
    bool m_altEntryAnims = false;
    bool m_altShape = false;
};
} // namespace ZOR
