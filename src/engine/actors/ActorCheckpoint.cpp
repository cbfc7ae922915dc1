// The actor's checkpoint, persistent-data and hot-reload operations: the
// actor serializes itself and its components into or from the archives of
// its record in the actors manager and tells its components afterwards.

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorHotReload.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
ActorsManager* actorsManager()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_actorsManager : nullptr;
}

ActorsManager::ActorDataContainer* recordOf(Actor* actor)
{
    ActorsManager* manager = actorsManager();
    return manager != nullptr ? manager->getSerializeDataActor(actor) : nullptr;
}

// Reads the actor from archive with flags; a damaged archive is logged.
void readActorFrom(Actor* actor, ArchiveMemory* archive, u32 flags, const char* what)
{
    archive->rewindForReading();
    CSerializerObjectBinary serializer(archive, false);
    actor->Serialize(&serializer, flags);
    if (serializer.hasFailed() || archive->hasFailed())
        ZOR_LOG_ERROR("Actor '%s': its %s could not be read completely", actor->getUserFriendly().cStr(), what);
}

// The loaded actor whose persistent id is id: worlds, their scenes and their
// pickables in order. Null when none matches.
Actor* findActorByPersistentID(u32 id)
{
    const WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return nullptr;
    for (u32 w = 0; w < worlds->getWorldCount(); ++w)
    {
        const World* world = worlds->getWorldAt(w);
        if (world == nullptr)
            continue;
        for (u32 s = 0; s < world->getSceneCount(); ++s)
        {
            const Scene* scene = world->getSceneAt(s);
            if (scene == nullptr)
                continue;
            for (u32 p = 0; p < scene->getPickableCount(); ++p)
            {
                Pickable* pickable = scene->getPickableAt(p);
                if (pickable != nullptr && pickable->getObjectKind() == Actor::ActorObjectKind &&
                    pickable->computePersistentID() == id)
                    return static_cast<Actor*>(pickable);
            }
        }
    }
    return nullptr;
}
} // namespace

void Actor::saveCheckpointData()
{
    ActorsManager::ActorDataContainer* record = recordOf(this);
    if (record == nullptr)
        return;
    if (record->m_checkpointData == nullptr)
    {
        record->m_checkpointData = new (MemoryId::mId_ActorSerializeData) ArchiveMemory();
        if (record->m_checkpointData == nullptr)
        {
            ZOR_LOG_ERROR("Actor '%s': no memory for its checkpoint archive", getUserFriendly().cStr());
            return;
        }
    }
    else
    {
        // Reused from one save to the next.
        record->m_checkpointData->clear();
    }
    CSerializerObjectBinary serializer(record->m_checkpointData, false);
    Serialize(&serializer, ESerialize_Checkpoint_Save);
}

void Actor::postLoadCheckpointData()
{
    ActorsManager::ActorDataContainer* record = recordOf(this);
    // An empty archive means the actor was registered after the last save.
    if (record != nullptr && record->m_checkpointData != nullptr && record->m_checkpointData->getLength() > 0)
        readActorFrom(this, record->m_checkpointData, ESerialize_Checkpoint_Load, "checkpoint state");
    m_bindHandler.growAABB();
    onLoadedCheckpoint();
}

void Actor::fillHotReloadData(ActorHotReload& reload, bool finalizeLater, bool second)
{
    reload.actor = this;
    u8 flags = static_cast<u8>(reload.flags & ~u8(ActorHotReload::Flag_FillMask));
    if (isRunning())
        flags |= ActorHotReload::Flag_WasRunning;
    if (second)
        flags |= ActorHotReload::Flag_Second;
    if (finalizeLater)
        flags |= ActorHotReload::Flag_FinalizeLater;
    reload.flags = flags;
}

void Actor::hotReload(ActorHotReload& reload, HotReloadType kind)
{
    hotReloadReset(false);
    // The bound children at this point (a hot reload keeps them attached);
    // the world re-places them after the reload.
    reload.children.clear();
    const BindHandler::ChildList& children = m_bindHandler.getChildren();
    for (u32 i = 0; i < children.size(); ++i)
        reload.children.push_back(children[i]);
    if (hasStatus(Status_LevelData))
    {
        ActorsManager::ActorDataContainer* record = recordOf(this);
        if (record != nullptr && record->m_reinitData != nullptr)
            readActorFrom(this, record->m_reinitData, ESerialize_Data_Load, "reinit data");
    }
    if (!reload.finalizeLater())
        finalizeReload(reload.wasRunning(), kind);
}

void Actor::replaceReinitDataByCurrent()
{
    if (!hasStatus(Status_LevelData))
        return;
    ActorsManager* manager = actorsManager();
    if (manager != nullptr && manager->isActorRegistered(this))
    {
        // Registering again writes the current state as the new reinit data.
        manager->unregisterSerializeDataActor(this);
        manager->registerSerializeDataActor(this);
    }
    m_bindHandler.replaceReinitDataByCurrent();
    if (!IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        return;
    // A sub-scene actor re-records its sub scene's objects, over a copy of the
    // list (an object may leave the scene meanwhile).
    const Scene* subScene = static_cast<const SubSceneActor*>(this)->getSubScene();
    if (subScene == nullptr)
        return;
    Scene::PickableList pickables;
    const Scene::PickableList& current = subScene->getPickableList();
    for (u32 i = 0; i < current.size(); ++i)
        pickables.push_back(current[i]);
    for (u32 i = 0; i < pickables.size(); ++i)
        pickables[i]->replaceReinitDataByCurrent();
}

void ActorComponent::SerializePersistentActorRef(CSerializerObject* serializer, u32 flags, const char* name,
                                                 ActorRef& ref, const ActorComponent* owner)
{
    (void)name;
    (void)owner;
    if (serializer == nullptr)
        return;
    if ((flags & ESerialize_Data_Load) == 0)
    {
        Actor* actor = ref.getActor();
        u32 id = actor != nullptr ? actor->computePersistentID() : 0u;
        serializer->Serialize(nullptr, id);
        return;
    }
    u32 id = 0;
    serializer->Serialize(nullptr, id);
    if (serializer->hasFailed())
        return; // logged by the serializer; the reference keeps its value
    if (id == 0)
    {
        ref.invalidate();
        return;
    }
    if (Actor* actor = findActorByPersistentID(id))
        ref = ActorRef(actor->getRef());
}
} // namespace ZOR
