#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/Components/AI/AIComponent.h"

// The base of the reused AI components: the engine AI (health, faction,
// behaviours, hits) plus ground hazards, the remembered attacker, a one-off
// reward and the checkpoint revive.
//
// Ground hazards: every update the game material of the edge the actor is
// stuck to (and, with checkTouchingMaterials, of the edges touching its
// phantom) is applied. An edge with a hitLevel punches the actor with a
// PunchStim of that level along the edge's left normal (punch type 2 in the
// actor's faction, or type 4 in faction 5 on a bounce surface); a bounce
// surface without a hitLevel sends a BounceStim. The stims come from the
// polyline's owner when it has one and go straight to the actor.

namespace ZOR
{
class GameMaterial_Template;
class PolyLine;
class PolyLineEdge;
class QD2_AIComponent_Template;
class QD2_EventSpawnReward;
class QD2_GameMaterial_Template;
class StickToPolylinePhysComponent;

class QD2_AIComponent : public AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_AIComponent, AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_AIComponent() = default;
    ~QD2_AIComponent() override;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    // Ignored while hits are disabled; records the original sender (else
    // the sender) as the attacker and the stim's punch type.
    void receiveHit(HitStim* stim, bool useLevelDamage, u32 damage) override;
    // The engine's hit, then the reward on the first hit by a known attacker.
    void receiveHit(ActorRef attacker, u32 level, const Vec2d& dir, const Vec3d& pos, bool useLevelDamage,
                    u32 damage) override;

    // softCollisionRadius x the actor's vertical scale x softCollisionScale.
    virtual f32 getSoftCollisionRadius() const;

    // The ground-hazard pass.
    void updateMaterials();
    // Applies one edge's material; true when a punch was given.
    bool processMaterial(PolyLine* polyline, const PolyLineEdge* edge, const QD2_GameMaterial_Template* material);

    const QD2_AIComponent_Template* getReusedAITemplate() const;
    StickToPolylinePhysComponent* getStickComponent() const { return m_stickComponent; }
    i32 getLastPunchType() const { return m_lastPunchType; }
    const ActorRef& getLastRecordedAttacker() const { return m_lastRecordedAttacker; }
    bool isRewardGiven() const { return m_rewardGiven; }
    const QD2_EventSpawnReward* getRewardEvent() const { return m_rewardEvent; }
    bool areHitsDisabled() const { return m_hitsDisabled; }
    void setHitsDisabled(bool disabled) { m_hitsDisabled = disabled; }
    f32 getSoftCollisionScale() const { return m_softCollisionScale; }
    void setSoftCollisionScale(f32 scale) { m_softCollisionScale = scale; }

protected:
    StickToPolylinePhysComponent* m_stickComponent = nullptr;
    i32 m_lastPunchType = -1;
    QD2_EventSpawnReward* m_rewardEvent = nullptr;
    ActorRef m_lastRecordedAttacker;
    bool m_rewardGiven = false;
    bool m_hitsDisabled = false;
    f32 m_softCollisionScale = 1.0f;
};

class QD2_AIComponent_Template : public AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_AIComponent_Template, AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_AIComponent)

public:
    QD2_AIComponent_Template() = default;
    ~QD2_AIComponent_Template() override;

    bool m_reviveOnCheckpoint = true;
    bool m_keepStateOnCheckpoint = false;
    f32 m_softCollisionRadius = 0.0f;
    // Prototype of the reward request (owned); none: no reward.
    QD2_EventSpawnReward* m_spawnReward = nullptr;
    bool m_ignoreHarmfulMaterials = false;
    bool m_checkTouchingMaterials = false;
};
} // namespace ZOR
