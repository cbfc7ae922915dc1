#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// A developer aid put on a character: every update it records the trail of
// positions the character went through (newest first, with its up direction,
// frame number and pad markers) and a snapshot of its polyline movement, and
// on the cheat manager's request grows the actor's box to hold the whole
// trail. The data is there for a debug display; the component draws nothing.

namespace ZOR
{
struct STrajectoryPoint
{
    // The character was stuck to a polyline edge.
    bool onEdge = false;
    Vec3d pos;
    // The unit vector at the actor's angle plus a quarter turn.
    Vec2d up;
    // The engine's frame number.
    u32 frame = 0;
    // 1 when button 4 of pad 0 was just pressed, 2 for button 5, else 0.
    u32 padMarker = 0;
};

class CharacterDebuggerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(CharacterDebuggerComponent, ActorComponent, 0xDD1CC543u)
    ZOR_DECLARE_SERIALIZE()

public:
    // The generic signal that marks the trail.
    static constexpr u32 MarkerId = 0xCD52BF71u;
    // displayFlags bit that enables the animation-state query.
    static constexpr u32 DisplayFlag_AnimState = 0x8u;
    static constexpr u32 MaxPointsFromTemplate = 0xFFFFFFFFu;
    // Upper bound of the trail's points.
    static constexpr u32 MaxTrailPoints = 16384;

    // The movement state copied each update.
    struct MovementSnapshot
    {
        f32 radius = 0.0f;
        Vec3d previousPos;
        Vec3d currentPos;
        // The stuck edge (zero when not stuck).
        Vec2d edgePos;
        Vec2d edgeDirection;
        f32 edgeLength = 0.0f;
        Vec2d speed;
        Vec2d averageSpeed;
    };

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;

    const vector<STrajectoryPoint>& getTrajectory() const { return m_trajectory; }
    const vector<Vec2d>& getContactPoints() const { return m_contactPoints; }
    const MovementSnapshot& getSnapshot() const { return m_snapshot; }
    const vector<StringID>& getPlayingAnims() const { return m_playingAnims; }
    u32 getMaxPoints() const { return m_maxPoints; }
    bool isMarkerReceived() const { return m_markerReceived; }
    u32 getMarkerFrame() const { return m_markerFrame; }
    bool isGrowingBoundingBox() const { return m_growBoundingBox; }

    // Instance data.
    u32 m_displayFlags = 0x1EFu;
    u32 m_maxPoints = MaxPointsFromTemplate;
    u32 m_displaySettingA = 120;
    u32 m_displaySettingB = 30;
    Color m_colors[5] = {Color(0.0f, 0.0f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 0.0f, 1.0f),
                         Color(1.0f, 0.5f, 0.0f, 1.0f), Color(1.0f, 0.0f, 1.0f, 1.0f)};
    bool m_queryAnimState = false;
    bool m_displayOption = false;

private:
    void queryAnimState();
    void takeSnapshot();
    void recordPoint();
    void growBoundingBox();

    vector<STrajectoryPoint> m_trajectory; // newest first
    vector<Vec2d> m_contactPoints;
    vector<StringID> m_playingAnims;
    MovementSnapshot m_snapshot;
    u32 m_markerFrame = 0;
    bool m_markerReceived = false;
    bool m_growBoundingBox = false;
};

class CharacterDebuggerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(CharacterDebuggerComponent_Template, ActorComponent_Template, 0x832235B6u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CharacterDebuggerComponent)

public:
    // Display switches, kept for the display.
    bool m_displaySwitches[6] = {true, true, true, true, false, true};
    u32 m_maxPoints = 64;
    bool m_displayExtras[2] = {false, false};
};
} // namespace ZOR
