#include "gameplay/Components/Misc/InputTimelineComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void InputTimelineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("maxFrames", m_maxFrames);
    serializer->Serialize("frameParameter", m_frameParameter);
}

InputTimelineComponent::~InputTimelineComponent()
{
    // Destroyed without onStartDestroy (an actor that never finished
    // loading): no manager may keep calling it.
    listenToLocks(false);
    listen(false);
    clearTimeline();
}

void InputTimelineComponent::listenToLocks(bool on)
{
    EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
    if (events == nullptr || on == m_listensToLocks)
        return;
    if (on)
        events->registerEvent(EventLockPlayers::GetClassCRCStatic(), this);
    else
        events->unregisterEvent(EventLockPlayers::GetClassCRCStatic(), this);
    m_listensToLocks = on;
}

void InputTimelineComponent::listen(bool on)
{
    ZInputManager* input = ZInputManager::getptr();
    if (input == nullptr || on == registered)
        return;
    if (on)
        input->AddListener(this, ZInputManager::Category_Gameplay);
    else
        input->RemoveListener(this);
}

void InputTimelineComponent::clearTimeline()
{
    for (InputFrameData* frame : m_timeline)
        delete frame;
    m_timeline.clear();
    m_currentFrame = 0;
}

void InputTimelineComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor != nullptr)
        m_actor->registerEvent(InputFrameData::GetClassCRCStatic(), this);
    listenToLocks(true);
    listen(true);
}

void InputTimelineComponent::onStartDestroy(bool hotReload)
{
    listenToLocks(false);
    clearTimeline();
    listen(false);
    ActorComponent::onStartDestroy(hotReload);
}

void InputTimelineComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventLockPlayers::GetClassCRCStatic()))
        return; // recorded frames are accepted and ignored
    const EventLockPlayers* lock = static_cast<const EventLockPlayers*>(event);
    m_locked = lock->getLock() && lock->getLockInputs();
    listen(!m_locked);
}

void InputTimelineComponent::Receive(u32, f32, const StringID&) {}

bool InputTimelineComponent::ReceiveAll(u32, vector<ZAction, MemoryId::mId_Vector>&, StringID&)
{
    // Frames are recorded only for m_controllerId (0xFFFFFFFF, no real
    // controller), each following the timeline's first frame; with the
    // timeline empty nothing is recorded, and the frame stays with the
    // other listeners.
    return false;
}
} // namespace ZOR
