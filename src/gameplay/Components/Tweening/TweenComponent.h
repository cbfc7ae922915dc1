#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Angle.h"
#include "core/math/Transform3d.h"
#include "engine/actors/ActorComponent.h"
#include "engine/blendTree/InputCriterias.h"
#include "gameplay/Components/Tweening/TweenCoordinates.h"

// Moves, turns and scales its actor along paths laid out relative to the
// actor's initial placement, played from the template's instruction sets,
// and fires the sets' actions on the way.

namespace ZOR
{
class Event;
class EventTrigger;
class LinkComponent;
class TweenComponent_Template;
class TweenInstruction;
class TweenInstruction_Template;

class TweenComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 None = 0xFFFFFFFFu;
    // A checkpoint replay runs a set's passes at once: at most this many
    // instructions per set (its pass count is cut to fit).
    static constexpr u32 MaxReplayedInstructions = 65536;
    // Passes one update may complete; the time beyond them is dropped (a
    // pass far shorter than the update's time, or an input asking a time
    // far beyond the set, would otherwise hold the frame).
    static constexpr u32 MaxPassesPerUpdate = 1024;

    enum Flag : u16
    {
        Flag_ApplyPosition = 0x1,
        Flag_ApplyAngle = 0x2,
        Flag_ApplyScale = 0x4,
        Flag_ApplyActions = 0x8,
        Flag_RetriggerPending = 0x10,
        Flag_SceneActivated = 0x20,
        Flag_Playing = 0x40,
        Flag_SetStarting = 0x80,
        Flag_Paused = 0x100,
    };

    // The runtime instructions of one set for this actor.
    struct InstructionSet
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(InstructionSet)

    public:
        InstructionSet() = default;
        // Copies the name and clones every instruction.
        InstructionSet(const InstructionSet& other);
        InstructionSet& operator=(const InstructionSet& other);
        ~InstructionSet();
        void clear();

        StringID m_name;
        vector<TweenInstruction*> m_instructions;
    };

    TweenComponent();
    ~TweenComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneActive() override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    void init();
    void initInstanceData();
    void initInstructionSets();
    void initInputs();
    void registerEvents();
    u32 getStartSetIndex() const;
    void selectStartSet();
    void queueSet(u32 set);
    void playNextTriggableSet();
    bool processTrigger(EventTrigger* trigger);
    void computeSyncOffset(bool keepPhase);
    void updatePreInstructionSets(f32 dt);
    void jumpToTime(const vector<TweenInstruction*>& instructions, f32 setTime);
    void applyCoordinates(const Transform3d& world, const TweenCoordinates& k, f32 setAngle);
    void initAABB();
    void growAABB();
    void growAABB(const Transform3d& world);
    void initPosition();
    void processRetriggerFromCheckpoint();
    void executeCurrentSetFull();
    void sendEventToChildren(Event* event);

    // The world initial transform: bound world initial position and angle,
    // unit scale, world initial flip.
    Transform3d getWorldInitialTransform() const;
    const TweenComponent_Template* getTemplate() const;
    const TweenComponent_Template* getActiveTemplate() const { return m_template; }
    const vector<InstructionSet>& getInstructionSets() const { return m_instructionSets; }
    const TweenCoordinates& getSetStartCoordinates() const { return m_setStartCoordinates; }
    const TweenCoordinates& getAppliedCoordinates() const { return m_appliedCoordinates; }
    bool hasFlag(u16 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u16 flag, bool on)
    {
        m_flags = on ? static_cast<u16>(m_flags | flag) : static_cast<u16>(m_flags & ~flag);
    }
    u32 getCurrentSet() const { return m_currentSet; }
    u32 getInstructionIndex() const { return m_instructionIndex; }
    u32 getLoopCount() const { return m_loopCount; }
    const Vec3d& getAnchorPos() const { return m_anchorPos; }
    f32 getAnchorAngle() const { return m_anchorAngle; }

    LinkComponent* m_linkComponent = nullptr;
    TweenComponent_Template* m_instanceTemplate = nullptr;
    bool m_autoStart = true;
    u32 m_groupId = None;
    StringID m_startSet;
    f32 m_startOffset = 0.0f;
    bool m_disableSync = false;
    bool m_triggered = false;
    const TweenComponent_Template* m_template = nullptr;
    vector<InstructionSet> m_instructionSets;
    f32 m_aabbMargin = 0.0f;
    u16 m_flags = Flag_ApplyPosition | Flag_ApplyAngle | Flag_ApplyScale | Flag_ApplyActions;
    u32 m_retriggerCount = 0;
    u32 m_currentSet = None;
    u32 m_preSetIndex = 0;
    u32 m_queuedSet = None;
    u32 m_loopCount = 0;
    u32 m_triggableCursor = None;
    u32 m_phase = 0;
    u32 m_instructionIndex = 0;
    f32 m_instructionTime = 0.0f;
    f32 m_syncOffset = 0.0f;
    f32 m_setTime = 0.0f;
    TweenCoordinates m_setStartCoordinates;
    TweenCoordinates m_currentCoordinates;
    TweenCoordinates m_appliedCoordinates;
    Vec3d m_anchorPos = Vec3d::Zero();
    f32 m_anchorAngle = 0.0f;
    InputList m_inputs;
    vector<u32> m_replayedSets;
    vector<TweenInstruction*> m_preSetInstructions;
    // The pass bound of one update has been logged for this component.
    bool m_passLimitLogged = false;

private:
    const char* ownerName() const;
    // True when `passes` completed passes of a set of that (positive)
    // duration reach the bound of one update with time left: the time is
    // dropped, once per component with the shared bound's line.
    bool passLimitReached(u32 passes, f32 setDuration);
    // Whether set i can run: an instance set mirroring a template set with
    // at least one instruction.
    bool isRunnable(u32 set) const;
    void finishSet(const Transform3d& world, u32 set);
    TweenInstruction* getPreSetInstruction(u32 index);
    // The first input of the event's id takes its value.
    template <typename E>
    void setInput(const E& event);
};

class TweenComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TweenComponent)

public:
    struct InstructionSet
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(InstructionSet)

    public:
        InstructionSet() = default;
        // Copies clone the instructions and events.
        InstructionSet(const InstructionSet& other);
        InstructionSet& operator=(const InstructionSet& other);
        ~InstructionSet();
        void clear();
        // Prepares the instructions and derives duration, sync factor,
        // loop, bounds and path box.
        void prepare();

        StringID m_name;
        vector<TweenInstruction_Template*> m_instructions;
        u32 m_iterations = 0;
        AngleAmount m_angle;
        Event* m_startEvent = nullptr;
        Event* m_stopEvent = nullptr;
        bool m_interruptible = false;
        bool m_triggable = false;
        StringID m_nextSet;
        ProceduralInputData m_input;
        f32 m_duration = 0.0f;
        f32 m_syncFactor = 0.0f;
        bool m_isClosedLoop = false;
        u32 m_nextSetIndex = TweenComponent::None;
        bool m_isBounded = false;
        AABB m_pathBox;
    };
    using InstructionSetList = vector<InstructionSet>;

    TweenComponent_Template() = default;
    ~TweenComponent_Template() override;

    void onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;

    InstructionSetList m_preInstructionSets;
    InstructionSetList m_instructionSets;
    bool m_autoStartSet = true;
    bool m_syncWithMetronome = false;
    u32 m_metronomeType = 0;
    bool m_applyPosition = true;
    bool m_applyAngle = true;
    bool m_applyScale = true;
    bool m_applyActions = true;
    bool m_saveTriggered = false;
    vector<InputDesc> m_inputs;
    vector<u32> m_triggableSets;
};
} // namespace ZOR
