#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// An object that gives way after being hit. The designer describes one or
// more hit sequences; each is a list of steps, and a step says which kinds of
// hit it accepts, which animation it plays, which events it sends to the
// linked children, which camera shake and pad rumble it triggers and how long
// its sequence then ignores hits. Every accepted hit advances its sequence by
// one step; when a sequence has played its last step the object is broken:
// it tells its own actor ("Destroy"), stops reacting to hits, switches its
// collision off when its break animation ends and, if asked, removes its
// actor. The broken state survives checkpoints and saves.

namespace ZOR
{
class AnimLightComponent;
class Event;
class LKF_EventHit;
class LinkComponent;
class PhantomComponent;

// One step of a hit sequence; it owns its events (copies are deep).
struct LKF_BreakableParams
{
    ZOR_DECLARE_SERIALIZE_STRUCT(LKF_BreakableParams)

public:
    LKF_BreakableParams() = default;
    LKF_BreakableParams(const LKF_BreakableParams& other);
    LKF_BreakableParams& operator=(const LKF_BreakableParams& other);
    ~LKF_BreakableParams();
    void clearEvents();

    i32 m_hitType = 0;
    StringID m_anim;
    vector<Event*> m_events;
    f32 m_cooldown = 0.5f;
    u32 m_cameraShake = 0;
    u32 m_padRumble = 0;
};

struct LKF_BreakableSequence
{
    ZOR_DECLARE_SERIALIZE_STRUCT(LKF_BreakableSequence)

public:
    vector<LKF_BreakableParams> m_steps;
    bool m_repeatStep = false;
    u32 m_stepIndex = 0;
    f32 m_cooldownTimer = 0.0f;
};

// The flat description of a single sequence that older data carries beside
// the sequences; it owns its events.
struct LKF_BreakableFlatDescription
{
    LKF_BreakableFlatDescription() = default;
    LKF_BreakableFlatDescription(const LKF_BreakableFlatDescription&) = delete;
    LKF_BreakableFlatDescription& operator=(const LKF_BreakableFlatDescription&) = delete;
    ~LKF_BreakableFlatDescription();
    void Serialize(CSerializerObject* serializer, u32 flags);

    i32 m_hitType = 0;
    i32 m_hitCount = 0;
    StringID m_anims[4];
    Event* m_events[4] = {nullptr, nullptr, nullptr, nullptr};
    StringID m_finalAnim;
    Event* m_finalEvent = nullptr;
    vector<Event*> m_finalEvents;
};

class LKF_Breakable : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Breakable, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 k_forcedBreak = 0xF29D394Fu;
    static constexpr u32 k_collisionOffMarker = 0xE6DD9AAEu;
    static constexpr u32 k_brokenEvent = 0xE495BC6Du;
    // Upper bound of the steps a flat description's hit count asks for.
    static constexpr u32 MaxFlatHitCount = 4096;

    LKF_Breakable() = default;
    ~LKF_Breakable() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onCheckpointLoaded() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    // Plays the animation with the restart flag; with restart the current
    // time is also reset at once.
    void setAnim(const StringID& anim, bool restart);

    bool isBroken() const { return m_broken; }
    // For tools and tests: broken without its hits.
    void setBroken(bool broken) { m_broken = broken; }
    vector<LKF_BreakableSequence>& getSequences() { return m_sequences; }
    const vector<LKF_BreakableSequence>& getConvertedSequences() const { return m_convertedSequences; }
    const StringID& getAnimDestroyedAtCheckpoint() const { return m_animDestroyedAtCheckpoint; }

    // Appends the sequences the flat description stands for to the
    // converted sequences.
    void convertFlatDescription(const LKF_BreakableFlatDescription& flat);

    // Instance data (public for tests and tools).
    bool m_destroyActorWhenBroken = false;

private:
    void onHit(const LKF_EventHit& hit);
    void disablePhantom();
    void sendGenericToSelf(const StringID& id);
    // Builds a sequence of convertedSequences.
    void fillInTable(i32 hitType, i32 count, const StringID& finalAnim, const vector<Event*>& finalEvents,
                     const StringID* anims, u32 animCount, Event* const* stepEvents, u32 stepEventCount, bool repeat);

    vector<LKF_BreakableSequence> m_sequences;
    vector<LKF_BreakableSequence> m_convertedSequences;
    StringID m_animDestroyedAtCheckpoint;
    bool m_broken = false;
    bool m_restorePending = false;
    bool m_registered = false;
    AnimLightComponent* m_animComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    PhantomComponent* m_phantomComponent = nullptr;
};

class LKF_Breakable_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Breakable_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Breakable)
};
} // namespace ZOR
