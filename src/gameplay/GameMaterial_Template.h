#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateObj.h"

// A game material ("gmt" files): the gameplay properties of a surface, shared
// through the template database. Cooked after the template base: the feedback
// effect ids, then the surface values in the order of the fields below. A
// loaded material registers with the game material manager, through which
// polyline edges find it by the id of its path.

namespace ZOR
{
class GameMaterial_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameMaterial_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    GameMaterial_Template() = default;
    // Never left registered once gone.
    ~GameMaterial_Template() override;

    // Takes its resource container, registers with the manager (not on a
    // hot reload) and, unless loaded in place, acquires the feedback effects
    // of fxIds from the feedback effect manager (their templates load their
    // materials with their first user): the effects' textures and the paths
    // the manager gives are added to the container.
    bool onTemplateLoaded(bool hotReload) override;
    // Forgets the resources, releases the feedback effects, gives the
    // container back and unregisters (not on a hot reload).
    void onTemplateDelete(bool hotReload) override;

    // True when the material's collision mask shares a bit with a and none
    // with b; a game's material class may decide otherwise.
    virtual bool shouldCollide(u32 a, u32 b) const;

    const vector<StringID>& getFxIds() const { return m_fxIds; }
    bool isSolid() const { return m_isSolid; }
    u32 getCollisionMask() const { return m_collisionMask; }
    bool getNoStim() const { return m_noStim; }
    bool getNoStick() const { return m_noStick; }
    bool getForceDetach() const { return m_forceDetach; }
    bool getNoShadow() const { return m_noShadow; }
    f32 getEdgeMoveDistance() const { return m_edgeMoveDistance; }
    f32 getEdgeSpeedAdd() const { return m_edgeSpeedAdd; }
    f32 getGroundFrictionFactor() const { return m_groundFrictionFactor; }
    f32 getMaterialValue4() const { return m_materialValue4; }
    f32 getRegionFrictionA() const { return m_regionFrictionA; }
    f32 getRegionFrictionB() const { return m_regionFrictionB; }
    f32 getAirFriction() const { return m_airFriction; }
    u32 getMaterialInt() const { return m_materialInt; }
    // The collision filter of the physics body that friezes, soft platforms
    // and collision components make for a polyline of this material; 0 lets
    // each use its own default.
    u32 getBodyValue() const { return m_bodyValue; }
    void setBodyValue(u32 value) { m_bodyValue = value; }
    const StringID& getSoundSwitchId() const { return m_soundSwitchId; }

    void setSolid(bool solid) { m_isSolid = solid; }
    void setCollisionMask(u32 mask) { m_collisionMask = mask; }
    void setNoStim(bool noStim) { m_noStim = noStim; }
    void setFxIds(const vector<StringID>& fxIds) { m_fxIds = fxIds; }
    u32 getExtraResourceCount() const { return m_extraResources.size(); }
    void setNoStick(bool noStick) { m_noStick = noStick; }
    void setForceDetach(bool forceDetach) { m_forceDetach = forceDetach; }
    void setNoShadow(bool noShadow) { m_noShadow = noShadow; }
    void setEdgeMoveDistance(f32 distance) { m_edgeMoveDistance = distance; }
    void setEdgeSpeedAdd(f32 speed) { m_edgeSpeedAdd = speed; }
    void setGroundFrictionFactor(f32 factor) { m_groundFrictionFactor = factor; }
    void setMaterialValue4(f32 value) { m_materialValue4 = value; }
    void setRegionFriction(f32 a, f32 b)
    {
        m_regionFrictionA = a;
        m_regionFrictionB = b;
    }
    // Two ids kept for the subsystems that read them; never cooked, so a
    // load leaves them as they are.
    const StringID& getRuntimeIdA() const { return m_runtimeIdA; }
    const StringID& getRuntimeIdB() const { return m_runtimeIdB; }
    void setRuntimeIds(const StringID& a, const StringID& b)
    {
        m_runtimeIdA = a;
        m_runtimeIdB = b;
    }

private:
    // Resources added for the feedback effects (not serialized).
    vector<ResourceID> m_extraResources;
    bool m_fxAcquired = false;
    // Feedback effects played on the material.
    vector<StringID> m_fxIds;
    // Bullets pass through edges that are not solid.
    bool m_isSolid = true;
    // Collision groups (shouldCollide).
    u32 m_collisionMask = 0;
    // Contacts on these edges are never stimmed.
    bool m_noStim = false;
    // Movers never stick to these edges.
    bool m_noStick = false;
    // Movers on a wall or ceiling of this material always detach.
    bool m_forceDetach = false;
    // Shadows placed from ray contacts are never laid on these edges.
    bool m_noShadow = false;
    // A sticked mover is carried this far along the edge after each move.
    f32 m_edgeMoveDistance = 0.0f;
    // Added along the edge to a sticked mover's speed before each move.
    f32 m_edgeSpeedAdd = 0.0f;
    // Ground friction factor inside ground-friction regions.
    f32 m_groundFrictionFactor = 1.0f;
    // Speed factor of a sticked mover.
    f32 m_materialValue4 = 1.0f;
    // Speed fractions lost per step inside friction regions.
    f32 m_regionFrictionA = 0.0f;
    f32 m_regionFrictionB = 0.0f;
    f32 m_airFriction = 0.0f;
    u32 m_materialInt = 0;
    // Non-zero: polylines of this material get a physics body with this
    // collision filter.
    u32 m_bodyValue = 0;
    // Surface sound switch of a character standing on the material.
    StringID m_soundSwitchId;
    // Not serialized; invalid until a reader sets them.
    StringID m_runtimeIdA;
    StringID m_runtimeIdB;
};
} // namespace ZOR
