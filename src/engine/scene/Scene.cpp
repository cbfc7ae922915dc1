#include "engine/scene/Scene.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/MetaFrieze.h"
#include "engine/factory/BaseObjectFactory.h"
#include "engine/file/FileManager.h"
#include "engine/scene/SceneNameIndex.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include <strings.h>

namespace ZOR
{
namespace
{
// Room reserved for the pickables one pass of processUnregisterPending
// deletes.
constexpr u32 DeleteListReserve = 256;

// Scenes embedded in sub-scene actors are read recursively, on the
// scene-loading thread's small stack: damaged data nesting them deeper than
// this fails the read instead of overflowing the stack.
constexpr u32 MaxEmbeddedSceneDepth = 32;
thread_local u32 t_embeddedReadDepth = 0;

ActorsManager* actorsManager()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_actorsManager : nullptr;
}

bool isSubSceneActor(const Pickable* pickable)
{
    return pickable->IsClassCRC(SubSceneActor::GetClassCRCStatic());
}

bool isMetaFrieze(const Pickable* pickable)
{
    return pickable->IsClassCRC(MetaFrieze::GetClassCRCStatic());
}

bool isFrise(const Pickable* pickable)
{
    return pickable->IsClassCRC(Frise::GetClassCRCStatic());
}

bool isActor(const Pickable* pickable)
{
    return pickable->IsClassCRC(Actor::GetClassCRCStatic());
}

// Whether the object exists on the running platform (every object does
// when no system adapter tells the platform).
bool matchesPlatform(const Pickable* pickable)
{
    const SystemAdapter* system = SystemAdapter::getptr();
    if (system == nullptr)
        return true;
    return (static_cast<u32>(pickable->getPlatformMask()) & system->getPlatformMask()) != 0;
}

bool isSceneContent(const Pickable* pickable)
{
    return pickable->hasStatus(Pickable::Status_LevelData);
}

bool isDestructionRequested(const Pickable* pickable)
{
    return pickable->hasStatus(Pickable::Status_DestructionRequested);
}

void registerSnapshot(Pickable* pickable)
{
    ActorsManager* manager = actorsManager();
    if (manager == nullptr)
        return;
    if (isFrise(pickable))
    {
        Frise* frise = static_cast<Frise*>(pickable);
        if (!manager->isFriseRegistered(frise))
            manager->registerSerializeDataFrise(frise);
    }
    else if (isActor(pickable) && !isSubSceneActor(pickable))
    {
        Actor* actor = static_cast<Actor*>(pickable);
        if (!manager->isActorRegistered(actor))
            manager->registerSerializeDataActor(actor);
    }
}

void unregisterSnapshot(Pickable* pickable)
{
    ActorsManager* manager = actorsManager();
    if (manager == nullptr)
        return;
    if (isFrise(pickable))
    {
        Frise* frise = static_cast<Frise*>(pickable);
        if (manager->isFriseRegistered(frise))
            manager->unregisterSerializeDataFrise(frise);
    }
    else if (isActor(pickable) && !isSubSceneActor(pickable))
    {
        Actor* actor = static_cast<Actor*>(pickable);
        if (manager->isActorRegistered(actor))
            manager->unregisterSerializeDataActor(actor);
    }
}

// Removes item keeping the order of the others; false when absent.
template <typename L, typename T>
bool eraseOrdered(L& list, T* item)
{
    const u32 index = list.find(item);
    if (index >= list.size())
        return false;
    list.erase(list.begin() + index);
    return true;
}

// Removes item by moving the last entry into its place; false when absent.
template <typename L, typename T>
bool eraseUnordered(L& list, T* item)
{
    const u32 index = list.find(item);
    if (index >= list.size())
        return false;
    list[index] = list.back();
    list.pop_back();
    return true;
}

// Reads or writes a list of objects of one fixed class (no class ids): u32
// count, then each object's fields. Reading keeps the objects already at
// their place, makes the missing ones and deletes the surplus; it stops at
// the first failure.
template <typename T, typename L>
void serializeFixedClassList(CSerializerObject* serializer, const char* name, L& list, u32 flags)
{
    if (!serializer->isReading())
    {
        serializer->WriteArrayCount(name, list.size());
        for (u32 i = 0; i < list.size(); ++i)
        {
            if (serializer->OpenGroup(name, i))
            {
                list[i]->Serialize(serializer, flags);
                serializer->CloseGroup();
            }
        }
        return;
    }
    // Every placed object stores at least its u32 instance number.
    const u32 count = readRecordCount(*serializer, name, 4, "scene", "objects");
    for (u32 i = count; i < list.size(); ++i)
        delete list[i];
    const u32 held = list.size() < count ? list.size() : count;
    list.resize(held);
    for (u32 i = 0; i < count; ++i)
    {
        T* object = i < held ? list[i] : T::CreateNewObjectStatic();
        if (object == nullptr)
        {
            serializer->setFailed("scene: out of memory for an object");
            return;
        }
        if (i >= held)
            list.push_back(object);
        if (serializer->OpenGroup(name, i))
        {
            object->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        if (serializer->hasFailed())
            return;
    }
}
} // namespace

// ---------------------------------------------------------------- records

void FriezeConnectionResult::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("position", m_position);
    serializer->Serialize("friezeA", m_friezeA);
    serializer->Serialize("indexA", m_indexA);
    serializer->Serialize("friezeB", m_friezeB);
    serializer->Serialize("indexB", m_indexB);
}

// ---------------------------------------------------------------- construction

Scene::Scene() : m_nameIndex(std::make_unique<SceneNameIndex>())
{
    setObjectKind(SceneObjectKind);
}

Scene::~Scene()
{
    deleteContent();
    if (m_world != nullptr)
        m_world->removeScene(this);
    if (isDestroyed())
        forgetRef();
}

void Scene::deleteContent()
{
    // Pending removals only point at objects of the lists below (or at
    // objects already out of them, which are not ours to delete).
    m_friezesToUnregister.clear();
    m_actorsToUnregister.clear();
    m_metaFriezesToUnregister.clear();
    m_pickables.clear();
    m_nameIndex->clear();
    m_subSceneActors.clear();
    restoreUnserializableFromLists();
    // Objects that went through the life cycle leave it first (a scene
    // deleted without destroy()); read-only objects are simply deleted.
    const auto release = [this](Pickable* pickable)
    {
        if (pickable == nullptr)
            return;
        if (pickable->getScene() == this && pickable->hasStatus(Pickable::Status_SceneActive))
            pickable->onSceneInactive();
        destroyAndDelete(pickable);
    };
    for (u32 i = 0; i < m_actors.size(); ++i)
        release(m_actors[i]);
    m_actors.clear();
    for (u32 i = 0; i < m_friezes.size(); ++i)
        release(m_friezes[i]);
    m_friezes.clear();
    for (u32 i = 0; i < m_metaFriezes.size(); ++i)
        release(m_metaFriezes[i]);
    m_metaFriezes.clear();
}

void Scene::setOwnsMapBundle(bool owns)
{
    m_flags = owns ? u8(m_flags | Flag_OwnsMapBundle) : u8(m_flags & ~Flag_OwnsMapBundle);
}

// ---------------------------------------------------------------- scene file

void Scene::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    const bool reading = serializer->isReading();
    const bool checkpoint = (serializer->getKindFlags() & 0x04u) != 0;
    if (!reading && !checkpoint)
        preSerializeSave();
    if (reading && t_embeddedReadDepth >= MaxEmbeddedSceneDepth)
    {
        serializer->setFailed("scene: embedded scenes nest too deep");
        return;
    }
    struct DepthScope
    {
        bool counted;
        explicit DepthScope(bool count) : counted(count) { t_embeddedReadDepth += counted ? 1u : 0u; }
        ~DepthScope() { t_embeddedReadDepth -= counted ? 1u : 0u; }
    } depthScope(reading);

    serializer->Serialize("savedValue", m_savedValue);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary))
        serializer->Serialize("dependencies", m_dependencyPaths, flags);
    if (!(reading && serializer->hasFailed()))
        serializeFixedClassList<Frise>(serializer, "FRIEZES", m_friezes, flags);
    if (!(reading && serializer->hasFailed()))
        serializeFixedClassList<MetaFrieze>(serializer, "METAFRIEZES", m_metaFriezes, flags);
    if (!(reading && serializer->hasFailed()))
        serializer->Serialize("ACTORS", m_actors, BaseObjectFactory::get(), flags);
    if (!(reading && serializer->hasFailed()))
        serializer->Serialize("FRIEZECONNECTIONS", m_friezeConnections, flags);
    if (!(reading && serializer->hasFailed()) && serializer->OpenGroup("CONFIGS"))
    {
        m_configs.Serialize(serializer, flags);
        serializer->CloseGroup();
    }

    if (!reading)
    {
        if (!checkpoint)
            restoreUnserializableFromLists();
        return;
    }
    if (serializer->hasFailed())
    {
        discardAfterFailedRead(serializer);
        return;
    }
    // Actors know their sub-scene actor kind from their class.
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (isSubSceneActor(m_actors[i]))
        {
            if (Scene* sub = static_cast<SubSceneActor*>(m_actors[i])->getSubScene())
                sub->setSubSceneActorHolder(static_cast<SubSceneActor*>(m_actors[i]));
        }
    }
}

void Scene::discardAfterFailedRead(CSerializerObject* serializer)
{
    (void)serializer;
    // An embedded scene fails with the scene that holds it: the outermost
    // one logs.
    if (t_embeddedReadDepth <= 1)
    {
        String8 path;
        m_path.toString8(path);
        ZOR_LOG_ERROR("Scene: reading scene '%s' failed; the scene is left empty", path.cStr());
    }
    deleteContent();
    m_unserializedActors.clear();
    m_unserializedFriezes.clear();
    m_dependencyPaths.clear();
    m_friezeConnections.clear();
    m_configs.clear();
    m_savedValue = 0;
}

bool Scene::readSceneFile(ArchiveMemory& archive)
{
    archive.setPosition(0);
    archive.setReading(true);
    CSerializerObjectBinary serializer;
    serializer.Init(&archive, false);
    if (serializer.hasFailed())
    {
        discardAfterFailedRead(&serializer);
        return false;
    }
    Serialize(&serializer, ReadFlags);
    return !serializer.hasFailed();
}

bool Scene::writeSceneFile(ArchiveMemory& archive, u32 flags)
{
    CSerializerObjectBinary serializer;
    serializer.Init(&archive, false);
    Serialize(&serializer, flags);
    return !serializer.hasFailed();
}

void Scene::preSerializeSave()
{
    removeUnserializableFromLists();
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        Vec2d scale = m_pickables[i]->getLocalInitialScale();
        scale.x = scale.x < 0.0f ? -scale.x : scale.x;
        scale.y = scale.y < 0.0f ? -scale.y : scale.y;
        m_pickables[i]->setLocalInitialScale(scale);
    }
}

void Scene::removeUnserializableFromLists()
{
    const auto unserializable = [](const Pickable* pickable)
    { return pickable->getTemplatePath().isEmpty() || !isSceneContent(pickable) || isDestructionRequested(pickable); };
    for (u32 i = 0; i < m_actors.size();)
    {
        if (m_actors[i] != nullptr && unserializable(m_actors[i]))
        {
            m_unserializedActors.push_back(m_actors[i]);
            m_actors.erase(m_actors.begin() + i);
            continue;
        }
        ++i;
    }
    for (u32 i = 0; i < m_friezes.size();)
    {
        if (m_friezes[i] != nullptr && unserializable(m_friezes[i]))
        {
            m_unserializedFriezes.push_back(m_friezes[i]);
            m_friezes.erase(m_friezes.begin() + i);
            continue;
        }
        ++i;
    }
}

void Scene::restoreUnserializableFromLists()
{
    for (u32 i = 0; i < m_unserializedActors.size(); ++i)
        m_actors.push_back(m_unserializedActors[i]);
    m_unserializedActors.clear();
    for (u32 i = 0; i < m_unserializedFriezes.size(); ++i)
        m_friezes.push_back(m_unserializedFriezes[i]);
    m_unserializedFriezes.clear();
}

bool Scene::PrefetchScene(const Path& path, PrefetchFactory::Params& params)
{
    (void)path;
    (void)params;
    return false;
}

// ---------------------------------------------------------------- content

void Scene::addActor(Actor* actor)
{
    if (actor != nullptr)
        m_actors.push_back(actor);
}

void Scene::addFrise(Frise* frise)
{
    if (frise != nullptr)
        m_friezes.push_back(frise);
}

void Scene::addMetaFrieze(MetaFrieze* metaFrieze)
{
    if (metaFrieze != nullptr)
        m_metaFriezes.push_back(metaFrieze);
}

bool Scene::isInScene(const Pickable* pickable) const
{
    return m_pickables.find(const_cast<Pickable*>(pickable)) < m_pickables.size();
}

void Scene::registerPickable(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    if (isMetaFrieze(pickable))
    {
        m_metaFriezes.push_back(static_cast<MetaFrieze*>(pickable));
    }
    else if (isFrise(pickable))
    {
        m_friezes.push_back(static_cast<Frise*>(pickable));
        registerSnapshot(pickable);
    }
    else if (isActor(pickable))
    {
        m_actors.push_back(static_cast<Actor*>(pickable));
        if (isSubSceneActor(pickable))
            m_subSceneActors.push_back(static_cast<SubSceneActor*>(pickable));
        else
            registerSnapshot(pickable);
    }

    pickable->setStatusBits(Pickable::Status_BeingRemoved, false);
    addRegistered(pickable);
    pickable->setScene(this);

    if (isLoaded() && !pickable->hasStatus(Pickable::Status_Loaded))
        pickable->onLoaded(Pickable::HotReloadType_Default);
    if (isFinalized() && !pickable->hasStatus(Pickable::Status_Finalized))
        pickable->onFinalizeLoad(false);

    if (m_world != nullptr)
    {
        if (m_world->getAlwaysActiveContents())
            World::setPickableAlwaysActive(pickable, true);
        if (isFinalized() && m_world->isActive())
            pickable->onSceneActive();
    }
}

void Scene::addRegistered(Pickable* pickable)
{
    m_pickables.push_back(pickable);
    m_nameIndex->add(pickable);
}

Scene::PendingList* Scene::pendingListOf(const Pickable* pickable)
{
    if (isMetaFrieze(pickable))
        return &m_metaFriezesToUnregister;
    if (isFrise(pickable))
        return &m_friezesToUnregister;
    if (isActor(pickable))
        return &m_actorsToUnregister;
    return nullptr;
}

void Scene::recordPending(PendingList& list, Pickable* pickable, bool deleteIt)
{
    if (pickable->hasStatus(Pickable::Status_BeingRemoved))
    {
        for (u32 i = 0; i < list.size(); ++i)
        {
            if (list[i].m_pickable == pickable)
            {
                list[i].m_delete = list[i].m_delete || deleteIt;
                return;
            }
        }
    }
    PendingUnregister entry;
    entry.m_pickable = pickable;
    entry.m_delete = deleteIt;
    list.push_back(entry);
    pickable->setStatusBits(Pickable::Status_BeingRemoved, true);
}

void Scene::unregisterPickable(Pickable* pickable, bool deleteIt)
{
    if (pickable == nullptr)
        return;
    if (isMetaFrieze(pickable))
        unregisterMetaFrieze(static_cast<MetaFrieze*>(pickable), deleteIt);
    else if (isFrise(pickable))
        unregisterFrise(static_cast<Frise*>(pickable), deleteIt);
    else if (isActor(pickable))
        unregisterActor(static_cast<Actor*>(pickable), deleteIt);
}

void Scene::unregisterFrise(Frise* frise, bool deleteIt)
{
    if (frise == nullptr)
        return;
    unregisterSnapshot(frise);
    recordPending(m_friezesToUnregister, frise, deleteIt);
}

void Scene::unregisterMetaFrieze(MetaFrieze* metaFrieze, bool deleteIt)
{
    if (metaFrieze == nullptr)
        return;
    recordPending(m_metaFriezesToUnregister, metaFrieze, deleteIt);
}

void Scene::unregisterActor(Actor* actor, bool deleteIt)
{
    if (actor == nullptr)
        return;
    unregisterSnapshot(actor);
    recordPending(m_actorsToUnregister, actor, deleteIt);
}

bool Scene::hasPendingUnregister() const
{
    return m_friezesToUnregister.size() != 0 || m_actorsToUnregister.size() != 0 ||
           m_metaFriezesToUnregister.size() != 0;
}

u32 Scene::getPendingUnregisterCount() const
{
    return m_friezesToUnregister.size() + m_actorsToUnregister.size() + m_metaFriezesToUnregister.size();
}

void Scene::processUnregisterPending(bool deleteThroughManager)
{
    PickableList toDelete;
    toDelete.reserve(DeleteListReserve);
    while (hasPendingUnregister())
    {
        // Each list is taken whole first: the calls below may queue more.
        PendingList pending;
        for (u32 kind = 0; kind < 3; ++kind)
        {
            PendingList& source = kind == 0   ? m_friezesToUnregister
                                  : kind == 1 ? m_metaFriezesToUnregister
                                              : m_actorsToUnregister;
            pending.clear();
            for (u32 i = 0; i < source.size(); ++i)
                pending.push_back(source[i]);
            source.clear();
            for (u32 i = 0; i < pending.size(); ++i)
            {
                Pickable* pickable = pending[i].m_pickable;
                if (pickable->getScene() == this && isInScene(pickable) && isActive())
                    pickable->onSceneInactive();
                bool removed = false;
                if (kind == 0)
                    removed = eraseUnordered(m_friezes, static_cast<Frise*>(pickable));
                else if (kind == 1)
                    removed = eraseUnordered(m_metaFriezes, static_cast<MetaFrieze*>(pickable));
                else
                {
                    removed = eraseOrdered(m_actors, static_cast<Actor*>(pickable));
                    if (removed && isSubSceneActor(pickable))
                        eraseOrdered(m_subSceneActors, static_cast<SubSceneActor*>(pickable));
                }
                pickable->setStatusBits(Pickable::Status_BeingRemoved, false);
                if (!removed)
                    continue;
                if (eraseOrdered(m_pickables, pickable))
                    m_nameIndex->remove(pickable);
                if (pending[i].m_delete)
                    toDelete.push_back(pickable);
                else
                    pickable->setScene(nullptr);
            }
        }
    }
    WorldManager* manager = deleteThroughManager ? WorldManager::getptr() : nullptr;
    if (manager == nullptr)
    {
        // All leave the scene and count as on their way out first: one
        // object's destruction steps may ask for another's destruction,
        // which must not queue it a second time anywhere.
        for (u32 i = 0; i < toDelete.size(); ++i)
        {
            toDelete[i]->setScene(nullptr);
            toDelete[i]->setStatusBits(Pickable::Status_DestructionRequested, true);
        }
    }
    for (u32 i = 0; i < toDelete.size(); ++i)
    {
        if (manager != nullptr)
            manager->deletePickable(toDelete[i]);
        else
            destroyAndDelete(toDelete[i]);
    }
}

void Scene::destroyAndDelete(Pickable* pickable)
{
    pickable->setScene(nullptr);
    if (pickable->hasStatus(Pickable::Status_Finalized))
        pickable->onStartDestroy(false);
    if (pickable->hasStatus(Pickable::Status_Loaded))
        pickable->onDestroy(false);
    delete pickable;
}

void Scene::flushPending(bool recursive, bool deleteThroughManager)
{
    while (hasPendingUnregister())
        processUnregisterPending(deleteThroughManager);
    if (!recursive)
        return;
    for (u32 i = 0; i < m_subSceneActors.size(); ++i)
    {
        if (Scene* sub = m_subSceneActors[i]->getSubScene())
            sub->flushPending(true, deleteThroughManager);
    }
}

Pickable* Scene::getPickableFromUserFriendly(const String8& name) const
{
    const auto matches = [&name](const Pickable* pickable)
    { return pickable != nullptr && ::strcasecmp(pickable->getUserFriendly().cStr(), name.cStr()) == 0; };
    if (m_pickables.size() != 0)
    {
        for (u32 i = 0; i < m_pickables.size(); ++i)
        {
            if (matches(m_pickables[i]))
                return m_pickables[i];
        }
        return nullptr;
    }
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (matches(m_actors[i]))
            return m_actors[i];
    }
    for (u32 i = 0; i < m_friezes.size(); ++i)
    {
        if (matches(m_friezes[i]))
            return m_friezes[i];
    }
    return nullptr;
}

u32 Scene::findFreeNameNumber(const String8& base, u32 from) const
{
    if (m_pickables.size() != 0)
        return m_nameIndex->findFreeNumber(base, from);
    String8 name;
    for (u32 number = from;; ++number)
    {
        SceneNameIndex::makeNumberedName(name, base, number);
        ++m_unindexedNameProbes;
        if (getPickableFromUserFriendly(name) == nullptr)
            return number;
    }
}

void Scene::onPickableRenamed(const Pickable* pickable)
{
    m_nameIndex->rename(pickable);
}

u64 Scene::getNameProbeCount() const
{
    return m_nameIndex->getProbeCount() + m_unindexedNameProbes;
}

void Scene::getContainedPickables(PickableList& list, bool sceneContentOnly) const
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!sceneContentOnly || isSceneContent(m_pickables[i]))
            list.push_back(m_pickables[i]);
    }
    for (u32 i = 0; i < m_subSceneActors.size(); ++i)
    {
        if (const Scene* sub = m_subSceneActors[i]->getSubScene())
            sub->getContainedPickables(list, sceneContentOnly);
    }
}

void Scene::getContainedPickables(ActorList& actors, FriseList& friezes, bool sceneContentOnly) const
{
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        Actor* actor = m_actors[i];
        if (!isDestructionRequested(actor) && (!sceneContentOnly || isSceneContent(actor)))
            actors.push_back(actor);
    }
    for (u32 i = 0; i < m_friezes.size(); ++i)
    {
        if (!isDestructionRequested(m_friezes[i]))
            friezes.push_back(m_friezes[i]);
    }
    for (u32 i = 0; i < m_subSceneActors.size(); ++i)
    {
        const SubSceneActor* owner = m_subSceneActors[i];
        if (isDestructionRequested(owner))
            continue;
        if (const Scene* sub = owner->getSubScene())
            sub->getContainedPickables(actors, friezes, sceneContentOnly);
    }
}

void Scene::collectPickablesSaveCheckpoint(PickableList& list) const
{
    if (m_world == nullptr)
        return;
    for (u32 s = 0; s < m_world->getSceneCount(); ++s)
    {
        const Scene* scene = m_world->getSceneAt(s);
        if (scene == nullptr)
            continue;
        const SubSceneActor* owner = scene->getSubSceneActorHolder();
        if (owner != nullptr && isDestructionRequested(owner))
            continue;
        for (u32 i = 0; i < scene->m_pickables.size(); ++i)
        {
            Pickable* pickable = scene->m_pickables[i];
            if (isSceneContent(pickable) && !isDestructionRequested(pickable))
                list.push_back(pickable);
        }
    }
}

void Scene::getFriezes(FriseList& list) const
{
    for (u32 i = 0; i < m_friezes.size(); ++i)
        list.push_back(m_friezes[i]);
}

void Scene::getFriezesRecursiveForFriezeConnection(FriseList& list) const
{
    getFriezes(list);
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (!isSubSceneActor(m_actors[i]))
            continue;
        if (const Scene* sub = static_cast<const SubSceneActor*>(m_actors[i])->getSubScene())
            sub->getFriezesRecursiveForFriezeConnection(list);
    }
}

bool Scene::isPhysicalReady() const
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        const Pickable* pickable = m_pickables[i];
        if (!pickable->isPhysicalReady() && !isDestructionRequested(pickable))
            return false;
    }
    for (u32 i = 0; i < m_subSceneActors.size(); ++i)
    {
        const SubSceneActor* owner = m_subSceneActors[i];
        if (isDestructionRequested(owner))
            continue;
        const Scene* sub = owner->getSubScene();
        if (sub != nullptr && !sub->isPhysicalReady())
            return false;
    }
    return true;
}

f32 Scene::getReferenceDepth() const
{
    return m_ownerSubSceneActor != nullptr ? m_ownerSubSceneActor->getDepth() : 0.0f;
}

// ---------------------------------------------------------------- life cycle

void Scene::skipActor(Actor* actor)
{
    if (actor == nullptr)
        return;
    actor->setIsSkipped(true);
    if (!isSubSceneActor(actor))
        return;
    const Scene* sub = static_cast<const SubSceneActor*>(actor)->getSubScene();
    if (sub == nullptr)
        return;
    for (u32 i = 0; i < sub->m_actors.size(); ++i)
        sub->m_actors[i]->setIsSkipped(true);
    for (u32 i = 0; i < sub->m_friezes.size(); ++i)
        sub->m_friezes[i]->setIsSkipped(true);
}

void Scene::onLoaded()
{
    if (isLoaded())
        return;
    // Every registered pickable is in one of the serialized lists: the
    // registered list is rebuilt from them.
    m_pickables.clear();
    m_nameIndex->clear();
    m_subSceneActors.clear();
    for (u32 i = 0; i < m_friezes.size();)
    {
        Frise* frise = m_friezes[i];
        if (frise == nullptr)
        {
            m_friezes[i] = m_friezes.back();
            m_friezes.pop_back();
            continue;
        }
        if (matchesPlatform(frise))
        {
            registerSnapshot(frise);
            addRegistered(frise);
        }
        else
        {
            frise->setIsSkipped(true);
        }
        ++i;
    }
    for (u32 i = 0; i < m_metaFriezes.size();)
    {
        MetaFrieze* metaFrieze = m_metaFriezes[i];
        if (metaFrieze == nullptr)
        {
            m_metaFriezes[i] = m_metaFriezes.back();
            m_metaFriezes.pop_back();
            continue;
        }
        if (matchesPlatform(metaFrieze))
            addRegistered(metaFrieze);
        else
            metaFrieze->setIsSkipped(true);
        ++i;
    }
    for (u32 i = 0; i < m_actors.size();)
    {
        Actor* actor = m_actors[i];
        if (actor == nullptr)
        {
            m_actors[i] = m_actors.back();
            m_actors.pop_back();
            continue;
        }
        if (matchesPlatform(actor))
        {
            addRegistered(actor);
            if (isSubSceneActor(actor))
                m_subSceneActors.push_back(static_cast<SubSceneActor*>(actor));
        }
        else
        {
            skipActor(actor);
        }
        ++i;
    }
    // By index, re-reading the count: loading an object may register others.
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        Pickable* pickable = m_pickables[i];
        pickable->onCreate();
        pickable->setScene(this);
        pickable->onLoaded(Pickable::HotReloadType_Default);
    }
    // Every actor the scene owns keeps its snapshot, this platform's or not
    // (unlike the friezes above, registered only when they take part).
    for (u32 i = 0; i < m_actors.size(); ++i)
        registerSnapshot(m_actors[i]);
    flushPending(false, false);
    m_flags |= Flag_Loaded;
}

void Scene::onFinalizeLoad()
{
    if (isFinalized())
        return;
    for (u32 i = 0; i < m_pickables.size(); ++i)
        m_pickables[i]->onFinalizeLoad(false);
    m_flags |= Flag_Finalized;
}

void Scene::onFinalizeLoadDelayed()
{
    m_flags |= Flag_Finalized;
}

void Scene::onSceneActive()
{
    m_flags |= Flag_Active;
    for (u32 i = 0; i < m_pickables.size(); ++i)
        m_pickables[i]->onSceneActive();
}

void Scene::onSceneInactive()
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
        m_pickables[i]->onSceneInactive();
    m_flags &= u8(~Flag_Active);
}

void Scene::onSceneActiveDelayed()
{
    m_flags |= Flag_Active;
}

void Scene::onSceneInactiveDelayed()
{
    m_flags &= u8(~Flag_Active);
}

void Scene::setContentInactive()
{
    if (!isActive())
        return;
    for (u32 i = 0; i < m_subSceneActors.size(); ++i)
    {
        if (Scene* sub = m_subSceneActors[i]->getSubScene())
            sub->setContentInactive();
    }
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (m_pickables[i]->hasStatus(Pickable::Status_Active))
            m_pickables[i]->onBecomeInactive();
    }
}

void Scene::releaseIdServerEntry()
{
    if (isDestroyed())
        return;
    if (getRef().isValid())
    {
        if (IdServer* server = IdServer::getptr())
            server->unregisterObject(getRef());
    }
    m_flags |= Flag_Destroyed;
}

void Scene::onStartDestroy()
{
    flushPending(false, true);
    for (u32 i = 0; i < m_pickables.size(); ++i)
        m_pickables[i]->onStartDestroy(false);
    flushPending(false, true);
    releaseIdServerEntry();
}

void Scene::onStartDestroyDelayed()
{
    m_flags &= u8(~Flag_Finalized);
    releaseIdServerEntry();
}

void Scene::clear()
{
    flushPending(false, false);
    // Over copies: each unregistration only records the request.
    ActorList actors;
    for (u32 i = 0; i < m_actors.size(); ++i)
        actors.push_back(m_actors[i]);
    FriseList friezes;
    for (u32 i = 0; i < m_friezes.size(); ++i)
        friezes.push_back(m_friezes[i]);
    MetaFriezeList metaFriezes;
    for (u32 i = 0; i < m_metaFriezes.size(); ++i)
        metaFriezes.push_back(m_metaFriezes[i]);
    for (u32 i = 0; i < actors.size(); ++i)
    {
        unregisterActor(actors[i], true);
        actors[i]->unloadResources();
    }
    for (u32 i = 0; i < friezes.size(); ++i)
    {
        unregisterFrise(friezes[i], true);
        friezes[i]->unloadResources();
    }
    for (u32 i = 0; i < metaFriezes.size(); ++i)
    {
        unregisterMetaFrieze(metaFriezes[i], true);
        metaFriezes[i]->unloadResources();
    }
    flushPending(false, false);
    m_flags &= u8(~(Flag_Loaded | Flag_Finalized));
}

void Scene::destroy()
{
    clear();
    if (m_world != nullptr)
    {
        if (WorldManager* manager = WorldManager::getptr())
            manager->broadcastSceneDelete(this);
        if (m_world != nullptr)
            m_world->removeScene(this);
        m_world = nullptr;
    }
    if (!m_path.isEmpty() && ownsMapBundle())
    {
        FileManager* files = Singletons::m_this != nullptr ? Singletons::get().m_fileManager : nullptr;
        if (files != nullptr)
            files->unregisterBundle(files->getMapBundle(m_path));
        setOwnsMapBundle(false);
    }
}

void Scene::deleteSpawnedActors()
{
    for (u32 i = 0; i < m_subSceneActors.size(); ++i)
        m_subSceneActors[i]->deleteSpawnedActors();
    // Over a copy: a destruction request records a pending removal.
    ActorList actors;
    for (u32 i = 0; i < m_actors.size(); ++i)
        actors.push_back(m_actors[i]);
    for (u32 i = 0; i < actors.size(); ++i)
    {
        if (!isSceneContent(actors[i]))
            actors[i]->requestDestruction();
    }
    processUnregisterPending(true);
}

void Scene::replaceReinitDataByCurrent()
{
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (!isSubSceneActor(m_actors[i]))
            m_actors[i]->replaceReinitDataByCurrent();
    }
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (!isSubSceneActor(m_actors[i]))
            continue;
        if (Scene* sub = static_cast<SubSceneActor*>(m_actors[i])->getSubScene())
            sub->replaceReinitDataByCurrent();
    }
}
} // namespace ZOR
