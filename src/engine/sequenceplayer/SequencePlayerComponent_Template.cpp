#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"

#include "core/archive/ArchiveCount.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"

#include <algorithm>

namespace ZOR
{
void SequenceTrackInfo_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("editFlag1", m_editFlag1);
    serializer->Serialize("editFlag2", m_editFlag2);
    serializer->Serialize("editFlag3", m_editFlag3);
    serializer->Serialize("editValue", m_editValue);
    serializer->Serialize("name", m_name);
    serializer->Serialize("editFlag4", m_editFlag4);
}

SequencePlayerComponent_Template::~SequencePlayerComponent_Template()
{
    for (SequenceEvent_Template* event : m_events)
        delete event;
    m_events.clear();
    clearActorInstance();
}

ActorComponent* SequencePlayerComponent_Template::createComponent() const
{
    return SequencePlayerComponent::CreateNewObjectStatic();
}

u32 SequencePlayerComponent_Template::getComponentClassCRC() const
{
    return SequencePlayerComponent::GetClassCRCStatic();
}

void SequencePlayerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    if ((flags & ESerialize_Data_Save) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
        computeFullAABB();
    serializer->Serialize("events", m_events, getSequenceEventFactory(), flags);
    serializer->Serialize("timeSeconds", m_timeSeconds);
    serializer->Serialize("disablePlayers", m_disablePlayers);
    serializer->Serialize("reviveDeadPlayers", m_reviveDeadPlayers);
    serializer->Serialize("reactivatePlayers", m_reactivatePlayers);
    serializer->Serialize("autoStart", m_autoStart);
    serializer->Serialize("useLocalisationId", m_useLocalisationId);
    serializer->Serialize("reportCinePlaying", m_reportCinePlaying);
    serializer->Serialize("useOwnView", m_useOwnView);
    if (serializer->OpenGroup("aabb"))
    {
        m_aabb.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("allowAlwaysActive", m_allowAlwaysActive);
    serializer->Serialize("ignoreTimeFactor", m_ignoreTimeFactor);
    serializer->Serialize("tracks", m_tracks, flags);
    serializeActors(serializer, flags);
    serializer->Serialize("instanceValues", m_instanceValues, flags);
    serializer->Serialize("actorIndexById", m_actorIndexById, flags);
}

void SequencePlayerComponent_Template::serializeActors(CSerializerObject* serializer, u32 flags)
{
    if (!serializer->isReading())
    {
        const u32 count = m_actors.size();
        serializer->WriteArrayCount("actors", count);
        for (u32 i = 0; i < count; ++i)
        {
            if (!serializer->OpenGroup("actors", i))
                continue;
            if (m_actors[i] != nullptr)
                m_actors[i]->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        return;
    }
    clearActorInstance();
    // Every actor takes at least a byte: a larger count is corrupt.
    const u32 count = readRecordCount(*serializer, "actors", 1, "sequence", "embedded actors");
    for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
    {
        if (!serializer->OpenGroup("actors", i))
            continue;
        auto* actor = new Actor();
        actor->Serialize(serializer, flags);
        m_actors.push_back(actor);
        serializer->CloseGroup();
    }
}

void SequencePlayerComponent_Template::onTemplateLoaded(bool)
{
    updateHierarchy();
    m_actorArchives.clear();
    m_actorArchives.resize(m_actors.size());
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (m_actors[i] == nullptr)
            continue;
        {
            CSerializerObjectBinary writer(&m_actorArchives[i], false);
            m_actors[i]->Serialize(&writer, ESerialize_Data_Save);
        }
        m_actorArchives[i].rewindForReading();
    }
}

void SequencePlayerComponent_Template::onTemplateDelete(bool)
{
    if (m_loadedInPlace)
    {
        // The embedded actors live in the loaded block: end them without
        // freeing their memory.
        for (Actor*& actor : m_actors)
        {
            if (actor != nullptr)
                actor->~Actor();
            actor = nullptr;
        }
        m_actors.clear();
    }
    m_actorArchives.clear();
    m_zones.clear();
}

void SequencePlayerComponent_Template::updateHierarchy()
{
    if (m_events.size() >= 2)
    {
        std::stable_sort(m_events.begin(), m_events.end(),
                         [](const SequenceEvent_Template* a, const SequenceEvent_Template* b)
                         {
                             if (a->m_startFrame != b->m_startFrame)
                                 return a->m_startFrame < b->m_startFrame;
                             return a->m_trackIndex < b->m_trackIndex;
                         });
    }
    computeActorEventZoneList();
}

void SequencePlayerComponent_Template::computeActorEventZoneList()
{
    m_zones.clear();
    vector<StringID, MemoryId::mId_Vector> ids;
    for (const SequenceEvent_Template* event : m_events)
    {
        if (event == nullptr || !event->IsClassCRC(SequenceEventWithActor_Template::GetClassCRCStatic()))
            continue;
        const auto* withActor = static_cast<const SequenceEventWithActor_Template*>(event);
        if (withActor->m_actorPath.getId() == "camera")
            continue;
        if (std::find(ids.begin(), ids.end(), withActor->m_actorId) == ids.end())
            ids.push_back(withActor->m_actorId);
    }
    m_zones.resize(ids.size());
    for (u32 i = 0; i < ids.size(); ++i)
        m_zones[i].fillZones(ids[i], m_events);
}

void SequencePlayerComponent_Template::computeFullAABB()
{
    // Trajectory events grow the box by their position keys.
    AABB box(Vec2d(0.0f, 0.0f));
    for (const SequenceEvent_Template* event : m_events)
    {
        if (event->getType() != SequenceEventType_PlayTrajectory ||
            !event->IsClassCRC(PlayTrajectory_evtTemplate::GetClassCRCStatic()))
            continue;
        const Trajectory_Template& trajectory = static_cast<const PlayTrajectory_evtTemplate*>(event)->m_trajectory;
        for (u32 k = 0; k < trajectory.m_positionSpline.GetNumPoints(); ++k)
        {
            const Vec3d key = trajectory.getDataAt(TrajectoryData_Position, nullptr, k);
            box.grow(Vec2d(key.x, key.y));
        }
    }
    const Vec2d min(box.m_min.x * 1.1f, box.m_min.y * 1.1f);
    const Vec2d max(box.m_max.x * 1.1f, box.m_max.y * 1.1f);
    m_aabb.m_min = Vec2d(std::min(min.x, max.x), std::min(min.y, max.y));
    m_aabb.m_max = Vec2d(std::max(min.x, max.x), std::max(min.y, max.y));
}

void SequencePlayerComponent_Template::clearActorInstance()
{
    if (!m_loadedInPlace)
    {
        for (Actor* actor : m_actors)
            delete actor;
    }
    m_actors.clear();
    m_instanceValues.clear();
    m_actorIndexById.clear();
}
} // namespace ZOR
