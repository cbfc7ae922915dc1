#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The water data of a frieze built by a water method: its water edges, the
// drawn levels of each edge, the actors registered with the surface and the
// wave generators linked to it. A frieze keeps the world geometry in step
// with its transform and hands the water events on (addActor, removeActor,
// sendPerturbation, the wave generator links); the surface simulation, the
// influences and effects of those actors and splashes, and the drawing
// belong to the water code that fills this in.
//
// Cooked form: edges (count, then per edge its four local points, base depth,
// layer-zero depth factor, local box), then levels (count, then per level
// its edge index, depth offset, layer index, depth scale, extra depth).

namespace ZOR
{
class Frise;

// One water edge.
class EdgeFluid
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeFluid)

public:
    // Local points: start, start height, end, end height.
    static constexpr u32 PointCount = 4;

    Vec2d m_pos[PointCount];
    f32 m_depth = 0.0f;
    f32 m_layerZeroDepthFactor = 0.0f;
    // World geometry, kept by the frieze (not cooked).
    f32 m_worldLength = 0.0f;
    f32 m_worldAngle = 0.0f;
    f32 m_worldHeight = 0.0f;
    AABB m_localAabb;
    AABB m_worldAabb;
};

// One drawn level of a water edge.
class EdgeFluidLevel
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeFluidLevel)

public:
    // Index of the level's edge in the water data's edge list.
    u32 m_edgeIndex = 0;
    f32 m_depthOffset = 0.0f;
    u32 m_layerIndex = 0;
    f32 m_depthScale = 0.0f;
    f32 m_extraDepth = 0.0f;
    // Placement, kept by the frieze (not cooked).
    Transform2d m_transform;
    f32 m_scale = 1.0f;
};

// One actor registered with a water surface.
struct ActorInfo
{
    ObjectRef m_actor;
    // Its 2D position when it was registered (then at each water step).
    Vec2d m_lastPosition = Vec2d(0.0f, 0.0f);
    // The last proximity factor of its influence; the entry factor at first.
    f32 m_proximity = 0.0f;
    f32 m_weight = 0.0f;
    f32 m_size = 1.0f;
    f32 m_strength = 1.0f;
    // Its water position is asked of it instead of taken from its position.
    bool m_queryPosition = false;
};

class DataFluid
{
    ZOR_DECLARE_SERIALIZE_STRUCT(DataFluid)

public:
    void setFrieze(Frise* frieze)
    {
        if (frieze != nullptr)
            m_frieze = frieze;
    }
    Frise* getFrieze() const { return m_frieze; }
    // Empties the edge and level lists.
    void clear();
    // Levels whose edge index names no edge are dropped (cooked data).
    void dropLevelsWithoutEdge();

    // ---- the water events the frieze hands on
    // Registers an actor entering the water (speed, size, strength and
    // weight of its influence; whether its position is asked of it; noFx: no
    // splash effect). Nothing without a frieze and configuration, for an
    // actor that does not resolve, or one already registered.
    void addActor(ObjectRef actor, f32 speed, f32 size, f32 strength, f32 weight, bool queryPosition, bool noFx);
    // Unregisters an actor leaving the water; nothing when it is not listed.
    void removeActor(ObjectRef actor, f32 speed, bool noFx);
    // A splash at a position: it disturbs the surface once there is one.
    void sendPerturbation(const Vec2d& position, f32 strength, f32 size, bool random, f32 weight);
    // Wave generators linked to the water: listed once each.
    void addStringWaveGenerator(ObjectRef generator);
    void removeStringWaveGenerator(ObjectRef generator);
    const vector<ActorInfo, MemoryId::mId_Vector>& getActors() const { return m_actors; }
    const vector<ObjectRef, MemoryId::mId_Vector>& getWaveGenerators() const { return m_waveGenerators; }

    vector<EdgeFluid, MemoryId::mId_Vector> m_edgeFluids;
    vector<EdgeFluidLevel, MemoryId::mId_Vector> m_edgeFluidLevels;
    bool m_disableActorInfluence = false;
    f32 m_influenceFactor = 1.0f;
    bool m_hasFxActor = true;

private:
    Frise* m_frieze = nullptr;
    // Not cooked: filled by the events while the frieze is in play.
    vector<ActorInfo, MemoryId::mId_Vector> m_actors;
    vector<ObjectRef, MemoryId::mId_Vector> m_waveGenerators;
};
} // namespace ZOR
