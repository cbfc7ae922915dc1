#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/sequenceplayer/seq_utilities/ActorEventDefinitionZones.h"

// The shared, cooked half of a cinematic sequence: the timeline of event
// templates, the tracks, the actors the sequence spawns from its own data,
// the options for the players, the view and the clock, and the sequence's
// box. Once loaded, the events are sorted by start frame and track (ties
// keep their cooked order), the per-actor zone tables are built and each
// embedded actor is archived for spawning.

namespace ZOR
{
class Actor;
class SequenceEvent_Template;

class SequenceTrackInfo_Template
{
public:
    // Fields: the three edit flags, the edit value, the name, the fourth
    // edit flag.
    ZOR_DECLARE_SERIALIZE_STRUCT(SequenceTrackInfo_Template)

    bool m_editFlag1 = true;
    bool m_editFlag2 = false;
    bool m_editFlag3 = false;
    u32 m_editValue = 0xFFFFFFFFu;
    String8 m_name;
    bool m_editFlag4 = true;
};

class SequencePlayerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequencePlayerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    using EventList = vector<SequenceEvent_Template*, MemoryId::mId_Vector>;

    SequencePlayerComponent_Template() = default;
    ~SequencePlayerComponent_Template() override;

    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // Sorts the events and rebuilds the zones.
    void updateHierarchy();
    void computeActorEventZoneList();
    // The box of the trajectories' position keys, grown by a tenth about
    // the origin; (0,0)-(0,0) without trajectories.
    void computeFullAABB();
    // Deletes the embedded actors and their instance values.
    void clearActorInstance();

    const EventList& getEvents() const { return m_events; }
    const vector<ActorEventDefinitionZones, MemoryId::mId_Vector>& getZones() const { return m_zones; }
    const vector<ArchiveMemory, MemoryId::mId_Vector>& getActorArchives() const { return m_actorArchives; }

    EventList m_events;
    f32 m_timeSeconds = -1.0f;
    bool m_disablePlayers = false;
    bool m_reviveDeadPlayers = true;
    bool m_reactivatePlayers = true;
    bool m_autoStart = false;
    bool m_useLocalisationId = true;
    bool m_reportCinePlaying = false;
    bool m_useOwnView = false;
    AABB m_aabb;
    bool m_allowAlwaysActive = true;
    bool m_ignoreTimeFactor = true;
    vector<SequenceTrackInfo_Template, MemoryId::mId_Vector> m_tracks;
    vector<Actor*, MemoryId::mId_Vector> m_actors;
    vector<u32, MemoryId::mId_Vector> m_instanceValues;
    map<StringID, u32> m_actorIndexById;

private:
    void serializeActors(CSerializerObject* serializer, u32 flags);

    vector<ActorEventDefinitionZones, MemoryId::mId_Vector> m_zones;
    vector<ArchiveMemory, MemoryId::mId_Vector> m_actorArchives;
};
} // namespace ZOR
