#include "engine/sequenceplayer/SequencePlayerComponent.h"

#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/AnimationHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/physics/PhysShapes.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySound_evt.h"
#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Resources are prefetched at most this far ahead of the current frame, and
// no further than the resource manager keeps unused resources.
constexpr i32 k_sequencePrefetchLookAhead = 120;

i32 sequencePrefetchLookAhead()
{
    const ResourceManager* resources = Singletons::m_this != nullptr ? Singletons::m_this->m_resourceManager : nullptr;
    if (resources == nullptr)
        return k_sequencePrefetchLookAhead;
    const f32 frames = resources->getUnloadDelay(ResourceManager::StateMode_Default) * 60.0f;
    if (!(frames < static_cast<f32>(k_sequencePrefetchLookAhead)))
        return k_sequencePrefetchLookAhead;
    return frames > 0.0f ? static_cast<i32>(frames) : 0;
}

// The game pauses by switching update layers off.
bool isUpdateLayerPaused(const Actor* actor)
{
    WorldManager* worlds = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr;
    const WorldUpdateElement* element = actor != nullptr ? actor->getWorldUpdateElement() : nullptr;
    if (worlds == nullptr || element == nullptr || element->getUpdateLayer() >= WorldUpdateLayer_Count)
        return false;
    return !worlds->getWorldUpdate().getLayer(element->getUpdateLayer()).isActive();
}

bool sequenceEventPlays(const SequenceEvent* event)
{
    return event->isEnabled() && !event->getTemplate()->isDisableForTesting();
}
} // namespace

void SequencePlayerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("animCommitParam", m_animCommitParam);
    serializer->Serialize("prefetchEnabled", m_prefetchEnabled);
    serializer->Serialize("useShape", m_useShape);
    if (serializer->OpenGroup("shape"))
    {
        m_shape.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("setAABB", m_setAABB);
}

SequencePlayerComponent::SequencePlayerComponent()
{
    setState(State_Stopped);
}

SequencePlayerComponent::~SequencePlayerComponent()
{
    stop();
    if (m_alwaysActiveCount != 0)
        World::setPickableAlwaysActive(m_actor, false);
    for (SequenceEvent* event : m_events)
        delete event;
    delete m_factSource;
}

void SequencePlayerComponent::init(const SequencePlayerComponent_Template* sequenceTemplate)
{
    m_sequenceTemplate = sequenceTemplate;
    for (SequenceEvent* event : m_events)
        delete event;
    m_events.clear();
    m_eventsByEnd.clear();
    m_activeEvents.clear();
    if (sequenceTemplate == nullptr)
        return;
    // A negative length (or not a number) is read as 2 s; one beyond the
    // frame range saturates.
    const f32 seconds = sequenceTemplate->m_timeSeconds >= 0.0f ? sequenceTemplate->m_timeSeconds : 2.0f;
    m_timeFrames = Math::checkedFloatToInt<i32>(seconds / SequenceEvent_Template::FrameDuration);
    for (SequenceEvent_Template* eventTemplate : sequenceTemplate->getEvents())
    {
        if (SequenceEvent* event = SqEvtMapping::create(this, eventTemplate))
            m_events.push_back(event);
    }
    // The active table holds each event at most once, and each animation
    // event names at most one actor: sized here, a frame never grows them.
    u32 animEvents = 0;
    for (const SequenceEvent* event : m_events)
    {
        const i32 type = event->getType();
        if (type == SequenceEventType_PlayAnim || type == SequenceEventType_PlayAnim3D)
            ++animEvents;
    }
    m_activeEvents.reserve(m_events.size());
    m_animControlledActors.reserve(animEvents);
    m_eventsByEnd = m_events;
    std::stable_sort(m_eventsByEnd.begin(), m_eventsByEnd.end(),
                     [](const SequenceEvent* a, const SequenceEvent* b)
                     {
                         const SequenceEvent_Template* ta = a->getTemplate();
                         const SequenceEvent_Template* tb = b->getTemplate();
                         const i32 endA = sequenceFrameSum(ta->m_startFrame, ta->m_duration, 0);
                         const i32 endB = sequenceFrameSum(tb->m_startFrame, tb->m_duration, 0);
                         if (endA != endB)
                             return endA > endB;
                         return ta->m_trackIndex > tb->m_trackIndex;
                     });
    m_disablePlayers = sequenceTemplate->m_disablePlayers;
    m_spawnedActorsReady = false;
}

void SequencePlayerComponent::onActorLoaded(Pickable::HotReloadType type)
{
    ActorComponent::onActorLoaded(type);
    init(getTemplateAs<SequencePlayerComponent_Template>());
    refreshLimitFrameSequence();
    refreshEnableEventsByChannel();
    if (m_actor != nullptr)
    {
        const u32 events[] = {EventSequenceControl::GetClassCRCStatic(),
                              EventEndWait::GetClassCRCStatic(),
                              EventTrigger::GetClassCRCStatic(),
                              EventSkipSequence::GetClassCRCStatic(),
                              EventSequenceActorSaveZ::GetClassCRCStatic(),
                              EventSequenceActivatePlayers::GetClassCRCStatic(),
                              EventSequenceSpeedChange::GetClassCRCStatic(),
                              EventSequenceEnableTrack::GetClassCRCStatic(),
                              EventSequenceFade::GetClassCRCStatic(),
                              EventGoToMainMenu::GetClassCRCStatic()};
        for (u32 classId : events)
            m_actor->registerEvent(classId, this);
        // The player-placing event is the gameplay layer's own; a program
        // without that layer has none.
        if (const u32 setPlayerPos = sequencePlayerHooks().setPlayerPosEventClass; setPlayerPos != 0)
            m_actor->registerEvent(setPlayerPos, this);
        forceLinkActorByObjectPath(ObjectPath(String8("myself")), m_actor->getRef());
    }
    if (m_sequenceTemplate != nullptr && m_sequenceTemplate->m_autoStart)
        requestStart();
    computeAABB();
}

void SequencePlayerComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    allActorsSpawn();
}

void SequencePlayerComponent::onResourceLoaded()
{
    ActorComponent::onResourceLoaded();
    checkSpwanActors();
}

void SequencePlayerComponent::onCheckpointLoaded()
{
    const bool autoStart = m_sequenceTemplate != nullptr && m_sequenceTemplate->m_autoStart;
    if (autoStart != m_startRequested)
    {
        m_startRequested = autoStart;
        setAlwaysActive(autoStart);
    }
    m_resumeFrame = -1;
}

void SequencePlayerComponent::onBecomeActive()
{
    if (m_stateBeforeInactive == State_Playing && !m_startRequested)
        requestStart();
    if (m_useShape)
        m_shape.onBecomeActive(this);
}

void SequencePlayerComponent::onBecomeInactive()
{
    m_stateBeforeInactive = m_state;
    m_resumeFrame = m_currentFrame;
    m_cameraTrajectoryEvent = nullptr;
    stop();
    if (m_useShape)
        m_shape.onBecomeInactive(this);
}

void SequencePlayerComponent::onSceneInactive()
{
    if (m_state != State_Stopped)
        stop();
}

void SequencePlayerComponent::requestStart()
{
    if (!m_startRequested)
        setAlwaysActive(true);
    m_startRequested = true;
}

void SequencePlayerComponent::Update(f32 dt)
{
    computeAABB();
    // The whole player waits for the actors it binds (spawned ones too), and
    // holds while its actor's update layer is paused.
    if (!checkSpwanActors() || isUpdateLayerPaused(m_actor))
        return;
    if (m_startRequested)
    {
        start();
        m_startRequested = false;
        setAlwaysActive(false);
        if (m_resumeFrame >= 0)
        {
            // A resume frame serves one start: a later start (the end of a
            // wait, a trigger, a skip while paused) must not jump back.
            const i32 frame = m_resumeFrame;
            m_resumeFrame = -1;
            setCurrentFrame(frame, false, true, true, false);
        }
        if (!checkSpwanActors())
            return;
    }
    if (m_state == State_Paused)
    {
        updateSkip();
        return;
    }
    if (m_state == State_Stopped)
    {
        m_time = 0.0f;
        m_currentFrame = 0;
        return;
    }
    f32 step = dt * m_speed;
    if (m_sequenceTemplate != nullptr && m_sequenceTemplate->m_ignoreTimeFactor)
    {
        const f32 timeFactor = m_actor != nullptr ? m_actor->getTimeFactor() : 1.0f;
        const auto speedFactor = ZOR_HOOK(animationHooks(), speedFactor);
        const f32 gameSpeed = speedFactor != nullptr ? speedFactor() : 1.0f;
        if (timeFactor * gameSpeed != 0.0f)
            step /= timeFactor * gameSpeed;
    }
    m_time += step;
    const i32 target = sequenceSecondsToFrames(m_time);
    if (target == m_currentFrame)
    {
        updatePlaying();
        return;
    }
    const i32 direction = target > m_currentFrame ? 1 : -1;
    for (;;)
    {
        const i32 frame = sequenceFrameSum(m_currentFrame, direction, 0);
        m_currentFrame = frame;
        updatePlaying();
        if (m_currentFrame != frame || m_state != State_Playing || frame == target)
            break;
    }
}

void SequencePlayerComponent::updatePlaying()
{
    if (m_currentFrame >= m_lastFrame)
    {
        if (m_pauseAtEnd)
            setState(State_Paused);
        else
            stop();
        return;
    }
    if (m_currentFrame < m_firstFrame)
        return;
    m_pendingGoto = NoGoto;
    m_visitedGotos.clear();
    fillActiveEventsTable(false);
    for (u32 i = 0; i < m_activeEvents.size(); ++i)
        m_activeEvents[i]->forceCurrentFrame(m_currentFrame);
    commitAnimControlledActors();
    updateSkip();
    gotoFrameDo();
}

bool SequencePlayerComponent::isInActiveTable(const SequenceEvent* event) const
{
    return std::find(m_activeEvents.begin(), m_activeEvents.end(), event) != m_activeEvents.end();
}

void SequencePlayerComponent::fillActiveEventsTable(bool audioFlag)
{
    m_animControlledActors.clear();
    m_activeEvents.clear();
    for (u32 i = 0; i < m_eventsByEnd.size(); ++i)
    {
        SequenceEvent* event = m_eventsByEnd[i];
        if (event->isActive() && (!event->getTemplate()->holdsFrame(m_currentFrame) || !sequenceEventPlays(event)))
            event->onBecomeInactive();
    }
    if (m_state == State_Stopped)
    {
        for (u32 i = 0; i < m_eventsByEnd.size(); ++i)
        {
            if (m_eventsByEnd[i]->isActive())
                m_eventsByEnd[i]->onBecomeInactive();
        }
        return;
    }
    m_prefetchFrame = std::min(std::max(m_prefetchFrame, m_currentFrame),
                               sequenceFrameSum(m_currentFrame, sequencePrefetchLookAhead(), 0));
    for (u32 i = 0; i < m_events.size(); ++i)
        m_events[i]->prefetchResources(-1);
    bool ready = true;
    for (u32 i = 0; i < m_events.size(); ++i)
    {
        SequenceEvent* event = m_events[i];
        const SequenceEvent_Template* eventTemplate = event->getTemplate();
        const i32 start = eventTemplate->getStartFrame();
        const i32 end = eventTemplate->getEndFrame();
        if (!sequenceEventPlays(event) || end <= m_currentFrame)
            continue;
        if (m_prefetchEnabled && start <= m_prefetchFrame && m_prefetchFrame <= end)
            ready = event->prefetchResources(m_prefetchFrame) && ready;
        if (m_currentFrame < start || isInActiveTable(event))
            continue;
        if (event->isActive() &&
            !(event->isEventAlwaysActive() || (audioFlag && event->getType() == SequenceEventType_PlayWwise)))
            continue;
        m_activeEvents.push_back(event);
        event->init(m_actor);
        if (!event->isActive())
            event->onBecomeActive();
    }
    if (m_prefetchEnabled && ready)
        m_prefetchFrame = sequenceFrameSum(m_prefetchFrame, 2, 0);
    // The animation events' actors start the frame with empty lists: the
    // events of the frame add to them, and the commit plays them blended.
    for (u32 i = 0; i < m_activeEvents.size(); ++i)
    {
        SequenceEvent* event = m_activeEvents[i];
        if (event->getType() == SequenceEventType_PlayAnim && sequenceEventPlays(event))
            static_cast<PlayAnim_evt*>(event)->resetSubAnimsToPlay();
    }
}

void SequencePlayerComponent::setCurrentFrame(int frame, bool toPaused, bool stopSounds, bool refresh, bool audioFlag)
{
    if (m_settingFrame || !checkSpwanActors())
        return;
    if (m_state == State_Stopped)
        disablePlayersNow();
    if (toPaused)
        setState(State_Paused);
    m_currentFrame = frame;
    m_time = static_cast<f32>(frame) * SequenceEvent_Template::FrameDuration;
    if (!refresh)
        return;
    m_settingFrame = true;
    m_activeEvents.clear();
    fillActiveEventsTable(audioFlag);
    const u32 count = m_activeEvents.size();
    for (u32 i = 0; i < m_activeEvents.size() && m_activeEvents.size() >= count; ++i)
    {
        // A jump that asks for silence stops the sounds instead of forcing them.
        if (stopSounds && m_activeEvents[i]->IsClassCRC(PlaySound_evt::GetClassCRCStatic()))
            static_cast<PlaySound_evt*>(m_activeEvents[i])->forceStop();
        else
            m_activeEvents[i]->forceCurrentFrame(frame);
    }
    completeSetFrame(frame);
    commitAnimControlledActors();
    gotoFrameDo();
    m_settingFrame = false;
}

void SequencePlayerComponent::gotoFrameDo()
{
    if (m_pendingGoto == NoGoto)
        return;
    const i32 frame = m_pendingGoto;
    m_pendingGoto = NoGoto;
    if (std::find(m_visitedGotos.begin(), m_visitedGotos.end(), frame) != m_visitedGotos.end())
        return;
    m_visitedGotos.push_back(frame);
    setCurrentFrame(frame, false, true, true, false);
}

bool SequencePlayerComponent::getLabelFrame(const String8& name, i32& frame) const
{
    for (const SequenceEvent* event : m_events)
    {
        if (event->getType() != SequenceEventType_Label)
            continue;
        const String8& label = static_cast<const Label_evt*>(event)->getLabelName();
        if (label.getLen() == name.getLen() && label == name)
        {
            frame = event->getTemplate()->m_startFrame;
            return true;
        }
    }
    return false;
}

void SequencePlayerComponent::refreshLimitFrameSequence()
{
    m_firstFrame = NoFrame;
    m_lastFrame = NoFrame;
    for (u32 i = 0; i < m_events.size(); ++i)
    {
        const SequenceEvent_Template* eventTemplate = m_events[i]->getTemplate();
        if (i == 0 || eventTemplate->getStartFrame() < m_firstFrame)
            m_firstFrame = eventTemplate->getStartFrame();
        if (i == 0 || eventTemplate->getEndFrame() > m_lastFrame)
            m_lastFrame = eventTemplate->getEndFrame();
    }
}

void SequencePlayerComponent::refreshEnableEventsByChannel()
{
    vector<StringID, MemoryId::mId_Vector> channels;
    if (auto activeChannels = ZOR_HOOK(sequencePlayerHooks(), activeChannels))
        activeChannels(channels);
    for (SequenceEvent* event : m_events)
    {
        const StringID& channel = event->getTemplate()->getChannelId();
        event->setEnabled(!channel.isValid() || std::find(channels.begin(), channels.end(), channel) != channels.end());
    }
}

bool SequencePlayerComponent::actorIsSequencePlayer(const StringID& id, u32& playerIndex)
{
    playerIndex = 0xFFFFFFFFu;
    vector<StringID, MemoryId::mId_Vector> channels;
    if (auto activeChannels = ZOR_HOOK(sequencePlayerHooks(), activeChannels))
        activeChannels(channels);
    for (u32 i = 0; i < channels.size(); ++i)
    {
        if (channels[i] == id)
        {
            playerIndex = i;
            return true;
        }
    }
    return false;
}

void SequencePlayerComponent::enableEventsWithTrackName(const String8& name, bool enable)
{
    if (name.isEmpty() || m_sequenceTemplate == nullptr)
        return;
    vector<u32, MemoryId::mId_Vector> tracks;
    for (u32 i = 0; i < m_sequenceTemplate->m_tracks.size(); ++i)
    {
        const String8& track = m_sequenceTemplate->m_tracks[i].m_name;
        if (track.getLen() == name.getLen() && track == name)
            tracks.push_back(i);
    }
    for (SequenceEvent* event : m_events)
    {
        if (std::find(tracks.begin(), tracks.end(), event->getTemplate()->m_trackIndex) != tracks.end())
            event->setEnabled(enable);
    }
}

bool SequencePlayerComponent::prefetchResources(int frame)
{
    bool ready = true;
    for (SequenceEvent* event : m_events)
    {
        const SequenceEvent_Template* eventTemplate = event->getTemplate();
        if (eventTemplate->m_startFrame > frame)
            break;
        if (!sequenceEventPlays(event) || !eventTemplate->holdsFrame(frame))
            continue;
        event->init(m_actor);
        ready = event->prefetchResources(frame) && ready;
    }
    return ready;
}

void SequencePlayerComponent::start()
{
    if (m_state == State_Stopped)
        setAlwaysActive(true);
    if (m_sequenceTemplate != nullptr && m_sequenceTemplate->m_useOwnView)
    {
        if (m_view == nullptr)
            m_view = View::createView("sequence", -1, false, 0xFFFFFFFFu, nullptr);
        if (m_view != nullptr)
        {
            m_view->setActive(true);
            m_view->setTargetFrustum(FrustumDesc());
        }
    }
    disablePlayersNow();
    if (m_state == State_Playing)
    {
        updateAnchorPosition();
        m_speed = 1.0f;
        m_cameraReleaseFlag = true;
    }
    else if (m_state == State_Stopped)
    {
        m_time = 0.0f;
        m_currentFrame = 0;
        updateAnchorPosition();
        m_speed = 1.0f;
        m_cameraReleaseFlag = true;
        refreshEnableEventsByChannel();
        // The bound actors are looked up afresh for every new run.
        for (SequenceEvent* event : m_events)
        {
            if (event->IsClassCRC(SequenceEventWithActor::GetClassCRCStatic()))
                static_cast<SequenceEventWithActor*>(event)->linkBindedActor(true);
        }
        // Doubles of the game's players dress as the players do now.
        processPlayerBankChange();
    }
    if (m_sequenceTemplate != nullptr && m_sequenceTemplate->m_reportCinePlaying)
    {
        if (auto report = ZOR_HOOK(sequencePlayerHooks(), reportCinePlaying))
            report(m_actor, true);
    }
    setState(State_Playing);
}

void SequencePlayerComponent::stop(bool)
{
    if (m_view != nullptr)
    {
        View::deleteView(m_view);
        m_view = nullptr;
    }
    if (m_state == State_Stopped)
        return;
    setState(State_Stopped);
    if (m_sequenceTemplate != nullptr && m_sequenceTemplate->m_reportCinePlaying)
    {
        if (auto report = ZOR_HOOK(sequencePlayerHooks(), reportCinePlaying))
            report(m_actor, false);
    }
    for (SequenceEvent* event : m_events)
    {
        event->onStopSequence();
        if (event->isActive())
            event->onBecomeInactive();
    }
    setAlwaysActive(false);
    processPlayersStatus(true, false);
    m_speed = 1.0f;
    resetSkipSequence();
}

void SequencePlayerComponent::setState(u32 state)
{
    if (m_actor != nullptr && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
    {
        EventSequenceChangeState change;
        change.setSender(m_actor->getRef());
        change.setState(static_cast<i32>(state));
        Singletons::m_this->m_eventManager->broadcastEvent(&change);
    }
    m_state = state;
}

void SequencePlayerComponent::setAlwaysActive(bool on)
{
    if (m_sequenceTemplate != nullptr && !m_sequenceTemplate->m_allowAlwaysActive)
        return;
    if (on)
    {
        if (m_alwaysActiveCount == 0)
            World::setPickableAlwaysActive(m_actor, true);
        ++m_alwaysActiveCount;
        return;
    }
    if (m_alwaysActiveCount > 0)
    {
        --m_alwaysActiveCount;
        if (m_alwaysActiveCount == 0)
            World::setPickableAlwaysActive(m_actor, false);
    }
}

void SequencePlayerComponent::updateAnchorPosition()
{
    for (SequenceEvent* event : m_events)
        event->init(m_actor);
}

void SequencePlayerComponent::computeAABB()
{
    if (m_actor == nullptr || m_sequenceTemplate == nullptr)
        return;
    AABB box = m_sequenceTemplate->m_aabb;
    if (m_useShape && m_shape.getShape() != nullptr)
    {
        // The shape's own box, about the actor's origin.
        const Vec2d origin(0.0f, 0.0f);
        m_shape.getShape()->calculateAABB(origin, origin, 0.0f, box);
    }
    const Vec2d scale = m_actor->getScale();
    const Vec2d pos = m_actor->get2DPos();
    const Vec2d a(box.m_min.x * scale.x, box.m_min.y * scale.y);
    const Vec2d b(box.m_max.x * scale.x, box.m_max.y * scale.y);
    const AABB placed(Vec2d(std::min(a.x, b.x) + pos.x, std::min(a.y, b.y) + pos.y),
                      Vec2d(std::max(a.x, b.x) + pos.x, std::max(a.y, b.y) + pos.y));
    if (m_setAABB)
        m_actor->setAABB(placed);
    else
        m_actor->growAABB(placed);
}

bool SequencePlayerComponent::useLocalisationId() const
{
    return m_sequenceTemplate == nullptr || m_sequenceTemplate->m_useLocalisationId;
}

void SequencePlayerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventSequenceControl::GetClassCRCStatic()))
    {
        const auto* control = static_cast<const EventSequenceControl*>(event);
        switch (control->getCommand())
        {
        case EventSequenceControl::Command_ChangeState:
            setState(State_Paused);
            break;
        case EventSequenceControl::Command_Play:
        {
            // A label is jumped to unless the sequence already plays and the
            // command does not ask to jump while playing; an unknown label
            // leaves the sequence where it stands.
            const bool jump =
                !control->getLabel().isEmpty() && (m_state != State_Playing || control->getJumpWhilePlaying());
            requestStart();
            m_resumeFrame = -1;
            if (jump)
                getLabelFrame(control->getLabel(), m_resumeFrame);
            break;
        }
        case EventSequenceControl::Command_Stop:
            // A start asked for but not run yet is dropped too: the stop
            // is the later command.
            if (m_startRequested)
            {
                m_startRequested = false;
                setAlwaysActive(false);
            }
            stop();
            break;
        }
        return;
    }
    if (event->IsClassCRC(EventSequenceActorSaveZ::GetClassCRCStatic()))
    {
        if (auto saveDepth = ZOR_HOOK(sequencePlayerHooks(), saveRecordedPlayersDepth))
            saveDepth();
        return;
    }
    if (event->IsClassCRC(EventSequenceSpeedChange::GetClassCRCStatic()))
    {
        m_speed = static_cast<const EventSequenceSpeedChange*>(event)->getSpeed();
        return;
    }
    if (event->IsClassCRC(EventSequenceEnableTrack::GetClassCRCStatic()))
    {
        const auto* track = static_cast<const EventSequenceEnableTrack*>(event);
        enableEventsWithTrackName(track->getTrackName(), track->getEnable());
        return;
    }
    if (const u32 setPlayerPosClass = sequencePlayerHooks().setPlayerPosEventClass;
        setPlayerPosClass != 0 && event->IsClassCRC(setPlayerPosClass))
    {
        if (auto setPlayerPos = ZOR_HOOK(sequencePlayerHooks(), setPlayerPos))
            setPlayerPos(*this, event);
        return;
    }
    if (event->IsClassCRC(EventEndWait::GetClassCRCStatic()))
    {
        requestStart();
        return;
    }
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (static_cast<const EventTrigger*>(event)->getActivated())
            requestStart();
        else
            setState(State_Paused);
        return;
    }
    if (event->IsClassCRC(EventSkipSequence::GetClassCRCStatic()))
    {
        processSkipSequence();
        return;
    }
    if (event->IsClassCRC(EventSequenceActivatePlayers::GetClassCRCStatic()))
    {
        const auto* players = static_cast<const EventSequenceActivatePlayers*>(event);
        if (m_disablePlayers != players->getActivate())
            return;
        processPlayersStatus(true, players->getPlayerOption());
        const bool wasDisabling = m_disablePlayers;
        m_disablePlayers = !m_disablePlayers;
        if (!wasDisabling)
            disablePlayersNow();
        return;
    }
    if (event->IsClassCRC(EventGoToMainMenu::GetClassCRCStatic()))
    {
        if (auto goToTheMainMenu = ZOR_HOOK(sequencePlayerHooks(), goToTheMainMenu))
            goToTheMainMenu();
        return;
    }
    if (event->IsClassCRC(EventSequenceFade::GetClassCRCStatic()))
    {
        const auto* fade = static_cast<const EventSequenceFade*>(event);
        if (auto startFade = ZOR_HOOK(sequencePlayerHooks(), startFade))
            startFade(fade->getFadeName(), fade->getFadeIn());
    }
}

SequenceFactSource* SequencePlayerComponent::getFactSource()
{
    if (m_factSource != nullptr)
        return m_factSource;
    if (auto createFactSource = ZOR_HOOK(sequencePlayerHooks(), createFactSource))
    {
        m_factSource = createFactSource();
        if (m_factSource != nullptr)
            m_factSource->setTreeActor(m_actor);
    }
    return m_factSource;
}

i32 SequencePlayerComponent::getEventIndex(const SequenceEvent* event) const
{
    for (u32 i = 0; i < m_events.size(); ++i)
    {
        if (m_events[i] == event)
            return static_cast<i32>(i);
    }
    return -1;
}
} // namespace ZOR
