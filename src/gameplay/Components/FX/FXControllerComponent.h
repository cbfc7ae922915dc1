#pragma once

#include "core/container/vector.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/UI/FXControl.h"
#include "engine/actors/ActorComponent.h"

// FXControllerComponent: the one place through which gameplay starts and
// stops its actor's audiovisual effects. The template names effect controls
// (FXControl); playing a control starts its sounds on the actor's
// SoundComponent and its particle effects on the actor's FxBankComponent and
// gives back a handle, with which the caller moves, turns, attaches, queries
// or stops the effect. Handles are sequential and never reused; -1 is "no
// effect" and every handle operation accepts it (or a stale handle) and does
// nothing.
//
// Every started effect is an instance; instances that no longer play are
// collected by the next update. The controller also plays the template's
// default effect while the actor is active and its trigger effect while an
// EventTrigger is on, stops effects bound to an animation when that
// animation changes, answers the effect events of its actor, and plays
// feedback effects chosen by the feedback configuration from the actor's
// tags, an action and the tags of a game material or of another actor.
//
// The template's feedback tags are also read by the effect banks
// (ActorComponentHooks::fxControllerFeedbackNames).

namespace ZOR
{
class Actor_Template;
class AnimLightComponent;
class Event;
class FxBankComponent;
class FxBankComponent_Template;
class GameMaterial_Template;
class GraphicComponent;
class SoundComponent;
class ZOR_ParticleGenerator;
class Color;
// The sound engine's id of one playing sound (the audio adapter's).
enum SoundPlayingID : u32;

class FXControllerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FXControllerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidHandle = 0xFFFFFFFFu;

    // One started effect.
    struct FXInstance
    {
        // Null: a free slot.
        const FXControl* m_control = nullptr;
        // One per started sound, 0 for one that did not start.
        vector<SoundPlayingID> m_soundIds;
        // One FX-bank handle per effect name, -1 for one that did not start.
        vector<u32> m_fxHandles;
        // One -1 per valid fluid name: fluid effects only reserve slots.
        vector<u32> m_fluidSlots;
        i32 m_playMode = 0;
        u32 m_handle = InvalidHandle;
    };

    // An animation-bound instance, stopped when its animation changes.
    struct Fx
    {
        StringID m_name;
        StringID m_anim;
        u32 m_handle = InvalidHandle;
    };

    FXControllerComponent();
    ~FXControllerComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    bool keepAlive() override { return m_anyPlaying; }
    void Update(f32 dt) override;
    void onSceneActive() override {}
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onCheckpointLoaded() override {}
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void onUnloadResources() override;
    void onResourceReady() override;

    // ---- direct plays and handle operations
    // Plays the named control; its handle, or -1 (unknown name, refused, or
    // nothing started).
    u32 playFX(StringID name);
    // As above, then places the effect (setFXPosFromHandle).
    u32 playFX(StringID name, const Vec3d& pos, bool actorDepth);
    // Stops the instance's sounds (unless the control keeps them) and
    // effects; the instance goes at the next update. The last argument is
    // not used.
    void stopFXFromHandle(u32 handle, bool stopFlag, bool immediate, bool unused = false);
    // Stops every instance of the named control (and forgets their
    // animation bindings).
    void stopFXFromName(StringID name, bool immediate);
    // Stops every instance, then every animation-bound one left, whose names
    // leave the once list.
    void stopAllFX(bool listFlag, bool stopFlag, bool immediate);
    // Places the effects at pos: with the actor's depth (actorDepth) or with
    // pos's own.
    void setFXPosFromHandle(u32 handle, const Vec3d& pos, bool actorDepth);
    void setFXAngleFromHandle(u32 handle, f32 angle);
    // A bone index of -1 changes nothing.
    void attachToBoneFromHandle(u32 handle, u32 boneIndex);
    bool isPlayingFromHandle(u32 handle);
    bool isPlayingFromName(StringID name);
    // Appends the live particle generators of the instance.
    void getParticleGeneratorsFromHandle(u32 handle, vector<ZOR_ParticleGenerator*>& out) const;
    // The template's control of that name, or null.
    const FXControl* getFXControlFromName(const StringID& name) const;
    // The sound GUID of the named control's first valid sound, or -1.
    u32 getWwiseGUID(StringID name) const;

    // ---- feedback and material plays
    // The feedback effect of the action on the material (the current
    // material when none is given), falling back to the direct play.
    u32 playMaterialFX(StringID name, const GameMaterial_Template* material);
    u32 playMaterialFX(StringID name, StringID anim, const GameMaterial_Template* material);
    // The feedback effect between two live actors that both carry an effect
    // controller, played on this controller; -1 otherwise.
    u32 playFeedback(const ObjectRef& actorA, const StringID& action, const ObjectRef& actorB, const StringID& anim);

    // ---- default and trigger effects
    void startDefaultFx();
    void startTriggerFx();
    // Cleared by other components to keep the default effect off.
    void setDefaultFxEnabled(bool enabled) { m_defaultFxEnabled = enabled; }
    bool isDefaultFxEnabled() const { return m_defaultFxEnabled; }

    // ---- state
    u32 getInstanceCount() const { return m_instanceCount; }
    const FXInstance& getInstanceAt(u32 index) const { return m_instances[index]; }
    // The index of the handle's instance, or -1.
    u32 findInstance(u32 handle) const;
    u32 getNextHandle() const { return m_nextHandle; }
    // Where the handle count goes on (tests reach its end this way).
    void setNextHandle(u32 next) { m_nextHandle = next; }
    const vector<StringID>& getOnceNames() const { return m_onceNames; }
    const vector<Fx>& getStopList() const { return m_stopList; }
    u32 getTriggerHandle() const { return m_triggerHandle; }
    u32 getDefaultHandle() const { return m_defaultHandle; }
    bool isTriggerActive() const { return m_triggerActive; }
    bool isDead() const { return m_dead; }
    bool getSavedFlag1() const { return m_savedFlag1; }
    bool getSavedFlag2() const { return m_savedFlag2; }

    // The game material under the actor (invalid: none) and, over a frieze,
    // that frieze's material record (not owned); written by the owner's
    // ground-material update, read by the effects that depend on the ground.
    const StringID& getMaterialId() const { return m_currentMaterial; }
    void setMaterialId(const StringID& id) { m_currentMaterial = id; }
    const GameMaterial_Template* getMaterialRecord() const { return m_materialRecord; }
    void setMaterialRecord(const GameMaterial_Template* record) { m_materialRecord = record; }
    // The colour the feedback plays of controls with useCustomPrimitiveParam
    // hand to the FX bank (not owned; null: none).
    const Color* getCustomPrimitiveParams() const { return m_customPrimitiveParams; }
    void setCustomPrimitiveParams(const Color* params) { m_customPrimitiveParams = params; }

    // ---- index-based internals
    void stopFXFromIndex(u32 index, bool stopFlag, bool immediate);
    void setFXPosFromIndex(u32 index, const Vec3d& pos, bool actorDepth);
    void setFXAngleFromIndex(u32 index, f32 angle);
    void attachToBoneFromIndex(u32 index, u32 boneIndex);
    bool isPlayingFromIndex(u32 index);
    bool isSoundPlayingFromIndex(u32 index) const;
    bool isParticlePlayingFromIndex(u32 index) const;

private:
    u32 acquireFXInstance();
    void releaseFXInstanceFromIndex(u32 index);
    void removeFromStopListFromIndex(u32 index);
    u32 playFXInternal(StringID name, StringID anim);
    u32 playFeedbackInternal(const vector<StringID>& actorTags, const StringID& action,
                             const vector<StringID>& targetTags, const StringID& anim);
    // Refuses a play: the instance goes, -1.
    u32 refusePlay(u32 index);
    // Steps 3 and 4 of the animation checks shared by both plays: false when
    // the animation component has no animation playing.
    bool animationPlaying() const;
    void removeOnceName(StringID name);
    void processEvent(Event* event);

    SoundComponent* m_soundComponent = nullptr;
    FxBankComponent* m_fxBankComponent = nullptr;
    GraphicComponent* m_fluidBankComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;

    // Parallel arrays: m_keys[i] is the handle of m_instances[i]. Slots at
    // and past m_instanceCount are free and keep their storage, so that
    // steady plays and stops allocate nothing.
    vector<u64> m_keys;
    vector<FXInstance> m_instances;
    u32 m_instanceCount = 0;
    u32 m_nextHandle = 0;
    vector<StringID> m_onceNames;
    vector<Fx> m_stopList;
    vector<StringID> m_pendingAnimChanges;
    StringID m_currentMaterial;
    const GameMaterial_Template* m_materialRecord = nullptr;
    const Color* m_customPrimitiveParams = nullptr;
    u32 m_triggerHandle = InvalidHandle;
    u32 m_defaultHandle = InvalidHandle;
    bool m_dead = false;
    bool m_anyPlaying = false;
    bool m_triggerActive = false;
    bool m_defaultFxEnabled = true;
    bool m_savedFlag1 = false;
    bool m_savedFlag2 = false;
};

class FXControllerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FXControllerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FXControllerComponent)

public:
    FXControllerComponent_Template() = default;
    ~FXControllerComponent_Template() override = default;

    // Drops unnamed and repeated controls, maps the others by name, computes
    // their capabilities and spreads the depths of the bank effects they
    // name (see the .cpp).
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    const vector<StringID>& getFeedbackTags() const { return m_feedbackTags; }
    // The control of that name (after load), or null.
    const FXControl* findControl(StringID name) const;

    vector<StringID> m_feedbackTags;
    // The actor's playable effects, by name.
    vector<FXControl> m_controls;
    StringID m_triggerFx;
    StringID m_defaultFx;

private:
    // Indices into m_controls, keyed by name (filled at load).
    vector<StringID> m_controlNames;
    vector<u32> m_controlIndices;
};

// The feedback names of an actor template's effect controller, appended to
// names (none without a controller); the engine's effect banks read them.
void collectFxControllerFeedbackNames(const Actor_Template& actorTemplate, vector<StringID>& names);
} // namespace ZOR
