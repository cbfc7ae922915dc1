#pragma once

#include "core/container/map.h"
#include "core/math/AABB.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/ZInputManager.h"

// The common part of the dialogue components: the participants (the
// dialogue actors linked from the owner, or the activator as "speaker"),
// the start on a trigger or a start event, the advance from one
// instruction to the next, the player's hurry input, and the end and the
// break of the dialogue. Subclasses interpret the instructions.

namespace ZOR
{
class EventBreakDialog;
class LinkComponent;

class DialogBaseComponent : public ActorComponent, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogBaseComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Participants by name id, ordered by the id's value.
    using ParticipantMap = map<u32, ActorRef>;

    // Input actions: hurry the text, back to the normal speed.
    static constexpr u32 HurryActionId = 0x2EB8FCD8u;
    static constexpr u32 NormalSpeedActionId = 0xB232D74Bu;

    DialogBaseComponent() = default;
    ~DialogBaseComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override {}
    void onEvent(Event* event) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void validate(bool& ok) override { ok = true; }

    virtual void initDialog(bool stop);
    virtual void setFirstInstruction() {}
    // True when an instruction was started.
    virtual bool goToNextInstruction();
    virtual void dialogFinished();
    virtual void processActivated(ActorRef activator);
    virtual void processBreakDialog(EventBreakDialog* event);

    void Receive(u32 controller, f32 value, const StringID& action) override;

    // The participant's actor; null when the name is not a participant or
    // no longer resolves.
    Actor* getActorByName(const StringID& name) const;
    void AccelSpeedDial(bool hurry);
    void computeAABB();
    bool everyoneIsReady();

    const ParticipantMap& getParticipants() const { return m_participants; }
    bool isPlayed() const { return m_played; }
    bool isRunning() const { return m_running; }
    bool isBroken() const { return m_broken; }
    bool isStopped() const { return m_stopped; }
    bool isWaiting() const { return m_waiting; }
    bool isHurryAllowed() const { return m_hurryAllowed; }
    bool isListening() const { return m_listening; }
    bool isInitialised() const { return m_initialised; }
    bool getAdvance() const { return m_advance; }
    f32 getElapsed() const { return m_elapsed; }
    f32 getWaitTimer() const { return m_waitTimer; }
    const AABB& getGroupBox() const { return m_groupBox; }
    f32 getActivatorDepth() const { return m_activatorDepth; }

    // Instance settings (placed-actor data).
    bool m_playOnce = true;
    bool m_loop = false;
    f32 m_normalLetterDelay = 0.05f;
    f32 m_hurryLetterDelay = 0.001f;
    f32 m_normalHoldTime = 1.0f;
    f32 m_hurryHoldTime = 0.5f;
    bool m_noAutoInit = false;

protected:
    // Sends the event to each participant that resolves, in map order, the
    // dialogue's actor as sender.
    void sendToParticipants(Event* event);
    void stopListening();
    void endDialogSteps();
    // Adds the linked actors carrying a DialogActorComponent that are not
    // participants yet, by their user-friendly name.
    void gatherLinkedSpeakers();

    ParticipantMap m_participants;
    LinkComponent* m_linkComponent = nullptr;
    bool m_hurryAllowed = false;
    bool m_played = false;
    bool m_running = false;
    bool m_advance = false;
    bool m_listening = false;
    bool m_broken = false;
    bool m_initialised = false;
    bool m_waiting = false;
    f32 m_waitTimer = 0.0f;
    bool m_stopped = false;
    f32 m_elapsed = 0.0f;
    AABB m_groupBox;
    f32 m_activatorDepth = 0.0f;
    bool m_hurryRequested = false;
    bool m_normalSpeedRequested = false;
};

class DialogBaseComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogBaseComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DialogBaseComponent)

public:
    DialogBaseComponent_Template() = default;
    ~DialogBaseComponent_Template() override = default;

    bool m_useLocalisedText = false;
    bool m_activatorIsSpeaker = false;
    bool m_startOnTrigger = true;
};
} // namespace ZOR
