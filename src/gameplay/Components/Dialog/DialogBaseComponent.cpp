#include "gameplay/Components/Dialog/DialogBaseComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
// The key of the activator when it is the only speaker.
const StringID k_dialogSpeakerKey("speaker");
// Hurry input is heeded only after this long in the dialogue.
constexpr f32 k_dialogHurryGrace = 1.0f;
// A linked actor carrying a DialogActorComponent takes part.
bool carriesDialogActor(const Actor* actor)
{
    return actor->GetComponent<DialogActorComponent>() != nullptr;
}
} // namespace

DialogBaseComponent::~DialogBaseComponent()
{
    stopListening();
}

void DialogBaseComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("useLocalisedText", m_useLocalisedText);
    serializer->Serialize("activatorIsSpeaker", m_activatorIsSpeaker);
    serializer->Serialize("startOnTrigger", m_startOnTrigger);
}

void DialogBaseComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // Placed-actor settings, never part of checkpoint data.
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("playOnce", m_playOnce);
        serializer->Serialize("loop", m_loop);
        serializer->Serialize("normalLetterDelay", m_normalLetterDelay);
        serializer->Serialize("hurryLetterDelay", m_hurryLetterDelay);
        serializer->Serialize("normalHoldTime", m_normalHoldTime);
        serializer->Serialize("hurryHoldTime", m_hurryHoldTime);
        serializer->Serialize("noAutoInit", m_noAutoInit);
    }
}

void DialogBaseComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    const auto* tpl = getTemplateAs<DialogBaseComponent_Template>();
    if (tpl == nullptr || tpl->m_startOnTrigger)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventStartDialog::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventInstructionDialogIsFinish::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBreakDialog::GetClassCRCStatic(), this);
}

void DialogBaseComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        auto* trigger = static_cast<EventTrigger*>(event);
        if (trigger->getActivated())
            processActivated(ActorRef(trigger->getActivator()));
    }
    else if (event->IsClassCRC(EventStartDialog::GetClassCRCStatic()))
        processActivated(ActorRef(event->getSender()));
    else if (event->IsClassCRC(EventInstructionDialogIsFinish::GetClassCRCStatic()))
        m_advance = true;
    else if (event->IsClassCRC(EventBreakDialog::GetClassCRCStatic()))
        processBreakDialog(static_cast<EventBreakDialog*>(event));
}

void DialogBaseComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (!m_listening)
    {
        if (ZInputManager* input = ZInputManager::getptr())
        {
            input->AddListener(this, ZInputManager::Category_Gameplay);
            m_listening = true;
        }
    }
    if (!m_initialised && !m_noAutoInit)
        initDialog(false);
}

void DialogBaseComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    stopListening();
}

void DialogBaseComponent::stopListening()
{
    if (!m_listening)
        return;
    if (ZInputManager* input = ZInputManager::getptr())
        input->RemoveListener(this);
    m_listening = false;
}

void DialogBaseComponent::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller, (void)value;
    if (!m_running || m_elapsed <= k_dialogHurryGrace)
        return;
    if (action.getId() == HurryActionId)
        m_hurryRequested = true;
    else if (action.getId() == NormalSpeedActionId)
        m_normalSpeedRequested = true;
}

Actor* DialogBaseComponent::getActorByName(const StringID& name) const
{
    auto it = m_participants.find(name.getId());
    if (it == m_participants.end())
        return nullptr;
    return it->second.getActor();
}

void DialogBaseComponent::sendToParticipants(Event* event)
{
    if (m_actor != nullptr)
        event->setSender(m_actor->getRef());
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it)
        if (Actor* actor = it->second.getActor())
            actor->onEvent(event);
}

void DialogBaseComponent::AccelSpeedDial(bool hurry)
{
    if (hurry)
        m_hurryRequested = false;
    else
        m_normalSpeedRequested = false;
    if (hurry && !(m_hurryAllowed && m_running))
        return;
    EventAccelDialog accel;
    accel.setHurry(hurry);
    accel.setLetterDelay(hurry ? m_hurryLetterDelay : m_normalLetterDelay);
    accel.setHoldTime(hurry ? m_hurryHoldTime : m_normalHoldTime);
    sendToParticipants(&accel);
}

void DialogBaseComponent::computeAABB()
{
    bool first = true;
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it)
    {
        Actor* actor = it->second.getActor();
        if (actor == nullptr)
            continue;
        if (first)
            m_groupBox = actor->getAABB();
        else
            m_groupBox.grow(actor->getAABB());
        first = false;
    }
}

bool DialogBaseComponent::everyoneIsReady()
{
    EventQueryReadyForDialog query;
    query.setReady(false);
    if (m_actor != nullptr)
        query.setSender(m_actor->getRef());
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it)
    {
        Actor* actor = it->second.getActor();
        if (actor == nullptr)
            return false;
        actor->onEvent(&query);
        if (!query.getReady() || !actor->isRunning())
            return false;
    }
    return true;
}

void DialogBaseComponent::processActivated(ActorRef activator)
{
    const auto* tpl = getTemplateAs<DialogBaseComponent_Template>();
    const bool activatorIsSpeaker = tpl != nullptr && tpl->m_activatorIsSpeaker;
    const bool validActivator = activator.isValid();
    if (activatorIsSpeaker && !validActivator)
        return;
    if (m_stopped)
    {
        m_stopped = false;
        m_advance = true;
    }
    if (m_running)
    {
        if (m_loop)
            return;
        if (activatorIsSpeaker && !m_participants.empty())
        {
            auto it = m_participants.find(k_dialogSpeakerKey.getId());
            if (it == m_participants.end() || it->second != activator)
            {
                m_participants.clear();
                m_participants.insert(k_dialogSpeakerKey.getId(), activator);
                AccelSpeedDial(false);
            }
        }
        return;
    }
    if (m_played && m_playOnce)
        return;
    if (activatorIsSpeaker)
    {
        m_participants.clear();
        m_participants.insert(k_dialogSpeakerKey.getId(), activator);
    }
    else if (m_initialised)
    {
        // Speakers spawned after the dialogue became active (the players,
        // the dog) were not there to be gathered: they join now.
        gatherLinkedSpeakers();
    }
    if (!everyoneIsReady())
        return;
    if (Actor* actor = activator.getActor())
        m_activatorDepth = actor->getDepth();
    m_elapsed = 0.0f;
    m_played = true;
    m_running = true;
    m_advance = true;
    setFirstInstruction();
    AccelSpeedDial(false);
}

void DialogBaseComponent::Update(f32 dt)
{
    if (!m_running || m_broken || m_stopped)
        return;
    m_elapsed += dt;
    computeAABB();
    if (m_hurryRequested)
        AccelSpeedDial(true);
    if (m_normalSpeedRequested)
        AccelSpeedDial(false);
    if (m_waiting)
    {
        if (m_waitTimer > 0.0f)
        {
            m_waitTimer -= dt;
            return;
        }
        m_waitTimer = 0.0f;
        m_waiting = false;
        m_advance = true;
    }
    if (m_advance)
    {
        if (!goToNextInstruction() && !m_loop)
            dialogFinished();
    }
}

bool DialogBaseComponent::goToNextInstruction()
{
    m_advance = false;
    return false;
}

void DialogBaseComponent::gatherLinkedSpeakers()
{
    if (m_linkComponent == nullptr)
        return;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Actor* child = links.getNextActor())
    {
        if (!carriesDialogActor(child))
            continue;
        const u32 key = child->getUserFriendlyID().getId();
        if (m_participants.find(key) == m_participants.end())
            m_participants.insert(key, ActorRef(child->getRef()));
    }
}

void DialogBaseComponent::initDialog(bool stop)
{
    gatherLinkedSpeakers();
    m_initialised = true;
    if (stop)
        m_running = false;
}

void DialogBaseComponent::endDialogSteps()
{
    AccelSpeedDial(false);
    EventEndDialog end;
    sendToParticipants(&end);
    m_running = false;
}

void DialogBaseComponent::dialogFinished()
{
    endDialogSteps();
}

void DialogBaseComponent::processBreakDialog(EventBreakDialog*)
{
    EventBreakDialog broken;
    sendToParticipants(&broken);
    stopListening();
    m_broken = true;
}
} // namespace ZOR
