#pragma once

#include "core/math/Angle.h"
#include "core/string/StringID.h"
#include "gameplay/Components/AI/AIComponent.h"

// An animated object broken in stages. Hits lower the AI health; every
// (initial health / stage count) lost reaches one more stage, whose breaking
// animation plays in turn. When the last stage is reached by hits the
// object stops blocking (phantom and polylines off) and reports itself dead.
// Level data breaks or rebuilds it with EventBreakableBreak (animated, or at
// once) and asks its state with EventBreakableQuery.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "BreakableAIComponent_Template", ...the AI's fields...,
//    "reservedValue": 100, "frontDamage": -1, "backDamage": -1,
//    "lookAngleOffset": 0, "hitConeAngle": 0, "rebuildAnim": "",
//    "checkHitSide": true,
//    "destructionStages": [{"hitAnim": "", "breakAnim": "",
//                           "breakAnimFromBehind": "", "immediateAnim": ""}],
//    "brokenAnim": "", "brokenAnimFromBehind": "", "resetOnCheckpoint": false}

namespace ZOR
{
class BreakableAIComponent_Template;
class EventBreakableBreak;
class PolylineComponent;

class BreakableAIComponent : public AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BreakableAIComponent, AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    BreakableAIComponent() = default;
    ~BreakableAIComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onCheckpointLoaded() override;

    void processStim(HitStim* stim);
    void processBreakEvent(const EventBreakableBreak* event);
    // One stage on with that stage's immediate animation; collision stays.
    void setBrokenImmediate();
    // Starts the breaking animation of the next stage the damage calls for
    // (stages without one are passed over); whether something was started.
    bool playNextAvailableDestruction();
    // Collision off and EventDead to the own actor.
    void deactivateActor();

    const BreakableAIComponent_Template* getBreakableTemplate() const;
    u32 getStageCount() const;
    bool isBroken() const { return m_stagesReached == getStageCount(); }
    u32 getStageIndex() const { return m_stageIndex; }
    u32 getStagesReached() const { return m_stagesReached; }
    i32 getHitSide() const { return m_hitSide; }
    bool isPlayingStage() const { return m_isPlayingStage; }
    bool isBreakPending() const { return m_breakPending; }
    bool isRebuildPending() const { return m_rebuildPending; }
    bool isRebuilding() const { return m_isRebuilding; }

private:
    void setAnimation(const StringID& anim);
    void setDefaultAnimation();
    void setCollisionOn(bool on);
    void rebuildImmediate();
    // Stages the damage taken so far calls for; 0 without initial health.
    u32 computeStagesReached() const;

    PolylineComponent* m_polylineComponent = nullptr;
    u32 m_stageIndex = 0;
    u32 m_stagesReached = 0;
    i32 m_hitSide = 0;
    bool m_isPlayingStage = false;
    bool m_breakPending = false;
    bool m_rebuildPending = false;
    bool m_isRebuilding = false;
};

class BreakableAIComponent_Template : public AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BreakableAIComponent_Template, AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BreakableAIComponent)

public:
    static constexpr u32 UseLevelDamage = 0xFFFFFFFFu;

    struct DestructionStage
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(DestructionStage)

    public:
        // Played on a hit that reaches no new stage.
        StringID m_hitAnim;
        // Played when the stage is reached; without it the stage is skipped.
        StringID m_breakAnim;
        StringID m_breakAnimFromBehind;
        // Set at once by an immediate break.
        StringID m_immediateAnim;
    };

    BreakableAIComponent_Template() = default;
    ~BreakableAIComponent_Template() override = default;

    u32 m_reservedValue = 100;
    // Health lost by a hit from the front / from behind; UseLevelDamage
    // takes the damage of the hit's level.
    u32 m_frontDamage = UseLevelDamage;
    u32 m_backDamage = UseLevelDamage;
    Angle m_lookAngleOffset;
    // Not 0: hits further than this from the look axis are ignored.
    Angle m_hitConeAngle;
    StringID m_rebuildAnim;
    bool m_checkHitSide = true;
    vector<DestructionStage> m_destructionStages;
    StringID m_brokenAnim;
    StringID m_brokenAnimFromBehind;
    bool m_resetOnCheckpoint = false;
};
} // namespace ZOR
