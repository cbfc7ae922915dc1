// The game manager's recording and restoring of the actors' persistent data
// (what a persistent checkpoint and the save game carry for each actor).

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
constexpr u32 PersistentSaveFlags = ESerialize_Persistent | ESerialize_Data_Save;
constexpr u32 PersistentLoadFlags = ESerialize_Persistent | ESerialize_Data_Load;
// The data version every binary stream begins with.
constexpr i32 ArchiveHeaderBytes = 4;

void restoreActor(GameManager::PersistentActorDataMap& data, Actor* actor)
{
    if (actor == nullptr)
        return;
    ArchiveMemory* archive = data.getValue(StringID(actor->computePersistentID()));
    if (archive == nullptr)
        return;
    archive->rewindForReading();
    CSerializerObjectBinary reader(archive, false);
    actor->SerializePersistent(&reader, PersistentLoadFlags);
    if (reader.hasFailed())
    {
        ZOR_LOG_ERROR("GameManager: damaged persistent data for actor '%s'", actor->getUserFriendly().cStr());
        return;
    }
    actor->onLoadedPersistentData();
}
} // namespace

void GameManager::RecordPersistentActorData(PersistentActorDataMap& data, PickableList& pickables)
{
    data.clear();
    for (u32 i = 0; i < pickables.size(); ++i)
    {
        Pickable* pickable = pickables[i];
        if (pickable == nullptr || pickable->getObjectKind() != Actor::ActorObjectKind)
            continue;
        ArchiveMemory archive;
        {
            CSerializerObjectBinary writer(&archive, false);
            pickable->SerializePersistent(&writer, PersistentSaveFlags);
        }
        if (archive.getLength() > ArchiveHeaderBytes)
            data.Reference(StringID(pickable->computePersistentID())) = archive;
    }
}

void GameManager::RestorePersistentActorData(PersistentActorDataMap& data, World* world)
{
    if (world == nullptr)
        return;
    for (u32 s = 0; s < world->getSceneCount(); ++s)
    {
        // An empty place in the scene list ends the restore, players too.
        Scene* scene = world->getSceneAt(s);
        if (scene == nullptr)
            return;
        const Scene::ActorList& actors = scene->getActors();
        for (u32 a = 0; a < actors.size(); ++a)
            restoreActor(data, actors[a]);
    }
    for (u32 p = 0; p < getPlayerActorCount(); ++p)
        restoreActor(data, getPlayerActor(p));
}
} // namespace ZOR
