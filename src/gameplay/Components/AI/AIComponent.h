#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"
#include "engine/actors/components/IUpdateFxInputCriteria.h"
#include "engine/sound/SoundComponent.h"

// Hosts the classic AI of an actor: a list of behaviours (owned) of which
// one runs at a time, the actor's health, faction and last hit, and the
// gravity sampled at the actor each frame for the behaviours and actions.
// Registers its actor with the AI manager so faction queries find it, and
// feeds the animation graph RandomN, Faction and Health.
//
// Behaviours are switched with setBehavior or EventChangeBehaviourQuery
// (by pointer or by name). A behaviour another component added (extern) is
// left only when the EventChangeExternBhvValidationQuery sent to the own
// actor comes back valid. Hits change nothing but the health and the last
// hit data; subclasses and behaviours react to the health.
//
// While a cinematic sequence holds the actor (EventSequenceActorActivate)
// the component does nothing in Update; events are still handled.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "AIComponent_Template", "registerToAIManager": true,
//    "faction": 0, "health": 100, "damageLevels": [5, 25, 50, 100],
//    "randomScaleVariation": 0}

namespace ZOR
{
class AIBehavior;
class AnimatedComponent;
class AnimLightComponent;
class FXControllerComponent;
class FxBankComponent;
class HitStim;
class PhantomComponent;
class SoundComponent;
class TemplateAIBehavior;
class AIComponent_Template;

class AIComponent : public ActorComponent,
                    public IUpdateAnimInputCriteria,
                    public IUpdateSoundInputCriteria,
                    public IUpdateFxInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AIComponent, ActorComponent, 0xB83B5C61u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 Input_RandomN = 0x0D051E3Du;
    static constexpr u32 Input_Faction = 0x7AEEE50Cu;
    static constexpr u32 Input_Health = 0xD89DD821u;
    static constexpr u32 NoHitLevel = 0xFFFFFFFFu;

    AIComponent() = default;
    // Deletes the behaviours onActorClearComponents did not.
    ~AIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onForceMove() override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override {}
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onDepthChanged(f32 oldDepth, f32 newDepth) override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void onResourceReady() override;
    void validate(bool& ok) override;
    // Writes RandomN, Faction and Health, then the current behaviour's.
    void updateAnimInput() override;
    void updateSoundInput() override;
    // Installed as the effect bank's input provider, it writes nothing (the
    // behaviours' effect inputs are not asked from here).
    void updateFxInput() override {}

    // ---- added virtual operations, in slot order
    // A behaviour has nothing more to do: an extern one returns through
    // onBehaviorExternFinished(false); otherwise subclasses decide.
    virtual void onBehaviorFinished();
    virtual void receiveHit(HitStim* stim, bool useLevelDamage, u32 damage);
    // Records the hit and takes the damage (the level's entry of the damage
    // table with useLevelDamage, else damage); health never goes below 0.
    virtual void receiveHit(ActorRef attacker, u32 level, const Vec2d& dir, const Vec3d& pos, bool useLevelDamage,
                            u32 damage);
    virtual void onBehaviorExternFinished(bool interrupted);
    // Faction and health from the template; no current behaviour.
    virtual void resetAI();
    // Whether a switch to behavior is accepted: it must be one of ours.
    virtual bool onChangeBehaviorQuery(AIBehavior* behavior);

    // ---- non-virtual
    void setBehavior(AIBehavior* behavior, bool restart = false);
    AIBehavior* createAiBehavior(const TemplateAIBehavior* behaviorTemplate);
    AIBehavior* createAndAddAiBehaviorExtern(const TemplateAIBehavior* behaviorTemplate);
    AIBehavior* getBehaviorFromName(const StringID& name) const;
    void setFaction(u32 faction);
    void computeRandomAnimNumber();
    void registerObjects();
    void unregisterObjects();

    const AIComponent_Template* getAITemplate() const;
    i32 getHealth() const { return m_health; }
    void setHealth(i32 health) { m_health = health; }
    u32 getFaction() const { return m_faction; }
    const Vec2d& getGravity() const { return m_gravity; }
    const Vec2d& getGravityDir() const { return m_gravityDir; }
    AIBehavior* getCurrentBehavior() const { return m_currentBehavior; }
    AIBehavior* getPreviousBehavior() const { return m_previousBehavior; }
    const vector<AIBehavior*>& getBehaviors() const { return m_behaviors; }
    f32 getRandomAnimNumber() const { return m_randomAnimNumber; }
    bool isRegistered() const { return m_registered; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    bool areBehaviorsInitialized() const { return m_behaviorsInitialized; }
    const ActorRef& getLastAttacker() const { return m_lastAttacker; }
    u32 getLastHitLevel() const { return m_lastHitLevel; }
    const Vec2d& getLastHitDir() const { return m_lastHitDir; }
    const Vec3d& getLastHitPos() const { return m_lastHitPos; }
    const Vec3d& getPosAtLastHit() const { return m_posAtLastHit; }
    AnimLightComponent* getAnimLightComponent() const { return m_animLightComponent; }
    AnimatedComponent* getAnimatedComponent() const { return m_animatedComponent; }
    PhantomComponent* getPhantomComponent() const { return m_phantomComponent; }
    FXControllerComponent* getFXControllerComponent() const { return m_fxController; }
    SoundComponent* getSoundComponent() const { return m_soundComponent; }

protected:
    void deleteBehaviors();

    AnimLightComponent* m_animLightComponent = nullptr;
    AnimatedComponent* m_animatedComponent = nullptr;
    PhantomComponent* m_phantomComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    FxBankComponent* m_fxBankComponent = nullptr;
    vector<AIBehavior*> m_behaviors;
    AIBehavior* m_currentBehavior = nullptr;
    AIBehavior* m_previousBehavior = nullptr;
    f32 m_randomAnimNumber = 0.0f;
    Vec2d m_gravity = Vec2d(0.0f, -1.0f);
    Vec2d m_gravityDir = Vec2d(0.0f, -1.0f);
    bool m_registered = false;
    u32 m_faction = 0;
    i32 m_health = 100;
    ActorRef m_lastAttacker;
    u32 m_lastHitLevel = NoHitLevel;
    Vec2d m_lastHitDir = Vec2d(0.0f, 0.0f);
    Vec3d m_lastHitPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_posAtLastHit = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_behaviorsInitialized = false;
    bool m_paused = false;
};

class AIComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AIComponent)

public:
    AIComponent_Template();
    ~AIComponent_Template() override = default;

    bool m_registerToAIManager = true;
    u32 m_faction = 0;
    i32 m_health = 100;
    // Damage for a hit of level 0, 1, 2, ...
    vector<u32> m_damageLevels;
    f32 m_randomScaleVariation = 0.0f;
};
} // namespace ZOR
